/*
 * Checks the reader of textual report templates. One complete template serves the whole file: the
 * first test reads it and looks at what each section left in PlantillaInforme, the second damages
 * one piece at a time and expects an error with the right line, and the last tells templates from
 * binary files.
 */
#include "compat/report/plantillainforme.h"

#include <gtest/gtest.h>

using report::LeerPlantilla;
using report::PlantillaInforme;

namespace {

const QByteArray kPlantilla = "; weighings\r\n"
                              "[Informe]\r\n"
                              "Papel= A4\r\n"
                              "Orientacion= Horizontal\r\n"
                              "Margenes= 12, 10, 12, 10\r\n"
                              "Letra= DejaVu Sans, 7.5\r\n"
                              "Linea= {TXT00}\r\n"
                              "Linea= {TXT15} ? EntoSal=1\r\n"
                              "Linea= {TXT01} ? EntoSal<>1,2\r\n"
                              "[Datos]\r\n"
                              "Origen= QPESA\r\n"
                              "Orden= FECHA, NUMPES\r\n"
                              "Condicion= FECHA <= FchHt\r\n"
                              "Condicion= PES_ENT > [PES_SAL] ? EntoSal=1\r\n"
                              "[Grupos]\r\n"
                              "Clave1= kyG1\r\n"
                              "Clave2= kyG2\r\n"
                              "12= mes(FECHA)\r\n"
                              "1= CLI | NCLI\r\n"
                              "[Columnas]\r\n"
                              "Columna= NCLI|NPRV | {TXT08} | 24 | I | | N\r\n"
                              "Columna= Din | {TXT11} | 12 | D | #,##0.{dim} | S\r\n"
                              "Total= {TXT13}\r\n";

} // namespace

TEST(PlantillaInformeTest, ReadsEverySection) {
    PlantillaInforme p;
    QString error;
    ASSERT_TRUE(LeerPlantilla(kPlantilla, p, error)) << error.toStdString();
    EXPECT_TRUE(p.apaisada);
    EXPECT_EQ(p.margenes, QMarginsF(12, 10, 12, 10));
    EXPECT_EQ(p.puntos, 7.5);
    ASSERT_EQ(p.cabecera.size(), 3);
    EXPECT_EQ(p.cabecera[1].texto, "{TXT15}");
    EXPECT_EQ(p.cabecera[1].si.formula, "EntoSal");
    // The text after ? is split into formula, operator and values: EntoSal<>1,2 gives EntoSal,
    // negada set, and the list 1 and 2.
    EXPECT_EQ(p.cabecera[2].si.valores, QStringList({"1", "2"}));
    EXPECT_TRUE(p.cabecera[2].si.negada);
    EXPECT_EQ(p.origen, "QPESA");
    EXPECT_EQ(p.orden, QStringList({"FECHA", "NUMPES"}));
    ASSERT_EQ(p.condiciones.size(), 2);
    EXPECT_EQ(p.condiciones[0].operador, "<=");
    EXPECT_EQ(p.condiciones[0].formula, "FchHt");
    // Square brackets mark the right side as another column, while a bare word such as FchHt is
    // taken as a formula name.
    EXPECT_EQ(p.condiciones[1].otraColumna, "PES_SAL");
    // The line number is kept with the condition, counted over the whole template and not within
    // its section.
    EXPECT_EQ(p.condiciones[1].linea, 14);
    EXPECT_TRUE(p.grupos.value(12).mes);
    EXPECT_EQ(p.grupos.value(1).titulo, "NCLI");
    ASSERT_EQ(p.columnas.size(), 2);
    // A bar without spaces joins alternative sources inside one field; the spaced bars part the
    // fields of the column.
    EXPECT_EQ(p.columnas[0].fuentes, QStringList({"NCLI", "NPRV"}));
    EXPECT_EQ(p.columnas[0].ancho, 24);
    EXPECT_TRUE(p.columnas[1].suma);
    EXPECT_EQ(p.columnas[1].formato, "#,##0.{dim}");
    EXPECT_EQ(p.total, "{TXT13}");
}

TEST(PlantillaInformeTest, AFaultIsReportedWithItsLine) {
    struct Caso {
        QByteArray buscado, puesto;
        const char* error;
    } casos[] = {
        {"Margenes= 12, 10, 12, 10", "Margenes= 12, 10", "line 5: bad margins"},
        {"Condicion= FECHA <= FchHt", "Condicion= FECHA LIKE FchHt", "line 13: bad condition"},
        {"Condicion= FECHA <= FchHt", "Condicion= FECHA <= []", "line 13: bad condition"},
        {"| 24 |", "| ancho |", "line 21: bad width"},
        {"| 12 | D |", "| 12 | X |", "line 22: bad alignment"},
        {"1= CLI | NCLI", "1= CLI", "line 19: bad group"},
        {"Papel= A4", "Papeles= A4", "line 3: unknown key"},
        {"[Informe]", "[Informe", "line 2: bad section"},
        {"Origen= QPESA\r\n", "", "line 23: no source"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        QByteArray texto = kPlantilla;
        // If the searched piece no longer occurs in the template, the text stays valid and the
        // test fails at the EXPECT_FALSE below, so keep these pieces in step with kPlantilla.
        texto.replace(c.buscado, c.puesto);
        PlantillaInforme p;
        QString error;
        EXPECT_FALSE(LeerPlantilla(texto, p, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PlantillaInformeTest, AnOldBinaryReportFileIsNoTemplate) {
    EXPECT_TRUE(report::EsPlantilla(kPlantilla));
    QByteArray binario(64, '\0');
    // Six bytes replace six, so the array keeps its 64 bytes; readable letters among zeros must
    // not make it a template.
    binario.replace(8, 6, "REPORT");
    binario[40] = '\xff';
    EXPECT_FALSE(report::EsPlantilla(binario));
}
