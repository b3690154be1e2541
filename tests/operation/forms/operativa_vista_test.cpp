// What the operating screen shows of the core's decisions: the data area with the selection, the
// operation buttons while a panel moves, the transit token withdrawn by Esc or from outside, and
// the options of the past weighings' list over their button.
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/transitos.h"
#include "operation/botonerabase.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/listaspantalla.h"
#include "operation/forms/pesospantalla.h"
#include "pantallaprueba.h"
#include "setup/forms/cfgrevis.h"
#include "support/screenshot.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/modalbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using trebuc::Variant;

namespace {

// The helpers work on the screen held in op, so pantalla() has to come before them in each test.
class OperativaVistaTest : public PantallaPrueba {
protected:
    AreaDatos* area() const { return op->findChild<AreaDatos*>(); }
    // Both frames have to show. A false therefore says that at least one is hidden, not that both
    // are.
    bool datosVistos() const {
        return op->GalletaDatos->isVisibleTo(op.get()) && op->Galleta2->isVisibleTo(op.get());
    }
    // A transit that goes when its token is withdrawn, as one made for a memorised vehicle.
    int32_t transitoRetirable(const QString& matricula) {
        // The store makes the row and gives its number through id; an empty text means that it
        // went well.
        int32_t id = 0;
        EXPECT_TRUE(n().Almacen.RegistroTransitoConIncremento(id, true).isEmpty());
        // The row is not looked up by id: the recordset is taken to stand on the transit just
        // added, so nothing that moves it may come between the two calls.
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        // Edit opens the row for change and Update writes it. Closing before Update would lose the
        // plate, the weight and the platform.
        rs.Edit();
        rs.setValue(QStringLiteral("MATRIC"), Variant(matricula));
        rs.setValue(QStringLiteral("PES_ENT"), Variant(9000));
        rs.setValue(QStringLiteral("NUMBAS"), Variant(int16_t(1)));
        rs.Update();
        rs.Close();
        return id;
    }
    // Sent to the screen itself, so Esc arrives whichever field has the focus.
    void esc() {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(op.get(), &e);
    }
};

TEST_F(OperativaVistaTest, TheDataAreaShowsOnlyWhileAPlatformIsSelected) {
    General().Plataformas = QList<double>{0};
    pantalla();
    // Without an active window Qt reports no focus widget, and the check on the plate field would
    // fail whatever the screen did.
    op->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(op.get()));
    EXPECT_FALSE(datosVistos()) << "no platform: nothing to enter";
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_sin_plataforma").isEmpty());

    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_TRUE(datosVistos());
    QLineEdit* matricula = area()->Caja(Campo::Matri);
    // The ring's own idea of the focus and Qt's are checked apart, since the ring could stand on
    // the plate while the keys went elsewhere.
    EXPECT_EQ(area()->foco().Posicion(), 0);
    EXPECT_EQ(area()->foco().ControlEnfocado(), matricula);
    EXPECT_EQ(QApplication::focusWidget(), matricula) << "the first field takes the keys";
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Cancela})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_plataforma_1").isEmpty());

    // let go: the area hides, and the ring starts again at the next selection
    n().Cancela();
    // With no operation under way a single cancel lets the platform go. The two presses are for an
    // operation that waits for its weight.
    ASSERT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_FALSE(datosVistos());
    EXPECT_EQ(area()->foco().ControlEnfocado(), nullptr);
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Cancela})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_plataforma_soltada").isEmpty());
}

TEST_F(OperativaVistaTest, InTouchModeTheKeyboardComesWithTheFirstFieldAndGoesWithTheOperation) {
    General().TouchScreen = true;
    General().Plataformas = QList<double>{0};
    pantalla();
    // Touch mode alone does not bring the keyboard up; it waits for a field to type in.
    EXPECT_FALSE(kyB::Cargado());
    n().PedirPlataforma(0);
    ASSERT_TRUE(datosVistos());
    EXPECT_TRUE(kyB::Cargado()) << "the plate is typed on the screen's keyboard";
    EXPECT_FALSE(op->frTou->isVisibleTo(op.get())) << "the keyboard is up: no bar to call it";
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_tactil_teclado").isEmpty());
    n().Cancela();
    // Letting the platform go is enough to take the keyboard down, with no press on its own close.
    EXPECT_FALSE(kyB::Cargado()) << "the operation ended";
    EXPECT_FALSE(datosVistos());
}

TEST_F(OperativaVistaTest, WhileThePanelMovesTheButtonsAreOffAndTheDataHidden) {
    General().Animacion = true;
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    // Counts the ticks until the panel arrives. The limit of 100 ends the loop if it never does,
    // and the check on the data area then fails instead of the test hanging.
    int pasos = 0;
    // The platform is already the selected one here, so the selection alone must not show the data
    // or turn the buttons on.
    for (; !n().Paneles.DatosVisibles && pasos < 100; ++pasos) {
        EXPECT_FALSE(datosVistos());
        for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Cancela})
            ASSERT_FALSE(b->isEnabled()) << qPrintable(b->objectName()) << " at step " << pasos;
        // Done on the second pass, after one tick, so that the panel is really on its way when the
        // shot is taken and F1 is sent.
        if (pasos == 1) {
            EXPECT_FALSE(saveScreenshot(op.get(), "vista_panel_en_camino").isEmpty());
            // F1 presses the tare entry only once it can be pressed
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(op.get(), &f1);
        }
        ticks(1);
    }
    // More than one step also proves that the pass with F1 was run: with pasos at 1 the loop would
    // have ended before it.
    ASSERT_GT(pasos, 1) << "the panel takes a few steps";
    EXPECT_TRUE(datosVistos());
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Cancela})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_EQ(n().OperacionEnCurso, 0);
    // No plate was entered, so an F1 that got through would have been refused with a message. Zero
    // messages shows that it pressed nothing, which the idle core alone would not.
    EXPECT_EQ(mensajes.count(), 0) << "F1 while the panel moved asked nothing: "
                                   << qPrintable(mensajes.count() ? mensajes.last().texto : QString());
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_panel_llegado").isEmpty());
    n().Cancela();
}

TEST_F(OperativaVistaTest, EscWithdrawsTheFlyingTokenAndTheCountFollows) {
    General().Animacion = true;
    General().Plataformas = QList<double>{0};
    pantalla();
    // wide enough that the panel arrives while the token still flies to it
    op->resize(1920, 1080);
    transitoRetirable("1234BCD");
    // The transit went in through the store, not through the screen, so the buttons have to be
    // refreshed before Trans counts it and turns on.
    op->RefrescarBotonera();
    ASSERT_TRUE(op->Trans->isEnabled());
    // With a single platform there is only one exit to go to, so the token flies there by itself
    // on the ticks that follow.
    ASSERT_TRUE(n().MostrarTestigo());
    QFrame* testigo = op->Listas()->testigo;
    // the token flies while the exit's panel comes up and the data area shows
    for (int i = 0; i < 100 && !n().Paneles.DatosVisibles; ++i)
        ticks(1);
    // The loop above ends when the data area shows or after 100 ticks. Either way the token must
    // still be up, or Esc would have nothing to withdraw.
    ASSERT_TRUE(n().TestigoVisible) << "the token reached its panel before the data area showed";
    ASSERT_TRUE(testigo->isVisible());
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_testigo_en_vuelo").isEmpty());
    esc();
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_FALSE(testigo->isVisible());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0) << "the vehicle's transit goes with it";
    EXPECT_FALSE(op->Trans->isEnabled());
    EXPECT_EQ(op->lbNota->text(), BotoneraBase::TextoNota(0));
    // Twenty more ticks give any step of the flight still pending the chance to bring the token
    // back.
    ticks(20);
    EXPECT_FALSE(testigo->isVisible()) << "nothing draws it again";
    EXPECT_FALSE(saveScreenshot(op.get(), "vista_testigo_retirado").isEmpty());
    // Esc took the token away but the exit's platform may still be held, so it is let go before
    // the test ends.
    n().LiberarOperacion();
}

TEST_F(OperativaVistaTest, AnOutsideEscapeWithdrawsTheTokenAsEscDoes) {
    General().VerVarias = true;
    General().Plataformas = QList<double>{0, 1};
    pantalla();
    transitoRetirable("1234BCD");
    // a transit of its own stays, and the count shows it
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    // Written with plain SQL, so it is an ordinary transit with no tie to the token. Withdrawing
    // the token must remove the other row and leave this one.
    db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC, PES_ENT, NUMBAS) VALUES (900, '5555XYZ', 9000, 1)");
    op->RefrescarBotonera();
    ASSERT_EQ(op->lbNota->text(), BotoneraBase::TextoNota(2));
    ASSERT_TRUE(n().MostrarTestigo()); // two exit platforms: the token waits to be dragged
    ASSERT_TRUE(op->Listas()->testigo->isVisible());
    // The order comes in as text, the way another program would send it, and true means that it
    // was taken.
    ASSERT_TRUE(op->LinkExecute(QStringLiteral("ESCAPE")));
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_FALSE(op->Listas()->testigo->isVisible());
    // Two transits less the one withdrawn leave one, so Trans stays on here, while in the Esc test
    // the count falls to 0 and turns it off.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_TRUE(op->Trans->isEnabled());
    EXPECT_EQ(op->lbNota->text(), BotoneraBase::TextoNota(1));
}

TEST_F(OperativaVistaTest, TheRightButtonOnTheReviewButtonOpensItsColumnsOverIt) {
    General().PesadasVisible = QList<double>{0};
    pantalla();
    op->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(op.get()));
    // Both are filled in while the dialog is open, because its place and the button's state can no
    // longer be read once it closes.
    QRect sitio;
    bool apagado = false;
    // The click does not return until the dialog closes, so the second function looks at the
    // dialog from within and has to close it, here with Aceptar.
    ModalBox().run([&] { clic(op->RepeTik, Qt::RightButton); },
                   [&](QWidget* w) {
                       auto* d = qobject_cast<cfgRevis*>(w);
                       // A failure here leaves only this function, not the test: the checks after
                       // run() still go on, with sitio empty.
                       ASSERT_NE(d, nullptr) << qPrintable(w->metaObject()->className());
                       sitio = d->frameGeometry();
                       apagado = !op->RepeTik->isEnabled();
                       EXPECT_FALSE(saveScreenshot(d, "vista_cfgrevis").isEmpty());
                       // The box's index is the number kept in the list: ticking 4 turns {0} into
                       // {0, 4}.
                       d->VerT[4]->setChecked(true);
                       QTest::mouseClick(d->Aceptar, Qt::LeftButton);
                   });
    // The button's place is turned into screen coordinates, since the dialog is a window of its
    // own and its frame is measured on the screen.
    const QRect boton(op->RepeTik->mapToGlobal(QPoint(0, 0)), op->RepeTik->size());
    // the window system may shift a window by its frame
    EXPECT_NEAR(sitio.right(), boton.right(), 8) << "its right edge on the button's";
    EXPECT_LT(sitio.bottom(), boton.top()) << "above the button";
    EXPECT_TRUE(apagado) << "the button is off while the options are open";
    EXPECT_TRUE(op->RepeTik->isEnabled());
    EXPECT_EQ(General().PesadasVisible, (QList<double>{0, 4}));
    EXPECT_EQ(mensajes.count(), 0);
}

} // namespace
