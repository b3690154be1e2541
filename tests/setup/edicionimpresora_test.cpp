/*
 * Checks the page data behind the printer and remote display editors: Cargar turns a configuration
 * record into strings and visibility flags, the test edits the page as a user would, and Guardar
 * puts it back into the record. For printers, the connection (a line, the parallel port or an
 * indicator) decides which boxes show, and a value whose box is hidden has to survive the store.
 * For displays, a missing or unlisted type blocks the store and leaves the record as it was. The
 * tests work on global tables that the shared fixture resets first.
 */
#include "fixture.h"
#include "setup/edicionimpresora.h"
#include "setup/edicionrepetidor.h"

namespace {

using EdicionDispositivoTest = AjustesTest;

// The type names offered to Cargar. A stored type outside this list, such as "Antigua" below,
// loads as an empty choice.
const QStringList kPerfiles{"Genérica", "Térmica", "Epson"};

// One way to connect a printer and the page expected for it. canal and indicador count from 0, and
// indicador -1 means no indicator. modeloHost goes into indicator 1, so it matters only where
// indicador is 1.
struct CasoImpresora {
    const char* nombre;
    int16_t canal;
    bool paralelo;
    int16_t indicador;
    int16_t modeloHost;
    bool direccion, hospedada, tipo, termica;
};

TEST_F(EdicionDispositivoTest, PrinterFieldsFollowWhereItHangs) {
    CfgCanales()[0].UsoCanal = 0; // RS-485
    CfgCanales()[1].UsoCanal = 1; // RS-232
    // Only the first case shows the address. The parallel and indicator cases also carry canal 0,
    // an RS-485 line, so they prove that the other connection wins over the line.
    const CasoImpresora casos[] = {
        {"RS-485 line", 0, false, -1, -1, true, false, true, false},
        {"RS-232 line", 1, false, -1, -1, false, false, true, false},
        {"parallel port", 0, true, -1, -1, false, false, true, false},
        {"indicator with printer output", 0, false, 1, 1, false, true, true, true},
        {"terminal's own printer", 0, false, 1, 15, false, true, false, true},
        {"indicator without printer", 0, false, 1, 6, false, true, false, true},
    };
    for (const CasoImpresora& c : casos) {
        // Rebuilt for each case so that no host model carries over; two entries, because the
        // hosted cases point at index 1.
        CfgIndicadores().assign(2, CfgIndicador{});
        CfgIndicadores()[1].Modelo = c.modeloHost;
        CfgImpresora imp;
        imp.Tipo = "Epson";
        imp.Canal = c.canal;
        imp.Paralelo = c.paralelo;
        imp.Indicador = c.indicador;
        imp.Direccion = 3;
        const auto p = EdicionImpresora::Cargar(0, imp, kPerfiles);
        EXPECT_EQ(p.direccionVisible, c.direccion) << c.nombre;
        EXPECT_EQ(p.hospedada, c.hospedada) << c.nombre;
        EXPECT_EQ(p.tipoVisible, c.tipo) << c.nombre;
        EXPECT_EQ(p.tipos.contains("Térmica"), c.termica) << c.nombre;
        // The type is loaded even where its box is hidden, as with host model 15.
        EXPECT_EQ(p.tipo, "Epson") << c.nombre;
        if (c.hospedada) {
            EXPECT_EQ(p.indicador, "2") << c.nombre;
        }
    }
}

TEST_F(EdicionDispositivoTest, PrinterStoresAddressAndTypeOnlyWhereTheyShow) {
    CfgCanales()[0].UsoCanal = 0;
    CfgImpresora imp;
    imp.Tipo = "Genérica";
    imp.Direccion = 3;
    auto p = EdicionImpresora::Cargar(0, imp, kPerfiles);
    EXPECT_EQ(p.numero, "1");
    EXPECT_EQ(p.canal, "1");
    EXPECT_EQ(p.direccion, "3");
    p.direccion = "7";
    p.tipo = "Epson";
    EdicionImpresora::Guardar(p, imp);
    EXPECT_EQ(imp.Direccion, 7);
    EXPECT_EQ(imp.Tipo, "Epson");

    // hosted: the address it took from its indicator stays; a type gone from IMPRIM.CFG stays
    CfgIndicadores().assign(1, CfgIndicador{});
    CfgIndicadores()[0].Modelo = 1;
    CfgImpresora hospedada;
    hospedada.Indicador = 0;
    hospedada.Direccion = 12;
    hospedada.Tipo = "Antigua";
    p = EdicionImpresora::Cargar(2, hospedada, kPerfiles);
    // The empty box means that no listed type was chosen. Guardar must not take it as an order to
    // erase the stored name.
    EXPECT_EQ(p.tipo, "");
    EdicionImpresora::Guardar(p, hospedada);
    EXPECT_EQ(hospedada.Direccion, 12);
    EXPECT_EQ(hospedada.Tipo, "Antigua");
}

TEST_F(EdicionDispositivoTest, RemoteDisplayNeedsAListedType) {
    CfgRepetidor rep;
    rep.Tipo = "DIBAL RD-3";
    rep.Direccion = 5;
    auto p = EdicionRepetidor::Cargar(2, rep);
    EXPECT_EQ(p.numero, "3");
    EXPECT_EQ(p.tipo, "DIBAL RD-3");
    EXPECT_EQ(p.direccion, "5");
    p.tipo = "SHS - 5312";
    // Guardar returns the error text, so an empty string means that the record was written.
    EXPECT_EQ(EdicionRepetidor::Guardar(p, rep), "");
    EXPECT_EQ(rep.Tipo, "SHS - 5312");
    EXPECT_EQ(rep.Direccion, 5);

    for (const char* tipo : {"", "Otro"}) {
        CfgRepetidor nuevo;
        nuevo.Tipo = QString::fromUtf8(tipo);
        p = EdicionRepetidor::Cargar(0, nuevo);
        EXPECT_EQ(p.tipo, "");
        EXPECT_EQ(p.direccion, ""); // address 0 shows an empty box
        // Kept to compare the whole record, since a refusal may not leave even one field changed.
        const CfgRepetidor antes = nuevo;
        EXPECT_EQ(EdicionRepetidor::Guardar(p, nuevo), "Elija el tipo de repetidor");
        EXPECT_EQ(nuevo, antes);
        // The refused page stays usable: correcting the type alone is enough for the next store.
        p.tipo = "Sensocar REP/xxx";
        EXPECT_EQ(EdicionRepetidor::Guardar(p, nuevo), "");
        EXPECT_EQ(nuevo.Tipo, "Sensocar REP/xxx");
        EXPECT_EQ(nuevo.Direccion, 0); // an empty box stores 0
    }
}

} // namespace
