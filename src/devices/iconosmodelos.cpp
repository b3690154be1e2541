/*
 * Draws the catalogue pictures in code instead of loading them. Icono checks the number, draws the
 * picture on its first request and keeps it as an image, from which each call makes a new pixmap.
 * Numbers from 201 go to the maker badge and lower ones to the indicator drawing; colour, digits
 * and keys all derive from the number, so a picture comes out with the same design each time.
 */
#include "devices/iconosmodelos.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace IconosModelos {

namespace {

constexpr int kPrimerIcono = 101;
constexpr int kUltimoIcono = 126;
constexpr int kDesconocido = 110;
constexpr int kPrimerLogo = 201;
constexpr int kUltimoLogo = 216;

// Letters of each maker's badge, by maker code.
const char* const kSiglas[] = {"",   "BI", "EP", "FW",  "HBM", "MG", "RF", "CP", "DB",
                               "SC", "DP", "AM", "SHS", "GR",  "G",  "GI", "SN"};

// A hue per picture, spread so that neighbouring numbers look apart.
QColor color(int n, int saturacion, int valor) {
    // 47 shares no factor with 360, so hues repeat only after 360 numbers. Number 101 gives hue 67
    // and 102 gives 114.
    return QColor::fromHsv((n * 47) % 360, saturacion, valor);
}

void dibujarIndicador(QPainter& p, int recurso) {
    const bool desconocido = recurso == kDesconocido;
    const QColor caja = desconocido ? QColor(150, 150, 150) : color(recurso, 120, 200);
    QPainterPath cuerpo;
    // Edges on half pixels let the one-pixel outline fall on whole pixels and stay sharp under
    // antialiasing.
    cuerpo.addRoundedRect(QRectF(1.5, 5.5, 29, 22), 4, 4);
    p.fillPath(cuerpo, caja);
    p.setPen(QPen(caja.darker(170), 1));
    p.drawPath(cuerpo);

    // the weight display
    const QRectF visor(5, 9, 22, 9);
    p.fillRect(visor, QColor(20, 30, 20));
    p.setPen(desconocido ? QColor(230, 230, 230) : QColor(90, 255, 110));
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    // The last two digits, padded with a zero: 101 shows "01" and 126 shows "26".
    const QString cifras =
        desconocido ? QStringLiteral("?") : QString::number(recurso % 100).rightJustified(2, u'0');
    p.drawText(visor, Qt::AlignCenter, cifras);

    // keys, as many as the model's place in the series (one to four)
    const int teclas = 1 + (recurso % 4);
    p.setPen(Qt::NoPen);
    p.setBrush(caja.darker(150));
    for (int i = 0; i < teclas; ++i)
        p.drawEllipse(QRectF(6 + i * 6, 21, 4, 4));
}

void dibujarLogo(QPainter& p, int fabricante) {
    // Spreads the makers over the hue circle: maker 1 uses number 14, hue 298, and maker 2 uses
    // 17, hue 79.
    const QColor fondo = color(fabricante * 3 + 11, 170, 170);
    QPainterPath placa;
    placa.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
    QLinearGradient g(0, 0, 0, kLado);
    g.setColorAt(0, fondo.lighter(140));
    g.setColorAt(1, fondo.darker(120));
    p.fillPath(placa, g);
    p.setPen(QPen(fondo.darker(180), 1));
    p.drawPath(placa);

    // The index must be 1 to 16. Existe guarantees it by refusing numbers above 216, so a new logo
    // needs both a new entry here and a higher limit.
    const QString siglas = QString::fromLatin1(kSiglas[fabricante]);
    QFont f(QStringLiteral("Sans"));
    // Three letters need the smaller size to fit the badge.
    f.setPixelSize(siglas.size() > 2 ? 10 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kLado, kLado), Qt::AlignCenter, siglas);
}

QImage dibujar(int recurso) {
    QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is returned.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (recurso >= kPrimerLogo)
            dibujarLogo(p, recurso - 200);
        else
            dibujarIndicador(p, recurso);
    }
    return img;
}

} // namespace

bool Existe(int recurso) {
    return (recurso >= kPrimerIcono && recurso <= kUltimoIcono) ||
           (recurso >= kPrimerLogo && recurso <= kUltimoLogo);
}

QPixmap Icono(int recurso) {
    // A QPixmap needs a QGuiApplication; a console program gets a null picture instead of a
    // failure.
    if (!Existe(recurso) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QPixmap();
    // images, not pixmaps, outlive the application at exit
    static QHash<int, QImage> cache;
    auto it = cache.find(recurso);
    if (it == cache.end()) it = cache.insert(recurso, dibujar(recurso));
    return QPixmap::fromImage(it.value());
}

} // namespace IconosModelos
