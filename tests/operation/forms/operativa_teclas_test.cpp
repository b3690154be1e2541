// The keys of the operating screen as real key events: they reach the key table before the
// focused field (the on-screen keyboard's too, never those of a dialog over the screen), and
// whole weighings driven from the keyboard with the weight typed into the manual box.
#include "controls/roundbutton/boton.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/codigotecla.h"
#include "operation/forms/panelplataforma.h"
#include "operation/forms/pesospantalla.h"
#include "operation/teclasoperativa.h"
#include "pantallaprueba.h"
#include "startup/formatos.h"
#include "support/screenshot.h"
#include "ui/toolkit/kyb.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// Sends key and mouse events to the operating screen and checks both the core's state and what the
// widgets show. Two plain tests cover the translation of key events into codes and the error bar
// of a panel; the others open the window with pantalla() after setting their options. No indicator
// feeds these tests: weights are typed into the manual box, and ticks() moves the main timer on by
// a set number of steps, so phases and time limits are reached without waiting. A test that leaves
// a platform selected releases it before it ends.
class TeclasPantallaTest : public PantallaPrueba {
protected:
    // The base sets up first, then the list is cut to platform 0. Tests that need other platforms
    // change it again before pantalla().
    void SetUp() override {
        PantallaPrueba::SetUp();
        General().Plataformas = QList<double>{0};
    }
    QLineEdit* caja(Campo c) { return op->findChild<AreaDatos*>()->Caja(c); }
    // A reference into the open window, so it can be used only after pantalla().
    PesosPantalla& pesos() { return *op->Galleta2; }
    // Reads the core's copy of the field and not the widget, so a match shows that the typing got
    // through to the core.
    QString texto(Campo c) { return n().Pantalla.Texto(c); }
    // A key pressed and released on w, as the keyboard gives it.
    static void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, quint32 scan = 0,
                      const QString& txt = QString()) {
        // sendEvent delivers at once and leaves ownership here, so the events can live on the
        // stack and their effect is complete on return. The scan code goes in as the native one,
        // which is how a shifted digit can still be recognised.
        QKeyEvent pulsa(QEvent::KeyPress, k, m, scan, 0, 0, txt);
        QCoreApplication::sendEvent(w, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, k, m, scan, 0, 0, txt);
        QCoreApplication::sendEvent(w, &suelta);
    }
    static QColor colorPesoA(PesosPantalla& p) { return p.Peso_A->palette().color(QPalette::WindowText); }
};

// The code follows the physical key and not the character it produced. Shift+1 arrives as an
// exclamation mark, but scan 10 still gives 49, the same as a plain 1. With scan 0 the same
// exclamation mark gives 0, because nothing tells which digit was pressed. Main-row and keypad
// digits keep different codes.
TEST(CodigoTecla, DigitsAreReadFromTheKeyPressed) {
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        // Zero stands for an event with no scan code; the Qt key and its modifiers then decide
        // alone, as for the keypad 5 that gives 101.
        quint32 scan;
        int16_t codigo;
    } casos[] = {
        {Qt::Key_1, Qt::NoModifier, 0, 49},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49}, // Shift+1 as X gives it
        {Qt::Key_3, Qt::KeypadModifier, 89, 99},
        {Qt::Key_PageDown, Qt::KeypadModifier | Qt::ShiftModifier, 89, 99}, // keypad 3 with Shift
        {Qt::Key_Clear, Qt::KeypadModifier, 84, 101},                       // keypad 5, Num Lock off
        {Qt::Key_5, Qt::KeypadModifier, 0, 101},
        {Qt::Key_E, Qt::NoModifier, 26, 69},
        {Qt::Key_Plus, Qt::KeypadModifier, 86, 107},
        {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, 71, 116},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 0},
    };
    for (const Caso& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.tecla, c.mods, c.scan, 0, 0);
        EXPECT_EQ(CodigoTecla(e), c.codigo) << c.tecla << " scan " << c.scan;
    }
    // Shift and Control add up to 3 and Alt is 4. The keypad modifier adds nothing, since Alt with
    // it is still 4.
    EXPECT_EQ(MascaraTecla(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(MascaraTecla(Qt::AltModifier | Qt::KeypadModifier), 4);
}

TEST(BarraErrores, ItsWidthFollowsTheCountAndItStaysCentred) {
    PanelPlataforma panel;
    PanelesOperativa::Panel p;
    p.plataforma = 0;
    QWidget* barra = panel.errCnt();
    // Centre and full width are taken before the first Mostrar(), which resizes the bar; every
    // later width is measured against them.
    const int centro = barra->x() + barra->width() / 2;
    const int lleno = barra->width();
    const struct {
        bool errores;
        // A fraction of the full width: 0.5 gives half the pixels and 1.0 all of them. The -1 in
        // the hidden case is not compared, as the loop goes on before reaching it.
        float ancho;
        int px;
    } casos[] = {{true, 0.5f, lleno / 2}, {true, 1.0f, lleno}, {false, 0.0f, -1}};
    for (const auto& c : casos) {
        p.errores = c.errores;
        p.anchoErrores = c.ancho;
        panel.Mostrar(p);
        EXPECT_EQ(barra->isVisibleTo(&panel), c.errores) << c.ancho;
        if (!c.errores) continue;
        EXPECT_EQ(barra->width(), c.px);
        // Halving whole pixels can lose one, so the centre may be off by one.
        EXPECT_NEAR(barra->x() + barra->width() / 2, centro, 1);
    }
}

TEST_F(TeclasPantallaTest, ShortcutsActWhileADataFieldHasTheFocusAndDigitsAreTyped) {
    pantalla();
    n().PedirPlataforma(0);
    QLineEdit* matri = caja(Campo::Matri);
    matri->setFocus();
    QTest::keyClicks(matri, QStringLiteral("12"));
    EXPECT_EQ(texto(Campo::Matri), QStringLiteral("12")) << "digits go into the field";
    // A 2 pressed outside a field is the shortcut for panel 1, so its absence shows the digit was
    // used only as text.
    EXPECT_FALSE(n().TienePanel(1));

    tecla(matri, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_TRUE(pesos().Pes->isVisible());
    // The manual box opens exactly over the gross weight and takes the focus from the plate, whose
    // text stays as it was.
    EXPECT_EQ(pesos().Pes->pos(), pesos().Peso_A->pos());
    EXPECT_EQ(op->focusWidget(), pesos().Pes);
    EXPECT_EQ(texto(Campo::Matri), QStringLiteral("12"));

    // through the on-screen keyboard's way of sending keys
    kyB::EnviarTeclaAbajo(matri, Qt::Key_Escape, 27, Qt::NoModifier);
    // Esc works in two steps. With the manual box open it only closes the box; with the box
    // closed, the next Esc cancels the operation and leaves no platform selected, shown by -1.
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_EQ(n().PlataformaEnOperacion, 0) << "the box closed, nothing cancelled";
    kyB::EnviarTeclaAbajo(matri, Qt::Key_Escape, 27, Qt::NoModifier);
    EXPECT_EQ(n().PlataformaEnOperacion, -1) << "then Esc cancels";
}

TEST_F(TeclasPantallaTest, ShiftWithADigitTakesThePanelAwayAsTheKeyboardSendsIt) {
    General().VerVarias = true;
    General().Plataformas = QList<double>{0, 1};
    pantalla();
    // Digits count from 1 and panels from 0, so Shift+1 removes panel 0 and the keypad 3 below
    // adds panel 2. Here the key arrives as "!", and only scan 10 tells that it was the 1.
    tecla(op.get(), Qt::Key_Exclam, Qt::ShiftModifier, 10, QStringLiteral("!"));
    EXPECT_FALSE(n().TienePanel(0));
    tecla(op.get(), Qt::Key_3, Qt::KeypadModifier, 89, QStringLiteral("3"));
    EXPECT_TRUE(n().TienePanel(2));
    // The panel was added from the keyboard, so its switch has to follow the core without being
    // clicked.
    EXPECT_TRUE(op->findChild<QCheckBox*>(QStringLiteral("cOffOn2"))->isChecked());
}

TEST_F(TeclasPantallaTest, AKeyPassedOnReachesTheTableOnceOnItsWayUp) {
    pantalla();
    n().PedirPlataforma(0);
    int revisiones = 0;
    // Counts the clicks that the R key causes on the button. The event passes the window's key
    // handling at the label and again while climbing to its parents, so a shortcut run at both
    // places would count 2.
    QObject::connect(op->RepeTik, &zumbel::Boton::Click, op.get(), [&] { ++revisiones; });
    // a label takes no key: the event climbs through its parents to the window
    tecla(pesos().Peso_A, Qt::Key_R, Qt::NoModifier, 0, QStringLiteral("r"));
    EXPECT_EQ(revisiones, 1);
}

TEST_F(TeclasPantallaTest, NoShortcutActsWhileADialogIsOpenOverTheScreen) {
    General().VerVarias = true;
    pantalla();
    QDialog dialogo(op.get());
    // Being modal is what makes the dialog the active modal widget, which the assertion below
    // confirms before any key is sent.
    dialogo.setModal(true);
    dialogo.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogo);
    // The key goes both to the window behind and to the dialog; neither way may reach the
    // shortcuts.
    tecla(op.get(), Qt::Key_2);
    tecla(&dialogo, Qt::Key_2);
    EXPECT_FALSE(n().TienePanel(1));
    dialogo.hide();
    // The same key now works, which shows that the open dialog was what held it back.
    tecla(op.get(), Qt::Key_2);
    EXPECT_TRUE(n().TienePanel(1));
}

TEST_F(TeclasPantallaTest, TheManualBoxTakesOnlyDigitsAndGivesTheNetsOfAnExit) {
    General().Rendimiento = 1;
    pantalla();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    // With the entry as tare the net is exit minus entry: 14000 - 5000 = 9000. Shrinkage then
    // takes 200 off, leaving 8800.
    n().Pantalla.EntradaCargada = false; // the entry was the tare
    n().Pantalla.setTexto(Campo::Peso_E, QStringLiteral("5000"));
    n().Pantalla.setTexto(Campo::txMerma, QStringLiteral("200"));
    const QColor normal = colorPesoA(pesos());
    tecla(op.get(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    QLineEdit* pes = pesos().Pes;
    ASSERT_TRUE(pes->isVisible());
    // A value other than zero, so that the restart by the typed keys can be seen.
    n().TiempoPesoManual = 4500;
    QTest::keyClicks(pes, QStringLiteral("14a00b0"));
    EXPECT_EQ(pes->text(), QStringLiteral("14000")) << "letters never get in";
    EXPECT_EQ(n().TiempoPesoManual, 0) << "each key restarts the box's time";
    EXPECT_EQ(texto(Campo::Neto1), FormatoPeso(Variant(9000.0)));
    EXPECT_EQ(texto(Campo::Neto2), FormatoPeso(Variant(8800.0)));
    EXPECT_EQ(pesos().Peso_A->text(), FormatoPeso(Variant(14000.0)));
    EXPECT_EQ(colorPesoA(pesos()), PesosPantalla::ColorManual());
    saveScreenshot(op.get(), "operativa-peso-manual");

    // a paste with a letter is refused whole
    pes->selectAll();
    // insert() replaces the selection, so if the text were accepted it would wipe out the 14000.
    pes->insert(QStringLiteral("9x"));
    EXPECT_EQ(texto(Campo::Pes), QStringLiteral("14000"));

    tecla(pes, Qt::Key_Return);
    // Enter closes the box without ending the manual weight: the value and its colour stay until
    // the field itself is emptied.
    EXPECT_FALSE(pes->isVisible());
    EXPECT_EQ(texto(Campo::Pes), QStringLiteral("14000")) << "Enter keeps the weight";
    EXPECT_EQ(colorPesoA(pesos()), PesosPantalla::ColorManual());
    saveScreenshot(op.get(), "operativa-peso-manual-cerrado");
    // Emptying the field ends the manual weight, so the nets that depended on it are emptied and
    // the normal colour returns.
    n().Pantalla.setTexto(Campo::Pes, QString());
    EXPECT_TRUE(texto(Campo::Neto1).isEmpty());
    EXPECT_EQ(colorPesoA(pesos()), normal);

    // The entry weight drops letters too: typing 6x after 5000 appends only the 6.
    QTest::keyClicks(pesos().Peso_E, QStringLiteral("6x"));
    EXPECT_EQ(texto(Campo::Peso_E), QStringLiteral("50006"));
    n().LiberarPlataforma(true);
}

TEST_F(TeclasPantallaTest, ARightPressLeftOfTheGrossCaptionOpensTheBox) {
    pantalla();
    n().PedirPlataforma(0);
    PesosPantalla& g = pesos();
    // The two points share a height and differ by 40 pixels across. The far one goes first, while
    // the box is still closed, so it can show that a press there does not open it.
    const QPointF lejos(g.lbBru->x() + 40, 4), cerca(g.lbBru->x(), 4);
    for (const QPointF& sitio : {lejos, cerca}) {
        // Sent straight to the weights panel, with the position in that panel's own coordinates.
        QMouseEvent e(QEvent::MouseButtonPress, sitio, g.mapToGlobal(sitio), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&g, &e);
        EXPECT_EQ(n().Pantalla.Visible(Campo::Pes), sitio == cerca);
    }
    // the main timer closes it after five seconds without a key
    ticks(NucleoOperativa::kPlazoPesoManual / n().Intervalo() - 1);
    EXPECT_TRUE(g.Pes->isVisible());
    ticks(1);
    EXPECT_FALSE(g.Pes->isVisible());
}

TEST_F(TeclasPantallaTest, TheEntriesButtonAndTheSwitchesChooseAndShowPlatforms) {
    General().VerVarias = true;
    General().Plataformas = QList<double>{0, 1};
    // Stands in for the platform chooser: it answers 1 and notes how many platforms it was
    // offered, so the size of veces is also the number of times it was asked.
    struct Elegir : DialogosPantalla {
        int16_t ElegirPlataforma(const Variant& lista) override {
            veces.push_back(static_cast<int>(lista.list().size()));
            return 1;
        }
        std::vector<int> veces;
    } elegir;
    // This takes platform 2 out of the choice for entries, so the chooser is offered two, 0 and 1.
    CfgPlataformas()[2].UsadaPara = 1;
    pantalla();
    op->resize(780, 560); // within the offscreen screen, where a click lands
    clic(op->Entradas);
    EXPECT_EQ(elegir.veces, std::vector<int>{2});
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    // a switch is refused while a platform is in operation, and shows so
    QCheckBox* s2 = op->findChild<QCheckBox*>(QStringLiteral("cOffOn2"));
    // The click has already flipped the box when the core refuses, so the screen has to set it
    // back to unchecked.
    s2->click();
    EXPECT_FALSE(n().TienePanel(2));
    EXPECT_FALSE(s2->isChecked());
    n().LiberarPlataforma(true);
    s2->click();
    EXPECT_TRUE(n().TienePanel(2));

    // With 0 also taken out, only platform 1 is left. It is selected directly and veces keeps its
    // single earlier call.
    CfgPlataformas()[0].UsadaPara = 1;
    clic(op->Entradas);
    EXPECT_EQ(elegir.veces, std::vector<int>{2}) << "one entry platform: no chooser";
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
}

TEST_F(TeclasPantallaTest, AnEntryAndItsExitWeighedWithTypedWeightsFromTheKeyboard) {
    // One platform and no list of panels to open with, so the Enter below has to supply both the
    // panel and the selection.
    CfgPlataformas().resize(1);
    General().Plataformas.reset();
    pantalla();
    QWidget* w = op.get();
    // Enter with one platform gives it its panel and selects it
    tecla(w, Qt::Key_Return);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    QLineEdit* matri = caja(Campo::Matri);
    matri->setFocus();
    QTest::keyClicks(matri, QStringLiteral("1234BCD"));
    // The box must be open before the weight is typed. Enter then closes it but keeps the 6000,
    // which F1 uses for the entry.
    tecla(matri, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(pesos().Pes, QStringLiteral("6000"));
    tecla(pesos().Pes, Qt::Key_Return);
    tecla(matri, Qt::Key_F1);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    ticks(4);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 6000"), 1);
    // With a typed weight, the same four ticks that write the row also free the platform; no
    // change of weight is sent to stand for the truck leaving.
    ASSERT_EQ(n().PlataformaEnOperacion, -1) << "phase " << n().FaseOperacion;

    // the exit: the transit put on the screen as its list does
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    // The table holds only the transit just written, so its first row is the right one without a
    // filter.
    const int32_t id = db.OpenRecordset(QStringLiteral("SELECT IDENTI FROM TRANSITO"), dao::dbOpenSnapshot)
                           .Value(0)
                           .toLong();
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    // The platform is selected before the transit's fields are put on the screen, and the
    // recordset is closed once they have been copied.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    tecla(w, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(pesos().Pes, QStringLiteral("14000"));
    // 14000 typed now less the 6000 of the entry gives 8000, shown before the exit is started.
    EXPECT_EQ(texto(Campo::Neto1), FormatoPeso(Variant(8000.0)));
    tecla(pesos().Pes, Qt::Key_Return);
    tecla(w, Qt::Key_F4);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::Salida);
    ticks(5);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
    // The finished weighing holds both weights in one row, and its transit is gone, as the next
    // count checks.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE MATRIC = '1234BCD' AND PES_ENT = 6000 AND "
                     "PES_SAL = 14000"),
              1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

} // namespace
