#include "operation/forms/pesospantalla.h"

#include "compat/trebuc/utilidades.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "operation/forms/panelplataforma.h"
#include "operation/nucleooperativa.h"
#include "operation/teclasoperativa.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int kAncho = 500, kAlto = 96;

bool SoloDigitos(const QString& t) {
    for (const QChar c : t) {
        int k = c.unicode();
        Utilidades::FiltroNumerico(k);
        if (k == 0) return false;
    }
    return true;
}

QLabel* titulo(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    return l;
}

} // namespace

PesosPantalla::PesosPantalla(NucleoOperativa& nucleo, QWidget* parent) : QFrame(parent), m_n(nucleo) {
    setObjectName(QStringLiteral("Galleta2"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(kAncho, kAlto);
    lbBru = titulo(this, "lbBru", QStringLiteral("Bruto"), QRect(8, 8, 70, 34));
    lbPeso = titulo(this, "lbPeso", QStringLiteral("Peso"), QRect(8, 8, 70, 34));
    lbTar = titulo(this, "lbTar", QStringLiteral("Tara"), QRect(8, 52, 70, 34));
    Peso_A = new QLabel(this);
    Peso_A->setObjectName(QStringLiteral("Peso_A"));
    Peso_A->setGeometry(84, 8, 200, 34);
    Peso_A->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Peso_A->setAutoFillBackground(true);
    QFont f = Peso_A->font();
    f.setPointSize(18);
    f.setBold(true);
    Peso_A->setFont(f);
    QPalette pa = Peso_A->palette();
    pa.setColor(QPalette::Window, ColorFondo());
    Peso_A->setPalette(pa);
    Peso_E = nuevaCaja(Campo::Peso_E, QRect(84, 52, 200, 34));
    Pes = nuevaCaja(Campo::Pes, QRect(84, 8, 200, 34));
    Pes->setFont(f);
    RefrescarTodo();
    ColorPesoVivo(false);
}

QLineEdit* PesosPantalla::nuevaCaja(Campo c, const QRect& sitio) {
    auto* caja = new QLineEdit(this);
    caja->setObjectName(DatosPantalla::Nombre(c));
    caja->setGeometry(sitio);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // typed or pasted, only digits get in
    caja->setValidator(new FiltroCaracteres(SoloDigitos, caja));
    caja->installEventFilter(this);
    connect(caja, &QLineEdit::textEdited, this, [this, c](const QString& t) { m_n.Pantalla.setTexto(c, t); });
    return caja;
}

void PesosPantalla::Refrescar(Campo c) {
    const DatosPantalla& d = m_n.Pantalla;
    switch (c) {
    case Campo::Peso_A:
        if (Peso_A->text() != d.Texto(c)) Peso_A->setText(d.Texto(c));
        break;
    case Campo::Pes:
        if (Pes->text() != d.Texto(c)) Pes->setText(d.Texto(c));
        if (Pes->isHidden() == d.Visible(c)) Pes->setVisible(d.Visible(c));
        // the colour follows whether a weight is typed
        ColorPesoVivo(m_oculto);
        break;
    case Campo::Peso_E:
        if (Peso_E->text() != d.Texto(c)) Peso_E->setText(d.Texto(c));
        Peso_E->setReadOnly(d.Bloqueado(c));
        if (Peso_E->isHidden() == d.Visible(c)) Peso_E->setVisible(d.Visible(c));
        break;
    default:
        return;
    }
    // the captions go with the mode the selection laid out
    const PanelesOperativa& p = m_n.Paneles;
    const bool salida = d.Visible(Campo::Peso_E);
    lbBru->setVisible(salida && p.VerLbBru);
    lbTar->setVisible(salida && p.VerLbTar);
    lbPeso->setVisible(!salida);
}

void PesosPantalla::RefrescarTodo() {
    for (Campo c : {Campo::Peso_A, Campo::Pes, Campo::Peso_E})
        Refrescar(c);
}

void PesosPantalla::ColorPesoVivo(bool oculto) {
    m_oculto = oculto;
    QColor color;
    switch (ColorPesoA(oculto, !m_n.Pantalla.Vacio(Campo::Pes))) {
    case ColorPeso::Oculto:
        color = ColorFondo();
        break;
    case ColorPeso::Manual:
        color = ColorManual();
        break;
    case ColorPeso::Normal:
        color = PanelPlataforma::ColorPeso();
        break;
    }
    if (Peso_A->palette().color(QPalette::WindowText) == color) return;
    QPalette pa = Peso_A->palette();
    pa.setColor(QPalette::WindowText, color);
    Peso_A->setPalette(pa);
}

void PesosPantalla::ColocarPesoManual() {
    Pes->move(Peso_A->pos());
    Pes->raise();
    Pes->show();
    Pes->setFocus();
    Pes->selectAll();
}

bool PesosPantalla::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Pes && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            // the weight typed stays
            m_n.Pantalla.setVisible(Campo::Pes, false);
            return true;
        }
        m_n.TiempoPesoManual = 0;
    }
    return QFrame::eventFilter(watched, e);
}

void PesosPantalla::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && e->position().x() <= lbBru->x()) Q_EMIT PesoManualPedido();
    QFrame::mousePressEvent(e);
}
