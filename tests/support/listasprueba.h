#pragma once
// The transit and memorised-vehicle lists in tests: each answer set by the test, each opening
// recorded with its arguments, and a hook that runs while a list is "open".
#include "operation/puertosoperativa.h"

#include <QStringList>
#include <functional>

class ListasPrueba : public DialogosListas {
public:
    int16_t SeleccionTransito(int32_t& id, bool asumir, bool mute) override {
        llamadas << QStringLiteral("SeleccionTransito %1 %2").arg(asumir).arg(mute);
        transitosAbierta = true;
        if (alAbrir) alAbrir();
        transitosAbierta = false;
        id = transito;
        return accion;
    }
    void RefrescoTransitos() override { llamadas << QStringLiteral("RefrescoTransitos"); }
    void DesmontarTransitos() override { llamadas << QStringLiteral("DesmontarTransitos"); }
    bool TransitosCargada() const override { return transitosAbierta; }
    bool SeleccionTaraMemo(QString& codigo, bool actConUno, bool mute) override {
        llamadas << QStringLiteral("SeleccionTaraMemo %1 %2").arg(actConUno).arg(mute);
        tarasAbierta = true;
        if (alAbrir) alAbrir();
        tarasAbierta = false;
        codigo = vehiculo;
        return elegido;
    }
    void DesmontarTaraMemo() override { llamadas << QStringLiteral("DesmontarTaraMemo"); }
    bool TaraMemoCargada() const override { return tarasAbierta; }
    int16_t OpcionesTransitos(int x, int y, int ancho) override {
        llamadas << QStringLiteral("OpcionesTransitos %1 %2 %3").arg(x).arg(y).arg(ancho);
        return opciones;
    }
    int16_t OpcionesTaras(int x, int y) override {
        llamadas << QStringLiteral("OpcionesTaras %1 %2").arg(x).arg(y);
        return opciones;
    }

    QStringList llamadas;
    // The transit list's answer: the action (0 none, 1 exit, 2 edit) on transit number transito.
    int16_t accion = 0;
    int32_t transito = 0;
    // The memorised-vehicle list's answer.
    bool elegido = false;
    QString vehiculo; // the chosen vehicle's code
    int16_t opciones = 0; // the column options' answer
    bool transitosAbierta = false, tarasAbierta = false;
    std::function<void()> alAbrir;
};
