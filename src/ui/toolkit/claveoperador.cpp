/*
 * Answers the questions of the password dialogs from the general settings. Guardada gives a
 * reference into those settings, so Cambiar writes through it while the other functions only read,
 * and Abre is the one test that both asking and changing rest on.
 */
#include "ui/toolkit/claveoperador.h"

#include "startup/general.h"

namespace ClaveOperador {

QString& Guardada(int16_t nivel) { return nivel == 2 ? General().Password2 : General().Password1; }

bool NivelAbierto(int16_t nivel) { return SinPassword(Guardada(nivel)); }

bool EsMaestra(const QString& tecleado) {
    const QString& maestra = General().ClaveMaestra;
    if (SinPassword(maestra) || tecleado.trimmed().isEmpty()) return false;
    return PasswordCorrecta(maestra, tecleado);
}

bool Abre(const QString& guardada, const QString& tecleado) {
    return PasswordCorrecta(guardada, tecleado) || EsMaestra(tecleado);
}

bool Concede(int16_t nivel, bool aceptado, const QString& tecleado) {
    return aceptado && Abre(Guardada(nivel), tecleado);
}

bool CabeEnAlmacen(const QString& tecleado) { return tecleado.trimmed().size() <= kLargoClave; }

// Typing ab1 and then AB1 with a blank after it agrees and gives AB1. On false nueva is left
// untouched.
bool Confirma(const QString& tecleada, const QString& repeticion, QString& nueva) {
    const QString a = tecleada.trimmed().toUpper();
    if (a != repeticion.trimmed().toUpper() || !CabeEnAlmacen(a)) return false;
    nueva = a;
    return true;
}

bool Cambiar(int16_t nivel, const QString& nueva) {
    if (!CabeEnAlmacen(nueva)) return false;
    return PonerPassword(Guardada(nivel), nueva);
}

} // namespace ClaveOperador
