#include "printing/serviciosmascara.h"

#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"

namespace {

struct NombreCampo {
    const char* largo;
    const char* mnemo;
};

// Names a fresh installation shows before a language file overrides them.
const NombreCampo kNombres[kCamposTicket] = {
    {"Número de Báscula", "NmB"}, // 00
    {"Número de Pesada", "NmPesa"}, // 01
    {"Fecha de la pesada", "--Fecha---"}, // 02
    {"Matrícula principal", "Matrícula"}, // 03
    {"Hora de Entrada", "H.Entrar"}, // 04
    {"Hora de Salida", "H.Salida"}, // 05
    {"Código de Cliente", "CódCli"}, // 06
    {"Nombre de Cliente", "---Nombre Cliente---"}, // 07
    {"Código de Proveedor", "CódPrv"}, // 08
    {"Nombre de Proveedor", "--Nombre Proveedor--"}, // 09
    {"Código de Producto", "CódPrd"}, // 10
    {"Nombre de Producto", "--Nombre Producto---"}, // 11
    {"Código Transportista", "CódTrp"}, // 12
    {"Nombre Transportista", "Nombre Transportista"}, // 13
    {"Origen", "------ Origen ------"}, // 14
    {"Destino", "------ Destino -----"}, // 15
    {"Peso en tara", "PesoTara"}, // 16
    {"Peso en bruto", "PesBruto"}, // 17
    {"Peso Neto antes merma", "PesNeto1"}, // 18
    {"Merma", "--Merma-"}, // 19
    {"Peso Neto después mma", "PesNeto2"}, // 20
    {"Precio por kg.  Pts", "-Precio_P-"}, // 21
    {"Precio por kg.  Eur", "-Precio_E-"}, // 22
    {"Importe pesado  Pts", "-ImporteP-"}, // 23
    {"Importe pesado  Eur", "-ImporteE-"}, // 24
    {"Identif. de tránsito", "NºTrán"}, // 25
    {"Porcentaje Medianería", "Med%"}, // 26
    {"Neto en Medianería", "NetoMedi"}, // 27
    {"Dirección Cliente (1)", "Dirección Cliente-1-"}, // 28
    {"Dirección Cliente (2)", "Dirección Cliente-2-"}, // 29
    {"Dirección Cliente (3)", "Dirección Cliente-3-"}, // 30
    {"Dirección Cliente (4)", "Dirección Cliente-4-"}, // 31
    {"N.I.F. Cliente", "NIF Cliente-"}, // 32
    {"Dirección Proveed.(1)", "Dirección Proveed-1-"}, // 33
    {"Dirección Proveed.(2)", "Dirección Proveed-2-"}, // 34
    {"Dirección Proveed.(3)", "Dirección Proveed-3-"}, // 35
    {"Dirección Proveed.(4)", "Dirección Proveed-4-"}, // 36
    {"N.I.F. Proveedor", "NIF Proveed-"}, // 37
    {"Dirección Transpo.(1)", "Dirección Transpo-1-"}, // 38
    {"Dirección Transpo.(2)", "Dirección Transpo-2-"}, // 39
    {"Dirección Transpo.(3)", "Dirección Transpo-3-"}, // 40
    {"Dirección Transpo.(4)", "Dirección Transpo-4-"}, // 41
    {"N.I.F. Transportista", "NIF Transpo-"}, // 42
    {"Código Auxiliar 1", "C.Aux1"}, // 43
    {"Nombre Auxiliar 1", "Nombre Auxiliar 1---"}, // 44
    {"Dirección Aux 1   (1)", "Dirección Aux1----1-"}, // 45
    {"Dirección Aux 1   (2)", "Dirección Aux1----2-"}, // 46
    {"Dirección Aux 1   (3)", "Dirección Aux1----3-"}, // 47
    {"Dirección Aux 1   (4)", "Dirección Aux1----4-"}, // 48
    {"N.I.F. Auxiliar 1", "NIF Aux 1---"}, // 49
    {"Código Auxiliar 2", "C.Aux2"}, // 50
    {"Nombre Auxiliar 2", "Nombre Auxiliar 2---"}, // 51
    {"Dirección Aux 2   (1)", "Dirección Aux2----1-"}, // 52
    {"Dirección Aux 2   (2)", "Dirección Aux2----2-"}, // 53
    {"Dirección Aux 2   (3)", "Dirección Aux2----3-"}, // 54
    {"Dirección Aux 2   (4)", "Dirección Aux2----4-"}, // 55
    {"N.I.F. Auxiliar 2", "NIF Aux 2---"}, // 56
    {"Código Auxiliar 3", "C.Aux3"}, // 57
    {"Nombre Auxiliar 3", "Nombre Auxiliar 3---"}, // 58
    {"Dirección Aux 3   (1)", "Dirección Aux3----1-"}, // 59
    {"Dirección Aux 3   (2)", "Dirección Aux3----2-"}, // 60
    {"Dirección Aux 3   (3)", "Dirección Aux3----3-"}, // 61
    {"Dirección Aux 3   (4)", "Dirección Aux3----4-"}, // 62
    {"N.I.F. Auxiliar 3", "NIF Aux 3---"}, // 63
    {"Código Auxiliar 4", "C.Aux4"}, // 64
    {"Nombre Auxiliar 4", "Nombre Auxiliar 4---"}, // 65
    {"Dirección Aux 4   (1)", "Dirección Aux4----1-"}, // 66
    {"Dirección Aux 4   (2)", "Dirección Aux4----2-"}, // 67
    {"Dirección Aux 4   (3)", "Dirección Aux4----3-"}, // 68
    {"Dirección Aux 4   (4)", "Dirección Aux4----4-"}, // 69
    {"N.I.F. Auxiliar 4", "NIF Aux 4---"}, // 70
    {"Código Auxiliar 5", "C.Aux5"}, // 71
    {"Nombre Auxiliar 5", "Nombre Auxiliar 5---"}, // 72
    {"Dirección Aux 5   (1)", "Dirección Aux5----1-"}, // 73
    {"Dirección Aux 5   (2)", "Dirección Aux5----2-"}, // 74
    {"Dirección Aux 5   (3)", "Dirección Aux5----3-"}, // 75
    {"Dirección Aux 5   (4)", "Dirección Aux5----4-"}, // 76
    {"N.I.F. Auxiliar 5", "NIF Aux 5---"}, // 77
    {"Código Auxiliar 6", "C.Aux6"}, // 78
    {"Nombre Auxiliar 6", "Nombre Auxiliar 6---"}, // 79
    {"Dirección Aux 6   (1)", "Dirección Aux6----1-"}, // 80
    {"Dirección Aux 6   (2)", "Dirección Aux6----2-"}, // 81
    {"Dirección Aux 6   (3)", "Dirección Aux6----3-"}, // 82
    {"Dirección Aux 6   (4)", "Dirección Aux6----4-"}, // 83
    {"N.I.F. Auxiliar 6", "NIF Aux 6---"}, // 84
    {"Matrícula Remolque", "Remolque-"}, // 85
    {"Código de vehículo", "--Vehículo--"}, // 86
    {"Importe descuento", "--Descto--"}, // 87
    {"Porcentaje descuento", "Desct%"}, // 88
    {"Importe total", "-Importe2-"}, // 89
    {"Importe I.V.A.", "----IVA---"}, // 90
    {"Porcentaje I.V.A.", "-IVA%-"}, // 91
    {"Importe TOTAL", "---TOTAL--"}, // 92
    {"Descr. auxiliar Prod.", "Descripción producto"}, // 93
};

QString MascaraConDecimales(int decimales) {
    QString m = QStringLiteral("#,###,##0");
    if (decimales > 0) m += '.' + QString(decimales, '0');
    return m;
}

QString FormatoNumerico(const trebuc::Variant& valor, int decimales) {
    if (!EsNumerico(valor)) return QStringLiteral("0");
    return trebuc::Vb::Format(valor, MascaraConDecimales(decimales));
}

} // namespace

ServiciosMascara::ServiciosMascara() {
    for (const NombreCampo& n : kNombres) {
        campoLargo << QString::fromUtf8(n.largo).leftJustified(21, ' ');
        campoMnemo << QString::fromUtf8(n.mnemo);
    }
}

QString ServiciosMascara::MascaraPeso() const { return MascaraConDecimales(DecimalesPeso); }

QString ServiciosMascara::FormatoPeso(const trebuc::Variant& valor) const {
    return FormatoNumerico(valor, DecimalesPeso);
}

QString ServiciosMascara::FormatoPrecio(const trebuc::Variant& valor) const {
    return FormatoNumerico(valor, DecimalesPrecio);
}

QString ServiciosMascara::FormatoImporte(const trebuc::Variant& valor) const {
    return FormatoNumerico(valor, DecimalesImporte);
}

bool EsNumerico(const trebuc::Variant& valor) {
    using T = trebuc::Variant::Type;
    if (valor.isNumeric() || valor.type() == T::Empty) return true;
    if (valor.type() != T::String) return false;
    bool ok = false;
    trebuc::Vb::textoANumero(valor.toString(), &ok);
    return ok;
}

SeparadoresMascara::SeparadoresMascara(const ServiciosMascara& s)
    : m_decimal(trebuc::Vb::separadorDecimal()), m_miles(trebuc::Vb::separadorMiles()) {
    trebuc::Vb::setSeparadores(s.SeparadorDecimal.isNull() ? m_decimal : s.SeparadorDecimal,
                               s.SeparadorMiles.isNull() ? m_miles : s.SeparadorMiles);
}

SeparadoresMascara::~SeparadoresMascara() { trebuc::Vb::setSeparadores(m_decimal, m_miles); }
