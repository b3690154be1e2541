/*
 * Checks the conversion between a fixed-column import layout and the texts a user edits.
 * EntradasDe turns the layout into texts, EntradasValidas judges them and FormatoDe turns them
 * back into a layout.
 */
#include "printing/opcionesimportacion.h"

#include <gtest/gtest.h>

namespace {

// A valid layout to start from, with columns that follow each other: 1 + 6 = 7, 7 + 30 = 37, 37 +
// 30 = 67. Columns not set here keep their defaults.
CfgImportarTexto defecto() {
    CfgImportarTexto f;
    f.Extension = QStringLiteral("TXT");
    f.Codigo = {true, 1, 6};
    f.Nombre = {true, 7, 30};
    f.Direccion1 = {true, 37, 30};
    f.NIF = {true, 67, 10};
    return f;
}

} // namespace

TEST(OpcionesImportacionTest, CodeNameAndTickedColumnsNeedNumbersFrom1To32767) {
    struct Caso {
        int columna;
        bool usada;
        const char* posicion;
        const char* longitud;
        bool valida;
    } casos[] = {
        {3, true, "0", "10", false}, // Dirección2 ticked at position 0
        {3, false, "0", "10", true}, // ...not ticked: not checked
        {3, false, "abc", "", true},    {3, true, "100", "10", true}, {3, true, "32767", "32767", true},
        {3, true, "32768", "1", false}, {3, true, "1", "-1", false},  {3, true, "1.5", "1", false},
        {3, true, "", "1", false},      {0, true, "0", "6", false}, // the code is always checked
        {1, true, "7", "", false},                                  // and the name
        {1, true, " 7 ", "30", true},   {6, true, "1", "1", true},  // columns may overlap
    };
    // One column of a valid layout is replaced at a time, so the answer depends on that column
    // alone. Position and length are checked separately: 32767 with length 32767 passes although
    // the sum goes beyond the limit.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.columna) + " " + c.posicion + "/" + c.longitud);
        EntradasImportacion e = EntradasDe(defecto());
        e.Columnas[c.columna] = {c.usada, c.posicion, c.longitud};
        EXPECT_EQ(EntradasValidas(e), c.valida);
    }
}

TEST(OpcionesImportacionTest, TheLayoutComesBackAsItWasGiven) {
    EXPECT_EQ(FormatoDe(EntradasDe(defecto())), defecto());
    EntradasImportacion e = EntradasDe(defecto());
    e.Extension = QString();
    // An unticked column still keeps its numbers: "12" comes back as 12, and "x", which is no
    // number, as 0.
    e.Columnas[4] = {false, QStringLiteral("12"), QStringLiteral("x")};
    e.Columnas[0].Usada = false; // code and name are always used
    const CfgImportarTexto f = FormatoDe(e);
    EXPECT_EQ(f.Extension, "");
    EXPECT_TRUE(f.Codigo.Usada);
    EXPECT_EQ(f.Direccion3, (CfgColumnaTexto{false, 12, 0}));
}
