/*
 * Drives the password question and the change dialog with real key and mouse events, and checks
 * who is let in, what is stored, when time runs out and how the on-screen keyboard takes part.
 * EnterPass::pass blocks until its dialog closes, so each test hands a list of steps to preguntar,
 * which queues them in a Guion before making the call. The steps then run from the dialogs' own
 * event loops and find the open dialog through Actual(). General() holds the passwords and the
 * touch setting for all tests, so the fixture puts back the defaults before storing "ABCD" for
 * level 1 and "2222" for level 2. Time comes from a virtual clock that the steps move forward.
 */
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "ui/toolkit/cambioclave.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/tecladopantalla.h"
#include "mouse.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace TP = TecladoPantalla;

namespace {

using Paso = std::function<void()>;

// Accepts null, because Actual() is null while its dialog is not loaded.
bool visible(QWidget* w) { return w && w->isVisible(); }
bool abierto() { return visible(EnterPass::Actual()) || visible(CambioClave::Actual()); }

// Runs the steps one by one from the event loop while a password dialog is open. Each step is
// queued before the previous one runs, so a step that opens the change dialog (and waits in its
// loop) still lets the next ones run; a step never starts inside another one's processEvents.
// A dialog left open at the end is a failure, and is closed.
class Guion {
public:
    // Queues the first step without running it. The object has to exist before the call that
    // blocks, and the steps start once that call enters its event loop.
    explicit Guion(std::vector<Paso> pasos) : m_pasos(std::move(pasos)) { encolar(0); }
    // Counts steps that were started with a dialog open. Steps left over after the dialog closed
    // are not counted, so a test can tell that a question ended too early.
    int ejecutados() const { return m_hechos; }

private:
    // The timer is bound to m_contexto, so destroying the Guion also drops a step still queued and
    // the captured this is not used afterwards.
    void encolar(size_t i) {
        QTimer::singleShot(0, &m_contexto, [this, i] {
            // loopLevel counts nested event loops, and processEvents does not raise it. If a step
            // runs at level 1, a timer fired by its processEvents still sees 1 and is queued
            // again, while one fired in the loop of the change dialog sees 2 and may run.
            const int nivel = QThread::currentThread()->loopLevel();
            if (!m_niveles.empty() && nivel <= m_niveles.back()) {
                encolar(i); // not in a loop of its own: after the running step
                return;
            }
            // Index m_pasos.size() is queued as well: it stands for the check after the last step.
            // Queuing after the step instead would hang a script whose step waits in the change
            // dialog.
            if (i < m_pasos.size()) encolar(i + 1);
            // With both dialogs gone the step is skipped, and the check at the end passes quietly.
            if (!abierto()) return;
            if (i == m_pasos.size()) {
                ADD_FAILURE() << "a password dialog is still open after the script";
                // The change dialog runs inside a step of the question, so it is closed first.
                // Without this pass would not return and the test run would hang.
                if (CambioClave::Actual()) CambioClave::Actual()->close();
                if (EnterPass::Actual()) EnterPass::Actual()->close();
                return;
            }
            ++m_hechos;
            // The level stays on the list while the step runs, even if it blocks and later steps
            // run inside it. The last entry is thus the innermost running step, the one a new
            // timer is compared with.
            m_niveles.push_back(nivel);
            m_pasos[i]();
            m_niveles.pop_back();
        });
    }
    std::vector<Paso> m_pasos;
    std::vector<int> m_niveles; // loop level of each step running
    QObject m_contexto;
    int m_hechos = 0;
};

// Looks up the box at the moment of the call, so it may be used only while the question is loaded.
QLineEdit* pwd() { return EnterPass::Actual()->txPwd(); }
CambioClave* cambio() { return CambioClave::Actual(); }

// Takes a function instead of a widget because the script is written before any dialog exists. The
// box is looked up when the step runs, and both arguments are captured by copy as they are gone by
// then.
Paso teclear(std::function<QWidget*()> caja, const QString& texto) {
    return [=] { QTest::keyClicks(caja(), texto); };
}
Paso tecla(std::function<QWidget*()> caja, Qt::Key k) {
    return [=] { QTest::keyClick(caja(), k); };
}
QWidget* enPwd() { return pwd(); }
QWidget* enVieja() { return cambio()->txVieja(); }
QWidget* enNueva() { return cambio()->txNueva(); }
QWidget* enRepe() { return cambio()->txRepe(); }

// A click on the change button (it waits in the change dialog until that closes).
Paso pulsarCambiar() {
    // The click is given in the coordinates of Frame1. This step does not return until the change
    // dialog closes, so the steps after it in a script run nested inside it.
    return [] {
        EnterPass* d = EnterPass::Actual();
        const QPoint centro = d->Oval()->geometry().center();
        Mouse mouse(d);
        mouse.press(centro, Qt::LeftButton, d->Frame1());
        mouse.release(centro, Qt::LeftButton, d->Frame1());
    };
}

// Key rectangles are in units of 15 to the pixel. A centre at 1000 gives 66.67 and is rounded to
// pixel 67.
QPoint centroTecla(int i) {
    const QPointF c = TP::Teclas()[i].cara.center();
    return QPoint(qRound(c.x() / 15), qRound(c.y() / 15));
}

// Taps on the on-screen keyboard: characters of the table, '\r' for Enter, '\b' for Backspace.
Paso tocar(const QString& teclas) {
    return [=] {
        ASSERT_TRUE(kyB::Cargado());
        Mouse mouse(kyB::Actual());
        for (QChar c : teclas) {
            // Enter and Backspace have fixed indexes. Any other character starts at -1 and takes
            // the first key whose code equals it, case included, so scripts spell letters in
            // capitals.
            int i = c == '\r' ? TP::kIntro : c == '\b' ? TP::kRetroceso : -1;
            for (int k = 0; k < TP::kTeclas && i < 0; ++k)
                if (TP::Teclas()[k].codigo == c.unicode()) i = k;
            // A failed ASSERT leaves just this lambda; the script goes on with its next step.
            ASSERT_GE(i, 0) << "no key for " << int(c.unicode());
            mouse.press(centroTecla(i));
            mouse.release(centroTecla(i));
        }
    };
}

Paso cerrarTeclado() {
    return [] {
        ASSERT_TRUE(kyB::Cargado());
        kyB* k = kyB::Actual();
        Mouse mouse(k);
        const QPoint p = k->frTou()->geometry().center();
        mouse.press(p);
        mouse.release(p);
    };
}

class EnterPassTest : public ::testing::Test {
protected:
    // The defaults go in before the passwords because General() outlives a test and may still hold
    // another one's master password or touch setting. The clock is installed before any dialog
    // opens, so the time limit runs on it from the start.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        clock.install();
        ASSERT_TRUE(PonerPassword(General().Password1, "ABCD"));
        ASSERT_TRUE(PonerPassword(General().Password2, "2222"));
        amo.resize(400, 300);
        amo.show();
    }
    void TearDown() override {
        kyB::Descargar();
        // Objects handed to deleteLater are freed only when this event is delivered, and no event
        // loop runs between tests. Sending it here keeps them from reaching the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mensajes.count(), 0) << "the password dialogs show no message";
    }

    // Runs one question with its script and returns whether access was granted. Whatever the
    // answer, both dialogs must be unloaded and the owner enabled again. Steps still queued vanish
    // with guion on return.
    bool preguntar(int16_t nivel, std::vector<Paso> pasos, int* hechos = nullptr) {
        Guion guion(std::move(pasos));
        const bool r = EnterPass::pass(&amo, nivel);
        if (hechos) *hechos = guion.ejecutados();
        EXPECT_EQ(EnterPass::Actual(), nullptr) << "unloaded";
        EXPECT_EQ(CambioClave::Actual(), nullptr) << "unloaded";
        EXPECT_TRUE(amo.isEnabled());
        return r;
    }

    TempFolder dir;
    VirtualClock clock;
    RecordingMessages mensajes;
    QWidget amo;
};

} // namespace

TEST_F(EnterPassTest, ALevelWithoutPasswordIsGrantedWithoutADialog) {
    General().Password1.clear();
    // Starts at -1 so that the 0 below can only have been written by preguntar. No event loop
    // runs, so the step that would report a failure stays queued and is dropped.
    int hechos = -1;
    EXPECT_TRUE(preguntar(1, {[] { ADD_FAILURE() << "a dialog was shown"; }}, &hechos));
    EXPECT_EQ(hechos, 0);
    ASSERT_TRUE(PonerPassword(General().Password2, ""));
    EXPECT_TRUE(preguntar(2, {}));
}

TEST_F(EnterPassTest, TheWayTheQuestionEndsDecides) {
    ASSERT_TRUE(PonerPassword(General().ClaveMaestra, "1234"));
    struct Case {
        const char* nombre;
        int16_t nivel;
        QString tecleado;
        Paso final;
        bool concede;
    };
    // The typed text is compared without regard to case or to spaces at either end, so " abcd" and
    // "abcd " both match "ABCD". A click on the background confirms like Enter, while Esc and
    // closing the window refuse even with the right password in the box.
    const Case cases[] = {
        {"Enter", 1, " abcd", tecla(enPwd, Qt::Key_Return), true},
        {"keypad Enter", 1, "abcd ", tecla(enPwd, Qt::Key_Enter), true},
        {"Esc", 1, " abcd", tecla(enPwd, Qt::Key_Escape), false},
        {"wrong", 1, "abce", tecla(enPwd, Qt::Key_Return), false},
        {"level 1's at level 2", 2, "abcd", tecla(enPwd, Qt::Key_Return), false},
        {"level 2", 2, "2222", tecla(enPwd, Qt::Key_Return), true},
        {"master at level 1", 1, "1234", tecla(enPwd, Qt::Key_Return), true},
        {"master at level 2", 2, " 1234", tecla(enPwd, Qt::Key_Return), true},
        {"background click", 1, "abcd",
         [] {
             Mouse mouse(EnterPass::Actual());
             mouse.press(QPoint(4, 4));
             mouse.release(QPoint(4, 4));
         },
         true},
        {"window closed", 1, "abcd", [] { EnterPass::Actual()->close(); }, false},
    };
    for (const Case& c : cases) {
        int hechos = 0;
        EXPECT_EQ(preguntar(c.nivel, {teclear(enPwd, c.tecleado), c.final}, &hechos), c.concede) << c.nombre;
        // Two steps run means the dialog stayed open while the text was typed and the last action
        // is what ended it.
        EXPECT_EQ(hechos, 2) << c.nombre;
    }
}

TEST_F(EnterPassTest, AnEmptyMasterPasswordNeverGrants) {
    ASSERT_TRUE(PonerPassword(General().ClaveMaestra, ""));
    EXPECT_FALSE(preguntar(1, {tecla(enPwd, Qt::Key_Return)}));
    // A lone space is no password either, since spaces at the ends do not count.
    EXPECT_FALSE(preguntar(2, {teclear(enPwd, " "), tecla(enPwd, Qt::Key_Return)}));
}

TEST_F(EnterPassTest, TenSecondsWithoutAKeyRefuse) {
    bool abiertoA9999 = false;
    // The right password is already in the box, so the refusal can come only from the time limit.
    EXPECT_FALSE(preguntar(1, {teclear(enPwd, " abcd"),
                               [&] {
                                   // One millisecond short of the limit the dialog must still be
                                   // open, and the next one closes it. The result is kept in a
                                   // variable that starts false, so the check after the question
                                   // also fails if this step did not run.
                                   clock.advance(EnterPass::kEsperaMs - 1);
                                   abiertoA9999 = abierto();
                                   clock.advance(1);
                               }}));
    EXPECT_TRUE(abiertoA9999);
}

// Five waits of 9000 ms add up to 45000, far beyond the ten seconds allowed, so the question
// survives only if each key starts the count again.
TEST_F(EnterPassTest, AKeyEveryNineSecondsKeepsTheQuestionOpen) {
    std::vector<Paso> pasos{teclear(enPwd, "abcdx")};
    for (int i = 0; i < 5; ++i) {
        pasos.push_back([&] { clock.advance(9000); });
        // The first key removes the extra x from "abcdx" and leaves the right password. End, used
        // in the other rounds, restarts the wait without touching the text.
        pasos.push_back(tecla(enPwd, i == 0 ? Qt::Key_Backspace : Qt::Key_End));
    }
    pasos.push_back([&] { EXPECT_GE(clock.nowMs(), 45000); });
    pasos.push_back(tecla(enPwd, Qt::Key_Return));
    int hechos = 0;
    // pasos is passed by copy, so its size is still there for the check below: 1 + 2 * 5 + 2 = 13
    // steps.
    EXPECT_TRUE(preguntar(1, pasos, &hechos));
    EXPECT_EQ(hechos, static_cast<int>(pasos.size()));
}

TEST_F(EnterPassTest, TheDialogShowsItsLevelOverItsDisabledOwner) {
    for (int16_t nivel : {1, 2}) {
        // The answer is ignored because the script ends with Esc. Capturing nivel by reference
        // works since preguntar returns only after the steps are over.
        preguntar(nivel, {[&] {
                              EnterPass* d = EnterPass::Actual();
                              EXPECT_FALSE(amo.isEnabled());
                              EXPECT_EQ(d->Titulo1()->isVisible(), nivel == 1);
                              EXPECT_EQ(d->Titulo2()->isVisible(), nivel == 2);
                              EXPECT_EQ(d->Titulo1()->text(), "Acceso a Mantenimiento");
                              EXPECT_EQ(d->Titulo2()->text(), QString::fromUtf8("Acceso a Servicio Técnico"));
                              EXPECT_EQ(d->findChild<QLabel*>("lbCam")->text(), "Cambiar");
                              EXPECT_EQ(d->txPwd()->echoMode(), QLineEdit::Password);
                              // Centred on the screen, the pointer right of the password box.
                              const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
                              const QRect f = d->frameGeometry();
                              EXPECT_NEAR(f.center().x(), pantalla.center().x(), 1);
                              EXPECT_NEAR(f.center().y(), pantalla.center().y(), 1);
                              // The right edge of the box in screen coordinates, to compare with
                              // the pointer, which is also given that way.
                              const QPoint derecha = d->txPwd()->mapToGlobal(QPoint(d->txPwd()->width(), 0));
                              EXPECT_GT(QCursor::pos().x(), derecha.x());
                              if (nivel == 1) saveScreenshot(d, "enterpass");
                          },
                          tecla(enPwd, Qt::Key_Escape)});
    }
}

TEST_F(EnterPassTest, AConfirmedChangeStoresTheNewPasswordAsAHashAndGrants) {
    int hechos = 0;
    // Return on each box accepts it and moves on to the next. The repetition "WXYZ " matches
    // "wxyz" because case and end spaces do not count, and the confirmed change grants access
    // without asking again.
    EXPECT_TRUE(preguntar(1,
                          {pulsarCambiar(), teclear(enVieja, "abcd"), tecla(enVieja, Qt::Key_Return),
                           [] { EXPECT_EQ(cambio()->hWndCpo(), cambio()->txNueva()); },
                           teclear(enNueva, "wxyz"), tecla(enNueva, Qt::Key_Return),
                           [] {
                               EXPECT_EQ(cambio()->hWndCpo(), cambio()->txRepe());
                               saveScreenshot(cambio(), "cambioclave");
                           },
                           teclear(enRepe, "WXYZ "), tecla(enRepe, Qt::Key_Return)},
                          &hechos));
    EXPECT_EQ(hechos, 9);
    // The stored value must not be the password in plain text, so it is tested through
    // PasswordCorrecta.
    EXPECT_NE(General().Password1, "WXYZ");
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "wxyz"));
    EXPECT_FALSE(PasswordCorrecta(General().Password1, "abcd"));
    // The next question takes the new password.
    EXPECT_TRUE(preguntar(1, {teclear(enPwd, "wxyz"), tecla(enPwd, Qt::Key_Return)}));
}

TEST_F(EnterPassTest, TheMasterPasswordServesAsTheOldOneAtLevel2) {
    ASSERT_TRUE(PonerPassword(General().ClaveMaestra, "1234"));
    // The old password typed is the master one, not the "2222" of the level. The change still
    // writes to the level that was asked for and leaves level 1 as it was.
    EXPECT_TRUE(preguntar(2, {pulsarCambiar(), teclear(enVieja, "1234"), tecla(enVieja, Qt::Key_Return),
                              teclear(enNueva, "77"), tecla(enNueva, Qt::Key_Return), teclear(enRepe, "77"),
                              tecla(enRepe, Qt::Key_Return)}));
    EXPECT_TRUE(PasswordCorrecta(General().Password2, "77"));
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ABCD")) << "the other level keeps its own";
}

TEST_F(EnterPassTest, ADifferingRepetitionEmptiesTheRepetitionBox) {
    EXPECT_FALSE(preguntar(1, {pulsarCambiar(), teclear(enVieja, "abcd"), tecla(enVieja, Qt::Key_Return),
                               teclear(enNueva, "wxyz"), tecla(enNueva, Qt::Key_Return), teclear(enRepe, "wxya"),
                               tecla(enRepe, Qt::Key_Return),
                               [] {
                                   // The change dialog stays open with the new password kept and
                                   // the focus back on the emptied box, so the user retypes just
                                   // the repetition. Esc then refuses, and the stored password is
                                   // untouched.
                                   ASSERT_TRUE(visible(cambio()));
                                   EXPECT_TRUE(cambio()->txRepe()->text().isEmpty());
                                   EXPECT_EQ(cambio()->txNueva()->text(), "wxyz");
                                   EXPECT_EQ(cambio()->hWndCpo(), cambio()->txRepe());
                               },
                               tecla(enRepe, Qt::Key_Escape)}));
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ABCD"));
}

TEST_F(EnterPassTest, AWrongOldPasswordEndsTheChangeAndTheQuestion) {
    int hechos = 0;
    EXPECT_FALSE(preguntar(1, {pulsarCambiar(), teclear(enVieja, "abce"), tecla(enVieja, Qt::Key_Return)}, &hechos));
    // Return on the wrong old password closes both dialogs at once, so no further step is needed
    // to end the question.
    EXPECT_EQ(hechos, 3);
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ABCD"));
}

TEST_F(EnterPassTest, TheOldPasswordMustBeRightBeforeTheFocusLeavesIt) {
    EXPECT_FALSE(preguntar(1, {pulsarCambiar(), teclear(enVieja, "ab"),
                               [] {
                                   // Qt sends focus changes to the boxes of the active window.
                                   // Without this condition the checks below would say nothing
                                   // about the rule.
                                   ASSERT_TRUE(cambio()->isActiveWindow()) << "needs the dialog active";
                                   QTest::keyClick(cambio()->txVieja(), Qt::Key_Tab);
                                   EXPECT_EQ(cambio()->focusWidget(), cambio()->txVieja());
                                   // A second way out of the box, as a tap on another one would
                                   // take, so the rule cannot depend on the Tab key alone.
                                   cambio()->txRepe()->setFocus(Qt::MouseFocusReason);
                                   EXPECT_EQ(cambio()->focusWidget(), cambio()->txVieja());
                                   // Typed right, Tab moves on.
                                   QTest::keyClicks(cambio()->txVieja(), "cd");
                                   QTest::keyClick(cambio()->txVieja(), Qt::Key_Tab);
                                   EXPECT_EQ(cambio()->focusWidget(), cambio()->txNueva());
                               },
                               tecla(enNueva, Qt::Key_Escape)}));
}

// The limit of four counts letters without the spaces at the ends. " vwxyz" keeps the space and
// loses the z, giving " vwxy", and "vwxyz " loses the z but still takes the space, giving "vwxy ".
TEST_F(EnterPassTest, TheChangeTakesNoPasswordLongerThanTheStoreKeeps) {
    // Five letters typed: the fifth is refused, so what was confirmed is what a restart reads.
    EXPECT_TRUE(preguntar(1, {pulsarCambiar(), teclear(enVieja, "abcd"), tecla(enVieja, Qt::Key_Return),
                              teclear(enNueva, " vwxyz"), [] { EXPECT_EQ(cambio()->txNueva()->text(), " vwxy"); },
                              tecla(enNueva, Qt::Key_Return), teclear(enRepe, "vwxyz "),
                              [] { EXPECT_EQ(cambio()->txRepe()->text(), "vwxy "); }, tecla(enRepe, Qt::Key_Return)}));
    ASSERT_TRUE(GrabarGeneral());
    // Overwrites the configuration in memory, so the password checked below must have come from
    // what GrabarGeneral stored.
    ConfiguracionPorDefecto();
    bool ok = false;
    LeerGeneral(ok);
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "VWXY"));
}

TEST_F(EnterPassTest, AnEmptyNewPasswordOpensTheLevel) {
    // Return on the untouched new box and then on the untouched repetition confirms them as they
    // are.
    EXPECT_TRUE(preguntar(1, {pulsarCambiar(), teclear(enVieja, "abcd"), tecla(enVieja, Qt::Key_Return),
                              tecla(enNueva, Qt::Key_Return), tecla(enRepe, Qt::Key_Return)}));
    EXPECT_TRUE(SinPassword(General().Password1));
    int hechos = -1;
    EXPECT_TRUE(preguntar(1, {}, &hechos));
    EXPECT_EQ(hechos, 0);
}

TEST_F(EnterPassTest, TheChangeHasNoTimeLimit) {
    // The clock jumps 60 seconds with the change dialog open, six times what the question allows,
    // and neither dialog may close.
    EXPECT_TRUE(preguntar(1, {pulsarCambiar(), [&] { clock.advance(60000); }, teclear(enVieja, "abcd"),
                              tecla(enVieja, Qt::Key_Return), teclear(enNueva, "1"), tecla(enNueva, Qt::Key_Return),
                              teclear(enRepe, "1"), tecla(enRepe, Qt::Key_Return)}));
}

// ---- touch-screen mode -------------------------------------------------------------------

class EnterPassTouchTest : public EnterPassTest {
protected:
    // TouchScreen is set after the base SetUp, which would otherwise reset it with the defaults.
    void SetUp() override {
        EnterPassTest::SetUp();
        General().TouchScreen = true;
    }
};

TEST_F(EnterPassTouchTest, TheKeyboardServesTheDialogWhichSitsAboveIt) {
    int hechos = 0;
    EXPECT_TRUE(preguntar(1,
                          {[] {
                               ASSERT_TRUE(kyB::Cargado());
                               EXPECT_EQ(kyB::Actual()->Cliente(), EnterPass::Actual());
                               const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
                               const QRect f = EnterPass::Actual()->frameGeometry();
                               // The dialog is centred in the screen height less 234 px. On a 600
                               // px screen a dialog 200 px high would start at (600 - 234 - 200) /
                               // 2 = 83. The tolerance of 1 allows for rounding.
                               EXPECT_NEAR(f.top(), (pantalla.height() - 234 - f.height()) / 2, 1);
                               EXPECT_LE(f.bottom(), kyB::Actual()->geometry().top());
                           },
                           tocar(" ABCE\b"), tocar("D\r")},
                          &hechos));
    // The taps spell " ABCE", Backspace takes the E away, and "D" with Enter completes the right
    // password.
    EXPECT_EQ(hechos, 3);
    EXPECT_FALSE(kyB::Cargado()) << "the keyboard went with the dialog";
}

TEST_F(EnterPassTouchTest, EnterTappedReachesTheBoxAsBothMessages) {
    // The dialog closes on the key down and still receives the character.
    QList<int> teclas;
    // The filter goes in after "ABCD" is tapped, so it records the Enter tap alone. That tap must
    // arrive as two key presses, both with code 13, though the first one already closes the
    // dialog.
    EXPECT_TRUE(preguntar(1, {tocar("ABCD"),
                              [&] {
                                  struct Espia : QObject {
                                      QList<int>* t;
                                      bool eventFilter(QObject*, QEvent* e) override {
                                          if (e->type() == QEvent::KeyPress)
                                              t->append(static_cast<QKeyEvent*>(e)->nativeVirtualKey());
                                          // Returning false lets the event go on to the box, which
                                          // still has to act on it.
                                          return false;
                                      }
                                  };
                                  auto* espia = new Espia;
                                  espia->t = &teclas;
                                  // The box owns the filter and frees it with itself. The list it
                                  // writes to belongs to the test and is still there after the
                                  // dialog is gone.
                                  espia->setParent(pwd());
                                  pwd()->installEventFilter(espia);
                              },
                              tocar("\r")}));
    EXPECT_EQ(teclas, (QList<int>{13, 13}));
}

TEST_F(EnterPassTouchTest, ClosingTheKeyboardRefusesTheQuestion) {
    // The right password has been tapped in, so the refusal comes from closing the keyboard.
    EXPECT_FALSE(preguntar(1, {tocar("ABCD"), cerrarTeclado()}));
}

TEST_F(EnterPassTouchTest, TheKeyboardFollowsTheChangeDialog) {
    EXPECT_TRUE(preguntar(2, {pulsarCambiar(),
                              [] {
                                  ASSERT_TRUE(kyB::Cargado());
                                  // The keyboard now types into the change dialog, which also has
                                  // to sit above it. Each tap goes to the box in turn, so the
                                  // three strings fill the old password, the new one and its
                                  // repetition.
                                  EXPECT_EQ(kyB::Actual()->Cliente(), CambioClave::Actual());
                                  const QRect f = cambio()->frameGeometry();
                                  EXPECT_LE(f.bottom(), kyB::Actual()->geometry().top());
                              },
                              tocar("2222\r"), tocar("5\r"), tocar("5\r")}));
    EXPECT_TRUE(PasswordCorrecta(General().Password2, "5"));
}

TEST_F(EnterPassTouchTest, ClosingTheKeyboardDuringTheChangeRefusesBoth) {
    // The old password is accepted first, so the keyboard closes midway through the change. Both
    // dialogs end in a refusal and the stored password stays as it was.
    EXPECT_FALSE(preguntar(1, {pulsarCambiar(), tocar("ABCD\r"), cerrarTeclado()}));
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ABCD"));
    EXPECT_FALSE(kyB::Cargado());
}
