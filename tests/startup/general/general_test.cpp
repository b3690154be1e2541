/*
 * The tests write settings files into a temporary folder, let LeerGeneral load them into the
 * record that General() returns, and check that record or the files GrabarGeneral writes back. Two
 * files take part: Mirvex.INI with the full list of keys, and BQACTV00.INI with a few keys that
 * override it. Both hold Windows-1252 text, so the helpers encode on the way in and decode on the
 * way out. The record outlives a single test, which is why the fixture, and each loop that reads
 * several files, first puts the defaults back.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class GeneralTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default database path expected by goldenGeneral lies in this folder, so the folder
        // is set before the defaults are loaded.
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    // The edition override is not part of the fixture object and would carry over into the next
    // test. TearDown also runs after a failed ASSERT, so the reset does not depend on the test
    // reaching its end.
    void TearDown() override { setVersionServicioParaPruebas(-1); }

    // Writes the main file from Windows-1252 text with CR LF lines.
    void principal(const QString& lines) { dir.write("Mirvex.INI", trebuc::Cp1252::encode(lines)); }
    // Drops the result flag. Tests that care whether a file was found call LeerGeneral themselves.
    void leer() {
        bool ok = false;
        LeerGeneral(ok);
    }
    // Decoding to Unicode lets the accented keys be compared with the UTF-8 literals of this
    // source.
    QString text(const QString& name) const { return trebuc::Cp1252::decode(dir.read(name)); }

    TempFolder dir;
};

// Every key in the writer's order, with the default values.
QString goldenGeneral(const QString& folder) {
    // Spacing and spelling are part of the expectation. Many numbers have two blanks after the
    // equals sign, while in "MermaPorMil= -1" the minus takes the second place; texts and lists
    // have one. The key "UsoMartrícula" must stay as spelt here, since ReadCases shows that a line
    // with "UsoMatrícula" leaves the setting alone.
    const char* lines[] = {
        "Idioma= ",
        "BloqueActivo=  0",
        "UltimoBloque=  0",
        "BaseDatos= @FOLDER@/MirvexBase.MDB",
        "TablaPesadas= PESADA",
        "DecimalesPeso=  0",
        "DecimalesPrecio=  2",
        "DecimalesImporte=  2",
        "UsoMartrícula=  31|Si",
        "UsoCliente=  7",
        "UsoProveedor=  7",
        "UsoProducto=  7",
        "UsoTransportista=  7",
        "UsoAuxiliar= 7,7,7,7,7,7",
        "UsoDirecto1= 0,20",
        "UsoDirecto2= 0,20",
        "UsoDirecto3= 0,20",
        "UsoDirecto4= 0,20",
        "UsoDirecto5= 0,20",
        "UsoDirecto6= 0,20",
        "Valorar=  7",
        "Rendimiento=  0",
        "Medianería=  0,No",
        "TicketEntrada=  0",
        "TicketSalida=  0",
        "TipoSalida=  0",
        "PesoMínimo=  150| 20",
        "CotasNeto=  0| 0",
        "CotasBruto=  0| 0",
        "TiempoEstablidad=  0",
        "TiempoImprimir=  0",
        "MemorizarVehículos=  0",
        "MemorizarReferencias=  0",
        "TránsitoVisible= 1,2,12,14",
        "TránsVisibAncho= ",
        "TarasMemVisible= 0,1,3,4",
        "TarMeVisibAncho= ",
        "PesadasVisible= 0,1,4,9",
        "AccesoTarasMem= 2,0",
        "Plataformas= 0",
        "VerVarias= No",
        "Animación= Si",
        "ToleranciaErrores=  2",
        "EjecuciónOculta= No",
        "Partida=  0",
        "Entrada=  0",
        "AsignarEnEntrada= No",
        "MostrarEnEntrada= No",
        "ImpresoraLPT= ,,",
        "FontLPT= Courier New,12,No,No",
        "FicheroTexto= No",
        "NombreTexto= ",
        "MáscaraTexto= NNNNNNMMMMMMMMMMVVVVVVDDDDDDFFFFFFFFFFEEEEEEEESSSSSSSSBBBBBBBBTTTTTTTT",
        "NormalizarMatrículas= Si",
        "MáscaraMatrículas= AXNXXXAX|NXXXAAA|ANXXXXX",
        "SeparadorMatrículas= \"-\"",
        "Password1= |@HASH@@LEVEL@|",
        "Password2= |@HASH@|",
        "ClaveMaestra= |@HASH@|",
        "PermisoSalidaOperador= 0",
        "MermaPorMil= -1",
        "TiposDeIVA= 0.0|0.0|0.0|0.0",
        "ControlManual= MC|5",
        "IndicadorPreferido= -1",
        "TouchScreen= No",
        "UsoTransitos= 1",
        "UsoEntradas= Si",
        "UsoVehiculos= 1",
        "Referente1= Origen|Orígenes|Org.",
        "Referente2= Destino|Destinos|Dno.",
        "Referente3= Auxiliar_3|Auxiliares_3|Aux3",
        "Referente4= Auxiliar_4|Auxiliares_4|Aux4",
        "Referente5= Auxiliar_5|Auxiliares_5|Aux5",
        "Referente6= Auxiliar_6|Auxiliares_6|Aux6",
        "EntradaPorSalida= Si",
        "RepetirVehículo= Si",
        "CarpetaPDF= ",
    };
    QStringList l;
    // Only the folder is filled in. The HASH and LEVEL marks stay in the text, because
    // maskPasswords puts the same marks into the file's text before the comparison.
    for (const char* s : lines) l << QString::fromUtf8(s).replace("@FOLDER@", folder);
    // The section starts after an empty line, and join() puts line ends only between the keys, so
    // none follows the last one.
    return "\r\n[GENERAL]\r\n" + l.join("\r\n");
}

// Line by line, so a failure names the line.
void expectSameLines(const QString& actual, const QString& expected) {
    const QStringList a = actual.split("\r\n"), e = expected.split("\r\n");
    // The loop runs to the longer of the two lists, and value() gives an empty string past the end
    // of the shorter one. A missing line therefore shows up as a difference and not as an index
    // error.
    for (int i = 0; i < std::max(a.size(), e.size()); ++i)
        EXPECT_EQ(a.value(i).toStdString(), e.value(i).toStdString()) << "line " << i;
}

// The hashes are salted: compare their shape, then blank them out.
QString maskPasswords(QString text) {
    // In Password1 sixteen upper-case hexadecimal digits follow the sixteen hash characters; the
    // other two entries hold the hash characters alone. A value with another length or alphabet is
    // not replaced, so the comparison with the golden text then fails on that line.
    static const QRegularExpression p1("Password1= \\|[A-Za-z0-9_-]{16}[0-9A-F]{16}\\|");
    static const QRegularExpression p2("(Password2|ClaveMaestra)= \\|[A-Za-z0-9_-]{16}\\|");
    text.replace(p1, "Password1= |@HASH@@LEVEL@|");
    // The first group puts back whichever of the two key names was matched.
    text.replace(p2, "\\1= |@HASH@|");
    return text;
}

} // namespace

// Starts from an empty folder, so the written values can only be the defaults. The second half
// reads the new file back.
TEST_F(GeneralTest, FirstStartWritesEveryKeyInOrder) {
    // Starts as true so that the false below must come from LeerGeneral, which found no file to
    // read.
    bool ok = true;
    LeerGeneral(ok);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(GrabarGeneral());
    expectSameLines(maskPasswords(text("Mirvex.INI")), goldenGeneral(dir.path()));
    // The second file receives just these five keys, which also appear in the main file.
    EXPECT_EQ(text("BQACTV00.INI"), QString::fromUtf8("\r\n[GENERAL]\r\nTablaPesadas= PESADA\r\nPartida=  0\r\n"
                                                      "FicheroTexto= No\r\nNombreTexto= \r\nMáscaraTexto= "
                                                      "NNNNNNMMMMMMMMMMVVVVVVDDDDDDFFFFFFFFFFEEEEEEEESSSSSSSSBBBBBBBBTTTTTTTT"));
    // the stored empty passwords read back as no password
    General().Password1 = "x";
    LeerGeneral(ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(SinPassword(General().Password1));
    EXPECT_TRUE(SinPassword(General().Password2));
    EXPECT_TRUE(PasswordCorrecta(General().Password1, ""));
    EXPECT_FALSE(PasswordCorrecta(General().Password1, "A"));
}

// Reading must undo both changes made in memory, or the second write would differ from the first.
// The hashes are compared unmasked here, so a password that was read must be written back as it
// stands and not salted again.
TEST_F(GeneralTest, ReadThenWriteKeepsTheBytes) {
    ASSERT_TRUE(GrabarGeneral());
    const QByteArray first = dir.read("Mirvex.INI");
    // Both values differ from the defaults that were just written: 3 against 0 decimals, and one
    // mask against three.
    General().DecimalesPeso = 3;
    General().MascaraMatriculas = QStringList{"NN"};
    leer();
    EXPECT_EQ(General().DecimalesPeso, 0);
    ASSERT_TRUE(GrabarGeneral());
    expectSameLines(text("Mirvex.INI"), trebuc::Cp1252::decode(first));
}

// An editor's byte-order mark, or blanks before the header, must not hide the section: the
// database named there is the one opened, and no second section is added at exit.
TEST_F(GeneralTest, AByteOrderMarkOrBlanksBeforeTheHeaderKeepTheSection) {
    const struct {
        const char* name;
        QByteArray before;
    } cases[] = {{"byte-order mark", "\xEF\xBB\xBF"}, {"blanks", "   "}, {"both", "\xEF\xBB\xBF "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, the values read in one case would satisfy the checks of the next
        // even if its section were not found.
        ConfiguracionPorDefecto();
        // The last line has no line end, so reading DecimalesPeso as 2 also shows that an
        // unterminated final line counts.
        dir.write("Mirvex.INI", c.before + "[GENERAL]\r\nBaseDatos= /datos/Real.MDB\r\nDecimalesPeso=  2");
        bool ok = false;
        LeerGeneral(ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(General().BaseDatos, "/datos/Real.MDB");
        EXPECT_EQ(General().DecimalesPeso, 2);
        ASSERT_TRUE(GrabarGeneral());
        const QByteArray after = dir.read("Mirvex.INI");
        // The mark is accepted on reading but not written back, and a single header shows that the
        // old section was replaced and not joined by another.
        EXPECT_FALSE(after.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(after.count("[GENERAL]"), 1);
        EXPECT_TRUE(after.contains("BaseDatos= /datos/Real.MDB\r\n"));
    }
}

// Each row is the only line of its section, so a check sees one setting read over the defaults.
// Key matching differs by setting: " decimalespeso =  3 " is accepted, but "referente1=" and
// "Referente1 =" are ignored, because the Referente keys need the exact case and no blank before
// the equals sign.
TEST_F(GeneralTest, ReadCases) {
    // Numbers going into whole-number settings are fitted to them: 2.5 gives 2 and 99999 stops at
    // 32767. Gaps in lists depend on the key: "3,,5" ends PesadasVisible after the 3, while "0,,2"
    // gives Plataformas a 0 in the middle. With nothing after the equals sign, PesadasVisible
    // keeps its default and Plataformas has no value at all.
    struct Case {
        const char* line;
        std::function<bool(const ConfigGeneral&)> check;
    } cases[] = {
        {"referente1= A|B|C", [](const ConfigGeneral& g) { return g.NombreAuxSingular[1] == "Origen"; }},
        {"Referente1 = A|B|C", [](const ConfigGeneral& g) { return g.NombreAuxSingular[1] == "Origen"; }},
        {"Referente7= A|B|C", [](const ConfigGeneral& g) { return g.NombreAuxSingular[6] == "Auxiliar_6"; }},
        {"Referente1= A|B|C",
         [](const ConfigGeneral& g) { return g.NombreAuxSingular[1] == "A" && g.NombreAuxPlural[1] == "B" && g.NombreAuxAbrev[1] == "C"; }},
        {"Referente3= A|B|C.  |D",
         [](const ConfigGeneral& g) { return g.NombreAuxAbrev[3] == "C."; }},
        {"Referente2=Tierra|Tierras",
         [](const ConfigGeneral& g) { return g.NombreAuxSingular[2] == "Tierra" && g.NombreAuxPlural[2] == "Tierras" && g.NombreAuxAbrev[2] == ""; }},
        {"UsoDirecto7= 0,10", [](const ConfigGeneral& g) {
             // A seventh entry is outside the range 1 to 6, so all six must keep the default
             // length of 20.
             for (int i = 1; i <= 6; ++i)
                 if (g.UsoDirecto[i].Longitud != 20) return false;
             return true;
         }},
        {"UsoDirecto3= 1,8",
         [](const ConfigGeneral& g) { return g.UsoDirecto[3].Alineacion == 1 && g.UsoDirecto[3].Longitud == 8 && !g.UsoDirecto[3].Formatos; }},
        {"UsoDirecto3= 1,8,NNNN|ANNN",
         [](const ConfigGeneral& g) { return g.UsoDirecto[3].Formatos == QStringList{"NNNN", "ANNN"}; }},
        {"ControlManual= X|0",
         [](const ConfigGeneral& g) { return g.TeclasControlManual == 3 && g.FuncionControlManual == 5; }},
        {"ControlManual= A|12",
         [](const ConfigGeneral& g) { return g.TeclasControlManual == 4 && g.FuncionControlManual == 12; }},
        {"PesadasVisible= 3,,5", [](const ConfigGeneral& g) { return g.PesadasVisible == QList<double>{3}; }},
        {"PesadasVisible= ", [](const ConfigGeneral& g) { return g.PesadasVisible == QList<double>{0, 1, 4, 9}; }},
        {"Plataformas= 0,,2", [](const ConfigGeneral& g) { return g.Plataformas == QList<double>{0, 0, 2}; }},
        {"Plataformas= ", [](const ConfigGeneral& g) { return !g.Plataformas.has_value(); }},
        {"TouchScreen= No|Si|Si|Si",
         [](const ConfigGeneral& g) { return !g.TouchScreen && !g.TecladoVehiculos && !g.TecladoTransitos && !g.TecladoDatos; }},
        {"TouchScreen= Si|Si|No|Si",
         [](const ConfigGeneral& g) { return g.TouchScreen && g.TecladoVehiculos && !g.TecladoTransitos && g.TecladoDatos; }},
        {"UsoTransitos= 3", [](const ConfigGeneral& g) { return !g.UsoTransitos && !g.TransitosSiempreVisible; }},
        {"UsoTransitos= 2", [](const ConfigGeneral& g) { return g.UsoTransitos && g.TransitosSiempreVisible; }},
        {"SeparadorMatrículas= \" \"", [](const ConfigGeneral& g) { return g.SeparadorMatriculas == " "; }},
        {"SeparadorMatrículas= -", [](const ConfigGeneral& g) { return g.SeparadorMatriculas == "-"; }},
        {"UsoMatrícula= 5|No", [](const ConfigGeneral& g) { return g.UsoMatricula == 31 && g.UsoRemolque; }},
        {"UsoMartrícula= 5|No", [](const ConfigGeneral& g) { return g.UsoMatricula == 5 && !g.UsoRemolque; }},
        {"Medianería= 2,Si", [](const ConfigGeneral& g) { return g.Medianeria == 2 && g.IncrementarPartida; }},
        {"Medianería= 2,si", [](const ConfigGeneral& g) { return g.Medianeria == 2 && !g.IncrementarPartida; }},
        {" decimalespeso =  3 ", [](const ConfigGeneral& g) { return g.DecimalesPeso == 3; }},
        {"DecimalesPeso= 2.5", [](const ConfigGeneral& g) { return g.DecimalesPeso == 2; }},
        {"DecimalesPeso= 99999", [](const ConfigGeneral& g) { return g.DecimalesPeso == 32767; }},
        {"PesoMínimo= 200.5|30", [](const ConfigGeneral& g) { return g.PesoMinimo == 200.5f && g.PesoDetectar == 30; }},
        {"TiposDeIVA= 21,0|10.5|x|4", [](const ConfigGeneral& g) {
             // A comma and a point both work as the decimal sign, "x" reads as 0, and the first
             // rate goes to index 1.
             return g.TiposDeIVA[1] == 21 && g.TiposDeIVA[2] == 10.5 && g.TiposDeIVA[3] == 0 && g.TiposDeIVA[4] == 4;
         }},
        {"IndicadorPreferido= abc", [](const ConfigGeneral& g) { return g.IndicadorPreferido == -1; }},
        {"IndicadorPreferido= 7", [](const ConfigGeneral& g) { return g.IndicadorPreferido == 7; }},
        {"Password1= |short|", [](const ConfigGeneral& g) { return g.Password1 == "" && g.AccesoPesadasAnteriores == 0; }},
        {"UsoAuxiliar= 1,2", [](const ConfigGeneral& g) {
             // Values missing at the end of the list become 0; they do not keep the default of 7.
             return g.UsoAuxiliar[1] == 1 && g.UsoAuxiliar[2] == 2 && g.UsoAuxiliar[3] == 0 && g.UsoAuxiliar[6] == 0;
         }},
    };
    // In "ControlManual= X|0" neither part is usable, and each falls back on its own to the
    // default "MC|5", that is modifiers 3 and function 5. In "TouchScreen= No|Si|Si|Si" the
    // leading No also switches off the three keyboards that follow it.
    for (const auto& c : cases) {
        // A row that leaves its setting untouched must be checked against the defaults and not
        // against what an earlier row stored.
        ConfiguracionPorDefecto();
        principal("[GENERAL]\r\n" + QString::fromUtf8(c.line) + "\r\n");
        leer();
        EXPECT_TRUE(c.check(General())) << c.line;
    }
}

// Writing looks at the three modifier bits alone, so 7 + 8 gives the same text as 7. Reading
// ignores case, takes S as a modifier letter too, and lets an unknown letter add nothing. The 0
// for "X" is what makes ControlManual fall back to 3 in ReadCases.
TEST_F(GeneralTest, TextoYMascaraDeModificadores) {
    EXPECT_EQ(TextoModificadores(3), "MC");
    EXPECT_EQ(TextoModificadores(0), "");
    EXPECT_EQ(TextoModificadores(7 + 8), "MCA");
    EXPECT_EQ(MascaraModificadores("MM"), 2);
    EXPECT_EQ(MascaraModificadores("sca"), 7);
    EXPECT_EQ(MascaraModificadores("X"), 0);
}

TEST_F(GeneralTest, PasswordsAreStoredAsHashesAndReadBack) {
    ASSERT_TRUE(PonerPassword(General().Password1, " abcd"));
    ASSERT_TRUE(PonerPassword(General().Password2, "9"));
    // The refused call must leave the stored password alone; "9" is still accepted further down.
    EXPECT_FALSE(PonerPassword(General().Password2, "abcde")); // longer than a password can be
    // This setting has no key of its own in goldenGeneral. It travels in the Password1 line,
    // behind the hash, so -1 coming back shows that this part is written and read.
    General().AccesoPesadasAnteriores = -1;
    ASSERT_TRUE(GrabarGeneral());
    const QString file = text("Mirvex.INI");
    EXPECT_FALSE(file.contains("ABCD", Qt::CaseInsensitive));
    // Clears the record so that the passwords checked below can only come from the file.
    ConfiguracionPorDefecto();
    leer();
    // Stored from " abcd", the password matches "ABCD" and "abcd " alike: neither case nor outer
    // blanks count, but each letter does.
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ABCD"));
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "abcd "));
    EXPECT_FALSE(PasswordCorrecta(General().Password1, "abce"));
    EXPECT_FALSE(PasswordCorrecta(General().Password1, ""));
    EXPECT_TRUE(PasswordCorrecta(General().Password2, "9"));
    EXPECT_EQ(General().AccesoPesadasAnteriores, -1);
    // A null stored password means that none is set, and it accepts an empty entry.
    EXPECT_TRUE(PasswordCorrecta(QString(), ""));
}

// Both files give DecimalesPeso and Partida, and the series file wins on reading. On writing, each
// key goes back to where it belongs: the 3 read from the series file ends up in the main file, and
// the series file no longer holds DecimalesPeso.
TEST_F(GeneralTest, SeriesFileOverridesAndKeepsItsOwnKeys) {
    principal("[GENERAL]\r\nDecimalesPeso=  1\r\nPartida=  10\r\nBloqueActivo=  0\r\n");
    dir.write("BQACTV00.INI", "[GENERAL]\r\nDecimalesPeso=  3\r\nPartida=  1234\r\nTablaPesadas= PESADA00\r\n");
    leer();
    EXPECT_EQ(General().DecimalesPeso, 3);
    EXPECT_EQ(General().Partida, 1234);
    EXPECT_EQ(General().TablaPesadas, "PESADA00");
    // Changed after reading so that the 1235 found in the series file must come from this write
    // and not from the old text.
    General().Partida = 1235;
    ASSERT_TRUE(GrabarGeneral());
    EXPECT_TRUE(text("BQACTV00.INI").contains("Partida=  1235"));
    EXPECT_FALSE(text("BQACTV00.INI").contains("DecimalesPeso"));
    EXPECT_TRUE(text("Mirvex.INI").contains("DecimalesPeso=  3"));
}

TEST_F(GeneralTest, ServiceEditionPutsTheDatabaseInTheRemoteFolder) {
    setVersionServicioParaPruebas(1);
    setCarpetaRemota("/mnt/central");
    // Only the last part of each path survives, whether it was divided by backslashes or slashes
    // or had no folder at all, and the remote folder goes in front of it.
    for (const char* v : {"C:\\Datos\\Base.MDB", "Base.MDB", "/srv/datos/Base.MDB"}) {
        principal(QString("[GENERAL]\r\nBaseDatos= %1\r\n").arg(v));
        leer();
        EXPECT_EQ(General().BaseDatos, "/mnt/central/Base.MDB") << v;
    }
    // With the edition switched off, the path is kept as written although the remote folder is
    // still set.
    setVersionServicioParaPruebas(0);
    principal("[GENERAL]\r\nBaseDatos= C:\\Datos\\Base.MDB\r\n");
    leer();
    EXPECT_EQ(General().BaseDatos, "C:\\Datos\\Base.MDB");
}
