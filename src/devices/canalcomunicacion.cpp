#include "devices/canalcomunicacion.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"

#include <algorithm>
#include <climits>

using trebuc::Variant;

namespace {

CanalComunicacion::FuenteCfgCanal& fuenteCfg() {
    static CanalComunicacion::FuenteCfgCanal fuente;
    return fuente;
}

// The end of the reply at terminator m: just after its last occurrence, when that leaves at
// least `minima` characters; -1 otherwise.
qsizetype finConTexto(const QString& buffer, const QString& m, int16_t minima) {
    if (m.isEmpty()) return -1; // an empty terminator would match everywhere without end
    qsizetype fin = -1;
    qsizetype desde = 0;
    while (desde < buffer.size()) {
        const qsizetype p = buffer.indexOf(m, desde);
        if (p < 0) break;
        fin = p + m.size();
        desde = fin;
    }
    if (fin < 0 || fin < minima) return -1;
    return fin;
}

// The end of the reply at terminator character c: just after its last occurrence, when that
// leaves at least `minima` characters; -1 otherwise.
qsizetype finConCaracter(const QString& buffer, QChar c, int16_t minima) {
    const qsizetype p = buffer.lastIndexOf(c);
    if (p < 0 || p + 1 < minima) return -1;
    return p + 1;
}

// The character of a numeric terminator, or none for a value that is not a character code.
bool caracterDe(const Variant& v, QChar& caracter) {
    switch (v.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double: {
        const double codigo = trebuc::Vb::roundHalfEven(v.toDouble());
        if (codigo < 0 || codigo > 255) return false;
        caracter = trebuc::Cp1252::toUnicode(static_cast<unsigned char>(codigo));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int16_t CanalComunicacion::TiempoCaracter(const QString& parametros) {
    const double baudios = trebuc::Vb::Val(parametros.section(QLatin1Char(','), 0, 0));
    if (baudios <= 0) return 10; // no rate to go by: take 9600 baud's
    const double t = trebuc::Vb::roundHalfEven(9600.0 / baudios * 10.0);
    return static_cast<int16_t>(std::min(t, 32767.0));
}

int CanalComunicacion::TiempoEnvio(qsizetype longitud, int16_t tiempoCaracter) {
    if (longitud == 1) return tiempoCaracter + 10;
    return static_cast<int>(std::min<qint64>(qint64(longitud) * tiempoCaracter + 500, INT_MAX));
}

int CanalComunicacion::TiempoRespuesta(int16_t tiempoCaracter, int16_t longitud, int16_t espera) {
    const int t = longitud < 1 ? tiempoCaracter + espera : tiempoCaracter * longitud + espera;
    return std::max(t, 0);
}

qsizetype CanalComunicacion::LongitudConTerminador(const QString& buffer, const Variant& fin, int16_t minima) {
    QChar caracter;
    switch (fin.type()) {
    case Variant::Type::String:
        return finConTexto(buffer, fin.toString(), minima);
    case Variant::Type::Array:
        for (const Variant& e : fin.list()) {
            if (!caracterDe(e, caracter)) continue;
            const qsizetype n = finConCaracter(buffer, caracter, minima);
            if (n >= 0) return n;
        }
        return -1;
    default:
        if (!caracterDe(fin, caracter)) return -1;
        return finConCaracter(buffer, caracter, minima);
    }
}

qsizetype CanalComunicacion::LongitudPorCuenta(const QString& buffer, const Variant& codigos, int16_t cuenta) {
    const trebuc::VariantList lista = codigos.isArray() ? codigos.list() : trebuc::VariantList{codigos};
    QChar caracter;
    for (const Variant& codigo : lista) {
        if (!caracterDe(codigo, caracter)) continue;
        int vistos = 0;
        qsizetype fin = -1;
        for (qsizetype p = buffer.indexOf(caracter); p >= 0; p = buffer.indexOf(caracter, p + 1)) {
            ++vistos;
            fin = p + 1;
        }
        if (vistos >= 1 && vistos >= cuenta) return fin;
    }
    return -1;
}

void CanalComunicacion::setFuenteCfgCanal(FuenteCfgCanal fuente) { fuenteCfg() = std::move(fuente); }

CfgCanal CanalComunicacion::LeerCfgCanal(int16_t canal) {
    if (fuenteCfg()) return fuenteCfg()(canal);
    return CfgCanal();
}
