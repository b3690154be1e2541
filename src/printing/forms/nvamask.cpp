/*
 * Asks for a mask name and one of two kinds, and hands both back through NvoNombre. Dots are
 * removed from the name while it is edited, and an empty name cannot be accepted. The dialog lives
 * on the stack of NvoNombre, which reads the controls after exec has returned.
 */
#include "printing/forms/nvamask.h"

#include "printing/formatosimpresion.h"
#include "ui/toolkit/aplicartextos.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

NvaMask::NvaMask(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NvaMask"));
    setWindowTitle(QStringLiteral("TXT0001"));
    auto* etiqueta = new QLabel(QStringLiteral("TXT0001"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    etiqueta->setGeometry(8, 8, 280, 20);
    txtDno = new QLineEdit(this);
    txtDno->setObjectName(QStringLiteral("txtDno"));
    txtDno->setGeometry(8, 30, 280, 24);
    txtDno->installEventFilter(this);
    opFlat = new QRadioButton(QStringLiteral("TXT0002"), this);
    opFlat->setObjectName(QStringLiteral("opFlat"));
    opFlat->setGeometry(8, 62, 280, 22);
    opFlat->setChecked(true);
    opWrd = new QRadioButton(QStringLiteral("TXT0003"), this);
    opWrd->setObjectName(QStringLiteral("opWrd"));
    opWrd->setGeometry(8, 86, 280, 22);
    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(150, 116, 66, 30);
    Acepto->setDefault(true);
    Abandono = new QPushButton(QStringLiteral("X"), this);
    Abandono->setObjectName(QStringLiteral("Abandono"));
    Abandono->setGeometry(222, 116, 66, 30);
    Abandono->setAutoDefault(false);
    setFixedSize(296, 154);

    // a typed (or pasted) dot goes at once, the caret staying where it was
    connect(txtDno, &QLineEdit::textEdited, this, [this](const QString& t) {
        FormatosImpresion::NombreEditado sin{t, txtDno->cursorPosition()};
        // A paste can bring several dots, so the removal repeats until none is left, carrying the
        // caret along from one step to the next.
        while (sin.texto.contains(QLatin1Char('.')))
            sin = FormatosImpresion::QuitarPunto(sin.texto, sin.cursor);
        // Without a dot the box is left alone, because setText would clear its undo history.
        if (sin.texto == t) return;
        // setText does not emit textEdited, so this handler is not entered again. It does move the
        // caret to the end, hence the next line.
        txtDno->setText(sin.texto);
        txtDno->setCursorPosition(sin.cursor);
    });
    connect(Acepto, &QPushButton::clicked, this, [this] {
        // An empty name leaves the dialog open, with m_aceptado unchanged.
        if (txtDno->text().isEmpty()) return;
        m_aceptado = true;
        accept();
    });
    connect(Abandono, &QPushButton::clicked, this, [this] {
        m_aceptado = false;
        reject();
    });
    Literal::AplicarTextos(this);
}

bool NvaMask::eventFilter(QObject* watched, QEvent* event) {
    // entering the box selects its whole text (after the click that placed the caret)
    if (watched == txtDno && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDno, [this] { txtDno->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

// Nom and flat are written even when the dialog was cancelled, so the caller must look at the
// result before using them.
bool NvaMask::NvoNombre(QString& Nom, bool& flat, QWidget* amo) {
    NvaMask d(amo);
    d.txtDno->clear();
    d.exec();
    Nom = d.txtDno->text();
    flat = d.opFlat->isChecked();
    return d.m_aceptado;
}
