/*
 * Answers per-tab lookups from fixed tables and carries chosen fields between two ConfigGeneral
 * objects.
 */
#include "setup/opcionesgenerales.h"

#include "setup/usodatos.h"
#include "startup/general.h"

#include <array>

namespace OpcionesGenerales {

namespace {

// Indexed by tab.
constexpr std::array<int, kPestanas> kTextos{2, 3, 4, 5, 1, 57, 69, 78, 98};
// Ranks, not tab numbers: loading starts with tab 1 (rank 2) and ends with tab 8 (rank 16).
constexpr std::array<int, kPestanas> kCarga{6, 2, 3, 7, 9, 11, 12, 10, 16};
// Tab 2 has rank 1 and tab 1 rank 4, so the use words are taken before the split weighings.
constexpr std::array<int, kPestanas> kToma{2, 4, 1, 3, 6, 10, 8, 7, 12};

int en(const std::array<int, kPestanas>& tabla, int pestana) {
    // A tab out of range gets 99, which is above every rank in both order tables.
    return pestana >= 0 && pestana < kPestanas ? tabla[static_cast<size_t>(pestana)] : 99;
}

} // namespace

int TextoPestana(int pestana) {
    return en(kTextos, pestana);
}

int OrdenCarga(int pestana) {
    return en(kCarga, pestana);
}

int OrdenToma(int pestana) {
    return en(kToma, pestana);
}

void TomarTrasUtilidad(ConfigGeneral& c, const ConfigGeneral& v) {
    c.BloqueActivo = v.BloqueActivo;
    c.UltimoBloque = v.UltimoBloque;
    c.BaseDatos = v.BaseDatos;
    c.TablaPesadas = v.TablaPesadas;
    c.Partida = v.Partida;
    c.Entrada = v.Entrada;
    c.FicheroTexto = v.FicheroTexto;
    c.NombreTexto = v.NombreTexto;
    c.MascaraTexto = v.MascaraTexto;
}

void Completar(ConfigGeneral& tomado) {
    UsoDatos::AplicarMedianeria(tomado);
}

} // namespace OpcionesGenerales
