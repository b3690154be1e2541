/*
 * Exercises the layout of the text import, one global record stored in the section IMPORTAR_TEXTO
 * of the main INI file. Each column is stored as a used flag followed by its position and width,
 * and LeerColumnaTexto turns such a value back into a column.
 */
#include "fixture.h"
#include "startup/importartexto.h"

using ImportarTextoTest = RegistrosTest;

TEST_F(ImportarTextoTest, DefaultsWrittenAndReadBack) {
    ASSERT_TRUE(GrabarImportarTexto());
    expectSameLines(mainFile(), "\r\n" + section("IMPORTAR_TEXTO", {"Extensión= TXT", "Código= Si,1,6", "Nombre= Si,7,30",
                                                                    "Dirección1= Si,37,30", "Dirección2= No",
                                                                    "Dirección3= No", "Dirección4= No",
                                                                    "NIF= Si,67,10"}));
    const CfgImportarTexto defecto = ImportarTexto();
    // The record is blanked so that the defaults compared below must come from the file.
    ImportarTexto() = CfgImportarTexto{};
    LeerImportarTexto();
    EXPECT_EQ(ImportarTexto(), defecto);
}

// A column that is not used loses its position and width.
TEST_F(ImportarTextoTest, UnusedColumnIsTheBooleanAlone) {
    ImportarTexto().Nombre = {false, 7, 30};
    ImportarTexto().Direccion4 = {true, 100, 40};
    ImportarTexto().Extension = "CSV";
    ASSERT_TRUE(GrabarImportarTexto());
    EXPECT_TRUE(mainFile().contains("Nombre= No\r\n"));
    // Memory still holds 7 and 30 for Nombre, so the read has to clear them and not just set the
    // flag.
    LeerImportarTexto();
    EXPECT_EQ(ImportarTexto().Nombre, (CfgColumnaTexto{false, 0, 0}));
    EXPECT_EQ(ImportarTexto().Direccion4, (CfgColumnaTexto{true, 100, 40}));
    EXPECT_EQ(ImportarTexto().Extension, "CSV");
}

TEST_F(ImportarTextoTest, ColumnValues) {
    struct Case {
        const char* value;
        CfgColumnaTexto column;
    } cases[] = {
        {"Si,3,4", {true, 3, 4}},
        {"No,3,4", {false, 0, 0}},
        {"Si", {true, 0, 0}},
        {"Si,x,5", {true, 0, 5}},
        {"Si,-3,5", {true, 0, 5}},
        {"", {false, 0, 0}},
    };
    for (const auto& c : cases) {
        // The column starts as used with 9 and 9, so each expected false or 0 must have been set
        // by the call. Text and negative numbers give 0, and an empty value gives an unused
        // column.
        CfgColumnaTexto col{true, 9, 9};
        QString v = c.value;
        LeerColumnaTexto(col, v);
        EXPECT_EQ(col, c.column) << c.value;
    }
}

TEST_F(ImportarTextoTest, MissingSectionOrFileKeepsTheLayout) {
    ImportarTexto().Extension = "DAT";
    // The first read finds no file and the second finds a file without the section; neither may
    // touch the layout.
    LeerImportarTexto();
    principal(section("GENERAL", {"Idioma= "}));
    LeerImportarTexto();
    EXPECT_EQ(ImportarTexto().Extension, "DAT");
    EXPECT_EQ(ImportarTexto().Codigo, (CfgColumnaTexto{true, 1, 6}));
}
