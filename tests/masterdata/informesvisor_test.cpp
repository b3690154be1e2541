// The built-in report templates of one reference's weighings, run with the viewer's own request
// on a real database file: they must read, know every name they use and pick the same rows
// the viewer lists.
#include "masterdata/maestrosprueba.h"
#include "masterdata/pesadasvisor.h"

#include "compat/report/consultainforme.h"
#include "compat/trebuc/utilidades.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using trebuc::Variant;

// The templates sit in a static library, so its resources are pulled in by hand.
static void cargarInformes() {
    // Q_INIT_RESOURCE expands to a declaration that must stand at global scope, so this function
    // stays outside the anonymous namespace below.
    Q_INIT_RESOURCE(informes);
}

namespace {

QDateTime at(int d, int h = 12, int m = 0, int s = 0) {
    return QDateTime(QDate(2026, 12, d), QTime(h, m, s));
}

// Six weighings set around the days 5 to 7 and around code 12, which is a customer in some rows
// and a supplier in another. A filter that takes the wrong column or misses a day's edge returns a
// different list of numbers.
class InformesVisorTest : public ListasMaestrasPrueba {
protected:
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        cargarInformes();
        // Weighings 1 and 3 leave on the first and the last second of the range 5 to 7; weighings
        // 4 and 5 fall one second outside it. A range from 5 to 7 therefore has to take in both
        // end days whole and nothing more.
        pesada(1, at(5, 0, 0, 0),
               {{"CODCLI", 12}, {"CODPRD", 3}, {"CODTRP", 4}, {"CODAX3", 7}, {"CODVEH", "AUTO0001"}});
        pesada(2, at(6), {{"CODPRV", 12}});
        pesada(3, at(7, 23, 59, 59), {{"CODCLI", 12}});
        pesada(4, at(8, 0, 0, 0), {{"CODCLI", 12}});
        pesada(5, at(4, 23, 59, 59), {{"CODCLI", 13}, {"CODAX1", 7}, {"CODPRD", 3}});
        pesada(6, at(6, 8), {{"CODVEH", "O'NEIL"}, {"CODTRP", 4}});
    }
    // The entry is ten minutes before the exit, so the two can fall on different days. Weighing 1
    // leaves on day 5 at 00:00:00 but entered on day 4 at 23:50:00, and a filter on the entry date
    // would lose it.
    void pesada(int numpes, const QDateTime& salida, const Valores& mas) {
        agregar("PESADA", Valores{{"NUMPES", numpes},
                                  {"FCH_SAL", salida},
                                  {"FCH_ENT", salida.addSecs(-600)},
                                  {"PES_ENT", 20000.0},
                                  {"PES_SAL", 8000.0}} +
                              mas);
    }

    // The rows the request's template selects, by NUMPES; fails the test on any fault of the
    // template.
    QList<int> informe(const PeticionInforme& p) {
        // The request's folder is dropped and the template is looked up by file name among the
        // linked resources, so no installed report file is needed.
        const QString nombre = QFileInfo(p.fichero).fileName();
        QFile f(QStringLiteral(":/informes/") + nombre);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(report::EsPlantilla(bytes));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "lines end in CR LF";
        report::PlantillaInforme plantilla;
        QString error;
        EXPECT_TRUE(report::LeerPlantilla(bytes, plantilla, error)) << error.toStdString();

        // Formulas are put in by position, in the order in which the request lists them.
        report::FormulasInforme formulas;
        for (int i = 0; i < p.formulas.size(); ++i)
            formulas.Poner(i, p.formulas[i]);
        // every name the template reads is one the request gives
        QStringList usados;
        // Captures the word between braces: a text holding {Nomb} yields Nomb. The texts searched
        // are the total, the header lines and each column's heading and format.
        static const QRegularExpression llave(QStringLiteral("\\{(\\w+)\\}"));
        QStringList textos{plantilla.total};
        for (const report::LineaCabecera& l : plantilla.cabecera) {
            textos << l.texto;
            usados << l.si.formula;
        }
        for (const report::ColumnaInforme& c : plantilla.columnas)
            textos << c.cabecera << c.formato;
        for (const QString& t : textos)
            for (const QRegularExpressionMatch& m : llave.globalMatch(t))
                usados << m.captured(1);
        // A condition names its formulas directly, without braces, so these go straight into the
        // list of used names.
        for (const report::CondicionDatos& c : plantilla.condiciones)
            usados << c.formula << c.si.formula;
        // GENPES's column choice is present only in an auxiliary reference's request
        for (const QString& u : usados) {
            // An empty name comes from an entry without a formula or without a condition, and
            // there is nothing to look up for it.
            if (u.isEmpty() || u == u"NumAux") continue;
            EXPECT_TRUE(formulas.Existe(u)) << nombre.toStdString() << ": " << u.toStdString();
        }

        // The query is built from the fields the template's source has in the open database, so a
        // template naming a field that is absent can fail here and not just at run time.
        report::ConsultaInforme consulta;
        EXPECT_TRUE(report::ConstruirConsulta(plantilla, formulas, report::CamposOrigen(db, plantilla.origen),
                                              {}, consulta, error))
            << error.toStdString();
        QList<int> out;
        // Rows are kept in the order the template's query gives them. The caller compares whole
        // lists, so a wrong sort fails as much as a wrong row.
        for (dao::Recordset rs = db.OpenRecordset(consulta.sql, dao::dbOpenSnapshot, consulta.parametros);
             !rs.Eof(); rs.MoveNext())
            out << Utilidades::EnteroDe(rs.Value("NUMPES"));
        return out;
    }
    // The viewer's own list, by NUMPES in exit order.
    QList<int> visor(const FiltroPesadas& f) {
        QList<int> out;
        // The viewer's query carries no order of its own here; the exit date is added so that its
        // list can be compared with the report's.
        for (const Variant& v :
             db.ReadColumn(PesadasVisor::SqlLista(f) + " ORDER BY T.FCH_SAL", f.Parametros()))
            out << Utilidades::EnteroDe(v);
        return out;
    }
};

TEST_F(InformesVisorTest, EachTemplateListsTheRowsItsViewerShows) {
    struct Caso {
        int16_t tipo;
        Variant codigo;
        const char* lblCod;
        // An absent date leaves that side of the range open.
        std::optional<QDate> desde, hasta;
        const char* fichero;
        QList<int> esperado;
    } casos[] = {
        {1, 12, "000012", QDate(2026, 12, 5), QDate(2026, 12, 7), "CLIUNO.RPT", {1, 3}},
        {1, 12, "000012", {}, {}, "CLIUNO.RPT", {1, 3, 4}},
        {2, 12, "000012", {}, {}, "CLIUNO.RPT", {2}}, // the supplier of that code, not the customer
        {3, 3, "000003", {}, QDate(2026, 12, 5), "PRDUNO.RPT", {5, 1}},
        {4, 4, "000004", QDate(2026, 12, 6), {}, "TRPUNO.RPT", {6}},
        {7, 7, "000007", {}, {}, "GENPES.RPT", {1}}, // auxiliary 3, not auxiliary 1 of that code
        {5, 7, "000007", {}, {}, "GENPES.RPT", {5}},
        {10, 7, "000007", {}, {}, "GENPES.RPT", {}},
        {11, "AUTO0001", "AUTO0001", {}, {}, "VEHUNO.RPT", {1}},
        {11, "O'NEIL", "O'NEIL", {}, {}, "VEHUNO.RPT", {6}},
    };
    // Both lists are checked against the expected one and not merely against each other, so a
    // mistake shared by viewer and report still shows. For product 3 up to day 5 the answer is 5
    // then 1, as weighing 5 left a second earlier.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " kind " + std::to_string(c.tipo) + " " + c.lblCod);
        FiltroPesadas f;
        f.tipo = c.tipo;
        f.codigo = c.codigo;
        f.desde = c.desde;
        f.hasta = c.hasta;
        const PeticionInforme p = PesadasVisor::PeticionReport(f, c.lblCod, "ACME");
        EXPECT_EQ(QFileInfo(p.fichero).fileName(), c.fichero);
        EXPECT_EQ(visor(f), c.esperado);
        EXPECT_EQ(informe(p), c.esperado);
    }
}

TEST_F(InformesVisorTest, OnlyAnAuxiliaryReferenceNamesItsColumn) {
    FiltroPesadas f;
    f.codigo = 7;
    for (int16_t tipo : {1, 2, 3, 4, 11}) {
        f.tipo = tipo;
        for (const QString& t : PesadasVisor::PeticionReport(f, "000007", "X").formulas)
            EXPECT_FALSE(t.startsWith("NumAux")) << tipo;
    }
    // Auxiliary kinds start at 5, so the column number is the kind less 4: kind 9 gives 5. The
    // check also fixes the formula's place as the last one.
    f.tipo = 9;
    EXPECT_EQ(PesadasVisor::PeticionReport(f, "000007", "X").formulas.last(), "NumAux=5");
}

// Each formula travels as one text, name=value, so quotes and an equals sign inside the value
// could be taken for syntax. The values are read back after parsing and must equal what was passed
// in.
TEST_F(InformesVisorTest, ANameWithQuotesReachesTheReportWhole) {
    FiltroPesadas f;
    f.tipo = 11;
    f.codigo = "AB\"1";
    report::FormulasInforme formulas;
    const PeticionInforme p = PesadasVisor::PeticionReport(f, "AB\"1", "ACME \"B\" = 1");
    for (int i = 0; i < p.formulas.size(); ++i)
        formulas.Poner(i, p.formulas[i]);
    EXPECT_EQ(formulas.Valor("Codi").toString(), "AB\"1");
    EXPECT_EQ(formulas.Valor("Nomb").toString(), "ACME \"B\" = 1");
}

} // namespace
