#pragma once
// The operation's platforms and events over the device layer's Plataforma objects: the screen
// puts each platform object in when it gives the platform a panel and takes it out with the
// panel (the objects are not owned). Every event goes to every platform put in; each platform
// passes it to its own terminals when it names that platform.
#include "operation/puertosoperativa.h"

#include <array>
#include <memory>

class Plataforma;

class PlataformaReal final : public PlataformaOperativa {
public:
    explicit PlataformaReal(Plataforma& p) : m_p(p) {}
    float Peso() const override;
    bool Esta() const override;
    bool PesoVigente() const override;
    int16_t cdEr() const override;
    int16_t ResultImp() const override;
    bool TicketEntrada(const trebuc::VariantList& X, int16_t tob) override;
    bool TicketSalida(const trebuc::VariantList& X, int16_t tob) override;
    void Activa(bool X) override;
    void Tic() override;
    void MermaActiva(int16_t paso) override;
    void Mermar(int16_t X) override;

private:
    Plataforma& m_p;
};

class PlataformasReales final : public PlataformasOperativa, public EventosOperativa {
public:
    // Platform p's object; nullptr takes it out.
    void Poner(int16_t p, Plataforma* pl);
    PlataformaOperativa* ObjetoPlataforma(int16_t p) override;

    void Progreso(int16_t ptf, int16_t id, const QString& msg) override;
    void PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) override;
    void PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) override;

private:
    std::array<Plataforma*, 8> m_objetos{};
    std::array<std::unique_ptr<PlataformaReal>, 8> m_adaptadores;
};
