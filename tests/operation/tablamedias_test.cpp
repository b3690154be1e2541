/*
 * Exercises the table of shares used when a load is split among partners, first alone and then
 * inside the operation core. Rows are filled, compacted and shown on the screen; RegistrarMedia
 * then stores the current share and takes its weight and percentage off what is pending, and
 * SiguienteMedia moves on to the next unwritten row. The pending amounts, the current row and the
 * screen fields are shared between these steps, so the tests set them by hand before each call.
 * Most stored rows are written inside an operation that is released afterwards.
 */
#include "compat/trebuc/vbformat.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class TablaMediasTest : public OperacionPrueba {
protected:
    // The number separators are global, and one test switches them to a decimal comma; the decimal
    // point and grouping comma are put back here.
    void TearDown() override {
        trebuc::Vb::setSeparadores('.', ',');
        OperacionPrueba::TearDown();
    }
    // Columns are 0 code, 1 name, 2 percentage and 3 kilos; column 4, left alone here, marks a row
    // as written. The row is a named variable because setMedia takes it by reference and can
    // change it.
    void fila(int16_t j, const Variant& cod, const Variant& nom, const Variant& pc, const Variant& kg) {
        n().setMedia(j, 0, cod);
        n().setMedia(j, 1, nom);
        n().setMedia(j, 2, pc);
        n().setMedia(j, 3, kg);
    }
    int64_t numeros() { return cuenta(QStringLiteral("SELECT COUNT(DISTINCT NUMPES) FROM PESADA")); }
    DatosPantalla& d() { return n().Pantalla; }
};

TEST(TablaMediasSolaTest, CellsOutsideReadEmptyAndWritesGrowTheTable) {
    TablaMedias t;
    // -1 stands for no current row.
    int16_t fila = -1;
    EXPECT_TRUE(t.Media(0, 0).isEmpty());
    // a write through "no current row" makes row 0 and makes it current
    t.setMedia(fila, 2, Variant(40.0));
    EXPECT_EQ(fila, 0);
    EXPECT_EQ(t.NMedia(), 1);
    // Writing row 3 of a one-row table makes four rows; the ones skipped, such as row 2, read as
    // empty.
    int16_t j = 3;
    t.setMedia(j, 0, Variant("7"));
    EXPECT_EQ(t.NMedia(), 4);
    EXPECT_EQ(t.Media(0, 2).toDouble(), 40.0);
    EXPECT_TRUE(t.Media(2, 0).isEmpty());
    EXPECT_TRUE(t.Media(-1, 0).isEmpty());
    EXPECT_TRUE(t.Media(4, 0).isEmpty());
    // A row outside the table reads as empty, but a column outside it is an error.
    EXPECT_THROW(t.Media(0, 5), trebuc::VbError);
    // shrinking keeps the rows that remain and the current row inside
    fila = 3;
    t.setNMedia(2, fila);
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(t.Media(0, 2).toDouble(), 40.0);
    t.setNMedia(0, fila);
    EXPECT_EQ(fila, -1);
    EXPECT_EQ(t.NMedia(), 0);
}

TEST_F(TablaMediasTest, CompactingDropsIncompleteRowsAndPullsTheCurrentRowIn) {
    fila(0, Variant("000001"), Variant("A"), Variant(60.0), Variant(600.0));
    fila(1, Variant("000002"), Variant(""), Variant(10.0), Variant(100.0)); // no name
    // A percentage held as text counts as filled in, so this row stays.
    fila(2, Variant("000003"), Variant("B"), Variant("40"), Variant(400.0));
    fila(3, Variant("000004"), Variant("C"), Variant(), Variant(0.0)); // no percentage
    // Row 2 is marked as written and then moves up to row 1. The mark is not carried along with
    // the other columns.
    int16_t j = 2;
    n().setMedia(j, 4, Variant(true));
    n().FilaMedianeria = 3;
    n().CompactarMedias();
    ASSERT_EQ(n().NMedia(), 2);
    EXPECT_EQ(n().Media(1, 0).toString(), "000003");
    EXPECT_EQ(n().Media(1, 1).toString(), "B");
    EXPECT_EQ(n().Media(1, 3).toDouble(), 400.0);
    // the written mark stays with its row number
    EXPECT_TRUE(n().Media(1, 4).isEmpty());
    // The current row was 3; with two rows left it is pulled back to the last one, 1.
    EXPECT_EQ(n().FilaMedianeria, 1);
}

TEST_F(TablaMediasTest, ShowingAShareWritesTheCodeWithItsLookupHeldOff) {
    General().Medianeria = 1;
    QList<bool> guardas;
    // The handler runs at each change of the code field and records whether its lookup was held
    // off at that moment.
    d().AlCambiar(Campo::cdCli, [&] { guardas << d().SinBusqueda[0]; });
    // One other flag is set beforehand, to show that the flags are restored and not simply
    // cleared.
    d().SinBusqueda[1] = true;
    // Codes are padded to six digits, and a code of 0 shows as empty. Halves round to the even
    // number: 30.5 shows 30, 31.5 shows 32 and 12345.5 shows 12346.
    struct Caso {
        Variant codigo;
        Variant pc;
        Variant kg;
        QString cd, porcto, parcial;
    } casos[] = {
        {Variant(42.0), Variant(30.5), Variant(12345.5), "000042", "30", "12346"},
        {Variant("000007"), Variant(31.5), Variant(100.0), "000007", "32", "100"},
        {Variant(0.0), Variant(), Variant(), "", "", ""},
    };
    for (const Caso& c : casos) {
        n().setNMedia(0);
        fila(0, c.codigo, Variant("Socio"), c.pc, c.kg);
        n().FilaMedianeria = 0;
        n().MostrarMedia();
        EXPECT_EQ(d().Texto(Campo::cdCli), c.cd);
        EXPECT_EQ(d().Texto(Campo::LbCli), "Socio");
        EXPECT_EQ(d().Texto(Campo::PorCto), c.porcto);
        EXPECT_EQ(d().Texto(Campo::Parcial), c.parcial);
    }
    EXPECT_FALSE(guardas.isEmpty());
    EXPECT_FALSE(guardas.contains(false));
    // the flags are back as they were
    EXPECT_EQ(d().SinBusqueda, (std::array<bool, 5>{false, true, false, false, false}));
    // no current row empties the share's fields
    n().setNMedia(0);
    n().MostrarMedia();
    EXPECT_EQ(d().Texto(Campo::cdCli), "");
    EXPECT_EQ(d().Texto(Campo::PorCto), "");
}

TEST_F(TablaMediasTest, TheNextShareIsTheFirstNotWrittenAndGetsWhatIsPending) {
    // With 2 the split is among suppliers, so the share appears in CdPrv and LbPrv and not in the
    // customer's fields.
    General().Medianeria = 2;
    crear();
    // empty table: row 0 is made, marked, and there is no next share
    EXPECT_FALSE(n().SiguienteMedia());
    EXPECT_EQ(n().NMedia(), 1);
    EXPECT_TRUE(n().Media(0, 4).toBool());

    n().setNMedia(0);
    fila(0, Variant("000001"), Variant("A"), Variant(60.0), Variant(600.0));
    fila(1, Variant("000002"), Variant("B"), Variant(), Variant());
    fila(2, Variant("000003"), Variant("C"), Variant(10.0), Variant(100.0));
    int16_t j = 2;
    n().setMedia(j, 4, Variant(true));
    // Row 0 is current and gets marked by the call, row 2 is marked already, so row 1 is next. It
    // has no percentage or weight of its own and takes the pending 40 and 16000.
    n().FilaMedianeria = 0;
    n().PorcentajePendiente = Variant(40.0);
    n().PesoPendiente = Variant(16000.0);
    ASSERT_TRUE(n().SiguienteMedia());
    EXPECT_EQ(n().FilaMedianeria, 1);
    EXPECT_EQ(d().Texto(Campo::CdPrv), "000002");
    EXPECT_EQ(d().Texto(Campo::LbPrv), "B");
    EXPECT_EQ(d().Texto(Campo::PorCto), "40");
    EXPECT_EQ(d().Texto(Campo::Parcial), "16000");
    // every row written: no next share, after at most two rounds
    EXPECT_FALSE(n().SiguienteMedia());
    EXPECT_EQ(n().NMedia(), 3);
}

TEST_F(TablaMediasTest, WithoutASplitOneShareTakesTheWholeNet) {
    empezar(TipoOperacion::Salida);
    BuffPes& b = n().PesadaActual;
    b.Neto2 = Variant(23456.0);
    n().PesoPendiente = Variant(23456.0);
    n().PorcentajePendiente = Variant(100.0);
    // With no split the share is the whole pending net at 100 %, which leaves both pending amounts
    // at zero.
    ASSERT_TRUE(n().RegistrarMedia(b, true));
    EXPECT_EQ(b.Porct.toLong(), 100);
    EXPECT_EQ(b.Parci.toDouble(), 23456.0);
    EXPECT_EQ(b.stnp, 5);
    EXPECT_EQ(b.stpc, 5);
    EXPECT_EQ(b.stpa, 5);
    EXPECT_EQ(b.NmPes.toLong(), 1);
    EXPECT_EQ(n().PesoPendiente.toDouble(), 0.0);
    EXPECT_EQ(n().PorcentajePendiente.toDouble(), 0.0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE NUMPES = 1"), 1);
    n().TerminarOperacion();
}

TEST_F(TablaMediasTest, AShareIsStoredByItsWeightAndNeverBeyondWhatIsPending) {
    General().Medianeria = 1;
    // The weight typed decides and the percentage is worked out from it: 12345 of 40000 is 30.86
    // %, stored as 31, leaving 69 % and 27655 kg. The percentage is capped at what is pending, so
    // 30000 of 40000, which is 75 %, is stored as 40 with its weight intact.
    struct Caso {
        const char* parcial;
        double neto, pendPc, pendKg;
        int32_t netom;
        int porcen;
        double restoPc, restoKg;
    } casos[] = {
        {"12345", 40000, 100, 40000, 12345, 31, 69, 27655},
        {"12345,4", 40000, 100, 40000, 12345, 31, 69, 27655}, // a decimal comma setting below
        {"30000", 40000, 40, 40000, 30000, 40, 0, 10000},     // above the pending percentage
        {"300", 40000, 1, 1000, 300, 1, 0, 700},              // 0.75 % rounded up: weight left
        {"500", 0, 60, 500, 500, 60, 0, 0},                   // no net: the pending percentage
        {"abc", 40000, 100, 40000, 0, 0, 100, 40000},         // no number: nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parcial);
        if (QString(c.parcial).contains(','))
            trebuc::Vb::setSeparadores(',', '.');
        else
            trebuc::Vb::setSeparadores('.', ',');
        empezar(TipoOperacion::Salida);
        BuffPes& b = n().PesadaActual;
        // The customer has to be in use for the partner's code and name to reach the buffer; with
        // 0 they would be left empty.
        b.stcl = 7;
        b.Neto2 = Variant(c.neto);
        d().setTexto(Campo::cdCli, "000042");
        d().setTexto(Campo::LbCli, "Socio");
        d().setTexto(Campo::Parcial, c.parcial);
        n().PorcentajePendiente = Variant(c.pendPc);
        n().PesoPendiente = Variant(c.pendKg);
        ASSERT_TRUE(n().RegistrarMedia(b, true));
        EXPECT_EQ(b.Parci.toLong(), c.netom);
        EXPECT_EQ(b.Porct.toLong(), c.porcen);
        EXPECT_EQ(n().PorcentajePendiente.toDouble(), c.restoPc);
        EXPECT_EQ(n().PesoPendiente.toDouble(), c.restoKg);
        EXPECT_EQ(b.cdCli.toDouble(), 42.0);
        EXPECT_EQ(b.NmCli.toString(), "Socio");
        // Each case ends its operation here so that the next can begin its own with fresh pending
        // amounts.
        n().LiberarOperacion();
    }
}

TEST_F(TablaMediasTest, APartnerNotInUseOrNotNamedIsNoPartner) {
    General().Medianeria = 1;
    // State 0 has a name but the customer is not in use; state 7 is in use but the name is blank.
    // Either is enough to drop the partner.
    for (uint8_t estado : {uint8_t(0), uint8_t(7)}) {
        empezar(TipoOperacion::Salida);
        BuffPes& b = n().PesadaActual;
        b.stcl = estado;
        // An old code is left in the buffer to show that it is cleared, not just left unset.
        b.cdCli = Variant(9.0);
        d().setTexto(Campo::cdCli, "000042");
        d().setTexto(Campo::LbCli, estado ? "" : "Socio");
        d().setTexto(Campo::Parcial, "10");
        ASSERT_TRUE(n().RegistrarMedia(b, true));
        EXPECT_TRUE(b.cdCli.isEmpty());
        EXPECT_TRUE(b.NmCli.isEmpty());
        n().LiberarOperacion();
    }
}

TEST_F(TablaMediasTest, SharesTakeOneWeighingNumberUnlessEachTakesItsOwn) {
    General().Medianeria = 1;
    for (bool propio : {false, true}) {
        SCOPED_TRACE(propio);
        General().IncrementarPartida = propio;
        General().AsignarEnEntrada = propio;
        empezar(TipoOperacion::Salida);
        BuffPes& b = n().PesadaActual;
        // The number reserved for the operation: when each share takes its own, the first gets 500
        // and the second 501.
        b.IDent = Variant(int32_t(500));
        n().FilaMedianeria = 0;
        ASSERT_TRUE(n().RegistrarMedia(b, true));
        n().FilaMedianeria = 1;
        // The second argument asks for a new weighing number; with false the second share keeps
        // the one the first was stored under.
        ASSERT_TRUE(n().RegistrarMedia(b, propio));
        EXPECT_EQ(numeros(), propio ? 2 : 1);
        if (propio) {
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE NUMPES IN (500, 501)"), 2);
        }
        n().LiberarOperacion(); // rolled back
    }
}

TEST_F(TablaMediasTest, AWeighingRowRefusedIsShownAndChangesNothing) {
    General().TablaPesadas = "PESADA07"; // no such table
    empezar(TipoOperacion::Salida);
    BuffPes& b = n().PesadaActual;
    n().PesoPendiente = Variant(100.0);
    EXPECT_FALSE(n().RegistrarMedia(b, true));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(mensajes.last().titulo.toString(), " ");
    // The buffer gets its number and state only once the row is stored, and the pending weight is
    // likewise reduced only then, so a refusal leaves all three as they were.
    EXPECT_TRUE(b.NmPes.isEmpty());
    EXPECT_EQ(b.stnp, 0);
    EXPECT_EQ(n().PesoPendiente.toDouble(), 100.0);
    n().TerminarOperacion();
}

TEST_F(TablaMediasTest, WhileNothingIsPendingTheNetIsTheCurrentSharesWeight) {
    General().Medianeria = 1;
    crear();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    // Without a current row the net still reaches the share's box, but the table must not grow
    // because of it.
    n().FilaMedianeria = -1;
    d().setTexto(Campo::Neto2, "988");
    EXPECT_EQ(d().Texto(Campo::Parcial), "988");
    EXPECT_EQ(n().NMedia(), 0); // no current row, no row made
    n().FilaMedianeria = 0;
    int16_t j = 0;
    n().setMedia(j, 0, Variant("000001"));
    // The comma is read as grouping and the share is kept in whole units, so the text gives 1234
    // in both the box and the table.
    d().setTexto(Campo::Neto2, "1,234.5");
    EXPECT_EQ(d().Texto(Campo::Parcial), "1234");
    EXPECT_EQ(n().Media(0, 3).toDouble(), 1234.0);
    d().setTexto(Campo::Neto2, "x");
    EXPECT_EQ(d().Texto(Campo::Parcial), "");
    // a share pending, an operation under way, or no split: untouched
    d().setTexto(Campo::Parcial, "5");
    n().PesoPendiente = Variant(10.0);
    d().setTexto(Campo::Neto2, "700");
    EXPECT_EQ(d().Texto(Campo::Parcial), "5");
    // Each condition is tried alone: the pending weight is emptied before the operation starts,
    // and the operation is ended before the split is turned off.
    n().PesoPendiente = Variant();
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    d().setTexto(Campo::Neto2, "701");
    EXPECT_EQ(d().Texto(Campo::Parcial), "5");
    n().TerminarOperacion();
    General().Medianeria = 0;
    d().setTexto(Campo::Neto2, "702");
    EXPECT_EQ(d().Texto(Campo::Parcial), "5");
}

} // namespace
