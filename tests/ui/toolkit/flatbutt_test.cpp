/*
 * Exercises flatButt, which turns a shape and its caption on a frame into a push button, by
 * sending it mouse input and recording the signals that come out. The fixture builds a fresh form
 * for each test, logs ClickIzq and ClickDch as letters with their times, and drives auto-repeat
 * from a virtual clock, so hold times are exact. Results are read back from the face's colour, the
 * caption's visibility and the log. The last two tests need no fixture: they check binding and the
 * hit test on the face directly.
 */
#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/variant.h"
#include "support/virtualclock.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/shapecontrol.h"
#include "mouse.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The three colour bytes are equal, so this value cannot show which end holds red; the pressed
// colour in ButtonsGiveTheirEvents does that.
constexpr quint32 kNormal = 0x00C0C0C0;

// A form with an oval face 120 x 60 on a frame and a caption over it.
struct ButtonOnForm {
    explicit ButtonOnForm(QWidget* form, QPoint at, flatButt* button) {
        marco = new QFrame(form);
        marco->setGeometry(at.x(), at.y(), 160, 100);
        face = new ShapeControl(marco);
        face->setGeometry(10, 10, 120, 60);
        face->setShape(ShapeControl::Oval);
        face->setBackStyle(1);
        face->setBackColor(kNormal);
        // Created after its sibling the face, so it stacks above it. It spans x 40 to 99 and y 25
        // to 54 of the frame, which takes in kCentre.
        caption = new QLabel(QStringLiteral("OK"), marco);
        caption->setGeometry(40, 25, 60, 30);
        button->Inicio(face, caption);
    }
    // The form owns these widgets through the parent chain. The struct keeps plain pointers, which
    // dangle once the form is deleted.
    QFrame* marco;
    ShapeControl* face;
    QLabel* caption;
};

const QPoint kCentre(70, 40);      // frame coordinates: the middle of the face
// Offsets from the centre over the half axes are (14 - 70) / 60 = -0.93 and (14 - 40) / 30 =
// -0.87; their squares add up to about 1.62, beyond the 1 of the outline.
const QPoint kCorner(14, 14);      // inside the face's box, outside the oval
const QPoint kOff(150, 90);        // on the frame, off the face

class FlatButtTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new QWidget;
        form->resize(400, 300);
        button = new flatButt(form);
        ui = std::make_unique<ButtonOnForm>(form, QPoint(20, 20), button);
        QObject::connect(button, &flatButt::ClickIzq, [this] { log("I"); });
        QObject::connect(button, &flatButt::ClickDch, [this] { log("D"); });
        form->show();
        mouse = std::make_unique<Mouse>(form);
    }
    // When a handler has already deleted the form, the QPointer is null and this does nothing.
    // TearDown runs before the members are destroyed, so tim and clock outlive whatever the form
    // owns.
    void TearDown() override { delete form; }

    void log(const char* what) {
        events << QString::fromLatin1(what);
        // Relative to t0, which a test sets again before each press when it compares times over
        // several cases; the clock itself is not set back.
        times << clock.nowMs() - t0;
    }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        mouse->press(p, b, ui->marco);
        mouse->release(p, b, ui->marco);
    }
    // Renders the frame with its visible children, so the pixel shows what lies on top at p, not
    // just the colour property of the face.
    QRgb shownAt(QPoint p) { return ui->marco->grab().toImage().pixel(p); }

    VirtualClock clock;
    Temporizador tim{&clock};
    QPointer<QWidget> form;
    flatButt* button = nullptr;
    std::unique_ptr<ButtonOnForm> ui;
    std::unique_ptr<Mouse> mouse;
    QStringList events;
    QList<qint64> times;
    qint64 t0 = 0;
};

// Sliding onto the face after a press that began off it must not turn into a click either, hence
// the move to the centre before the release.
TEST_F(FlatButtTest, PressOutsideTheOvalDoesNothing) {
    mouse->press(kCorner, Qt::LeftButton, ui->marco);
    EXPECT_EQ(ui->face->BackColor(), kNormal);
    EXPECT_TRUE(ui->caption->isVisible());
    mouse->move(kCentre, ui->marco);
    mouse->release(kCentre, Qt::LeftButton, ui->marco);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FlatButtTest, ButtonsGiveTheirEvents) {
    button->setColorPulsado(0x8080);
    struct Case {
        Qt::MouseButton button;
        QStringList expected;
    };
    // The middle button lights the face like the others but gives no event, so its expected list
    // is empty.
    for (const Case& c : {Case{Qt::LeftButton, {"I"}}, Case{Qt::RightButton, {"D"}}, Case{Qt::MiddleButton, {}}}) {
        events.clear();
        mouse->press(kCentre, c.button, ui->marco);
        // Held: the face lights, the caption goes.
        EXPECT_EQ(ui->face->BackColor(), 0x8080u);
        EXPECT_FALSE(ui->caption->isVisible());
        // The low byte is red: 0x8080 has red 0x80, green 0x80 and blue 0. The caption covers this
        // point, so it has to be hidden for the plain face to show.
        EXPECT_EQ(shownAt(kCentre), QColor(0x80, 0x80, 0x00).rgb());
        mouse->release(kCentre, c.button, ui->marco);
        EXPECT_EQ(events, c.expected) << "button " << c.button;
        EXPECT_EQ(ui->face->BackColor(), kNormal);
        EXPECT_TRUE(ui->caption->isVisible());
    }
}

// Caption point (10, 10) is frame point (50, 35), which lies inside the oval. The caption must
// also end up with the face's normal colour as its background.
TEST_F(FlatButtTest, PressOnTheCaptionReachesTheFrame) {
    // The caption lies over the face: its area still works the button.
    mouse->press(QPoint(10, 10), Qt::LeftButton, ui->caption);
    mouse->release(QPoint(10, 10), Qt::LeftButton, ui->caption);
    EXPECT_EQ(events, QStringList{"I"});
    EXPECT_EQ(ColorVB::backColor(ui->caption), kNormal);
}

TEST_F(FlatButtTest, SlidingOffCancelsThePress) {
    mouse->press(kCentre, Qt::LeftButton, ui->marco);
    mouse->move(kOff, ui->marco);
    EXPECT_EQ(ui->face->BackColor(), kNormal);
    EXPECT_TRUE(ui->caption->isVisible());
    mouse->move(kCentre, ui->marco); // back on the face: the press stays cancelled
    mouse->release(kCentre, Qt::LeftButton, ui->marco);
    EXPECT_TRUE(events.isEmpty());

    // Leaving the frame altogether cancels too.
    mouse->press(kCentre, Qt::LeftButton, ui->marco);
    // The frame ends at (180, 120) in the form, so this point is well outside it, whereas kOff was
    // still on the frame.
    mouse->move(QPoint(390, 290));
    mouse->release(QPoint(390, 290));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(ui->face->BackColor(), kNormal);
}

// The first repeat comes 1000 ms after the press and the next ones 100 ms apart. A release gives
// the click itself only when no repeat has come: held 500 ms it logs 500, held 1050 ms just the
// repeat at 1000.
TEST_F(FlatButtTest, AutoRepeatWhileHeld) {
    button->AutoRepetir(&tim, 1000, 100);
    struct Case {
        qint64 hold;
        QList<qint64> at;
    };
    for (const Case& c : {Case{500, {500}}, Case{1050, {1000}}, Case{1350, {1000, 1100, 1200, 1300}}}) {
        events.clear();
        times.clear();
        t0 = clock.nowMs();
        mouse->press(kCentre, Qt::LeftButton, ui->marco);
        clock.advance(c.hold);
        if (c.hold > 1000) {
            // No pressed colour is set in this test, so the held look is colour 0.
            EXPECT_EQ(ui->face->BackColor(), 0u) << "held look again after a repeat";
        }
        mouse->release(kCentre, Qt::LeftButton, ui->marco);
        EXPECT_EQ(times, c.at) << "held " << c.hold << " ms";
        EXPECT_EQ(events.size(), c.at.size());
        // Long enough to pass the 1000 ms delay of the 500 ms case, and for ten more repeats in
        // the others, if the release left the timer running.
        clock.advance(1000);
        EXPECT_EQ(times, c.at) << "nothing after the release";
    }
}

TEST_F(FlatButtTest, RightButtonRepeatsToo) {
    button->AutoRepetir(&tim, 1000, 100);
    mouse->press(kCentre, Qt::RightButton, ui->marco);
    // Repeats fall at 1000 and 1100; the release at 1150 adds no third event.
    clock.advance(1150);
    mouse->release(kCentre, Qt::RightButton, ui->marco);
    EXPECT_EQ(events, (QStringList{"D", "D"}));
}

TEST_F(FlatButtTest, SlidingOffStopsTheRepeat) {
    button->AutoRepetir(&tim, 1000, 100);
    mouse->press(kCentre, Qt::LeftButton, ui->marco);
    clock.advance(1050);
    mouse->move(kOff, ui->marco);
    clock.advance(1000);
    mouse->release(kOff, Qt::LeftButton, ui->marco);
    EXPECT_EQ(times, QList<qint64>{1000});
}

TEST_F(FlatButtTest, BadRepeatSettingsSwitchItOff) {
    struct Case {
        Temporizador* tim;
        int16_t t1, t2;
    };
    for (const Case& c : {Case{&tim, 1000, 0}, Case{&tim, 0, 100}, Case{nullptr, 1000, 100}}) {
        // Valid settings go first, so each bad set has a working repeat to switch off. What
        // remains is the plain click on release, at 1350.
        button->AutoRepetir(&tim, 1000, 100);
        button->AutoRepetir(c.tim, c.t1, c.t2);
        events.clear();
        times.clear();
        t0 = clock.nowMs();
        mouse->press(kCentre, Qt::LeftButton, ui->marco);
        clock.advance(1350);
        mouse->release(kCentre, Qt::LeftButton, ui->marco);
        EXPECT_EQ(times, QList<qint64>{1350}) << c.t1 << "/" << c.t2;
    }
}

TEST_F(FlatButtTest, TwoButtonsShareOneTimer) {
    auto* other = new flatButt(form);
    ButtonOnForm second(form, QPoint(200, 20), other);
    // A child added to a form that is already visible stays hidden until it is shown.
    second.marco->show();
    QObject::connect(other, &flatButt::ClickIzq, [this] { log("other"); });
    button->AutoRepetir(&tim, 1000, 100);
    other->AutoRepetir(&tim, 1000, 100);

    mouse->press(kCentre, Qt::LeftButton, ui->marco);
    clock.advance(1350);
    mouse->release(kCentre, Qt::LeftButton, ui->marco);
    EXPECT_EQ(events, (QStringList{"I", "I", "I", "I"}));

    events.clear();
    mouse->press(kCentre, Qt::LeftButton, second.marco);
    // Repeats at 1000 and 1100 go to the button now pressed; the first one, released earlier, must
    // not log another I.
    clock.advance(1150);
    mouse->release(kCentre, Qt::LeftButton, second.marco);
    EXPECT_EQ(events, (QStringList{"other", "other"}));
}

TEST_F(FlatButtTest, HandlerMayCloseTheFormDuringARepeat) {
    button->AutoRepetir(&tim, 1000, 100);
    QObject::connect(button, &flatButt::ClickIzq, [this] { delete form; });
    mouse->press(kCentre, Qt::LeftButton, ui->marco);
    // The form goes at 1000; the clock runs on past 1100, 1200 and 1300 to show that no repeat
    // follows and that the timer has stopped.
    clock.advance(1350);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(events, QStringList{"I"});
    EXPECT_EQ(tim.Activo(), false);
}

TEST_F(FlatButtTest, QuickTapsAreNotLost) {
    // The second press of a double tap comes as a double click.
    struct Watch : QObject {
        int doubleClicks = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonDblClick) ++doubleClicks;
            // False lets the event go on to the button; the filter just counts.
            return false;
        }
    } watch;
    ui->marco->installEventFilter(&watch);
    mouse->doubleTap(kCentre, ui->marco);
    EXPECT_EQ(watch.doubleClicks, 1);
    EXPECT_EQ(events, (QStringList{"I", "I"}));
    EXPECT_EQ(ui->face->BackColor(), kNormal);
}

TEST_F(FlatButtTest, PressDoesNotReachTheForm) {
    // A form dragged by its body must not move when a button on it is pressed.
    struct Watch : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } watch;
    form->installEventFilter(&watch);
    // Qt hands a mouse press that a widget ignores on to its parent. The corner is the hard case:
    // the button does not react there, yet the frame must still keep the press.
    mouse->press(kCorner, Qt::LeftButton, ui->marco);
    mouse->release(kCorner, Qt::LeftButton, ui->marco);
    EXPECT_EQ(watch.presses, 0);
}

// The shape's parent is a plain QWidget, not a QFrame, and Inicio must refuse it with error 13.
TEST(FlatButtBinding, ShapeMustLieOnAFrame) {
    QWidget form;
    auto* shape = new ShapeControl(&form);
    flatButt button;
    try {
        button.Inicio(shape, nullptr);
        FAIL() << "bound to a shape outside a frame";
    } catch (const trebuc::VbError& e) {
        EXPECT_EQ(e.numero, 13);
    }
}

TEST(FlatButtFace, PointsOnAndOffEachKind) {
    const QRectF wide(10, 20, 100, 40); // centre (60, 40), a = 50, b = 20
    struct Case {
        int kind;
        QPointF p;
        bool on;
    };
    // Square and circle take the shorter side and sit in the middle: the square spans x 40 to 80
    // and the circle has radius 20, so (85, 40) is 25 away and off it. The oval at (105, 40) gives
    // (45 / 50)² = 0.81, inside. Points on the outline count as off, the rounding of corners is
    // not taken into account, and kind 6 has no face at all.
    const Case cases[] = {
        {ShapeControl::Rectangle, {12, 22}, true},
        {ShapeControl::Rectangle, {10, 40}, false},      // on the outline
        {ShapeControl::RoundedRectangle, {109, 59}, true},
        {ShapeControl::Square, {60, 21}, true},
        {ShapeControl::Square, {30, 40}, false},         // in the box, left of the square
        {ShapeControl::RoundedSquare, {79, 40}, true},
        {ShapeControl::Oval, {60, 40}, true},
        {ShapeControl::Oval, {105, 40}, true},
        {ShapeControl::Oval, {12, 22}, false},           // the box's corner
        {ShapeControl::Oval, {60, 60}, false},           // bottom of the outline
        {ShapeControl::Circle, {60, 21}, true},
        {ShapeControl::Circle, {85, 40}, false},         // inside the oval, outside the circle
        {6, {60, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flatButt::isOnFace(c.kind, wide, c.p), c.on) << "kind " << c.kind << " at " << c.p.x() << "," << c.p.y();
    // With no width there is no face, even at the middle of the box.
    EXPECT_FALSE(flatButt::isOnFace(ShapeControl::Oval, QRectF(10, 10, 0, 40), QPointF(10, 30)));
}

} // namespace
