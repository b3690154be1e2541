#pragma once
// The operation's events in tests: every event recorded in order as one line, the permission
// questions answered with set values, and a hook that runs inside Progreso (to look at the store
// as a listener would).
#include "operation/puertosoperativa.h"

#include <QStringList>
#include <functional>

class EventosPrueba : public EventosOperativa {
public:
    void Progreso(int16_t ptf, int16_t id, const QString& msg) override {
        registro << QStringLiteral("Progreso %1 %2 %3").arg(ptf).arg(id).arg(msg);
        if (alProgreso) alProgreso(ptf, id, msg);
    }
    void PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) override {
        registro << QStringLiteral("PermisoParaVerificar %1 %2 %3").arg(acc).arg(ok).arg(ptf);
        if (terminales) ok = verificar;
    }
    void PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) override {
        registro << QStringLiteral("PermisoManiobra %1 %2 %3").arg(acc).arg(ok).arg(ptf);
        ultimosDatos = dat;
        if (terminales) ok = maniobra;
    }
    bool ConTerminales(int16_t) const override { return terminales; }

    // Only the Progreso lines.
    QStringList progresos() const { return registro.filter(QStringLiteral("Progreso ")); }

    QStringList registro;
    int16_t verificar = 0;
    int16_t maniobra = 0;
    bool terminales = true; // without them nobody answers the permission questions
    datManiobra ultimosDatos;
    std::function<void(int16_t ptf, int16_t id, const QString& msg)> alProgreso;
};
