/*
 * Lays out six fixed rows, fills those whose reference is visible, and on Acepto gathers them
 * again for the settings object received by reference. EntradaDirecta does the conversion both
 * ways, through an array of Fila indexed by reference number. The visibility read while loading is
 * kept in m_visible, so Aceptar treats the same rows as in use.
 */
#include "setup/forms/edipardir.h"

#include "setup/entradadirecta.h"
#include "setup/forms/camposajustes.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kIzq = 120, kArribaFilas = 420, kAltoFila = 480;
// Column offsets count from the row frame's left edge; the headings sit on the dialog itself and
// so add kIzq.
constexpr double kXAlin = 2280, kXLong = 3840, kXFormato = 4560, kAnchoFila = 8160;

} // namespace

EdiParDir::EdiParDir(ConfigGeneral& ajustes, QWidget* parent) : QDialog(parent), m_ajustes(ajustes) {
    setObjectName(QStringLiteral("EdiParDir"));
    setWindowTitle(QStringLiteral("TXT0000"));

    etiqueta(this, "Label1", "TXT0001", rectTwips(kIzq + kXAlin, 120, 1400, 260));
    etiqueta(this, "Label2", "TXT0002", rectTwips(kIzq + kXLong, 120, 700, 260));
    etiqueta(this, "Label3", "TXT0003", rectTwips(kIzq + kXFormato, 120, 3400, 260));

    const QStringList alineaciones{Literal::ObtenerTexto(280), Literal::ObtenerTexto(281)};
    // Seven slots let references 1 to 6 index directly; slot 0 stays unused here and in the
    // control arrays.
    EntradaDirecta::Fila filas[7];
    for (int i = 1; i <= 6; ++i) {
        const auto n = static_cast<size_t>(i);
        filas[i] = EntradaDirecta::Cargar(ajustes, i);
        auto* marco = new QFrame(this);
        marco->setObjectName(QStringLiteral("frm%1").arg(i));
        marco->setFrameShape(QFrame::StyledPanel);
        // Row 3 starts at 420 + 2 * 480 = 1380 twips and is 450 high, which leaves a gap of 30
        // before row 4.
        marco->setGeometry(rectTwips(kIzq, kArribaFilas + (i - 1) * kAltoFila, kAnchoFila, kAltoFila - 30));
        frm[n] = marco;
        lbN[n] = new QLabel(marco);
        lbN[n]->setObjectName(QStringLiteral("lbN%1").arg(i));
        lbN[n]->setGeometry(rectTwips(60, 60, kXAlin - 120, 320));
        lstAju[n] = new QComboBox(marco);
        lstAju[n]->setObjectName(QStringLiteral("lstAju%1").arg(i));
        lstAju[n]->setGeometry(rectTwips(kXAlin, 40, 1440, 360));
        txLon[n] = new QLineEdit(marco);
        txLon[n]->setObjectName(QStringLiteral("txLon%1").arg(i));
        txLon[n]->setGeometry(rectTwips(kXLong, 40, 600, 360));
        CampoNumerico(txLon[n], EntradaDirecta::kLargoLongitud);
        txMsk[n] = new QLineEdit(marco);
        txMsk[n]->setObjectName(QStringLiteral("txMsk%1").arg(i));
        txMsk[n]->setGeometry(rectTwips(kXFormato, 40, kAnchoFila - kXFormato - 60, 360));
        txMsk[n]->setMaxLength(EntradaDirecta::kLargoFormatos);
        SeleccionarAlEntrar(txMsk[n]);

        m_visible[n] = filas[i].visible;
        marco->setVisible(filas[i].visible);
        // A hidden row still has its controls, so no pointer from 1 to 6 is null, but they stay
        // unfilled. Its place is left blank: later rows don't move up.
        if (!filas[i].visible) continue;
        lbN[n]->setText(filas[i].nombre);
        lstAju[n]->addItems(alineaciones);
        lstAju[n]->setCurrentIndex(filas[i].alineacion);
        txLon[n]->setText(filas[i].longitud);
        txMsk[n]->setText(filas[i].formatos);
    }

    // Room is kept for all six rows whatever is shown: 420 + 2880 + 120 puts the buttons at 3420
    // twips, and the dialog ends at 4020.
    const double abajo = kArribaFilas + 6 * kAltoFila + 120;
    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(kIzq + kAnchoFila - 2880, abajo, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(kIzq + kAnchoFila - 1380, abajo, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(Acepto, &QPushButton::clicked, this, &EdiParDir::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    // Has to follow the creation of the controls, because it works on the dialog's existing
    // children.
    Literal::AplicarTextos(this);
    setFixedSize(px(kIzq * 2 + kAnchoFila), px(abajo + 600));
}

// Rows out of use are passed on with only visible set, as false, so Guardar must look at that flag
// before reading their other values.
void EdiParDir::Aceptar() {
    EntradaDirecta::Fila filas[7];
    for (size_t i = 1; i <= 6; ++i) {
        filas[i].visible = m_visible[i];
        if (!m_visible[i]) continue;
        filas[i].alineacion = lstAju[i]->currentIndex();
        filas[i].longitud = txLon[i]->text();
        filas[i].formatos = txMsk[i]->text();
    }
    EntradaDirecta::Guardar(m_ajustes, filas);
    accept();
}
