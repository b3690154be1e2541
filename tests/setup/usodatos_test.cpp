// The use words of the references grid: how a word shows in a row's boxes and reads back.
#include "fixture.h"
#include "setup/entradadirecta.h"
#include "setup/opcionesgenerales.h"
#include "setup/usodatos.h"
#include "startup/palabrauso.h"

namespace {

using UsoDatos::Fila;
using UsoDatos::Obligacion;

// A word shown over untouched boxes and read straight back.
int16_t idaYVuelta(int fila, int16_t w) {
    // The empty Fila matters: Mostrar leaves the boxes alone when the word is not in use, so
    // earlier contents would show through.
    return UsoDatos::Leer(fila, UsoDatos::Mostrar(fila, w, Fila{}));
}

TEST(UsoDatosTest, WordsShowAndReadBack) {
    // The words are sums of bits: 1 is in use, 2 and 4 the entry and exit tickets, 16 obligatory,
    // 24 obligatory at entry, 32 free entry, 64 direct value. A row drops the bits it has no box
    // for, so valuation turns 7 into 5. An 8 without its 16 comes back whole: 9 is 1 + 8 and reads
    // 1 + 24 = 25.
    struct Caso {
        const char* nombre;
        int fila;
        int16_t palabra, leida;
    } const casos[] = {
        {"customer default", 0, 7, 7},
        {"auxiliary default", 4, 7, 7},
        {"plate default", UsoDatos::kFilaMatricula, 31, 31},
        {"valuation has no entry-ticket box", UsoDatos::kFilaValorar, 7, 5},
        {"deduction default unused", UsoDatos::kFilaRendimiento, 0, 0},
        {"entry obligation without 16 becomes 24", 0, 9, 25},
        {"entry obligation with 16", 3, 1 + 24 + 4, 1 + 24 + 4},
        {"exit obligation", 2, 1 + 16 + 2, 1 + 16 + 2},
        {"free entry kept", 1, 1 + 32 + 4, 1 + 32 + 4},
        {"direct value kept on an auxiliary row", 9, 1 + 64 + 2, 1 + 64 + 2},
        {"direct value dropped on the customer row", 0, 1 + 64 + 2, 1 + 2},
        {"direct value dropped on the plate row", UsoDatos::kFilaMatricula, 1 + 64, 1},
        {"direct value dropped on valuation", UsoDatos::kFilaValorar, 1 + 64 + 32, 1 + 32},
        {"direct value dropped on deduction", UsoDatos::kFilaRendimiento, 1 + 64 + 16 + 4, 1 + 16 + 4},
        {"free entry wins over direct value", 5, 1 + 32 + 64, 1 + 32},
        {"valuation entry obligation is no obligation", UsoDatos::kFilaValorar, 1 + 8, 1},
        {"deduction has no free entry", UsoDatos::kFilaRendimiento, 1 + 32 + 16, 1 + 16},
        {"bits without use read as unused", 2, 2 + 4 + 16, 0},
        {"negative word from a hand-edited file", 0, -1, 1 + 32 + 24 + 2 + 4},
    };
    // The word -1 has all its bits set. On the customer row the 64 and the higher bits are lost,
    // which leaves 1 + 2 + 4 + 24 + 32 = 63.
    for (const auto& c : casos)
        EXPECT_EQ(idaYVuelta(c.fila, c.palabra), c.leida) << c.nombre;
}

TEST(UsoDatosTest, RowNotInUseReadsZeroAndKeepsItsBoxes) {
    Fila f = UsoDatos::Mostrar(0, 1 + 24 + 32 + 2, Fila{});
    f.habilitado = false; // unticked by the operator
    // The other boxes are still ticked, but without habilitado the whole word is 0.
    EXPECT_EQ(UsoDatos::Leer(0, f), 0);
    // loading a word that is not in use leaves the boxes alone
    const Fila cargada = UsoDatos::Mostrar(0, 0, f);
    EXPECT_FALSE(cargada.habilitado);
    EXPECT_EQ(cargada.obligacion, Obligacion::Entrada);
    EXPECT_TRUE(cargada.entradaLibre);
    // ticked again: it starts from the boxes as left
    Fila otra = cargada;
    otra.habilitado = true;
    // 59 again, the word the row started with, although a 0 was read and loaded in between.
    EXPECT_EQ(UsoDatos::Leer(0, otra), 1 + 24 + 32 + 2);
}

TEST(UsoDatosTest, FreeEntryAndDirectValueExcludeEachOther) {
    Fila f = UsoDatos::Mostrar(6, 1, Fila{});
    f = UsoDatos::ClicEntradaLibre(6, f, true);
    // The last click wins: ticking one box clears the other.
    f = UsoDatos::ClicValorDirecto(6, f, true);
    EXPECT_TRUE(f.valorDirecto);
    EXPECT_FALSE(f.entradaLibre);
    f = UsoDatos::ClicEntradaLibre(6, f, true);
    EXPECT_TRUE(f.entradaLibre);
    EXPECT_FALSE(f.valorDirecto);
    // unticking one leaves the other as it is
    f = UsoDatos::ClicEntradaLibre(6, f, false);
    EXPECT_FALSE(f.entradaLibre);
    EXPECT_FALSE(f.valorDirecto);
    // the customer row has no direct value to clear
    const Fila c = UsoDatos::ClicValorDirecto(0, UsoDatos::ClicEntradaLibre(0, Fila{true}, true), true);
    // The click on direct value is ignored on this row, so it must not clear free entry either.
    EXPECT_TRUE(c.entradaLibre);
    EXPECT_FALSE(c.valorDirecto);
}

TEST(UsoDatosTest, RowsMapToTheirSettings) {
    ConfigGeneral g;
    // A different number for each row, so two settings exchanged by mistake would show.
    for (int r = 0; r < UsoDatos::kFilas; ++r)
        UsoDatos::PonerPalabra(g, r, static_cast<int16_t>(100 + r));
    EXPECT_EQ(g.UsoCliente, 100);
    EXPECT_EQ(g.UsoProveedor, 101);
    EXPECT_EQ(g.UsoProducto, 102);
    EXPECT_EQ(g.UsoTransportista, 103);
    // Rows 4 to 9 are the auxiliaries 1 to 6: row 4 holds 104, which is 103 + 1. Index 0 of the
    // array belongs to no row and stays 0.
    for (size_t n = 1; n <= 6; ++n)
        EXPECT_EQ(g.UsoAuxiliar[n], 103 + static_cast<int>(n));
    EXPECT_EQ(g.UsoAuxiliar[0], 0);
    EXPECT_EQ(g.UsoMatricula, 110);
    EXPECT_EQ(g.Valorar, 111);
    EXPECT_EQ(g.Rendimiento, 112);
    for (int r = 0; r < UsoDatos::kFilas; ++r)
        EXPECT_EQ(UsoDatos::Palabra(g, r), 100 + r);
}

TEST(UsoDatosTest, SplitModeForcesItsPartnersWord) {
    // Mode 1 sets the customer's word, mode 2 the supplier's, and 0 or an unknown mode such as 7
    // changes neither. The word is replaced, not combined: 3 becomes 21 (1 + 4 + 16), where
    // joining the bits would give 23.
    struct Caso {
        int16_t modo, cliente, proveedor;
    } const casos[] = {{0, 0, 3}, {1, 21, 3}, {2, 0, 21}, {7, 0, 3}};
    for (const auto& c : casos) {
        ConfigGeneral g;
        g.UsoCliente = 0;
        g.UsoProveedor = 3;
        g.Medianeria = c.modo;
        OpcionesGenerales::Completar(g);
        EXPECT_EQ(g.UsoCliente, c.cliente) << c.modo;
        EXPECT_EQ(g.UsoProveedor, c.proveedor) << c.modo;
    }
    EXPECT_EQ(UsoDatos::kPalabraMedianeria, UsoActivo | UsoImprimeSalida | UsoObligatorio);
}

TEST(UsoDatosTest, TabsLoadAndAcceptInTheirOrder) {
    using namespace OpcionesGenerales;
    // split weighings (tab 1) are read after the use words (tab 2); the counters after the rest
    EXPECT_LT(OrdenToma(kReferencias), OrdenToma(kVarios));
    // The same two tabs load in the opposite order to the one they are read in, so a single order
    // cannot serve both.
    EXPECT_LT(OrdenCarga(kVarios), OrdenCarga(kReferencias));
    for (int t : {kImprimir, kVarios, kReferencias, kAutomatico})
        EXPECT_LT(OrdenToma(t), OrdenToma(kNumeradores)) << t;
    EXPECT_LT(OrdenToma(kSeguridad), OrdenToma(kIdioma));
}

TEST(EntradaDirectaTest, FormatsSplitAtTheBar) {
    // An empty text means no formats at all, which is not the same as a list with an empty one.
    // Empty pieces at the start or in the middle are kept, since their position counts, but a bar
    // at the end adds nothing.
    struct Caso {
        const char* texto;
        std::optional<QStringList> formatos;
    } const casos[] = {
        {"", std::nullopt},           {"AAA|999", QStringList{"AAA", "999"}},
        {"AAA|", QStringList{"AAA"}}, {"A||B", QStringList{"A", "", "B"}},
        {"|B", QStringList{"", "B"}}, {"NNNN", QStringList{"NNNN"}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EntradaDirecta::PartirFormatos(c.texto), c.formatos) << c.texto;
        // "AAA|" gives the single format "AAA" and would join back without its bar, so texts that
        // end in one are left out of the return trip.
        if (c.formatos && !QString(c.texto).endsWith('|')) {
            EXPECT_EQ(EntradaDirecta::UnirFormatos(c.formatos), c.texto);
        }
    }
    EXPECT_EQ(EntradaDirecta::UnirFormatos(std::nullopt), "");
}

TEST(EntradaDirectaTest, RowsShowAndReadBack) {
    ConfigGeneral g;
    // Index 2 has the word 0, so that row is hidden although it has direct entry settings of its
    // own. Index 3 is in use without any print or obligation bits, and that is enough to show it.
    g.UsoAuxiliar = {0, 7, 0, 1, 7, 7, 7};
    g.NombreAuxPlural[1] = "Orígenes";
    g.UsoDirecto[1] = {5, 0, QStringList{"AAA", "999"}};
    g.UsoDirecto[2] = {1, 9, QStringList{"X"}};
    g.UsoDirecto[3] = {1, 12, std::nullopt};

    const auto f1 = EntradaDirecta::Cargar(g, 1);
    EXPECT_TRUE(f1.visible);
    EXPECT_EQ(f1.nombre, "Orígenes");
    EXPECT_EQ(f1.alineacion, 0); // 5 is no alignment: shown as left
    EXPECT_EQ(f1.longitud, "");  // 0 shows empty
    EXPECT_EQ(f1.formatos, "AAA|999");
    EXPECT_FALSE(EntradaDirecta::Cargar(g, 2).visible);
    const auto f3 = EntradaDirecta::Cargar(g, 3);
    EXPECT_EQ(f3.alineacion, 1);
    EXPECT_EQ(f3.longitud, "12");
    EXPECT_EQ(f3.formatos, "");

    const auto defecto = EntradaDirecta::Cargar(g, 4);
    EXPECT_EQ(defecto.alineacion, 0);
    EXPECT_EQ(defecto.longitud, "20");
    // Showing the defaults and reading them back gives the defaults again, so accepting the grid
    // untouched changes nothing in such a row.
    EXPECT_EQ(EntradaDirecta::Leer(defecto), CfgEntradaDirecta{});

    // Seven places so that the index is the auxiliary's number; place 0 is not filled.
    EntradaDirecta::Fila filas[7];
    for (int i = 1; i <= 6; ++i)
        filas[i] = EntradaDirecta::Cargar(g, i);
    filas[2].longitud = "33"; // a hidden row is never read
    filas[3].longitud = "";
    filas[3].formatos = "A||B";
    EntradaDirecta::Guardar(g, filas);
    // The alignment 5 was shown as 0, and 0 is what gets saved.
    EXPECT_EQ(g.UsoDirecto[1], (CfgEntradaDirecta{0, 0, QStringList{"AAA", "999"}}));
    // The 33 typed into the hidden row is ignored and the stored settings stay.
    EXPECT_EQ(g.UsoDirecto[2], (CfgEntradaDirecta{1, 9, QStringList{"X"}}));
    // An empty length is stored as 0, the reverse of how 0 is shown.
    EXPECT_EQ(g.UsoDirecto[3], (CfgEntradaDirecta{1, 0, QStringList{"A", "", "B"}}));
}

} // namespace
