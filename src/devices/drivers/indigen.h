#pragma once
// The generic indicator: an indicator without a driver of its own, read by the protocol profile
// of its record (CaracteresProtocolo). Flags the profile does not give are worked out from the
// weight: zero, below zero, and stable after ten equal readings in a row.
#include "devices/drivers/indicadorenlinea.h"
#include "devices/drivers/protocolo.h"

#include <memory>

class IndiGen final : public IndicadorEnLinea {
public:
    // Equal readings in a row that make a weight stable when the profile gives no stable flag.
    static constexpr int16_t LecturasEstables = 10;

    explicit IndiGen(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString& rx, int16_t res) override;

    const Protocolo* Perfil() const { return m_protocolo.get(); }

private:
    void sondear();
    // The reading of a reply; false when the profile does not find a weight in it.
    bool analizar(const QString& rx, LecturaPeso& l);

    std::unique_ptr<Protocolo> m_protocolo;
    bool m_gestionaEstable = false, m_gestionaCero = false, m_gestionaNegativo = false;
    int16_t m_iguales = 0;
    float m_ultimoPeso = 100000.0f;
    // A reply that ends at a terminator, with no length to check it by, may begin with what was
    // left of a cut reply after an exchange that did not complete; it is not read.
    bool m_restos = false;
};
