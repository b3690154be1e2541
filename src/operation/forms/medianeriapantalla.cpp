/*
 * Shows a tick box and two number boxes for the current share of a split load and keeps them in
 * step with the core. Typed text is first checked by the core, then stored in its screen model,
 * then written as a number into the share's row. In the other direction Refrescar copies a field's
 * text and flags into its box, and RefrescarModo decides what is visible. Colocar holds the frame
 * just above a neighbouring widget whose moves and resizes are watched.
 */
#include "operation/forms/medianeriapantalla.h"

#include "compat/trebuc/utilidades.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kAncho = 250, kAlto = 30;

// FiltroNumerico takes the code by reference, and a 0 left in it means the character is refused.
// Characters are judged singly, not the number they form; empty text passes, so a box can be
// cleared.
bool SoloNumero(const QString& t) {
    for (const QChar c : t) {
        int k = c.unicode();
        Utilidades::FiltroNumerico(k);
        if (k == 0) return false;
    }
    return true;
}

} // namespace

MedianeriaPantalla::MedianeriaPantalla(NucleoOperativa& nucleo, QWidget* encima, QWidget* parent)
    : QFrame(parent), m_n(nucleo), m_encima(encima) {
    setObjectName(QStringLiteral("frMed"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(kAncho, kAlto);
    OpMed = new QCheckBox(Literal::ObtenerTexto(21, GrupoTextos(u"Operativa")), this);
    OpMed->setObjectName(QStringLiteral("OpMed"));
    OpMed->setGeometry(6, 4, 70, 22);
    // the keys stay with the data fields
    OpMed->setFocusPolicy(Qt::NoFocus);
    connect(OpMed, &QCheckBox::toggled, this, [this](bool X) { m_n.Pantalla.OpMed = X; });
    PorCto = nuevaCaja(Campo::PorCto, QRect(80, 4, 50, 22));
    lbPorCto = new QLabel(QStringLiteral("%"), this);
    lbPorCto->setObjectName(QStringLiteral("lbPorCto"));
    lbPorCto->setGeometry(134, 4, 14, 22);
    Parcial = nuevaCaja(Campo::Parcial, QRect(152, 4, 92, 22));
    if (m_encima) m_encima->installEventFilter(this);
    Refrescar(Campo::PorCto);
    Refrescar(Campo::Parcial);
    RefrescarModo();
}

QLineEdit* MedianeriaPantalla::nuevaCaja(Campo c, const QRect& sitio) {
    auto* caja = new QLineEdit(this);
    caja->setObjectName(DatosPantalla::Nombre(c));
    caja->setGeometry(sitio);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setValidator(new FiltroCaracteres(SoloNumero, caja));
    // textEdited comes only from the user's editing, so the setText calls here and in Refrescar do
    // not run this check again.
    connect(caja, &QLineEdit::textEdited, this, [this, c, caja](const QString& t) {
        // more than is still to share is refused at once, the box keeping what it held
        const QString fuera = m_n.FueraDeRangoMedia(c, t);
        if (!fuera.isEmpty()) {
            // The model is written only after the check, so it still holds the last accepted text:
            // if it has "40" and "400" is refused, the box returns to "40".
            caja->setText(m_n.Pantalla.Texto(c));
            MensajeModal(fuera, trebuc::Variant(BotonesMensaje::Stop), trebuc::Variant(" "));
            return;
        }
        m_n.Pantalla.setTexto(c, t);
        FilaActual(c == Campo::PorCto ? 2 : 3, t);
    });
    return caja;
}

// Nothing is written when no row is current (a negative index) or the table is empty. The row
// receives a number, while the model keeps the text as typed.
void MedianeriaPantalla::FilaActual(int16_t columna, const QString& texto) {
    // the editor and the registration read the share's row: it keeps what the box shows
    if (m_n.FilaMedianeria < 0 || m_n.NMedia() == 0) return;
    int16_t j = m_n.FilaMedianeria;
    m_n.setMedia(j, columna, trebuc::Variant(ValorNumerico(texto)));
}

// May be called for any field; those without a box here are ignored.
void MedianeriaPantalla::Refrescar(Campo c) {
    QLineEdit* caja = c == Campo::PorCto ? PorCto : c == Campo::Parcial ? Parcial : nullptr;
    if (!caja) return;
    const DatosPantalla& d = m_n.Pantalla;
    // Setting the text moves the cursor to the end, so equal text is left alone and the operator
    // can go on typing in the middle.
    if (caja->text() != d.Texto(c)) caja->setText(d.Texto(c));
    caja->setReadOnly(d.Bloqueado(c));
    caja->setEnabled(d.Habilitado(c));
}

void MedianeriaPantalla::RefrescarModo() {
    const bool reparto = General().Medianeria > 0;
    setVisible(reparto && m_n.Paneles.DatosVisibles);
    // The other boxes have fixed places, so hiding the tick box leaves its space empty.
    OpMed->setVisible(m_n.Paneles.VerOpMed);
    if (OpMed->isChecked() != m_n.Pantalla.OpMed) OpMed->setChecked(m_n.Pantalla.OpMed);
    Colocar();
}

void MedianeriaPantalla::Colocar() {
    QWidget* padre = parentWidget();
    if (!padre) return;
    const int abajo = m_encima ? m_encima->y() : padre->height();
    // With a parent 1000 wide and the neighbour at y 600, the 250x30 frame goes to x 746, y 568. A
    // neighbour at y 20 would give -12, which is held at 0. The neighbour's y is used as a parent
    // coordinate, so both must have the same parent.
    move(padre->width() - width() - 4, std::max(0, abajo - height() - 2));
    raise();
}

bool MedianeriaPantalla::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_encima && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) Colocar();
    return QFrame::eventFilter(watched, e);
}
