// The focus ring on real widgets (offscreen): focus, selection, palette colours, skipping
// hidden boxes and lifting the data panel above the keyboard.
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/qtfieldaccess.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// These are the default FocusSettings colours, since no test sets its own: blue for the text of
// the focused label, yellow behind a focused box that can be edited, cyan behind a focused
// read-only one.
const QColor kBlue(0, 0, 255), kYellow(255, 255, 0), kCyan(0, 255, 255);

// A 800 x 600 form whose data panel starts at 300 px; in it four fields, the last one inside
// an inner frame. Field 1 is read-only, field 2 hidden.
struct DataForm {
    // Builds the form and shows it before a test body runs. Each widget and the ring get a Qt
    // parent, so destroying form frees them all and the raw pointers need no delete.
    DataForm() {
        form.setGeometry(0, 0, 800, 600);
        panel = new QFrame(&form);
        panel->setGeometry(0, 300, 800, 300);
        auto* inner = new QFrame(panel);
        inner->setGeometry(0, 120, 800, 100);
        QWidget* parents[] = {panel, panel, panel, inner};
        // Tops are relative to the parent widget. Box 3 sits at 300 + 120 + 30 = 450 px of the
        // form and ends at 470, which puts it behind the 400 px keyboard edge used further down.
        const int tops[] = {10, 40, 70, 30};
        for (int i = 0; i < 4; ++i) {
            labels[i] = new QLabel(QStringLiteral("Campo %1").arg(i), parents[i]);
            labels[i]->setGeometry(10, tops[i], 100, 20);
            boxes[i] = new QLineEdit(parents[i]);
            boxes[i]->setGeometry(120, tops[i], 100, 20);
            descs[i] = new QLabel(parents[i]);
            descs[i]->setGeometry(230, tops[i], 200, 20);
        }
        boxes[0]->setText(QStringLiteral("000123"));
        boxes[1]->setText(QStringLiteral("ABC"));
        boxes[1]->setReadOnly(true);
        // Hidden explicitly before the form is shown, so form.show() does not bring it back. It is
        // also empty, which makes it a tempting wrong answer for the search for an empty box.
        boxes[2]->hide();
        FocusSettings settings;
        // Settings measure in units of 15 to the pixel, so a 600 px screen is 9000.
        settings.screenHeight = 600 * 15;
        ring = new Enfocar(QtFieldAccess::shared(), settings, &form);
        for (int i = 0; i < 4; ++i)
            ring->CargaCampo(labels[i], boxes[i], descs[i],
                             PasosCampo{1, 1, 0, i == 0 ? int16_t(1) : int16_t(0)});
        // hasFocus() is true only in the active window, so the form is shown, activated and its
        // pending events are handled before a test asks for the focus.
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    // Sends a key through the ring and returns what SaltoFoco leaves in the code: 0 when the ring
    // has used the key, otherwise a code the box may still act on.
    int16_t key(int qtKey) {
        int16_t t = QtFieldAccess::keyCode(qtKey);
        ring->SaltoFoco(t);
        return t;
    }
    QWidget form;
    QFrame* panel;
    QLabel* labels[4];
    QLineEdit* boxes[4];
    QLabel* descs[4];
    Enfocar* ring;
};

TEST(EnfocarWidgets, EnterMovesTheFocusAndTheColours) {
    DataForm f;
    f.ring->BuscaPrimero();
    EXPECT_TRUE(f.boxes[0]->hasFocus());
    EXPECT_EQ(f.boxes[0]->selectedText(), QStringLiteral("000123"));
    EXPECT_EQ(f.labels[0]->palette().color(QPalette::WindowText), kBlue);
    EXPECT_EQ(f.boxes[0]->palette().color(QPalette::Base), kYellow);
    // A QLabel paints no background of its own unless autoFillBackground is on, so the colour and
    // the flag are checked together.
    EXPECT_EQ(f.descs[0]->palette().color(f.descs[0]->backgroundRole()), kYellow);
    EXPECT_TRUE(f.descs[0]->autoFillBackground());

    EXPECT_EQ(f.key(Qt::Key_Return), 0);
    EXPECT_TRUE(f.boxes[1]->hasFocus());
    EXPECT_EQ(f.boxes[1]->palette().color(QPalette::Base), kCyan); // read-only
    const QPalette app = QApplication::palette();
    // The label goes back to the ButtonText colour of the application palette, not to its
    // WindowText.
    EXPECT_EQ(f.labels[0]->palette().color(QPalette::WindowText), app.color(QPalette::ButtonText));
    EXPECT_EQ(f.boxes[0]->palette().color(QPalette::Base), app.color(QPalette::Base));

    EXPECT_EQ(f.key(Qt::Key_Enter), 0); // the hidden box is skipped
    EXPECT_TRUE(f.boxes[3]->hasFocus());
    EXPECT_EQ(f.ring->Posicion(), 3);
    // Down on the last field wraps round to the first.
    EXPECT_EQ(f.key(Qt::Key_Down), 0);
    EXPECT_TRUE(f.boxes[0]->hasFocus());
    // Escape is used up without moving the focus, while a letter comes back as 255 and leaves the
    // focus alone too.
    EXPECT_EQ(f.key(Qt::Key_Escape), 0);
    EXPECT_EQ(f.key(Qt::Key_A), 255);
    EXPECT_TRUE(f.boxes[0]->hasFocus());
}

TEST(EnfocarWidgets, RightArrowLeavesOnlyFromTheEndOfTheText) {
    DataForm f;
    f.ring->setPosicion(0);
    // Placing the caret also drops any selection, so the caret stands at 2 of 6 characters, inside
    // the text.
    f.boxes[0]->setCursorPosition(2);
    EXPECT_EQ(f.key(Qt::Key_Right), 39); // left to the box, which moves its caret
    EXPECT_EQ(f.ring->Posicion(), 0);
    // Start 2 plus length 4 is 6, the length of "000123", so the selection reaches the end and
    // Right may leave.
    f.boxes[0]->setSelection(2, 4); // selected up to the end
    EXPECT_EQ(f.key(Qt::Key_Right), 0);
    EXPECT_EQ(f.ring->Posicion(), 1);
}

// From field 0 the search passes field 1, which holds "ABC", and field 2, which is empty but
// hidden, and stops at field 3.
TEST(EnfocarWidgets, FirstEmptyBoxSkipsHiddenOnes) {
    DataForm f;
    f.ring->setPosicion(0);
    EXPECT_TRUE(f.ring->BuscaPrimeroVacio());
    EXPECT_EQ(f.ring->ControlEnfocado(), f.boxes[3]);
    EXPECT_TRUE(f.boxes[3]->hasFocus());
}

TEST(EnfocarWidgets, PanelRisesAboveTheKeyboardAndComesBack) {
    DataForm f;
    // 200 px of keyboard on a 600 px screen leaves 400 px above it.
    f.ring->CargaParams(f.panel, 200 * 15); // keyboard top edge at 400 px
    f.ring->setPosicion(3);
    EXPECT_EQ(f.panel->y(), 300);
    f.ring->setConTeclado(true);
    EXPECT_TRUE(f.ring->ConTeclado());
    const int bottom = f.boxes[3]->mapTo(&f.form, QPoint(0, 0)).y() + f.boxes[3]->height();
    // The box must end 16 px above the keyboard, at 384. It ends at 470 with the panel at rest, so
    // the panel rises 86 px, from 300 to 214.
    EXPECT_EQ(bottom, 400 - 16);
    // Box 0 ends at 300 + 10 + 20 = 330, clear of the keyboard, so the panel returns to its place.
    f.ring->setPosicion(0);
    EXPECT_EQ(f.panel->y(), 300);
    f.ring->setPosicion(3);
    f.ring->setConTeclado(false);
    EXPECT_EQ(f.panel->y(), 300);
}

TEST(EnfocarWidgets, OtherEditorsTakeTheWholeSelection) {
    QWidget form;
    auto* spin = new QSpinBox(&form);
    spin->setValue(42);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("GRAVA"));
    auto* memo = new QPlainTextEdit(&form);
    memo->setPlainText(QStringLiteral("dos\nlineas"));
    memo->setReadOnly(true);
    auto* plain = new QComboBox(&form);
    plain->addItem(QStringLiteral("uno"));
    // Declared after form and without a parent, so the ring is destroyed before the widgets it
    // points to.
    Enfocar ring(QtFieldAccess::shared(), FocusSettings{});
    for (QWidget* w : {static_cast<QWidget*>(spin), static_cast<QWidget*>(combo), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(plain)})
        ring.CargaCampo(new QLabel(&form), w);
    form.show();
    form.activateWindow();
    QApplication::processEvents();

    ring.setPosicion(0);
    EXPECT_EQ(spin->findChild<QLineEdit*>()->selectedText(), QStringLiteral("42"));
    EXPECT_EQ(spin->palette().color(QPalette::Base), kYellow);
    ring.setPosicion(1);
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("GRAVA"));
    ring.setPosicion(2);
    // QTextCursor gives line breaks in a selection as U+2029, not as a newline, so the expected
    // text is joined with that character.
    EXPECT_EQ(memo->textCursor().selectedText(),
              QStringLiteral("dos") + QChar(QChar::ParagraphSeparator) + "lineas");
    EXPECT_EQ(memo->palette().color(QPalette::Base), kCyan);
    // A list without a text box has a text but no caret: Right and Left always leave it.
    QtFieldAccess& access = QtFieldAccess::shared();
    EXPECT_EQ(access.text(plain), QStringLiteral("uno"));
    EXPECT_FALSE(access.selStart(plain).has_value());
    // All four fields hold a text, so there is no empty one to find.
    EXPECT_FALSE(ring.BuscaPrimeroVacio());
}

TEST(EnfocarWidgets, LockedAsADynamicProperty) {
    QWidget form;
    auto* custom = new QWidget(&form);
    QtFieldAccess& access = QtFieldAccess::shared();
    // A widget with no such property yields no value, which differs from an answer of false.
    EXPECT_FALSE(access.locked(custom).has_value());
    custom->setProperty("Locked", true);
    EXPECT_EQ(access.locked(custom), true);
}

// QWidget::isVisible() would be false here because the form is not on screen. The access has to
// report whether the box itself was hidden, and false for an object that is not a widget.
TEST(EnfocarWidgets, VisibleIsTheControlsOwnFlag) {
    QWidget form; // never shown: its boxes still count as visible
    auto* box = new QLineEdit(&form);
    QtFieldAccess& access = QtFieldAccess::shared();
    EXPECT_TRUE(access.visible(box));
    box->hide();
    EXPECT_FALSE(access.visible(box));
    QObject plain;
    EXPECT_FALSE(access.visible(&plain));
}

TEST(EnfocarWidgets, ContainerCaption) {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Pesada"));
    auto* group = new QGroupBox(QStringLiteral("Datos"), &form);
    auto* frame = new QFrame(&form);
    QtFieldAccess& access = QtFieldAccess::shared();
    EXPECT_EQ(access.containerCaption(&form), QStringLiteral("Pesada"));
    EXPECT_EQ(access.containerCaption(group), QStringLiteral("Datos"));
    EXPECT_EQ(access.containerCaption(frame), QString());
}

TEST(EnfocarWidgets, ColourValues) {
    EXPECT_EQ(QtFieldAccess::colour(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QtFieldAccess::colour(0xFF0000), QColor(0, 0, 255));
    // The low byte is red and the high one blue, so 0x123456 gives red 0x56, green 0x34, blue
    // 0x12. With the top bit set, as in the two values below, the low part picks a palette colour
    // instead.
    EXPECT_EQ(QtFieldAccess::colour(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(QtFieldAccess::colour(0x80000012), QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(QtFieldAccess::colour(0x80000005), QApplication::palette().color(QPalette::Base));
}

} // namespace
