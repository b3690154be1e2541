#pragma once
// The operation's platforms and events over the device layer's Plataforma objects: the core
// makes a platform's object when it gives the platform a panel (or a reprint) and drops it with
// the panel; Poner puts in one made elsewhere (not owned). Every event goes to every platform
// put in; each platform passes it to its own terminals when it names that platform.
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
    int16_t errCnt() const override;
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
    PlataformaOperativa* CrearPlataforma(int16_t p, AmoPlataforma& amo) override;
    void QuitarPlataforma(int16_t p) override;
    // Platform p's device object, nullptr none.
    Plataforma* Objeto(int16_t p) const {
        return p >= 0 && p < 8 ? m_objetos[static_cast<size_t>(p)] : nullptr;
    }
    PlataformasReales();
    ~PlataformasReales() override;
    PlataformasReales(const PlataformasReales&) = delete;
    PlataformasReales& operator=(const PlataformasReales&) = delete;

    void Progreso(int16_t ptf, int16_t id, const QString& msg) override;
    void PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) override;
    void PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) override;
    bool ConTerminales(int16_t ptf) const override;

private:
    std::array<Plataforma*, 8> m_objetos{};
    std::array<std::unique_ptr<PlataformaReal>, 8> m_adaptadores;
    std::array<std::unique_ptr<Plataforma>, 8> m_propias; // those made here
    std::array<AmoPlataforma*, 8> m_amos{};
};
