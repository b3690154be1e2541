// Weighings stored without discount, VAT or shrinkage (no value in the column) on a real
// database file: the viewer's list and totals, the stored query the listings read, the general
// listing's PDF and SQLite's own reading of the query all count them as 0, also in a database
// an earlier version left behind.
#include "masterdata/maestrosprueba.h"
#include "masterdata/pesadasvisor.h"

#include "compat/report/controlinforme.h"
#include "compat/trebuc/vbformat.h"
#include "data/esquema.h"
#include "startup/bloques.h"
#include "startup/formatos.h"
#include "support/textopdf.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

using trebuc::Variant;

// Q_INIT_RESOURCE declares a function of its own and so cannot be used inside a namespace, which
// is why this stands outside the unnamed one.
static void cargarPlantillasInforme() {
    Q_INIT_RESOURCE(informes);
}

namespace {

// QPESA as the earlier versions stored it: one weighing without discount had no amount.
const char* const kConsultaAnterior =
    "SELECT NUMPES, MATRIC, PES_ENT, PES_SAL, "
    "PES_ENT - PES_SAL - IIF(PES_ENT>PES_SAL, MERMA, -MERMA) AS NET, "
    "PESADA.Precio AS Pre, PESADA.Importe - PESADA.Descto + PESADA.IVA AS Din, "
    "FORMAT(PESADA.FCH_SAL, 'dd/mm/yy') AS FCH, FORMAT(PESADA.FCH_ENT, 'hh:nn') AS HENT, "
    "FORMAT(PESADA.FCH_SAL, 'hh:nn') AS HSAL, PESADA.CODCLI AS CLI, CLIENTE.NOMCLI AS NCLI, "
    "PESADA.CODPRV AS PRV, PROVEE.NOMPRV AS NPRV, PESADA.CODPRD AS PRD, PRODUC.NOMPRD AS NPRD, "
    "PESADA.CODTRP AS TRP, TRANSP.NOMTRP AS NTRP, PESADA.CODAX1 AS C1, PESADA.NOMAX1 AS N1, "
    "PESADA.CODAX2 AS C2, PESADA.NOMAX2 AS N2, PESADA.CODAX3 AS C3, PESADA.NOMAX3 AS N3, "
    "PESADA.CODAX4 AS C4, PESADA.NOMAX4 AS N4, PESADA.CODAX5 AS C5, PESADA.NOMAX5 AS N5, "
    "PESADA.CODAX6 AS C6, PESADA.NOMAX6 AS N6, PESADA.FCH_SAL AS FECHA, PESADA.ID, CODVEH "
    "FROM (((PESADA LEFT JOIN CLIENTE ON PESADA.CODCLI=CLIENTE.CODCLI) "
    "LEFT JOIN PROVEE ON PESADA.CODPRV=PROVEE.CODPRV) "
    "LEFT JOIN PRODUC ON PESADA.CODPRD=PRODUC.CODPRD) "
    "LEFT JOIN TRANSP ON PESADA.CODTRP=TRANSP.CODTRP ";

// The first line holding con, blanks squeezed ("" when none).
QString Linea(const QString& texto, const QString& con) {
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(con)) return l.simplified();
    return QString();
}

class ImportesNulosTest : public ListasMaestrasPrueba {
protected:
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        // The expected totals are texts such as "103,455.00", so the separators are fixed here.
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        cargarPlantillasInforme();
    }
    void TearDown() override {
        ListasMaestrasPrueba::TearDown();
        LiberarBaseDatos();
    }

    // Weighing n of 2.5 x 18000 with its discount and VAT (Null: no value), as the exit stores it.
    void pesada(int n, const Variant& descto, const Variant& desctoPc, const Variant& iva,
                const Variant& ivaPc, const Variant& merma = 0.0) {
        // The amount stays at 45000 whatever the other values are; shrinkage lowers NETOM only,
        // and a null one counts as 0. n also gives the plate, "M-0001" for 1, and the day of the
        // month, so it has to be a valid day.
        agregar("PESADA", Valores{{"NUMPES", n},
                                  {"MATRIC", QStringLiteral("M-%1").arg(n, 4, 10, QLatin1Char('0'))},
                                  {"FCH_ENT", QDateTime(QDate(2026, 12, n), QTime(8, 0))},
                                  {"FCH_SAL", QDateTime(QDate(2026, 12, n), QTime(9, 0))},
                                  {"PES_ENT", 30000.0},
                                  {"PES_SAL", 12000.0},
                                  {"MERMA", merma},
                                  {"NETOM", 18000.0 - (merma.isNull() ? 0.0 : merma.toDouble())},
                                  {"PORCEN", 100},
                                  {"Precio", 2.5f},
                                  {"Importe", 45000.0f},
                                  {"Descto", descto},
                                  {"DesctoPc", desctoPc},
                                  {"IVA", iva},
                                  {"IVAPc", ivaPc}});
    }
    // The two weighings of the report: no discount, and 10 %; both with 21 % VAT.
    void dosPesadas() {
        // 45000 plus 21 % (9450) makes 54450. The next one takes 10 % off first: 45000 - 4500 =
        // 40500, plus 8505 of VAT makes 49005.
        pesada(1, Variant::null(), Variant::null(), 9450.0f, 21.0f);
        pesada(2, 4500.0f, 10.0f, 8505.0f, 21.0f);
    }

    // NUMPES, net and amount of every listed weighing, by the viewer and by QPESA.
    QStringList visor() {
        QStringList out;
        for (const QVector<Variant>& f :
             db.ReadRows(PesadasVisor::SqlLista(FiltroPesadas{}) + " ORDER BY T.FCH_SAL"))
            out << QStringLiteral("%1 %2 %3")
                       .arg(f[ColNumero].toString(), texto(f[ColNeto]), texto(f[ColImporte]));
        return out;
    }
    QStringList consulta() {
        QStringList out;
        for (const QVector<Variant>& f : db.ReadRows("SELECT NUMPES, NET, Din FROM QPESA ORDER BY FECHA"))
            out << QStringLiteral("%1 %2 %3").arg(f[0].toString(), texto(f[1]), texto(f[2]));
        return out;
    }
    // A missing value is spelled out, so it cannot pass for a 0 or an empty text in the
    // comparisons.
    static QString texto(const Variant& v) { return v.isNull() ? QStringLiteral("Null") : v.toString(); }
    QString totalImporte() {
        return PesadasVisor::TextosTotales(PesadasVisor::Totales(db, FiltroPesadas{})).value(SumD);
    }

    // QPESA read by SQLite alone, without the engine layer's functions.
    QStringList consultaSqlite() {
        QStringList out;
        sqlite3* s = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(General().BaseDatos).constData(), &s, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // in that case too.
            sqlite3_close(s);
            return {"no open"};
        }
        // the master tables' text indexes want the engine layer's collation, which SQLite's tools
        // get from a loadable extension; a stand-in does here, as no figure depends on it
        sqlite3_create_collation(s, "JET", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     // Compares the bytes both texts have and lets the shorter go
                                     // first when those are equal: "AB" comes before "ABC".
                                     const int c = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
                                     return c != 0 ? c : n1 - n2;
                                 });
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(s, "SELECT NUMPES, NET, Din FROM QPESA ORDER BY NUMPES", -1, &st, nullptr) !=
            SQLITE_OK) {
            // The error text becomes the only row, so a query that SQLite cannot read fails the
            // comparison and shows the reason.
            out << QString::fromUtf8(sqlite3_errmsg(s));
        } else {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList f;
                // The type is looked at before the number because sqlite3_column_double turns a
                // null into 0, which would hide just what is being tested. QString::number keeps
                // six significant digits, enough for 54450 but not for amounts in the millions.
                for (int i = 0; i < 3; ++i)
                    f << (sqlite3_column_type(st, i) == SQLITE_NULL
                              ? QStringLiteral("Null")
                              : QString::number(sqlite3_column_double(st, i)));
                out << f.join(' ');
            }
        }
        // The statement is released before the connection, which would otherwise refuse to close.
        // After a failed prepare st is null, and finalizing that does nothing.
        sqlite3_finalize(st);
        sqlite3_close(s);
        return out;
    }

    // The general listing without bounds, printed to a PDF and read back.
    QString listado() {
        report::ControlInforme c;
        c.PonerFichero(RutaPrograma("GENERAL.RPT"));
        c.PonerDatos(0, General().BaseDatos);
        // A formula's place in this list is the number it is set under: these fifteen take 0 to 14
        // and the report's texts, appended next, go from 15 on. Zero limits leave the listing
        // unbounded.
        QStringList f{"dpr=2",
                      "dim=2",
                      "FchDd= Date(0, 0, 0)",
                      "FchHt= Date(0, 0, 0)",
                      "CliDd= 0",
                      "CliHt= 0",
                      "PrvDd= 0",
                      "PrvHt= 0",
                      "PrdDd= 0",
                      "PrdHt= 0",
                      "TrpDd= 0",
                      "TrpHt= 0",
                      "EntoSal=0",
                      "kyG1=0",
                      "kyG2=0"};
        for (const FormulaInforme& t : Literal::AplicarFormulasInforme(QStringLiteral("GeneralRPT"), 15))
            f << t.formula();
        for (int i = 0; i < f.size(); ++i)
            c.PonerFormula(i, f[i]);
        c.PonerDestino(report::ControlInforme::Fichero);
        const QString pdf = dir.file("general.pdf");
        c.PonerFicheroPdf(pdf);
        // A failure comes back as text starting with "error", which the caller checks before it
        // looks for any line.
        if (!c.Accion(1)) return "error: " + c.Error();
        return TextoPdf(pdf);
    }
};

} // namespace

TEST_F(ImportesNulosTest, AWeighingWithoutDiscountKeepsItsAmountInTheViewerAndItsTotal) {
    dosPesadas();
    // In SQL, 45000 - Null + 9450 is Null and Sum skips nulls. Without a discount counted as 0,
    // the first row would lose its amount and the total would be 49,005.00 instead of 54450 +
    // 49005.
    EXPECT_EQ(visor(), QStringList({"1 18000 54450", "2 18000 49005"}));
    EXPECT_EQ(totalImporte(), "103,455.00");
    EXPECT_EQ(consulta(), visor());
}

TEST_F(ImportesNulosTest, NoDiscountNoVatOrNoShrinkageCountAsZeroWhereverTheAmountIsComputed) {
    // Each case is one weighing and the single row it must give, written as visor(), consulta()
    // and consultaSqlite() write it. Net and amount are independent: shrinkage of 500 lowers 18000
    // to 17500 and leaves 45000 as it is.
    struct Caso {
        const char* que;
        Variant descto, desctoPc, iva, ivaPc, merma;
        QString fila; // NUMPES, net, amount
    } casos[] = {
        {"no discount", Variant::null(), Variant::null(), 9450.0f, 21.0f, 0.0, "1 18000 54450"},
        {"10 %, no VAT as the exit stores it", 4500.0f, 10.0f, int16_t(0), Variant::null(), 0.0,
         "1 18000 40500"},
        {"10 %, no VAT without value", 4500.0f, 10.0f, Variant::null(), Variant::null(), 0.0,
         "1 18000 40500"},
        {"neither", Variant::null(), Variant::null(), Variant::null(), Variant::null(), 0.0, "1 18000 45000"},
        {"no shrinkage value", Variant::null(), Variant::null(), 0.0f, Variant::null(), Variant::null(),
         "1 18000 45000"},
        {"shrinkage 500", Variant::null(), Variant::null(), 0.0f, Variant::null(), 500.0, "1 17500 45000"},
    };
    for (const Caso& c : casos) {
        // Every case reuses number 1, and the total is expected to be that of a single weighing.
        db.Execute("DELETE FROM PESADA");
        pesada(1, c.descto, c.desctoPc, c.iva, c.ivaPc, c.merma);
        EXPECT_EQ(visor(), QStringList{c.fila}) << c.que;
        EXPECT_EQ(consulta(), QStringList{c.fila}) << c.que;
        EXPECT_EQ(consultaSqlite(), QStringList{c.fila}) << c.que;
        // The third word of the row is its amount. With one weighing stored, the total must be
        // that same figure once formatted.
        EXPECT_EQ(totalImporte(), FormatoImporte(Variant(c.fila.section(' ', 2).toDouble()))) << c.que;
    }
}

TEST_F(ImportesNulosTest, TheGeneralListingShowsAndTotalsBothAmounts) {
    dosPesadas();
    const QString t = listado();
    ASSERT_FALSE(t.startsWith("error")) << t.toStdString();
    // The plate finds the line and the amount is its last column, so only the end of the line is
    // compared.
    EXPECT_TRUE(Linea(t, "M-0001").endsWith("54,450.00")) << Linea(t, "M-0001").toStdString();
    EXPECT_TRUE(Linea(t, "M-0002").endsWith("49,005.00")) << Linea(t, "M-0002").toStdString();
    // The net weights add up to 18000 + 18000 = 36,000.
    EXPECT_EQ(Linea(t, "TOTAL GENERAL"), "TOTAL GENERAL 36,000 103,455.00");
}

TEST_F(ImportesNulosTest, AnOlderDatabaseReadsThroughItsQueryWhatTheViewerShows) {
    dosPesadas();
    // A third weighing lacks a shrinkage value instead of a discount: its net stays 18000 and its
    // amount is 45000 - 4500 = 40500.
    pesada(3, 4500.0f, 10.0f, int16_t(0), Variant::null(), Variant::null());
    db.QueryDefs()["QPESA"].setSQL(kConsultaAnterior);
    // Confirms that the old query really yields a null for the first weighing; without this, the
    // checks after the restart would prove nothing.
    ASSERT_EQ(consulta().value(0), "1 18000 Null") << "the query as an earlier version left it";
    // The file is let go first, so that the start-up below opens it afresh.
    db.Close();

    // the program starts on it
    ASSERT_TRUE(IniciarBaseDatos());
    ASSERT_TRUE(AbrirBloqueActivo());
    // The three steps go in this order and end by opening db again, which visor(), consulta() and
    // totalImporte() read through. By then the stored query must have been brought up to date.
    ASSERT_TRUE(AbrirBaseDatos(db));
    const QStringList filas{"1 18000 54450", "2 18000 49005", "3 18000 40500"};
    EXPECT_EQ(visor(), filas);
    EXPECT_EQ(consulta(), filas);
    EXPECT_EQ(consultaSqlite(), filas);
    // 54450 + 49005 + 40500 = 143955.
    EXPECT_EQ(totalImporte(), "143,955.00");
    // Summed over the query itself, since an amount left null would be skipped silently and show
    // up as a smaller total.
    EXPECT_EQ(db.ReadColumn("SELECT Sum(Din) FROM QPESA").value(0).toDouble(), 143955);
}
