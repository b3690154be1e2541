/*
 * Checks a catalogue of texts addressed by group and number, from its built-in tables to the
 * language files laid over them and the lookups made for controls, forms and report formulas. A
 * group can be given by name, by index or through a Variant, and index 0 is the general group.
 * Names resolve only once the name table exists, so tests that skip CargarTextosBase call
 * CargarGruposTextos or rely on LeerTextoIdioma to provide it. The fixture starts with the
 * built-in texts loaded, while the plain tests build their own catalogue. The last test goes
 * through Literal, whose catalogue is shared by the whole process.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "startup/catalogotextos.h"
#include "support/tempfolder.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, so the accented expectations hold only while this source is stored
// and compiled as UTF-8.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// GoogleTest builds the fixture anew for each test, so a text changed in one test cannot reach
// another.
struct TextosBaseTest : ::testing::Test {
    TextosBaseTest() { cat.CargarTextosBase(); }
    CatalogoTextos cat;
};

// Every group in table order: slot count and the numbers inside it that hold no text.
struct FilaGrupo {
    const char* nombre;
    // Highest number plus one, gaps included. Operativa has 33 slots, numbers 0 to 32, although
    // number 0 is empty.
    int64_t ranuras;
    std::vector<int> vacios;
};
// The position of a row is part of the expectation: row i must have index i + 1, because 0 is the
// general group. Operativa is row 34, hence the 35 used in other tests. A row inserted in the
// middle shifts the index of those after it.
const FilaGrupo kGrupos[] = {
    {"BrwCli", 4, {}},       {"BrwPrd", 4, {}},        {"BrwPrv", 4, {}},       {"BrwTrp", 4, {}},
    {"BrwAux", 4, {}},       {"BrwVeh", 8, {}},        {"cfgASCII", 21, {}},    {"CfgLins", 3, {}},
    {"CfgObli", 112, {}},    {"cfgtaras", 17, {0}},    {"cfgtrans", 22, {0}},   {"NvaMask", 4, {0}},
    {"EdiMask", 10, {0}},    {"EdMaskWrd", 8, {0, 1}}, {"EdiPlata", 41, {}},    {"EdiSeries", 4, {}},
    {"EditCli", 6, {}},      {"editcom", 16, {}},      {"EditImp", 5, {}},      {"EditInd", 33, {}},
    {"EditRep", 4, {}},      {"EditPrd", 11, {}},      {"EditPrv", 5, {}},      {"EditTrp", 5, {}},
    {"EditAux", 5, {}},      {"EditVeh", 15, {}},      {"EdUnaLin", 2, {0}},    {"impfmt", 1, {}},
    {"ImportSoc", 6, {}},    {"ImprSiNo", 3, {0}},     {"IncremEnt", 3, {0}},   {"Mediane", 3, {}},
    {"MnuCli", 3, {}},       {"OpcImpSoc", 11, {}},    {"Operativa", 33, {0}},  {"TaraMemo", 1, {}},
    {"TraePes", 10, {}},     {"Transitos", 1, {}},     {"PortalTec", 10, {0}},  {"VisorUno", 4, {0}},
    {"UnaPesada", 20, {}},   {"Revisar", 1, {}},       {"cfgRevis", 24, {0}},   {"ExporPes", 4, {}},
    {"frmMessage", 6, {0}},  {"EdiNomRef", 4, {}},     {"fListados", 10, {}},   {"DfltAux", 19, {0}},
    {"frmSalOcul", 5, {}},   {"MnuRef", 2, {}},        {"PreEsclavo", 10, {0}}, {"EnterPass", 3, {}},
    {"CambioClave", 3, {}},  {"UtiliDB", 6, {}},       {"UtiliDBx", 6, {}},     {"EdiParDir", 4, {}},
    {"Precios", 1, {}},      {"CliUnoRPT", 19, {}},    {"PrdUnoRPT", 16, {}},   {"TrpUnoRPT", 15, {}},
    {"GenPesRPT", 17, {}},   {"GeneralRPT", 18, {}},   {"VehUnoRPT", 15, {}},   {"LstRef1RPT", 5, {}},
    {"LstRef2RPT", 5, {}},   {"LstRef4RPT", 5, {}},    {"LstRefxRPT", 5, {}},   {"EdProto", 15, {}},
    {"frElegirPtf", 1, {}},  {"campoLargo", 94, {}},   {"campoMnemo", 94, {}},  {"PosteMg", 21, {0, 1}},
    {"WifTRF1", 23, {0, 1}},
};

} // namespace

TEST_F(TextosBaseTest, GeneralGroupHoldsTexts0To290Except111) {
    EXPECT_EQ(cat.Ranuras(), 291);
    int llenos = 0;
    for (int n = 0; n < 291; ++n)
        llenos += cat.ObtenerTexto(n).isEmpty() ? 0 : 1;
    // With 290 of 291 slots filled and 111 known to be empty, no other number can be missing.
    EXPECT_EQ(llenos, 290);
    EXPECT_EQ(cat.ObtenerTexto(111), QString());
    // One past the end and a negative number both give an empty text. QString compares null and
    // empty as equal, so these checks accept either.
    EXPECT_EQ(cat.ObtenerTexto(291), QString());
    EXPECT_EQ(cat.ObtenerTexto(-1), QString());
}

TEST_F(TextosBaseTest, EveryNamedGroupHasItsIndexSlotsAndGaps) {
    // An ASSERT, because with differing lengths the row-by-row checks below could compare against
    // a shifted table.
    ASSERT_EQ(std::size(kGrupos), size_t(CatalogoTextos::kGrupos));
    for (size_t i = 0; i < std::size(kGrupos); ++i) {
        const auto& f = kGrupos[i];
        SCOPED_TRACE(f.nombre);
        EXPECT_EQ(cat.IndiceGrupo(f.nombre), int32_t(i + 1));
        EXPECT_EQ(cat.Ranuras(f.nombre), f.ranuras);
        for (int n = 0; n < f.ranuras; ++n) {
            // Works in both directions: a listed gap must be empty and an unlisted number must
            // hold text. For cfgtaras, 0 must be empty and 1 to 16 filled.
            const bool vacio = std::find(f.vacios.begin(), f.vacios.end(), n) != f.vacios.end();
            EXPECT_EQ(cat.ObtenerTexto(n, f.nombre).isEmpty(), vacio) << n;
        }
        EXPECT_EQ(cat.ObtenerTexto(int32_t(f.ranuras), f.nombre), QString());
    }
    // The named groups take indexes 1 to 73, so 74 is the first one with nothing behind it.
    EXPECT_EQ(cat.Ranuras(74), 0);
}

// A digest of every built-in text (group, number, text) guards against a changed character.
TEST_F(TextosBaseTest, BuiltInTextsAreExactlyTheListedOnes) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The bound is inclusive because kGrupos counts the named groups without the general one at 0.
    // Stopping earlier would leave WifTRF1, index 73, out of the digest.
    for (int g = 0; g <= CatalogoTextos::kGrupos; ++g)
        for (int n = 0; n < cat.Ranuras(g); ++n) {
            const QString t = cat.ObtenerTexto(n, g);
            if (!t.isEmpty())
                h.addData((QString::number(g) + u'\t' + QString::number(n) + u'\t' + t + u'\n').toUtf8());
        }
    // On failure the message ends with the digest just computed, which is the value needed here
    // after a deliberate change to a built-in text.
    EXPECT_EQ(h.result().toHex(), QByteArray("191519f35862af52f07ea2308a81cf76864166bd")) << h.result().toHex().toStdString();
}

TEST_F(TextosBaseTest, TextsKeepBlanksAccentsAndApostrophes) {
    // The closing blank counts: a trimmed text would fail here.
    for (int n : {46, 57, 68, 85, 95, 242})
        EXPECT_EQ(cat.ObtenerTexto(n), u("Va a borrar ")) << n;
    for (int n : {48, 59, 70, 87, 97, 244})
        EXPECT_TRUE(cat.ObtenerTexto(n).startsWith(u' ')) << n;
    EXPECT_EQ(cat.ObtenerTexto(160), u("   NADA    "));
    EXPECT_EQ(cat.ObtenerTexto(161), u(" Clientes  "));
    // The same width as the two padded texts before it, " Clientes  " being 1 + 8 + 2 = 11
    // characters.
    EXPECT_EQ(cat.ObtenerTexto(162).size(), 11);
    // 203 and 204 differ only in the accent, so they must not be merged, while 205 and 206 hold
    // the same word under two numbers.
    EXPECT_EQ(cat.ObtenerTexto(203), u("SÍ"));
    EXPECT_EQ(cat.ObtenerTexto(204), u("SI"));
    EXPECT_EQ(cat.ObtenerTexto(205), u("NO"));
    EXPECT_EQ(cat.ObtenerTexto(206), u("NO"));
    EXPECT_EQ(cat.ObtenerTexto(25), u("¡ATENCIÓN! No se ha dado salida a todas las medianerías "));
    EXPECT_EQ(cat.ObtenerTexto(26), u("de la presente partida: Pulse 'Aceptar' si realmente "));
    EXPECT_EQ(cat.ObtenerTexto(50), u(" está siendo editado:  No es posible borrar."));
    EXPECT_EQ(cat.ObtenerTexto(120), u("Grabando Pesada Nº"));
    // Ampersands are stored as part of the text and come back untouched, as do the blanks at
    // either end.
    EXPECT_EQ(cat.ObtenerTexto(2, "CfgObli"), u("Im&primir "));
    EXPECT_EQ(cat.ObtenerTexto(3, "EdiPlata"), u(" &Tara"));
    EXPECT_EQ(cat.ObtenerTexto(4, "fListados"), u("&Pro&ductos"));
    EXPECT_EQ(cat.ObtenerTexto(3, "frmMessage"), u("SÍ"));
    EXPECT_EQ(cat.ObtenerTexto(4, "WifTRF1"), u("PESO:  @P kg"));
    EXPECT_EQ(cat.ObtenerTexto(1, "DfltAux"), u("Auxiliar_1"));
    EXPECT_EQ(cat.ObtenerTexto(18, "DfltAux"), u("Aux6"));
}

// Codes below 0x20 are control characters, so no built-in text may hold a tab or a line break.
// That also keeps the separators used in the digest unambiguous.
TEST_F(TextosBaseTest, EveryTextIsWindows1252) {
    for (int g = 0; g <= CatalogoTextos::kGrupos; ++g)
        for (int n = 0; n < cat.Ranuras(g); ++n)
            for (QChar c : cat.ObtenerTexto(n, g))
                EXPECT_GE(trebuc::Cp1252::fromUnicode(c), 0x20) << g << " " << n;
}

TEST_F(TextosBaseTest, TicketFieldNamesAndDisplayTextsFitTheirWidths) {
    // The width is exact, blanks included: "Número de Báscula" has 17 characters and four blanks
    // bring it to 21. QString counts an accented letter of this set as one.
    for (int n = 0; n < 94; ++n)
        EXPECT_EQ(cat.ObtenerTexto(n, "campoLargo").size(), 21) << n;
    EXPECT_EQ(cat.ObtenerTexto(0, "campoLargo"), u("Número de Báscula    "));
    EXPECT_EQ(cat.ObtenerTexto(93, "campoMnemo"), u("Descripción producto"));
    // These are upper limits, so the empty slots 0 and 1 pass as well. "PESO:  @P kg" takes 12 of
    // the 16 characters allowed for WifTRF1.
    for (int n = 0; n < cat.Ranuras("PosteMg"); ++n)
        EXPECT_LE(cat.ObtenerTexto(n, "PosteMg").size(), 20) << n;
    for (int n = 0; n < cat.Ranuras("WifTRF1"); ++n)
        EXPECT_LE(cat.ObtenerTexto(n, "WifTRF1").size(), 16) << n;
}

TEST(CatalogoTextosTest, GroupNamesAreExact) {
    CatalogoTextos cat;
    EXPECT_EQ(cat.IndiceGrupo("Operativa"), 0); // no name table yet
    cat.CargarGruposTextos();
    EXPECT_EQ(cat.IndiceGrupo(), 0);
    EXPECT_EQ(cat.IndiceGrupo(""), 0);
    EXPECT_EQ(cat.IndiceGrupo("Operativa"), 35);
    // Once the table is loaded an unmatched name gives -1, which keeps it apart from 0, the
    // general group. Matching respects case and does not trim blanks.
    EXPECT_EQ(cat.IndiceGrupo("operativa"), -1);
    EXPECT_EQ(cat.IndiceGrupo("Operativa "), -1);
    EXPECT_EQ(cat.IndiceGrupo("WifTRF1"), 73);
    EXPECT_EQ(cat.NombreGrupo(1), u("BrwCli"));
    // The name table is rebuilt, not appended to.
    cat.CargarGruposTextos();
    EXPECT_EQ(cat.IndiceGrupo("BrwCli"), 1);
    EXPECT_EQ(cat.NombreGrupo(74), QString());
}

TEST(CatalogoTextosTest, PonerTextoRules) {
    CatalogoTextos cat;
    cat.CargarGruposTextos();
    cat.PonerTexto("uno", 5, "Operativa");
    EXPECT_EQ(cat.ObtenerTexto(5, 35), u("uno"));
    // Writing number 5 into an empty group makes it 6 slots long, 0 to 5, with text in just the
    // last.
    EXPECT_EQ(cat.Ranuras("Operativa"), 6);
    cat.PonerTexto("", 5, "Operativa"); // an empty text changes nothing
    EXPECT_EQ(cat.ObtenerTexto(5, "Operativa"), u("uno"));
    // Index 35 and the name Operativa reach the same slot, and the later text replaces the earlier
    // one.
    cat.PonerTexto("dos", 5, 35);
    EXPECT_EQ(cat.ObtenerTexto(5, "Operativa"), u("dos"));
    // An unknown group or a negative number drops the text. It must not land in the general group,
    // which is why Ranuras() is still 0 below.
    cat.PonerTexto("x", 1, "NoExiste");
    cat.PonerTexto("x", 1, -1);
    cat.PonerTexto("x", -1);
    EXPECT_EQ(cat.Ranuras(-1), 0);
    EXPECT_EQ(cat.Ranuras(), 0);
    EXPECT_EQ(cat.ObtenerTexto(1, "NoExiste"), QString());
    cat.PonerTexto("general", 2);
    EXPECT_EQ(cat.ObtenerTexto(2), u("general"));
    // Leaving the group out, passing an empty name and passing index 0 all select the general
    // group.
    EXPECT_EQ(cat.ObtenerTexto(2, ""), u("general"));
    EXPECT_EQ(cat.ObtenerTexto(2, 0), u("general"));
    // The highest 32-bit number gives 2147483647 + 1 slots, which no longer fits in 32 bits, so
    // Ranuras has to count in 64. A store that reserved every slot up to that number would need
    // room for over two thousand million texts. Index 500 also shows that a group can hold texts
    // without having a name.
    cat.PonerTexto("lejos", 2147483647, 500);
    EXPECT_EQ(cat.Ranuras(500), int64_t(2147483648));
    EXPECT_EQ(cat.ObtenerTexto(2147483647, 500), u("lejos"));
}

TEST(CatalogoTextosTest, VariantGroupReferences) {
    using trebuc::Variant;
    CatalogoTextos cat;
    cat.CargarTextosBase();
    EXPECT_EQ(cat.ObtenerTexto(3, GrupoTextos::desdeVariant(Variant(int16_t(35)))), u("PESO"));
    EXPECT_EQ(cat.ObtenerTexto(3, GrupoTextos::desdeVariant(Variant(int32_t(35)))), u("PESO"));
    EXPECT_EQ(cat.ObtenerTexto(3, GrupoTextos::desdeVariant(Variant("Operativa"))), u("PESO"));
    // The value 35 selects a group as a 16-bit or 32-bit integer but not as a double or a float,
    // and a boolean, an empty or a null Variant selects none. If these fell back to the general
    // group, PonerTexto would overwrite its number 3, which the check after the loop rules out.
    for (const Variant& v : {Variant(), Variant::null(), Variant(35.0), Variant(true), Variant(float(35))}) {
        const auto g = GrupoTextos::desdeVariant(v);
        EXPECT_EQ(cat.ObtenerTexto(3, g), QString());
        cat.PonerTexto("nada", 3, g);
    }
    EXPECT_EQ(cat.ObtenerTexto(3), u("El código del registro ya existe: No debe duplicarse"));
}

TEST(CatalogoTextosTest, ReloadingBuiltInTextsKeepsLanguageOnlyNumbers) {
    CatalogoTextos cat;
    cat.CargarTextosBase();
    // A text line is four digits, a colon, the text and a closing apostrophe. Lines ahead of the
    // first bracketed name belong to the general group, so 0111 and 0000 go there.
    cat.LeerTextoIdioma(
        u("0111:Texto de idioma'\r\n0000:Out of memory'\r\n[Operativa]\r\n0000:Weight screen'\r\n"
          "0003:WEIGHT'\r\n0050:Extra'"));
    EXPECT_EQ(cat.ObtenerTexto(111), u("Texto de idioma"));
    EXPECT_EQ(cat.ObtenerTexto(0, "Operativa"), u("Weight screen"));
    EXPECT_EQ(cat.ObtenerTexto(3, "Operativa"), u("WEIGHT"));
    // Loading again writes only the numbers that have a built-in text. General 0 and Operativa 3
    // therefore go back to Spanish, while general 111 and Operativa 0 and 50 keep what the
    // language file gave them.
    cat.CargarTextosBase();
    EXPECT_EQ(cat.ObtenerTexto(111), u("Texto de idioma"));
    EXPECT_EQ(cat.ObtenerTexto(0), u("Memoria insuficiente: Debe cerrar ventanas"));
    EXPECT_EQ(cat.ObtenerTexto(0, "Operativa"), u("Weight screen")); // no built-in text 0
    EXPECT_EQ(cat.ObtenerTexto(3, "Operativa"), u("PESO"));
    EXPECT_EQ(cat.ObtenerTexto(50, "Operativa"), u("Extra"));
}

// Language file lines, each case read over the built-in texts: what Operativa 3 and general 3
// hold afterwards.
struct CasoIdioma {
    // Becomes part of the test name, so it must be unique and made of letters and digits, as
    // GoogleTest requires.
    const char* nombre;
    QByteArray fichero; // Windows-1252 bytes
    // Expected texts are UTF-8 while the file bytes are Windows-1252, so one character is written
    // in two ways: byte 0xC9 in the file must come back as É, and 0x80 as €.
    const char* operativa3;
    const char* general3;
};

class IdiomaTest : public ::testing::TestWithParam<CasoIdioma> {};

// What the two watched slots hold before the file is read. A case that expects both of them says
// that its file changes neither.
const char* const kPeso = "PESO";
const char* const kGeneral3 = "El código del registro ya existe: No debe duplicarse";

TEST_P(IdiomaTest, ReadsLinesByTheRules) {
    const auto& c = GetParam();
    TempFolder dir;
    dir.write("prueba.lgj", c.fichero);
    CatalogoTextos cat;
    cat.CargarTextosBase();
    // Reads a real file, so the decoding of its bytes is tested too, which passing a QString to
    // LeerTextoIdioma would bypass.
    cat.CargarFicheroIdioma(dir.file("prueba.lgj"));
    EXPECT_EQ(cat.ObtenerTexto(3, "Operativa"), u(c.operativa3));
    // Watching the general group reveals a text that went to the wrong place. With a blank before
    // "[Operativa]" the group line is not recognised, so WEIGHT ends up in general 3.
    EXPECT_EQ(cat.ObtenerTexto(3), u(c.general3));
}

// Only CR LF ends a line. In LfOnlyIsOneLine the whole file is thus a single line that is neither
// a group nor a text, and it changes nothing. In LfOnlyLineThatMatchesByItself the line feed
// simply becomes part of the text. An unknown group does not fall back to the general one: its
// texts are dropped until the next group line.
INSTANTIATE_TEST_SUITE_P(
    Lineas, IdiomaTest,
    ::testing::Values(
        CasoIdioma{"GroupThenText", "[Operativa]\r\n0003:WEIGHT'\r\n", "WEIGHT", kGeneral3},
        CasoIdioma{"LastLineWithoutBreak", "[Operativa]\r\n0003:WEIGHT'", "WEIGHT", kGeneral3},
        CasoIdioma{"GroupNamesAreCaseSensitive", "[operativa]\r\n0003:WEIGHT'\r\n", kPeso, kGeneral3},
        CasoIdioma{"UnknownGroupDisablesUntilNextGroup", "[Nada]\r\n0003:X'\r\n[Operativa]\r\n0003:Y'", "Y",
                   kGeneral3},
        CasoIdioma{"TextsBeforeAnyGroupAreGeneral", "0003:Duplicate code'\r\n[Operativa]\r\n", kPeso,
                   "Duplicate code"},
        CasoIdioma{"EmptyBracketsSelectGeneral", "[Operativa]\r\n[]\r\n0003:General'", kPeso, "General"},
        CasoIdioma{"LfOnlyIsOneLine", "[Operativa]\n0003:WEIGHT'\n", kPeso, kGeneral3},
        CasoIdioma{"LfOnlyLineThatMatchesByItself", "0003:A\nB'", kPeso, "A\nB"},
        CasoIdioma{"LoneCrDoesNotEndALine", "[Operativa]\r0003:WEIGHT'\r\n", kPeso, kGeneral3},
        CasoIdioma{"InnerApostropheAndBlanksStay", "[Operativa]\r\n0003: l'eau  '\r\n", " l'eau  ",
                   kGeneral3},
        CasoIdioma{"OnlyTheFinalApostropheCloses", "[Operativa]\r\n0003:''\r\n", "'", kGeneral3},
        CasoIdioma{"BlankAfterApostropheIgnored", "[Operativa]\r\n0003:WEIGHT' \r\n", kPeso, kGeneral3},
        CasoIdioma{"NoFinalApostropheIgnored", "[Operativa]\r\n0003:WEIGHT\r\n", kPeso, kGeneral3},
        CasoIdioma{"EmptyTextChangesNothing", "[Operativa]\r\n0003:'\r\n", kPeso, kGeneral3},
        CasoIdioma{"ThreeDigitsIgnored", "[Operativa]\r\n003:WEIGHT'\r\n", kPeso, kGeneral3},
        CasoIdioma{"FiveDigitsIgnored", "[Operativa]\r\n00003:WEIGHT'\r\n", kPeso, kGeneral3},
        CasoIdioma{"BlankBeforeBracketIgnored", " [Operativa]\r\n0003:WEIGHT'\r\n", kPeso, "WEIGHT"},
        CasoIdioma{"BlankBeforeNumberIgnored", "[Operativa]\r\n 0003:WEIGHT'\r\n", kPeso, kGeneral3},
        CasoIdioma{"CommentsAndBlankLinesIgnored", "; textos\r\n\r\n[Operativa]\r\n\r\n0003:W'\r\n", "W",
                   kGeneral3},
        CasoIdioma{"LaterLineWins", "[Operativa]\r\n0003:A'\r\n0003:B'\r\n", "B", kGeneral3},
        CasoIdioma{"Windows1252Decoded", "[Operativa]\r\n0003:PES\xc9 \x80'\r\n", "PESÉ €", kGeneral3}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CatalogoTextosTest, MissingLanguageFileLeavesBuiltInTexts) {
    TempFolder dir;
    CatalogoTextos cat;
    cat.CargarTextosBase();
    cat.CargarFicheroIdioma(dir.file("noexiste.lgj"));
    cat.CargarFicheroIdioma(dir.path()); // a folder cannot be read either
    EXPECT_EQ(cat.ObtenerTexto(3, "Operativa"), u("PESO"));
    EXPECT_EQ(cat.ObtenerTexto(0), u("Memoria insuficiente: Debe cerrar ventanas"));
}

// Without the name table a group line would select the general group and a form's texts would
// overwrite the shared messages.
TEST(CatalogoTextosTest, LanguageFileBeforeBuiltInTextsStillFindsGroups) {
    CatalogoTextos cat;
    cat.LeerTextoIdioma(u("[Operativa]\r\n0003:WEIGHT'"));
    EXPECT_EQ(cat.ObtenerTexto(3), QString());
    EXPECT_EQ(cat.ObtenerTexto(3, "Operativa"), u("WEIGHT"));
}

TEST(CatalogoTextosTest, TokenRule) {
    struct Caso {
        const char* texto;
        int numero; // -1: no token
    };
    // A token is TXT in upper or lower case followed by exactly four digits, with nothing around
    // it. The last case holds the bytes D9 A0, the Arabic-Indic zero, which is a digit in Unicode
    // but not one of 0 to 9. Its literal is split because the hexadecimal escape would otherwise
    // swallow the 003.
    const Caso casos[] = {{"TXT0003", 3},
                          {"txt0003", 3},
                          {"Txt9999", 9999},
                          {"TXT003", -1},
                          {"TXT00003", -1},
                          {" TXT0003", -1},
                          {"TXT0003 ", -1},
                          {"TXT00a3", -1},
                          {"TXX0003", -1},
                          {"", -1},
                          {"TXT-003", -1},
                          {"TXT\xd9\xa0"
                           "003",
                           -1}};
    for (const auto& c : casos) {
        const auto n = CatalogoTextos::NumeroMarca(u(c.texto));
        // Four digits give 0 to 9999, so -1 cannot be confused with a real number.
        EXPECT_EQ(n.value_or(-1), c.numero) << c.texto;
    }
}

TEST(CatalogoTextosTest, TrailingApostropheDroppedForControlsOnly) {
    CatalogoTextos cat;
    cat.CargarTextosBase();
    // The apostrophe is stored as given; TextoControl removes it on the way out and
    // TextoFormulario does not.
    cat.PonerTexto("Peso'", 40, "Operativa");
    cat.PonerTexto("''", 41, "Operativa");
    EXPECT_EQ(cat.TextoControl("TXT0040", "Operativa"), u("Peso"));
    EXPECT_EQ(cat.TextoFormulario("TXT0040", "Operativa"), u("Peso'"));
    EXPECT_EQ(cat.TextoControl("TXT0041", "Operativa"), u("'"));    // only one is dropped
    EXPECT_EQ(cat.TextoControl("TXT0000", "Operativa"), QString()); // token without text: empty
    // Without a token there is no value at all, so the caller can tell this from a token whose
    // text is missing, which gives an empty string.
    EXPECT_FALSE(cat.TextoControl("Peso", "Operativa").has_value());
    EXPECT_EQ(cat.TextoControl("TXT0003", "NoExiste"), QString());
}

TEST(CatalogoTextosTest, ReportFormulasRunToTheFirstMissingText) {
    CatalogoTextos cat;
    cat.CargarTextosBase();
    // The second argument is the slot for text 0, and the rest follow in order: five texts from 7
    // take slots 7 to 11.
    const auto f = cat.AplicarFormulasInforme("LstRef1RPT", 7);
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0].ranura, 7);
    EXPECT_EQ(f[4].ranura, 11);
    EXPECT_EQ(f[0].nombre, u("TXT00"));
    EXPECT_EQ(f[4].nombre, u("TXT04"));
    EXPECT_EQ(f[0].formula(), u("TXT00= \"PESAJE DE VEHÍCULOS\""));
    EXPECT_EQ(f[1].texto, u("Listado General de Clientes"));
    EXPECT_EQ(cat.AplicarFormulasInforme("GeneralRPT", 15).size(), 18);
    EXPECT_TRUE(cat.AplicarFormulasInforme("NoExiste", 0).isEmpty());
    // The run stops at the first gap, and here that is number 0, so the 32 texts after it yield
    // nothing.
    EXPECT_TRUE(cat.AplicarFormulasInforme("Operativa", 0).isEmpty()); // no text 0
}

TEST(CatalogoTextosTest, ReportFormulaValuesCannotBeBrokenByQuotes) {
    CatalogoTextos cat;
    cat.CargarTextosBase();
    cat.LeerTextoIdioma(u("[LstRef1RPT]\r\n0001:Lista \"A\" + \"'\r\n0100:Cien'"));
    const auto f = cat.AplicarFormulasInforme("LstRef1RPT", 0);
    // Still five: number 5 is empty, so the run ends there and never reaches the text added at
    // 100.
    ASSERT_EQ(f.size(), 5);
    // Each quote inside the text is doubled so that it cannot end the quoted value early. The
    // three at the end are the doubled last quote and the closing one.
    EXPECT_EQ(f[1].valor, u("\"Lista \"\"A\"\" + \"\"\""));
    EXPECT_EQ(f[1].texto, u("Lista \"A\" + \""));
    // Numbers above 99 are named with all their digits.
    for (int n = 5; n < 100; ++n)
        cat.PonerTexto("t", n, "LstRef1RPT");
    // Filling 5 to 99 closes the gap between the built-in texts and number 100, so the run now
    // gets that far.
    EXPECT_EQ(cat.AplicarFormulasInforme("LstRef1RPT", 0).last().nombre, u("TXT100"));
}

TEST(LiteralTest, ProcessWideCatalogue) {
    // Emptied first so that earlier tests in the process cannot affect the result, and again at
    // the end so that "Otro" and "WEIGHT" do not reach later ones.
    Literal::Catalogo() = CatalogoTextos{};
    EXPECT_EQ(Literal::ObtenerTexto(0), QString());
    Literal::CargarTextosBase();
    EXPECT_EQ(Literal::ObtenerTexto(29), u("Salir de la Aplicación Mirvex: ¿SEGURO?"));
    EXPECT_EQ(Literal::ObtenerTexto(1, "DfltAux"), u("Auxiliar_1"));
    EXPECT_EQ(Literal::IndiceGrupo("Operativa"), 35);
    Literal::PonerTexto("Otro", 29);
    EXPECT_EQ(Literal::ObtenerTexto(29), u("Otro"));
    TempFolder dir;
    dir.write("en.lgj", "[Operativa]\r\n0003:WEIGHT'\r\n");
    Literal::CargarFicheroIdioma(dir.file("en.lgj"));
    EXPECT_EQ(Literal::ObtenerTexto(3, "Operativa"), u("WEIGHT"));
    EXPECT_EQ(Literal::AplicarFormulasInforme("LstRef4RPT", 0).size(), 5);
    Literal::Catalogo() = CatalogoTextos{};
}
