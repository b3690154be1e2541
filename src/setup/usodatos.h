#pragma once
// The references grid of the general options without its widgets: thirteen rows, each the use
// word of one weighing datum (customer, supplier, product, transporter, auxiliary references 1
// to 6, plate, valuation, deduction), how a word shows in a row's boxes and how the boxes read
// back into a word. The page in forms/ only binds its boxes to these row states.
#include <QString>
#include <array>
#include <cstdint>

struct ConfigGeneral;

namespace UsoDatos {

constexpr int kFilas = 13;
constexpr int kFilaMatricula = 10;
constexpr int kFilaValorar = 11;
constexpr int kFilaRendimiento = 12;

// The boxes a row has.
bool TieneEntradaLibre(int fila);   // rows 0 to 11
bool TieneValorDirecto(int fila);   // the auxiliary rows 4 to 9
bool TieneObligaEntrada(int fila);  // rows 0 to 10 ("Entrada" among NO/Entrada/Salida)
bool TieneImprimeEntrada(int fila); // rows 0 to 10

enum class Obligacion { No, Entrada, Salida };

// What a row's boxes hold. A row not in use keeps its other boxes as they were (hidden).
struct Fila {
    bool habilitado = false;
    bool entradaLibre = false;
    bool valorDirecto = false;
    Obligacion obligacion = Obligacion::No;
    bool imprimeEntrada = false;
    bool imprimeSalida = false;
    bool operator==(const Fila&) const = default;
};

// Shows word w in row fila over the boxes as they are: a word not in use only unticks the row.
Fila Mostrar(int fila, int16_t palabra, Fila actual);
// The word the boxes stand for: 0 for a row not in use; boxes the row lacks add nothing.
int16_t Leer(int fila, const Fila& f);

// Free entry and direct value exclude each other: the one just ticked stays.
Fila ClicEntradaLibre(int fila, Fila f, bool marcado);
Fila ClicValorDirecto(int fila, Fila f, bool marcado);

// The setting each row shows.
int16_t Palabra(const ConfigGeneral& g, int fila);
void PonerPalabra(ConfigGeneral& g, int fila, int16_t palabra);

// The catalogue text (group CfgObli) of a row's caption; the auxiliary rows take the
// singular name of their reference instead (-1).
int TextoFila(int fila);
QString TituloFila(const ConfigGeneral& g, int fila);

// A split load needs its partners obligatory and printed: mode 1 (customers) and mode 2
// (suppliers) force that word to 21, whatever the grid said.
constexpr int16_t kPalabraMedianeria = 21;
void AplicarMedianeria(ConfigGeneral& g);

} // namespace UsoDatos
