/*
 * Checks how the record of a finished weighing is filled when a truck leaves. SetUp stores transit
 * 42 in TRANSITO and puts weights and plate on the screen; cargar() then activates that transit
 * and has CargarBufferSalida merge the stored row, the screen texts and the current time into
 * PesadaActual. The tests vary the screen or the global settings first and read the buffer
 * afterwards, so whatever a case needs must be set before cargar().
 */
#include "compat/trebuc/vbformat.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class BufferSalidaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        dao::Recordset rs = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("IDENTI", Variant(int32_t(42)));
        rs.setValue("NUMBAS", Variant(int16_t(2)));
        rs.setValue("FCH_ENT", Variant(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
        rs.setValue("HOR_ENT", Variant(QDateTime(QDate(2026, 12, 1), QTime(7, 45))));
        // The statuses differ on purpose: 7 for these, 135 for the entry weight and 0 for the
        // supplier, so a test can tell which column a buffer status came from.
        for (const char* st : {"NBA_ST", "FE_ST", "MAT_ST", "HE_ST", "CLI_ST", "PRD_ST", "AX1_ST", "AX2_ST"})
            rs.setValue(st, Variant(int16_t(7)));
        rs.setValue("PE_ST", Variant(int16_t(135)));
        rs.setValue("PRV_ST", Variant(int16_t(0)));
        rs.Update();
        rs.Close();
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        // Entry weight 14000 and exit weight 12340 give the net of 1660 that the tests expect.
        d().setTexto(Campo::Peso_E, "14000");
        d().setTexto(Campo::Pes, "12340");
        d().setTexto(Campo::Matri, "1234-bcd");
    }
    void TearDown() override {
        // The separators are global to the process, and some tests switch to a decimal comma, so
        // they are put back here for the tests that follow.
        trebuc::Vb::setSeparadores('.', ',');
        OperacionPrueba::TearDown();
    }
    // Returns a reference to the one PesadaActual, not a copy: a second call overwrites what an
    // earlier reference shows. The transit has to be activated before its recordset is asked for.
    BuffPes& cargar(bool conservar = false) {
        EXPECT_TRUE(n().Almacen.ActivarTransito(42));
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        n().CargarBufferSalida(rs, n().PesadaActual, conservar);
        rs.Close();
        return n().PesadaActual;
    }
    DatosPantalla& d() { return n().Pantalla; }
};

TEST_F(BufferSalidaTest, TheTareIsTheSideOfTheSceneWhereTheEmptyTruckStands) {
    // With a null BtoEntTransito, entradatara is expected to be the opposite of the two input
    // flags, and invertir stays null. With a 2 stored it equals them, and invertir carries the
    // same answer as 1 or 0.
    struct Caso {
        Variant btoEnt;
        bool taraEnEntrada, entradaCargada;
        bool esTara;
        Variant invertir;
    } casos[] = {
        {Variant::null(), false, false, true, Variant::null()},
        {Variant::null(), true, true, false, Variant::null()}, // the trucks swapped
        {Variant(int16_t(2)), true, true, true, Variant(int16_t(1))},
        {Variant(int16_t(2)), false, false, false, Variant(int16_t(0))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entradaCargada);
        d().BtoEntTransito = c.btoEnt;
        d().TaraEnEntrada = c.taraEnEntrada;
        d().EntradaCargada = c.entradaCargada;
        BuffPes& b = cargar();
        EXPECT_EQ(b.entradatara, c.esTara);
        EXPECT_EQ(b.invertir.isNull(), c.invertir.isNull());
        if (!c.invertir.isNull()) {
            EXPECT_EQ(b.invertir.toLong(), c.invertir.toLong());
        }
        // Each weight keeps its status whichever side it lands on: 135 travels with the 14000 of
        // the entry, 5 with the 12340 of the exit. The net is positive both ways, even when the
        // tare is the larger weight.
        EXPECT_EQ(b.Bruto.toDouble(), c.esTara ? 12340.0 : 14000.0);
        EXPECT_EQ(b.stbr, c.esTara ? 5 : 135);
        EXPECT_EQ(b.Tara.toDouble(), c.esTara ? 14000.0 : 12340.0);
        EXPECT_EQ(b.stta, c.esTara ? 135 : 5);
        EXPECT_EQ(b.Neto1.toDouble(), 1660.0);
        EXPECT_EQ(b.stn1, 5);
    }
}

TEST_F(BufferSalidaTest, TheEntryComesFromTheRowAndTheExitFromNow) {
    BuffPes& b = cargar();
    EXPECT_EQ(b.stid, 0);
    EXPECT_EQ(b.IDent.toLong(), 42);
    EXPECT_EQ(b.NmBas.toLong(), 1); // platform 0 in operation
    // The date is stored with its time at midnight; the exit time, being the clock, is compared
    // within five seconds.
    EXPECT_EQ(b.Fecha.toDate(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(b.Hor_E.toDate(), QDateTime(QDate(2026, 12, 1), QTime(7, 45)));
    EXPECT_EQ(b.sths, 5);
    EXPECT_LE(qAbs(b.Hor_S.toDate().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(b.Matri.toString(), "1234BCD");
    EXPECT_TRUE(b.Remol.isEmpty());
    EXPECT_EQ(b.stma, 7);
    EXPECT_EQ(b.stvh, 0); // a status without value reads 0
    // With conservar the platform and date of the stored row are kept instead of the current ones.
    // This refills the buffer that b also refers to, so the checks on b come first.
    BuffPes& c = cargar(true);
    EXPECT_EQ(c.NmBas.toLong(), 2);
    EXPECT_EQ(c.Fecha.toDate(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
}

TEST_F(BufferSalidaTest, AReferenceCountsWhenInUseAtEntryAndNamed) {
    General().UsoAuxiliar[2] = 7 + 64; // direct entry
    d().setTexto(Campo::cdCli, "000042");
    d().setTexto(Campo::LbCli, "Cliente");
    d().setTexto(Campo::CdPrv, "000007"); // status 0 in the row
    d().setTexto(Campo::LbPrv, "Proveedor");
    d().setTexto(Campo::CdPrd, "000009"); // no name: unknown code
    // An ordinary auxiliary keeps the leading number of its code, 12 here. The second one is set
    // to direct entry, so its text counts only as a name and its code stays empty.
    d().setTexto(DatosPantalla::txAux(1), "12 B");
    d().setTexto(DatosPantalla::lbAux(1), "Origen");
    d().setTexto(DatosPantalla::txAux(2), "X-1");
    d().setTexto(DatosPantalla::lbAux(2), "X-1");
    BuffPes& b = cargar();
    EXPECT_EQ(b.cdCli.toDouble(), 42.0);
    EXPECT_EQ(b.NmCli.toString(), "Cliente");
    EXPECT_EQ(b.stpv, 0);
    EXPECT_TRUE(b.CdPrv.isEmpty());
    EXPECT_TRUE(b.NmPrv.isEmpty());
    EXPECT_EQ(b.stpd, 7);
    EXPECT_TRUE(b.CdPrd.isEmpty());
    EXPECT_EQ(b.CdAux(1).toDouble(), 12.0);
    EXPECT_EQ(b.NmAux(1).toString(), "Origen");
    EXPECT_TRUE(b.CdAux(2).isEmpty());
    EXPECT_EQ(b.NmAux(2).toString(), "X-1");
}

TEST_F(BufferSalidaTest, TheShrinkageIsReadInTheProgramsNumberFormat) {
    trebuc::Vb::setSeparadores(',', '.');
    General().Rendimiento = 7;
    // With a decimal comma "1,5" must read as 1.5, giving a second net of 1658.5; an empty box
    // counts as 0 and leaves 1660.
    for (const auto& [texto, merma] : {std::pair{"1,5", 1.5}, std::pair{"", 0.0}}) {
        d().setTexto(Campo::txMerma, texto);
        BuffPes& b = cargar();
        EXPECT_EQ(b.Merma.toDouble(), merma);
        EXPECT_EQ(b.Neto2.toDouble(), 1660.0 - merma);
        EXPECT_EQ(b.stre, 5);
        EXPECT_EQ(b.stn2, 5);
    }
}

TEST_F(BufferSalidaTest, TheAmountsAreTheOnesShown) {
    // The net shown is 80, so at 2.50 the amount is 200. "5 %" takes off 10, leaving 190; 21 % of
    // that is 39.9, total 229.9. A plain "5" is an amount, not a percentage: 195 remains and
    // DesctPc stays empty. Without a price the amounts are empty though the status is 7; without
    // valuation the statuses are 0 too.
    struct Caso {
        int16_t valorar;
        const char *precio, *descuento, *tasa;
        uint8_t estado;
        Variant pc, descto, ivaPc, iva, dinero;
    } casos[] = {
        {0, "2.50", "5%", "21", 0, {}, {}, {}, {}, {}},
        {7, "", "5%", "21", 7, {}, {}, {}, {}, {}},
        {7, "2.50", "5%", "", 7, Variant(5.0), Variant(10.0), {}, Variant(0.0), Variant(190.0)},
        {7, "2.50", "5 %", "21", 7, Variant(5.0), Variant(10.0), Variant(21.0), Variant(39.9),
         Variant(229.9)},
        {7, "2.50", "5", "", 7, {}, Variant(5.0), {}, Variant(0.0), Variant(195.0)},
        {7, "2.50", "0 %", "", 7, {}, {}, {}, Variant(0.0), Variant(200.0)},
        {7, "2.50", "", "", 7, {}, {}, {}, Variant(0.0), Variant(200.0)},
    };
    auto igual = [](const Variant& a, const Variant& b) {
        // An expected empty value must really be empty, since a zero would mean something else
        // here. The others are compared as float because some amounts are held in single
        // precision.
        if (b.isEmpty()) {
            EXPECT_TRUE(a.isEmpty());
        } else {
            ASSERT_FALSE(a.isEmpty());
            EXPECT_FLOAT_EQ(static_cast<float>(a.toDouble()), static_cast<float>(b.toDouble()));
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.precio) + "|" + c.descuento + "|" + c.tasa);
        General().Valorar = c.valorar;
        d().setTexto(Campo::Neto1, "80");
        d().setTexto(Campo::lbPcIVA, c.tasa);
        d().setTexto(Campo::Precio, c.precio);
        d().setTexto(Campo::Descuento, c.descuento);
        BuffPes& b = cargar();
        EXPECT_EQ(b.stpe, c.estado);
        EXPECT_EQ(b.stdc, c.estado);
        EXPECT_EQ(b.stie, c.estado ? 5 : 0);
        EXPECT_EQ(b.st2e, c.estado ? 5 : 0);
        const bool valores = c.valorar && c.precio[0];
        igual(b.Pre_E, valores ? Variant(2.5) : Variant());
        igual(b.Imp_E, valores ? Variant(200.0) : Variant());
        igual(b.DesctPc, c.pc);
        igual(b.Desct, c.descto);
        igual(b.IVAPc, c.ivaPc);
        igual(b.IVA, c.iva);
        igual(b.Total, c.dinero);
        if (valores) {
            EXPECT_EQ(b.Pre_E.type(), Variant::Type::Single);
            // The tax amount changes type with the rate: an Integer zero when there is none, a
            // Double when it was worked out.
            EXPECT_EQ(b.IVA.type(), c.ivaPc.isEmpty() ? Variant::Type::Integer : Variant::Type::Double);
        }
        // Consecutive cases share the price 2.50; emptying the box makes the next one start
        // without a price and write it anew.
        d().setTexto(Campo::Precio, QString());
    }
}

TEST_F(BufferSalidaTest, AmountsWrittenWithADecimalCommaReadBackUnchanged) {
    trebuc::Vb::setSeparadores(',', '.');
    d().setTexto(Campo::Neto1, "10.000");
    d().setTexto(Campo::lbPcIVA, "21");
    d().setTexto(Campo::Precio, "2,5");
    d().setTexto(Campo::Descuento, "10%");
    // 10.000 is ten thousand here: times 2,5 makes 25000, less 10 % is 22500, plus 21 % is 27225.
    // The dot groups thousands, so reading the shown total with the wrong separators would give
    // about 27.
    ASSERT_EQ(d().Texto(Campo::TotalOficial), "27.225,00");
    BuffPes& b = cargar();
    EXPECT_FLOAT_EQ(b.Imp_E.toSingle(), 25000.0f);
    EXPECT_FLOAT_EQ(b.Im2_E.toSingle(), 22500.0f);
    EXPECT_FLOAT_EQ(b.Total.toSingle(), 27225.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(b.Desct.toDouble()), 2500.0f);
}

} // namespace
