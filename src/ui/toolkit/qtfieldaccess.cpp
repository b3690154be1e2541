/*
 * Answers questions about a control, and changes it, by finding out with qobject_cast which kind
 * of Qt widget it is. Most readers give nullopt for a kind that lacks the property asked for, and
 * the setters then do nothing. Text and selection calls try the control's line edit first and its
 * text cursor next. Positions and heights cross this layer in twips, while Qt works in pixels. A
 * selection is set in two steps, setSelStart and then setSelLength, because the second starts from
 * where the first left the cursor.
 */
#include "ui/toolkit/qtfieldaccess.h"

#include "compat/trebuc/utilidades.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

// The text box that edits a control's value, when it has one.
QLineEdit* lineEditOf(QObject* o) {
    if (auto* le = qobject_cast<QLineEdit*>(o)) return le;
    if (auto* cb = qobject_cast<QComboBox*>(o)) return cb->lineEdit(); // null unless editable
    // QAbstractSpinBox keeps its lineEdit() protected, so the editor is looked up among its direct
    // children.
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(o))
        return sb->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// Multi-line boxes select through their text cursor.
bool textCursorOf(QObject* o, QTextCursor& cursor) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(o)) {
        cursor = pe->textCursor();
        return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(o)) {
        cursor = te->textCursor();
        return true;
    }
    return false;
}

// textCursor() hands out a copy, so a cursor that was moved has no effect on the widget until it
// is put back here.
void putTextCursor(QObject* o, const QTextCursor& cursor) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(o))
        pe->setTextCursor(cursor);
    else if (auto* te = qobject_cast<QTextEdit*>(o))
        te->setTextCursor(cursor);
}

// Tells setBackColour which widgets take their fill from the Base role.
bool isEditor(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// Without a colour group, setColor changes the active, inactive and disabled colours alike, so the
// control keeps the colour when it loses focus.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

// Several indexes share a role where the palette has no separate one: 2 and 13 both give
// Highlight. An index not listed falls back to Window.
QPalette::ColorRole systemRole(uint32_t index) {
    switch (index) {
    case 0:
        return QPalette::Button; // scroll bar
    case 2:
        return QPalette::Highlight; // active caption
    case 5:
        return QPalette::Base; // window background
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 12:
        return QPalette::Dark; // application workspace
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    case 17:
        return QPalette::PlaceholderText; // grey text
    case 18:
        return QPalette::ButtonText;
    case 19:
        return QPalette::WindowText; // inactive caption text
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3-D dark shadow
    case 22:
        return QPalette::Midlight; // 3-D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window; // desktop, menu, borders and the rest
    }
}

} // namespace

QtFieldAccess& QtFieldAccess::shared() {
    static QtFieldAccess instance;
    return instance;
}

FocusSettings QtFieldAccess::screenSettings() {
    FocusSettings s;
    // With no primary screen, screenHeight keeps the default of FocusSettings.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        s.screenHeight = screen->geometry().height() * Utilidades::TwipsPixelY();
    return s;
}

QColor QtFieldAccess::colour(uint32_t value) {
    // The top bit has to be tested first, or the index would be read as an amount of red.
    // 0x8000000F has index 15 and gives the palette's Button colour; 0x000000FF is plain red and
    // 0x00FF0000 plain blue.
    if (value & 0x80000000u) return QGuiApplication::palette().color(systemRole(value & 0xFFu));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int16_t QtFieldAccess::keyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return 255;
    }
}

bool QtFieldAccess::visible(QObject* control) {
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control whose form or page is not on screen yet.
    if (auto* w = qobject_cast<QWidget*>(control)) return !w->isHidden();
    return false;
}

std::optional<bool> QtFieldAccess::locked(QObject* control) {
    if (auto* le = qobject_cast<QLineEdit*>(control)) return le->isReadOnly();
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(control)) return sb->isReadOnly();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(control)) return pe->isReadOnly();
    if (auto* te = qobject_cast<QTextEdit*>(control)) return te->isReadOnly();
    if (control) {
        // Reached by kinds without a branch above, combo boxes among them, editable or not. A
        // missing property gives an invalid variant and so nullopt, which keeps "has no lock"
        // apart from "not locked".
        const QVariant v = control->property("Locked");
        if (v.isValid()) return v.toBool();
    }
    return std::nullopt;
}

void QtFieldAccess::setForeColour(QObject* control, uint32_t value) {
    if (auto* w = qobject_cast<QWidget*>(control)) paint(w, w->foregroundRole(), colour(value));
}

void QtFieldAccess::setBackColour(QObject* control, uint32_t value) {
    auto* w = qobject_cast<QWidget*>(control);
    if (!w) return;
    if (isEditor(w)) {
        // Editors fill their text area from Base, so the colour goes there and not to the widget's
        // background role.
        paint(w, QPalette::Base, colour(value));
    } else {
        // A label or frame shows its back colour only when it paints its background.
        paint(w, w->backgroundRole(), colour(value));
        w->setAutoFillBackground(true);
    }
}

void QtFieldAccess::setFocus(QObject* control) {
    if (auto* w = qobject_cast<QWidget*>(control)) w->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> QtFieldAccess::text(QObject* control) {
    if (QLineEdit* le = lineEditOf(control)) return le->text();
    // Only a combo box that is not editable gets here; an editable one has already answered
    // through its line edit.
    if (auto* cb = qobject_cast<QComboBox*>(control)) return cb->currentText();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(control)) return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(control)) return te->toPlainText();
    if (auto* lb = qobject_cast<QLabel*>(control)) return lb->text();
    return std::nullopt;
}

// Without a selection, QLineEdit::selectionStart() is -1, so the cursor position stands in for it.
// A text cursor needs no such case: its selectionStart() is then its position.
std::optional<int> QtFieldAccess::selStart(QObject* control) {
    if (QLineEdit* le = lineEditOf(control))
        return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    QTextCursor cursor;
    if (textCursorOf(control, cursor)) return cursor.selectionStart();
    return std::nullopt;
}

std::optional<int> QtFieldAccess::selLength(QObject* control) {
    if (QLineEdit* le = lineEditOf(control)) return le->selectionLength();
    QTextCursor cursor;
    if (textCursorOf(control, cursor)) return cursor.selectionEnd() - cursor.selectionStart();
    return std::nullopt;
}

// Leaves an empty selection at start, as moving the cursor drops the old one. A negative start
// changes nothing.
void QtFieldAccess::setSelStart(QObject* control, int start) {
    if (start < 0) return;
    if (QLineEdit* le = lineEditOf(control)) {
        le->setCursorPosition(start);
        return;
    }
    QTextCursor cursor;
    if (textCursorOf(control, cursor)) {
        // QTextCursor ignores a position past the end, so it is limited here. characterCount()
        // includes the closing paragraph mark: "hola" counts 5, and its last position is 4.
        cursor.setPosition(std::min(start, cursor.document()->characterCount() - 1));
        putTextCursor(control, cursor);
    }
}

// Selects length characters from the start of the current selection, or from the cursor when there
// is none; a length of 0 clears the selection. A negative length changes nothing.
void QtFieldAccess::setSelLength(QObject* control, int length) {
    if (length < 0) return;
    if (QLineEdit* le = lineEditOf(control)) {
        const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        le->setSelection(start, length);
        return;
    }
    QTextCursor cursor;
    if (textCursorOf(control, cursor)) {
        const int start = cursor.selectionStart();
        // The first move brings anchor and position together at the start; the second moves the
        // position alone, which makes the range. With "hola", start 3 and length 10, the end is
        // limited to 4.
        cursor.setPosition(start);
        cursor.setPosition(std::min(start + length, cursor.document()->characterCount() - 1),
                           QTextCursor::KeepAnchor);
        putTextCursor(control, cursor);
    }
}

std::optional<float> QtFieldAccess::top(QObject* control, QObject* container) {
    auto* w = qobject_cast<QWidget*>(control);
    if (!w) return std::nullopt;
    auto* gall = qobject_cast<QWidget*>(container);
    // mapTo() needs an ancestor, hence the check. It adds up the offsets of the parents between: a
    // control at 10 in a frame at 40 gives 50 pixels, or 750 twips at 15 a pixel. Without that
    // ancestor, the top is relative to the control's own parent.
    const int y = gall && gall->isAncestorOf(w) ? w->mapTo(gall, QPoint(0, 0)).y() : w->y();
    return y * Utilidades::TwipsPixelY();
}

std::optional<float> QtFieldAccess::height(QObject* control) {
    if (auto* w = qobject_cast<QWidget*>(control)) return w->height() * Utilidades::TwipsPixelY();
    return std::nullopt;
}

// Unlike top() and height(), this has no nullopt: a container that is not a widget counts as being
// at 0.
float QtFieldAccess::containerTop(QObject* container) {
    if (auto* w = qobject_cast<QWidget*>(container)) return w->y() * Utilidades::TwipsPixelY();
    return 0;
}

void QtFieldAccess::setContainerTop(QObject* container, float top) {
    if (auto* w = qobject_cast<QWidget*>(container)) w->move(w->x(), Utilidades::TwipsAPixeles(top));
}

QString QtFieldAccess::containerCaption(QObject* container) {
    auto* w = qobject_cast<QWidget*>(container);
    if (!w) return QString();
    // Tested before the group box, so a group box that is a window of its own gives its window
    // title. The last resort is the dynamic property "Caption", which yields an empty string when
    // it is not set.
    if (w->isWindow()) return w->windowTitle();
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    return w->property("Caption").toString();
}
