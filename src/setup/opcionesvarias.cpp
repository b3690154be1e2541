/*
 * Translates settings into what the option pages show and back, giving values out of range a
 * defined result. The counter maxima open the database on each call and the language list reads a
 * folder; the rest works on its arguments. The Clic functions return a changed copy of an
 * Operativa, so nothing reaches the settings until PonerOperativa writes it.
 */
#include "setup/opcionesvarias.h"

#include "compat/dao/dao.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <QDir>
#include <cmath>
#include <limits>

namespace OpcionesVarias {

namespace {

bool fuera(int16_t v) {
    return v < 0 || v > 2;
}

// The highest value of campo in tabla by its index of the same name; none when empty.
std::optional<int32_t> mayor(const QString& tabla, const QString& campo) {
    dao::Database db;
    // A failed open throws, which keeps it distinct from an empty table, where the result is
    // simply unset.
    if (!AbrirBaseDatos(db)) throw trebuc::VbError(3024, General().BaseDatos.toStdString());
    std::optional<int32_t> n;
    {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        // The index sets the row order of a table recordset, so MoveLast lands on the highest
        // value; it must bear the field's own name.
        rs.setIndex(campo);
        // Eof and Bof together mean no rows, and MoveLast needs at least one.
        if (!(rs.Eof() && rs.Bof())) {
            rs.MoveLast();
            n = static_cast<int32_t>(Utilidades::NumeroDe(rs.Value(campo)));
        }
        rs.Close();
    }
    db.Close();
    return n;
}

} // namespace

void CorregirTickets(ConfigGeneral& g) {
    if (fuera(g.TicketEntrada)) g.TicketEntrada = 0;
    if (fuera(g.TicketSalida)) g.TicketSalida = 0;
    // TipoSalida falls back to 1, unlike the two ticket settings, which fall back to 0.
    if (fuera(g.TipoSalida)) g.TipoSalida = 1;
}

int OpcionMemorizar(int16_t valor) {
    return fuera(valor) ? -1 : valor;
}

int16_t LeerMemorizar(int opcion) {
    // No selection reads as 0, so a stored 5, shown by OpcionMemorizar as -1, comes back as 0.
    return static_cast<int16_t>(opcion >= 0 && opcion <= 2 ? opcion : 0);
}

int32_t NumeroDeCaja(const QString& texto) {
    const double v = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(texto));
    // The limits are applied before the cast because converting a double outside the int32_t range
    // is undefined; 3000000000 becomes 2147483647.
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

QString TextoContador(int32_t n) {
    return Utilidades::CerosIzquierda(n, 6);
}

int32_t AjustarContador(const QString& caja, std::optional<int32_t> mayorNumero) {
    const int32_t n = NumeroDeCaja(caja);
    // A counter never drops below the highest number in use: a box of 5 with a highest of 12 gives
    // 12, while 20 stays 20. Without a highest number the box value stands.
    return mayorNumero && n < *mayorNumero ? *mayorNumero : n;
}

std::optional<int32_t> MayorEntrada() {
    return mayor(QStringLiteral("TRANSITO"), QStringLiteral("IDENTI"));
}

std::optional<int32_t> MayorPartida(const QString& tablaPesadas) {
    return mayor(tablaPesadas, QStringLiteral("NUMPES"));
}

QString TextoPeso(float peso) {
    // Seven significant digits hide the noise of widening a float: 0.1f shows as 0.1.
    return QString::number(static_cast<double>(peso), 'g', 7);
}

Operativa LeerOperativa(const ConfigGeneral& g) {
    Operativa o;
    o.touch = g.TouchScreen;
    o.tecladoVehiculos = g.TecladoVehiculos;
    o.tecladoTransitos = g.TecladoTransitos;
    o.tecladoDatos = g.TecladoDatos;
    o.usoTransitos = g.UsoTransitos;
    o.transitosSiempreVisible = g.TransitosSiempreVisible;
    o.usoVehiculos = g.UsoVehiculos;
    o.vehiculosSiempreVisible = g.VehiculosSiempreVisible;
    return o;
}

void PonerOperativa(ConfigGeneral& g, const Operativa& o) {
    g.TouchScreen = o.touch;
    g.TecladoVehiculos = o.tecladoVehiculos;
    g.TecladoTransitos = o.tecladoTransitos;
    g.TecladoDatos = o.tecladoDatos;
    g.UsoTransitos = o.usoTransitos;
    g.TransitosSiempreVisible = o.transitosSiempreVisible;
    g.UsoVehiculos = o.usoVehiculos;
    g.VehiculosSiempreVisible = o.vehiculosSiempreVisible;
}

Operativa ClicTouch(Operativa o, bool marcado) {
    o.touch = marcado;
    // Turning touch off clears the three keyboard flags; turning it on again does not bring them
    // back.
    if (!marcado) o.tecladoVehiculos = o.tecladoTransitos = o.tecladoDatos = false;
    return o;
}

Operativa ClicUsoTransitos(Operativa o, bool marcado) {
    o.usoTransitos = marcado;
    if (!marcado) o.transitosSiempreVisible = o.tecladoTransitos = false;
    return o;
}

Operativa ClicUsoVehiculos(Operativa o, bool marcado) {
    o.usoVehiculos = marcado;
    if (!marcado) o.vehiculosSiempreVisible = o.tecladoVehiculos = false;
    return o;
}

int OpcionAcceso(int16_t acceso) {
    return acceso >= -1 && acceso <= 2 ? acceso + 1 : -1;
}

int16_t LeerAcceso(int opcion) {
    // Inverse of OpcionAcceso for positions 0 to 2, which give -1 to 1. Position 3 and no
    // selection both give 2, so a stored 7, shown as -1, is read back as 2.
    return static_cast<int16_t>(opcion >= 0 && opcion <= 2 ? opcion - 1 : 2);
}

Clave ReglaClave(const QString& clave, const QString& confirmacion, bool sinClave) {
    // Removal wins before the two texts are compared, so they may differ here.
    if (sinClave) return Clave::Quitar;
    if (clave.toUpper() != confirmacion.toUpper()) return Clave::NoCoincide;
    // Two empty boxes match and keep the current password instead of setting an empty one.
    return clave.isEmpty() ? Clave::Mantener : Clave::Cambiar;
}

QStringList ListaIdiomas(const QString& carpeta) {
    // Entry 0 is a catalogue text, not a file; IdiomaElegido pairs it with an empty idioma.
    QStringList lista{Literal::ObtenerTexto(61, QStringLiteral("CfgObli"))};
    QDir dir(carpeta);
    dir.setNameFilters({QStringLiteral("*.LGJ")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // the filter ignores letter case on every platform
    lista += dir.entryList();
    return lista;
}

int IdiomaElegido(const QStringList& lista, const QString& idioma) {
    if (idioma.isEmpty()) return lista.isEmpty() ? -1 : 0;
    // Entries from 1 on are file names with their extension, so idioma must include it to match; a
    // language whose file is gone gives -1.
    for (int i = 1; i < lista.size(); ++i)
        if (lista.at(i).toUpper() == idioma.toUpper()) return i;
    return -1;
}

} // namespace OpcionesVarias
