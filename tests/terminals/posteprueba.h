#pragma once
// A small post on the shared machinery: as the self-service post (short record, outputs) or,
// with dosificador, as the dosing post (long record, dose and keypad, a second poll question).
#include "terminals/postemicrogram.h"

class PostePrueba : public PosteMicrogram {
public:
    PostePrueba(ReservaDispositivos& reserva, bool dosificador, trebuc::Clock* clock = nullptr)
        : PosteMicrogram(reserva, clock), m_dosificador(dosificador) {}

    using PosteMicrogram::pedirDisplay;
    using PosteMicrogram::pedirDosis;
    using PosteMicrogram::pedirReset;
    using PosteMicrogram::pedirSalidas;
    using PosteMicrogram::pedirTeclado;

    TramaPoste::DatosPoste datos;
    int logicas = 0;

protected:
    int16_t codigoEnCurso(char16_t letra) const override {
        switch (letra) {
        case OrdenRenglon:
            return 1;
        case OrdenDisplay:
            return 2;
        case OrdenReset:
            return 3;
        case OrdenConfirmacion:
            return 4;
        case OrdenSalidas:
            return m_dosificador ? 0 : 5;
        case OrdenDosis:
            return m_dosificador ? 5 : 0;
        case OrdenTeclado:
            return m_dosificador ? 6 : 0;
        default:
            return 0;
        }
    }
    QString ordenPendientes() const override {
        return m_dosificador ? QStringLiteral("312457") : QStringLiteral("31248");
    }
    bool admiteRegistroLargo() const override { return m_dosificador; }
    void leerCampo(const TramaPoste::DatosPoste& d) override {
        PosteMicrogram::leerCampo(d);
        datos = d;
    }
    void LogicaPuesto() override { ++logicas; }

private:
    bool m_dosificador;
};
