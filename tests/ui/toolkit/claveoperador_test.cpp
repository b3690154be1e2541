/*
 * Checks who gets past an operator level: the password of that level, the master password, or
 * anyone where the level has none. The passwords live as hashes in the global General(), are set
 * through PonerPassword or ClaveOperador::Cambiar, and reach the INI files in a temporary folder
 * through GrabarGeneral. Calling releer afterwards stands for a restart, since it clears the
 * memory before loading the files. Several tests therefore run in the order set, save, reload,
 * ask.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"
#include "ui/toolkit/claveoperador.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class ClaveOperadorTest : public ::testing::Test {
protected:
    // The folder is set first so that saving and loading work on the temporary directory. The
    // defaults clear passwords that an earlier test left in the global configuration.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    // An ASSERT leaves only the function it stands in, so a failure here is reported but the
    // calling test goes on.
    static void poner(QString& destino, const char* clave) { ASSERT_TRUE(PonerPassword(destino, clave)); }
    QString ini() const { return trebuc::Cp1252::decode(dir.read("Mirvex.INI")); }
    void releer() {
        // Without going back to the defaults, a value missing from the file would survive from
        // memory and hide a failed save.
        ConfiguracionPorDefecto();
        bool ok = false;
        LeerGeneral(ok);
        ASSERT_TRUE(ok);
    }

    TempFolder dir;
};

} // namespace

TEST_F(ClaveOperadorTest, TheLevelsPasswordOrTheMasterPasswordGrants) {
    poner(General().Password1, "ABCD");
    poner(General().Password2, "9");
    poner(General().ClaveMaestra, "1234");
    struct Case {
        int16_t nivel;
        bool aceptado;
        const char* tecleado;
        bool concede;
    };
    // Typed text is compared without surrounding blanks and without regard to case. When aceptado
    // is false nothing is granted, not even for the right password or the master one.
    const Case cases[] = {
        {1, true, " abcd", true},  {1, true, "abcd ", true},   {1, true, "ABCE", false},
        {1, false, "ABCD", false}, {1, true, "", false},       {1, true, "1234", true},
        {2, true, " 1234 ", true}, {2, false, "1234", false},  {2, true, "9", true},
        {2, true, "ABCD", false}, // a level's password opens only its own level
        {1, true, "9", false},     {3, true, "abcd", true}, // any level but 2 is level 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClaveOperador::Concede(c.nivel, c.aceptado, c.tecleado), c.concede)
            << "level " << c.nivel << " \"" << c.tecleado << "\" accepted " << c.aceptado;
}

TEST_F(ClaveOperadorTest, AnEmptyMasterPasswordNeverMatches) {
    poner(General().Password1, "ABCD");
    // Three blanks count as no password, just like the empty text.
    for (const char* maestra : {"", "   "}) {
        poner(General().ClaveMaestra, maestra);
        for (const char* tecleado : {"", " ", "ABCD"})
            EXPECT_FALSE(ClaveOperador::EsMaestra(tecleado)) << "master \"" << maestra << "\" typed \"" << tecleado << "\"";
        // Level 1 has a password here, so typing nothing could only pass by matching the empty
        // master password.
        EXPECT_FALSE(ClaveOperador::Concede(1, true, ""));
    }
    // The stored form of "no master password" is the hash of the empty text: still disabled.
    ASSERT_TRUE(GrabarGeneral());
    releer();
    EXPECT_TRUE(Utilidades::EsClaveVacia(General().ClaveMaestra));
    EXPECT_FALSE(ClaveOperador::EsMaestra(""));
    EXPECT_FALSE(ClaveOperador::Concede(1, true, ""));
}

TEST_F(ClaveOperadorTest, ALevelWithoutPasswordIsOpen) {
    EXPECT_TRUE(ClaveOperador::NivelAbierto(1));
    EXPECT_TRUE(ClaveOperador::NivelAbierto(2));
    poner(General().Password2, "ZZ");
    // Each level is judged by its own password: closing level 2 leaves level 1 open.
    EXPECT_TRUE(ClaveOperador::NivelAbierto(1));
    EXPECT_FALSE(ClaveOperador::NivelAbierto(2));
    ASSERT_TRUE(GrabarGeneral()); // writes the hash of "" for level 1
    releer();
    EXPECT_TRUE(ClaveOperador::NivelAbierto(1));
    EXPECT_FALSE(ClaveOperador::NivelAbierto(2));
}

TEST_F(ClaveOperadorTest, ANewPasswordIsConfirmedOnlyWhenTheStoreCanKeepIt) {
    struct Case {
        const char* nueva;
        const char* repeticion;
        bool confirma;
        const char* resultado;
    };
    // Case and outer blanks are ignored in the comparison, and the result is trimmed and in
    // capitals: "wxyz" with "WXYZ " gives "WXYZ". Two empty entries are a valid choice, no
    // password. "abcde" matches its repetition but has five characters, one more than the store
    // keeps; the inner blank of "ab cd" counts too.
    const Case cases[] = {
        {"wxyz", "WXYZ ", true, "WXYZ"}, {" ab", "AB  ", true, "AB"},  {"", " ", true, ""},
        {"wxyz", "wxya", false, ""},     {"abcde", "ABCDE", false, ""}, {"ab cd", "AB CD", false, ""},
    };
    for (const Case& c : cases) {
        // A marker text shows that a refusal leaves the output argument as it was.
        QString nueva = "sin tocar";
        EXPECT_EQ(ClaveOperador::Confirma(c.nueva, c.repeticion, nueva), c.confirma) << c.nueva;
        EXPECT_EQ(nueva, c.confirma ? QString(c.resultado) : QString("sin tocar")) << c.nueva;
    }
    EXPECT_TRUE(ClaveOperador::CabeEnAlmacen(" ABCD "));
    EXPECT_FALSE(ClaveOperador::CabeEnAlmacen("ABCDE"));
}

TEST_F(ClaveOperadorTest, AChangedPasswordIsStoredAsAHashAndWorksAfterARestart) {
    ASSERT_TRUE(ClaveOperador::Cambiar(1, "WXYZ"));
    EXPECT_NE(General().Password1, "WXYZ");
    EXPECT_TRUE(Utilidades::EsClaveValida(General().Password1));
    // Kept to prove that a refused change leaves the earlier hash in force.
    const QString antes = General().Password1;
    EXPECT_FALSE(ClaveOperador::Cambiar(1, "ABCDE"));
    EXPECT_EQ(General().Password1, antes);
    ASSERT_TRUE(GrabarGeneral());
    releer();
    EXPECT_TRUE(ClaveOperador::Concede(1, true, "wxyz"));
    EXPECT_FALSE(ClaveOperador::Concede(1, true, "WXY"));
}

TEST_F(ClaveOperadorTest, TheIniFileHoldsNoPasswordNorAReversibleFormOfOne) {
    ASSERT_TRUE(ClaveOperador::Cambiar(1, "WXYZ"));
    ASSERT_TRUE(ClaveOperador::Cambiar(2, "5678"));
    poner(General().ClaveMaestra, "4321");
    ASSERT_TRUE(GrabarGeneral());
    // Both INI files are searched together, so a password turning up in either one fails the test.
    const QString texto = ini() + trebuc::Cp1252::decode(dir.read("BQACTV00.INI"));
    for (const char* clave : {"WXYZ", "5678", "4321"})
        EXPECT_FALSE(texto.contains(clave, Qt::CaseInsensitive)) << clave;
    // Each password field holds a salted hash: nothing decodes back to the password.
    static const QRegularExpression campo("(Password1|Password2|ClaveMaestra)= \\|([^|\\r\\n]{16})");
    // Counted because the loop would pass without checking anything if the pattern stopped
    // matching the file's layout.
    int campos = 0;
    for (auto it = campo.globalMatch(texto); it.hasNext();) {
        const QString guardado = it.next().captured(2);
        ++campos;
        EXPECT_TRUE(Utilidades::EsClaveValida(guardado)) << guardado.toStdString();
        // Set by DecodificaNivel. The decoded text matters only when this is true, and even then
        // it must not be one of the three passwords.
        bool reversible = false;
        const QString descifrado = Utilidades::DecodificaNivel(guardado, reversible);
        EXPECT_FALSE(reversible && QStringList({"WXYZ", "5678", "4321"}).contains(descifrado.trimmed()));
    }
    EXPECT_EQ(campos, 3);
    // Read back, every password still opens its level and the master both.
    releer();
    EXPECT_TRUE(ClaveOperador::Concede(1, true, "wxyz"));
    EXPECT_TRUE(ClaveOperador::Concede(2, true, "5678"));
    EXPECT_TRUE(ClaveOperador::Concede(1, true, "4321"));
    EXPECT_TRUE(ClaveOperador::Concede(2, true, "4321"));
}

TEST_F(ClaveOperadorTest, AMasterPasswordWrittenInClearNeverOpens) {
    // Someone types the master password into the file by hand: it must not work as such.
    dir.write("Mirvex.INI", "[GENERAL]\r\nPassword1= \r\nClaveMaestra= 1234\r\n");
    releer();
    EXPECT_FALSE(ClaveOperador::EsMaestra("1234"));
    // This one has the layout of a saved field, sixteen characters between bars. Typing those same
    // characters must still not be accepted, and the field must not count as a match for an empty
    // entry.
    dir.write("Mirvex.INI", "[GENERAL]\r\nClaveMaestra= |1234567890123456|\r\n");
    releer();
    EXPECT_FALSE(ClaveOperador::EsMaestra("1234567890123456"));
    EXPECT_FALSE(ClaveOperador::EsMaestra(""));
}
