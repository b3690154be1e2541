/*
 * Walks the indicator through wake-up, format and measurement, with m_paso choosing the command
 * and Respuesta2 advancing on a good answer. Failures go through reiniciar, and a stop takes
 * effect at the next answer.
 */
#include "devices/drivers/hbmwe2108.h"

#include "devices/codigoresultado.h"

namespace {
constexpr int16_t kLongitudMedida = 6;
} // namespace

const QByteArray& HBMWE2108::Vacio() {
    static const QByteArray s(";");
    return s;
}
const QByteArray& HBMWE2108::Formato() {
    static const QByteArray s("COF8;");
    return s;
}
const QByteArray& HBMWE2108::Medida() {
    static const QByteArray s("MSV?;");
    return s;
}

PeticionSondeo HBMWE2108::Peticion() const {
    return {Vacio(), 0, trebuc::Variant(int16_t(LF))};
}

void HBMWE2108::FreeRun(bool start) {
    if (start) {
        // A start while a stop is still pending is ignored, as the state is not yet Reposo.
        if (m_estado != Reposo || !Linea() || Terminado()) return;
        m_paso = 0;
        m_estado = EnMarcha;
        preguntarPaso();
    } else if (m_estado == EnMarcha) {
        m_estado = Parando;
    }
}

void HBMWE2108::preguntarPaso() {
    switch (m_paso) {
    case 0:
        Preguntar(Vacio(), 0, trebuc::Variant(int16_t(LF)));
        break;
    case 1:
        Preguntar(Formato(), 0, trebuc::Variant(int16_t(LF)));
        break;
    default:
        Preguntar(Medida(), kLongitudMedida, trebuc::Variant());
        break;
    }
}

void HBMWE2108::Respuesta2(const QString& rx, int16_t res) {
    if (m_estado == Reposo || !Linea()) return;
    Linea()->CerrarProtocolo(this);
    if (m_estado == Parando) {
        // whatever the answer held, a stopping driver reports nothing
        m_estado = Reposo;
        if (Terminado()) Linea()->SuprimirPendientes(this);
        return;
    }
    const bool bien = res == CodigoResultado::Correcto;
    switch (m_paso) {
    case 0:
        if (!bien) return reiniciar(res);
        m_paso = 1;
        preguntarPaso();
        return;
    case 1:
        // The format step passes only on the exact text "0", CR, LF; an answer that arrives whole
        // but differs repeats the command.
        if (!bien || rx != QLatin1String("0\r\n")) return reiniciar(res);
        m_paso = 2;
        preguntarPaso();
        return;
    default:
        break;
    }
    if (!bien) return reiniciar(res);
    if (Terminado()) {
        Linea()->SuprimirPendientes(this);
        m_estado = Reposo;
        return;
    }
    const std::optional<Lectura> lectura = Trama(Bytes(rx));
    if (!lectura) return reiniciar(res);
    // The next question is queued before the owner hears of this reading.
    preguntarPaso();
    InformarError(CodigoResultado::Correcto);
    InformarLectura(*lectura);
}

// The format command is sent again as long as it fails; any other failure starts from ";".
void HBMWE2108::reiniciar(int16_t res) {
    if (m_paso != 1) m_paso = 0;
    preguntarPaso();
    // The question just queued is withdrawn again if the driver has been finished.
    if (Terminado()) {
        Linea()->SuprimirPendientes(this);
        m_estado = Reposo;
        return;
    }
    InformarError(res);
}

std::optional<Lectura> HBMWE2108::Trama(const QByteArray& rx) {
    if (rx.size() != kLongitudMedida || rx[4] != CR || rx[5] != LF) return std::nullopt;
    const auto byte = [&rx](int i) { return static_cast<unsigned char>(rx[i]); };
    const int estado = byte(3);
    Lectura l;
    // The weight is unsigned with the high byte first: bytes 0, 1 and 244 give 256 + 244 = 500.
    // Twenty-four bits fit a float exactly.
    l.Peso = static_cast<float>(byte(0) << 16 | byte(1) << 8 | byte(2));
    // 129 is 0x80 and 0x01 together; either bit marks the reading negative.
    l.Negativo = (estado & 129) != 0;
    l.Estable = (estado & 8) != 0;
    l.Cero = l.Peso == 0;
    return l;
}
