/*
 * Checks what lies between the choices on the listing screen and the report that is requested.
 * FormulasListado turns the choices into formula strings in a fixed order, AgrupacionListado keeps
 * the two grouping levels consistent as options are pressed, and MoverCaja decides which code box
 * a key leads to. PeticionListadoGeneral joins the formulas with the catalogue texts, the report
 * file and the database, taking its settings from the shared General().
 */
#include "printing/listados.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

TEST(FormulasListadoTest, TheDefaultChoicesGiveNoBounds) {
    const QStringList f = FormulasListado(OpcionesListado{}, 2, 2);
    // The order matters, as the other tests and the report request go by position: decimals at 0
    // and 1, dates at 2 and 3, the code bounds in pairs from 4 to 11, then EntoSal and the two
    // keys.
    EXPECT_EQ(f, QStringList({"dpr=2", "dim=2", "FchDd= Date(0, 0, 0)", "FchHt= Date(0, 0, 0)", "CliDd= 0",
                              "CliHt= 0", "PrvDd= 0", "PrvHt= 0", "PrdDd= 0", "PrdHt= 0", "TrpDd= 0",
                              "TrpHt= 0", "EntoSal=0", "kyG1=0", "kyG2=0"}));
}

TEST(FormulasListadoTest, ChoicesBecomeTheirFormulas) {
    OpcionesListado o;
    o.chkDd = true;
    o.FchDd = QDate(2026, 12, 5);
    o.FchHt = QDate(2026, 12, 31); // not ticked: no bound
    // Index 1 is the customer row and 4 the TrpDd and TrpHt row. Texts become plain numbers, so
    // 0003 gives 3, and a number too large is held at 2147483647.
    o.txDd[1] = "2";
    o.txHt[1] = "0003";
    o.txHt[4] = "99999999999"; // more than a code holds
    o.EoS = 2;
    o.Agrup1 = 0;
    o.Agrup2 = 1;
    const QStringList f = FormulasListado(o, 3, 0);
    EXPECT_EQ(f.value(0), "dpr=3");
    EXPECT_EQ(f.value(1), "dim=0");
    EXPECT_EQ(f.value(2), "FchDd= Date(2026,12,5)");
    EXPECT_EQ(f.value(3), "FchHt= Date(0, 0, 0)");
    EXPECT_EQ(f.value(4), "CliDd= 2");
    EXPECT_EQ(f.value(5), "CliHt= 3");
    EXPECT_EQ(f.value(11), "TrpHt= 2147483647");
    EXPECT_EQ(f.value(12), "EntoSal=2");
    EXPECT_EQ(f.value(13), "kyG1=12");
    EXPECT_EQ(f.value(14), "kyG2=1");
}

TEST(FormulasListadoTest, GroupingKeys) {
    // Option 0 cannot keep its own number because key 0 stands for no grouping, so it becomes 12.
    // Options 1 to 10 pass unchanged, and -1 and 11, outside the list, give 0.
    struct Caso {
        int opcion;
        int clave;
    } casos[] = {{-1, 0}, {0, 12}, {1, 1}, {4, 4}, {7, 7}, {10, 10}, {11, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(ClaveAgrupacion(c.opcion), c.clave) << c.opcion;
    OpcionesListado o;
    o.Agrup1 = 7; // auxiliary reference 3
    const QStringList f = FormulasListado(o, 2, 2);
    EXPECT_EQ(f.value(13), "kyG1=7");
    EXPECT_EQ(f.value(14), "kyG2=0");
}

TEST(AgrupacionListadoTest, TheFirstLevelDisablesItsOptionInTheSecond) {
    AgrupacionListado a;
    EXPECT_FALSE(a.Nivel2Visible());
    a.PulsarNivel1(1); // customers
    EXPECT_TRUE(a.Nivel2Visible());
    EXPECT_FALSE(a.Nivel2Habilitada(1));
    // Pressing an option that the first level has disabled is ignored, so the second level stays
    // at -1.
    a.PulsarNivel2(1);
    EXPECT_EQ(a.Nivel2(), -1);
    a.PulsarNivel2(3); // products
    EXPECT_EQ(a.Nivel2(), 3);

    a.PulsarNivel1(3); // products: customers come back, products go and are cleared
    EXPECT_TRUE(a.Nivel2Habilitada(1));
    EXPECT_FALSE(a.Nivel2Habilitada(3));
    EXPECT_EQ(a.Nivel2(), -1);

    a.PulsarNivel2(1);
    // The kept choice comes back into play when the first level is set again, which is why the
    // last press on option 1 below clears it and does not set it.
    a.PulsarNivel1(3); // pressed again: cleared, level 2 hidden but kept
    EXPECT_EQ(a.Nivel1(), -1);
    EXPECT_FALSE(a.Nivel2Visible());
    EXPECT_EQ(a.Nivel2(), 1);

    a.PulsarNivel1(0);
    a.PulsarNivel2(1); // pressed again: cleared
    EXPECT_EQ(a.Nivel2(), -1);
}

TEST(MoverCajaTest, KeysMoveBetweenTheCodeBoxes) {
    using T = TeclaCaja;
    // Rows run from 1 to 4, and superior picks the upper bound's box. Enter goes through both
    // boxes of a row and then to the next row; up and down stay in the same column and wrap round.
    // Left and right change box only with the cursor at the edge of the text, and only towards the
    // other box of that row. No value means that the key does not change box.
    struct Caso {
        CajaCodigo desde;
        T tecla;
        int cursor, largo;
        std::optional<CajaCodigo> hacia;
    } casos[] = {
        {{1, false}, T::Intro, 0, 0, CajaCodigo{1, true}},
        {{1, true}, T::Intro, 0, 0, CajaCodigo{2, false}},
        {{4, true}, T::Intro, 0, 0, CajaCodigo{1, false}}, // after the last row, the first
        {{1, false}, T::Arriba, 0, 0, CajaCodigo{4, false}},
        {{4, true}, T::Abajo, 0, 0, CajaCodigo{1, true}},
        {{2, true}, T::Arriba, 0, 0, CajaCodigo{1, true}},
        {{2, false}, T::Derecha, 3, 3, CajaCodigo{2, true}}, // at the end of the text
        {{2, false}, T::Derecha, 1, 3, std::nullopt},
        {{2, true}, T::Derecha, 3, 3, std::nullopt},
        {{3, true}, T::Izquierda, 0, 2, CajaCodigo{3, false}}, // at its start
        {{3, true}, T::Izquierda, 1, 2, std::nullopt},
        {{3, false}, T::Izquierda, 0, 2, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.desde.fila) + (c.desde.superior ? "Ht " : "Dd ") +
                     std::to_string(static_cast<int>(c.tecla)));
        EXPECT_EQ(MoverCaja(c.desde, c.tecla, c.cursor, c.largo), c.hacia);
    }
}

TEST(PeticionListadoGeneralTest, GeneralRptOverTheDatabaseWithTheCatalogueFrom15) {
    TempFolder dir;
    // Points the program folder at the temporary one, from which the expected path of GENERAL.RPT
    // is built.
    setCarpetaPrograma(dir.path());
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    General().BaseDatos = dir.file("Pesajes.mdb");
    General().DecimalesPrecio = 3;
    OpcionesListado o;
    o.EoS = 1;
    const PeticionInforme p = PeticionListadoGeneral(o);
    EXPECT_EQ(p.fichero, RutaPrograma("GENERAL.RPT"));
    EXPECT_EQ(p.datos, dir.file("Pesajes.mdb"));
    EXPECT_EQ(p.destino, 0);
    EXPECT_EQ(p.accion, 1);
    // The 15 formulas of the choices plus 18 texts, TXT00 to TXT17, so text n sits at index 15 +
    // n.
    ASSERT_EQ(p.formulas.size(), 33);
    EXPECT_EQ(p.formulas.mid(0, 15), FormulasListado(o, 3, 2));
    EXPECT_EQ(p.formulas[15], "TXT00= \"PESAJE DE VEHÍCULOS\"");
    // This text follows the choice: EoS is 1, and the title names the ENTRADA weighings.
    EXPECT_EQ(p.formulas[30], "TXT15= \"Listado de pesadas de ENTRADA\"");
    EXPECT_EQ(p.formulas[32], "TXT17= \"Matrícula\"");
    // General() is shared by the whole test program, so the database path and the 3 decimals must
    // not stay behind for later tests.
    ConfiguracionPorDefecto();
}
