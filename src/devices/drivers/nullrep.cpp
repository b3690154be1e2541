/*
 * Formats a weight as one fixed-width line for a remote display, or an error line when it cannot
 * be shown whole.
 */
#include "devices/drivers/nullrep.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbformat.h"

#include <cmath>

namespace {
constexpr int kAncho = 8;
}

QString NullRep::Trama(float Peso) {
    if (!std::isfinite(Peso)) return Error();
    const QString texto = trebuc::Vb::Format(trebuc::Variant(Peso), QStringLiteral("#,##0kg"));
    // 12345 gives "12,345kg", exactly eight characters; 123456 gives nine and becomes the error
    // frame.
    if (texto.size() > kAncho) return Error();
    return Utilidades::AjustaIzquierda(texto, kAncho) + QStringLiteral("\r\n");
}

QString NullRep::Error() { return QStringLiteral("ERROR\r\n"); }

QString NullRep::TramaPeso(bool, bool, bool, float Peso) const { return Trama(Peso); }
