/*
 * Exercises the small modal window that edits one line of text over an editor. EditarEllo blocks,
 * returns true on Enter and only then writes the line back to the caller's string; Escape or an
 * outside close returns false and leaves it alone. The tests run it through a ModalBox, whose
 * lambda works on the open window, and check the result after the call returns. They also pin down
 * how the length limit treats text that is already too long, and where the window is placed.
 */
#include "printing/forms/edunalin.h"
#include "startup/catalogotextos.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EdUnaLinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        // A known position makes the global point used for placing the window predictable.
        editor.setGeometry(50, 40, 700, 500);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    // Windows waiting for a deferred delete are destroyed here, while the editor that is their
    // parent still exists, and do not linger into the next test.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the window, runs mientras on it and returns what EditarEllo answered. The lambda has
    // to close the window by a key, as the answer depends on which one.
    bool editar(bool nva, int lon, QString& s, const std::function<void(EdUnaLin*)>& mientras,
                QPoint punto = QPoint(30, 20)) {
        bool r = false;
        ModalBox().run([&] { r = EdUnaLin::EditarEllo(nva, lon, s, &editor, punto); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<EdUnaLin*>(w);
                           ASSERT_NE(f, nullptr);
                           mientras(f);
                       });
        return r;
    }

    QWidget editor;
};

TEST_F(EdUnaLinTest, TheCaptionTellsANewLineFromAnEditedOne) {
    QString s;
    editar(true, 10, s, [](EdUnaLin* f) {
        EXPECT_EQ(f->lbl->text(), QStringLiteral("Nueva línea"));
        ModalBox::key(f, Qt::Key_Escape);
    });
    editar(false, 10, s, [](EdUnaLin* f) {
        EXPECT_EQ(f->lbl->text(), QStringLiteral("Edición de línea"));
        // The window is sized in characters, which only works when they share one width.
        EXPECT_TRUE(QFontInfo(f->Entrada->font()).fixedPitch());
        saveScreenshot(f, QStringLiteral("EdUnaLin"));
        ModalBox::key(f, Qt::Key_Escape);
    });
}

TEST_F(EdUnaLinTest, EnterConfirmsAndEscapeCancels) {
    QString s;
    // An empty line is a valid answer: the result is true and the string stays empty.
    EXPECT_TRUE(editar(true, 20, s, [](EdUnaLin* f) { ModalBox::key(f, Qt::Key_Return); }));
    EXPECT_EQ(s, QString());

    s = QStringLiteral("antes");
    EXPECT_FALSE(editar(false, 20, s, [](EdUnaLin* f) {
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("antes"));
        QTest::keyClicks(f->Entrada, QStringLiteral(" y mas"));
        ModalBox::key(f, Qt::Key_Escape);
    }));
    EXPECT_EQ(s, QStringLiteral("antes"));

    EXPECT_TRUE(editar(false, 20, s, [](EdUnaLin* f) {
        QTest::keyClicks(f->Entrada, QStringLiteral(" y luego"));
        f->lbl->setFocus(); // Enter answers from anywhere on the window
        QTest::keyClick(f, Qt::Key_Enter);
    }));
    EXPECT_EQ(s, QStringLiteral("antes y luego"));

    bool seguia = false;
    s = QStringLiteral("igual");
    ModalBox box;
    bool r = true;
    // The lambda types but does not close, so the box finds the window still open, reports that
    // with true and closes it. Such a close counts as a cancel, and the typed x is lost.
    seguia = box.run(
        [&] { r = EdUnaLin::EditarEllo(true, 20, s, &editor, QPoint()); },
        [](QWidget* w) { QTest::keyClicks(static_cast<EdUnaLin*>(w)->Entrada, QStringLiteral("x")); });
    EXPECT_TRUE(seguia);
    EXPECT_FALSE(r) << "closed by the system";
    EXPECT_EQ(s, QStringLiteral("igual"));
}

TEST_F(EdUnaLinTest, TheLengthLimitsTypingButNotTheTextGiven) {
    QString s;
    EXPECT_TRUE(editar(true, 5, s, [](EdUnaLin* f) {
        // The sixth character is dropped, with the first five kept.
        QTest::keyClicks(f->Entrada, QStringLiteral("123456"));
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("12345"));
        ModalBox::key(f, Qt::Key_Return);
    }));
    EXPECT_EQ(s, QStringLiteral("12345"));

    s = QStringLiteral("abcdefgh");
    // Eight characters are given against a limit of 5. An edit beyond the limit passes only if it
    // does not lengthen the text: deleting to 7 is accepted, typing back to 8 is not, and
    // replacing one character keeps 7 and is accepted.
    EXPECT_TRUE(editar(false, 5, s, [](EdUnaLin* f) {
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("abcdefgh")) << "shown whole";
        QTest::keyClicks(f->Entrada, QStringLiteral("i"));
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("abcdefgh"));
        QTest::keyClick(f->Entrada, Qt::Key_Backspace);
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("abcdefg"));
        QTest::keyClicks(f->Entrada, QStringLiteral("h"));
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("abcdefg")) << "no growing back past the limit";
        // a selected character can be typed over
        f->Entrada->setSelection(0, 1);
        QTest::keyClicks(f->Entrada, QStringLiteral("Z"));
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("Zbcdefg"));
        ModalBox::key(f, Qt::Key_Return);
    }));
    EXPECT_EQ(s, QStringLiteral("Zbcdefg"));

    s = QStringLiteral("ab");
    EXPECT_TRUE(editar(false, 5, s, [](EdUnaLin* f) {
        // Pasting 5 characters after 2 would make 7, and the whole paste is refused, not cut to
        // fit. The next one makes exactly 5 and goes in.
        QApplication::clipboard()->setText(QStringLiteral("cdefg"));
        f->Entrada->paste();
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("ab")) << "a paste past the limit is refused";
        QApplication::clipboard()->setText(QStringLiteral("cde"));
        f->Entrada->paste();
        EXPECT_EQ(f->Entrada->text(), QStringLiteral("abcde"));
        ModalBox::key(f, Qt::Key_Return);
    }));
    EXPECT_EQ(s, QStringLiteral("abcde"));
}

TEST_F(EdUnaLinTest, TheWindowFollowsThePointAndTheLength) {
    for (const int lon : {5, 40}) {
        SCOPED_TRACE(lon);
        QString s;
        const QPoint punto(120, 75);
        editar(
            true, lon, s,
            [&](EdUnaLin* f) {
                const QPoint p = editor.mapToGlobal(punto);
                const int margen = f->Entrada->x();
                // The margin is subtracted so that the text box, not the window edge, lines up
                // with the point, 4 pixels to its right. With the editor at (50, 40) and the point
                // (120, 75), the global point is (170, 115) and the top is 171.
                EXPECT_EQ(f->frameGeometry().topLeft(), QPoint(p.x() - margen + 4, p.y() + 56));
                const int anchoCaja =
                    QFontMetrics(f->Entrada->font()).horizontalAdvance(QString(lon, QLatin1Char('0'))) + 24;
                EXPECT_EQ(f->Entrada->width(), anchoCaja);
                EXPECT_EQ(f->width(), anchoCaja + 2 * margen);
                ModalBox::key(f, Qt::Key_Escape);
            },
            punto);
    }
}

} // namespace
