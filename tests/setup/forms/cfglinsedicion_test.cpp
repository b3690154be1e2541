// The installation diagram edited with the mouse, offscreen, on the virtual clock: drags with
// their ghost, drops, platform selection and blinking, device dialogs, the ticket font and the
// preferred-indicator panel.
#include "../instalacionprueba.h"
#include "devices/forms/comboimagenes.h"
#include "setup/abridoresportal.h"
#include "setup/forms/cfglins.h"
#include "setup/forms/portaltec.h"
#include "startup/configplataformas.h"
#include "startup/pantallaoperativa.h"
#include "startup/programa.h"
#include "support/fakepointer.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using trebuc::Variant;

namespace {

// These two model numbers decide what a drop or a model change may do: 6 takes its line alone and
// hosts no printer, while 5 can host the printers and manoeuvres that the dialog test hangs on it.
constexpr int16_t kSinImpresora = 6; // no printer connection, cannot share a bus
constexpr int16_t kCompleto = 5;     // printer and manoeuvre outputs

// Fixture for tests that fill in the installation tables, call abrir() and then act on the diagram
// with mouse events sent to its view. The tables have to be ready before abrir(), because the
// pictures are drawn from them as it opens. The drag hold and the blink move on when a test
// advances the virtual clock, so their steps do not depend on the speed of the machine.
class CfgLinsEdicionTest : public InstalacionVaciaTest {
protected:
    void SetUp() override {
        InstalacionVaciaTest::SetUp();
        // Installed before a test opens its diagram, so the hold and the blink can be driven by
        // advance().
        reloj.install();
        General().IndicadorPreferido = 1;
        // Every channel starts with use 0, and a test that needs a line with another use sets it
        // before opening, as the refusal test does with channel 3.
        for (CfgCanal& c : CfgCanales())
            c.UsoCanal = 0;
    }

    // Opens the diagram on the tables as they stand now; the indicator dialog only records its
    // opening unless the real one is wanted.
    CfgLins& abrir(bool editIndReal = false) {
        // On a second call the new diagram is built before the assignment destroys the old one, so
        // a test that needs the old one gone first has to reset d itself.
        d = std::make_unique<CfgLins>();
        // The recorder leaves the indicator's model as it was. Tests that need the dialog to
        // choose a model replace this hook after abrir() with one that writes the table.
        if (!editIndReal) d->abrirEditInd = [this](int16_t n) { dialogosIndicador.append(n); };
        d->show();
        // Lets pending show and layout events run, so that the points mapped from the scene
        // afterwards match what is on screen.
        QApplication::processEvents();
        return *d;
    }
    // A QGraphicsView receives its mouse events through the viewport, so the points used by the
    // helpers are viewport pixels, not window coordinates.
    QWidget* superficie() const { return d->vista->viewport(); }
    // Converts scene units to viewport pixels. The drag test shows the scale: 40 pixels across
    // move the ghost 40 * 15 = 600 units.
    QPoint punto(const QPointF& escena) const { return d->vista->mapFromScene(escena); }
    // The centre is worked out at the time of the call, so it has to be asked for again once a
    // picture has moved.
    QPoint punto(const QGraphicsItem* i) const { return punto(i->sceneBoundingRect().center()); }

    // Press, hold still for the drag to start, then carry the ghost to the point and let go.
    void arrastrar(const QGraphicsItem* desde, const QPoint& hasta) {
        puntero.press(superficie(), punto(desde));
        // Without this wait the hold would not have run out and the move below would cancel the
        // drag instead of carrying the ghost.
        reloj.advance(300);
        // The button is passed as still held, as in a real drag. The point may lie outside the
        // viewport: one test drops at x = -20.
        puntero.move(superficie(), hasta, Qt::LeftButton);
        puntero.release(superficie(), hasta);
    }
    // The virtual clock does not advance between press and release, so a click cannot turn into a
    // drag.
    void clic(const QPoint& p, Qt::MouseButton b = Qt::LeftButton) {
        puntero.press(superficie(), p, b);
        puntero.release(superficie(), p, b);
    }
    // Follows the order in which Qt delivers a double click: press, release, double-click event,
    // release. The first click is therefore handled too, so whatever a single click does on that
    // picture happens before the double click.
    void dobleClic(const QPoint& p) {
        clic(p);
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), QPointF(superficie()->mapToGlobal(p)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(superficie(), &e);
        puntero.release(superficie(), p);
    }
    // The name of the next modal window that comes up, which is then closed.
    void vigilarModal() {
        // The zero timer fires the next time an event loop runs, which may be the loop of the
        // dialog itself. It must therefore be armed before the action that opens the window, and
        // it looks just once. If no modal window is up by then, nothing is noted, which is how
        // tests show that a picture has no dialog.
        QTimer::singleShot(0, [this] {
            // The diagram may itself be the active modal window; it must be neither noted nor
            // closed.
            if (QWidget* w = QApplication::activeModalWidget(); w && w != d.get()) {
                modales.append(w->objectName());
                w->close();
            }
        });
    }
    // Chooses a model in the dropped-down list with the mouse.
    void elegirEnLista(ComboImagenes* lista, int16_t modelo) {
        QAbstractItemView* v = lista->view();
        // A failed assertion leaves this helper only; the calling test goes on to its own checks.
        ASSERT_TRUE(v->isVisible()) << "the list is dropped down";
        const QModelIndex ix = v->model()->index(lista->IndiceDeClave(QStringLiteral("I%1").arg(modelo)), 0);
        v->scrollTo(ix);
        const QPoint p = v->visualRect(ix).center();
        // Arriving from one pixel below makes the second move a real change of position, so the
        // view sees the pointer travel over the row before the release.
        puntero.move(v->viewport(), p + QPoint(0, 1));
        puntero.move(v->viewport(), p);
        // Qt's combo popup ignores a release that comes too soon after it opens, taking it for the
        // end of the click that opened it. That guard runs on real time, so the virtual clock
        // cannot shorten this wait.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        puntero.release(v->viewport(), p);
    }

    VirtualClock reloj;
    FakePointer puntero;
    RecordingMessages mensajes;
    // Members are destroyed in reverse order of declaration, so the diagram goes while the clock,
    // the pointer and the message recorder still exist.
    std::unique_ptr<CfgLins> d;
    // Record numbers, counted from 0, for which the indicator dialog was asked for, in order. A
    // hook that replaces the default one has to append here itself.
    QList<int16_t> dialogosIndicador;
    // Object names of the windows closed by vigilarModal(), in the order they came up.
    QStringList modales;
};

TEST_F(CfgLinsEdicionTest, APictureMovedBeforeTheHoldIsNotDraggedAndAHeldOneIs) {
    CfgIndicadores() = {indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(1)};
    CfgPlataformas() = {CfgPlataforma{}};
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
    abrir();
    // A platform is selected first so that the test can tell whether a drag began: starting one
    // clears the selection, a cancelled hold does not.
    clic(punto(d->cam[0]));
    ASSERT_EQ(d->PlataformaElegida(), 0);

    const QPoint p = punto(d->imgPrn[0]);
    puntero.press(superficie(), p);
    // The pointer may stray a little during the hold. At 15 units a pixel, 3 pixels make 45 units
    // and cancel it, while the 2 pixels each way tried further down make 30 and are accepted.
    puntero.move(superficie(), p + QPoint(3, 0), Qt::LeftButton); // 45 twips
    reloj.advance(300);
    EXPECT_EQ(d->Pulsacion().estado(), PulsacionArrastre::Estado::Reposo);
    EXPECT_FALSE(d->fantasma->isVisible());
    EXPECT_EQ(d->PlataformaElegida(), 0) << "no drag, no deselection";
    puntero.release(superficie(), p + QPoint(3, 0));

    puntero.press(superficie(), p);
    puntero.move(superficie(), p + QPoint(2, 2), Qt::LeftButton); // 30 twips each way
    reloj.advance(300);
    EXPECT_EQ(d->Pulsacion().estado(), PulsacionArrastre::Estado::Arrastrando);
    EXPECT_EQ(d->PlataformaElegida(), -1);
    EXPECT_FALSE(d->fondo->isVisible());
    ASSERT_TRUE(d->fantasma->isVisible());
    const QPointF antes = d->imgPrn[0]->pos();
    puntero.move(superficie(), p + QPoint(40, 60), Qt::LeftButton);
    // The ghost's shift is measured from the point of the press. The 2 pixels moved during the
    // hold are not lost: with the pointer 40 and 60 pixels from the press, the ghost stands 600
    // and 900 units from the picture.
    EXPECT_EQ(d->fantasma->pos(), antes + QPointF(40 * 15, 60 * 15)) << "the ghost follows";
    EXPECT_EQ(d->imgPrn[0]->pos(), antes) << "the picture waits for the drop";
    puntero.press(superficie(), p + QPoint(40, 60), Qt::RightButton);
    EXPECT_EQ(d->Pulsacion().estado(), PulsacionArrastre::Estado::Arrastrando)
        << "another button changes nothing";
    EXPECT_TRUE(d->fantasma->isVisible());
    puntero.release(superficie(), p + QPoint(40, 60));
    EXPECT_FALSE(d->fantasma->isVisible());
}

TEST_F(CfgLinsEdicionTest, OnlyTheSurfaceAndTheIndicatorsTakeADrop) {
    CfgIndicadores() = {indicador(0, kCompleto)};
    CfgImpresoras() = {en<CfgImpresora>(1)};
    CfgManiobras() = {en<CfgManiobra>(2)};
    abrir();
    // Snapshot of the tables before any drop, against which each refused drop is compared.
    const auto antes = EdicionDiagrama::Tomar();
    // The button's geometry is used as a viewport point without mapping.
    const QPoint boton = d->botcom[1]->geometry().center();
    // In turn: an indicator's number label, a manoeuvre, a line button, the lptbot picture, the
    // Windows printer and a point left of the view. The points are worked out once, which holds
    // because a refused drop moves nothing.
    for (const QPoint& destino : {punto(d->ei[0]), punto(d->imgMan[0]), boton, punto(d->lptbot[0]),
                                  punto(d->prnWin), QPoint(-20, 40)}) {
        arrastrar(d->imgPrn[0], destino);
        EXPECT_EQ(EdicionDiagrama::Tomar().impresoras, antes.impresoras) << destino.x() << "," << destino.y();
        EXPECT_EQ(EdicionDiagrama::Tomar().canales, antes.canales);
    }
    // on the indicator it is hosted; on the palette it goes
    arrastrar(d->imgPrn[0], punto(d->ImgInd[0]));
    // Hosting changes the record's Indicador and keeps the record; the drop on the palette that
    // follows removes it, so the last printer becomes -1.
    ASSERT_EQ(CfgImpresoras()[0].Indicador, 0);
    EXPECT_EQ(d->imgPrn[0]->pos(), QPointF(2060, 210)) << "drawn on its indicator";
    arrastrar(d->imgPrn[0], punto(QPointF(8000, 5500)));
    EXPECT_EQ(UltimaImpresora(), -1);
    EXPECT_EQ(d->imgPrn[0]->pos(), QPointF(7800, 2040 - 90)) << "parked";
    // Drops on places that take nothing are ignored in silence, unlike the refusals that have a
    // message of their own.
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(CfgLinsEdicionTest, APaletteIndicatorOnALineOpensItsDialogFirst) {
    CfgManiobras() = {en<CfgManiobra>(2)};
    abrir();
    // Stands in for a user who picks a model. It writes to record n, so the new indicator must
    // already be in the table when its dialog is asked for.
    d->abrirEditInd = [this](int16_t n) {
        dialogosIndicador.append(n);
        CfgIndicadores()[n].Modelo = kSinImpresora;
    };
    arrastrar(d->ImgInd[0], punto(QPointF(4000, 2600)));
    EXPECT_EQ(dialogosIndicador, QList<int16_t>{0});
    ASSERT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 2);
    EXPECT_EQ(UltimaManiobra(), -1) << "the model takes the line alone";
    // Lines count from 0 in the tables and from 1 on the buttons, so Canal 2 reads COM3.
    EXPECT_EQ(d->botcom[2]->text(), "COM&3 (RS232)");
    EXPECT_EQ(d->ImgInd[0]->pos(), QPointF(3260, 3240 - 480 + 60 - 90));
}

TEST_F(CfgLinsEdicionTest, RefusalsComeInAMessageBoxOverTheDiagram) {
    CfgCanales()[3].UsoCanal = 5;
    CfgIndicadores() = {indicador(0, kSinImpresora)};
    CfgImpresoras() = {en<CfgImpresora>(1)};
    abrir();
    arrastrar(d->imgPrn[0], punto(d->ImgInd[0]));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              QString::fromUtf8("El tipo de indicador no admite conexión de impresora"));
    EXPECT_EQ(mensajes.last().botones, Variant(int32_t(48)));
    EXPECT_EQ(mensajes.last().titulo, Variant(d->windowTitle()));
    EXPECT_EQ(CfgImpresoras()[0].Indicador, -1);

    // a new indicator whose model does not suit the DDE line is told and thrown away
    arrastrar(d->ImgInd[1], punto(QPointF(4000, 3700)));
    EXPECT_EQ(dialogosIndicador, QList<int16_t>{1});
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_EQ(mensajes.last().texto,
              QString::fromUtf8("El modelo de indicador elegido no puede conectarse a esa línea"));
    // The new record was number 1 while its dialog was open. After the refusal it is gone and 0 is
    // the last one again.
    EXPECT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(d->ImgInd[1]->pos(), QPointF(7800, 3840 - 90));
}

TEST_F(CfgLinsEdicionTest, APalettePlatformDroppedInTheAreaIsCreatedAndSelected) {
    abrir();
    // With no platforms in the table, picture 0 is the palette's own.
    arrastrar(d->cam[0], punto(QPointF(5000, 5600)));
    ASSERT_EQ(UltimaPlataforma(), 0);
    EXPECT_EQ(d->PlataformaElegida(), 0);
    EXPECT_TRUE(d->fondo->isVisible());
    EXPECT_EQ(d->cam[0]->pos(), QPointF(2760, 4800));
    // an existing one dropped there again stays where it is
    arrastrar(d->ion[0], punto(QPointF(5000, 5600)));
    EXPECT_EQ(UltimaPlataforma(), 0);
}

// Two platforms for the blink tests. Platform 0 uses a device of each kind and platform 1 has just
// indicator 2, while repeater 0 belongs to neither, so the tests can tell a platform's own devices
// from the rest.
class CfgLinsParpadeoTest : public CfgLinsEdicionTest {
protected:
    void SetUp() override {
        CfgLinsEdicionTest::SetUp();
        CfgIndicadores() = {indicador(0), indicador(0), indicador(1)};
        CfgImpresoras() = {en<CfgImpresora>(2)};
        CfgManiobras() = {en<CfgManiobra>(1, true)};
        CfgRepetidores() = {en<CfgRepetidor>(3), en<CfgRepetidor>(3)};
        CfgPlataformas() = {CfgPlataforma{}, CfgPlataforma{}};
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SumaPesos = ListaIndicadores::lista({0, 1});
        // A ticket printer is stored either as a number, here the record 0 of the printers table,
        // or as text, here "W0" for the Windows printer. Both forms are set so that both pictures
        // must blink.
        p.ImprTicket[1][1] = Variant(int16_t(0));
        p.ImprTicket[2][1] = Variant("W0");
        p.SalidaManiobra = 0;
        // Repeaters are listed as text, so "1" is the second record.
        p.Repetidores = QStringList{"1"};
        CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({2});
        abrir();
    }
    // Whether each picture of platform 0's devices, and its number label, shows.
    QList<bool> equipoCero() const {
        // Five devices, each as picture and label, and the Windows printer, which has no label
        // here: 5 * 2 + 1 = 11 values.
        return {d->ImgInd[0]->isVisible(), d->ei[0]->isVisible(),     d->ImgInd[1]->isVisible(),
                d->ei[1]->isVisible(),     d->imgPrn[0]->isVisible(), d->ep[0]->isVisible(),
                d->imgMan[0]->isVisible(), d->em[0]->isVisible(),     d->imgRep[1]->isVisible(),
                d->er[1]->isVisible(),     d->prnWin->isVisible()};
    }
    // Both lists need as many values as equipoCero() returns, or the comparisons fail whatever is
    // on screen.
    const QList<bool> todos = QList<bool>(11, true), ninguno = QList<bool>(11, false);
};

TEST_F(CfgLinsParpadeoTest, ASelectedPlatformsDevicesBlinkUntilItIsClickedAgain) {
    clic(punto(d->ion[0]));
    ASSERT_EQ(d->PlataformaElegida(), 0);
    EXPECT_TRUE(d->fondo->isVisible());
    // Centres are compared, not rectangles, so the size of the highlight is left free. The cell of
    // platform 0 has its centre at (3240, 5040).
    EXPECT_EQ(d->fondo->sceneBoundingRect().center(), QRectF(2760, 4800, 960, 480).center());
    EXPECT_LT(d->fondo->zValue(), d->cam[0]->zValue());
    EXPECT_EQ(equipoCero(), todos);
    // The blink changes every 500 ms: shown on selection, hidden at 500, shown at 1000, hidden at
    // 1500.
    reloj.advance(500);
    EXPECT_EQ(equipoCero(), ninguno);
    EXPECT_TRUE(d->cam[0]->isVisible() && d->ion[0]->isVisible()) << "the platform itself stays";
    EXPECT_TRUE(d->ImgInd[2]->isVisible() && d->imgRep[0]->isVisible()) << "other devices stay";
    EXPECT_FALSE(saveScreenshot(d.get(), "cfglins_seleccion").isEmpty());
    reloj.advance(500);
    EXPECT_EQ(equipoCero(), todos);
    reloj.advance(500);
    EXPECT_EQ(equipoCero(), ninguno);

    // The click comes while the devices are hidden, so deselecting has to show them again and not
    // just stop the blink.
    clic(punto(d->cam[0]));
    EXPECT_EQ(d->PlataformaElegida(), -1);
    EXPECT_FALSE(d->fondo->isVisible());
    EXPECT_EQ(equipoCero(), todos);
    // Three more periods pass to prove that nothing goes on blinking.
    reloj.advance(1500);
    EXPECT_EQ(equipoCero(), todos);
}

TEST_F(CfgLinsParpadeoTest, SelectingAnotherPlatformMovesTheHighlightAndShowsTheFirstOnesDevices) {
    clic(punto(d->cam[0]));
    reloj.advance(500);
    ASSERT_EQ(equipoCero(), ninguno);
    clic(punto(d->cam[1]));
    EXPECT_EQ(d->PlataformaElegida(), 1);
    EXPECT_EQ(d->fondo->sceneBoundingRect().center(), QRectF(3840, 4800, 960, 480).center());
    // Platform 0's devices were hidden when the selection moved, and they must reappear at once
    // without waiting for a tick.
    EXPECT_EQ(equipoCero(), todos);
    // the blink goes on from where it was: this tick shows, the next one hides
    reloj.advance(500);
    EXPECT_TRUE(d->ImgInd[2]->isVisible());
    reloj.advance(500);
    EXPECT_EQ(equipoCero(), todos);
    EXPECT_FALSE(d->ImgInd[2]->isVisible());
    // a click on the background clears the selection
    clic(punto(QPointF(5000, 6000)));
    EXPECT_EQ(d->PlataformaElegida(), -1);
    EXPECT_TRUE(d->ImgInd[2]->isVisible());
}

TEST_F(CfgLinsEdicionTest, DeviceDialogsOpenOnDoubleClickOrSecondaryPress) {
    CfgIndicadores() = {indicador(0, kCompleto)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    CfgRepetidores() = {en<CfgRepetidor>(1)};
    abrir();
    // Armed anew before each picture, since a watch serves for one window.
    vigilarModal();
    clic(punto(d->imgPrn[0]), Qt::RightButton);
    vigilarModal();
    clic(punto(d->imgMan[0]), Qt::RightButton);
    // The manoeuvre opened nothing, so its watch is still pending. It is used up here, or it could
    // answer for the next dialog.
    QApplication::processEvents();
    vigilarModal();
    dobleClic(punto(d->imgRep[0]));
    QApplication::processEvents();
    EXPECT_EQ(modales, (QStringList{"EditImp", "EditRep"})) << "a manoeuvre has no dialog";

    // the indicator's new model cannot drive a printer: the hosted one goes, without a word
    d->abrirEditInd = [this](int16_t n) {
        dialogosIndicador.append(n);
        // Model 1 keeps a hosted printer but not a manoeuvre, so the checks below expect the
        // manoeuvre gone and the printer still there.
        CfgIndicadores()[n].Modelo = 1;
    };
    clic(punto(d->ImgInd[0]), Qt::RightButton);
    EXPECT_EQ(dialogosIndicador, QList<int16_t>{0});
    EXPECT_EQ(UltimaManiobra(), -1);
    EXPECT_EQ(UltimaImpresora(), 0);
    // Puts back the model that can host both, so the second change starts from a model with a
    // printer connection and ends in one without.
    CfgIndicadores()[0].Modelo = kCompleto;
    d->abrirEditInd = [this](int16_t n) {
        dialogosIndicador.append(n);
        CfgIndicadores()[n].Modelo = kSinImpresora;
    };
    dobleClic(punto(d->ImgInd[0]));
    EXPECT_EQ(dialogosIndicador, (QList<int16_t>{0, 0}));
    EXPECT_EQ(UltimaImpresora(), -1);
    EXPECT_EQ(d->imgPrn[0]->pos(), QPointF(7800, 2040 - 90)) << "redrawn";
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(CfgLinsEdicionTest, TheIndicatorsOwnDialogOpensByDefault) {
    CfgIndicadores() = {indicador(0, kCompleto)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    // With true the recording hook is not set and the diagram opens its own dialog, which
    // vigilarModal() then closes.
    abrir(true);
    vigilarModal();
    dobleClic(punto(d->ImgInd[0]));
    EXPECT_EQ(modales, QStringList{"EditInd"});
    EXPECT_EQ(UltimaManiobra(), 0) << "a cancelled dialog changed no model";
}

TEST_F(CfgLinsEdicionTest, AnIndicatorOnNoLineOpensItsDialogAndTouchesNoLine) {
    CfgIndicadores() = {indicador(0), indicador(-1)};
    abrir();
    // A copy, since auto drops any reference; the comparison at the end is therefore with the
    // channels as they were.
    const auto canales = CfgCanales();
    dobleClic(punto(QPointF(8000, 3900)));
    EXPECT_EQ(dialogosIndicador, QList<int16_t>{1}) << "the record on no line lies on top of the palette";
    EXPECT_FALSE(d->panPrefe->isVisible());
    EXPECT_EQ(CfgCanales(), canales);
}

TEST_F(CfgLinsEdicionTest, DoubleClickOnThePaletteIndicatorOpensThePanel) {
    CfgIndicadores() = {indicador(0)};
    abrir();
    // A widget has keyboard focus only while its window is active, so without this the focus check
    // on the list could not hold.
    QApplication::setActiveWindow(d.get());
    dobleClic(punto(d->ImgInd[1]));
    EXPECT_TRUE(dialogosIndicador.isEmpty());
    ASSERT_TRUE(d->panPrefe->isVisible());
    EXPECT_TRUE(d->lstTipo->hasFocus());
    EXPECT_EQ(d->panPrefe->title(), "Indicador Preferente");

    // the panel freezes the pictures, Accept and Cancel
    vigilarModal();
    dobleClic(punto(d->ImgInd[0]));
    clic(punto(d->prnWin));
    d->Acepto->click();
    d->Cancelo->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialogosIndicador.isEmpty());
    EXPECT_TRUE(modales.isEmpty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(dir.exists("Mirvex.INI"));

    // leaving the list without a click applies nothing
    d->Acepto->setFocus();
    EXPECT_FALSE(d->panPrefe->isVisible());
    EXPECT_EQ(General().IndicadorPreferido, 1);
}

TEST_F(CfgLinsEdicionTest, TheEndOfTheProgramClosesTheDiagramWhileThePanelWaits) {
    CfgIndicadores() = {indicador(0)};
    abrir();
    QApplication::setActiveWindow(d.get());
    dobleClic(punto(d->ImgInd[1]));
    ASSERT_TRUE(d->panPrefe->isVisible());
    d->close();
    EXPECT_TRUE(d->isVisible()) << "the panel waits for a model";

    // The flag is global to the process, so it goes back to false straight after the close;
    // otherwise later tests would run as if the program were ending.
    setProgramaTerminando(true);
    d->close();
    setProgramaTerminando(false);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(dir.exists("Mirvex.INI"));
}

TEST_F(CfgLinsEdicionTest, TheWindowsPrinterSetsTheTicketFont) {
    General().FontLPT = "Courier New";
    General().FontLPTTam = 12;
    abrir();
    // Armed before the click, because the click does not return until the font dialog is closed.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->reject();
    });
    clic(punto(d->prnWin));
    EXPECT_EQ(General().FontLPT, "Courier New");
    EXPECT_EQ(General().FontLPTTam, 12);
    EXPECT_FALSE(General().FontLPTNegrita);

    // which styles a family offers depends on the machine's fonts: the settings take what the
    // dialog ends up with
    QFont elegida;
    QTimer::singleShot(0, [&elegida] {
        auto* f = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QFont nueva = f->currentFont();
        nueva.setPointSize(15);
        nueva.setBold(!nueva.bold());
        f->setCurrentFont(nueva);
        // The font is read back from the dialog after being set, since the dialog may settle on
        // another style than the one asked for. Bold is flipped beforehand so that accepting has
        // something to change.
        elegida = f->currentFont();
        f->accept();
    });
    clic(punto(d->prnWin));
    EXPECT_EQ(General().FontLPT, elegida.family());
    EXPECT_EQ(General().FontLPTTam, 15);
    EXPECT_EQ(General().FontLPTNegrita, elegida.bold());
    EXPECT_EQ(General().FontLPTCursiva, elegida.italic());
    d->Cancelo->click();
    EXPECT_EQ(General().FontLPTTam, 15) << "the ticket font is no part of the installation";
}

// An installation that is not complete: indicators 0 and 2 have model -1, indicator 1 has its own
// model, and the general list of platforms names just the first of the two. Choosing a preferred
// model is expected to fill these gaps.
class CfgLinsPreferidoTest : public CfgLinsEdicionTest {
protected:
    void SetUp() override {
        CfgLinsEdicionTest::SetUp();
        General().IndicadorPreferido = 5;
        CfgIndicadores() = {indicador(0, -1), indicador(1, 1), indicador(2, -1)};
        CfgPlataformas() = {CfgPlataforma{}, CfgPlataforma{}};
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
        CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({1, 2});
        General().Plataformas = QList<double>{0};
    }
    // The question comes with the activation of the window, so showing it is not enough and the
    // helper waits until it is active.
    void activar() {
        abrir();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }
};

TEST_F(CfgLinsPreferidoTest, ActivationAsksForTheModelUnlessAPlatformReceivesByUdp) {
    activar();
    ASSERT_TRUE(d->panPrefe->isVisible());
    EXPECT_TRUE(d->lstTipo->view()->isVisible()) << "dropped down";
    EXPECT_FALSE(saveScreenshot(d.get(), "cfglins_preferido").isEmpty());
    // The dropped-down list is a window of its own, so it is put away before the diagram is
    // destroyed.
    d->lstTipo->hidePopup();
    d.reset();

    // The port is set on the second platform alone: one that receives by UDP is enough for the
    // question not to come.
    CfgPlataformas()[1].PuertoRxUDP = 4000;
    activar();
    EXPECT_FALSE(d->panPrefe->isVisible());
}

TEST_F(CfgLinsPreferidoTest, ChoosingAModelCompletesTheInstallationAndWritesIt) {
    activar();
    ASSERT_TRUE(d->panPrefe->isVisible());
    elegirEnLista(d->lstTipo, 21);
    EXPECT_FALSE(d->panPrefe->isVisible());
    EXPECT_EQ(General().IndicadorPreferido, 21);
    // The chosen model goes to the records that had -1, here 0 and 2; indicator 1 keeps its model
    // 1.
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 21);
    EXPECT_EQ(CfgIndicadores()[1].Modelo, 1);
    EXPECT_EQ(CfgIndicadores()[2].Modelo, 21);
    EXPECT_EQ(CfgCanales()[2].Parametros, "9600,O,7,1");
    EXPECT_EQ(General().Plataformas, (QList<double>{0, 1}));
    const QString t = QString::fromLatin1(dir.read("Mirvex.INI"));
    // Sections count from 1 and tables from 0, so [INDICADOR 3] is record 2 and [PLATAFORMA 2] is
    // record 1: the last of each table was written.
    for (const char* s : {"[CANAL 1]", "[INDICADOR 3]", "[PLATAFORMA 2]", "[GENERAL]", "IndicadorPreferido"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_TRUE(d->isVisible()) << "outside a first configuration the diagram stays";

    // Cancel goes back to what was written, not to what the diagram opened on
    d->Cancelo->click();
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 21);
    EXPECT_EQ(General().IndicadorPreferido, 21);
}

// The operating screen as the portal hands over to it.
class PantallaGrabada : public PantallaOperativa {
public:
    // Reports itself as loaded and notes each start without performing it, so the test can count
    // the starts and see their argument.
    bool ToyCargao() const override { return true; }
    void Arranque(bool escon) override { arranques.append(escon); }
    QList<bool> arranques;
};

TEST_F(CfgLinsPreferidoTest, OnAFirstConfigurationTheChoiceHandsOverToTheOperation) {
    PantallaGrabada pantalla;
    // The loader hands out a local object of this test, so the registries have to be emptied
    // before the test returns.
    setCargaPantallaOperativa([&pantalla]() -> PantallaOperativa* { return &pantalla; });
    AbridoresPortal::Registro().Diagrama = CfgLins::Abrir;
    PortalTec::Mostrar(3);
    PortalTec* portal = PortalTec::Instancia();
    ASSERT_NE(portal, nullptr);
    bool elegido = false;
    // Lineas_Click() runs the diagram modally and returns when it closes, so the choice must be
    // scheduled beforehand. The 100 ms leave time for the window to open and become active.
    QTimer::singleShot(100, [&] {
        auto* diagrama = qobject_cast<CfgLins*>(QApplication::activeModalWidget());
        ASSERT_NE(diagrama, nullptr);
        // Activation may already have brought the panel up; if it has not, the test asks for it,
        // so the result does not depend on how the platform activates windows.
        if (!diagrama->panPrefe->isVisible()) diagrama->PedirIndicadorPreferido();
        elegirEnLista(diagrama->lstTipo, 1);
        elegido = true;
    });
    portal->Lineas_Click();
    EXPECT_TRUE(elegido);
    EXPECT_EQ(pantalla.arranques, QList<bool>{false});
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 1);
    // Qt holds back deferred deletions until control returns to the event loop. Sending them by
    // hand lets the next check see that the portal is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    // Openers, screen and loader are shared by the whole process; they are emptied so that later
    // tests do not reach the local screen.
    AbridoresPortal::Registro() = AbridoresPortal{};
    setPantallaOperativa(nullptr);
    setCargaPantallaOperativa(nullptr);
}

} // namespace
