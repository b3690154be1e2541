/*
 * Reads a profile text into the editor's boxes and writes the boxes back as text. Reading looks
 * each key up by itself and then cuts its value from the left, so the order of the cuts is the
 * order of the fields. Writing puts the numbers through the same normalising as reading, while the
 * free texts go in as typed, which is why ComprobarPerfil has to pass before ComponerPerfil is
 * used.
 */
#include "setup/perfilprotocolo.h"

#include "compat/trebuc/utilidades.h"
#include "devices/drivers/protocolo.h"
#include "startup/catalogotextos.h"
#include "startup/formasini.h"

namespace PerfilProtocolo {

namespace {

const QChar kFin = QLatin1Char('\'');
const char16_t* const kGrupoTextos = u"EdProto";
constexpr int32_t kTxApostrofo = 14;
const char* const kClavesFlags[3] = {"EST", "ZER", "NEG"};

QString valor(const QString& perfil, const char* clave) {
    return Protocolo::ValorClave(perfil, QLatin1String(clave));
}

// The box as decimal text when it is a number, else "".
QString numeroDe(const QString& caja) {
    // Normalises to at most 15 significant digits, so "007" comes back as "7".
    double v = 0;
    if (!FormasIni::EsNumerico(caja, &v)) return QString();
    return QString::number(v, 'g', 15);
}

void agregar(QString& perfil, const char* clave, const QString& v) {
    perfil += QLatin1String(clave) + v + kFin;
}

} // namespace

QString SiguienteNumeroPerfil(QString& texto) {
    return numeroDe(Utilidades::CortaHasta(texto, QStringLiteral(",")));
}

Perfil LeerPerfil(const QString& txt) {
    Perfil p;
    p.pet = valor(txt, "PET");
    QString lon = valor(txt, "LON");
    p.lon = SiguienteNumeroPerfil(lon);
    p.ter = valor(txt, "TER");
    // "5,6,ASC" gives position 5 and length 6, and the A of what is left picks Ascii. Another
    // letter, as in "XXX", leaves SinCodificacion.
    QString s = valor(txt, "PES");
    p.pesPos = SiguienteNumeroPerfil(s);
    p.pesLon = SiguienteNumeroPerfil(s);
    const QString letra = s.left(1).toUpper();
    if (letra == QLatin1String("A"))
        p.tipo = Ascii;
    else if (letra == QLatin1String("B"))
        p.tipo = Bcd;
    else if (letra == QLatin1String("H"))
        p.tipo = Hexadecimal;
    for (int i = 0; i < 3; ++i) {
        QString f = valor(txt, kClavesFlags[i]);
        Indicacion& ind = p.flags[static_cast<size_t>(i)];
        ind.pos = SiguienteNumeroPerfil(f);
        ind.msk = SiguienteNumeroPerfil(f);
        // The rest after two cuts is kept whole, commas included: "3,X,a,b" gives position 3, an
        // empty mask and "a,b".
        ind.res = f;
    }
    return p;
}

QString ComponerPerfil(const Perfil& p) {
    QString t;
    if (!p.pet.isEmpty()) agregar(t, "PET", p.pet);
    const QString lon = numeroDe(p.lon);
    if (!lon.isEmpty()) agregar(t, "LON", lon);
    if (!p.ter.isEmpty()) agregar(t, "TER", p.ter);

    const QString pos = numeroDe(p.pesPos);
    const QString largo = numeroDe(p.pesLon);
    static const char* const kTipos[] = {"XXX", "ASC", "BCD", "HEX"};
    // Blank boxes write "1,X,XXX". The coding indexes kTipos, so the table must keep the order of
    // Codificacion.
    agregar(t, "PES",
            (pos.isEmpty() ? QStringLiteral("1") : pos) + QLatin1Char(',') +
                (largo.isEmpty() ? QStringLiteral("X") : largo) + QLatin1Char(',') +
                QLatin1String(kTipos[p.tipo]));

    for (int i = 0; i < 3; ++i) {
        const Indicacion& ind = p.flags[static_cast<size_t>(i)];
        const QString fpos = numeroDe(ind.pos);
        // A flag needs both its position and its expected text; a mask alone is dropped.
        if (ind.res.isEmpty() || fpos.isEmpty()) continue;
        const QString msk = numeroDe(ind.msk);
        agregar(t, kClavesFlags[i],
                fpos + QLatin1Char(',') + (msk.isEmpty() ? QStringLiteral("X") : msk) + QLatin1Char(',') +
                    ind.res);
    }
    return t;
}

QString ComprobarPerfil(const Perfil& p) {
    // Only these five boxes are written as typed; the others pass through numeroDe, which cannot
    // yield an apostrophe.
    for (const QString* caja : {&p.pet, &p.ter, &p.flags[0].res, &p.flags[1].res, &p.flags[2].res})
        if (caja->contains(kFin)) return Literal::ObtenerTexto(kTxApostrofo, kGrupoTextos);
    return QString();
}

} // namespace PerfilProtocolo
