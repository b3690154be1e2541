#pragma once
// How master-data codes are typed on an indicator: the four code rows of the IE-152 family, on
// which the customer, supplier, product and transporter labels are dropped, and the keypad
// entry order of the unattended terminals. No widget here.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace AsignacionCodigos {

// ---- code rows -------------------------------------------------------------------------------

inline constexpr int kEtiquetas = 4; // 0 customer, 1 supplier, 2 product, 3 transporter
inline constexpr int kFilas = 4;

// The row each label is on, -1 at home.
using Filas = std::array<int16_t, kEtiquetas>;
inline Filas FilasLibres() {
    return {-1, -1, -1, -1};
}

void DevolverEtiqueta(Filas& f, int etiqueta);
// A row holds one label: whoever is on it goes home first.
void AsignarEtiqueta(Filas& f, int etiqueta, int fila);

// Where a label dropped on the panel at (x, y) goes: -1 home when x lies right of the home
// area's left edge, else the row by height against the tops of rows 1, 2 and 3.
int FilaSoltada(int x, int y, int bordeCasa, const std::array<int, 3>& topes);

// A stored list places the labels whose item is a row 0..3; the others keep their place. A
// value that is no list moves nothing.
void CargarFilas(Filas& f, const std::optional<QStringList>& lista);
QStringList ListaFilas(const Filas& f);

// ---- keypad entry order ------------------------------------------------------------------------

// Reference kinds 1 customer, 2 supplier, 3 product, 4 transporter, 5 to 10 the auxiliary ones.
inline constexpr int16_t kPrimerTipo = 1;
inline constexpr int16_t kUltimoTipo = 10;

// In use when its use word (general settings) has UsoActivo; false outside 1..10.
bool ReferenciaEnUso(int16_t tipo);
// The catalogue's name of a basic kind, the singular name of an auxiliary one.
QString NombreReferencia(int16_t tipo);

// The kinds asked for (in order) and those still available. Kinds are kept as numbers: an
// auxiliary reference named like a basic one stays itself.
struct Teclado {
    QList<int16_t> asignadas;
    QList<int16_t> disponibles;
};

// The stored form: the kinds in use, in order; none when no kind in use is asked for.
std::optional<QStringList> ListaAsignada(const QList<int16_t>& asignadas);
// The kinds in use not asked for, 1 to 10.
QList<int16_t> RellenarDisponibles(const QList<int16_t>& asignadas);
// A stored list read: items that are no kind in use (or repeat one) are dropped.
Teclado CargarAsignacion(const std::optional<QStringList>& lista);

// The moves of the two lists. Each takes the selected index and answers the new selection in
// the list it names (-1 none); an index out of range changes nothing.
// Available item i to the end of the order; the answer is its place there.
int PasarAAsignadas(Teclado& t, int i);
// Item i of the order back to the available ones; the answer is the order's new selection.
int QuitarAsignada(Teclado& t, int i);
int SubirAsignada(Teclado& t, int i);
int BajarAsignada(Teclado& t, int i);

} // namespace AsignacionCodigos
