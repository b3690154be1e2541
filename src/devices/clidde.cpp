/*
 * Reduces whatever terminator a caller gives to one numeric code before the question reaches the
 * base line, repeated questions included, so the completion test can count that code instead of
 * comparing text.
 */
#include "devices/clidde.h"

#include "compat/trebuc/codec1252.h"
#include "devices/trafficmonitor.h"

using trebuc::Variant;

int16_t CliDDE::CodigoTerminador(const Variant& e) {
    switch (e.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return 0;
    case Variant::Type::Array: return e.list().isEmpty() ? int16_t(0) : CodigoTerminador(e.list().first());
    case Variant::Type::String: {
        const QString texto = e.toString();
        if (texto.isEmpty()) return 0;
        try {
            // Digits are read as a number: "3" means code 3, not the character 3, whose code is
            // 51.
            return e.toInteger();
        } catch (const trebuc::VbError&) {
            return static_cast<int16_t>(trebuc::Cp1252::fromUnicode(texto.at(0)));
        }
    }
    default:
        try {
            return e.toInteger();
        } catch (const trebuc::VbError&) {
            return -1; // out of range: no character
        }
    }
}

void CliDDE::Pregunta1(const QString& s, int16_t t, int16_t w, const Variant& e, int16_t, ClienteCanal* f) {
    canal::Pregunta1(s, t, w, Variant(CodigoTerminador(e)), 0, f);
}

void CliDDE::Pregunta2(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    canal::Pregunta2(s, t, w, Variant(CodigoTerminador(e)), f);
}

void CliDDE::MismaPreg1(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    canal::MismaPreg1(s, t, w, Variant(CodigoTerminador(e)), f);
}

void CliDDE::MismaPreg2(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    canal::MismaPreg2(s, t, w, Variant(CodigoTerminador(e)), f);
}

// Every question awaits a reply that ends at its terminator or at its time.
int CliDDE::armarPara(const PreguntaCanal& p) { return armarRecepcion(p.Espera, 0); }

// With code 13 and LongitudRespuesta 2, A CR is still incomplete and A CR B CR ends the reply. The
// monitor gets the text before the test, so incomplete receptions are shown too.
qsizetype CliDDE::longitudCompleta(const QString& recepcion, const PreguntaCanal& p) {
    TrafficMonitor::current().DisplayCrLf(recepcion, TrafficMonitor::Amarillo);
    return LongitudPorCuenta(recepcion, p.FinRespuesta, p.LongitudRespuesta);
}

// Left in the port for the next arming to drop, unless they pile up.
void CliDDE::sinPregunta() {
    // Past the limit the whole input goes, not just the excess.
    if (puerto().bytesAvailable() > MaximoRecepcion) puerto().clearInput();
}
