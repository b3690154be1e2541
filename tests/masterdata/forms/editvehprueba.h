#pragma once
// The vehicle editor's tests: the real editor registered as the vehicle browse form's, and a
// stand-in for the lookup popup.
#include "formasprueba.h"

#include "masterdata/forms/brwveh.h"
#include "masterdata/forms/editveh.h"
#include "operation/selectorreferencia.h"

#include <QLineEdit>
#include <QTest>

// The lookup popup's stand-in: records what it was asked and answers as told.
class SelectorPrueba : public SelectorReferencia {
public:
    bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) override {
        ++llamadas;
        dueno = amo;
        tipo = ref;
        buscado = Nom;
        Cod = acepta ? codigo : 0;
        Nom = acepta ? nombre : QString();
        return acepta;
    }
    bool acepta = false;
    int32_t codigo = 0;
    QString nombre;
    int llamadas = 0;
    QWidget* dueno = nullptr;
    int16_t tipo = 0;
    QString buscado;
};

class EditVehTest : public FormasPrueba {
protected:
    void SetUp() override {
        FormasPrueba::SetUp();
        // the real editor in place of the browse tests' stand-in
        FabricasHijos::Registro().editores.insert(
            QStringLiteral("BrwVeh"),
            [](QWidget* d, AmoHijos& a) -> EditorHijo* { return new EditVeh(d, a); });
        InstalarSelectorReferencias(&selector);
    }
    void TearDown() override {
        InstalarSelectorReferencias(nullptr);
        FormasPrueba::TearDown();
    }
    BrwVeh* vehiculos() {
        BrwVeh::Mostrar(portal);
        return BrwVeh::Instancia();
    }
    EditVeh* editor(bool nuevo) {
        BrwVeh* b = vehiculos();
        if (nuevo)
            b->NuevoRegistro();
        else
            b->EditarActual();
        EditVeh* e = hijos<EditVeh>(b->Editores()).last();
        QCoreApplication::processEvents();
        return e;
    }
    static void escribir(QLineEdit* c, const QString& texto) {
        c->setFocus();
        c->clear();
        QTest::keyClicks(c, texto);
    }

    SelectorPrueba selector;
};
