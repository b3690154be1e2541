// The scene, the touch bar, the see-through button over Trans and the base row's captions of
// the operating screen.
#include "controls/roundbutton/boton.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/escenapantalla.h"
#include "operation/forms/pesospantalla.h"
#include "pantallaprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/kyb.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class EscenaTest : public PantallaPrueba {
protected:
    // The settings are in place before a test calls pantalla(), and a test that needs others
    // changes them before that call.
    void SetUp() override {
        PantallaPrueba::SetUp();
        General().Plataformas = QList<double>{0};
        General().EntradaPorSalida = true;
    }
    // A test that ends early on an ASSERT may leave the keyboard loaded, so it is taken down here,
    // before the base class clears up.
    void TearDown() override {
        if (kyB::Cargado()) kyB::Descargar();
        PantallaPrueba::TearDown();
    }
    // An exit selected, no transit loaded: the scene is up. Its buttons are usable as once a
    // transit is put on the screen.
    void salida() {
        // The second argument true selects an exit; the touch bar tests pass false for an entry.
        // The core's flag and the screen's buttons are then switched on separately, since the test
        // loads no transit that would do it.
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        n().Paneles.BotoneraHabilitada = true;
        op->HabilitarBotonera(true);
        ASSERT_TRUE(op->Escena->isVisibleTo(op.get()));
    }
    // The key is sent to the screen itself, so the result does not depend on which control has the
    // focus.
    void f6() {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(op.get(), &k);
    }
    PesosPantalla& pesos() { return *op->Galleta2; }
    static QColor fondo(QWidget* w) { return w->palette().brush(QPalette::Window).color(); }
};

TEST_F(EscenaTest, AClickSwapsTheTrucksAndTellsTheCore) {
    pantalla();
    salida();
    EscenaPantalla& e = *op->Escena;
    // The starting side is read, not assumed, and each later check is made against it.
    const bool antes = n().Pantalla.EntradaCargada;
    EXPECT_EQ(op->EscenaInvertida(), antes) << "the picture shows the core's flag";
    const int ca = e.imCa->x(), fa = e.imFa->x();
    // If both trucks stood at the same place, the swap checked below could not be seen.
    ASSERT_NE(ca, fa);

    clic(e.Escena);
    EXPECT_EQ(n().Pantalla.EntradaCargada, !antes);
    EXPECT_EQ(op->EscenaInvertida(), !antes);
    EXPECT_EQ(e.imCa->x(), fa);
    EXPECT_EQ(e.imFa->x(), ca);
    // The tip follows the side now shown: that of imFa when the flag has become true, that of imCa
    // when it has become false.
    EXPECT_EQ(e.Escena->toolTip(), (!antes ? e.imFa : e.imCa)->toolTip());

    // F6 goes through the key table and the picture follows
    f6();
    EXPECT_EQ(n().Pantalla.EntradaCargada, antes);
    EXPECT_EQ(e.imCa->x(), ca);
    n().LiberarPlataforma(true);
}

TEST_F(EscenaTest, TheWeightsSwapLinesOnlyWithoutATransit) {
    pantalla();
    salida();
    QWidget* a = pesos().Peso_A;
    QWidget* e = pesos().Peso_E;
    // Brings the weights to their plain order first, so the two heights noted next are a known
    // reference.
    op->setEscenaInvertida(false);
    const int arribaA = a->y(), arribaE = e->y();
    ASSERT_NE(arribaA, arribaE);
    // The lines cross when the scene is inverted and no transit is loaded. {true, false} therefore
    // puts Peso_A at the height of Peso_E, while {true, true} leaves both at home although the
    // scene is inverted.
    struct Caso {
        bool invertida;
        bool transito;
        bool cruzados;
    };
    const Caso casos[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    for (const Caso& c : casos) {
        // The transit is set before the scene, because the lines are checked right after
        // setEscenaInvertida. Null stands for no transit, and the 1 serves just as a value that is
        // not null.
        n().Pantalla.BtoEntTransito = c.transito ? trebuc::Variant(int32_t(1)) : trebuc::Variant::null();
        op->setEscenaInvertida(c.invertida);
        EXPECT_EQ(a->y(), c.cruzados ? arribaE : arribaA) << c.invertida << c.transito;
        EXPECT_EQ(e->y(), c.cruzados ? arribaA : arribaE) << c.invertida << c.transito;
    }
    // The last case left a transit set, and with it the picture would show the weights uncrossed.
    n().Pantalla.BtoEntTransito = trebuc::Variant::null();
    op->setEscenaInvertida(true);
    saveScreenshot(op.get(), QStringLiteral("operativa_escena_invertida"));
    n().LiberarPlataforma(true);
}

TEST_F(EscenaTest, HeldDarkThenBackAndDeafDuringAnOperation) {
    pantalla();
    salida();
    EscenaPantalla& e = *op->Escena;
    // Noted before the press, since the release is checked against this colour and not a fixed
    // one.
    const QColor normal = fondo(e.Escena);
    const QPointF c(10, 10);
    QMouseEvent pulsa(QEvent::MouseButtonPress, c, e.Escena->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(e.Escena, &pulsa);
    EXPECT_EQ(fondo(e.Escena), QColor(Qt::black));
    EXPECT_EQ(fondo(&e), QColor(Qt::black));
    // let go outside: the colour comes back, the trucks stay
    const bool antes = op->EscenaInvertida();
    // Local coordinates start at 0, so -20 lies outside the control. The release still goes to the
    // control that was pressed, as Qt does while a button is held, and must not count as a click.
    const QPointF fuera(-20, -20);
    QMouseEvent suelta(QEvent::MouseButtonRelease, fuera, e.Escena->mapToGlobal(fuera), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e.Escena, &suelta);
    EXPECT_EQ(fondo(e.Escena), normal);
    EXPECT_EQ(op->EscenaInvertida(), antes);

    // an operation under way turns the scene off: neither click nor F6 turns it round
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    clic(op->Salida);
    // Makes sure an operation really began; otherwise a scene that stayed put would say nothing
    // about being switched off.
    ASSERT_NE(n().OperacionEnCurso, 0);
    EXPECT_FALSE(e.isEnabled());
    clic(e.Escena);
    EXPECT_EQ(op->EscenaInvertida(), antes);
    EXPECT_EQ(n().Pantalla.EntradaCargada, antes);
    // Ends the operation begun above, so that none is still under way when the fixture is taken
    // down.
    n().TerminarAlCerrar();
}

TEST_F(EscenaTest, HiddenOnEntriesAndWithoutTheSetting) {
    General().EntradaPorSalida = false;
    pantalla();
    // An exit is selected, just as salida() does, so the setting turned off above is what keeps
    // the scene hidden.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    EXPECT_FALSE(op->Escena->isVisibleTo(op.get()));
    f6();
    EXPECT_TRUE(n().Pantalla.EntradaCargada == op->EscenaInvertida()) << "F6 needs the scene shown";
    n().LiberarPlataforma(true);
}

// Adds nothing to EscenaTest but a group name of its own; the removal of the keyboard in TearDown
// counts most here.
class BarraToqueTest : public EscenaTest {};

TEST_F(BarraToqueTest, TheBarCallsTheKeyboardAndComesBackWhenItCloses) {
    General().TouchScreen = true;
    pantalla();
    ASSERT_NE(op->frTou, nullptr);
    auto* fondo = op->findChild<QWidget*>(QStringLiteral("frbottm"));
    ASSERT_NE(fondo, nullptr);

    // no data area shown: a tap does nothing
    clic(op->frTou);
    EXPECT_FALSE(kyB::Cargado());

    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    ASSERT_TRUE(n().Paneles.DatosVisibles);
    // the plate takes the focus, and in touch mode the keyboard comes up for it
    EXPECT_TRUE(kyB::Cargado());
    // The keyboard hides the bar, so it is taken away before the bar is measured and tapped.
    kyB::Descargar();
    // at the lower right of the data area's last row, short of the base panel
    const QRect barra(op->frTou->mapTo(op.get(), QPoint(0, 0)), op->frTou->size());
    const QRect fila(fondo->mapTo(op.get(), QPoint(0, 0)), fondo->size());
    EXPECT_LE(barra.right(), fila.right());
    EXPECT_LE(barra.bottom(), fila.bottom());
    EXPECT_LT(barra.bottom(), op->PanelBase->y());
    EXPECT_GE(barra.right(), op->GalletaDatos->geometry().right() - 1);
    EXPECT_TRUE(op->frTou->isVisibleTo(op.get()));
    EXPECT_EQ(op->childAt(op->frTou->mapTo(op.get(), op->frTou->rect().center()))->window(), op.get());
    // isAncestorOf is false for the widget itself, so what lies at the bar's centre must be a
    // child of the bar; a foreign control on top would fail here and be named in the message.
    EXPECT_TRUE(op->frTou->isAncestorOf(op->childAt(op->frTou->mapTo(op.get(), op->frTou->rect().center()))))
        << "nothing covers the bar: "
        << qPrintable(op->childAt(op->frTou->mapTo(op.get(), op->frTou->rect().center()))->objectName());
    saveScreenshot(op.get(), QStringLiteral("operativa_barra_toque"));
    clic(op->frTou);
    ASSERT_TRUE(kyB::Cargado());
    EXPECT_FALSE(op->frTou->isVisibleTo(op.get())) << "the keyboard hides the bar";

    // a key of the keyboard reaches the focused field
    auto* matri = qobject_cast<QLineEdit*>(op->findChild<AreaDatos*>()->Control(Campo::Matri));
    ASSERT_NE(matri, nullptr);
    // The focus comes before the key, because the character is sent to the field the keyboard
    // currently serves.
    matri->setFocus();
    kyB::EnviarCaracter(kyB::Actual()->Cliente()->hWndCpo(), 'M');
    // Read from the core's data and not from the line edit, so it also proves that typing is
    // passed on.
    EXPECT_TRUE(n().Pantalla.Texto(Campo::Matri).contains('M'));

    kyB::Descargar();
    EXPECT_TRUE(op->frTou->isVisibleTo(op.get())) << "the bar is back";
    n().LiberarPlataforma(true);
}

TEST_F(BarraToqueTest, NoBarOutOfTouchMode) {
    General().TouchScreen = false;
    pantalla();
    // The data area is shown by this selection, so the missing bar is due to the touch setting and
    // not to a lack of data.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    EXPECT_FALSE(op->frTou->isVisibleTo(op.get()));
    clic(op->frTou);
    EXPECT_FALSE(kyB::Cargado());
    n().LiberarPlataforma(true);
}

using BotoneraTextos = EscenaTest;

TEST_F(BotoneraTextos, TheNoteShowsOverTheTransitButtonWhileItIsOff) {
    pantalla();
    // The table holds no transits, so Trans is off and oculto lies exactly over it to take the
    // pointer in its place.
    ASSERT_FALSE(op->Trans->isEnabled());
    ASSERT_TRUE(op->oculto->isVisibleTo(op.get()));
    EXPECT_EQ(op->oculto->geometry(), op->Trans->geometry());
    // Enter and Leave are sent by hand, so the test needs no real pointer over the window.
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(op->oculto, &entra);
    EXPECT_TRUE(op->Nota->isVisibleTo(op.get()));
    EXPECT_EQ(op->lbNota->text(), Literal::ObtenerTexto(260));
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(op->oculto, &sale);
    EXPECT_FALSE(op->Nota->isVisibleTo(op.get()));

    // with a transit Trans takes the pointer and the clicks itself
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC) VALUES (1, 'M1')");
    op->RefrescarBotonera();
    EXPECT_TRUE(op->Trans->isEnabled());
    EXPECT_FALSE(op->oculto->isVisibleTo(op.get()));
    db.Execute("DELETE FROM TRANSITO");
    db.Close();

    // The table is empty again, which brought oculto up at the start of the test. With transits
    // not in use it must stay hidden all the same.
    General().UsoTransitos = false;
    op->RefrescarBotonera();
    EXPECT_FALSE(op->oculto->isVisibleTo(op.get()));
}

TEST_F(BotoneraTextos, CaptionsAndTipsComeFromTheCatalogue) {
    const GrupoTextos grupo(u"Operativa");
    // The texts are changed before pantalla(), so the screen is made with them. Words of the
    // test's own show that the captions are read from the catalogue and not fixed in the form.
    Literal::PonerTexto(QStringLiteral("Camiones"), 18, grupo);
    Literal::PonerTexto(QStringLiteral("De paso"), 19, grupo);
    Literal::PonerTexto(QStringLiteral("Lote"), 20, grupo);
    pantalla();
    EXPECT_EQ(op->TarasMe->Caption(), QStringLiteral("Camiones"));
    EXPECT_EQ(op->Trans->Caption(), QStringLiteral("De paso"));
    EXPECT_EQ(op->frmserie->findChild<QLabel*>(QStringLiteral("lbLitSerie"))->text(), QStringLiteral("Lote"));
    // The tips are compared with what the catalogue gives for their numbers, so a change of
    // wording there does not break the test.
    EXPECT_EQ(op->Trans->toolTip(), Literal::ObtenerTexto(29, grupo));
    EXPECT_EQ(op->RepeTik->toolTip(), Literal::ObtenerTexto(27, grupo));
    EXPECT_EQ(op->MasCosas()->toolTip(), Literal::ObtenerTexto(26, grupo));
    // Loads the base texts again, because the three put in above would otherwise stay for the
    // tests that follow.
    Literal::CargarTextosBase();
}

} // namespace
