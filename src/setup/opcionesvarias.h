#pragma once
// The rules of the tickets, numbering, automatic-weighing, operation, security and language
// tabs of the general options, without their widgets.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct ConfigGeneral;

namespace OpcionesVarias {

// Ticket options out of range are put right in g: TicketEntrada and TicketSalida to 0 ("Nunca"),
// TipoSalida to 1 ("Optar").
void CorregirTickets(ConfigGeneral& g);

// A memorising setting as an option (0 never, 1 sometimes, 2 always); -1 selects none.
int OpcionMemorizar(int16_t valor);
// Back to a setting; no option selected stores 0, never "always".
int16_t LeerMemorizar(int opcion);

// The leading number of a box (0 when none), rounded as the settings round.
int32_t NumeroDeCaja(const QString& texto);
// A counter as its box shows it: six digits with leading zeros.
QString TextoContador(int32_t n);
// What a counter box holds after adjusting it against the highest number of its table
// (none when the table is empty): never lower than that number.
int32_t AjustarContador(const QString& caja, std::optional<int32_t> mayor);
// The highest IDENTI of the open transits / NUMPES of the weighings table of the settings,
// through an index seek on the program's database; none when the table is empty. Throws the
// engine's error.
std::optional<int32_t> MayorEntrada();
std::optional<int32_t> MayorPartida(const QString& tablaPesadas);

// A weight as its box shows it: the decimal text of the single value (150 -> "150").
QString TextoPeso(float peso);

// The boxes of the operation tab that depend on others.
struct Operativa {
    bool touch = false, tecladoVehiculos = false, tecladoTransitos = false, tecladoDatos = false;
    bool usoTransitos = false, transitosSiempreVisible = false;
    bool usoVehiculos = false, vehiculosSiempreVisible = false;
    bool operator==(const Operativa&) const = default;
};
Operativa LeerOperativa(const ConfigGeneral& g);
void PonerOperativa(ConfigGeneral& g, const Operativa& o);
// Unticking a parent box unticks its dependants; ticking it again restores nothing.
Operativa ClicTouch(Operativa o, bool marcado);
Operativa ClicUsoTransitos(Operativa o, bool marcado);
Operativa ClicUsoVehiculos(Operativa o, bool marcado);

// Access to earlier weighings: -1 not used, 0 view only, 1 data, 2 data and weights, as the
// option index 0..3 (-1 none for any other value), and back (none reads as 2).
int OpcionAcceso(int16_t acceso);
int16_t LeerAcceso(int opcion);

// What a password pair does on Accept. Both boxes empty keep the password; a new one typed
// in both (compared in upper case) replaces it; the "no password" box clears it.
enum class Clave { Mantener, Cambiar, Quitar, NoCoincide };
Clave ReglaClave(const QString& clave, const QString& confirmacion, bool sinClave);

// "(nativo)" then every *.LGJ file of the folder, in any letter case, as it lists them.
QStringList ListaIdiomas(const QString& carpeta);
// The item that Idioma names (compared in upper case): 0 for the built-in texts when empty,
// -1 when no file of the list is it.
int IdiomaElegido(const QStringList& lista, const QString& idioma);

} // namespace OpcionesVarias
