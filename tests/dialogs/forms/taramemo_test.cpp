/*
 * Runs the list of memorised vehicles as a real window over a test database and checks what it
 * answers, how it searches and where it lies on the screen. TaraMemo::Seleccion blocks until the
 * list closes, so the checks are queued on a timer first and run from within its event loop.
 * Settings in General() are read by the window, and the tests change them before opening it. An
 * answer is a bool plus the id passed by reference, which must keep its old value when nothing is
 * chosen. One test goes through DialogosListasPantalla to cover the disabling of the calling
 * screen.
 */
#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/taramemo.h"
#include "dialogs/forms/transitos.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/grillaprueba.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/mouse.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using trebuc::Variant;

namespace {

// SetUp puts the three settings used here back to a known state, so a test that turns on the touch
// screen or another search mode does not affect the next one.
class TaraMemoTest : public GrillaPrueba {
protected:
    void SetUp() override {
        GrillaPrueba::SetUp();
        General().AccesoTarasMem = 0;
        General().TouchScreen = false;
        General().TecladoVehiculos = false;
    }
    void TearDown() override {
        // A test that failed midway may leave the on-screen keyboard loaded; it is unloaded here,
        // and then the list itself must be gone.
        if (kyB::Cargado()) kyB::Descargar();
        EXPECT_FALSE(TaraMemo::Cargada());
        GrillaPrueba::TearDown();
    }
    // Seleccion with the list shown and mientras run on it once it is up; a list still open
    // afterwards is closed from outside so that a test never hangs.
    bool elegir(QString& id, const std::function<void(TaraMemo*)>& mientras, bool actConUno = false,
                QWidget* pantalla = nullptr) {
        // Both flags are reset because a test may call this several times, as the loop over the
        // cases does.
        visto = false;
        seguiaAbierta = false;
        // Owns the pending shots: if Seleccion returns without showing a list, the polling dies
        // with this object and buscar is not called through dangling references.
        QObject contexto;
        std::function<void()> buscar = [&] {
            TaraMemo* f = TaraMemo::Abierta();
            // The window may not exist yet, or exist without being shown, so the search repeats
            // every 5 ms until it is visible.
            if (!f || !f->isVisible()) {
                QTimer::singleShot(5, &contexto, buscar);
                return;
            }
            visto = true;
            mientras(f);
            // mientras is expected to close the list. If it did not, the fact is recorded for the
            // test to check and the list is unmounted so that Seleccion can return.
            if (f->isVisible()) {
                seguiaAbierta = true;
                TaraMemo::Desmontar();
            }
        };
        QTimer::singleShot(0, &contexto, buscar);
        const bool r = TaraMemo::Seleccion(id, actConUno, false, pantalla);
        EXPECT_TRUE(visto) << "the list was not shown";
        return r;
    }
    // Two plates begin with 2 and one does not, and one code is not a number; the search tests
    // count rows on that basis.
    void tresVehiculos() {
        vehiculo("AUTO7", "1111AAA", 0, 9000);
        vehiculo("12", "2222BBB", 0, 9500);
        vehiculo("13", "2299CCC", 0, 9800);
    }

    RecordingMessages mensajes;
    // Set by elegir once the list has been seen; it fails the test if Seleccion answered without
    // showing it.
    bool visto = false;
    // True when mientras left the list open and elegir had to close it.
    bool seguiaAbierta = false;
};

TEST_F(TaraMemoTest, WithoutVehiclesOrWithOneTakenNoListIsShown) {
    QString id = "x";
    EXPECT_FALSE(TaraMemo::Seleccion(id, true));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("No hay vehículos memorizados"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 64);
    // The third argument silences the notice, so the message count stays at 1.
    EXPECT_FALSE(TaraMemo::Seleccion(id, true, true));
    EXPECT_EQ(mensajes.count(), 1) << "mute";
    EXPECT_EQ(id, "x");

    // a code that is no number comes back whole, also through the port the core holds
    vehiculo("AUTO7", "1111AAA");
    // The same choice is made through the DialogosListas interface; with a single vehicle it is
    // taken at once and no list stays loaded.
    DialogosListasPantalla listas;
    DialogosListas& d = listas;
    EXPECT_TRUE(d.SeleccionTaraMemo(id, true, false));
    EXPECT_EQ(id, "AUTO7");
    EXPECT_FALSE(d.TaraMemoCargada());
    EXPECT_EQ(mensajes.count(), 1);
}

TEST_F(TaraMemoTest, TheShownListAnswersByKeyButtonAndDoubleClick) {
    tresVehiculos();
    struct Caso {
        const char* nombre;
        std::function<void(TaraMemo*)> accion;
        bool resultado;
    };
    // Builds an action that sends one key to the grid, so that the table below can name the key
    // alone.
    auto tecla = [](Qt::Key k) { return [k](TaraMemo* f) { QTest::keyClick(f->grd, k); }; };
    for (const Caso& k : {
             Caso{"Enter on the grid", tecla(Qt::Key_Return), true},
             Caso{"Enter in the box", [](TaraMemo* f) { QTest::keyClick(f->Entrada, Qt::Key_Enter); }, true},
             Caso{"Intro button", [](TaraMemo* f) { Q_EMIT f->DarSalida->Click(); }, true},
             Caso{"double click",
                  [](TaraMemo* f) {
                      // the selected row (grid rows count the header row, the model's do not)
                      const QRect r =
                          f->grd->visualRect(f->grd->model()->index(f->mGrill->filaActual() - 1, 1));
                      QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, {}, r.center());
                      QTest::mouseDClick(f->grd->viewport(), Qt::LeftButton, {}, r.center());
                  },
                  true},
             Caso{"Esc", tecla(Qt::Key_Escape), false},
             Caso{"Esc in the box", [](TaraMemo* f) { QTest::keyClick(f->Entrada, Qt::Key_Escape); }, false},
             Caso{"Esc button", [](TaraMemo* f) { Q_EMIT f->Cancelar->Click(); }, false},
             Caso{"close box", [](TaraMemo* f) { f->close(); }, false},
             Caso{"unmounted", [](TaraMemo*) { TaraMemo::Desmontar(); }, false},
         }) {
        SCOPED_TRACE(k.nombre);
        // A value that is no vehicle's code, so a cancelled list that wrote to id would be
        // noticed.
        QString id = "x";
        QString elegido;
        const bool r = elegir(id, [&](TaraMemo* f) {
            EXPECT_TRUE(TaraMemo::Cargada());
            EXPECT_EQ(f->mGrill->rowCount(), 3);
            const QString primero = f->mGrill->idActual().toString();
            // The selection is moved off its first row before the action, so an answer that
            // ignored the operator's choice would give the wrong id.
            QTest::keyClick(f->grd, Qt::Key_Down);
            elegido = f->mGrill->idActual().toString();
            EXPECT_NE(elegido, primero) << "the arrow keys move the selection";
            k.accion(f);
        });
        EXPECT_FALSE(seguiaAbierta);
        EXPECT_EQ(r, k.resultado);
        EXPECT_EQ(id, k.resultado ? elegido : QStringLiteral("x"));
    }
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(TaraMemoTest, TheLabelNamesWhatTheSearchMatches) {
    tresVehiculos();
    // The fourth text number, 239, does not follow on from 168 to 170, so the pairs are written
    // out instead of computed.
    for (auto [modo, texto] : {std::pair{0, 168}, {1, 169}, {2, 170}, {3, 239}}) {
        General().AccesoTarasMem = static_cast<int16_t>(modo);
        QString id;
        elegir(id, [&](TaraMemo* f) {
            EXPECT_EQ(f->LbAcc->text(), Literal::ObtenerTexto(texto)) << modo;
            TaraMemo::Desmontar();
        });
    }
}

TEST_F(TaraMemoTest, TypingOnTheGridSearchesAndAnEmptyResultAcceptsNothing) {
    tresVehiculos();
    QString id = "x";
    EXPECT_FALSE(elegir(id, [&](TaraMemo* f) {
        // Without an active window QApplication::focusWidget() is null and the focus checks below
        // would fail. A failed ASSERT leaves this lambda alone; elegir then closes the list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->grd->setFocus();
        // A character typed on the grid goes to the search box and takes the focus with it.
        QTest::keyClick(f->grd, '2');
        EXPECT_EQ(f->Entrada->text(), "2");
        EXPECT_EQ(QApplication::focusWidget(), f->Entrada);
        // 2222BBB and 2299CCC match, 1111AAA does not.
        EXPECT_EQ(f->mGrill->rowCount(), 2) << "the plates beginning with 2";
        // Up and Down in the box move the grid's selection and give it the focus
        const QString primero = f->mGrill->idActual().toString();
        QTest::keyClick(f->Entrada, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), f->grd);
        EXPECT_NE(f->mGrill->idActual().toString(), primero);
        EXPECT_EQ(f->Entrada->text(), "2");
        QTest::keyClicks(f->grd, "9"); // back into the box, replacing its text
        EXPECT_EQ(f->Entrada->text(), "9");
        // No plate begins with 9. Had the text been appended to the old one, the box would read
        // 29.
        EXPECT_EQ(f->mGrill->rowCount(), 0);
        // Text set by code filters as well: 222 fits 2222BBB but not 2299CCC.
        f->Entrada->setText("222");
        EXPECT_EQ(f->mGrill->rowCount(), 1);
        QTest::keyClicks(f->Entrada, "X");
        EXPECT_EQ(f->mGrill->rowCount(), 0);
        // Enter with no row left still closes the list, but as a refusal: Seleccion answers false
        // and id stays as it was.
        QTest::keyClick(f->Entrada, Qt::Key_Return);
    }));
    EXPECT_FALSE(seguiaAbierta);
    EXPECT_EQ(id, "x");
}

TEST_F(TaraMemoTest, SearchingByCodeTakesDigitsOnlyTypedOrPasted) {
    tresVehiculos();
    // In this mode the search goes by code and the box accepts digits alone.
    General().AccesoTarasMem = 1;
    QString id;
    elegir(id, [&](TaraMemo* f) {
        f->Entrada->setFocus();
        // Typed keys are judged one by one, so the 1 stays although the letters around it are
        // refused.
        QTest::keyClicks(f->Entrada, "A1b");
        EXPECT_EQ(f->Entrada->text(), "1");
        // An insertion is refused as a whole: with 2X the box keeps 1 and does not become 12.
        f->Entrada->insert("2X"); // a paste goes through the same filter
        EXPECT_EQ(f->Entrada->text(), "1");
        // All digits, so it goes in at the cursor, after the 1, and gives 123.
        f->Entrada->insert("23");
        EXPECT_EQ(f->Entrada->text(), "123");
        f->grd->setFocus();
        QTest::keyClick(f->grd, 'Q');
        EXPECT_EQ(f->Entrada->text(), "123") << "a letter from the grid is refused too";
        TaraMemo::Desmontar();
    });
}

TEST_F(TaraMemoTest, HeldArrowsRepeatAfterASecondThenEveryTenth) {
    VirtualClock reloj;
    // Installed before the list is opened, so that the arrow's repeat is driven by advance() and
    // not by real time.
    reloj.install();
    // Six rows, codes 11 to 16, leave room below row 4, the furthest one reached, so the end of
    // the list cannot hide an extra step.
    for (int i = 1; i <= 6; ++i)
        vehiculo(QString::number(10 + i), QStringLiteral("%1000AAA").arg(i));
    QString id;
    elegir(id, [&](TaraMemo* f) {
        Mouse raton(f);
        const QPoint centro(f->frAba->width() / 2, f->frAba->height() / 2);
        EXPECT_EQ(f->mGrill->filaActual(), 1);
        raton.press(centro, Qt::LeftButton, f->frAba);
        // One millisecond short of the first repeat: the press by itself has moved nothing.
        reloj.advance(999);
        EXPECT_EQ(f->mGrill->filaActual(), 1);
        reloj.advance(1);
        EXPECT_EQ(f->mGrill->filaActual(), 2);
        // Repeats fall at 1100 and 1200 ms, taking row 2 to 4; the clock stops at 1250, between
        // two of them.
        reloj.advance(250);
        EXPECT_EQ(f->mGrill->filaActual(), 4);
        raton.release(centro, Qt::LeftButton, f->frAba);
        EXPECT_EQ(f->mGrill->filaActual(), 4) << "the release after repeats adds none";
        // A short press, with no time passing before the release, moves exactly one row: 4 to 3.
        raton.press(centro, Qt::LeftButton, f->frArr);
        raton.release(centro, Qt::LeftButton, f->frArr);
        EXPECT_EQ(f->mGrill->filaActual(), 3);
        TaraMemo::Desmontar();
    });
}

TEST_F(TaraMemoTest, TheStripLiesAtTheBottomWithItsButtonsFromTheRight) {
    tresVehiculos();
    QString id;
    elegir(id, [&](TaraMemo* f) {
        const QRect p = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(f->x(), 0);
        EXPECT_EQ(f->width(), p.width());
        EXPECT_EQ(f->geometry().bottom(), p.bottom());
        EXPECT_FALSE(f->frTou->isVisible()) << "no touch screen";
        // right to left: down, up, 8 px, Esc, 4, Intro, search box
        const QList<QWidget*> orden{f->frAba, f->frArr, f->Cancelar, f->DarSalida, f->frBusca};
        const QList<int> huecos{0, 8, 4, 0};
        // QRect::right() is the last pixel inside the rectangle, so the edge where the next widget
        // may start is right() + 1.
        EXPECT_EQ(f->frAba->geometry().right() + 1, p.width());
        // Each widget's right edge plus the gap must meet the left edge of the one before it in
        // orden. For i = 2, Cancelar's edge plus huecos[1], 8, is the x of frArr.
        for (int i = 1; i < orden.size(); ++i)
            EXPECT_EQ(orden[i]->geometry().right() + 1 + huecos[i - 1], orden[i - 1]->x()) << i;
        EXPECT_FALSE(f->mask().isEmpty()) << "clipped to the grid and the title";
        saveScreenshot(f, QStringLiteral("taramemo"));
        TaraMemo::Desmontar();
    });
}

TEST_F(TaraMemoTest, OnATouchScreenItStandsOverTheKeyboardWhichTypesIntoTheSearch) {
    tresVehiculos();
    General().TouchScreen = true;
    // Both settings are on here: the screen is a touch one and the keyboard is wanted for
    // vehicles.
    General().TecladoVehiculos = true;
    General().AltoTeclado = kAltoTecladoPorDefecto;
    QString id;
    elegir(id, [&](TaraMemo* f) {
        const QRect p = QGuiApplication::primaryScreen()->geometry();
        // The keyboard's height is configured in twips, so it is divided by the twips in a pixel
        // before being compared with window coordinates.
        const int teclado = qRound(kAltoTecladoPorDefecto / Utilidades::TwipsPixelY());
        ASSERT_TRUE(kyB::Cargado());
        // The keyboard must have the list as its client, or its keys would not reach the search
        // box.
        EXPECT_EQ(kyB::Actual()->Cliente(), f);
        EXPECT_EQ(f->geometry().bottom(), p.bottom() - teclado);
        EXPECT_FALSE(f->frTou->isVisible());
        // a key of the on-screen keyboard reaches the search box
        int dos = -1;
        // The key is looked up by its label, so the test does not depend on the order of the key
        // table; the ASSERT below keeps -1 from being used as an index.
        for (int i = 0; i < TecladoPantalla::kTeclas; ++i)
            if (TecladoPantalla::Teclas()[i].rotulo == "2") dos = i;
        ASSERT_GE(dos, 0);
        const QPointF c = TecladoPantalla::Teclas()[dos].cara.center();
        Mouse raton(kyB::Actual());
        // The key faces are not laid out in pixels; dividing by 15 turns the centre into a point
        // of the keyboard's window.
        const QPoint en(qRound(c.x() / 15), qRound(c.y() / 15));
        raton.press(en);
        raton.release(en);
        EXPECT_EQ(f->Entrada->text(), "2");
        EXPECT_EQ(f->mGrill->rowCount(), 2);
        // With the keyboard gone the strip drops to the bottom of the screen and frTou appears,
        // between Intro and the search box, which moves left to make room.
        kyB::Descargar();
        EXPECT_EQ(f->geometry().bottom(), p.bottom());
        EXPECT_TRUE(f->frTou->isVisible());
        EXPECT_EQ(f->frTou->geometry().right() + 1, f->DarSalida->x());
        EXPECT_EQ(f->frBusca->geometry().right() + 1, f->frTou->x());
        TaraMemo::Desmontar();
    });
}

TEST_F(TaraMemoTest, TheScreenIsDisabledWhileItsTimersRunAndGetsTheFocusBack) {
    tresVehiculos();
    QLineEdit pantalla;
    pantalla.show();
    // The screen must hold the focus beforehand, or its return at the end would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
    int tics = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
    reloj.start(5);
    QString id = "x";
    DialogosListasPantalla listas(&pantalla);
    bool abierta = false;
    QObject contexto;
    // The same polling as in elegir, which cannot be used here because it calls TaraMemo directly
    // and not through listas.
    std::function<void()> buscar = [&] {
        TaraMemo* f = TaraMemo::Abierta();
        if (!f || !f->isVisible()) {
            QTimer::singleShot(5, &contexto, buscar);
            return;
        }
        abierta = listas.TaraMemoCargada();
        EXPECT_FALSE(pantalla.isEnabled());
        const int antes = tics;
        // The timer fires every 5 ms, so 60 ms leaves ample room for the single tick required.
        QTest::qWait(60);
        EXPECT_GT(tics, antes) << "the screen's timer keeps firing during the wait";
        // Unmounting ends the wait inside SeleccionTaraMemo, which then answers false.
        listas.DesmontarTaraMemo();
    };
    QTimer::singleShot(0, &contexto, buscar);
    EXPECT_FALSE(listas.SeleccionTaraMemo(id, true, false));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(id, "x");
    EXPECT_TRUE(pantalla.isEnabled());
    // The focus may come back through queued window events, so it is awaited for up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla.hasFocus(); }, 1000));
}

TEST_F(TaraMemoTest, ADatabaseThatCannotBeOpenedIsToldAndAnswersNothing) {
    // With this one vehicle a working database would answer true at once, so the false below comes
    // from the failed opening.
    vehiculo("11", "1111AAA");
    General().BaseDatos = dir.file("missing.mdb");
    QString id = "x";
    EXPECT_FALSE(TaraMemo::Seleccion(id, true));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_NE(mensajes.last().texto, Literal::ObtenerTexto(261)) << "the engine's text, not an empty list";
    EXPECT_EQ(id, "x");
}

} // namespace
