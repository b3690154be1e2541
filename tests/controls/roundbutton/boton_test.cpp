/*
 * Drives a round button with a fake pointer, Qt key events and a virtual clock, and judges it by
 * what it paints, the order of the signals it emits, its caption and picture rectangles and the
 * properties it saves. The fixture shows one button in a window and writes its signals to a log;
 * take() hands over the log and empties it, so a check sees what happened since the previous
 * take(). The look is read from a pixel of the face, which ties those checks to the fixture's size
 * and colour. Hover ends when the clock is advanced, so tests that leave the button must move time
 * on.
 */
#include "controls/roundbutton/boton.h"
#include "controls/roundbutton/util.h"
#include "support/fakepointer.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

using zumbel::Boton;
using zumbel::ColorVB;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A ColorVB keeps red in its lowest byte: red 69, green 85, blue 101 is 0x655545. Alpha is lost.
ColorVB vb(const QColor& c) {
    return zumbel::RGBVB(c.red(), c.green(), c.blue());
}

// A window with one 100 x 57 pixel (1500 x 855 twips) button in mid grey; every event of the
// button goes to `log`.
class BotonTest : public ::testing::Test {
protected:
    // The clock goes in before the button exists, and the signals are connected before the window
    // is shown. Whatever showing and activating put in the log is thrown away at the end, so tests
    // start with an empty log and an unlit, raised button.
    void SetUp() override {
        clock.install();
        host.setGeometry(100, 100, 300, 200);
        boton = new Boton(&host);
        boton->setGeometry(50, 50, 100, 57);
        boton->setBackColor(0x808080);
        registra(boton);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        boton->clearFocus(); // the window gave it the focus, which lights it
        log.clear();
    }

    // Mouse lines carry just the button number, 1 left, 2 right, 4 middle, and leave out shift and
    // position. Key lines carry the key code and then the shift state, as in "KeyDown 65 1".
    void registra(Boton* b) {
        QObject::connect(b, &Boton::Click, [this] { log << "Click"; });
        QObject::connect(b, &Boton::KeyDown,
                         [this](int k, int s) { log << QStringLiteral("KeyDown %1 %2").arg(k).arg(s); });
        QObject::connect(b, &Boton::KeyPress, [this](int k) { log << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(b, &Boton::KeyUp,
                         [this](int k, int s) { log << QStringLiteral("KeyUp %1 %2").arg(k).arg(s); });
        QObject::connect(b, &Boton::MouseDown, [this](int bt, int, float, float) {
            log << QStringLiteral("MouseDown %1").arg(bt);
        });
        QObject::connect(b, &Boton::MouseMove, [this](int bt, int, float, float) {
            log << QStringLiteral("MouseMove %1").arg(bt);
        });
        QObject::connect(b, &Boton::MouseUp,
                         [this](int bt, int, float, float) { log << QStringLiteral("MouseUp %1").arg(bt); });
        QObject::connect(b, &Boton::Resize, [this] { log << "Resize"; });
        QObject::connect(b, &Boton::CursorIn, [this] { log << "CursorIn"; });
        QObject::connect(b, &Boton::CursorOut, [this] { log << "CursorOut"; });
        QObject::connect(b, &Boton::Tiempo, [this] { log << "Tiempo"; });
    }

    // Taking empties the log, so calling it twice in a row gives an empty second list.
    QStringList take() {
        QStringList l = log;
        log.clear();
        return l;
    }

    // Grey of the face at the centre column (the bands of a grey button are grey).
    int gris(int fila) const { return qRed(boton->Superficie().pixel(50, fila)); }
    // Row 5 shows band 8 raised and band 7 sunken: 149 raised, 171 raised and lit, 111 sunk and lit.
    QString aspecto() const {
        // The three greys hold for back colour 0x808080 at a height of 57. Any other value comes
        // back as "? n", so a failed comparison shows the pixel that was found.
        switch (gris(5)) {
        case 149:
            return "raised";
        case 171:
            return "lit";
        case 111:
            return "sunk";
        default:
            return QStringLiteral("? %1").arg(gris(5));
        }
    }

    const QPoint dentro{50, 28};
    // With the button at (50, 50) this is (10, 10) in the window.
    const QPoint fuera{-40, -40}; // over the window, away from the button

    VirtualClock clock; // outlives the button's hover watch
    FakePointer pointer;
    QWidget host;
    // Belongs to host as its child. A test may delete it sooner, since a QObject takes itself off
    // its parent when it is destroyed.
    Boton* boton = nullptr;
    QStringList log;
};

} // namespace

TEST(BotonNuevo, HasTheDefaultsOfANewControl) {
    Boton b;
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(b.Caption(), QStringLiteral("Botón"));
    EXPECT_EQ(b.BorderWidth(), 2);
    EXPECT_EQ(b.BorderColor(), 0x808080u);
    EXPECT_EQ(b.RoundSize(), 20);
    EXPECT_EQ(b.Light(), 45);
    EXPECT_EQ(b.Roundness3D(), 20);
    EXPECT_TRUE(b.CreateRegion());
    EXPECT_TRUE(b.HorzAlignment());
    EXPECT_TRUE(b.Enabled());
    EXPECT_FALSE(b.Default());
    EXPECT_FALSE(b.Cancel());
    EXPECT_EQ(b.BackColorOriginal(), 0x8000000Fu);
    // The stored code is a system colour, so the colour read back follows the application palette
    // and cannot be a fixed number here.
    EXPECT_EQ(b.BackColor(), vb(pal.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(b.ForeColor(), vb(pal.color(QPalette::Active, QPalette::ButtonText)));
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_TRUE(b.WriteProperties().isEmpty()); // nothing differs from the defaults
}

TEST(BotonNuevo, SystemBackColourKeepsItsCodeAndReadsAsRgb) {
    Boton b;
    b.setBackColor(0x80000005);
    EXPECT_EQ(b.BackColorOriginal(), 0x80000005u);
    EXPECT_EQ(b.BackColor(), vb(QGuiApplication::palette().color(QPalette::Active, QPalette::Base)));
    // A second system code replaces the first one, and the translated colour changes with it.
    b.setBackColor(0x8000000F);
    EXPECT_EQ(b.BackColorOriginal(), 0x8000000Fu);
    EXPECT_EQ(b.BackColor(), vb(QGuiApplication::palette().color(QPalette::Active, QPalette::Button)));
}

TEST_F(BotonTest, PressDragOutAndReleaseGivesNoClick) {
    EXPECT_EQ(aspecto(), "raised");
    pointer.press(boton, dentro);
    EXPECT_EQ(aspecto(), "sunk");
    // The button still gets the move while held, although the pointer is outside; it rises but the
    // press is not forgotten.
    pointer.move(boton, fuera, Qt::LeftButton);
    EXPECT_EQ(aspecto(), "raised");
    pointer.release(boton, fuera);
    EXPECT_EQ(take(), (QStringList{"MouseDown 1", "MouseMove 1", "MouseUp 1"}));
    EXPECT_EQ(aspecto(), "raised");
}

TEST_F(BotonTest, DraggingBackInBeforeReleaseClicksBeforeMouseUp) {
    pointer.press(boton, dentro);
    pointer.move(boton, fuera, Qt::LeftButton);
    pointer.move(boton, dentro, Qt::LeftButton);
    EXPECT_EQ(aspecto(), "sunk");
    // The release counts as a click because the pointer is back inside, and Click comes before
    // MouseUp. A handler of MouseUp can rely on Click having run.
    pointer.release(boton, dentro);
    EXPECT_EQ(take(), (QStringList{"MouseDown 1", "MouseMove 1", "MouseMove 1", "Click", "MouseUp 1"}));
    EXPECT_EQ(aspecto(), "lit");
}

TEST_F(BotonTest, OtherButtonsNeitherClickNorChangeTheLook) {
    // The whole surface is compared, so lighting up would fail the test as well as sinking.
    const QImage antes = boton->Superficie();
    for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        pointer.press(boton, dentro, b);
        pointer.move(boton, {60, 30}, b);
        pointer.release(boton, dentro, b);
        EXPECT_EQ(boton->Superficie(), antes);
    }
    EXPECT_EQ(take(), (QStringList{"MouseDown 2", "MouseMove 2", "MouseUp 2", "MouseDown 4", "MouseMove 4",
                                   "MouseUp 4"}));
    EXPECT_FALSE(boton->hasFocus());
}

TEST_F(BotonTest, SpaceSinksOnPressAndClicksOnRelease) {
    boton->setFocus();
    QTest::keyPress(boton, Qt::Key_Space);
    EXPECT_EQ(aspecto(), "sunk");
    // KeyPress follows KeyDown at once; the click waits for the release.
    EXPECT_EQ(take(), (QStringList{"KeyDown 32 0", "KeyPress 32"}));
    QTest::keyRelease(boton, Qt::Key_Space);
    EXPECT_EQ(take(), (QStringList{"Click", "KeyUp 32 0"}));
    EXPECT_EQ(aspecto(), "lit");
}

TEST_F(BotonTest, OtherKeysRaiseKeyEventsOnly) {
    boton->setFocus();
    // QTest presses and releases Shift around the letter, which gives the two lines with code 16.
    // When Shift goes up the state is already 0.
    QTest::keyClick(boton, 'A', Qt::ShiftModifier);
    EXPECT_EQ(take(),
              (QStringList{"KeyDown 16 1", "KeyDown 65 1", "KeyPress 65", "KeyUp 65 1", "KeyUp 16 0"}));
    // F5 produces no character, so there is no KeyPress between its KeyDown and KeyUp.
    QTest::keyClick(boton, Qt::Key_F5);
    EXPECT_EQ(take(), (QStringList{"KeyDown 116 0", "KeyUp 116 0"}));
    EXPECT_EQ(aspecto(), "lit"); // the focus lights it; no key sinks it
}

TEST_F(BotonTest, EnterClicksOnlyTheDefaultButtonAndEscOnlyTheCancelButton) {
    auto* campo = new QLineEdit(&host);
    campo->setGeometry(10, 150, 100, 25);
    campo->show();
    // Enter on a button that is not the default does nothing even when that button has the focus,
    // and the keypad's Enter counts like Return. The two roles do not mix: Escape leaves a default
    // button alone, Return a cancel button.
    const struct {
        Qt::Key tecla;
        bool esDefault, esCancel;
        bool click;
    } casos[] = {
        {Qt::Key_Return, false, false, false}, {Qt::Key_Return, true, false, true},
        {Qt::Key_Enter, true, false, true},    {Qt::Key_Return, false, true, false},
        {Qt::Key_Escape, false, false, false}, {Qt::Key_Escape, false, true, true},
        {Qt::Key_Escape, true, false, false},
    };
    for (const auto& c : casos) {
        boton->setDefault(c.esDefault);
        boton->setCancel(c.esCancel);
        // From another field of the window and from the button itself: one Click at most.
        for (QWidget* foco : {static_cast<QWidget*>(campo), static_cast<QWidget*>(boton)}) {
            foco->setFocus();
            QTest::keyClick(foco, c.tecla);
            // Only clicks are counted, as the other key events may differ with the focus. take()
            // also clears the log for the next focus holder.
            EXPECT_EQ(take().count("Click"), c.click ? 1 : 0)
                << "key " << c.tecla << " default " << c.esDefault << " cancel " << c.esCancel << " focus on "
                << (foco == boton ? "button" : "field");
        }
    }
}

TEST_F(BotonTest, DefaultButtonRaisesKeyDownClickKeyUpWithCode13) {
    boton->setDefault(true);
    auto* campo = new QLineEdit(&host);
    campo->show();
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Return);
    // The key was sent to the text field, yet the button reports it as its own, with Click between
    // the two key events and no KeyPress.
    EXPECT_EQ(take(), (QStringList{"KeyDown 13 0", "Click", "KeyUp 13 0"}));
}

// Alt and the caption's access key reach the button from anywhere in its window: KeyDown and
// KeyUp with the letter's code and no shift; a letter is no clicking key, so no Click, unless
// the access key is one (Enter on the default button).
TEST_F(BotonTest, AccessKeyRaisesKeyDownAndKeyUpWithItsCode) {
    boton->setCaption(QStringLiteral("&Aceptar"));
    auto* campo = new QLineEdit(&host);
    campo->show();
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(take(), (QStringList{"KeyDown 65 0", "KeyUp 65 0"}));
    // lower-case in the caption, the upper-case code
    boton->setCaption(QString::fromUtf8("Año (&ñ)"));
    // The caption has a small ñ, while 209 is the code of the capital Ñ.
    QTest::keyClick(campo, Qt::Key_Ntilde, Qt::AltModifier);
    EXPECT_EQ(take(), (QStringList{"KeyDown 209 0", "KeyUp 209 0"}));
    // a changed caption lets the old key go; a disabled button hears none
    QTest::keyClick(campo, Qt::Key_A, Qt::AltModifier);
    boton->setCaption(QStringLiteral("&Cancelar"));
    boton->setEnabled(false);
    QTest::keyClick(campo, Qt::Key_C, Qt::AltModifier);
    // Covers two keys at once: Alt+A, sent while the caption was "Año (&ñ)", and Alt+C, sent while
    // the button was disabled.
    EXPECT_TRUE(take().isEmpty());
    boton->setEnabled(true);
    // Enabling brings the access key back without setting the caption again.
    QTest::keyClick(campo, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(take(), (QStringList{"KeyDown 67 0", "KeyUp 67 0"}));
}

TEST_F(BotonTest, OneDefaultAndOneCancelButtonPerWindow) {
    auto* otro = new Boton(&host);
    otro->setDefault(true);
    otro->setCancel(true);
    // Taking the default role removes it from the other button in the window but leaves that
    // button its cancel role, which goes separately.
    boton->setDefault(true);
    EXPECT_FALSE(otro->Default());
    EXPECT_TRUE(otro->Cancel());
    boton->setCancel(true);
    EXPECT_FALSE(otro->Cancel());
}

TEST_F(BotonTest, KeyPressedElsewhereAndReleasedOnTheButtonDoesNotClick) {
    auto* campo = new QLineEdit(&host);
    campo->show();
    campo->setFocus();
    QTest::keyPress(campo, Qt::Key_Space);
    boton->setFocus(); // the focus moves while the key is down
    // The button saw no KeyDown, so it was not sunk and the release is just a KeyUp. Otherwise a
    // space typed in a field could click a button that gets the focus in the meantime.
    QTest::keyRelease(boton, Qt::Key_Space);
    EXPECT_EQ(take(), (QStringList{"KeyUp 32 0"}));
}

TEST_F(BotonTest, CursorInOncePerVisitAndCursorOutWithin100Ms) {
    pointer.move(boton, dentro);
    EXPECT_EQ(take(), (QStringList{"CursorIn", "MouseMove 0"}));
    EXPECT_EQ(aspecto(), "lit");
    clock.advance(30);
    // A second move within the same visit gives MouseMove but no new CursorIn.
    pointer.move(boton, {60, 30});
    clock.advance(500); // still over it: the watch finds it there
    EXPECT_EQ(take(), (QStringList{"MouseMove 0"}));

    pointer.placeAt(&host, {5, 5}); // left at 530 ms; the next look is at 600 ms
    // The clock stands at 30 + 500 + 69 = 599 ms, one short of the look at 600 ms, so nothing may
    // have been reported yet.
    clock.advance(69);
    EXPECT_TRUE(take().isEmpty());
    clock.advance(1);
    EXPECT_EQ(take(), (QStringList{"CursorOut"}));
    EXPECT_EQ(aspecto(), "raised");
    clock.advance(1000);
    EXPECT_TRUE(take().isEmpty()); // the watch stopped

    pointer.move(boton, dentro);
    EXPECT_EQ(take(), (QStringList{"CursorIn", "MouseMove 0"}));
}

TEST_F(BotonTest, CornersCutByTheShapeAreOutside) {
    // The point (1, 1) is inside the button's rectangle but outside its rounded shape; (1, 28), in
    // the same column at half height, is inside both.
    const QPoint esquina = boton->mapToGlobal(QPoint(1, 1));
    EXPECT_FALSE(zumbel::Util::CursorSobreVentana(boton, esquina));
    EXPECT_TRUE(zumbel::Util::CursorSobreVentana(boton, boton->mapToGlobal(dentro)));
    EXPECT_TRUE(zumbel::Util::CursorSobreVentana(boton, boton->mapToGlobal(QPoint(1, 28))));

    pointer.move(boton, dentro);
    // The pointer is still within the rectangle, and CursorOut comes all the same: the watch goes
    // by the shape.
    pointer.placeAt(boton, {1, 1});
    clock.advance(100);
    EXPECT_EQ(take(), (QStringList{"CursorIn", "MouseMove 0", "CursorOut"}));

    boton->setCreateRegion(false); // rectangular: the corner is the button's
    EXPECT_TRUE(zumbel::Util::CursorSobreVentana(boton, esquina));
}

TEST_F(BotonTest, LeavingWhileHeldClearsBothStatesAtTheNextLook) {
    pointer.move(boton, dentro);
    pointer.press(boton, dentro);
    EXPECT_EQ(aspecto(), "sunk");
    pointer.placeAt(&host, {5, 5}); // no move event reaches the button
    clock.advance(100);
    EXPECT_EQ(aspecto(), "raised");
    // The press was dropped when the watch found the pointer gone, so the release gives MouseUp
    // without Click.
    pointer.release(boton, fuera);
    EXPECT_EQ(take(), (QStringList{"CursorIn", "MouseMove 0", "MouseDown 1", "CursorOut", "MouseUp 1"}));
}

TEST_F(BotonTest, FaceRowsFollowTheBands) {
    // With a border, row 0 would show the border's grey instead of the first band.
    boton->setBorderWidth(0);
    boton->setCaption("");
    // Row 0 is band 0, row 28 the flat middle, row 56 the last band that lands on it.
    EXPECT_EQ(gris(0), 173);
    EXPECT_EQ(gris(28), 119);
    EXPECT_EQ(gris(56), 71);
    pointer.press(boton, dentro); // lit and sunk: drawn bottom-up from 195
    // Sunk, the shading turns over: dark at the top and light at the bottom, 90 to 189, where the
    // raised face went from 173 down to 71.
    EXPECT_EQ(gris(0), 90);
    EXPECT_EQ(gris(28), 141);
    EXPECT_EQ(gris(56), 189);
}

TEST_F(BotonTest, BorderOffsetsOnTheImage) {
    // On a grey face a band could itself be (128, 128, 128) and pass for border. This colour has
    // three different channels.
    boton->setBackColor(0x605040);
    // Takes a fresh surface at each call, so it follows the width set last.
    const auto borde = [&](int x, int y) { return boton->Superficie().pixel(x, y) == qRgb(128, 128, 128); };
    // Two pixels wide on the outline from (1, 1) to (98, 55): the pen covers the column and
    // row before the outline, so the right and bottom edges keep one column and row of face.
    boton->setBorderWidth(2);
    for (const int x : {0, 1, 97, 98})
        EXPECT_TRUE(borde(x, 28)) << x;
    for (const int x : {2, 96, 99})
        EXPECT_FALSE(borde(x, 28)) << x;
    for (const int y : {0, 1, 54, 55})
        EXPECT_TRUE(borde(50, y)) << y;
    for (const int y : {2, 53, 56})
        EXPECT_FALSE(borde(50, y)) << y;
    // One pixel wide from (0, 0) to (98, 55).
    boton->setBorderWidth(1);
    EXPECT_TRUE(borde(0, 28));
    EXPECT_FALSE(borde(1, 28));
    EXPECT_TRUE(borde(98, 28));
    EXPECT_FALSE(borde(99, 28));
    EXPECT_TRUE(borde(50, 0));
    EXPECT_TRUE(borde(50, 55));
    boton->setBorderWidth(0);
    EXPECT_FALSE(borde(0, 28));
    EXPECT_FALSE(borde(98, 28));
}

TEST_F(BotonTest, DisabledCaptionIsDrawnInTheDarkColourPlus50) {
    QFont f = boton->font();
    f.setPixelSize(20);
    f.setBold(true);
    // Without antialiasing the letters are drawn in the exact text colour, so their pixels can be
    // counted by equality.
    f.setStyleStrategy(QFont::NoAntialias);
    boton->setFont(f);
    boton->setCaption("MW");
    boton->setBackColor(0x605040); // dark (19, 35, 51)
    // Counts on the grabbed widget, caption included, and masks out alpha, which may differ
    // between the two colours.
    const auto cuenta = [&](QRgb color) {
        const QImage img = boton->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
        return n;
    };
    const QRgb texto = QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText).rgb();
    // The dark colour (19, 35, 51) with 50 added to each channel: (69, 85, 101), which reads as
    // 0x655545 in ForeColor.
    const QRgb atenuado = qRgb(69, 85, 101);
    EXPECT_GT(cuenta(texto), 20);
    EXPECT_EQ(cuenta(atenuado), 0);

    boton->setEnabled(false);
    EXPECT_EQ(boton->ForeColor(), 0x655545u);
    EXPECT_GT(cuenta(atenuado), 20);
    EXPECT_EQ(cuenta(texto), 0);

    // The dimmed colour is not stored over the text colour; enabling shows the former one again.
    boton->setEnabled(true);
    EXPECT_EQ(boton->ForeColor(), vb(QColor(texto)));
    EXPECT_GT(cuenta(texto), 20);
}

TEST_F(BotonTest, DisabledButtonIgnoresKeysAndDefaultRole) {
    boton->setDefault(true);
    boton->setEnabled(false);
    auto* campo = new QLineEdit(&host);
    campo->show();
    campo->setFocus();
    // Three ways in are tried: the default role through another field, a key sent straight to the
    // button, and a mouse click on it. None may leave even a KeyDown or MouseDown in the log.
    QTest::keyClick(campo, Qt::Key_Return);
    QTest::keyClick(boton, Qt::Key_Space);
    QTest::mouseClick(boton, Qt::LeftButton, {}, dentro);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(BotonTest, PictureMovesTheCaptionAsideAndNothingHidesIt) {
    // Kept to show that removing the picture puts the caption back in exactly this place.
    const QRect centrado = boton->RectCaption();
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::red);
    boton->setPicture(dibujo);
    ASSERT_FALSE(boton->RectPicture().isNull());
    EXPECT_EQ(boton->RectPicture().size(), QSize(16, 16));
    // With horizontal alignment, as by default, the picture stands to the left of the caption.
    EXPECT_GT(boton->RectCaption().left(), boton->RectPicture().right());
    const QImage img = boton->grab().toImage();
    EXPECT_EQ(img.pixel(boton->RectPicture().center()), qRgb(255, 0, 0));

    boton->setHorzAlignment(false); // picture above the caption
    EXPECT_LT(boton->RectPicture().bottom(), boton->RectCaption().top());

    boton->setPicture(QPixmap());
    EXPECT_TRUE(boton->RectPicture().isNull());
    EXPECT_EQ(boton->RectCaption(), centrado);
    EXPECT_NE(boton->grab().toImage().pixel(50, 28), qRgb(255, 0, 0));
}

TEST_F(BotonTest, PressMovesCaptionOnePixel) {
    const QRect arriba = boton->RectCaption();
    pointer.press(boton, dentro);
    EXPECT_EQ(boton->RectCaption(), arriba.translated(1, 1));
    pointer.release(boton, dentro);
    EXPECT_EQ(boton->RectCaption(), arriba);
}

TEST_F(BotonTest, ResizeIsAnnouncedAndTheShapeFollows) {
    boton->resize(200, 40);
    EXPECT_EQ(take(), (QStringList{"Resize"}));
    // The mask spans the new size to its edges, yet its corner is cut: (0, 0) is out, while (100,
    // 0), halfway along the top, is in.
    EXPECT_EQ(boton->mask().boundingRect(), QRect(0, 0, 200, 40));
    EXPECT_FALSE(boton->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(boton->mask().contains(QPoint(100, 0)));
    EXPECT_EQ(boton->Superficie().size(), QSize(200, 40));
}

TEST_F(BotonTest, AHandlerMayDestroyTheButton) {
    // Connected after the logging handler and so run after it, which is why "Click" still reaches
    // the log. The button must touch nothing of itself once Click returns, hence no MouseUp in the
    // list.
    QObject::connect(boton, &Boton::Click, [this] { delete boton; });
    pointer.press(boton, dentro);
    QPointer<Boton> vigilado(boton);
    pointer.release(boton, dentro);
    EXPECT_TRUE(vigilado.isNull());
    EXPECT_EQ(take(), (QStringList{"MouseDown 1", "Click"}));
}

TEST_F(BotonTest, PropertiesRoundTripThroughTheBag) {
    Boton b;
    EXPECT_TRUE(b.WriteProperties().isEmpty());
    // Setting a property to its default value leaves it out of the bag, just as if it had not been
    // set.
    b.setCaption(QStringLiteral("Botón"));
    EXPECT_FALSE(b.WriteProperties().contains("Caption"));

    b.setCaption("&SALIR");
    b.setBackColor(0x8000000F);
    b.setForeColor(0x000000FF);
    b.setRoundSize(30);
    b.setLight(60);
    b.setRoundness3D(35);
    b.setBorderColor(0x00FF0000);
    b.setBorderWidth(3);
    b.setCreateRegion(false);
    b.setHorzAlignment(false);
    b.setToolTipText("Leave");
    b.setMousePointer(11);
    b.setEnabled(false); // saved while disabled: the colour as assigned is kept
    const zumbel::PropertyBag bag = b.WriteProperties();
    // 0x8000000F is the default back colour, so it is left out although it was assigned above.
    EXPECT_FALSE(bag.contains("BackColor"));
    // ForeColor() would give the dimmed colour here; the bag has to hold 0xFF, or loading it would
    // make the dimming permanent.
    EXPECT_EQ(bag.value("ForeColor").toLongLong(), 0xFF);

    Boton c;
    c.ReadProperties(bag);
    EXPECT_EQ(c.Caption(), "&SALIR");
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(c.RoundSize(), 30);
    EXPECT_EQ(c.Light(), 60);
    EXPECT_EQ(c.Roundness3D(), 35);
    EXPECT_EQ(c.BorderColor(), 0x00FF0000u);
    EXPECT_EQ(c.BorderWidth(), 3);
    EXPECT_FALSE(c.CreateRegion());
    EXPECT_FALSE(c.HorzAlignment());
    EXPECT_EQ(c.ToolTipText(), "Leave");
    EXPECT_EQ(c.MousePointer(), 11);
    EXPECT_EQ(c.BackColorOriginal(), 0x8000000Fu);
    EXPECT_EQ(c.BackColor(), 0x8000000Fu); // loaded: the stored value, untranslated
    c.setEnabled(true);
    EXPECT_EQ(c.ForeColor(), 0x000000FFu);
    // Saving what was loaded gives the same bag, less "Enabled", which is back at its default of
    // true.
    EXPECT_EQ(c.WriteProperties(), [&] {
        auto b2 = bag;
        b2.remove("Enabled");
        return b2;
    }());

    // Items absent from the bag read as their defaults.
    c.ReadProperties({});
    EXPECT_EQ(c.Caption(), QStringLiteral("Botón"));
    EXPECT_EQ(c.BorderWidth(), 2);
    EXPECT_TRUE(c.WriteProperties().isEmpty());
}

TEST_F(BotonTest, ScreenshotOfButtonStates) {
    // One button per look, on a plain background, so the shape and shading can be checked by eye.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(40, 70, 110));
    panel.setPalette(pal);
    panel.setGeometry(420, 100, 560, 230);
    const struct {
        const char* caption;
        ColorVB back;
        QRect geometry;
    } botones[] = {
        {"&Aceptar", 0x8000000F, {20, 20, 120, 45}},   {"Encima", 0x00B09070, {160, 20, 120, 45}},
        {"Pulsado", 0x00B09070, {300, 20, 120, 45}},   {"Inactivo", 0x00B09070, {440, 20, 100, 45}},
        {"ENTRADA", 0x0000A000, {20, 90, 160, 60}},    {"SALIDA", 0x000000C0, {200, 90, 160, 60}},
        {"Tara", 0x00C06020, {380, 90, 160, 60}},      {"Con dibujo", 0x0080C0E0, {20, 165, 160, 50}},
        {"Pastilla", 0x00B0B0B0, {200, 165, 160, 50}}, {"Recto", 0x00D0D0D0, {380, 165, 160, 50}},
    };
    QList<Boton*> b;
    for (const auto& d : botones) {
        auto* x = new Boton(&panel);
        x->setGeometry(d.geometry);
        x->setCaption(QString::fromUtf8(d.caption));
        x->setBackColor(d.back);
        b << x;
    }
    // The buttons ENTRADA, SALIDA and Tara get large bold white captions.
    for (int i = 4; i < 7; ++i) {
        QFont f = b[i]->font();
        f.setBold(true);
        f.setPointSize(12);
        b[i]->setFont(f);
        b[i]->setForeColor(0x00FFFFFF);
    }
    QPixmap icono(24, 24);
    icono.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // button takes it.
        QPainter p(&icono);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(2, 2, 20, 20);
    }
    b[7]->setPicture(icono);
    b[8]->setRoundSize(50); // corners as large as the height: a pill
    b[9]->setCreateRegion(false);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The second button is hovered, the third pressed and the fourth disabled. Time stands still
    // until the picture is taken, so the second keeps its lit look although the pointer has moved
    // on to the third.
    pointer.move(b[1], {60, 22});
    pointer.press(b[2], {60, 22});
    b[3]->setEnabled(false);

    const QString path = saveScreenshot(&panel, "roundbutton_states");
    ASSERT_FALSE(path.isEmpty());
    // The checks read the saved file back, so they also cover the writing of the picture.
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    const QColor fondo(40, 70, 110);
    for (Boton* x : b) {
        const QRect g = x->geometry();
        // The corners show the background unless the button is rectangular; the middle is face.
        EXPECT_EQ(QColor(img.pixel(g.topLeft())) == fondo, x->CreateRegion()) << x->Caption().toStdString();
        EXPECT_NE(QColor(img.pixel(g.left() + 5, g.center().y())), fondo) << x->Caption().toStdString();
    }
    // Shaded: lighter at the top than at the bottom, darker still when sunk.
    const QRect g0 = b[0]->geometry();
    // Points 8 pixels in from the left keep clear of the caption, and 4 pixels from the top and
    // bottom keep clear of the border.
    EXPECT_GT(qGray(img.pixel(g0.left() + 8, g0.top() + 4)),
              qGray(img.pixel(g0.left() + 8, g0.bottom() - 4)));
    const QRect g2 = b[2]->geometry();
    // The pressed button is shaded the other way, darker at the top than at the bottom.
    EXPECT_LT(qGray(img.pixel(g2.left() + 8, g2.top() + 4)),
              qGray(img.pixel(g2.left() + 8, g2.bottom() - 4)));
    clock.advance(100); // the hover watch looks once more before the clock goes
}
