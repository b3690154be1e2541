#pragma once
// A post's driver for the capture tests: it reports the card and weight the test sets and
// counts what it was asked. Registered under the class of model 5 (and 8 and 17 when asked), so
// the device pool makes it for those indicators.
#include "devices/catalogomodelos.h"
#include "devices/fabricadispositivos.h"
#include "devices/terminalenindicador.h"

#include <QList>

class DriverPostePrueba : public ControladorIndicador, public TerminalEnIndicador {
public:
    void WhoAmI(int16_t nb, bool vivo) override {
        if (vivo)
            m_nb = nb;
        else
            m_terminado = true;
    }
    void FreeRun(bool start) override { arranques << start; }
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return 0; }
    bool Zombi() const override { return m_terminado; }
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}

    int16_t Num() const override { return static_cast<int16_t>(m_nb + 1); }
    trebuc::Variant Peso() const override { return peso; }
    trebuc::Variant Tarjeta() const override { return tarjeta; }
    void ResetTarjeta() override {
        ++resets;
        if (!tarjeta.isNull()) tarjeta = trebuc::Variant(QString());
    }

    trebuc::Variant tarjeta = trebuc::Variant::null();
    trebuc::Variant peso = trebuc::Variant::null();
    QList<bool> arranques;
    int resets = 0;

    // The driver the pool holds for indicator n, nullptr when it holds another or none.
    template <class Reserva> static DriverPostePrueba* De(const Reserva& r, int16_t n) {
        return dynamic_cast<DriverPostePrueba*>(r.ObjetoIndicador(n).get());
    }
    static void Registrar(std::initializer_list<int16_t> modelos = {5}) {
        for (int16_t m : modelos)
            FabricaDispositivos::RegistrarIndicador(
                CatalogoModelos::ClaseControlador(m),
                [](ReservaDispositivos&) { return std::make_unique<DriverPostePrueba>(); });
    }

private:
    int16_t m_nb = 0;
    bool m_terminado = false;
};
