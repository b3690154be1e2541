/*
 * Holds the shared table of communication lines and converts each record to and from the key lines
 * of its INI section. Reading cuts the section body line by line and sets the field whose key
 * matches, so a field whose key is absent keeps what the caller put there, such as the start-up
 * values. Writing builds the whole section text first and hands it over in one call.
 */
#include "startup/configcanales.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/formasini.h"

using FormasIni::Numero;
using FormasIni::Texto;

namespace {

constexpr int16_t kCanalReservado = 4;

QString seccion(int16_t n) { return QStringLiteral("CANAL %1").arg(n + 1); }

// A line that matches none of the keys changes nothing. PortRemoto goes through a number and back,
// so the field holds plain decimal text.
void leerLinea(const QString& linea, CfgCanal& c) {
    QString v;
    if (AlmacenIni::LeerClave(linea, QStringLiteral("Puerto"), v)) c.Puerto = Numero<int16_t>(v);
    else if (AlmacenIni::LeerClave(linea, QString::fromUtf8("Parámetros"), v)) c.Parametros = v;
    else if (AlmacenIni::LeerClave(linea, QStringLiteral("UsoCanal"), v)) c.UsoCanal = Numero<int16_t>(v);
    else if (AlmacenIni::LeerClave(linea, QString::fromUtf8("Dirección"), v)) c.Direccion = Numero<int16_t>(v);
    else if (AlmacenIni::LeerClave(linea, QStringLiteral("HostRemoto"), v)) c.HostRemoto = v;
    else if (AlmacenIni::LeerClave(linea, QStringLiteral("PortRemoto"), v)) c.PortRemoto = Texto(Numero<int32_t>(v));
    else if (AlmacenIni::LeerClave(linea, QStringLiteral("CanalRemoto"), v)) c.CanalRemoto = Numero<int16_t>(v);
}

} // namespace

std::array<CfgCanal, kNumeroCanales>& CfgCanales() {
    // Built on the first call; every caller then shares and changes the same array.
    static std::array<CfgCanal, kNumeroCanales> t;
    return t;
}

void CanalesPorDefecto() {
    for (int16_t n = 0; n < kNumeroCanales; ++n) {
        CfgCanal c;
        c.Puerto = static_cast<int16_t>(n + 1);
        c.Parametros = QStringLiteral("9600,N,8,1");
        c.UsoCanal = n == 0 ? 1 : kCanalReservado;
        CfgCanales()[n] = c;
    }
}

void LeerCanal(int16_t n, CfgCanal& canal) {
    if (n < 0 || n >= kNumeroCanales) return;
    AlmacenIni::FicheroLeido fichero;
    if (!fichero.leer(AlmacenIni::RutaFicheroPrincipal())) return;
    QString cuerpo = fichero.seccion(seccion(n));
    while (!cuerpo.isEmpty()) leerLinea(Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n")), canal);
}

bool GrabarCanal(int16_t n, const CfgCanal& canal) {
    if (n < 0 || n >= kNumeroCanales) return false;
    QString texto;
    // For a reserved line texto stays empty, which is what asks GrabarSeccion to drop the section.
    if (canal.UsoCanal != kCanalReservado) {
        auto clave = [&](const char* k, const QString& v) { AlmacenIni::AgregarClave(texto, QString::fromUtf8(k), v); };
        clave("Puerto", Texto(canal.Puerto));
        clave("Parámetros", canal.Parametros);
        clave("UsoCanal", Texto(canal.UsoCanal));
        clave("Dirección", Texto(canal.Direccion));
        clave("HostRemoto", canal.HostRemoto);
        clave("PortRemoto", canal.PortRemoto);
        clave("CanalRemoto", Texto(canal.CanalRemoto));
    }
    return AlmacenIni::GrabarSeccion(true, seccion(n), texto);
}
