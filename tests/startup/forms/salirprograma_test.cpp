/*
 * Checks what follows from each answer of the leave dialog. SalirPrograma gets the asking form and
 * three flags for the offered choices, shows the dialog and then closes the form, hides the
 * operating screen or asks for the power to be cut. The operating screen, its loader and the
 * power-off service are registered globally, and the tests put recording doubles there, so that
 * calls and their order can be compared. The last test uses the real Operativa window instead.
 */
#include "compat/trebuc/codec1252.h"
#include "controls/roundbutton/boton.h"
#include "operation/forms/operativa.h"
#include "startup/apagar.h"
#include "startup/catalogotextos.h"
#include "startup/forms/frmsalocul.h"
#include "startup/forms/salirprograma.h"
#include "startup/general.h"
#include "startup/pantallaoperativa.h"
#include "startup/programa.h"
#include "support/tempfolder.h"
#include "ui/toolkit/modalbox.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A window that counts how often it was closed.
class Ventana : public QWidget {
public:
    // Counts the close events that arrive; a window nobody closed stays at 0.
    int cierres = 0;
protected:
    void closeEvent(QCloseEvent* e) override {
        ++cierres;
        // Passed on so that the window really closes and is not merely counted.
        QWidget::closeEvent(e);
    }
};

// The operating screen as the leave dialog sees it.
class PantallaGrabada : public Ventana, public PantallaOperativa {
public:
    // The double counts as loaded until its first close, and this is what makes SalirPrograma load
    // another screen.
    bool ToyCargao() const override { return cierres == 0; }
    void Arranque(bool escon) override { arranques.append(escon); }
    // One entry for each call, true when the screen was told to start hidden.
    QList<bool> arranques;
};

// Records the power-off requests, and what had happened by then.
class ApagadoGrabado : public ServicioApagado {
public:
    // Runs inside the request, so a test can look at the state as it is when the power would go
    // off.
    std::function<void()> alApagar;
    int peticiones = 0;
    // Registers itself for as long as it lives, so the requests of these tests end in the counter
    // instead of shutting down the machine.
    ApagadoGrabado() { setServicioApagado(this); }
    ~ApagadoGrabado() override { setServicioApagado(nullptr); }
    bool Apagar() override {
        ++peticiones;
        if (alApagar) alApagar();
        return true;
    }
};

class SalirProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shut-down path writes Mirvex.INI into the program folder, which therefore has to be
        // the temporary one.
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        pantalla.resize(300, 200);
        pantalla.show();
        setPantallaOperativa(&pantalla);
        portal.resize(300, 200);
        portal.show();
    }
    void TearDown() override {
        setPantallaOperativa(nullptr);
        // The loader captures locals of its test by reference, and the screen unregistered above
        // is a member about to be destroyed.
        setCargaPantallaOperativa(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Leaves formulario with every choice offered, pressing tecla in the dialog.
    void salir(QWidget* formulario, char tecla, bool salir = true, bool ocultar = true, bool apagar = true) {
        // SalirPrograma returns only after the dialog has ended, so the key is pressed from the
        // second function.
        ModalBox().run([&] { SalirPrograma(formulario, salir, ocultar, apagar); },
                       [&](QWidget* w) { ModalBox::key(w, tecla); });
    }

    TempFolder dir;
    PantallaGrabada pantalla;
    Ventana portal;
    ApagadoGrabado apagado;
};

TEST_F(SalirProgramaTest, HidingFromThePortalHidesTheScreenAndClosesThePortal) {
    // The portal is not the operating screen. Hiding therefore means two things here: the loaded
    // screen is told to hide, and the portal is closed to leave nothing in view.
    salir(&portal, 'o');
    EXPECT_EQ(pantalla.arranques, QList<bool>({true}));
    EXPECT_EQ(portal.cierres, 1);
    EXPECT_EQ(pantalla.cierres, 0);
    EXPECT_EQ(apagado.peticiones, 0);
}

TEST_F(SalirProgramaTest, HidingFromTheScreenOnlyHidesIt) {
    // Asked from the screen itself, hiding must not close the asking form, since that is the very
    // window to keep.
    salir(&pantalla, 'o');
    EXPECT_EQ(pantalla.arranques, QList<bool>({true}));
    EXPECT_EQ(pantalla.cierres, 0);
}

TEST_F(SalirProgramaTest, HidingFromThePortalLoadsTheClosedScreenAgainHidden) {
    // the screen closed when the portal opened
    pantalla.close();
    PantallaGrabada nueva;
    int cargas = 0;
    setCargaPantallaOperativa([&]() -> PantallaOperativa* {
        ++cargas;
        // The loader registers the new screen itself, and it is this one that must get the call to
        // start hidden.
        setPantallaOperativa(&nueva);
        return &nueva;
    });
    salir(&portal, 'o');
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(nueva.arranques, QList<bool>({true}));
    EXPECT_TRUE(pantalla.arranques.isEmpty());
    EXPECT_EQ(portal.cierres, 1);
    EXPECT_EQ(PantallaOperativaActual(), &nueva);
    // The new screen is a local and dies before TearDown runs, so it is unregistered here.
    setPantallaOperativa(nullptr);
}

TEST_F(SalirProgramaTest, ExitClosesTheAskingForm) {
    salir(&portal, 's');
    EXPECT_EQ(portal.cierres, 1);
    EXPECT_TRUE(pantalla.arranques.isEmpty());
    EXPECT_EQ(apagado.peticiones, 0);
}

TEST_F(SalirProgramaTest, CancelDoesNothing) {
    salir(&portal, 'c');
    EXPECT_EQ(portal.cierres, 0);
    EXPECT_TRUE(pantalla.arranques.isEmpty());
    EXPECT_EQ(apagado.peticiones, 0);
}

TEST_F(SalirProgramaTest, ShutDownClosesTheFormWritesTheConfigurationThenPowersOffOnce) {
    // A value set only in memory: finding it in the file proves that the configuration was written
    // during this shut-down.
    General().DecimalesPeso = 3;
    // Stays at -1 unless the power-off is requested, so the 1 expected below shows both that the
    // request came and that the form had been closed before it.
    int cierresAlApagar = -1;
    QString ini;
    apagado.alApagar = [&] {
        cierresAlApagar = portal.cierres;
        ini = trebuc::Cp1252::decode(dir.read(QStringLiteral("Mirvex.INI")));
    };
    salir(&portal, 'a');
    EXPECT_EQ(apagado.peticiones, 1);
    EXPECT_EQ(cierresAlApagar, 1);
    // Any number of blanks after the equals sign is accepted, as the test is about the value and
    // not the layout.
    EXPECT_TRUE(ini.contains(QRegularExpression(QStringLiteral("DecimalesPeso= +3\r\n")))) << ini.toStdString();
}

TEST_F(SalirProgramaTest, TheOffersDecideTheButtonsAndTheirKeys) {
    // no shut-down offered: its key does nothing
    ModalBox().run([&] { SalirPrograma(&portal, true, true, false); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmSalOcul*>(w);
                       ASSERT_NE(f, nullptr);
                       EXPECT_TRUE(f->Apagar->isHidden());
                       // The key belongs to a hidden button, so the dialog stays open. It is then
                       // closed from outside, which counts as a cancel: no power-off and no closed
                       // portal.
                       ModalBox::key(w, 'a');
                       EXPECT_TRUE(w->isVisible());
                   });
    EXPECT_EQ(apagado.peticiones, 0);
    EXPECT_EQ(portal.cierres, 0);

    // nothing offered: cancel alone
    ModalBox().run([&] { SalirPrograma(&portal, false, false, false); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmSalOcul*>(w);
                       ASSERT_NE(f, nullptr);
                       // Cancel is no offer to be switched off: it stays with all three flags
                       // false, so the dialog keeps a button to leave by.
                       EXPECT_FALSE(f->cancel->isHidden());
                       for (QWidget* b : {f->Salir, f->ocul, f->Apagar})
                           EXPECT_TRUE(b->isHidden());
                       ModalBox::key(w, 's');
                       EXPECT_TRUE(w->isVisible());
                   });
    EXPECT_EQ(portal.cierres, 0);
}

TEST_F(SalirProgramaTest, TheOperatingScreenHidesBehindItsIcon) {
    auto* operativa = new Operativa();
    operativa->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null when the window is destroyed, which is how the end of the test sees the deletion.
    QPointer<Operativa> op(operativa);
    setPantallaOperativa(operativa);
    // False starts the screen in view; it has to be exposed before hiding it means anything.
    operativa->Arranque(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(operativa));
    salir(operativa, 'o');
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->Oculta());
    // Hidden is not closed: the window still exists and counts as loaded, so it can be brought
    // back.
    EXPECT_TRUE(op->ToyCargao());
    EXPECT_FALSE(op->isVisible());
    op->close();
    // Closing only schedules the deletion; sending the event carries it out here, and with it the
    // screen must drop its own registration.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(op);
    EXPECT_EQ(PantallaOperativaActual(), nullptr) << "a deleted screen stays registered";
}

} // namespace
