/*
 * Edits six rows of names, each with a singular, a plural and an abbreviation, in a modal dialog.
 * The constructor fills the boxes from the caller's ConfigGeneral, and accepting collects them
 * through Nombres and writes them back to that same object; cancelling writes nothing. Rows are
 * numbered 1 to 6 in the box arrays too, so slot 0 stays unused. An event filter on each box
 * handles selection and empty names.
 */
#include "masterdata/forms/edinomref.h"

#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// Row i starts at kArriba + (i - 1) * kAltoFila, so row 1 is at 28 and row 6 at 188.
constexpr int kAltoFila = 32;
constexpr int kArriba = 28;
// x and width of the three boxes of a row
constexpr int kX[3] = {36, 188, 340};
constexpr int kAnchoCaja[3] = {144, 144, 72};

} // namespace

EdiNomRef::EdiNomRef(ConfigGeneral& ajustes, QWidget* dueno) : QDialog(dueno), m_ajustes(ajustes) {
    setObjectName(QStringLiteral("EdiNomRef"));
    setWindowTitle(QStringLiteral("TXT0000"));
    const char* titulos[3] = {"lbSing", "lbPlur", "lbAbrv"};
    QLabel** cabeceras[3] = {&lbSing, &lbPlur, &lbAbrv};
    for (int c = 0; c < 3; ++c) {
        *cabeceras[c] = new QLabel(QStringLiteral("TXT%1").arg(c + 1, 4, 10, QLatin1Char('0')), this);
        (*cabeceras[c])->setObjectName(QString::fromLatin1(titulos[c]));
        (*cabeceras[c])->setGeometry(kX[c] + 4, 6, kAnchoCaja[c], 20);
    }
    const char* nombres[3] = {"Sing", "Plur", "Abrv"};
    const NombresAuxiliares actuales = NombresAuxiliares::De(ajustes);
    for (int i = 1; i <= 6; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("frm%1").arg(i));
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(4, kArriba + (i - 1) * kAltoFila, 416, kAltoFila - 2);
        frm[i] = f;
        lbN[i] = new QLabel(QString::number(i), f);
        lbN[i]->setObjectName(QStringLiteral("lbN%1").arg(i));
        lbN[i]->setGeometry(8, 5, 20, 20);
        for (int c = 0; c < 3; ++c) {
            auto* caja = new QLineEdit(f);
            caja->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombres[c])).arg(i));
            // Set before the text, because QLineEdit cuts a longer text to this limit.
            caja->setMaxLength(c == NombresAuxiliares::Abreviado ? NombresAuxiliares::kLargoAbreviado
                                                                 : NombresAuxiliares::kLargoNombre);
            // The box lies inside a frame that starts at x = 4, so taking 4 off puts it at kX[c]
            // in dialog coordinates.
            caja->setGeometry(kX[c] - 4, 3, kAnchoCaja[c], 24);
            caja->setText(actuales.nombres[c][i]);
            caja->installEventFilter(this);
            cajas(c)[i] = caja;
        }
    }
    // the headings' access keys lead to the first row
    lbSing->setBuddy(Sing[1]);
    lbPlur->setBuddy(Plur[1]);
    lbAbrv->setBuddy(Abrv[1]);
    // tab order: row by row
    for (int i = 1; i <= 6; ++i)
        for (int c = 0; c < 3; ++c) {
            // After the abbreviation of row 2 comes Sing[3]; the last box of row 6 has no
            // successor here.
            QLineEdit* sig = c < 2 ? cajas(c + 1)[i] : (i < 6 ? Sing[i + 1] : nullptr);
            if (sig) setTabOrder(cajas(c)[i], sig);
        }
    // Gives 28 + 192 + 8 = 228, which makes the dialog 268 pixels high.
    const int abajo = kArriba + 6 * kAltoFila + 8;
    Acepto = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(250, abajo, 80, 32);
    Cancelo = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(338, abajo, 80, 32);
    // Buttons in a QDialog are auto-default, so without these two calls Enter in a box would press
    // one of them.
    Acepto->setAutoDefault(false);
    Cancelo->setAutoDefault(false);
    connect(Acepto, &QPushButton::clicked, this, &EdiNomRef::Acepto_Click);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(424, abajo + 40);
    // Comes last, when the widgets and their TXT keys exist.
    Literal::AplicarTextos(this);
}

// Blocks until the dialog closes; true means the names were written to ajustes.
bool EdiNomRef::Mostrar(QWidget* amo, ConfigGeneral& ajustes) {
    EdiNomRef d(ajustes, amo);
    return d.exec() == QDialog::Accepted;
}

// Returns a reference, so the constructor can store each new box through it.
std::array<QLineEdit*, 7>& EdiNomRef::cajas(int clase) {
    return clase == NombresAuxiliares::Singular ? Sing : clase == NombresAuxiliares::Plural ? Plur : Abrv;
}

NombresAuxiliares EdiNomRef::Nombres() const {
    NombresAuxiliares n;
    for (int i = 1; i <= 6; ++i) {
        n.nombres[NombresAuxiliares::Singular][i] = Sing[i]->text();
        n.nombres[NombresAuxiliares::Plural][i] = Plur[i]->text();
        n.nombres[NombresAuxiliares::Abreviado][i] = Abrv[i]->text();
    }
    return n;
}

// Writes the names before closing, so they are in the settings when exec returns.
void EdiNomRef::Acepto_Click() {
    Nombres().Poner(m_ajustes);
    accept();
}

bool EdiNomRef::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (int c = 0; c < 3; ++c)
            for (int16_t i = 1; i <= 6; ++i) {
                QLineEdit* caja = cajas(c)[i];
                if (watched != caja) continue;
                // Selection waits for the next turn of the event loop, since the mouse press that
                // gave the focus would otherwise clear it. With caja as context, the call is
                // dropped if the box is destroyed first. On leaving, only a completely empty box
                // gets the default for its class and row; one holding spaces is kept.
                if (e->type() == QEvent::FocusIn)
                    QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
                else if (caja->text().isEmpty())
                    caja->setText(NombresAuxiliares::PorDefecto(static_cast<NombresAuxiliares::Clase>(c), i));
            }
    }
    // The event is passed on, so the box still does its own focus handling.
    return QDialog::eventFilter(watched, e);
}
