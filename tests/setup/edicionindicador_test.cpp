/*
 * Checks how an indicator record becomes an editable page and returns to a record. CargarIndicador
 * fills the page and may also change the record it is given, for instance when it replaces an old
 * model code. GuardarIndicador checks the page for the group of its model, then either writes the
 * record and returns an empty string, or returns a message and leaves the record untouched. The
 * helpers for protocol characters, model groups and numbers are tested first, without the fixture.
 * The last test repeats the load and store to prove that a saved record is stable.
 */
#include "fixture.h"
#include "setup/edicionindicador.h"
#include "startup/procedimientos.h"

namespace {

using namespace EdicionIndicador;
using EdicionIndicadorTest = AjustesTest;

// Only the model and the line are set; other fields keep the values of a default-constructed
// record.
CfgIndicador registro(int16_t modelo, int16_t canal = 0) {
    CfgIndicador r;
    r.Modelo = modelo;
    r.Canal = canal;
    return r;
}

// Loads a copy of rec, as the dialog does.
Pagina cargada(CfgIndicador rec) {
    // rec is a copy, so whatever CargarIndicador changes in the record is lost here. Tests that
    // check those changes call CargarIndicador directly.
    Pagina p;
    CargarIndicador(rec, p);
    return p;
}

TEST(NormalizarCaracter, KeepsTheFormsTheDriverReadsAndEmptiesTheRest) {
    // Accepted forms are a number up to 255, two hex digits followed by H, one character with or
    // without quotes, and NO. Letters of the hex and NO forms become upper case. The match is
    // exact: "0D" lacks its H and "1FH " has a trailing space, so both come back empty.
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"13", "13"},   {"0dh", "0DH"}, {"\"x\"", "\"x\""}, {"x", "x"},     {"no", "NO"}, {"ABC", ""},
        {"300", ""},    {"255", "255"}, {"-1", "-1"},       {"2.5", "2.5"}, {"", ""},     {"0GH", ""},
        {"\"xy\"", ""}, {",", ","},     {"0D", ""},         {"1FH ", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizarCaracter(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
}

TEST(NormalizarCaracter, WhatItStoresIsWhatTheDriverReads) {
    // Runs the stored form through the driver's own reader. "0dh" is stored as "0DH" and read as
    // character 13, the same as a typed "13", while "no" ends as no character at all.
    const struct {
        const char* tecleado;
        QString caracter;
    } casos[] = {{"0dh", "\r"}, {"13", "\r"}, {"\"x\"", "x"}, {"x", "x"}, {"no", ""}, {"02", "\x02"}};
    for (const auto& c : casos)
        EXPECT_EQ(CaracterProtocolo(NormalizarCaracter(QString::fromUtf8(c.tecleado))), c.caracter)
            << c.tecleado;
}

TEST(PartirCaracteres, AnInvalidFirstItemEmptiesAllThree) {
    EXPECT_EQ(PartirCaracteres("2,0dh,3"), (std::array<QString, 3>{"2", "0DH", "3"}));
    // A bad item after the first empties only itself, and a missing one is empty too. A bad first
    // item discards the valid ones behind it, as the next check shows.
    EXPECT_EQ(PartirCaracteres("2,ABC"), (std::array<QString, 3>{"2", "", ""}));
    EXPECT_EQ(PartirCaracteres("ABC,2,3"), (std::array<QString, 3>{}));
    EXPECT_EQ(PartirCaracteres(""), (std::array<QString, 3>{}));
}

TEST(GrupoModelo, EveryCodeHasItsGroup) {
    // Codes -1, 0, 27 and 31 share GrupoBasico, so even a negative code gets a group.
    const std::pair<int16_t, Grupo> casos[] = {
        {0, GrupoBasico},      {27, GrupoBasico}, {-1, GrupoBasico}, {31, GrupoBasico}, {3, GrupoCM4},
        {10, GrupoCM4},        {11, GrupoCM4},    {18, GrupoCM4},    {1, GrupoIE152},   {2, GrupoIE152},
        {21, GrupoIE152},      {5, GrupoPostes},  {8, GrupoPostes},  {15, GrupoPostes}, {17, GrupoTerminales},
        {29, GrupoTerminales}, {26, GrupoG1},
    };
    for (const auto& [modelo, grupo] : casos)
        EXPECT_EQ(GrupoModelo(modelo), grupo) << modelo;
}

TEST(LeerNumero, NumberHalvesToEvenAndRefusesLettersAndWhatDoesNotFit) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. An empty box counts as 0 and
    // outer spaces are ignored, but a space between digits is refused. 32768 and -32769 lie one
    // step outside int16_t.
    const struct {
        const char* caja;
        bool cabe;
        int16_t valor;
    } casos[] = {
        {"2.5", true, 2},  {"3.5", true, 4},     {"12abc", false, 0},    {"", true, 0},
        {"abc", false, 0}, {"-7", true, -7},     {"32767", true, 32767}, {"32768", false, 0},
        {"9e9", false, 0}, {"-32769", false, 0}, {" 15 ", true, 15},     {"1 5", false, 0},
    };
    for (const auto& c : casos) {
        int16_t v = 0;
        EXPECT_EQ(LeerNumero(c.caja, v), c.cabe) << c.caja;
        // The value is compared only on success, so callers should not rely on what v holds after
        // a refusal.
        if (c.cabe) {
            EXPECT_EQ(v, c.valor) << c.caja;
        }
    }
}

TEST_F(EdicionIndicadorTest, ADdeOnlyModelFitsOnlyADdeLineAndNoLineIsNotChecked) {
    CfgCanales()[0].UsoCanal = 1;
    CfgCanales()[1].UsoCanal = 5;
    EXPECT_TRUE(ModeloCabeEnLinea(1, 0));
    EXPECT_FALSE(ModeloCabeEnLinea(14, 0));
    EXPECT_TRUE(ModeloCabeEnLinea(14, 1));
    EXPECT_FALSE(ModeloCabeEnLinea(1, 1));
    EXPECT_TRUE(ModeloCabeEnLinea(14, -1));
    EXPECT_TRUE(ModeloCabeEnLinea(1, -1));
}

TEST_F(EdicionIndicadorTest, OldCodesLoadAsTheirSuccessors) {
    CfgIndicador dos = registro(2);
    dos.Protocolo = 0;
    Pagina p;
    // Called on the record itself because the load also moves its Protocolo from 0 to 1.
    CargarIndicador(dos, p);
    EXPECT_EQ(p.modelo, 1);
    EXPECT_TRUE(p.mejora);
    EXPECT_EQ(dos.Protocolo, 1);

    // Code 3 has two successors. With characters stored it becomes 10, which shows them in three
    // boxes; without them it becomes 11.
    CfgIndicador tresCon = registro(3);
    tresCon.CaracteresProtocolo = "5,2,3";
    p = cargada(tresCon);
    EXPECT_EQ(p.modelo, 10);
    EXPECT_EQ(p.txPet, "5");
    EXPECT_EQ(p.txCF, "3");
    EXPECT_EQ(cargada(registro(3)).modelo, 11);
}

TEST_F(EdicionIndicadorTest, CodeRowCaptionsAndBetterProtocolByModel) {
    EXPECT_EQ(DistribuirPaneles(21).prefijoFilas, "C");
    EXPECT_EQ(DistribuirPaneles(1).prefijoFilas, "Cod ");
    EXPECT_TRUE(cargada(registro(21)).mejora);
    EXPECT_FALSE(cargada(registro(1)).mejora);
    // For model 1 the flag depends on the stored protocol: 3 sets it, the default does not. Model
    // 21 has it set even with the default protocol.
    CfgIndicador uno = registro(1);
    uno.Protocolo = 3;
    EXPECT_TRUE(cargada(uno).mejora);
}

TEST_F(EdicionIndicadorTest, Model10StoresThreeCheckedCharactersOrRefusesUntouched) {
    CfgIndicador rec = registro(10);
    rec.CaracteresProtocolo = "5,2,3";
    rec.TimeOut = 100;
    Pagina p = cargada(rec);
    // One bad box and one good one are edited together. The comparison below fails if the new
    // time-out is written before the request has been checked.
    p.txPet = "ABC";
    p.tout4 = "900";
    const CfgIndicador antes = rec;
    EXPECT_FALSE(GuardarIndicador(p, rec).isEmpty());
    EXPECT_EQ(rec, antes);

    // Each item is stored in its normalised form, so "0Dh" becomes "0DH", while "02" keeps its
    // leading zero.
    p.txPet = "0Dh";
    p.txCI = "02";
    p.txCF = "NO";
    EXPECT_EQ(GuardarIndicador(p, rec), "");
    EXPECT_EQ(rec.CaracteresProtocolo, "0DH,02,NO");
    EXPECT_EQ(rec.TimeOut, 900);
}

TEST_F(EdicionIndicadorTest, SeparatorsInsideAnItemAreRefused) {
    CfgIndicador diez = registro(10);
    diez.CaracteresProtocolo = "5,2,3";
    Pagina p = cargada(diez);
    // The three items are stored joined by commas, so a comma inside one would split it at the
    // next load. It is refused bare and quoted; its decimal code, 44, is the form that can be
    // stored.
    for (const char* c : {",", "\",\""}) {
        p.txCI = c;
        EXPECT_TRUE(GuardarIndicador(p, diez).contains("Inicio trama")) << c;
        EXPECT_EQ(diez.CaracteresProtocolo, "5,2,3");
    }
    p.txCI = "44";
    EXPECT_EQ(GuardarIndicador(p, diez), "");
    EXPECT_EQ(diez.CaracteresProtocolo, "5,44,3");

    CfgIndicador g1 = registro(26);
    p = cargada(g1);
    p.grvTO = "100";
    // Model 26 joins its commands with a bar instead, so here the bar is the refused character.
    // Written as [124], its decimal code, it passes and is stored as typed.
    p.grvPes = "A|B";
    EXPECT_TRUE(GuardarIndicador(p, g1).contains("Petición peso"));
    EXPECT_EQ(g1, registro(26));
    p.grvPes = "A[124]B";
    EXPECT_EQ(GuardarIndicador(p, g1), "");
    EXPECT_EQ(g1.CaracteresProtocolo, "||A[124]B");
}

TEST_F(EdicionIndicadorTest, Model17NeedsARequestAndStoresAnInvalidOneEmpty) {
    CfgIndicador rec = registro(17);
    rec.CaracteresProtocolo = "5";
    Pagina p = cargada(rec);
    EXPECT_EQ(p.addr3, "5");
    // Empty and invalid are different cases: an empty box refuses the store, whereas "XYZ" is
    // accepted and normalised to an empty text. addr3 feeds CaracteresProtocolo, which is why
    // Direccion stays 0.
    p.addr3 = "";
    EXPECT_FALSE(GuardarIndicador(p, rec).isEmpty());
    EXPECT_EQ(rec.CaracteresProtocolo, "5");
    p.addr3 = "XYZ";
    EXPECT_EQ(GuardarIndicador(p, rec), "");
    EXPECT_EQ(rec.CaracteresProtocolo, "");
    EXPECT_EQ(rec.Direccion, 0);
}

TEST_F(EdicionIndicadorTest, Model26JoinsItsCommandsAndNeedsANumericTimeOut) {
    CfgIndicador rec = registro(26);
    rec.Desatendido = 3;
    Pagina p = cargada(rec);
    p.grvIni = "A";
    p.grvFlg = "";
    p.grvPes = "P";
    p.grvTO = "";
    EXPECT_FALSE(GuardarIndicador(p, rec).isEmpty());
    // The unattended bits survive the refused store and are cleared to 0 only by the successful
    // one.
    EXPECT_EQ(rec.Desatendido, 3);
    p.grvTO = "250";
    EXPECT_EQ(GuardarIndicador(p, rec), "");
    // The empty middle command keeps its place between the bars, so a reload puts "P" back into
    // the third box and not the second.
    EXPECT_EQ(rec.CaracteresProtocolo, "A||P");
    EXPECT_EQ(rec.TimeOut, 250);
    EXPECT_EQ(rec.Desatendido, 0);
    const Pagina otra = cargada(rec);
    EXPECT_EQ(otra.grvIni, "A");
    EXPECT_EQ(otra.grvFlg, "");
    EXPECT_EQ(otra.grvPes, "P");
}

TEST_F(EdicionIndicadorTest, GenericModelKeepsItsProfileAndOthersTheirCheckedRequest) {
    CfgIndicador rec = registro(27);
    rec.CaracteresProtocolo = "PET[5]'LON8'PES1,6,ASC'";
    Pagina p = cargada(rec);
    // For model 27 the characters hold a whole profile. It does not appear in the request box, and
    // the empty box must not overwrite it when storing.
    EXPECT_EQ(p.txPetG, "");
    EXPECT_EQ(GuardarIndicador(p, rec), "");
    EXPECT_EQ(rec.CaracteresProtocolo, "PET[5]'LON8'PES1,6,ASC'");

    CfgIndicador otro = registro(0);
    otro.CaracteresProtocolo = "0dh";
    p = cargada(otro);
    EXPECT_EQ(p.txPetG, "0DH");
    EXPECT_EQ(p.perfil, "");
    // For model 0 the same box is the request: invalid text does not refuse the store but is saved
    // as empty.
    p.txPetG = "ABC";
    EXPECT_EQ(GuardarIndicador(p, otro), "");
    EXPECT_EQ(otro.CaracteresProtocolo, "");
}

TEST_F(EdicionIndicadorTest, CommandAndStressShowEmptyForZeroAndStoreZeroWhenEmpty) {
    CfgIndicador rec = registro(11);
    rec.CaracteresProtocolo = "5,2,3"; // model 11 uses none: dropped at load
    Pagina p;
    CargarIndicador(rec, p);
    EXPECT_EQ(rec.CaracteresProtocolo, "");
    EXPECT_EQ(p.txPet2, "");
    EXPECT_EQ(p.txStress, "");
    // txPet2 shows Direccion and txStress shows Protocolo, with 0 as an empty box in both.
    rec.Direccion = 7;
    rec.Protocolo = 2;
    p = cargada(rec);
    EXPECT_EQ(p.txPet2, "7");
    EXPECT_EQ(p.txStress, "2");
    p.txPet2 = "";
    // Rounded as in LeerNumero, so 3.5 is stored as 4.
    p.txStress = "3.5";
    EXPECT_EQ(GuardarIndicador(p, rec), "");
    EXPECT_EQ(rec.Direccion, 0);
    EXPECT_EQ(rec.Protocolo, 4);
}

TEST_F(EdicionIndicadorTest, UnattendedBitsAreKeptByGroupsThatDoNotShowThem) {
    // Each record starts with 3, both bits set, and the page asks for the second only, which is 2.
    // Models 5, 17 and 29 take the 2 from the page, models 0, 10, 11, 1 and 21 keep the 3, and 26
    // writes 0.
    const struct {
        int16_t modelo;
        int16_t guardado;
    } casos[] = {{0, 3}, {10, 3}, {11, 3}, {1, 3}, {21, 3}, {26, 0}, {5, 2}, {17, 2}, {29, 2}};
    for (const auto& c : casos) {
        CfgIndicador rec = RegistroDeModelo(c.modelo, 0);
        rec.CaracteresProtocolo = "5,2,3"; // model 10 and 17 need a valid request
        rec.Desatendido = 3;
        Pagina p = cargada(rec);
        p.desaten1 = false;
        p.desaten2 = true;
        // Model 26 refuses to store without a time-out.
        p.grvTO = "100";
        EXPECT_EQ(GuardarIndicador(p, rec), "") << c.modelo;
        EXPECT_EQ(rec.Desatendido, c.guardado) << c.modelo;
    }
}

TEST_F(EdicionIndicadorTest, ANumberThatDoesNotFitRefusesAndNamesItsBox) {
    CfgIndicador rec = registro(5);
    rec.TimeOut = 100;
    Pagina p = cargada(rec);
    // A valid edit next to the bad number, to show that it is not written either.
    p.txTx1 = "NUEVO";
    p.tout3 = "9e9";
    const CfgIndicador antes = rec;
    const QString error = GuardarIndicador(p, rec);
    EXPECT_TRUE(error.contains("TimeOut")) << error.toStdString();
    EXPECT_EQ(rec, antes);
}

TEST_F(EdicionIndicadorTest, ChosenModelLoadsItsDefaultsOnTheLoadedLine) {
    CfgIndicador rec = registro(15, 2);
    rec.Desatendido = 3;
    Pagina p = cargada(rec);
    EXPECT_TRUE(p.desaten1);
    CfgIndicador nuevo = RegistroDeModelo(17, p.canal);
    // Copied before the load, because CargarIndicador may alter the record it receives.
    CfgIndicador defectos = nuevo;
    // The page still holds the values of model 15, so the load has to reset both unattended boxes
    // as well as fill in the new defaults.
    CargarIndicador(nuevo, p);
    EXPECT_EQ(p.modelo, 17);
    EXPECT_EQ(p.canal, 2);
    EXPECT_FALSE(p.desaten1);
    EXPECT_FALSE(p.desaten2);
    EXPECT_EQ(p.tout3, QString::number(defectos.TimeOut));
}

TEST_F(EdicionIndicadorTest, SavedRecordReloadsAsTyped) {
    for (int16_t modelo : {0, 1, 5, 10, 11, 17, 21, 26, 27, 29}) {
        CfgIndicador rec = RegistroDeModelo(modelo, 0);
        // Model 10 needs three characters; a single one is enough for the others to store.
        rec.CaracteresProtocolo = modelo == 10 ? "5,2,3" : "5";
        Pagina p = cargada(rec);
        p.grvTO = "100";
        ASSERT_EQ(GuardarIndicador(p, rec), "") << modelo;
        CfgIndicador otra = rec;
        Pagina q = cargada(otra);
        // Starts equal to rec, so the final comparison proves that storing the reloaded page
        // changes nothing. The first store may still normalise what was loaded.
        CfgIndicador tercera = rec;
        ASSERT_EQ(GuardarIndicador(q, tercera), "") << modelo;
        EXPECT_EQ(tercera, rec) << modelo;
    }
}

} // namespace
