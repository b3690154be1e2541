/*
 * Lists, adds, deletes and switches lettered work series without keeping state of its own: each
 * call reads UltimoBloque, the highest series number, from General(). The block functions do the
 * work, and the engine errors they throw are caught and shown here, so a caller only has the
 * result to look at.
 */
#include "setup/seriestrabajo.h"

#include "compat/trebuc/variant.h"
#include "data/basedatos.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

namespace {

constexpr int kTextoSerie = 200;
constexpr int kTextoSinLetras = 4;

QString textoSinLetras() {
    const QString t = Literal::ObtenerTexto(kTextoSinLetras, QStringLiteral("EdiSeries"));
    return t.isEmpty() ? QStringLiteral("No se pueden crear más series: la última es la Z.") : t;
}

} // namespace

namespace SeriesTrabajo {

QStringList Lineas() {
    QStringList out;
    const QString serie = Literal::ObtenerTexto(kTextoSerie);
    // UltimoBloque is a number, not a count, hence <=: with 2 the lines are series 0, 1 and 2.
    for (int16_t n = 0; n <= General().UltimoBloque; ++n)
        out << serie + ' ' + LetraBloque(n);
    return out;
}

bool Anadir() {
    // past Z the letters would run on into signs
    if (General().UltimoBloque >= kUltimaSerie) {
        MensajeModal(textoSinLetras(), trebuc::Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar));
        return false;
    }
    const int16_t antes = General().UltimoBloque;
    try {
        NuevoBloque();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
    // Judged by whether the number grew, so it also answers after a caught error: 3 before and 4
    // after is true, 3 and 3 is false.
    return General().UltimoBloque > antes;
}

bool Eliminar() {
    if (General().UltimoBloque < 1) return false;
    try {
        return BorrarUltimoBloque();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return false;
    }
}

void Activar(int linea) {
    if (linea < 0 || linea > General().UltimoBloque) return;
    try {
        CambiarBloque(static_cast<int16_t>(linea));
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

} // namespace SeriesTrabajo
