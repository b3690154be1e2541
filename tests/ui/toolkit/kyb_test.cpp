/*
 * Drives the on-screen keyboard with synthetic mouse and key input and checks what its client
 * receives. Each tap goes through the window system layer to the keyboard window, which lights the
 * key and on release sends messages to the widget the client names at that moment. An event filter
 * on the client's box records those messages, while the client itself records each notice that the
 * keyboard came or went. The keyboard is a single shared window, so it has to be unloaded and its
 * deferred deletion delivered before the next test.
 */
#include "support/screenshot.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/tecladopantalla.h"
#include "mouse.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace TP = TecladoPantalla;

namespace {

// One key message as the target received it.
struct Mensaje {
    // A key down carries the Qt key and an empty text; the character message that follows has key
    // 0 and the text. The code alone does not tell them apart: 46 is both the Delete key down and
    // the character of the period.
    int key;
    quint32 codigo;
    QString texto;
    bool operator==(const Mensaje&) const = default;
};

// Lets a failed comparison print the messages readably. The stream is set back to decimal after
// the key, or the code would come out in hexadecimal too.
std::ostream& operator<<(std::ostream& os, const Mensaje& m) {
    return os << "{key 0x" << std::hex << m.key << std::dec << ", code " << m.codigo << ", text \""
              << m.texto.toStdString() << "\"}";
}

// Records the key presses that reach a widget, and lets a test act on one.
class Registro : public QObject {
public:
    explicit Registro(QWidget* w) { w->installEventFilter(this); }
    QList<Mensaje> mensajes;
    std::function<void(const Mensaje&)> alRecibir;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            mensajes.append({k->key(), k->nativeVirtualKey(), k->text()});
            // Runs before the widget handles the key, so a test can change the target or unload
            // the keyboard between the key down and its character.
            if (alRecibir) alRecibir(mensajes.last());
        }
        // False lets the event go on to the widget; true would leave the text box without the
        // typing that other tests check.
        return false;
    }
};

// A client with two boxes. The keyboard's messages go to whatever destino points to, which a test
// may change at any time or set to null, and avisos keeps the notices in order.
class Cliente : public QWidget, public ClienteTeclado {
public:
    Cliente() {
        resize(300, 120);
        caja = new QLineEdit(this);
        caja->setGeometry(10, 10, 200, 30);
        otra = new QLineEdit(this);
        otra->setGeometry(10, 50, 200, 30);
    }
    void setConTeclado(bool X) override { avisos.append(X); }
    QWidget* hWndCpo() const override { return destino; }

    QLineEdit* caja;
    QLineEdit* otra;
    QWidget* destino = nullptr;
    QList<bool> avisos;
};

// Gives -1 for a caption that is not in the table; centro() and tap() index the table unchecked,
// so only captions known to exist may be passed on to them.
int indiceDe(const QString& rotulo) {
    for (int i = 0; i < TP::kTeclas; ++i)
        if (TP::Teclas()[i].rotulo == rotulo) return i;
    return -1;
}

// The middle of a key's face, in the keyboard's pixels.
QPoint centro(int i) {
    // Faces are measured in units of 15 to a pixel, so a centre at 600 lies at pixel 40.
    const QPointF c = TP::Teclas()[i].cara.center();
    return QPoint(qRound(c.x() / 15), qRound(c.y() / 15));
}

class KyBTest : public ::testing::Test {
protected:
    void SetUp() override {
        cliente.show();
        // The target is set before the keyboard is shown, so that it has somewhere to send from
        // the first tap.
        cliente.destino = cliente.caja;
        kyB::Mostrar(&cliente);
        teclado = kyB::Actual();
        ASSERT_FALSE(teclado.isNull());
        mouse = std::make_unique<Mouse>(teclado.data());
    }
    void TearDown() override {
        // Several tests have already unloaded the keyboard by now, so this call must also work
        // with none loaded.
        kyB::Descargar();
        // The window is deleted later, not at once; without an event loop running here the
        // deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tap(int i) {
        mouse->press(centro(i));
        mouse->release(centro(i));
    }
    // Lit means both the lit colour and a hidden frame. It is not the plain opposite of apagada():
    // a key with only one of the two changed fails both checks.
    bool encendida(int i) const {
        return teclado->Tec(i)->BackColor() == 0x00FFFFu && !teclado->fr(i)->isVisible();
    }
    bool apagada(int i) const {
        return teclado->Tec(i)->BackColor() == TP::Teclas()[i].color && teclado->fr(i)->isVisible();
    }

    // Must be declared before registro, whose initialiser puts the filter on this client's box.
    Cliente cliente;
    Registro registro{cliente.caja};
    QPointer<kyB> teclado;
    std::unique_ptr<Mouse> mouse;
};

const QString kEnie = QString::fromUtf8("Ñ");

} // namespace

TEST_F(KyBTest, ShowsAcrossTheBottomOfTheScreenAndTellsItsClient) {
    EXPECT_EQ(cliente.avisos, QList<bool>{true});
    EXPECT_TRUE(kyB::Cargado());
    EXPECT_TRUE(teclado->isVisible());
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // 234 pixels are the 3510 units of Alto() at 15 to a pixel; on a screen 1080 high the window
    // starts at 846.
    EXPECT_EQ(teclado->geometry(), QRect(0, pantalla.height() - 234, pantalla.width(), 234));
    EXPECT_EQ(kyB::Alto(), 3510.0f);
    // It never takes the focus from the client's box.
    EXPECT_TRUE(teclado->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(teclado->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(teclado->focusPolicy(), Qt::NoFocus);
    saveScreenshot(teclado, "kyb");
}

TEST_F(KyBTest, TappedKeysSendKeyDownThenCharacter) {
    struct Case {
        QString rotulo;
        int indice;
        QList<Mensaje> esperado;
    };
    const Case cases[] = {
        {"Enter", TP::kIntro, {{Qt::Key_Return, 13, ""}, {0, 13, "\r"}}},
        {kEnie, indiceDe(kEnie), {{Qt::Key_Ntilde, 209, ""}, {0, 209, kEnie}}},
        {"A", indiceDe("A"), {{Qt::Key_A, 65, ""}, {0, 65, "A"}}},
        {",", indiceDe(","), {{Qt::Key_Comma, 44, ""}, {0, 44, ","}}},
        {"Backspace", TP::kRetroceso, {{Qt::Key_Backspace, 8, ""}, {0, 8, "\b"}}},
        {"space", TP::kEspacio, {{Qt::Key_Space, 32, ""}, {0, 32, " "}}},
    };
    for (const Case& c : cases) {
        registro.mensajes.clear();
        tap(c.indice);
        EXPECT_EQ(registro.mensajes, c.esperado) << c.rotulo.toStdString();
        EXPECT_TRUE(apagada(c.indice));
    }
}

TEST_F(KyBTest, TypesIntoATextBoxAsAKeyboardWould) {
    // Enter arrives as two messages, the key down and a character "\r". Only the first may count
    // as Return, and the second must add nothing to the text.
    QSignalSpy intro(cliente.caja, &QLineEdit::returnPressed);
    for (const char* r : {"H", "O", "L", "A"}) tap(indiceDe(r));
    tap(TP::kRetroceso);
    tap(indiceDe(kEnie));
    tap(indiceDe("7"));
    // The backspace takes away the A once, though it too is sent as two messages; a second
    // deletion would lose the L.
    EXPECT_EQ(cliente.caja->text(), QString::fromUtf8("HOLÑ7"));
    tap(TP::kIntro);
    EXPECT_EQ(intro.count(), 1);
    EXPECT_EQ(cliente.caja->text(), QString::fromUtf8("HOLÑ7"));
}

TEST_F(KyBTest, ThePressLightsTheKeyAndOnlyAReleaseOnItTypes) {
    const int a = indiceDe("A"), s = indiceDe("S");
    // Press on one key, release on another without moving first.
    mouse->press(centro(a));
    EXPECT_TRUE(encendida(a));
    EXPECT_EQ(teclado->TeclaSostenida(), a);
    mouse->release(centro(s));
    EXPECT_TRUE(apagada(a));
    EXPECT_TRUE(apagada(s));
    // Press, slide off: the key comes back at the first move off it; the release types nothing.
    mouse->press(centro(a));
    mouse->move(centro(a) + QPoint(20, 0)); // still on the face
    EXPECT_TRUE(encendida(a));
    mouse->move(centro(a) + QPoint(0, 40)); // the gap below it
    EXPECT_TRUE(apagada(a));
    EXPECT_EQ(teclado->TeclaSostenida(), -1);
    // Coming back does not light the key again: once the pointer has left it, only a new press can
    // type.
    mouse->move(centro(a));
    mouse->release(centro(a));
    // Between two keys nothing lights; the right button does nothing.
    mouse->press(centro(a) + QPoint(28, 0));
    EXPECT_EQ(teclado->TeclaSostenida(), -1);
    mouse->release(centro(a) + QPoint(28, 0));
    mouse->press(centro(a), Qt::RightButton);
    EXPECT_EQ(teclado->TeclaSostenida(), -1);
    mouse->release(centro(a), Qt::RightButton);
    // Checked once at the end, so it covers all the gestures above.
    EXPECT_TRUE(registro.mensajes.isEmpty());
}

TEST_F(KyBTest, TwoQuickTapsTypeTwice) {
    // The second press arrives as a double click event and not as a press; a keyboard that handled
    // presses alone would type one B.
    mouse->doubleTap(centro(indiceDe("B")));
    EXPECT_EQ(cliente.caja->text(), QStringLiteral("BB"));
    EXPECT_TRUE(apagada(indiceDe("B")));
}

TEST_F(KyBTest, PhysicalKeysLightTheirKeyAndTypeOnRelease) {
    struct Case {
        const char* nombre;
        int key;
        Qt::KeyboardModifiers mods;
        int luce; // key index lit by the press, or -1
        QList<Mensaje> esperado;
    };
    // A key without a face on the keyboard lights nothing but is still passed on, Delete as a key
    // down alone. With Ctrl or Alt nothing is sent.
    const Case cases[] = {
        {"a", Qt::Key_A, Qt::NoModifier, indiceDe("A"), {{Qt::Key_A, 65, ""}, {0, 65, "A"}}},
        {"keypad 7", Qt::Key_7, Qt::KeypadModifier, indiceDe("7"), {{Qt::Key_7, 55, ""}, {0, 55, "7"}}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, -1, {{Qt::Key_Delete, 46, ""}}},
        {"period", Qt::Key_Period, Qt::NoModifier, -1, {{Qt::Key_Period, 190, ""}, {0, '.', "."}}},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, -1, {}},
        {"Alt+7", Qt::Key_7, Qt::AltModifier, -1, {}},
    };
    for (const Case& c : cases) {
        registro.mensajes.clear();
        // The key goes to the keyboard's own window, not to the client's box, so whatever the box
        // records was sent on by the keyboard.
        QTest::keyPress(teclado, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(teclado->TeclaSostenida(), c.luce) << c.nombre;
        if (c.luce >= 0) {
            EXPECT_TRUE(encendida(c.luce)) << c.nombre;
            EXPECT_TRUE(registro.mensajes.isEmpty()) << c.nombre << ": nothing before the release";
        }
        QTest::keyRelease(teclado, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(registro.mensajes, c.esperado) << c.nombre;
        EXPECT_EQ(teclado->TeclaSostenida(), -1) << c.nombre;
    }
}

TEST_F(KyBTest, APhysicalKeyWhileOneIsHeldIsIgnored) {
    QTest::keyPress(teclado, Qt::Key_A);
    QTest::keyPress(teclado, Qt::Key_Delete);
    QTest::keyPress(teclado, Qt::Key_B);
    EXPECT_EQ(teclado->TeclaSostenida(), indiceDe("A"));
    QTest::keyRelease(teclado, Qt::Key_B); // whichever key comes up lets the held one go
    EXPECT_EQ(cliente.caja->text(), QStringLiteral("A"));
    // The key down and the character of A; Delete and B left nothing behind.
    EXPECT_EQ(registro.mensajes.size(), 2);
}

TEST_F(KyBTest, TheTargetIsReadAgainForEachMessage) {
    // The client moves its target while it handles the key down: the character follows.
    Registro otra(cliente.otra);
    registro.alRecibir = [this](const Mensaje&) { cliente.destino = cliente.otra; };
    tap(indiceDe("X"));
    EXPECT_EQ(registro.mensajes, (QList<Mensaje>{{Qt::Key_X, 88, ""}}));
    EXPECT_EQ(otra.mensajes, (QList<Mensaje>{{0, 88, "X"}}));
    EXPECT_EQ(cliente.otra->text(), QStringLiteral("X"));
    // No target: the key goes nowhere, and nothing breaks.
    cliente.destino = nullptr;
    // With no target the filter does not run either, so destino stays null and otra keeps just the
    // one message from X.
    tap(indiceDe("Y"));
    EXPECT_EQ(otra.mensajes.size(), 1);
}

TEST_F(KyBTest, AClientThatClosesTheKeyboardOnKeyDownGetsNoCharacter) {
    // Unloads in the middle of a tap: the window has to outlive the call, and the target must not
    // be sent the character that was still due.
    registro.alRecibir = [](const Mensaje& m) {
        if (m.key == Qt::Key_Return) kyB::Descargar();
    };
    tap(TP::kIntro);
    EXPECT_EQ(registro.mensajes, (QList<Mensaje>{{Qt::Key_Return, 13, ""}}));
    EXPECT_FALSE(kyB::Cargado());
    EXPECT_EQ(cliente.avisos, (QList<bool>{true, false}));
}

TEST_F(KyBTest, TheCloseKeyUnloadsTheKeyboardAndTellsTheClient) {
    const QPoint cerrar = teclado->frTou()->geometry().center();
    mouse->press(cerrar);
    mouse->release(cerrar);
    EXPECT_FALSE(kyB::Cargado());
    EXPECT_EQ(kyB::Actual(), nullptr);
    // The pointer is still valid here, as the unloaded window is hidden first and deleted only
    // when the deferred deletion is delivered.
    EXPECT_FALSE(teclado->isVisible());
    EXPECT_EQ(cliente.avisos, (QList<bool>{true, false}));
    EXPECT_TRUE(registro.mensajes.isEmpty());
}

TEST_F(KyBTest, ShowingForAnotherClientHandsItOverSilently) {
    Cliente otro;
    otro.destino = otro.caja;
    kyB::Mostrar(&otro);
    EXPECT_EQ(kyB::Actual(), teclado.data()) << "the same window";
    EXPECT_EQ(cliente.avisos, QList<bool>{true});
    EXPECT_EQ(otro.avisos, QList<bool>{true});
    tap(indiceDe("Q"));
    EXPECT_EQ(otro.caja->text(), QStringLiteral("Q"));
    EXPECT_TRUE(cliente.caja->text().isEmpty());
    // Unloaded here because otro is local and is gone before TearDown runs; its closing notice has
    // to come while it can still be checked.
    kyB::Descargar();
    EXPECT_EQ(otro.avisos, (QList<bool>{true, false}));
    EXPECT_EQ(cliente.avisos, QList<bool>{true});
}

// Stands outside the fixture because the client has to be deleted while the keyboard is up, which
// a fixture member cannot be.
TEST(KyBLifetime, TheKeyboardGoesWithTheClientItServes) {
    auto* cliente = new Cliente;
    cliente->show();
    kyB::Mostrar(cliente);
    QPointer<kyB> teclado = kyB::Actual();
    ASSERT_TRUE(kyB::Cargado());
    delete cliente; // no call reaches the half-destroyed client
    EXPECT_FALSE(kyB::Cargado());
    // Deleting the client unloads the keyboard at once, but the window itself goes only with this
    // delivery.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(teclado.isNull());
}
