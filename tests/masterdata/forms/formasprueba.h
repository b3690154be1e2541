#pragma once
// The browse forms and editors on a real database, offscreen: a portal stand-in with its
// button panel, the program's editors registered, and a viewer (and, for vehicles, an editor)
// stand-in that records what it was asked.
#include "masterdata/maestrosprueba.h"

#include "masterdata/forms/brwmaestro.h"
#include "masterdata/forms/fabricahijos.h"
#include "masterdata/forms/registromaestros.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

// A child window stand-in: a real window that leaves its browse form's list as it closes.
template <class Interfaz> class VentanaPrueba : public QWidget, public Interfaz {
public:
    VentanaPrueba(QWidget* dueno, AmoHijos& amo, int16_t e)
        : QWidget(dueno, Qt::Window), m_amo(&amo), m_e(e) {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(300, 200);
        move(100, 80);
    }
    trebuc::Variant Codigo() const override { return codigo; }
    QPoint Posicion() const override { return pos(); }
    QSize Tamano() const override { return size(); }
    void Mover(const QPoint& p) override { move(p); }
    void Traer() override { ++traido; }
    void Cerrar() override { close(); }

    trebuc::Variant codigo;
    int traido = 0;

protected:
    void closeEvent(QCloseEvent*) override {
        if (m_amo) std::exchange(m_amo, nullptr)->MeElimino(m_e, this);
    }

private:
    AmoHijos* m_amo;
    int16_t m_e;
};

// The weighings viewer's stand-in records what it was asked to show.
class HijoPrueba : public VentanaPrueba<VisorHijo> {
public:
    HijoPrueba(QWidget* dueno, AmoHijos& amo) : VentanaPrueba(dueno, amo, 1) {}
    void Referente(const trebuc::Variant& Cod, const QString& Nom, int16_t tpo) override {
        codigo = Cod;
        nombre = Nom;
        tipo = tpo;
    }
    void Mostrar() override { show(); }
    QString nombre;
    int16_t tipo = -1;
};

// The vehicles' editor stand-in: it answers its row's code.
class EditorPrueba : public VentanaPrueba<EditorHijo> {
public:
    EditorPrueba(QWidget* dueno, AmoHijos& amo) : VentanaPrueba(dueno, amo, 0) {}
    void WhoAmI(bool nw, const dao::Recordset& r) override {
        codigo = nw ? trebuc::Variant::null() : r.Value(QStringLiteral("CODVEH"));
        show();
    }
};

class FormasPrueba : public ListasMaestrasPrueba {
protected:
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        RegistrarMaestros();
        FabricasHijos::Registro().visor = [this](QWidget* dueno, AmoHijos& amo) -> VisorHijo* {
            auto* v = new HijoPrueba(dueno, amo);
            visores << v;
            return v;
        };
        FabricasHijos::Registro().editores.insert(
            QStringLiteral("BrwVeh"),
            [](QWidget* dueno, AmoHijos& amo) -> EditorHijo* { return new EditorPrueba(dueno, amo); });
        portal = new QWidget();
        portal->resize(800, 600);
        panel = new QWidget(portal);
        panel->setObjectName(QStringLiteral("Panel"));
        panel->setGeometry(0, 510, 800, 90);
        portal->show();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != portal && w->isVisible()) w->close();
        delete portal;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ListasMaestrasPrueba::TearDown();
    }
    static void borrarCerradas() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T> QList<T*> hijos(const RegistroHijos& r) {
        QList<T*> out;
        for (HijoBrowse* h : r.Ventanas())
            out << dynamic_cast<T*>(h);
        return out;
    }

    QWidget* portal = nullptr;
    QWidget* panel = nullptr;
    QList<QPointer<HijoPrueba>> visores;
};
