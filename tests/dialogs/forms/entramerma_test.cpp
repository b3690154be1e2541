/*
 * Drives the real EntraMerma window, which edits a value held in tenths: 25 is shown as 2.5, and
 * 12.3 comes back as 123. Each test opens it through the fixture's accion, which blocks in
 * EntraMerma::Accion while a callback types into the shown window, and then checks the answer and
 * X. The number separators are shared by the whole program, so the fixture sets them before each
 * test and puts them back afterwards.
 */
#include "compat/trebuc/vbformat.h"
#include "dialogs/forms/entramerma.h"
#include "startup/catalogotextos.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"
#include "ui/toolkit/transparencia.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EntraMermaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        decimal = trebuc::Vb::separadorDecimal();
        miles = trebuc::Vb::separadorMiles();
        trebuc::Vb::setSeparadores('.', ',');
    }
    // Windows queued for deletion are destroyed here, because no event loop runs between tests to
    // do it.
    void TearDown() override {
        trebuc::Vb::setSeparadores(decimal, miles);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Accion does not return until the window is closed, so the checks have to run inside
    // mientras. X is passed by reference and is read by the tests after the call.
    bool accion(int16_t& X, const std::function<void(EntraMerma*)>& mientras, int altoPanel = 100) {
        bool r = false;
        ModalBox().run([&] { r = EntraMerma::Accion(X, altoPanel); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<EntraMerma*>(w);
                           ASSERT_NE(f, nullptr);
                           mientras(f);
                       });
        return r;
    }
    // Replaces the box's text by typing, as the operator does on the selected value.
    static void teclear(EntraMerma* f, const QString& texto) {
        f->txMma->selectAll();
        QTest::keyClicks(f->txMma, texto);
    }

    QChar decimal, miles;
};

TEST_F(EntraMermaTest, TheValueIsShownAndATypedOneAccepted) {
    int16_t X = 25;
    EXPECT_TRUE(accion(X, [](EntraMerma* f) {
        EXPECT_EQ(f->txMma->text(), QStringLiteral("2.5"));
        EXPECT_TRUE(f->txMma->hasFocus());
        EXPECT_EQ(f->txMma->selectedText(), QStringLiteral("2.5"));
        saveScreenshot(f, QStringLiteral("EntraMerma"));
        QTest::keyClicks(f->txMma, QStringLiteral("12.3")); // over the selected value
        QTest::keyClick(f->txMma, Qt::Key_Return);
    }));
    EXPECT_EQ(X, 123);
}

TEST_F(EntraMermaTest, EnterRefusesAnInvalidValueAndEscGivesUp) {
    int16_t X = 25;
    EXPECT_FALSE(accion(X, [](EntraMerma* f) {
        // In order: two decimals, a value above 99.9, an empty box, and a separator without
        // digits.
        for (const char* t : {"12.34", "100", "", "."}) {
            SCOPED_TRACE(t);
            f->txMma->clear();
            QTest::keyClicks(f->txMma, QString::fromLatin1(t));
            QTest::keyClick(f->txMma, Qt::Key_Return);
            EXPECT_TRUE(f->isVisible()) << "stays open, without a message";
            EXPECT_EQ(QApplication::activeModalWidget(), f);
        }
        QTest::keyClick(f->txMma, Qt::Key_Escape);
    }));
    EXPECT_EQ(X, 25) << "untouched when the answer is False";

    // a valid value left with Esc does not reach X either
    EXPECT_FALSE(accion(X, [](EntraMerma* f) {
        teclear(f, QStringLiteral("50"));
        QTest::keyClick(f->txMma, Qt::Key_Escape);
    }));
    EXPECT_EQ(X, 25);
}

// Both ends of the range are accepted, 0 and 99.9 (999 tenths), and a missing leading zero is
// allowed: .5 gives 5. Key_Enter is the keypad key; the other tests use Key_Return.
TEST_F(EntraMermaTest, LimitsOfTheValue) {
    struct Caso {
        const char* texto;
        int16_t X;
    };
    for (const Caso c : {Caso{"0", 0}, Caso{"99.9", 999}, Caso{".5", 5}}) {
        SCOPED_TRACE(c.texto);
        int16_t X = 25;
        EXPECT_TRUE(accion(X, [&](EntraMerma* f) {
            teclear(f, QString::fromLatin1(c.texto));
            QTest::keyClick(f->txMma, Qt::Key_Enter);
        }));
        EXPECT_EQ(X, c.X);
    }
}

TEST_F(EntraMermaTest, NoSignOrLetterGetsIntoTheBox) {
    int16_t X = 0;
    EXPECT_TRUE(accion(X, [](EntraMerma* f) {
        // The comma is the thousands separator here and is dropped like the sign and the letter,
        // which leaves 12.
        teclear(f, QStringLiteral("-1a,2"));
        EXPECT_EQ(f->txMma->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("-5"));
        f->txMma->selectAll();
        f->txMma->paste();
        EXPECT_EQ(f->txMma->text(), QStringLiteral("12")) << "a paste with a sign is refused";
        QApplication::clipboard()->setText(QStringLiteral(".5"));
        // Moves the cursor to the end without selecting, so the paste is added to 12 instead of
        // replacing it.
        f->txMma->end(false);
        f->txMma->paste();
        EXPECT_EQ(f->txMma->text(), QStringLiteral("12.5"));
        // Backspace turns 12.5 into "12.", and Left puts the cursor before the point, so the 3
        // lands there and gives "123.".
        QTest::keyClick(f->txMma, Qt::Key_Backspace); // the editing keys still work
        QTest::keyClick(f->txMma, Qt::Key_Left);
        QTest::keyClicks(f->txMma, QStringLiteral("3"));
        EXPECT_EQ(f->txMma->text(), QStringLiteral("123."));
        teclear(f, QStringLiteral("1.5"));
        QTest::keyClick(f->txMma, Qt::Key_Return);
    }));
    EXPECT_EQ(X, 15);
}

TEST_F(EntraMermaTest, TheDecimalCommaIsReadAndShown) {
    // Set before the window opens, because the initial 25 must already be shown with the comma.
    trebuc::Vb::setSeparadores(',', '.');
    int16_t X = 25;
    EXPECT_TRUE(accion(X, [](EntraMerma* f) {
        EXPECT_EQ(f->SeparadorLocal(), QChar(','));
        EXPECT_EQ(f->txMma->text(), QStringLiteral("2,5"));
        // Only the wrong character is dropped, not the whole text: 12.3 becomes 123.
        teclear(f, QStringLiteral("12.3")); // the point does not get in
        EXPECT_EQ(f->txMma->text(), QStringLiteral("123"));
        teclear(f, QStringLiteral("12,3"));
        QTest::keyClick(f->txMma, Qt::Key_Return);
    }));
    EXPECT_EQ(X, 123);
}

TEST_F(EntraMermaTest, StandsAtTheRightEdgeAboveTheBasePanelShapedByItsPicture) {
    int16_t X = 10;
    accion(
        X,
        [](EntraMerma* f) {
            const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
            const QRect g = f->frameGeometry();
            // The edge is x plus width, because QRect::right() falls one pixel short of it. The
            // bottom edge is worked out the same way, less the panel height of 100 given to
            // Accion.
            EXPECT_EQ(g.x() + g.width(), pantalla.x() + pantalla.width());
            EXPECT_EQ(g.y() + g.height(), pantalla.y() + pantalla.height() - 100);
            EXPECT_EQ(f->size(), f->Pic->pixmap().size()) << "the window takes the picture's size";

            // The expected shape is rebuilt from the picture's own runs of pixels, so the test
            // holds if the picture changes, as long as the corner stays outside and the box
            // inside.
            QRegion esperada;
            const QImage dibujo = f->Pic->pixmap().toImage();
            for (const QRect& r : Transparencia::imageRuns(dibujo, dibujo.width(), dibujo.height(), true))
                esperada += r;
            EXPECT_EQ(f->mask(), esperada);
            EXPECT_FALSE(f->mask().contains(QPoint(0, 0)));
            EXPECT_TRUE(f->mask().contains(f->txMma->geometry().center()));
            EXPECT_TRUE(f->Label1->text().isEmpty()) << "no catalogue group: no caption";
            QTest::keyClick(f->txMma, Qt::Key_Escape);
        },
        100);
}

} // namespace
