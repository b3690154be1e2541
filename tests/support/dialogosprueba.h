#pragma once
// The operation's questions in tests: each answer set by the test (or a hook that runs while
// the question is "open"), each question recorded. Installed for its lifetime.
#include "operation/dialogosoperativa.h"

#include <QStringList>
#include <functional>

class DialogosPrueba : public DialogosOperativa {
public:
    DialogosPrueba() { setDialogos(this); }
    ~DialogosPrueba() override { setDialogos(nullptr); }
    DialogosPrueba(const DialogosPrueba&) = delete;
    DialogosPrueba& operator=(const DialogosPrueba&) = delete;

    bool DecidoImpr(int16_t tipo, bool sali, bool& impr, bool& ttal) override {
        preguntas << QStringLiteral("DecidoImpr %1 %2").arg(tipo).arg(sali);
        if (alPreguntar) alPreguntar();
        if (!aceptarTicket) return false;
        impr = imprimir;
        ttal = total;
        return true;
    }
    bool EntraMerma(int16_t& X) override {
        preguntas << QStringLiteral("EntraMerma %1").arg(X);
        if (!aceptarMerma) return false;
        if (merma >= 0) X = merma;
        return true;
    }
    void OpcionesRevision() override { preguntas << QStringLiteral("OpcionesRevision"); }
    int16_t EditarPesada(BuffPes&, bool Entrada) override {
        preguntas << QStringLiteral("EditarPesada %1").arg(Entrada);
        return 0;
    }
    int32_t SeleccionRevision(int16_t& m) override {
        preguntas << QStringLiteral("SeleccionRevision");
        m = 0;
        return 0;
    }
    int16_t ElegirPlataforma(const trebuc::Variant&) override {
        preguntas << QStringLiteral("ElegirPlataforma");
        return eleccion;
    }

    QStringList preguntas;
    bool aceptarTicket = true;
    bool imprimir = false;
    bool total = false;
    std::function<void()> alPreguntar; // runs while the ticket question is open
    bool aceptarMerma = true;
    int16_t merma = -1; // the value typed, -1 keeps the one offered
    int16_t eleccion = -1;
};
