/*
 * Exercises the tables of indicators, printers, maniobras and repetidores, which are kept as
 * global vectors and stored as numbered sections of the main INI file. The Agregar and Quitar
 * calls change a table in memory, and nothing reaches the file until the matching Grabar call. An
 * empty printer table is not an empty vector: it holds one record marked with Canal -1, and
 * UltimaImpresora() then returns -1. Several tests read over values already in memory, because
 * which fields a read leaves alone is part of what they check.
 */
#include "fixture.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"

namespace {

using DispositivosTest = RegistrosTest;

// Stands in for the model catalogue: each model gets its own time-outs.
class CatalogoFalso : public FuenteDefectosIndicador {
public:
    // A model outside 0 to 30 leaves the record as it came. The time-out is 100 plus the model, so
    // a test can tell which model supplied it: 4 gives 104 and 7 gives 107.
    void DefectosIndicador(CfgIndicador& r) const override {
        if (r.Modelo < 0 || r.Modelo > 30) return;
        r.Direccion = 1;
        r.TimeOut = static_cast<int16_t>(100 + r.Modelo);
        r.TmOut_2 = 900;
        r.AsignarCodigos = QStringList{"F1", "F2"};
        r.CaracteresProtocolo = "$W";
    }
};

// Sets the three fields the tests compare and leaves the others as CfgImpresora starts them. The
// character table must be the one a new printer gets, since results of AgregarImpresora and of a
// read are compared with this record.
CfgImpresora impresora(const char* tipo, int16_t canal) {
    CfgImpresora p;
    p.Tipo = tipo;
    p.Canal = canal;
    p.TablaCaracteres = "ASCIIBASE";
    return p;
}

} // namespace

TEST_F(DispositivosTest, OnlyThirdIndicatorSectionGivesThreeRecords) {
    CatalogoFalso catalogo;
    setFuenteDefectosIndicador(&catalogo);
    // Appended indicators take this model, so record 1, which has no section of its own, ends with
    // Modelo 4 and the time-out 104.
    General().IndicadorPreferido = 4;
    // A lone section 3 makes the read grow the table to three records. Its TimeOut of 250 must win
    // over the catalogue's value, while TmOut_2, which it lacks, stays at 900.
    principal(section("INDICADOR 3", {"Modelo= 7", "Canal= 2", "TimeOut= 250", "DisplayReposo= PASE|ADELANTE"}) + "\r\n");
    LeerIndicadores();
    ASSERT_EQ(UltimoIndicador(), 2);
    const auto& t = CfgIndicadores();
    // Record 0 has no section either, but it was there before the read. It keeps its start-up
    // state, a plain record with Modelo -1, and gets no catalogue values.
    CfgIndicador inicio;
    inicio.Modelo = -1;
    EXPECT_EQ(t[0], inicio);
    EXPECT_EQ(t[1].Modelo, 4);
    EXPECT_EQ(t[1].TimeOut, 104);
    EXPECT_EQ(t[1].AsignarCodigos, (QStringList{"F1", "F2"}));
    EXPECT_EQ(t[1].Canal, 0);
    // section 3 is applied over an appended record: keys it lacks keep the append defaults
    EXPECT_EQ(t[2].Modelo, 7);
    EXPECT_EQ(t[2].Canal, 2);
    EXPECT_EQ(t[2].TimeOut, 250);
    EXPECT_EQ(t[2].TmOut_2, 900);
    EXPECT_EQ(t[2].DisplayReposo1, "PASE");
    EXPECT_EQ(t[2].DisplayReposo2, "ADELANTE");
}

TEST_F(DispositivosTest, WithoutCatalogueANewIndicatorKeepsZeros) {
    // The fixture sets no source of defaults, so the append has nothing to fill in and the record
    // equals a plain one.
    AgregarIndicador();
    ASSERT_EQ(UltimoIndicador(), 1);
    CfgIndicador fresco;
    EXPECT_EQ(CfgIndicadores()[1], fresco);
}

TEST_F(DispositivosTest, NoIndicatorSectionKeepsTheStartUpRecord) {
    // The file can be read but has no indicator section. Unlike the printer table, the indicator
    // table does not become empty then: record 0 stays and is written out as section 1.
    principal(section("GENERAL", {"Idioma= "}) + "\r\n");
    LeerIndicadores();
    ASSERT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(CfgIndicadores()[0].Modelo, -1);
    ASSERT_TRUE(GrabarIndicadores());
    // the store appends a section after a blank line
    expectSameLines(mainFile(), section("GENERAL", {"Idioma= "}) + "\r\n\r\n" +
                                    section("INDICADOR 1", {"Modelo= -1", "Canal= 0", "Dirección= 0", "TimeOut= 0",
                                                            "TmOut_2= 0", "Protocolo= 0", "AsignarCódigos= ",
                                                            "DisplayReposo= |", "Desatendido= 0",
                                                            "CaracteresProtocolo= ", "CortadorPapel= 0"}));
}

TEST_F(DispositivosTest, RemovingPrinterOneOfThreeRenumbersTheSections) {
    CfgImpresoras() = {impresora("A", 0), impresora("B", 1), impresora("C", 2)};
    ASSERT_TRUE(GrabarImpresoras());
    ASSERT_TRUE(mainFile().contains("[IMPRESORA 3]"));
    // C moves from index 2 to index 1 and must be stored as section 2. The old section 3 has to go
    // as well, or the next read would bring back a third printer.
    QuitarImpresora(1);
    ASSERT_TRUE(GrabarImpresoras());
    const QString f = mainFile();
    EXPECT_TRUE(f.contains(section("IMPRESORA 1", {"Tipo= A", "Canal= 0"})));
    EXPECT_TRUE(f.contains(section("IMPRESORA 2", {"Tipo= C", "Canal= 2"})));
    EXPECT_FALSE(f.contains("IMPRESORA 3"));
    // With the vector cleared, both printers compared below can come only from the file.
    CfgImpresoras().clear();
    LeerImpresoras();
    EXPECT_EQ(CfgImpresoras(), (std::vector<CfgImpresora>{impresora("A", 0), impresora("C", 2)}));
}

TEST_F(DispositivosTest, OnlyMarkedRecordIsAnEmptyTableAndRemovesItsSections) {
    // A single section with Canal -1 read into the printer table makes the empty-table mark. The
    // other fields are still read, so Tipo is "Epson" although the table counts as empty. Writing
    // it removes the printer section and must leave the MANIOBRA section alone.
    principal(section("IMPRESORA 1", {"Tipo= Epson", "Canal= -1"}) + "\r\n" + section("MANIOBRA 1", {"Canal= 1"}) +
              "\r\n");
    LeerImpresoras();
    EXPECT_EQ(UltimaImpresora(), -1);
    ASSERT_EQ(CfgImpresoras().size(), 1u);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Epson");
    ASSERT_TRUE(GrabarImpresoras());
    EXPECT_FALSE(mainFile().contains("IMPRESORA"));
    EXPECT_TRUE(mainFile().contains("[MANIOBRA 1]"));
    // a marked record read over a bigger table is not a marker: the record keeps its line
    CfgIndicadores().resize(2);
    // A channel other than 0 shows that the refused -1 leaves the old value in place and does not
    // reset it to 0.
    CfgIndicadores()[0].Canal = 3;
    principal(section("INDICADOR 1", {"Canal= -1"}) + "\r\n" + section("INDICADOR 2", {"Canal= -1"}) + "\r\n");
    LeerIndicadores();
    EXPECT_EQ(UltimoIndicador(), 1);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 3);
    EXPECT_EQ(CfgIndicadores()[1].Canal, 0);
}

TEST_F(DispositivosTest, RemovingTheOnlyPrinterThenAppending) {
    AgregarImpresora();
    ASSERT_EQ(UltimaImpresora(), 0);
    CfgImpresoras()[0].Tipo = "Epson";
    CfgImpresoras()[0].Canal = 2;
    QuitarImpresora(1); // beyond the table
    EXPECT_EQ(UltimaImpresora(), 0);
    // Removing the last printer marks the record but does not erase it, which is why its Tipo can
    // still be read afterwards.
    QuitarImpresora(0);
    EXPECT_EQ(UltimaImpresora(), -1);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Epson");
    QuitarImpresora(0); // already empty
    // On an empty table the append reuses the marked record, so the size stays 1. It must also
    // replace the old values, "Epson" and channel 2, with those of a new printer.
    AgregarImpresora();
    ASSERT_EQ(CfgImpresoras().size(), 1u);
    EXPECT_EQ(CfgImpresoras()[0], impresora("Genérica", 0));
    EXPECT_EQ(CfgImpresoras()[0].Indicador, -1);
}

TEST_F(DispositivosTest, RemovingAnIndicatorRenumbersThePlatformLists) {
    CfgIndicadores().resize(4);
    CfgPlataformas().resize(2);
    // SumaPesos holds indicator indexes, so removing an indicator shifts them. With index 1
    // removed, 2 becomes 1 and 3 becomes 2, which turns {0, 2, 3} into {0, 1, 2}; numbers not
    // above the removed index stay as they are.
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0, 2, 3});
    CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({1});
    QuitarIndicador(1);
    EXPECT_EQ(UltimoIndicador(), 2);
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos.numeros, (QList<int16_t>{0, 1, 2}));
    EXPECT_EQ(CfgPlataformas()[1].SumaPesos.numeros, (QList<int16_t>{1}));
    QuitarIndicador(5); // beyond the table: the lists stay
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos.numeros, (QList<int16_t>{0, 1, 2}));
}

TEST_F(DispositivosTest, AsignarCodigosForms) {
    struct Case {
        std::optional<QStringList> list;
        const char* written;
        std::optional<QStringList> readBack;
    } cases[] = {
        {QStringList{"A", "B"}, "A|B", QStringList{"A", "B"}},
        {QStringList{"", "B"}, "B", QStringList{"B"}},
        {QStringList{"A", ""}, "A|", QStringList{"A"}},
        {QStringList{"A", "", "C"}, "A||C", QStringList{"A", "", "C"}},
        {std::nullopt, "", std::nullopt},
    };
    // The codes are joined with "|", and an empty code survives only between two others. A leading
    // one is not written, so {"", "B"} becomes "B", and a trailing one is written as "A|" but
    // dropped by the read. A list without value is stored as an empty text and comes back without
    // value.
    for (const auto& c : cases) {
        CfgIndicadores()[0].AsignarCodigos = c.list;
        ASSERT_TRUE(GrabarIndicadores());
        EXPECT_TRUE(mainFile().contains(QString::fromUtf8("AsignarCódigos= ") + c.written + "\r\n")) << c.written;
        // The old entry makes sure that the read replaces the list, and in the last case that an
        // empty text clears it.
        CfgIndicadores()[0].AsignarCodigos = QStringList{"old"};
        LeerIndicadores();
        EXPECT_EQ(CfgIndicadores()[0].AsignarCodigos, c.readBack) << c.written;
    }
}

TEST_F(DispositivosTest, DeviceReadCases) {
    struct Case {
        const char* word;
        const char* line;
        // Weight decimals in force during the read. They shape the mask a repetidor gets when its
        // key is present but empty: 0 gives "#,###,##0" and 2 gives "#,###,##0.00". Without the
        // key the mask stays empty.
        int16_t decimales;
        std::function<bool()> check;
    } cases[] = {
        {"REPETIDOR", "MascaraProtocolo= ", 0,
         [] { return CfgRepetidores()[0].MascaraProtocolo == "#,###,##0|+PESO7CR"; }},
        {"REPETIDOR", "MascaraProtocolo= ", 2,
         [] { return CfgRepetidores()[0].MascaraProtocolo == "#,###,##0.00|+PESO7CR"; }},
        {"REPETIDOR", "MascaraProtocolo= 0|@PESO", 0, [] { return CfgRepetidores()[0].MascaraProtocolo == "0|@PESO"; }},
        {"REPETIDOR", "Tipo= RD3", 0, [] { return CfgRepetidores()[0].MascaraProtocolo.isEmpty(); }},
        {"IMPRESORA", "Paralelo= Si", 0, [] { return CfgImpresoras()[0].Paralelo; }},
        {"IMPRESORA", "Indicador= 3", 0, [] { return CfgImpresoras()[0].Indicador == 3; }},
        // device and line numbers out of range are not taken
        {"IMPRESORA", "Indicador= 40", 0, [] { return CfgImpresoras()[0].Indicador == -1; }},
        {"MANIOBRA", "Canal= 9", 0, [] { return CfgManiobras()[0].Canal == 0; }},
        {"MANIOBRA", "Canal= 3", 0, [] { return CfgManiobras()[0].Canal == 3; }},
        {"INDICADOR", "Canal= -7", 0, [] { return CfgIndicadores()[0].Canal == 0; }},
        {"INDICADOR", "TimeOut= 99999", 0, [] { return CfgIndicadores()[0].TimeOut == 32767; }},
        {"INDICADOR", "timeout = 2.5", 0, [] { return CfgIndicadores()[0].TimeOut == 2; }},
        {"INDICADOR", "DisplayReposo= A|B|C", 0,
         [] { return CfgIndicadores()[0].DisplayReposo1 == "A" && CfgIndicadores()[0].DisplayReposo2 == "B"; }},
        {"INDICADOR", "DisplayReposo= A", 0,
         [] { return CfgIndicadores()[0].DisplayReposo1 == "A" && CfgIndicadores()[0].DisplayReposo2 == ""; }},
    };
    // Refused numbers leave the default, such as Indicador -1 or Canal 0, while a too large
    // TimeOut is cut to 32767. DisplayReposo takes the first two parts, so "A|B|C" loses its C and
    // "A" leaves the second text empty.
    for (const auto& c : cases) {
        ConfiguracionPorDefecto();
        // This must come before the reads, because the default mask is built while the section is
        // being read.
        General().DecimalesPeso = c.decimales;
        principal(section(QString(c.word) + " 1", {QString::fromUtf8(c.line)}) + "\r\n");
        LeerIndicadores();
        LeerImpresoras();
        LeerManiobras();
        LeerRepetidores();
        EXPECT_TRUE(c.check()) << c.word << " " << c.line;
    }
}

TEST_F(DispositivosTest, RoundTripOfEveryKind) {
    CfgIndicador ind;
    ind.Modelo = 12;
    ind.Canal = 1;
    ind.Direccion = 3;
    ind.TimeOut = 300;
    ind.TmOut_2 = 2000;
    ind.AsignarCodigos = QStringList{"1", "2"};
    ind.Protocolo = 2;
    ind.DisplayReposo1 = "BIENVENIDO";
    ind.DisplayReposo2 = "PASE TARJETA";
    ind.Desatendido = 3;
    ind.CaracteresProtocolo = "STX=2;ETX=3";
    ind.CortadorPapel = 1;
    // The filled record sits at index 1, so the round trip also covers a table whose first section
    // holds plain values.
    CfgIndicadores() = {CfgIndicador{}, ind};
    CfgImpresora imp = impresora("Tally", 0);
    imp.Paralelo = true;
    CfgImpresoras() = {imp};
    CfgManiobra man;
    man.Tipo = "SEMAFORO";
    man.Indicador = 1;
    CfgManiobras() = {man};
    CfgRepetidor rep;
    rep.Tipo = "RD3";
    rep.Canal = 2;
    rep.Direccion = 5;
    // The mask must not be empty here: the read would replace an empty one with the default mask,
    // and the records would differ.
    rep.MascaraProtocolo = "#0|+PESO7CR";
    CfgRepetidores() = {rep, rep};
    ASSERT_TRUE(GrabarIndicadores() && GrabarImpresoras() && GrabarManiobras() && GrabarRepetidores());
    EXPECT_TRUE(mainFile().contains(section("REPETIDOR 2", {"Tipo= RD3", "Canal= 2", "Dirección= 5", "Paralelo= No",
                                                            "Indicador= -1", "MascaraProtocolo= #0|+PESO7CR"})));
    EXPECT_TRUE(mainFile().contains(section("IMPRESORA 1", {"Tipo= Tally", "Canal= 0", "Dirección= 0", "Paralelo= Si",
                                                            "Indicador= -1", "TablaCaracteres= ASCIIBASE"})));
    // This is a copy, not a reference, since ConfiguracionPorDefecto changes the live table before
    // the comparison.
    const auto inds = CfgIndicadores();
    ConfiguracionPorDefecto();
    LeerIndicadores();
    LeerImpresoras();
    LeerManiobras();
    LeerRepetidores();
    EXPECT_EQ(CfgIndicadores(), inds);
    EXPECT_EQ(CfgImpresoras(), std::vector<CfgImpresora>{imp});
    EXPECT_EQ(CfgManiobras(), std::vector<CfgManiobra>{man});
    EXPECT_EQ(CfgRepetidores(), (std::vector<CfgRepetidor>{rep, rep}));
}

TEST_F(DispositivosTest, ANinthDeviceIsNotStored) {
    // The table starts empty, so the first append fills the marked record and nine appends end at
    // index 8. The write stores eight sections, leaves the ninth record out and still reports
    // success.
    for (int i = 0; i < 9; ++i) AgregarManiobra();
    EXPECT_EQ(UltimaManiobra(), 8);
    ASSERT_TRUE(GrabarManiobras());
    EXPECT_TRUE(mainFile().contains("[MANIOBRA 8]"));
    EXPECT_FALSE(mainFile().contains("MANIOBRA 9"));
}

TEST_F(DispositivosTest, UnreadableFileLeavesEveryTable) {
    // Two printers in memory make the difference visible: a missing file must leave them, whereas
    // a file without printer sections empties the table.
    CfgImpresoras() = {impresora("A", 0), impresora("B", 1)};
    const auto indicadores = CfgIndicadores();
    LeerImpresoras(); // there is no file
    LeerIndicadores();
    EXPECT_EQ(CfgImpresoras().size(), 2u);
    EXPECT_EQ(CfgIndicadores(), indicadores);
    // a readable file without sections resets the printer table to the empty one
    principal(section("GENERAL", {"Idioma= "}));
    LeerImpresoras();
    EXPECT_EQ(UltimaImpresora(), -1);
}
