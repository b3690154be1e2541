/*
 * Draws one platform panel with child labels and small painted pictures. Mostrar passes the values
 * of the model's panel through poner, which compares each with the member that remembers what is
 * shown, writes on a difference and counts the write. A child changed by another way would no
 * longer match its member, and a later update could skip it. Places arrive in twips and are
 * compared in pixels.
 */
#include "operation/forms/panelplataforma.h"

#include "startup/catalogotextos.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kAnchoErrores = 120;
constexpr int kCentroErrores = PanelPlataforma::kAncho / 2;

// Rounds to the nearest pixel, negative places included, as a truck can stand left of the panel.
int px(float twips) {
    return static_cast<int>(std::lround(twips / MovimientoPaneles::kTwipsPorPixel));
}

// A truck facing right (haciaDerecha) or left, loaded or not.
QPixmap camion(bool haciaDerecha, bool cargado) {
    QPixmap pm(PanelPlataforma::kAnchoCamion, 28);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    // The mirror turns x into 60 - x, so the cab drawn at 42 to 56 ends up at 4 to 18, on the
    // left.
    if (!haciaDerecha) {
        g.translate(pm.width(), 0);
        g.scale(-1, 1);
    }
    g.setPen(Qt::black);
    g.setBrush(cargado ? QColor(150, 110, 60) : QColor(200, 200, 200));
    g.drawRect(2, 4, 38, 16);
    g.setBrush(QColor(30, 90, 180));
    g.drawRect(42, 8, 14, 12);
    g.setBrush(QColor(180, 220, 255));
    g.drawRect(48, 10, 6, 5);
    g.setBrush(Qt::black);
    for (int x : {8, 30, 48})
        g.drawEllipse(QPoint(x, 22), 4, 4);
    return pm;
}

// Draws a yellow ring when cero is set, otherwise the green tick that serves as the stable mark.
QPixmap marca(bool cero) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(cero ? QColor(255, 200, 0) : QColor(0, 200, 0), 2));
    if (cero) {
        g.drawEllipse(QRectF(3, 2, 10, 12));
    } else {
        QPainterPath v;
        v.moveTo(2, 8);
        v.lineTo(6, 13);
        v.lineTo(14, 3);
        g.drawPath(v);
    }
    return pm;
}

} // namespace

// The start state has to agree with the members in the header: marks, error bar and clearing sign
// hidden, normal colours. poner skips a value equal to the remembered one, so a mark left visible
// here would stay until its value changed twice.
PanelPlataforma::PanelPlataforma(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    resize(kAncho, kAlto);
    setVisible(false); // until it shows a platform

    m_lbl = new QLabel(this);
    m_lbl->setGeometry(4, 2, 30, 20);
    QFont f = m_lbl->font();
    f.setBold(true);
    f.setPointSize(12);
    m_lbl->setFont(f);

    m_display = new QWidget(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setGeometry(4, 24, kAncho - 8, 34);
    m_display->setAutoFillBackground(true);
    m_lblPes = new QLabel(m_display);
    m_lblPes->setGeometry(0, 0, m_display->width() - 4, m_display->height());
    m_lblPes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fp = m_lblPes->font();
    fp.setPointSize(18);
    fp.setBold(true);
    m_lblPes->setFont(fp);
    QPalette pal = m_display->palette();
    pal.setColor(QPalette::Window, ColorFondoDisplay());
    m_display->setPalette(pal);
    QPalette pt = m_lblPes->palette();
    pt.setColor(QPalette::WindowText, ColorPeso());
    m_lblPes->setPalette(pt);

    m_esta = new QLabel(this);
    m_esta->setPixmap(marca(false));
    m_esta->setGeometry(40, 4, 16, 16);
    m_esta->hide();
    m_siZe = new QLabel(this);
    m_siZe->setPixmap(marca(true));
    m_siZe->setGeometry(60, 4, 16, 16);
    m_siZe->hide();

    m_errCnt = new QWidget(this);
    m_errCnt->setAutoFillBackground(true);
    QPalette pe = m_errCnt->palette();
    pe.setColor(QPalette::Window, QColor(220, 0, 0));
    m_errCnt->setPalette(pe);
    m_errCnt->setGeometry(kCentroErrores - kAnchoErrores / 2, 60, kAnchoErrores, 4);
    m_errCnt->hide();

    m_despeje = new QLabel(Literal::ObtenerTexto(1, GrupoTextos(u"Operativa")), this);
    // a line of its own under the error bar, clear of the marks and of the trucks
    m_despeje->setGeometry(4, 66, kAncho - 8, 18);
    m_despeje->setAlignment(Qt::AlignCenter);
    QPalette pd = m_despeje->palette();
    pd.setColor(QPalette::WindowText, QColor(200, 0, 0));
    m_despeje->setPalette(pd);
    m_despeje->hide();

    m_imgCam = new QLabel(this);
    m_imgCam->setPixmap(camion(true, false));
    // The trucks start just outside the panel, at -60 and 160, where the panel's edges clip them.
    m_imgCam->setGeometry(-kAnchoCamion, 88, kAnchoCamion, 28);
    m_imgcam2 = new QLabel(this);
    m_imgcam2->setPixmap(camion(false, true));
    m_imgcam2->setGeometry(kAncho, 88, kAnchoCamion, 28);
}

void PanelPlataforma::colores(bool alarma) {
    QPalette pal = m_display->palette();
    pal.setColor(QPalette::Window, alarma ? ColorAlarma() : ColorFondoDisplay());
    m_display->setPalette(pal);
    QPalette pt = m_lblPes->palette();
    pt.setColor(QPalette::WindowText, alarma ? QColor(255, 255, 255) : ColorPeso());
    m_lblPes->setPalette(pt);
}

void PanelPlataforma::Mostrar(const PanelesOperativa::Panel& p) {
    poner(m_lbl, m_numero, p.numero, [&](QLabel* w) { w->setText(p.numero); });
    poner(m_lblPes, m_peso, p.peso, [&](QLabel* w) { w->setText(p.peso); });
    poner(m_esta, m_estable, p.estable, [&](QLabel* w) { w->setVisible(p.estable); });
    poner(m_siZe, m_cero, p.cero, [&](QLabel* w) { w->setVisible(p.cero); });
    poner(m_display, m_alarma, p.alarma, [&](QWidget*) { colores(p.alarma); });
    poner(m_despeje, m_despejeVisible, p.despeje, [&](QLabel* w) { w->setVisible(p.despeje); });
    // Without errors the width counts as 0, so the bar shrinks back and an old width does not
    // linger.
    const float ancho = p.errores ? p.anchoErrores : 0.0f;
    poner(m_errCnt, m_anchoErrores, ancho, [&](QWidget* w) {
        // the bar grows from its centre
        const int a = std::max(1, static_cast<int>(std::lround(ancho * kAnchoErrores)));
        // A share of 0.5 gives 60 pixels from 50 to 110; a share of 0 still gives one pixel at 80.
        w->setGeometry(kCentroErrores - a / 2, w->y(), a, w->height());
    });
    poner(m_errCnt, m_errores, p.errores, [&](QWidget* w) { w->setVisible(p.errores); });
    // Compared after rounding, so a step that stays within the same pixel costs no write.
    const int c1 = px(p.camion), c2 = px(p.camion2);
    poner(m_imgCam, m_camion, c1, [&](QLabel* w) { w->move(c1, w->y()); });
    poner(m_imgcam2, m_camion2, c2, [&](QLabel* w) { w->move(c2, w->y()); });
    const QPoint pos(px(p.left), px(p.top));
    poner(this, m_pos, pos, [&](QWidget* w) { w->move(pos); });
    // Visibility comes last, so a panel appears with its new content and place already set.
    // isHidden is used because it does not depend on the parent being shown. A panel without a
    // platform also goes under its siblings.
    if (p.plataforma < 0 && !isHidden()) {
        hide();
        lower();
        ++m_escrituras;
    } else if (p.plataforma >= 0 && isHidden()) {
        show();
        ++m_escrituras;
    }
}

void PanelPlataforma::mousePressEvent(QMouseEvent* e) {
    // Sent on the press, not the release; the base handler then lets the press go on to the
    // parent.
    if (e->button() == Qt::LeftButton) Q_EMIT Click();
    QFrame::mousePressEvent(e);
}
