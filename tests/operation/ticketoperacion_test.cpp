/*
 * Checks how a weighing becomes a printed ticket, a list of 94 values handed to a platform. The
 * fixture fills the screen, RegistroEntrada turns it into the core's buffer with a status byte for
 * each field, and TicketOperacion reads those bytes to choose what to carry, looks up the master
 * data and marks what an entry ticket has shown. The exit tests store the transit and rebuild the
 * buffer from its row, so the marks have to be in the buffer before it is stored. The last test
 * replaces the recording platform with a real one and a printer that keeps its tickets.
 */
#include "operation/ticketoperacion.h"

#include "devices/controladorimpresora.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "operation/plataformasreales.h"
#include "operation/registroentrada.h"
#include "startup/configregistros.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
using trebuc::VariantList;

namespace {

class TicketOperacionTest : public OperacionPrueba {
protected:
    // The master rows must be there before any ticket is printed, since the address lines, tax
    // number and product text are read from them and not from the screen.
    void SetUp() override {
        OperacionPrueba::SetUp();
        registro = std::make_unique<RegistroEntrada>(n());
        ticket = std::make_unique<TicketOperacion>(n());
        // DIRCLI2 is left out on purpose and stays Null: the entry test expects a blank text in
        // its place.
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI, DIRCLI1, DIRCLI3, DIRCLI4, NIFCLI) "
                   "VALUES (37, 'ACME', 'Calle Mayor 1', '28001', 'Madrid', 'B12345678')");
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD, AUXILIAR) VALUES (5, 'Trigo', 'Cereal de invierno')");
        db.Execute("INSERT INTO REFER3 (CODAUX, NOMAUX, DIRAUX1, DIRAUX2, DIRAUX3, DIRAUX4, NIFAUX) "
                   "VALUES (8, 'Norte', 'a1', 'a2', 'a3', 'a4', 'X-8')");
        // The value comes back in the status bytes: after the entry ticket auxiliary 3 reads 135,
        // which is 7 plus the mark of 128, and the price reads 7, unmarked.
        General().UsoAuxiliar[3] = 7;
        General().Valorar = 7;
        // Set directly, without selecting the platform, as the ticket only needs to know where to
        // go.
        n().PlataformaEnOperacion = 0;
    }
    // Both work on the core, so they go before the base fixture takes it down.
    void TearDown() override {
        ticket.reset();
        registro.reset();
        OperacionPrueba::TearDown();
    }

    // A reference to the core's own buffer, not a copy: a mark left by one ticket is there for the
    // next.
    BuffPes& b() { return n().PesadaActual; }
    void poner(Campo c, const QString& texto) { n().Pantalla.setTexto(c, texto); }
    // The entry on the screen: plate, trailer, vehicle, customer, product and auxiliary 3.
    void pantalla(const QString& matricula = "1234 BCD") {
        poner(Campo::Matri, matricula);
        poner(Campo::txRemq, "R-1234-BB");
        poner(Campo::idVeh, "V7");
        poner(Campo::cdCli, "37");
        poner(Campo::LbCli, "ACME");
        poner(Campo::CdPrd, "5");
        poner(Campo::LbPrd, "Trigo");
        poner(DatosPantalla::txAux(3), "8");
        poner(DatosPantalla::lbAux(3), "Norte");
        poner(Campo::Pes, "12340");
    }
    // Needs a ticket already handed to platform p, as it takes the last one without checking.
    const PlataformaPrueba::Ticket& ultimo(int16_t p = 0) { return plataformas[p].tickets.back(); }
    // Printing also marks the buffer, so a second call starts from marked status bytes.
    VariantList entrada() {
        QString error;
        EXPECT_TRUE(ticket->ImprimirTicketEntrada(b(), error));
        EXPECT_EQ(error, QString());
        return ultimo().campos;
    }
    // TicketTotal stays as set after the call, and later prints in the same test use it.
    VariantList salida(bool total) {
        n().TicketTotal = total;
        QString error;
        EXPECT_TRUE(ticket->ImprimirTicketSalida(b(), error));
        EXPECT_EQ(error, QString());
        return ultimo().campos;
    }
    // The exit buffer of transit id: the status bytes read back from its row, the entry weight
    // on the side its row says, the exit's own values with status 5 (as the exit and the share
    // step leave them).
    void bufferSalida(int32_t id) {
        dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT * FROM TRANSITO WHERE IDENTI = ?"),
                                            dao::dbOpenSnapshot, {Variant(id)});
        ASSERT_FALSE(r.Eof());
        // The status bytes are stored as numbers, with the mark included: 135 in the row is how
        // the exit learns that the entry ticket has carried a field.
        const auto st = [&r](const char* c) { return static_cast<uint8_t>(r.Value(c).toLong()); };
        // Emptied first so that nothing from the entry survives except what the row holds, which
        // is what a later exit has to work with.
        n().VaciarBuffer();
        BuffPes& x = b();
        // Status 0 keeps the transit number off the exit ticket, even a total one.
        x.stid = 0;
        x.IDent = r.Value("IDENTI");
        x.stnb = st("NBA_ST");
        x.NmBas = r.Value("NUMBAS");
        x.stfe = st("FE_ST");
        x.Fecha = r.Value("FCH_ENT");
        x.stma = st("MAT_ST");
        x.Matri = r.Value("MATRIC");
        x.Remol = r.Value("REMOLQ");
        x.stvh = st("VEH_ST");
        x.idVeh = r.Value("CODVEH");
        x.sthe = st("HE_ST");
        x.Hor_E = r.Value("HOR_ENT");
        x.sths = 5;
        x.Hor_S = Variant(QDateTime(QDate(2026, 1, 15), QTime(9, 30)));
        x.stcl = st("CLI_ST");
        x.cdCli = r.Value("CODCLI");
        x.NmCli = r.Value("NOMCLI");
        x.stpd = st("PRD_ST");
        x.CdPrd = r.Value("CODPRD");
        x.NmPrd = r.Value("NOMPRD");
        for (int16_t i = 1; i <= 6; ++i) {
            // The column names are built from the index, AX1_ST to AX6_ST. The temporary text
            // behind constData() lives until the end of the whole statement, so the lambda can
            // read it.
            x.setStau(i, st(QStringLiteral("AX%1_ST").arg(i).toLatin1().constData()));
            x.setCdAux(i, r.Value(QStringLiteral("CODAX%1").arg(i)));
            x.setNmAux(i, r.Value(QStringLiteral("NOMAX%1").arg(i)));
        }
        x.entradatara = r.Value("estara").toBool();
        x.stta = st("PE_ST");
        x.Tara = r.Value("PES_ENT");
        x.stbr = 5;
        // The figures agree with an entry of 12340: 30000 - 12340 = 17660, less a deduction of 60
        // is 17600, at 0.05 is 880. A discount of 10 % takes 88 and leaves 792, the tax of 21 % is
        // 166.32 and the total 958.32.
        x.Bruto = Variant(30000.0);
        x.stn1 = 5;
        x.Neto1 = Variant(17660.0);
        x.stre = 5;
        x.Merma = Variant(60.0);
        x.stn2 = 5;
        x.Neto2 = Variant(17600.0);
        x.stpe = 7;
        x.Pre_E = Variant(0.05f);
        x.stie = 5;
        x.Imp_E = Variant(880.0f);
        x.stdc = 7;
        x.Desct = Variant(88.0f);
        x.DesctPc = Variant(10.0f);
        x.st2e = 5;
        x.Im2_E = Variant(792.0f);
        x.IVA = Variant(166.32);
        x.IVAPc = Variant(21.0f);
        x.Total = Variant(958.32f);
        x.stnp = 5;
        x.NmPes = Variant(int32_t(77));
        x.stpc = 5;
        // A share of 100 %, so the partial weight equals the whole net of 17600.
        x.Porct = Variant(int16_t(100));
        x.stpa = 5;
        x.Parci = Variant(int32_t(17600));
    }
    // Empty means an item without a value, which is not the same as a blank text. The index goes
    // into the message, since a failure inside a loop would not tell which item it was.
    static void vacios(const VariantList& X, std::initializer_list<int> codigos, const char* que) {
        for (int c : codigos)
            EXPECT_TRUE(X[c].isEmpty()) << que << " " << c;
    }
    static void llenos(const VariantList& X, std::initializer_list<int> codigos, const char* que) {
        for (int c : codigos)
            EXPECT_FALSE(X[c].isEmpty()) << que << " " << c;
    }

    std::unique_ptr<RegistroEntrada> registro;
    std::unique_ptr<TicketOperacion> ticket;
};

// Follows the entry from the screen to the ticket item by item, then checks that the rest stays
// Empty and that only what was carried is marked.
TEST_F(TicketOperacionTest, TheEntryTicketCarriesTheEntryAndItsMasterData) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    const VariantList X = entrada();
    ASSERT_EQ(X.size(), 94);
    EXPECT_EQ(ultimo().tipo, 1);
    // 1 stands for a first weighing that was the tare, as PrepararEntrada(true) makes it; a loaded
    // entry gives 2.
    EXPECT_EQ(ultimo().tob, 1);
    EXPECT_EQ(X[0], Variant(int16_t(1)));
    EXPECT_EQ(X[1], Variant()) << "numbered at the exit: status 5";
    EXPECT_EQ(X[2], b().Fecha);
    EXPECT_EQ(X[3], Variant("1234-BCD"));
    EXPECT_EQ(X[4], b().Hor_E);
    // The code was typed as text and arrives as a floating number. The transit row later gives it
    // back as a whole one.
    EXPECT_EQ(X[6], Variant(37.0));
    EXPECT_EQ(X[7], Variant("ACME"));
    EXPECT_EQ(X[10], Variant(5.0));
    EXPECT_EQ(X[11], Variant("Trigo"));
    EXPECT_EQ(X[16], Variant(12340.0));
    EXPECT_EQ(X[25], b().IDent);
    EXPECT_EQ(X[85], Variant("R-1234-BB"));
    EXPECT_EQ(X[86], Variant("V7"));
    // master data: a Null line prints blank, the others their lines
    EXPECT_EQ(X[28], Variant("Calle Mayor 1"));
    EXPECT_EQ(X[29], Variant(""));
    EXPECT_EQ(X[30], Variant("28001"));
    EXPECT_EQ(X[31], Variant("Madrid"));
    EXPECT_EQ(X[32], Variant("B12345678"));
    EXPECT_EQ(X[93], Variant("Cereal de invierno"));
    EXPECT_EQ(X[57], Variant(8.0));
    EXPECT_EQ(X[58], Variant("Norte"));
    const VariantList aux3{Variant("a1"), Variant("a2"), Variant("a3"), Variant("a4"), Variant("X-8")};
    EXPECT_EQ(X.mid(59, 5), aux3);
    vacios(X, {5, 8, 9, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27}, "entry");
    vacios(X, {33, 34, 35, 36, 37, 38, 42, 43, 44, 45, 49, 50, 56, 64, 84, 87, 88, 89, 90, 91, 92}, "entry");
    // what it carried is marked in the buffer
    for (uint8_t st :
         {b().stnb, b().stfe, b().stma, b().sthe, b().stcl, b().stpd, b().stta, b().stid, b().stvh})
        EXPECT_EQ(st, 135);
    EXPECT_EQ(b().stau(3), 135);
    // Status 5 does not go on an entry ticket, so these two are neither printed nor marked.
    EXPECT_EQ(b().stnp, 5);
    EXPECT_EQ(b().stbr, 5);
    EXPECT_EQ(b().stpe, 7) << "an Empty price is not marked";
}

TEST_F(TicketOperacionTest, APartialExitTicketLeavesOutWhatTheEntryTicketCarried) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    const VariantList E = entrada();
    // Read now, because bufferSalida() empties the buffer that holds it.
    const int32_t id = b().IDent.toLong();
    // Stored after printing, so that the marks go into the row. In the opposite order the partial
    // ticket below would repeat all of the entry.
    ASSERT_TRUE(registro->GrabarTransito(b()));
    bufferSalida(id);

    const VariantList P = salida(false);
    EXPECT_EQ(ultimo().tipo, 2);
    EXPECT_EQ(ultimo().tob, 1) << "the first weighing was the tare";
    const auto carried = {0, 2, 3, 4, 6, 7, 10, 11, 16, 57, 58, 85, 86};
    vacios(P, carried, "partial");
    // The address lines and the product text go with their codes: as customer, product and
    // auxiliary were on the entry ticket, their master data is left out too.
    vacios(P, {25, 28, 29, 30, 31, 32, 59, 60, 61, 62, 63, 93, 14, 15, 21, 23}, "partial");
    EXPECT_EQ(P[5], Variant(QDateTime(QDate(2026, 1, 15), QTime(9, 30))));
    EXPECT_EQ(P[17], Variant(30000.0));
    EXPECT_EQ(P[18], Variant(17660.0));
    EXPECT_EQ(P[19], Variant(60.0));
    EXPECT_EQ(P[20], Variant(17600.0));
    EXPECT_EQ(P[1], Variant(int32_t(77)));
    EXPECT_EQ(P[26], Variant(int16_t(100)));
    EXPECT_EQ(P[27], Variant(int32_t(17600)));
    llenos(P, {22, 24, 87, 88, 89, 90, 91, 92}, "partial");
    EXPECT_EQ(P[92], Variant(958.32f));

    const VariantList T = salida(true);
    // the transit row gives the codes back as whole numbers
    for (int c : carried)
        EXPECT_TRUE(T[c] == E[c] || (T[c].isNumeric() && T[c].toDouble() == E[c].toDouble()))
            << "total " << c;
    for (int c : {28, 29, 30, 31, 32, 59, 63, 93})
        EXPECT_EQ(T[c], E[c]) << "total " << c;
    EXPECT_TRUE(T[25].isEmpty()) << "the transit number has status 0 at the exit";
    EXPECT_EQ(T[17], P[17]);
}

// Nothing was printed at the entry, so no status byte has the mark, and asking for a total ticket
// makes no difference: both come out equal and full.
TEST_F(TicketOperacionTest, WithNoEntryTicketTheExitTicketCarriesEveryExitField) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(false, b()));
    const int32_t id = b().IDent.toLong();
    ASSERT_TRUE(registro->GrabarTransito(b()));
    bufferSalida(id);
    const VariantList P = salida(false);
    EXPECT_EQ(ultimo().tob, 2) << "a loaded entry";
    EXPECT_EQ(salida(true), P);
    EXPECT_EQ(ultimo().tob, 2);
    llenos(P, {0, 2, 3, 4, 5, 6, 7, 10, 11, 57, 58, 85, 86, 28, 32, 93, 63}, "no entry ticket");
    EXPECT_EQ(P[3], Variant("1234-BCD"));
}

// The bytes are changed by hand after PrepararEntrada, which sets them, so that each case differs
// from a normal entry in one point.
TEST_F(TicketOperacionTest, StatusBytesDecideWhatPrintsAndWhatIsMarked) {
    pantalla("");
    poner(Campo::txRemq, "ABCDEFG"); // no mask fits it
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    b().stcl = 4; // exit ticket only
    b().stre = 5;
    b().Merma = Variant(5.0); // status 5 keeps it off the entry ticket
    b().stpv = 7;             // on the ticket, but nothing to print
    b().stma = 7;             // an empty plate that may print
    const VariantList X = entrada();
    EXPECT_TRUE(X[6].isEmpty());
    EXPECT_TRUE(X[7].isEmpty());
    EXPECT_EQ(b().stcl, 4);
    EXPECT_TRUE(X[19].isEmpty());
    EXPECT_EQ(b().stre, 5);
    EXPECT_TRUE(X[8].isEmpty());
    EXPECT_EQ(b().stpv, 7);
    // The type is checked as well as the value, to tell a blank text from an Empty item. An empty
    // plate prints as blank and is marked, while stpv, with no value behind it, stays at 7.
    EXPECT_EQ(X[3].type(), Variant::Type::String);
    EXPECT_EQ(X[3], Variant(""));
    EXPECT_EQ(X[85], Variant(""));
    EXPECT_EQ(b().stma, 135);
    vacios(X, {28, 29, 30, 31, 32}, "customer not carried: no lookup");
}

// A missing row is not an error: the ticket goes out with the code 99 and no customer data, and
// the product is still looked up.
TEST_F(TicketOperacionTest, ACodeWithoutAMasterRowLeavesItsDataBlank) {
    pantalla();
    poner(Campo::cdCli, "99");
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    const VariantList X = entrada();
    EXPECT_EQ(X[6], Variant(99.0));
    vacios(X, {28, 29, 30, 31, 32}, "no customer 99");
    EXPECT_EQ(X[93], Variant("Cereal de invierno"));
}

// Platform 0 is in operation and platform 1 is the reprint one, so a ticket sent by the wrong
// field would show in platform 0's list.
TEST_F(TicketOperacionTest, ReprintsGoToTheReprintPlatform) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(false, b()));
    n().PlataformaReimpresion = 1;
    for (int16_t tipo : {TipoOperacion::ReimpresionEntrada, TipoOperacion::ReimpresionSalida}) {
        n().OperacionEnCurso = tipo;
        QString error;
        ASSERT_TRUE(tipo == TipoOperacion::ReimpresionEntrada ? ticket->ImprimirTicketEntrada(b(), error)
                                                              : ticket->ImprimirTicketSalida(b(), error));
        // The list is not cleared between rounds: one ticket after the entry reprint, two after
        // the exit one.
        EXPECT_EQ(plataformas[1].tickets.size(), tipo == TipoOperacion::ReimpresionEntrada ? 1u : 2u);
        EXPECT_EQ(ultimo(1).tob, 2);
    }
    EXPECT_TRUE(plataformas[0].tickets.empty());
    // Put back to no operation, so the teardown does not find a reprint in course.
    n().OperacionEnCurso = 0;
}

// The second print starts from bytes already at 135. The mark only keeps a field off a partial
// exit ticket; an entry ticket shows it again.
TEST_F(TicketOperacionTest, AnEntryTicketReprintedShowsWhatItShowedBefore) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    const VariantList primera = entrada();
    EXPECT_EQ(entrada(), primera);
}

// The buffer comes from a finished weighing rather than a transit, and with no entry marks in it
// the partial and total tickets are equal.
TEST_F(TicketOperacionTest, AStoredWeighingReprintsTheSameTicketPartialOrTotal) {
    db.Execute("INSERT INTO PESADA (NUMPES, NUMBAS, MATRIC, CODCLI) VALUES (77, 1, '1234BCD', 37)");
    dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT * FROM PESADA"), dao::dbOpenSnapshot);
    ASSERT_FALSE(r.Eof());
    b().Pesada2Bff(r);
    r.Close();
    const VariantList P = salida(false);
    EXPECT_EQ(salida(true), P);
    EXPECT_EQ(P[3], Variant("1234-BCD"));
    EXPECT_EQ(P[28], Variant("Calle Mayor 1"));
}

// A failed lookup stops the ticket before it reaches the platform: the call returns false with a
// text in error, and the list of tickets stays empty.
TEST_F(TicketOperacionTest, AMasterLookupThatFailsHandsNothingOver) {
    pantalla();
    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    db.Execute("DROP TABLE CLIENTE");
    QString error;
    EXPECT_FALSE(ticket->ImprimirTicketEntrada(b(), error));
    EXPECT_FALSE(error.isEmpty());
    n().TicketTotal = true; // the entry ticket marked the customer: a partial ticket would not look it up
    EXPECT_FALSE(ticket->ImprimirTicketSalida(b(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(plataformas[0].tickets.empty());
    // a customer the ticket does not carry is never looked up
    b().stcl = 1;
    EXPECT_TRUE(ticket->ImprimirTicketSalida(b(), error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(plataformas[0].tickets.size(), 1u);
}

// 5 and 4 contain the bit 4 and pass. 3 lacks it and fails even on a total ticket. 135 has the bit
// and also the mark of 128, so it passes only when total, and 132, which is 4 plus the mark, stays
// off the partial one.
TEST_F(TicketOperacionTest, TheExitRuleLeavesOutWhatTheEntryCarriedUnlessTotal) {
    const struct {
        uint8_t estado;
        bool total;
        bool pasa;
    } casos[] = {{5, false, true}, {135, false, false}, {135, true, true},  {3, false, false},
                 {3, true, false}, {4, false, true},    {132, false, false}};
    for (const auto& c : casos) {
        n().TicketTotal = c.total;
        // Starts with a text so that a refused item can be seen to be cleared to Empty, not just
        // left as it was.
        Variant destino("previo");
        ticket->ItemTicketSalida(destino, c.estado, Variant(12.5));
        EXPECT_EQ(destino, c.pasa ? Variant(12.5) : Variant()) << int(c.estado) << " " << c.total;
    }
}

// A printer that keeps what it is handed.
class ImpresoraGuardada : public ControladorImpresora {
public:
    void WhoAmI(int16_t, bool) override {}
    void IAmFromWindows(int16_t) override {}
    // Keeps a copy of the values and ignores the printer and the name, so nothing reaches a real
    // device.
    void InicioTicket(AmoImpresora*, const QString&, const VariantList& blq) override {
        tickets.push_back(blq);
    }
    int16_t ResultOpn() const override { return 0; }
    void ImpresionConfirmada(int16_t) override {}
    void Respuesta1(const QString&, int16_t) override {}

    // Static because the factory creates the printer and the test never holds it. It outlives each
    // printer, so it has to be cleared before use.
    static inline std::vector<VariantList> tickets;
};

TEST_F(TicketOperacionTest, AnEntryTicketReachesARealPlatformsPrinter) {
    ImpresoraGuardada::tickets.clear();
    // The factory and the list of system printers are global. They are set before the platform is
    // made, so that it finds this printer under the name "Oficina", and restored at the end so
    // that later tests do not get it.
    FabricaDispositivos::Restablecer();
    FabricaDispositivos::RegistrarImpresora(
        [](ReservaDispositivos&) { return std::make_unique<ImpresoraGuardada>(); });
    setListaImpresorasSistema([] { return QStringList{"PDF", "Oficina"}; });
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({});
    CfgPlataformas()[0].ImprTicket[1][1] = Variant(QStringLiteral("Oficina"));
    {
        // Declared before the platform that holds a pointer to it, and so destroyed after it.
        auto reserva = std::make_unique<ReservaDispositivos>();
        Plataforma plataforma(reserva.get(), &clock);
        plataforma.WhoAmI(nullptr, 0, true);
        PlataformasReales reales;
        reales.Poner(0, &plataforma);
        // A second core on the same database, with the real platforms in place of the recording
        // ones. The fixture's registro and ticket still belong to the first core, so this test
        // makes its own.
        NucleoOperativa nucleo(db, reales, reales, vista, &clock);
        nucleo.PlataformaEnOperacion = 0;
        nucleo.Pantalla.setTexto(Campo::Pes, "12340");
        nucleo.Pantalla.setTexto(Campo::cdCli, "37");
        nucleo.Pantalla.setTexto(Campo::LbCli, "ACME");
        RegistroEntrada entrada(nucleo);
        ASSERT_TRUE(entrada.PrepararEntrada(true, nucleo.PesadaActual));
        QString error;
        EXPECT_TRUE(TicketOperacion(nucleo).ImprimirTicketEntrada(nucleo.PesadaActual, error));
        EXPECT_EQ(plataforma.ResultImp(), FaseImpresion::ImprimiendoEntrada);
        ASSERT_EQ(ImpresoraGuardada::tickets.size(), 1u);
        const VariantList& X = ImpresoraGuardada::tickets.front();
        ASSERT_EQ(X.size(), 94);
        EXPECT_EQ(X[16], Variant(12340.0));
        EXPECT_EQ(X[7], Variant("ACME"));
        EXPECT_EQ(X[28], Variant("Calle Mayor 1"));
        nucleo.Almacen.RetiradaTransito();
        // The table of platforms holds a bare pointer, so it is cleared while the platform still
        // exists.
        reales.Poner(0, nullptr);
        plataforma.WhoAmI(nullptr, 0, false);
    }
    FabricaDispositivos::Restablecer();
    setListaImpresorasSistema({});
}

} // namespace
