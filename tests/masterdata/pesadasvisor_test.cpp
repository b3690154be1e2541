/*
 * Runs the rules behind a list of weighings against a test database, without opening a window.
 * Rows written by pesada() are picked by a FiltroPesadas, whose condition and bound parameters
 * serve the list, the totals, the count and the deletion. The other tests check pure results:
 * column layout, form width, the two-step confirmation and the request that drives a report.
 * Settings come from the global General(), so a test that depends on decimals or visible columns
 * sets them before it calls PesadasVisor.
 */
#include "masterdata/maestrosprueba.h"
#include "masterdata/pesadasvisor.h"

#include "compat/trebuc/vbformat.h"
#include "startup/formatos.h"

using trebuc::Variant;

namespace {

// A moment in December 2026. The default of noon keeps a row well away from midnight, so the tests
// of the day limits have to give their hours explicitly.
QDateTime at(int d, int h = 12, int m = 0, int s = 0) {
    return QDateTime(QDate(2026, 12, d), QTime(h, m, s));
}

// Adds weighings to the master-data fixture and reads them back through SqlLista, so a test
// compares what the real query returns and not a copy of its rules.
class PesadasVisorTest : public ListasMaestrasPrueba {
protected:
    // Fixes the point as decimal separator and the comma as thousands separator; texts expected
    // further down, such as "1,231.75", depend on it.
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    }
    // Stores a weighing that entered ten minutes (600 s) before it left; mas brings the further
    // columns a test needs. NUMPES may repeat, and some tests rely on that.
    void pesada(int numpes, const QDateTime& salida, const Valores& mas = {}) {
        agregar("PESADA",
                Valores{{"NUMPES", numpes}, {"FCH_SAL", salida}, {"FCH_ENT", salida.addSecs(-600)}} + mas);
    }
    // NUMPES of the listed rows, in their order.
    QStringList lista(const FiltroPesadas& f) {
        // SqlLista is extended here with the order by exit date, so its text has to end where an
        // ORDER BY can follow and has to keep the alias T. The parameters must come from the same
        // filter that built the condition.
        return columna(PesadasVisor::SqlLista(f) + " ORDER BY T.FCH_SAL", f.Parametros());
    }
    QList<QVector<Variant>> filas(const FiltroPesadas& f) {
        return db.ReadRows(PesadasVisor::SqlLista(f) + " ORDER BY T.FCH_SAL", f.Parametros());
    }
};

// The rows go in out of date order and lie on both sides of each limit. With desde = 5 and hasta =
// 7, number 4 (one second before the 5th) and number 8 (midnight of the 8th) stay out, while 5
// (midnight) and 7 (23:59:59) stay in. A comparison with the bare date of hasta would lose number
// 7.
TEST_F(PesadasVisorTest, ExitDatesIncludeTheFirstDayFromMidnightAndTheLastDayWhole) {
    pesada(4, at(4, 23, 59, 59));
    pesada(8, at(8, 0, 0, 0));
    pesada(5, at(5, 0, 0, 0));
    pesada(7, at(7, 23, 59, 59));
    pesada(6, at(6));

    // An empty optional leaves that side of the range open; both empty list everything.
    struct Caso {
        std::optional<QDate> desde, hasta;
        QStringList esperado;
    } casos[] = {
        {{}, {}, {"4", "5", "6", "7", "8"}},
        {QDate(2026, 12, 5), {}, {"5", "6", "7", "8"}},
        {{}, QDate(2026, 12, 7), {"4", "5", "6", "7"}},
        {QDate(2026, 12, 5), QDate(2026, 12, 7), {"5", "6", "7"}},
        {QDate(2026, 12, 6), QDate(2026, 12, 6), {"6"}},
        {QDate(2026, 12, 9), {}, {}},
    };
    for (const Caso& c : casos) {
        FiltroPesadas f;
        f.desde = c.desde;
        f.hasta = c.hasta;
        EXPECT_EQ(lista(f), c.esperado) << f.Condicion().toStdString();
    }
}

// Each kind compares its own column: 1 looks at CODCLI, 7 at CODAX3 and 11 at CODVEH. Kind 2 with
// code 12 finds nothing although two rows have customer 12, which shows that it doesn't read
// CODCLI. Codes match whole, so O'BRIEN doesn't bring O'BRIEN2, and a code holding SQL is compared
// as plain text.
TEST_F(PesadasVisorTest, TheKindsColumnEqualsTheCodeEvenWithAnApostrophe) {
    pesada(1, at(1), {{"CODCLI", 12}, {"CODVEH", "O'BRIEN"}, {"CODAX3", 5}});
    pesada(2, at(2), {{"CODCLI", 13}, {"CODVEH", "O'BRIEN2"}, {"CODAX3", 5}});
    pesada(3, at(3), {{"CODCLI", 12}, {"CODVEH", "AUTO0001"}, {"CODAX3", 6}});

    struct Caso {
        int16_t tipo;
        Variant codigo;
        QStringList esperado;
    } casos[] = {
        {0, Variant(), {"1", "2", "3"}}, {1, 12, {"1", "3"}},     {7, 5, {"1", "2"}},
        {11, "O'BRIEN", {"1"}},          {11, "' OR 1=1 --", {}}, {2, 12, {}},
    };
    for (const Caso& c : casos) {
        FiltroPesadas f;
        f.tipo = c.tipo;
        f.codigo = c.codigo;
        EXPECT_EQ(lista(f), c.esperado) << c.tipo;
    }

    // Code and date limit apply together: customer 12 has weighings 1 and 3, and the limit of the
    // 2nd leaves number 1.
    FiltroPesadas f;
    f.tipo = 1;
    f.codigo = 12;
    f.hasta = QDate(2026, 12, 2);
    EXPECT_EQ(lista(f), QStringList{"1"});
}

// The net is entry less exit less shrinkage: 24560 - 11200 - 100 = 13260. When the exit is heavier
// the sign turns and the shrinkage goes the other way: 10000 - 30000 + 50 = -19950. Discount and
// tax are amounts, not percentages: 100 - 10 + 21 = 111.
TEST_F(PesadasVisorTest, TheListJoinsTheNamesAndShowsTheNetLessShrinkage) {
    cliente(12, "ACME");
    producto(3, "TRIGO");
    pesada(1, at(5),
           {{"PES_ENT", 24560.0},
            {"PES_SAL", 11200.0},
            {"MERMA", 100.0},
            {"CODCLI", 12},
            {"CODPRD", 3},
            {"Importe", 100.0f},
            {"Descto", 10.0f},
            {"IVA", 21.0f}});
    // a tare weighing (entry lighter than exit) adds the shrinkage back; an unknown customer still lists
    pesada(1, at(6), {{"PES_ENT", 10000.0}, {"PES_SAL", 30000.0}, {"MERMA", 50.0}, {"CODCLI", 99}});

    const auto r = filas(FiltroPesadas{});
    ASSERT_EQ(r.size(), 2);
    // The indexes below are positions in the SELECT, so a column added or moved in SqlLista must
    // be matched in the Col constants; the names sit right after their codes.
    ASSERT_EQ(r[0].size(), NumColumnasLista);
    EXPECT_EQ(r[0][ColNeto].toDouble(), 13260);
    EXPECT_EQ(r[1][ColNeto].toDouble(), -19950);
    EXPECT_EQ(r[0][ColImporte].toDouble(), 111);
    EXPECT_EQ(r[0][ColCodCliente + 1].toString(), "ACME");
    EXPECT_EQ(r[0][19].toString(), "TRIGO");
    // Customer 99 isn't in the master table. The join must keep the weighing and leave the name
    // null; an inner join would drop the row from the list.
    EXPECT_TRUE(r[1][ColCodCliente + 1].isNull());
    // The date column and the exit-time column both carry the full moment, day and hour; the entry
    // column is the one ten minutes earlier.
    EXPECT_EQ(r[0][ColFecha].toDate(), at(5));
    EXPECT_EQ(r[0][ColHoraSalida].toDate(), at(5));
    EXPECT_EQ(r[0][ColHoraEntrada].toDate(), at(5).addSecs(-600));
    // two weighings share NUMPES: the hidden ID tells them apart
    EXPECT_NE(r[0][ColId].toLong(), r[1][ColId].toLong());
}

// The third total ignores the shrinkage and the fourth takes it out: (24560 - 11200) + (30000 -
// 10000) = 33,360, and less 100 + 50 it is 33,210. The amount is 1000.25 + (234 - 4 + 1.5) =
// 1,231.75, with the two decimals of DecimalesImporte while the weights show none.
TEST_F(PesadasVisorTest, TotalsLeaveTheShrinkageOutAndTheAmountTakesItsOwnDecimals) {
    General().DecimalesPeso = 0;
    General().DecimalesImporte = 2;
    pesada(1, at(5),
           {{"PES_ENT", 24560.0},
            {"PES_SAL", 11200.0},
            {"MERMA", 100.0},
            {"NETOM", 13260.0},
            {"Importe", 1000.25f},
            {"Descto", 0.0f},
            {"IVA", 0.0f}});
    pesada(2, at(6),
           {{"PES_ENT", 30000.0},
            {"PES_SAL", 10000.0},
            {"MERMA", 50.0},
            {"NETOM", 19950.0},
            {"Importe", 234.0f},
            {"Descto", 4.0f},
            {"IVA", 1.5f}});

    const QStringList t = PesadasVisor::TextosTotales(PesadasVisor::Totales(db, FiltroPesadas{}));
    EXPECT_EQ(t, (QStringList{"54,560", "21,200", "33,360", "33,210", "1,231.75"}));

    // A filter that finds no rows still gives five texts, each a plain "0", and the amount loses
    // its decimals too.
    FiltroPesadas nada;
    nada.desde = QDate(2027, 1, 1);
    EXPECT_EQ(PesadasVisor::TextosTotales(PesadasVisor::Totales(db, nada)),
              (QStringList{"0", "0", "0", "0", "0"}));
}

// Every share repeats the entry and exit weights of the whole load, so adding entry less exit per
// row would count 24,263 three times. The shares therefore enter with their own NETOM, signed as
// the load is, and the row with PORCEN 100 enters by its weights.
TEST_F(PesadasVisorTest, ASplitLoadCountsOnceInTheTotals) {
    General().DecimalesPeso = 0;
    General().DecimalesImporte = 2;
    // 24,263 kg of an exit heavier than its entry (the list signs its net negative), shared
    // 50/30/20, each share with its own amount; beside it a whole load with its shrinkage
    const double partes[][2] = {{12132, 30330}, {7279, 18197.5}, {4852, 12130}};
    // The three nets add up to the load: 12132 + 7279 + 4852 = 24263. Rounding the 20 % by itself
    // would give 4853 and one kilo too many.
    for (const auto& [netom, importe] : partes)
        pesada(1, at(5),
               {{"PES_ENT", 14000.0},
                {"PES_SAL", 38263.0},
                {"MERMA", 0.0},
                {"NETOM", netom},
                {"PORCEN", 20},
                {"Importe", static_cast<float>(importe)}});
    pesada(2, at(6),
           {{"PES_ENT", 30000.0},
            {"PES_SAL", 10000.0},
            {"MERMA", 50.0},
            {"NETOM", 19950.0},
            {"PORCEN", 100},
            {"Importe", 100.0f}});
    // a share of a load with shrinkage: its own net, the load's shrinkage already out of it
    pesada(3, at(7),
           {{"PES_ENT", 20000.0}, {"PES_SAL", 10000.0}, {"MERMA", 100.0}, {"NETOM", 4950.0}, {"PORCEN", 50}});

    const QStringList t = PesadasVisor::TextosTotales(PesadasVisor::Totales(db, FiltroPesadas{}));
    // nets: -24,263 once, 20,000 without its shrinkage as before, 4,950
    EXPECT_EQ(t.value(SumN), "687");
    // This total adds the stored nets without sign: 24,263 + 19,950 + 4,950 = 49,163. The amounts
    // are added from every share, since each one has its own: 30330 + 18197.5 + 12130 + 100 =
    // 60,757.50.
    EXPECT_EQ(t.value(SumP), "49,163");
    EXPECT_EQ(t.value(SumD), "60,757.50");
}

// With Medianeria at 0, columns 4 and 5 are hidden for every kind tried. Filtering by a kind also
// hides the columns of that reference, which would repeat one value on each row: 14 and 15 for
// kind 1, 26 and 27 for kind 7, 13 for kind 11.
TEST_F(PesadasVisorTest, ColumnsHideByKindAndSettings) {
    General().Medianeria = 0;
    General().Valorar = 7;
    struct Caso {
        int16_t tipo;
        QList<int> ocultas; // among 0..33
    } casos[] = {
        {0, {4, 5}},
        {1, {4, 5, 14, 15}},
        {7, {4, 5, 26, 27}},
        {11, {4, 5, 13}},
    };
    for (const Caso& c : casos) {
        const QList<ColumnaVisor> cols = PesadasVisor::Columnas(c.tipo);
        ASSERT_EQ(cols.size(), NumColumnasPesadas);
        QList<int> ocultas;
        for (int i = 0; i < ColNumBas; ++i)
            if (!cols[i].visible) ocultas << i;
        EXPECT_EQ(ocultas, c.ocultas) << c.tipo;
        // Columns from ColNumBas on exist in the layout but stay hidden whatever the kind.
        for (int i = ColNumBas; i < NumColumnasPesadas; ++i)
            EXPECT_FALSE(cols[i].visible);
    }

    // The opposite settings: Medianeria brings column 4 back, Valorar at 0 takes 6 and 7 away, and
    // UsoAuxiliar[2] at 0 takes 24 away. A hidden column keeps its total and its format, so code
    // that walks the columns can't take a set total as a sign that the column shows.
    General().Medianeria = 1;
    General().Valorar = 0;
    General().UsoAuxiliar[2] = 0;
    const QList<ColumnaVisor> cols = PesadasVisor::Columnas(0);
    EXPECT_TRUE(cols[4].visible);
    EXPECT_FALSE(cols[6].visible);
    EXPECT_FALSE(cols[7].visible);
    EXPECT_EQ(cols[7].total, SumD);
    EXPECT_FALSE(cols[24].visible);
    EXPECT_EQ(cols[0].titulo, "Núm");
    EXPECT_EQ(cols[0].formato, "000000");
    EXPECT_EQ(cols[7].formato, MascaraDecimales(General().DecimalesImporte));
    EXPECT_EQ(cols[15].titulo, "Cliente");
}

// The buttons rule when 4*80+200+48 = 568 is greater than the sum of the columns; 300 then gives
// 572. Otherwise the width is the sum plus 52, as in 900 + 52 = 952. Where that passes the 1024 of
// the screen, the result is 1024 with todas and 1020 without it.
TEST_F(PesadasVisorTest, FormWidthFitsButtonsColumnsAndScreen) {
    struct Caso {
        int suma, esperado;
        bool todas;
    } casos[] = {
        {300, 4 * 80 + 200 + 52, true}, // the buttons need more than the columns
        {568, 620, true},               // 4*80+200+48 = 568 is not greater: the columns rule
        {900, 952, false},
        {1024, 1024, true},
        {2000, 1020, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PesadasVisor::AnchoForma(c.suma, 80, 200, 1024, c.todas), c.esperado) << c.suma;
}

// The first question goes through the message box and the second through the callback. Nine rows
// ask once; ten call the callback, whose answer then decides; cancelling the first question
// returns false before the callback is reached.
TEST_F(PesadasVisorTest, TenOrMoreAskASecondTimeAndCancellingEitherStops) {
    struct Caso {
        int n;
        QList<int32_t> respuestas;
        bool avisoAcepta;
        bool esperado;
        int avisos;
    } casos[] = {
        {9, {RespuestaMensaje::Aceptar}, false, true, 0},
        {10, {RespuestaMensaje::Aceptar}, true, true, 1},
        {10, {RespuestaMensaje::Aceptar}, false, false, 1},
        {10, {RespuestaMensaje::Cancelar}, true, false, 0},
    };
    for (const Caso& c : casos) {
        // Messages pile up over the cases; without this the count of one below would fail from the
        // second case on.
        mensajes.clear();
        for (int32_t r : c.respuestas)
            mensajes.answer(r);
        int avisos = 0;
        QString textoAviso;
        const bool ok = PesadasVisor::Confirmar(39, c.n, "PESADAS", [&](const QString& t) {
            ++avisos;
            textoAviso = t;
            return c.avisoAcepta;
        });
        EXPECT_EQ(ok, c.esperado) << c.n;
        EXPECT_EQ(avisos, c.avisos) << c.n;
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto,
                  QString("Va a borrar %1 pesadas de la Base de Datos ¿ESTÁ SEGURO?").arg(c.n));
        EXPECT_EQ(mensajes.last().titulo.toString(), "PESADAS");
        // The second question has to repeat the text of the first, count included.
        if (avisos) {
            EXPECT_EQ(textoAviso, mensajes.last().texto);
        }
    }
}

// Both rows have NUMPES 7, so a deletion by number would take the two; by ID one goes and the
// later one remains.
TEST_F(PesadasVisorTest, DeletingByIdLeavesTheWeighingSharingItsNumber) {
    pesada(7, at(1));
    pesada(7, at(2));
    const auto r = filas(FiltroPesadas{});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(PesadasVisor::BorrarIds(db, {r[0][ColId]}), 1);
    EXPECT_EQ(columna("SELECT ID FROM PESADA"), QStringList{r[1][ColId].toString()});
}

// Rows 2, 3 and 4 meet both conditions. Number 5 is inside the dates but belongs to customer 13,
// and 1 and 6 fall a day outside them. Contar and BorrarFiltro must agree, or the number shown for
// confirmation wouldn't be the number deleted.
TEST_F(PesadasVisorTest, DeletingTheFilterRemovesExactlyTheRowsItCounts) {
    pesada(1, at(4), {{"CODCLI", 12}});
    pesada(2, at(5), {{"CODCLI", 12}});
    pesada(3, at(6), {{"CODCLI", 12}});
    pesada(4, at(7), {{"CODCLI", 12}});
    pesada(5, at(8), {{"CODCLI", 13}});
    pesada(6, at(9), {{"CODCLI", 12}});
    FiltroPesadas f;
    f.tipo = 1;
    f.codigo = 12;
    f.desde = QDate(2026, 12, 5);
    f.hasta = QDate(2026, 12, 8);
    EXPECT_EQ(PesadasVisor::Contar(db, f), 3);
    EXPECT_EQ(PesadasVisor::BorrarFiltro(db, f), 3);
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QStringList{"1", "5", "6"}));
    EXPECT_EQ(PesadasVisor::Contar(db, f), 0);
}

// A deletion is all or nothing. Row 1 could go, but the trigger stops row 2, so row 1 has to stay
// as well. Failure is told by -1, as 0 would mean that nothing matched, and each failed call shows
// one message.
TEST_F(PesadasVisorTest, AFailedDeleteKeepsEveryRowAndIsShown) {
    pesada(1, at(1));
    pesada(2, at(2));
    const auto r = filas(FiltroPesadas{});
    ASSERT_EQ(r.size(), 2);
    // another station's hold on one row, as the engine reports it
    db.Execute("CREATE TRIGGER held BEFORE DELETE ON PESADA WHEN old.NUMPES = 2 "
               "BEGIN SELECT RAISE(ABORT, 'held'); END");
    EXPECT_EQ(PesadasVisor::BorrarIds(db, {r[0][ColId], r[1][ColId]}), -1);
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QStringList{"1", "2"}));
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(PesadasVisor::BorrarFiltro(db, FiltroPesadas{}), -1);
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QStringList{"1", "2"}));
    EXPECT_EQ(mensajes.count(), 2);
}

// The formulas are read by position: dates, EsCLI, code, name and the two decimals come first, and
// the texts of the group follow from index 7. The customer code goes bare, the vehicle code goes
// in quotes, a missing date becomes Date(0,0,0), and a quote inside a name is doubled.
TEST_F(PesadasVisorTest, TheReportOfOneReferenceCarriesDatesCodeNameAndDecimals) {
    FiltroPesadas f;
    f.tipo = 1;
    f.codigo = 12;
    f.desde = QDate(2026, 12, 5);
    f.hasta = QDate(2026, 12, 7);
    PeticionInforme p = PesadasVisor::PeticionReport(f, "000012", "ACME");
    EXPECT_TRUE(p.fichero.endsWith("/CLIUNO.RPT"));
    EXPECT_EQ(p.datos, General().BaseDatos);
    ASSERT_GE(p.formulas.size(), 7);
    EXPECT_EQ(p.formulas.mid(0, 7),
              (QStringList{"FchDd= Date(2026,12,5)", "FchHt= Date(2026,12,7)", "EsCLI=True", "Codi=000012",
                           "Nomb=\"ACME\"", "dpr= 2", "dim= 2"}));
    // The group's formulas are built here by the same call and compared one by one, so the test
    // holds whatever texts are loaded.
    const QList<FormulaInforme> grupo = Literal::AplicarFormulasInforme("CliUnoRPT", 7);
    ASSERT_EQ(p.formulas.size(), 7 + grupo.size());
    for (int i = 0; i < grupo.size(); ++i)
        EXPECT_EQ(p.formulas[7 + i], grupo[i].formula());
    EXPECT_EQ(p.destino, 0);
    EXPECT_EQ(p.accion, 1);

    FiltroPesadas v;
    v.tipo = 11;
    v.codigo = "AUTO0001";
    p = PesadasVisor::PeticionReport(v, "AUTO0001", "ACME \"B\"");
    EXPECT_TRUE(p.fichero.endsWith("/VEHUNO.RPT"));
    EXPECT_EQ(p.formulas[0], "FchDd= Date(0,0,0)");
    EXPECT_EQ(p.formulas[1], "FchHt= Date(0,0,0)");
    EXPECT_EQ(p.formulas[2], "EsCLI=False");
    EXPECT_EQ(p.formulas[3], "Codi=\"AUTO0001\"");
    EXPECT_EQ(p.formulas[4], "Nomb=\"ACME \"\"B\"\"\"");

    // Kinds 1 and 2 share one report file, as do 5 and 10; the other kinds tried have their own.
    struct Caso {
        int16_t tipo;
        const char* fichero;
    } casos[] = {
        {2, "CLIUNO.RPT"}, {3, "PRDUNO.RPT"}, {4, "TRPUNO.RPT"}, {5, "GENPES.RPT"}, {10, "GENPES.RPT"}};
    for (const Caso& c : casos) {
        FiltroPesadas k;
        k.tipo = c.tipo;
        EXPECT_TRUE(PesadasVisor::PeticionReport(k, "000001", "X").fichero.endsWith(QString("/") + c.fichero))
            << c.tipo;
    }
}

} // namespace
