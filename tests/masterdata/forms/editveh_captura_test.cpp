// The vehicle editor reading a card and a tare from a post, offscreen over a real database: the
// post button and the posts' list, the capture started and ended by the button or by closing,
// and the 300 ms tick on a virtual clock with a test driver made by the device pool; then once
// end to end with the self-service post's driver on a pseudo-terminal and the simulated post.
#include "../driverposteprueba.h"
#include "compat/trebuc/vbformat.h"
#include "devices/reservadispositivos.h"
#include "editvehprueba.h"
#include "masterdata/capturaposte.h"
#include "peer/ptypeer.h"
#include "peer/simulatedposte.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/formatos.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"
#include "support/waitfor.h"
#include "terminals/lineaprueba.h"
#include "terminals/registroterminales.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

using trebuc::Variant;

namespace {

// Runs the vehicle editor's capture from a post without real hardware or real waiting. Most tests
// register a test driver, let the device pool create it when the button is pressed, set its card
// and weight by hand and move a virtual clock one tick at a time. The pool's use counts show
// whether the editor gave the post back. The derived fixture puts the real driver on a
// pseudo-terminal with a simulated post behind it, so there the clock advances in small steps
// until a condition holds. Indicators and drivers have to be set up before the editor opens, since
// its list of posts is expected to be filled by then.
class EditVehCapturaTest : public EditVehTest {
protected:
    void SetUp() override {
        // The virtual clock is in place before the base class sets up and before any editor
        // exists, so the capture's ticks come only when a test advances it.
        clock.install();
        EditVehTest::SetUp();
        // With the point as the thousands separator, a weight of 2480 reads 2.480 in the tare box.
        trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
        General().DecimalesPeso = 0;
        // Lower weights are not taken as a tare: 120 leaves the box alone and 2480 is copied.
        General().PesoMinimo = 150;
        FabricaDispositivos::Restablecer();
        ReservaDispositivos::setActual(&reserva);
    }
    void TearDown() override {
        // The order matters: the editors give their posts back while the pool is still the current
        // one. Only then is the pool withdrawn and the drivers without users collected. The global
        // factory, device and platform settings go back to their defaults last, so the next test
        // does not inherit them.
        EditVehTest::TearDown(); // the editors close
        ReservaDispositivos::setActual(nullptr);
        reserva.RecogerDispositivosZombi();
        FabricaDispositivos::Restablecer();
        DispositivosPorDefecto();
        PlataformasPorDefecto(false);
    }
    // Indicators 0, 1 ... of these models, each on its own line at address 10 + n.
    static void indicadores(std::initializer_list<int16_t> modelos) {
        // Replaces the whole global configuration. Channels are counted from 0 here and from 1 in
        // the texts, so indicator 1 is listed as number 2, on channel 2, with address 11.
        CfgIndicadores().assign(modelos.size(), CfgIndicador{});
        int16_t n = 0;
        for (int16_t m : modelos) {
            CfgIndicador& c = CfgIndicadores()[static_cast<size_t>(n)];
            c.Modelo = m;
            c.Canal = static_cast<int16_t>(n % 4);
            c.Direccion = static_cast<int16_t>(10 + n);
            ++n;
        }
    }
    // Advances n whole capture intervals at once; tics(1) is the smallest step that brings a new
    // reading into the boxes.
    void tics(int n) { clock.advance(static_cast<qint64>(n) * CapturaPoste::kIntervaloMs); }
    static QColor caraBoton(QWidget* w) { return w->palette().color(QPalette::Button); }

    // Declared before the pool, so it is destroyed after it and outlives any driver the pool still
    // holds.
    VirtualClock clock;
    ReservaDispositivos reserva;
};

TEST_F(EditVehCapturaTest, WithoutAPostThereIsNoPostButton) {
    // Neither model is a post, so the editor has nothing to list and hides both the button and the
    // panel.
    indicadores({12, 29});
    EditVeh* e = editor(true);
    EXPECT_TRUE(e->bPoste->isHidden());
    EXPECT_TRUE(e->PostesDisp->isHidden());
    EXPECT_EQ(e->listind->count(), 0);
}

TEST_F(EditVehCapturaTest, WithOnePostAPressCapturesAndASecondPressGivesThePostBack) {
    // Only the second indicator is a post. The list therefore has one entry, while the index used
    // with the pool is 1 and not 0.
    indicadores({12, 5});
    DriverPostePrueba::Registrar();
    EditVeh* e = editor(true);
    ASSERT_FALSE(e->bPoste->isHidden());
    ASSERT_EQ(e->listind->count(), 1);
    EXPECT_EQ(e->listind->itemText(0), QString::fromUtf8("Nº 2, en canal 2, RS485: 11, (sin Platf.)"));
    EXPECT_EQ(e->ColorPoste(), caraBoton(e));
    const QPoint rayo = e->ray->pos();

    // Press and release are sent apart so that the colour of the held button can be seen. The
    // capture begins once the button is let go.
    QTest::mousePress(e->bPoste, Qt::LeftButton);
    EXPECT_EQ(e->ColorPoste(), QColor(Qt::black)) << "held down";
    QTest::mouseRelease(e->bPoste, Qt::LeftButton);
    ASSERT_TRUE(e->Captura().Capturando());
    EXPECT_EQ(e->Captura().IndicadorPoste(), 1);
    EXPECT_EQ(reserva.UsosIndicador(1), 1);
    DriverPostePrueba* d = DriverPostePrueba::De(reserva, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->arranques, QList<bool>{true}) << "polling starts";
    EXPECT_EQ(e->ColorPoste(), QColor(Qt::white));
    EXPECT_EQ(e->bPoste->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(e->ray->pos(), rayo + QPoint(1, 1));
    EXPECT_TRUE(e->PostesDisp->isHidden());

    // No tick runs between this and the second press, so only the end of the capture can have
    // emptied the card.
    d->tarjeta = Variant(QStringLiteral("0042"));
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    EXPECT_FALSE(e->Captura().Capturando());
    EXPECT_EQ(d->resets, 1);
    EXPECT_EQ(d->tarjeta, Variant(QString())) << "the card is forgotten";
    EXPECT_EQ(reserva.UsosIndicador(1), 0);
    EXPECT_EQ(e->ColorPoste(), caraBoton(e));
    EXPECT_EQ(e->bPoste->frameShadow(), QFrame::Raised);
    EXPECT_EQ(e->ray->pos(), rayo);
    // The code box stays empty even after three intervals, which shows that the timer stopped with
    // the capture.
    tics(3);
    EXPECT_EQ(e->Cod->text(), QString()) << "no tick once ended";
}

TEST_F(EditVehCapturaTest, WithThreePostsTheListShowsAndThePickedOneIsCaptured) {
    indicadores({5, 8, 17});
    CfgPlataformas().assign(1, CfgPlataforma{});
    // The platform adds up indicators 0 and 1, so the second entry names platform 1 and the third,
    // index 2, has none.
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0, 1});
    DriverPostePrueba::Registrar({5, 8, 17});
    EditVeh* e = editor(true);
    ASSERT_EQ(e->listind->count(), 3);
    EXPECT_EQ(e->listind->itemText(1), QString::fromUtf8("Nº 2, en canal 2, RS485: 11, (Platf. 1)"));
    EXPECT_EQ(e->listind->itemText(2), QString::fromUtf8("Nº 3, en canal 3, RS485: 12, (sin Platf.)"));
    EXPECT_EQ(e->listind->currentIndex(), 0);

    // With several posts the press only shows the list; no post is taken until one is picked.
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    EXPECT_TRUE(e->PostesDisp->isVisible());
    EXPECT_EQ(e->lbAux[0]->text(), QStringLiteral("Indicadores MBP-1 disponibles:"));
    EXPECT_FALSE(e->Captura().Capturando());
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    EXPECT_TRUE(e->PostesDisp->isVisible()) << "a second press keeps the list";
    saveScreenshot(e, QStringLiteral("editveh_postes"));

    e->listind->setFocus();
    // The list stands on entry 0, so one Down moves to entry 1. That change alone picks the post,
    // hides the panel and starts the capture.
    QTest::keyClick(e->listind, Qt::Key_Down);
    EXPECT_TRUE(e->PostesDisp->isHidden());
    ASSERT_TRUE(e->Captura().Capturando());
    EXPECT_EQ(e->Captura().IndicadorPoste(), 1);
    EXPECT_EQ(reserva.UsosIndicador(1), 1);
    // The entry that was current before the pick must not have been taken on the way.
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

TEST_F(EditVehCapturaTest, EachTickCopiesCardAndTareWhileTheCodeHasTheFocus) {
    indicadores({5});
    DriverPostePrueba::Registrar();
    EditVeh* e = editor(true);
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    DriverPostePrueba* d = DriverPostePrueba::De(reserva, 0);
    ASSERT_NE(d, nullptr);
    // These texts are there before the first reading, so the test can tell a box left alone from
    // one overwritten.
    e->Cod->setText(QStringLiteral("ABC"));
    e->tar->setText(QStringLiteral("900"));
    ASSERT_EQ(e->focusWidget(), e->bPoste) << "the press took the focus";

    // no reading yet: the boxes keep their texts and the button is red; the focus goes back
    tics(1);
    EXPECT_EQ(e->focusWidget(), e->Cod);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("ABC"));
    EXPECT_EQ(e->ColorPoste(), QColor(255, 0, 0));

    // An empty card is a reading that says no card is present, and it clears the code. Null would
    // mean no reading at all. The tare stays at 900 for weights of 0 and 120, both under the
    // minimum of 150, and it keeps 2.480 after the card is taken away.
    struct Paso {
        const char* que;
        Variant tarjeta, peso;
        QString cod, tar;
    } pasos[] = {
        {"no card", Variant(QString()), Variant(0.0f), QString(), QStringLiteral("900")},
        {"a card", Variant(QStringLiteral("0042")), Variant(120.0f), QStringLiteral("0042"),
         QStringLiteral("900")},
        {"a tare", Variant(QStringLiteral("0042")), Variant(2480.0f), QStringLiteral("0042"),
         QStringLiteral("2.480")},
        {"the card taken away", Variant(QString()), Variant(2480.0f), QString(), QStringLiteral("2.480")},
    };
    for (const Paso& p : pasos) {
        d->tarjeta = p.tarjeta;
        d->peso = p.peso;
        tics(1);
        EXPECT_EQ(e->Cod->text(), p.cod) << p.que;
        EXPECT_EQ(e->tar->text(), p.tar) << p.que;
        EXPECT_EQ(e->ColorPoste(), QColor(Qt::white)) << p.que;
    }
    // what is typed over an empty reading goes at the next tick
    QTest::keyClicks(e->Cod, QStringLiteral("X"));
    tics(1);
    EXPECT_EQ(e->Cod->text(), QString());

    // with the focus in the plate the operator is editing: nothing changes
    d->tarjeta = Variant(QStringLiteral("0099"));
    d->peso = Variant(3000.0f);
    e->mat->setFocus();
    tics(3);
    EXPECT_EQ(e->Cod->text(), QString());
    EXPECT_EQ(e->tar->text(), QStringLiteral("2.480"));
    // Returning to the code resumes the copying: the next tick brings the card and weight that
    // were set while the plate had the focus.
    e->Cod->setFocus();
    tics(1);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("0099"));
    EXPECT_EQ(e->tar->text(), QStringLiteral("3.000"));
    saveScreenshot(e, QStringLiteral("editveh_captura"));

    // a dropped reading turns the button red and keeps the boxes
    d->tarjeta = Variant::null();
    d->peso = Variant::null();
    tics(1);
    EXPECT_EQ(e->ColorPoste(), QColor(255, 0, 0));
    EXPECT_EQ(e->Cod->text(), QStringLiteral("0099"));
    EXPECT_EQ(e->tar->text(), QStringLiteral("3.000"));
}

TEST_F(EditVehCapturaTest, ClosingDuringCaptureGivesBackOneUse) {
    indicadores({5});
    DriverPostePrueba::Registrar();
    // a platform of the operating screen uses the post as well
    const std::shared_ptr<ControladorIndicador> plataforma = reserva.ObtenerIndicador(0);
    EditVeh* e = editor(true);
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    // One use belongs to the platform and one to the editor.
    ASSERT_EQ(reserva.UsosIndicador(0), 2);
    DriverPostePrueba* d = DriverPostePrueba::De(reserva, 0);
    d->tarjeta = Variant(QStringLiteral("0042"));
    e->close();
    // Closing gives back the editor's use only, and the card is reset even though the platform
    // goes on using the post.
    EXPECT_EQ(reserva.UsosIndicador(0), 1);
    EXPECT_EQ(d->resets, 1);
    // Uses are counted by the pool, not by the pointer held here, so the one obtained above must
    // be given back explicitly.
    reserva.LiberarIndicador(0);
}

TEST_F(EditVehCapturaTest, TheCapturedCardAndTareAreStoredOnAccept) {
    indicadores({5});
    DriverPostePrueba::Registrar();
    EditVeh* e = editor(true);
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    DriverPostePrueba* d = DriverPostePrueba::De(reserva, 0);
    // The lower-case letter shows that the code is stored in capitals: a0042 becomes A0042.
    d->tarjeta = Variant(QStringLiteral("a0042"));
    d->peso = Variant(2480.0f);
    tics(1);
    e->Acepto_Click();
    EXPECT_EQ(columna("SELECT CODVEH FROM VEHICU"), QStringList{"A0042"});
    // The box showed 2.480 with its thousands separator, and the column must still receive 2480
    // and not 2.48.
    EXPECT_EQ(columna("SELECT TARA FROM VEHICU"), QStringList{"2480"});
    EXPECT_EQ(reserva.UsosIndicador(0), 0) << "accepting closes the editor and ends the capture";
}

TEST_F(EditVehCapturaTest, ACardLongerThanTheCodeColumnIsRefusedNotCut) {
    indicadores({5});
    DriverPostePrueba::Registrar();
    EditVeh* e = editor(true);
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    // Seventeen characters, more than the column takes. The box must show all of them, since a
    // card cut short could match another vehicle's code.
    DriverPostePrueba::De(reserva, 0)->tarjeta = Variant(QStringLiteral("12345678901234567"));
    tics(1);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("12345678901234567"));
    e->Acepto_Click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("El Código entrado es incorrecto"));
    EXPECT_TRUE(columna("SELECT CODVEH FROM VEHICU").isEmpty());
    EXPECT_TRUE(e->Captura().Capturando()) << "the editor stays, capturing";
}

// The self-service post's own driver on a pseudo-terminal, the simulated MBP-1 on its far side.
class EditVehCapturaPty : public EditVehCapturaTest {
protected:
    void SetUp() override {
        EditVehCapturaTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs without an open
        // pseudo-terminal.
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        LineaSerieDePrueba(kPuerto, pty.devicePath(), QStringLiteral("9600,N,8,1"));
        // Registers the real drivers in place of the test driver, before any editor asks for the
        // posts.
        RegistrarTerminales();
        indicadores({5});
        // indicadores() gave this entry address 10; the simulated post is addressed as 1.
        CfgIndicador& c = CfgIndicadores()[0];
        c.Direccion = 1;
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        poste.state().delayMs = 5;
        // The script is in place before the peer starts, so the first poll already finds an
        // answer.
        pty.peer().setScript(poste.script());
        pty.peer().start();
    }
    void TearDown() override {
        // The base class closes the editors and collects once, but a driver still waiting for an
        // answer cannot go yet. Collecting is therefore repeated while virtual time moves, until
        // the pool no longer holds the driver.
        EditVehCapturaTest::TearDown();
        // the finished driver is reaped once its last poll is answered, on the virtual clock
        EXPECT_TRUE(hasta([&] {
            reserva.RecogerDispositivosZombi();
            return !reserva.ObjetoIndicador(0);
        }));
        DevolverIndicadorDePrueba(reserva, kLimiteMs);
    }
    // Virtual time moves in small steps while the bytes travel, until done() holds.
    bool hasta(const std::function<bool()>& done) { return waitForAdvancing(clock, 20, done, kLimiteMs); }

    static constexpr int kPuerto = 16;
    static constexpr int kLimiteMs = 20000;
    // The clock belongs to the base class, so it is already built when its address is taken here.
    PtyPeer pty{&clock};
    SimulatedPoste poste;
};

TEST_F(EditVehCapturaPty, TheCardAndTareOfTheSelfServicePost) {
    // the platform's use keeps the driver on after the capture, so its reset reaches the post
    std::shared_ptr<ControladorIndicador> plataforma = reserva.ObtenerIndicador(0);
    // Confirms that the pool built the real driver and not a plain indicator.
    ASSERT_NE(dynamic_cast<TerminalEnIndicador*>(plataforma.get()), nullptr);
    EditVeh* e = editor(true);
    ASSERT_FALSE(e->bPoste->isHidden());
    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    ASSERT_TRUE(e->Captura().Capturando());
    // White means that a reading has arrived. Only after that does an empty code prove there is no
    // card, rather than no answer yet.
    ASSERT_TRUE(hasta([&] { return e->ColorPoste() == QColor(Qt::white); })) << "the post answers";
    EXPECT_EQ(e->Cod->text(), QString()) << "no card at the post";

    poste.state().card = "0042";
    poste.state().weight = 2480;
    // Card and weight may arrive in different polls, so the wait is for both boxes together.
    ASSERT_TRUE(hasta([&] { return e->Cod->text() == QLatin1String("0042") && e->tar->text() == "2.480"; }))
        << qPrintable(e->Cod->text() + QLatin1Char('|') + e->tar->text());

    QTest::mouseClick(e->bPoste, Qt::LeftButton);
    EXPECT_FALSE(e->Captura().Capturando());
    EXPECT_EQ(reserva.UsosIndicador(0), 1);
    // The reset has to travel over the line, so it is awaited instead of being checked straight
    // after the click.
    ASSERT_TRUE(hasta([&] { return poste.state().resets == 1; })) << "the post forgets the card";
    EXPECT_TRUE(poste.state().card.isEmpty());
    // The post has forgotten the card but the box keeps it, because no tick copies the empty card
    // once the capture has ended.
    EXPECT_EQ(e->Cod->text(), QStringLiteral("0042"));
    EXPECT_EQ(poste.state().badFrames, 0);
    // The local pointer is dropped before the use is given back, as TearDown waits for the pool to
    // let the driver go.
    plataforma.reset();
    reserva.LiberarIndicador(0);
}

} // namespace
