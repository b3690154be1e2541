/*
 * Converts between the bits of a use word and the boxes of a grid row, and reads or stores that
 * word in ConfigGeneral. Palabra feeds Mostrar; after the clicks, Leer builds the word that
 * PonerPalabra stores. The Tiene functions decide which bits count for a row, in both directions.
 * The row functions work on copies and keep no state; only PonerPalabra and AplicarMedianeria
 * change the settings.
 */
#include "setup/usodatos.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/palabrauso.h"

namespace UsoDatos {

namespace {

bool esAuxiliar(int fila) {
    return fila >= 4 && fila <= 9;
}

} // namespace

bool TieneEntradaLibre(int fila) {
    return fila >= 0 && fila <= kFilaValorar;
}

bool TieneValorDirecto(int fila) {
    return esAuxiliar(fila);
}

bool TieneObligaEntrada(int fila) {
    return fila >= 0 && fila <= kFilaMatricula;
}

bool TieneImprimeEntrada(int fila) {
    return fila >= 0 && fila <= kFilaMatricula;
}

Fila Mostrar(int fila, int16_t w, Fila f) {
    f.habilitado = (w & UsoActivo) != 0;
    if (!f.habilitado) return f;
    // Entry is tested first because Leer sets both bits for it; testing UsoObligatorio first would
    // show such a word as Salida.
    if (TieneObligaEntrada(fila) && (w & UsoObligaEntrada))
        f.obligacion = Obligacion::Entrada;
    else if (w & UsoObligatorio)
        f.obligacion = Obligacion::Salida;
    else
        f.obligacion = Obligacion::No;
    if (TieneEntradaLibre(fila)) f.entradaLibre = (w & UsoEntradaLibre) != 0;
    if (TieneValorDirecto(fila)) f.valorDirecto = (w & UsoValorDirecto) != 0;
    if (TieneImprimeEntrada(fila)) f.imprimeEntrada = (w & UsoImprimeEntrada) != 0;
    f.imprimeSalida = (w & UsoImprimeSalida) != 0;
    return f;
}

int16_t Leer(int fila, const Fila& f) {
    if (!f.habilitado) return 0;
    int16_t w = UsoActivo;
    // If both boxes arrive ticked on an auxiliary row, free entry wins and only its bit is
    // written.
    if (TieneEntradaLibre(fila) && f.entradaLibre)
        w |= UsoEntradaLibre;
    else if (TieneValorDirecto(fila) && f.valorDirecto)
        w |= UsoValorDirecto;
    // Obligatory at entry carries the general obligatory bit too. On a row without that choice,
    // such as 11, Entrada falls to the next branch and is stored as plain obligatory.
    if (f.obligacion == Obligacion::Entrada && TieneObligaEntrada(fila))
        w |= UsoObligaEntrada | UsoObligatorio;
    else if (f.obligacion != Obligacion::No)
        w |= UsoObligatorio;
    if (TieneImprimeEntrada(fila) && f.imprimeEntrada) w |= UsoImprimeEntrada;
    if (f.imprimeSalida) w |= UsoImprimeSalida;
    return w;
}

Fila ClicEntradaLibre(int fila, Fila f, bool marcado) {
    f.entradaLibre = marcado;
    if (marcado && TieneValorDirecto(fila)) f.valorDirecto = false;
    return f;
}

Fila ClicValorDirecto(int fila, Fila f, bool marcado) {
    if (!TieneValorDirecto(fila)) return f;
    f.valorDirecto = marcado;
    if (marcado) f.entradaLibre = false;
    return f;
}

int16_t Palabra(const ConfigGeneral& g, int fila) {
    switch (fila) {
    case 0:
        return g.UsoCliente;
    case 1:
        return g.UsoProveedor;
    case 2:
        return g.UsoProducto;
    case 3:
        return g.UsoTransportista;
    case kFilaMatricula:
        return g.UsoMatricula;
    case kFilaValorar:
        return g.Valorar;
    case kFilaRendimiento:
        return g.Rendimiento;
    default:
        // Auxiliary rows 4 to 9 use elements 1 to 6, so row 4 reads UsoAuxiliar[1]. An unknown row
        // gives 0, which shows as not in use.
        return esAuxiliar(fila) ? g.UsoAuxiliar[static_cast<size_t>(fila - 3)] : int16_t(0);
    }
}

void PonerPalabra(ConfigGeneral& g, int fila, int16_t w) {
    switch (fila) {
    case 0:
        g.UsoCliente = w;
        break;
    case 1:
        g.UsoProveedor = w;
        break;
    case 2:
        g.UsoProducto = w;
        break;
    case 3:
        g.UsoTransportista = w;
        break;
    case kFilaMatricula:
        g.UsoMatricula = w;
        break;
    case kFilaValorar:
        g.Valorar = w;
        break;
    case kFilaRendimiento:
        g.Rendimiento = w;
        break;
    default:
        // Same shift as in Palabra; a word for an unknown row is dropped.
        if (esAuxiliar(fila)) g.UsoAuxiliar[static_cast<size_t>(fila - 3)] = w;
    }
}

int TextoFila(int fila) {
    // Indexed by row, so the order must follow the row numbers: the six -1 are rows 4 to 9, and 38
    // belongs to kFilaMatricula.
    static constexpr std::array<int, kFilas> textos{32, 33, 34, 35, -1, -1, -1, -1, -1, -1, 38, 39, 62};
    return fila >= 0 && fila < kFilas ? textos[static_cast<size_t>(fila)] : -1;
}

QString TituloFila(const ConfigGeneral& g, int fila) {
    if (esAuxiliar(fila)) return g.NombreAuxSingular[static_cast<size_t>(fila - 3)];
    const int t = TextoFila(fila);
    return t < 0 ? QString() : Literal::ObtenerTexto(t, QStringLiteral("CfgObli"));
}

void AplicarMedianeria(ConfigGeneral& g) {
    // Must run after the grid's words are stored, or PonerPalabra would overwrite the forced one.
    // Other modes leave both words alone.
    if (g.Medianeria == 1)
        g.UsoCliente = kPalabraMedianeria;
    else if (g.Medianeria == 2)
        g.UsoProveedor = kPalabraMedianeria;
}

} // namespace UsoDatos
