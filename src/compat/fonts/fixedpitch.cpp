#include "compat/fonts/fixedpitch.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace FixedPitch {

namespace {

// Whether Qt's database, which the painters use, knows the family as fixed pitch: a face that
// fontconfig lists but Qt has not loaded is no stand-in.
bool FijaEnQt(const QString& familia) {
    return !familia.isEmpty() && QFontDatabase::hasFamily(familia) && QFontDatabase::isFixedPitch(familia);
}

} // namespace

QString Family(const QString& wanted, FcConfig* config) {
    FcPattern* patron = FcPatternCreate();
    if (!patron) return QString();
    const QByteArray nombre = wanted.trimmed().toUtf8();
    if (!nombre.isEmpty()) FcPatternAddString(patron, FC_FAMILY, reinterpret_cast<const FcChar8*>(nombre.constData()));
    // what fc-match "wanted:spacing=mono" ranks: the family, its aliases, then the generic one
    FcPatternAddString(patron, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddInteger(patron, FC_SPACING, FC_MONO);
    QString hallada;
    if (FcConfigSubstitute(config, patron, FcMatchPattern)) {
        FcDefaultSubstitute(patron);
        FcResult resultado = FcResultNoMatch;
        FcFontSet* orden = FcFontSort(config, patron, FcFalse, nullptr, &resultado);
        for (int i = 0; orden && i < orden->nfont && hallada.isEmpty(); ++i) {
            int espaciado = FC_PROPORTIONAL;
            FcChar8* familia = nullptr;
            // a face without a spacing is proportional; dual-width faces are not fixed pitch
            if (FcPatternGetInteger(orden->fonts[i], FC_SPACING, 0, &espaciado) != FcResultMatch ||
                espaciado < FC_MONO)
                continue;
            if (FcPatternGetString(orden->fonts[i], FC_FAMILY, 0, &familia) != FcResultMatch) continue;
            const QString f = QString::fromUtf8(reinterpret_cast<const char*>(familia));
            if (FijaEnQt(f)) hallada = f;
        }
        if (orden) FcFontSetDestroy(orden);
    }
    FcPatternDestroy(patron);
    if (!hallada.isEmpty()) return hallada;
    // a configuration that ranks none: any fixed-pitch family that Qt has
    const QStringList familias = QFontDatabase::families();
    for (const QString& f : familias)
        if (FijaEnQt(f)) return f;
    return QString();
}

QFont SystemFont() {
    QFont letra = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(letra).fixedPitch()) return letra;
    const QString familia = Family(letra.family());
    if (!familia.isEmpty()) letra.setFamily(familia);
    letra.setStyleHint(QFont::TypeWriter);
    letra.setFixedPitch(true);
    return letra;
}

QFont Font(const QString& wanted, int pointSize) {
    QFont letra;
    const QString familia = Family(wanted);
    letra.setFamily(familia.isEmpty() ? wanted : familia);
    letra.setStyleHint(QFont::TypeWriter);
    letra.setFixedPitch(true);
    if (pointSize > 0) letra.setPointSize(pointSize);
    return letra;
}

QFont CellFont(const QString& wanted, int pointSize) {
    QFont letra = Font(wanted, pointSize);
    const qreal avance = QFontMetricsF(letra).horizontalAdvance(QLatin1Char(' '));
    letra.setLetterSpacing(QFont::AbsoluteSpacing, std::max<qreal>(1, std::round(avance)) - avance);
    return letra;
}

} // namespace FixedPitch
