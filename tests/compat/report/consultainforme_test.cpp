/*
 * Runs report templates against a small weighing table in a temporary database and checks which
 * rows they select. SetUp fills the table and parses one template; numeros() then turns a set of
 * formulas into SQL text and parameters through ConstruirConsulta, opens a snapshot recordset with
 * them and collects the weighing numbers. The fields that CamposOrigen reads from the table decide
 * which column names a template may use. The last test edits the parsed template in memory to show
 * that other names are refused while the SQL is still empty.
 */
#include "compat/report/consultainforme.h"

#include "compat/trebuc/utilidades.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// A weighings-like table in a real database file: number, exit date, entry and exit weights.
class ConsultaInformeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = dao::DBEngine::Workspaces(0).CreateDatabase(dir.file("datos.mdb"));
        db.Execute(QStringLiteral(
            "CREATE TABLE PES (NUMPES LONG, FECHA DATETIME, CLI LONG, PES_ENT DOUBLE, PES_SAL DOUBLE)"));
        pesada(1, QDateTime(QDate(2026, 12, 4), QTime(8, 0)), 1, 30000, 12000);
        pesada(2, QDateTime(QDate(2026, 12, 5), QTime(23, 59)), 2, 12000, 30000);
        pesada(3, QDateTime(QDate(2026, 12, 6), QTime(0, 0)), 3, 25000, 11000);
        pesada(4, QDateTime(QDate(2026, 12, 6), QTime(10, 0)), 4, 11000, 26000);
        // The part after "?" makes a condition depend on a formula: the weight comparison for
        // EntoSal=1 applies only when that value is given. Applied together, the two comparisons
        // would exclude each other and no row would be left.
        ASSERT_TRUE(LeerPlantilla("[Informe]\r\n[Datos]\r\nOrigen= PES\r\nOrden= FECHA, NUMPES\r\n"
                                  "Condicion= FECHA >= FchDd\r\nCondicion= FECHA <= FchHt\r\n"
                                  "Condicion= CLI >= CliDd\r\nCondicion= CLI <= CliHt\r\n"
                                  "Condicion= PES_ENT > [PES_SAL] ? EntoSal=1\r\n"
                                  "Condicion= PES_SAL > [PES_ENT] ? EntoSal=2\r\n"
                                  "[Columnas]\r\nColumna= NUMPES | N | 6 | D | | N\r\n",
                                  plantilla, error))
            << error.toStdString();
    }
    void TearDown() override { db.Close(); }

    void pesada(int32_t n, const QDateTime& fecha, int32_t cli, double ent, double sal) {
        db.Execute(
            QStringLiteral("INSERT INTO PES (NUMPES, FECHA, CLI, PES_ENT, PES_SAL) VALUES (?, ?, ?, ?, ?)"),
            {Variant(n), Variant(fecha), Variant(cli), Variant(ent), Variant(sal)});
    }
    // The weighings the template selects with these formulas.
    QList<int> numeros(const QStringList& textos) {
        report::FormulasInforme f;
        for (int i = 0; i < textos.size(); ++i)
            f.Poner(i, textos[i]);
        report::ConsultaInforme c;
        EXPECT_TRUE(ConstruirConsulta(plantilla, f, report::CamposOrigen(db, "PES"), {}, c, error))
            << error.toStdString();
        QList<int> out;
        // Rows arrive in the template's order, FECHA then NUMPES, so comparing the lists checks
        // the order as well as the selection.
        for (dao::Recordset rs = db.OpenRecordset(c.sql, dao::dbOpenSnapshot, c.parametros); !rs.Eof();
             rs.MoveNext())
            out << Utilidades::EnteroDe(rs.Value("NUMPES"));
        return out;
    }

    TempFolder dir;
    dao::Database db;
    report::PlantillaInforme plantilla;
    QString error;
};

} // namespace

// A zero date or code means no bound, the same as leaving the formula out. Taken literally, CliHt=
// 0 would reject all four rows, whose customers are 1 to 4.
TEST_F(ConsultaInformeTest, BoundsSelectTheWeighings) {
    struct Caso {
        QStringList formulas;
        QList<int> esperado;
    } casos[] = {
        {{"FchDd= Date(0, 0, 0)", "FchHt= Date(0, 0, 0)", "CliDd= 0", "CliHt= 0", "EntoSal=0"}, {1, 2, 3, 4}},
        {{}, {1, 2, 3, 4}},
        {{"FchHt= Date(2026,12,5)"}, {1, 2}}, // 23:59 that day in, 00:00 the next out
        {{"FchDd= Date(2026,12,5)", "FchHt= Date(2026,12,5)"}, {2}},
        {{"CliDd= 2", "CliHt= 3"}, {2, 3}},
        {{"EntoSal=1"}, {1, 3}},
        {{"EntoSal=2"}, {2, 4}},
        {{"EntoSal=2", "CliDd= 3"}, {4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formulas.join(" ").toStdString());
        EXPECT_EQ(numeros(c.formulas), c.esperado);
    }
}

TEST_F(ConsultaInformeTest, AnUnknownNameStopsBeforeAnySql) {
    // Only the parsed column changes; it still carries the place it was read from, the 12th line
    // of the template text, and the error quotes that.
    plantilla.columnas[0].fuentes = QStringList{"XYZ"};
    report::ConsultaInforme c;
    EXPECT_FALSE(ConstruirConsulta(plantilla, {}, report::CamposOrigen(db, "PES"), {}, c, error));
    EXPECT_EQ(error, "line 12: unknown column XYZ");
    EXPECT_TRUE(c.sql.isEmpty());

    // The column is made valid again so that the next failure can come only from the condition.
    plantilla.columnas[0].fuentes = QStringList{"NUMPES"};
    plantilla.condiciones[0].columna = "FECHA; DROP TABLE PES";
    EXPECT_FALSE(ConstruirConsulta(plantilla, {}, report::CamposOrigen(db, "PES"), {}, c, error));
    EXPECT_TRUE(report::CamposOrigen(db, "NOHAY").isEmpty());
    EXPECT_TRUE(report::CamposOrigen(db, "PES; DROP TABLE PES").isEmpty());
}
