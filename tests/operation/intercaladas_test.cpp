// Weighings whose shares, tickets, reviews, terminals and failures interleave: every weighing is
// stored once, with its own number, and every net is in a row or pending in its transit.
#include "compat/trebuc/utilidades.h"
#include "devices/plataforma.h"
#include "operation/dialogosoperativa.h"
#include "support/listasprueba.h"
#include "support/operacionprueba.h"

#include <QDateTime>
#include <functional>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// The review list names one weighing to edit; the editor runs what the test scripts.
class RevisionPrueba : public SinDialogos {
public:
    // Stands for the operator picking a row: the review goes straight to weighing id.
    int32_t SeleccionRevision(int16_t& m) override {
        m = 1;
        return id;
    }
    // Without a script the editor returns 0, the answer of an operator who leaves without storing;
    // the scripts return 1 to store.
    int16_t EditarPesada(BuffPes& bff, bool) override { return editar ? editar(bff) : 0; }
    int32_t id = 0;
    // The script runs while the review is still open, so whatever it does on a platform falls in
    // the middle of the edit. It gets the buffer by reference and can change what will be stored.
    std::function<int16_t(BuffPes&)> editar;
};

class IntercaladasTest : public OperacionPrueba {
protected:
    // The settings are in place before crear() builds the objects under test. Shares are on, and
    // export lines go to a file in the test's own directory, where lineas() counts them.
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().Animacion = false;
        General().VerVarias = true;
        General().TiempoImprimir = 5;
        General().FicheroTexto = true;
        General().NombreTexto = dir.file("export.txt");
        General().Medianeria = 1;
        crear();
        PanelesOperativa& pa = n().Paneles;
        for (size_t p = 0; p < 8; ++p) {
            // Eight panels side by side, 2430 apart: the first at 30, the second at 2460, the last
            // at 17040.
            pa.IzquierdaPanel[p] = 30 + static_cast<float>(p) * 2430;
            pa.ArribaPanel[p] = 1620;
        }
        pa.ArribaAparcado = 20000;
        pa.Cargada = true;
        setDialogos(&dialogos);
    }
    // The dialogs object is a member of the fixture, so its pointer is withdrawn before the
    // fixture goes.
    void TearDown() override {
        setDialogos(nullptr);
        OperacionPrueba::TearDown();
    }
    PlataformaPrueba& pl(int16_t p = 0) { return plataformas[p]; }
    // A terminal's entry of 2222BBB on platform 1 weighs 12000 and its ticket is printing.
    void entradaDeTerminal() {
        // Leaves the entry half done on purpose: weighed, its level open and its ticket still
        // printing. The caller decides the outcome by changing resultImp and running one more
        // cycle.
        EXPECT_TRUE(n().SeleccionarPlataforma(1, false));
        EXPECT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaCarga));
        n().Pantalla.setTexto(Campo::Matri, "2222BBB");
        n().ImprimirTicket = true;
        pl(1).resultImp = FaseImpresion::ImprimiendoEntrada;
        ciclos(1);
        pl(1).pesar(12000);
        ciclos(1);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
    }

    // Transit id on the screen of platform 0 for its exit, begun.
    void traer(int32_t id, bool ticket = false) {
        // The transit is made the active one first, since the recordset read next is that of the
        // active transit. The recordset is closed before the exit begins.
        ASSERT_TRUE(n().Almacen.ActivarTransito(id));
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        n().TransitoAPantalla(rs);
        rs.Close();
        empezar(TipoOperacion::Salida);
        n().ImprimirTicket = ticket;
    }
    // A memorised vehicle.
    void vehiculo(const QString& codigo, const QString& matricula, const Variant& tara) {
        dao::Recordset rs = db.OpenRecordset("VEHICU", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODVEH", Variant(codigo));
        rs.setValue("MATRIC", Variant(matricula));
        rs.setValue("TARA", tara);
        rs.Update();
    }
    // The pending columns of transit id: FALTAKG, FALTAPC, PSALIDA; empty when it is gone.
    std::vector<double> pendiente(int32_t id) {
        // After a 60% share of 24000 out of 40000, with the exit weighed at 54000, this gives
        // 16000, 40 and 54000. An empty vector tells a deleted transit from one with nothing
        // pending.
        dao::Recordset t = db.OpenRecordset(
            QStringLiteral("SELECT FALTAKG, FALTAPC, PSALIDA FROM TRANSITO WHERE IDENTI = %1").arg(id),
            dao::dbOpenSnapshot);
        if (t.Eof()) return {};
        return {t.Value(0).toDouble(), t.Value(1).toDouble(), t.Value(2).toDouble()};
    }
    // NUMPES, NETOM, PORCEN, CODCLI of every row, in the order stored.
    std::vector<std::array<double, 4>> filas() {
        // Ordering by ID gives the rows in the order the shares were committed, which the tests
        // rely on when they index them.
        dao::Recordset r = db.OpenRecordset("SELECT NUMPES, NETOM, PORCEN, CODCLI FROM PESADA ORDER BY ID",
                                            dao::dbOpenSnapshot);
        std::vector<std::array<double, 4>> f;
        for (; !r.Eof(); r.MoveNext())
            f.push_back({r.Value(0).toDouble(), r.Value(1).toDouble(), r.Value(2).toDouble(),
                         Utilidades::NumeroDe(r.Value(3))});
        return f;
    }
    int64_t pesadas() { return cuenta("SELECT COUNT(*) FROM PESADA"); }
    int64_t transitos() { return cuenta("SELECT COUNT(*) FROM TRANSITO"); }
    int64_t bandeja() { return cuenta("SELECT COUNT(*) FROM ExportacionPendiente"); }
    qsizetype lineas() {
        QByteArray b;
        Utilidades::LeeBytes(dir.file("export.txt"), b);
        // Splitting leaves an empty piece after the last line break, and an empty buffer gives one
        // empty piece; both are removed, so no text counts as 0 lines.
        QList<QByteArray> l = b.split('\n');
        l.removeAll(QByteArray());
        return l.size();
    }
    QStringList editores() { return vista.llamadas.filter("EditarMedias"); }
    // A stored weighing 7: 1111AAA, 14000 in, 40000 out, on platform 1.
    void pesada7() {
        // The exit is one hour after the entry, and the net of 26000 agrees with 40000 less 14000.
        // The ID, 7, differs from the weighing number, 41: the review and fila7() go by the ID.
        const QDateTime e(QDate(2026, 3, 2), QTime(9, 30));
        db.Execute(
            "INSERT INTO PESADA (ID, NUMPES, NUMBAS, MATRIC, FCH_ENT, FCH_SAL, PES_ENT, PES_SAL, MERMA, "
            "NETOM, PORCEN) VALUES (7, 41, 1, '1111AAA', ?, ?, 14000, 40000, 0, 26000, 100)",
            {Variant(e), Variant(e.addSecs(3600))});
    }
    QStringList fila7() {
        dao::Recordset r =
            db.OpenRecordset("SELECT MATRIC, PES_ENT, PES_SAL FROM PESADA WHERE ID = 7", dao::dbOpenSnapshot);
        if (r.Eof()) return {};
        return {r.Value(0).toString(), r.Value(1).toString(), r.Value(2).toString()};
    }

    RevisionPrueba dialogos;
};

// ---- a transit made from a memorised tare --------------------------------------------------------

TEST_F(IntercaladasTest, ATransitFromAMemorisedTareIsWithdrawnOnlyWhileNothingOfItsExitIsCommitted) {
    struct Caso {
        const char* nombre;
        int cancelarEnMedia; // the share whose ticket is printing when cancel is pressed twice
        int64_t pesadas;
        std::vector<double> pendiente;
    };
    // The net is 54000 less 14000, 40000. Cancelling in share 1 leaves nothing: no row, no
    // transit. Cancelling in share 2 keeps the 24000 already stored, so the transit must stay with
    // the other 16000, its 40% and the exit weight.
    const Caso casos[] = {{"first share", 1, 0, {}}, {"second share", 2, 1, {16000, 40, 54000}}};
    vehiculo("V1", "1111AAA", Variant(14000.0));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Execute("DELETE FROM PESADA");
        socios({{1, 60, 24000}, {2, 40, 16000}});
        // Set again for each case, because the tick lasts one operation.
        n().Pantalla.OpMed = true;
        dao::Recordset v = db.OpenRecordset("SELECT * FROM VEHICU WHERE CODVEH = 'V1'", dao::dbOpenDynaset);
        Variant lista;
        // The memorised tare stands in for the entry weighing: the vehicle gets a transit on the
        // spot and goes directly to its exit.
        ASSERT_EQ(n().OperarVehiculo(v, lista, 0), TipoOperacion::Salida);
        v.Close();
        // The transit just made has the highest number, and the table is emptied after each case.
        const int32_t id =
            db.OpenRecordset("SELECT MAX(IDENTI) FROM TRANSITO", dao::dbOpenSnapshot).Value(0).toLong();
        ASSERT_EQ(n().PlataformaEnOperacion, 0);
        ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
        n().ImprimirTicket = true;
        pl().resultImp = FaseImpresion::ImprimiendoSalida;
        ciclos(1);
        pl().pesar(54000);
        ciclos(3); // weighed, the editor, share 1's ticket
        // Runs no turn when the cancel falls in share 1, and one turn, committing share 1, when it
        // falls in share 2.
        for (int m = 1; m < c.cancelarEnMedia; ++m) {
            pl().resultImp = FaseImpresion::Impreso;
            ciclos(1); // committed
            ASSERT_EQ(pendiente(id), (std::vector<double>{16000, 40, 54000}));
            pl().resultImp = FaseImpresion::ImprimiendoSalida;
            ciclos(1); // the next share's ticket
        }
        ASSERT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
        // Two presses are needed here, where the exit is under way; the test below cancels an
        // entry not yet begun with one.
        n().Cancela();
        n().Cancela();
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(pesadas(), c.pesadas);
        EXPECT_EQ(pendiente(id), c.pendiente);
        // A cancelled share must leave no export line: there are as many lines as rows.
        EXPECT_EQ(lineas(), c.pesadas);
        db.Execute("DELETE FROM TRANSITO");
    }
}

TEST_F(IntercaladasTest, SharesOfAMemorisedTareGivenUpLeaveTheTransitToAnUnrelatedCancel) {
    vehiculo("V1", "1111AAA", Variant(14000.0));
    // Only one partner is scripted, for 60%, so 40% of the net is still to be shared after the
    // first commit.
    socios({{1, 60, 24000}});
    n().Pantalla.OpMed = true;
    dao::Recordset v = db.OpenRecordset("SELECT * FROM VEHICU WHERE CODVEH = 'V1'", dao::dbOpenDynaset);
    Variant lista;
    ASSERT_EQ(n().OperarVehiculo(v, lista, 0), TipoOperacion::Salida);
    v.Close();
    const int32_t id =
        db.OpenRecordset("SELECT MAX(IDENTI) FROM TRANSITO", dao::dbOpenSnapshot).Value(0).toLong();
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().ImprimirTicket = false;
    ciclos(1);
    pl().pesar(54000);
    ciclos(3);              // weighed, the editor, share 1 committed
    vista.editor = nullptr; // the rest given up, confirmed
    ciclos(1);
    ASSERT_EQ(n().FaseOperacion, Fase::Finalizando);
    vaciar();
    ASSERT_EQ(n().PlataformaEnOperacion, -1);
    ASSERT_EQ(pendiente(id), (std::vector<double>{16000, 40, 54000}));

    // an entry on platform 1 cancelled before it began
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    // The earlier exit came from a memorised tare, and such a transit is withdrawn on cancel. If
    // that state outlived its operation, this cancel would delete the transit and lose the 16000
    // still pending.
    n().Cancela();
    EXPECT_EQ(pendiente(id), (std::vector<double>{16000, 40, 54000}));
    EXPECT_EQ(pesadas(), 1);
    EXPECT_EQ(nivel(), 0);
}

// ---- the review editor while a terminal weighs ----------------------------------------------------

TEST_F(IntercaladasTest, ATerminalsCancelDuringAReviewLeavesTheReviewedWeighingStored) {
    pesada7();
    vehiculo("V2", "2222BBB", Variant());
    dialogos.id = 7;
    // Leaving the editor and storing from it must come to the same here, as the script changes
    // nothing in the buffer.
    for (int16_t respuesta : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(respuesta);
        eventos.registro.clear();
        dialogos.editar = [&](BuffPes&) {
            // a terminal asks for a vehicle and presses escape
            Variant msk;
            // V2 has no memorised tare, so the request takes platform 1 and puts another vehicle
            // on the screen while weighing 7 is under review. Escape then frees the platform.
            EXPECT_TRUE(n().ControlExterno("V2", msk, 1));
            EXPECT_EQ(n().PlataformaEnOperacion, 1);
            n().Escape();
            EXPECT_EQ(n().PlataformaEnOperacion, -1);
            return respuesta;
        };
        n().RevisarPesada();
        EXPECT_EQ(fila7(), (QStringList{"1111AAA", "14000", "40000"}));
        // The review must still report weighing 7, although the terminal has used and released the
        // screen meanwhile.
        EXPECT_TRUE(eventos.progresos().contains("Progreso 1 7 "));
        EXPECT_EQ(nivel(), 0);
    }
}

TEST_F(IntercaladasTest, TheReviewEditorNeverTouchesATerminalsWeighingNorJoinsItsTransaction) {
    struct Caso {
        const char* nombre;
        const char* matricula; // the plate the operator stores weighing 7 with
        int16_t impresion;     // the terminal's ticket
        QStringList transito;  // MATRIC, PES_ENT of the terminal's transit; empty: none
    };
    // In the first case both sides succeed. In the second the ticket fails and the terminal's
    // entry is undone, yet the corrected plate must remain: had the review joined the terminal's
    // transaction, the correction would be lost with it.
    const Caso casos[] = {
        {"stored unchanged, ticket printed", "1111AAA", FaseImpresion::Impreso, {"2222BBB", "12000"}},
        {"plate corrected, ticket failed", "1111AAB", FaseImpresion::FalloEntrada, {}},
    };
    pesada7();
    dialogos.id = 7;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Execute("DELETE FROM TRANSITO");
        dialogos.editar = [&](BuffPes& bff) {
            // what the editor shows of weighing 7's weights
            const Variant bruto = bff.Bruto, tara = bff.Tara;
            entradaDeTerminal();
            // the operator stores what the editor shows
            bff.Matri = Variant(QString::fromLatin1(c.matricula));
            bff.Bruto = bruto;
            bff.Tara = tara;
            return int16_t(1);
        };
        n().RevisarPesada();
        // The review is over but the terminal's entry is still open: storing the review must
        // neither commit nor undo it.
        EXPECT_EQ(nivel(), 1);
        pl(1).resultImp = c.impresion;
        ciclos(1);
        EXPECT_EQ(nivel(), 0);
        QStringList t;
        dao::Recordset r = db.OpenRecordset("SELECT MATRIC, PES_ENT FROM TRANSITO", dao::dbOpenSnapshot);
        if (!r.Eof()) t = QStringList{r.Value(0).toString(), r.Value(1).toString()};
        r.Close();
        EXPECT_EQ(t, c.transito);
        EXPECT_EQ(fila7(), (QStringList{c.matricula, "14000", "40000"}));
        // A printed entry waits for the truck to leave, so emptying the platform ends it; after a
        // failed ticket the operation is no longer in that phase and the platform is released
        // directly.
        if (n().PlataformaEnOperacion == 1 && n().FaseOperacion == Fase::EsperandoDespeje) {
            pl(1).pesar(0);
            ciclos(2);
        } else {
            n().LiberarPlataforma(true);
        }
        mensajes.clear();
    }
}

TEST_F(IntercaladasTest, TheTransitEditorNeverTouchesATerminalsWeighingNorJoinsItsTransaction) {
    ListasPrueba listas;
    n().setListas(&listas);
    const int32_t id = entrada("1111AAA", 14000);
    // With action 2 the list sends the chosen transit to the editor, where the script below runs.
    listas.accion = 2;
    listas.transito = id;
    dialogos.editar = [&](BuffPes& bff) {
        entradaDeTerminal();
        // the operator corrects the plate and stores the transit
        bff.Matri = Variant("1111AAB");
        return int16_t(1);
    };
    n().ElegirTransito(false, false);
    // The level is still 1 and the screen still shows 2222BBB: the edited transit was stored
    // without closing the terminal's entry or taking over its data.
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
    EXPECT_EQ(n().Pantalla.Texto(Campo::Matri), "2222BBB");
    pl(1).resultImp = FaseImpresion::Impreso;
    ciclos(1);
    EXPECT_EQ(nivel(), 0);
    dao::Recordset r =
        db.OpenRecordset("SELECT IDENTI, MATRIC, PES_ENT FROM TRANSITO ORDER BY IDENTI", dao::dbOpenSnapshot);
    QStringList t;
    for (; !r.Eof(); r.MoveNext())
        t << QStringLiteral("%1 %2 %3")
                 .arg(r.Value(0).toLong())
                 .arg(r.Value(1).toString())
                 .arg(r.Value(2).toDouble());
    r.Close();
    // The correction reaches only the first transit. The terminal's one has the next number and
    // its own weight.
    EXPECT_EQ(t, (QStringList{QStringLiteral("%1 1111AAB 14000").arg(id),
                              QStringLiteral("%1 2222BBB 12000").arg(id + 1)}));
    pl(1).pesar(0);
    ciclos(2);
    // The lists object is local to this test, so it is detached before it goes out of scope.
    n().setListas(nullptr);
}

// ---- failures after a share was committed ------------------------------------------------------

TEST_F(IntercaladasTest, ALaterShareWhoseTicketFailedIsRetriedFromWhatItsTransitKeeps) {
    // Two shares of a net of 40000: the first is stored with its ticket, the second fails in the
    // printer and is tried again by a new exit.
    const int32_t id = entrada("1111AAA", 14000);
    socios({{1, 60, 24000}, {2, 40, 16000}});
    n().Pantalla.OpMed = true;
    traer(id, true);
    pl().resultImp = FaseImpresion::ImprimiendoSalida;
    ciclos(1);
    pl().pesar(54000);
    ciclos(3); // weighed, the editor, share 1's ticket
    pl().resultImp = FaseImpresion::Impreso;
    ciclos(1); // share 1 committed
    pl().resultImp = FaseImpresion::ImprimiendoSalida;
    ciclos(1); // share 2's ticket
    pl().resultImp = FaseImpresion::FalloSalida;
    ciclos(1);
    ASSERT_EQ(mensajes.count(), 1);
    // The message counts platforms from 1, so platform 0 is told as 1.
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(24).replace("#P", "1"));
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
    // The failure undoes only share 2: the transit still has what was written when share 1 was
    // committed.
    EXPECT_EQ(pendiente(id), (std::vector<double>{16000, 40, 54000}));

    // exit pressed again: the editor offers what is pending, and the rest is stored
    vista.llamadas.clear();
    // This editor accepts the row as offered, so what gets stored is what the transit had pending.
    vista.editor = [](TablaMedias&, int16_t&) { return true; };
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().ImprimirTicket = false;
    pl().pesar(53000); // the truck moved: no new weighing is taken
    ciclos(3);
    ASSERT_FALSE(editores().isEmpty());
    // The offer is the pending 16000 and 40% of a total of 40000. That total comes from the stored
    // exit weight of 54000; the 53000 now on the platform would have given 39000.
    EXPECT_EQ(editores().first(), "EditarMedias 1 16000 40 40000");
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(transitos(), 0);
    const auto f = filas();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0][1], 24000);
    EXPECT_EQ(f[1][1], 16000);
    EXPECT_EQ(f[1][2], 40);
    EXPECT_EQ(f[1][3], 2);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(nivel(), 0);
    vaciar();
}

TEST_F(IntercaladasTest, AnEngineErrorDeliveringTheExportLinesLeavesThemQueuedAndTheExitDone) {
    struct Caso {
        const char* nombre;
        std::vector<std::tuple<int, double, double>> socios; // none: no shares
        std::vector<double> netos;
    };
    // The same failure must do no harm whether the exit stores one row for the whole 40000 or one
    // for each partner.
    const Caso casos[] = {{"no shares", {}, {40000}},
                          {"two shares", {{1, 60, 24000}, {2, 40, 16000}}, {24000, 16000}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        General().Medianeria = c.socios.empty() ? 0 : 1;
        const int32_t id = entrada("1111AAA", 14000);
        db.Execute("DELETE FROM PESADA");
        mensajes.clear();
        eventos.registro.clear();
        socios(c.socios);
        n().Pantalla.OpMed = !c.socios.empty();
        // the outbox is locked by another station when the lines are delivered
        db.Execute("CREATE TRIGGER cerrojo BEFORE UPDATE ON ExportacionPendiente BEGIN "
                   "SELECT RAISE(ABORT, 'database is locked'); END");
        traer(id);
        ciclos(1);
        pl().pesar(54000);
        // One cycle for each share and two more: 2 without shares, 4 with two.
        ciclos(static_cast<int>(c.socios.size()) + 2);
        ciclos(2); // nothing more happens
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(transitos(), 0);
        const auto f = filas();
        ASSERT_EQ(f.size(), c.netos.size());
        for (size_t i = 0; i < f.size(); ++i)
            EXPECT_EQ(f[i][1], c.netos[i]);
        // The trigger aborts updates of the outbox but not inserts, so the lines are queued with
        // the exit and only their delivery fails.
        EXPECT_EQ(bandeja(), static_cast<int64_t>(c.netos.size()));
        EXPECT_EQ(lineas(), 0);
        ASSERT_GT(mensajes.count(), 0);
        EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(33));
        // The exit is reported once, though the delivery failed after it.
        EXPECT_EQ(eventos.progresos(), QStringList{"Progreso 0 3 "});
        // The lock is lifted before the next delivery, which must then write each queued line and
        // empty the outbox.
        db.Execute("DROP TRIGGER cerrojo");
        vaciar();
        // the next delivery takes them
        EXPECT_TRUE(n().EntregarExportaciones());
        EXPECT_EQ(lineas(), static_cast<qsizetype>(c.netos.size()));
        EXPECT_EQ(bandeja(), 0);
        // The file grows with each delivery; removed here, the next case counts its lines from 0.
        QFile::remove(dir.file("export.txt"));
    }
}

// ---- shares taken without the editor ------------------------------------------------------------

TEST_F(IntercaladasTest, AResumedExitWithoutTheEditorTakesWhatIsPending) {
    const int32_t id = entrada("1111AAA", 14000);
    socios({{1, 60, 24000}});
    n().Pantalla.OpMed = true;
    traer(id);
    ciclos(1);
    pl().pesar(54000);
    ciclos(2); // weighed and the editor: share 1 committed
    vista.editor = nullptr;
    ciclos(2); // the rest given up
    vaciar();
    ASSERT_EQ(pendiente(id), (std::vector<double>{16000, 40, 54000}));
    // The transit now names customer 2, so the row stored without the editor has a customer to go
    // to.
    db.Execute("UPDATE TRANSITO SET CODCLI = 2, NOMCLI = 'Socio 2', CLI_ST = 7");

    vista.llamadas.clear();
    n().Pantalla.OpMed = false;
    traer(id);
    // No weight is put on the platform: the exit weight of 54000 is already in the transit, and
    // two cycles are enough to finish.
    ciclos(2);
    EXPECT_TRUE(editores().isEmpty());
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(transitos(), 0);
    const auto f = filas();
    ASSERT_EQ(f.size(), 2u);
    // The row must hold the pending 16000 and 40%, not the whole net of 40000, or the first 24000
    // would be counted twice.
    EXPECT_EQ(f[1][1], 16000);
    EXPECT_EQ(f[1][2], 40);
    EXPECT_EQ(f[1][3], 2);
    EXPECT_EQ(lineas(), 2);
    vaciar();
}

TEST_F(IntercaladasTest, AOnePartnerShareWithoutTheEditorStoresTheWeighedNet) {
    const int32_t id = entrada("1111AAA", 14000);
    db.Execute("UPDATE TRANSITO SET CODCLI = 1, NOMCLI = 'Socio 1', CLI_ST = 7");
    n().Pantalla.OpMed = false;
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    // The steps of traer() are written out here because the live weight has to be refreshed
    // between loading the transit and beginning the exit.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    // the live weight when exit is pressed
    n().RefresPlataforma(true, false, false, 53990, 0);
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().ImprimirTicket = false;
    ciclos(1);
    pl().pesar(54000);
    ciclos(2);
    EXPECT_TRUE(editores().isEmpty());
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(transitos(), 0);
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0][1], 40000);
    EXPECT_EQ(f[0][2], 100);
    EXPECT_EQ(f[0][3], 1);
    vaciar();
}

// ---- numbers given at entry, one per share --------------------------------------------------------

TEST_F(IntercaladasTest, EveryShareOfATransitNumberedAtEntryHasANumberOfItsOwn) {
    // The number is given at the entry, so the transit already has one when its exit is split; two
    // shares using it would store two weighings under the same number.
    General().AsignarEnEntrada = true;
    General().IncrementarPartida = true;
    const int32_t id = entrada("1111AAA", 14000);
    socios({{1, 60, 24000}});
    n().Pantalla.OpMed = true;
    traer(id);
    ciclos(1);
    pl().pesar(54000);
    ciclos(2); // share 1 committed
    vista.editor = nullptr;
    ciclos(2); // the rest given up
    vaciar();
    ASSERT_EQ(pesadas(), 1);

    // The second partner takes the rest in a later exit, which needs no new weighing.
    socios({{2, 40, 16000}});
    n().Pantalla.OpMed = true; // the tick lasts one operation
    traer(id);
    ciclos(3);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(transitos(), 0);
    const auto f = filas();
    ASSERT_EQ(f.size(), 2u);
    // Share 1 uses the number given at entry, which here equals the transit's own; share 2 must
    // get another.
    EXPECT_EQ(f[0][0], id);
    EXPECT_NE(f[1][0], f[0][0]);
    // 24000 and 16000 make up the 40000 weighed, so no net is lost or stored twice between the two
    // exits.
    EXPECT_EQ(f[0][1] + f[1][1], 40000);
    vaciar();
}

} // namespace
