#include "setup/forms/cfglins.h"

#include "devices/catalogomodelos.h"
#include "setup/abridoresportal.h"
#include "setup/forms/ediplata.h"
#include "setup/forms/editcom.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"

#include <QEvent>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace DiagramaLayout;

namespace {

constexpr double kAncho = 8625, kAlto = 6345;

int px(double twips) {
    return qRound(twips / kTwipsPixel);
}

// The pictures of the kinds that have no model icon: a framed square with a letter.
QPixmap dibujo(const QColor& color, const QString& letra) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setBrush(color);
    g.drawRoundedRect(1, 1, 30, 30, 4, 4);
    g.drawText(p.rect(), Qt::AlignCenter, letra);
    return p;
}

// Pictures live in twips: 480 x 480 whatever the source size.
void ponerDibujo(QGraphicsPixmapItem* i, const QPixmap& p) {
    i->setPixmap(p);
    if (!p.isNull()) i->setTransform(QTransform::fromScale(kLado / p.width(), kLado / p.height()));
}

void ponerImagen(QGraphicsPixmapItem* i, QGraphicsSimpleTextItem* e, const Imagen& im) {
    i->setPos(im.x, im.y);
    i->setZValue(im.z);
    e->setPos(im.xEtiqueta, im.yEtiqueta);
    e->setZValue(im.z + 0.5);
    e->setVisible(!im.aparcada);
}

} // namespace

CfgLins::CfgLins(QWidget* parent) : QDialog(parent) {
    setObjectName("CfgLins");
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(kAncho), px(kAlto));
    escena = new QGraphicsScene(0, 0, kAncho, kAlto, this);
    vista = new QGraphicsView(escena, this);
    vista->setObjectName("vista");
    vista->setGeometry(0, 0, px(kAncho), px(kAlto));
    vista->setFrameShape(QFrame::NoFrame);
    vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setTransform(QTransform::fromScale(1 / kTwipsPixel, 1 / kTwipsPixel));
    vista->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vista->viewport()->installEventFilter(this);

    const QPen marco(Qt::darkGray, 135);
    escena->addRect(7440, 0, 1215, 6375, QPen(Qt::NoPen), QColor(230, 230, 230))->setZValue(-100);
    for (double y : {0.0, 4440.0, 6240.0})
        escena->addLine(0, y, 7455, y, marco)->setZValue(-50);
    escena->addLine(0, 120, 0, 4455, marco)->setZValue(-50);
    escena->addLine(0, 4560, 0, 6375, marco)->setZValue(-50);
    escena->addLine(2280, 4560, 2280, 6255, marco)->setZValue(-50);
    const QPen gris(Qt::gray, 15);
    for (double y : {1200.0, 2280.0, 3360.0})
        escena->addLine(120, y, 7440, y, gris)->setZValue(-50);
    const QPen cable(Qt::black, 30);
    for (int k = 0; k < 4; ++k)
        escena->addLine(1560, YBus(k), 2040, YBus(k), cable);
    escena->addLine(960, 4920, 1800, 4920, cable);
    escena->addLine(960, 5400, 1800, 5400, cable);
    escena->addLine(960, 5880, 1920, 5880, cable);
    const std::array<double, 3> topLPT{4680, 5160, 5700}, altoLPT{375, 375, 435};
    for (int r = 0; r < 3; ++r) {
        escena->addRect(240, topLPT[r], 855, altoLPT[r], QPen(Qt::black, 15), QColor(240, 240, 240));
        if (r < 2) {
            auto* t = escena->addSimpleText(RotuloLPT(r));
            t->setScale(kTwipsPixel);
            t->setPos(300, topLPT[r] + 40);
        }
    }
    for (int k = 0; k < 4; ++k) {
        const double b = YBus(k);
        for (int s = 0; s < 4; ++s) {
            const int i = 4 * k + s;
            cable11[i] = escena->addLine(2040 + 1320 * s, b, 2160 + 1320 * s, b - 240, cable);
            cable12[i] = escena->addLine(2160 + 1320 * s, b - 240, 2280 + 1320 * s, b, cable);
            cable13[i] = escena->addLine(2280 + 1320 * s, b, s == 3 ? 6600 : 3360 + 1320 * s, b, cable);
            cablei[i] = escena->addLine(2160 + 1320 * s, b - 360, 2160 + 1320 * s, b - 600, cable);
        }
        cable2321[k] = escena->addLine(2040, b, 3480, b, cable);
        cable2322[k] = escena->addLine(3480, b, 3480, b - 240, cable);
    }

    const QPixmap impresora = dibujo(QColor(200, 220, 255), "P");
    const QPixmap maniobra = dibujo(QColor(255, 220, 160), "M");
    const QPixmap repetidor = dibujo(QColor(200, 255, 200), "R");
    const QPixmap camion = dibujo(QColor(180, 180, 180), "");
    auto etiqueta = [this](int n) {
        auto* t = escena->addSimpleText(QString::number(n + 1));
        t->setScale(kTwipsPixel);
        return t;
    };
    for (int n = 0; n < 8; ++n) {
        for (auto* pool : {&ImgInd, &imgPrn, &imgMan, &imgRep, &cam, &ion})
            (*pool)[n] = escena->addPixmap(QPixmap());
        ponerDibujo(imgPrn[n], impresora);
        ponerDibujo(imgMan[n], maniobra);
        ponerDibujo(imgRep[n], repetidor);
        ponerDibujo(cam[n], camion);
        ponerDibujo(ion[n], camion);
        ei[n] = etiqueta(n);
        ep[n] = etiqueta(n);
        em[n] = etiqueta(n);
        er[n] = etiqueta(n);
        et[n] = etiqueta(n);
    }

    for (int k = 0; k < 4; ++k) {
        botcom[k] = new QPushButton(this);
        botcom[k]->setObjectName(QStringLiteral("botcom_%1").arg(k));
        botcom[k]->setGeometry(px(120), px(120 + 1080 * k), px(1575), px(1095));
        connect(botcom[k], &QPushButton::clicked, this, [this, k] { LineaPulsada(static_cast<int16_t>(k)); });
    }
    Acepto = new QPushButton(QStringLiteral("OK"), this);
    Acepto->setObjectName("Acepto");
    Acepto->setGeometry(px(7620), px(120), px(840), px(840));
    Cancelo = new QPushButton(QStringLiteral("X"), this);
    Cancelo->setObjectName("Cancelo");
    Cancelo->setGeometry(px(7620), px(960), px(840), px(840));
    connect(Acepto, &QPushButton::clicked, this, &CfgLins::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &CfgLins::Cancelar);

    Literal::AplicarTextos(this);
    m_inicio = EdicionDiagrama::Tomar();
    EdicionDiagrama::ComprobarReferencias();
    Redibujar();
}

void CfgLins::Redibujar() {
    const Diagrama d = DiagramaLayout::Redibujar();
    for (int n = 0; n < 8; ++n) {
        const Imagen& i = d.indicadores[n];
        // no model chosen yet shows no picture
        ponerDibujo(ImgInd[n], i.modelo < 0 ? QPixmap() : CatalogoModelos::IconoModelo(i.modelo));
        ponerImagen(ImgInd[n], ei[n], i);
        ponerImagen(imgPrn[n], ep[n], d.impresoras[n]);
        imgPrn[n]->setOpacity(d.impresoras[n].terminal ? 0.7 : 1.0);
        ponerImagen(imgMan[n], em[n], d.maniobras[n]);
        ponerImagen(imgRep[n], er[n], d.repetidores[n]);
        const Imagen& p = d.plataformas[n];
        cam[n]->setPos(p.x, p.y);
        ion[n]->setPos(p.x + kLado, p.y);
        cam[n]->setZValue(p.z);
        ion[n]->setZValue(p.z);
        et[n]->setPos(p.xEtiqueta, p.yEtiqueta);
        et[n]->setZValue(p.z + 0.5);
        et[n]->setVisible(!p.aparcada);
    }
    for (int k = 0; k < 4; ++k) {
        const Linea& l = d.lineas[k];
        for (int s = 0; s < 4; ++s) {
            const int i = 4 * k + s;
            for (auto* c : {cable11[i], cable12[i], cable13[i]})
                c->setVisible(l.tramo[s]);
            cablei[i]->setVisible(l.enlace[s]);
        }
        cable2321[k]->setVisible(l.cableRecto);
        cable2322[k]->setVisible(l.cableRecto);
        botcom[k]->setText(l.rotulo);
    }
}

int16_t CfgLins::PlataformaEn(const QPointF& p) const {
    for (int n = 0; n < 8; ++n)
        if (cam[n]->sceneBoundingRect().contains(p) || ion[n]->sceneBoundingRect().contains(p))
            if (p.x() < 7440) return static_cast<int16_t>(n);
    return -1;
}

void CfgLins::LineaPulsada(int16_t k) {
    if (General().IndicadorPreferido == -1) return;
    const int16_t antes = CfgCanales()[k].UsoCanal;
    editcom dlg(this);
    dlg.NumCanal(k);
    dlg.move(x() + (width() - dlg.width()) / 2, y() + (height() - dlg.height()) / 2);
    dlg.exec();
    if (CfgCanales()[k].UsoCanal != antes) {
        int16_t nada = 9999;
        EdicionDiagrama::LimpiarLinea(k, nada, EdicionDiagrama::Tipo::Ninguno);
    }
    Redibujar();
}

void CfgLins::PlataformaDobleClic(int16_t p) {
    if (m_eligiendo || p < 0 || p > UltimaPlataforma()) return;
    if (CfgPlataformas()[p].SumaPesos.esSinValor()) return;
    EdiPlata dlg(this);
    dlg.LaPlata(p);
    dlg.exec();
    Redibujar();
}

void CfgLins::Aceptar() {
    if (m_eligiendo) return;
    const QStringList fallos = EdicionDiagrama::Grabar();
    if (!fallos.isEmpty()) {
        // the installation stays in memory and on screen: the technician may try again
        QMessageBox::warning(this, windowTitle(), fallos.join(QStringLiteral(", ")));
        return;
    }
    accept();
}

void CfgLins::Cancelar() {
    if (m_eligiendo) return;
    EdicionDiagrama::Restaurar(m_inicio);
    QDialog::reject();
}

void CfgLins::reject() {
    Cancelar();
}

bool CfgLins::eventFilter(QObject* o, QEvent* e) {
    if (o == vista->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const int16_t p = PlataformaEn(vista->mapToScene(m->position().toPoint()));
        if (p >= 0) {
            PlataformaDobleClic(p);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void CfgLins::Abrir(QWidget* amo, const QRect& zona) {
    CfgLins d(amo);
    d.move(zona.x() + (zona.width() - d.width()) / 2, zona.y() + (zona.height() - d.height()) / 2);
    d.exec();
}
