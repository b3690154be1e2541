/*
 * Runs entries, exits, split loads and ticket reprints step by step on a test platform and checks
 * what they leave in TRANSITO and PESADA, in the export text file and in the reported progress. A
 * test starts an operation, puts a weight on the platform, advances with ciclos and looks at the
 * phase, the row counts and the transaction level between steps. An entry leaves a transit row,
 * which an exit loads back to the screen and removes once the load is fully written. Level 0 means
 * that no transaction is left open, so it shows where a commit or rollback has happened.
 */
#include "compat/trebuc/utilidades.h"
#include "devices/plataforma.h"
#include "support/operacionprueba.h"

#include <QFile>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

class PesadasTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().TiempoImprimir = 5;
        General().FicheroTexto = true;
        General().NombreTexto = dir.file("export.txt");
    }
    PlataformaPrueba& pl() { return plataformas[0]; }

    // The exit of transit id begun and weighed at bruto (the shares editor opens next).
    void salida(int32_t id, float bruto, bool ticket = false) {
        ASSERT_TRUE(n().Almacen.ActivarTransito(id));
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        n().TransitoAPantalla(rs);
        rs.Close();
        empezar(TipoOperacion::Salida);
        n().ImprimirTicket = ticket;
        // One step runs before the weight is put on and the next one takes it. The exit then
        // stands at RegistrandoSalida, or at EditandoMedianerias when shares are in use.
        ciclos(1);
        pl().pesar(bruto);
        ciclos(1);
    }
    int64_t pesadas() { return cuenta("SELECT COUNT(*) FROM PESADA"); }
    int64_t transitos() { return cuenta("SELECT COUNT(*) FROM TRANSITO"); }
    int64_t bandeja() { return cuenta("SELECT COUNT(*) FROM ExportacionPendiente"); }
    QList<QByteArray> lineas() {
        QByteArray b;
        Utilidades::LeeBytes(dir.file("export.txt"), b);
        // A final newline makes split return an empty last piece. Dropping the empty ones leaves
        // one entry per exported line, so two lines count as 2 and not 3.
        QList<QByteArray> l = b.split('\n');
        l.removeAll(QByteArray());
        return l;
    }
    QStringList progresos() { return eventos.progresos(); }
    // The text expected for platform 0: the progress id, a blank and then the message, if there is
    // one. A failed ticket is therefore progreso(6) followed by the message text.
    static QString progreso(int id) { return QStringLiteral("Progreso 0 %1 ").arg(id); }
};

TEST_F(PesadasTest, AnEntryWithoutTicketIsCommittedInTheStepThatTakesItsWeight) {
    empezar(TipoOperacion::EntradaTara);
    n().ImprimirTicket = false;
    n().Pantalla.setTexto(Campo::Matri, "1234BCD");
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoPeso);
    // the listener sees the transit already committed
    eventos.alProgreso = [&](int16_t, int16_t id, const QString&) {
        // Another id reaches the same listener when the platform is emptied, so the checks are
        // tied to this one. They run inside the step: a commit made after the notice would fail
        // them.
        if (id == FaseProgreso::Registrado) {
            EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
            EXPECT_EQ(nivel(), 0);
            EXPECT_EQ(transitos(), 1);
        }
    };
    pl().pesar(14000);
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(progresos(), QStringList{progreso(3)});
    EXPECT_EQ(nivel(), 0);

    // still on the platform at the minimum: it waits
    pl().pesar(static_cast<float>(General().PesoMinimo));
    ciclos(3);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    vaciar();
    EXPECT_EQ(progresos(), (QStringList{progreso(3), progreso(4)}));
    EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(transitos(), 1);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(PesadasTest, AnEntryWithTicketIsWrittenOnlyOnceItPrinted) {
    struct Caso {
        const char* nombre;
        int16_t resultado; // -1: no result before the wait runs out
        bool escrita;
    };
    const Caso casos[] = {{"printed", FaseImpresion::Impreso, true},
                          {"failed", FaseImpresion::FalloEntrada, false},
                          {"no answer", -1, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        eventos.registro.clear();
        mensajes.clear();
        db.Execute("DELETE FROM TRANSITO");
        empezar(TipoOperacion::EntradaCarga);
        n().Pantalla.setTexto(Campo::Matri, "1234BCD");
        ciclos(1);
        // Set before the weight, so the step that sends the ticket finds it still printing and not
        // the result the case before left behind.
        pl().resultImp = FaseImpresion::ImprimiendoEntrada;
        // the terminals hear of the ticket before it is handed over
        size_t tickets = 0;
        eventos.alProgreso = [&](int16_t, int16_t id, const QString&) {
            // Counts the tickets at the moment of the notice. With none handed over yet it stores
            // 0, and after the step there is 1, so 0 = 1 - 1 shows that the notice came first.
            if (id == FaseProgreso::Ticket) tickets = pl().tickets.size();
        };
        pl().pesar(30000);
        ciclos(1);
        EXPECT_EQ(tickets, pl().tickets.size() - 1);
        EXPECT_EQ(pl().tickets.back().tipo, 1);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
        ciclos(3);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
        if (c.resultado >= 0) {
            pl().resultImp = c.resultado;
            ciclos(1);
        } else {
            segundos(General().TiempoImprimir);
        }
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(transitos(), c.escrita ? 1 : 0);
        if (c.escrita) {
            EXPECT_EQ(progresos(), (QStringList{progreso(2), progreso(3)}));
            vaciar();
        } else {
            ASSERT_EQ(mensajes.count(), 1);
            // Text 24 carries the platform number in place of #P, counted from 1, so platform 0
            // appears as 1.
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(24).replace("#P", "1"));
            EXPECT_EQ(progresos(), (QStringList{progreso(2), progreso(6) + mensajes.last().texto}));
            EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
            // After a failure the phase is Preparada and the platform is still held, so it is
            // released by hand; in the printed case vaciar has already ended the operation.
            n().LiberarPlataforma(true);
        }
        // The listener captured tickets by reference, a variable of this pass of the loop. It must
        // be gone before the pass ends, or a later notice would write to a dead variable.
        eventos.alProgreso = nullptr;
        pl().tickets.clear();
    }
}

// Net is gross minus the transit's entry weight, 54000 - 14000 = 40000, recorded as 100 percent
// because there are no shares. The step that writes the row also removes the transit and sends the
// line to the export file.
TEST_F(PesadasTest, AnExitWithoutSharesIsNumberedAfterTheHighestAndExported) {
    const int32_t id = entrada("1234BCD", 14000);
    // a number stored ahead of the counter
    General().Partida = 7;
    // The counter stands at 7 while a stored row already holds 500. The new number must be one
    // above the highest stored, 501, so that it cannot repeat an existing one.
    db.Execute("INSERT INTO PESADA (NUMPES) VALUES (500)");
    eventos.registro.clear();
    salida(id, 54000);
    EXPECT_EQ(n().FaseOperacion, Fase::RegistrandoSalida);
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(transitos(), 0);
    dao::Recordset r =
        db.OpenRecordset("SELECT NUMPES, NETOM, PORCEN FROM PESADA WHERE NUMPES <> 500", dao::dbOpenSnapshot);
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Value(0).toLong(), 501);
    EXPECT_EQ(r.Value(1).toDouble(), 40000);
    EXPECT_EQ(r.Value(2).toLong(), 100);
    r.Close();
    // the line went to the file with the commit, not later
    EXPECT_EQ(lineas().size(), 1);
    EXPECT_EQ(bandeja(), 0);
    vaciar();
    EXPECT_EQ(progresos(), (QStringList{progreso(3), progreso(4)}));
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(PesadasTest, ASplitLoadWritesOneRowPerShare) {
    for (bool incrementar : {false, true}) {
        SCOPED_TRACE(incrementar);
        General().Medianeria = 1;
        General().IncrementarPartida = incrementar;
        const int32_t id = entrada(incrementar ? "2222BCD" : "1111BCD", 14000);
        // Rows of the pass before stay in PESADA and their lines in the file, so both are counted
        // from here: antes is 0 in the first pass and 2 in the second.
        const int64_t antes = pesadas();
        eventos.registro.clear();
        // Customer, percentage and kilos of the shares: 60 and 40 percent of the 40000 net give
        // 24000 and 16000. The rows read back below must match these.
        socios({{1, 60, 24000}, {2, 40, 16000}});
        n().Pantalla.OpMed = true;
        salida(id, 54000);
        EXPECT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);
        ciclos(1); // the editor
        EXPECT_EQ(n().FaseOperacion, Fase::RegistrandoSalida);
        ciclos(1); // first share: committed, the transit kept for the second
        EXPECT_EQ(n().FaseOperacion, Fase::RegistrandoSalida);
        EXPECT_EQ(nivel(), 1); // the next share's transaction
        EXPECT_EQ(pesadas(), antes + 1);
        EXPECT_EQ(transitos(), 1);
        EXPECT_EQ(lineas().size(), antes + 1);
        EXPECT_TRUE(progresos().isEmpty());
        ciclos(1); // second share
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(transitos(), 0);
        EXPECT_EQ(lineas().size(), antes + 2);
        // Newest first: filas[0] is the second share and filas[1] the first. In the second pass
        // older rows follow, hence the stop at two.
        dao::Recordset r = db.OpenRecordset(
            QStringLiteral("SELECT NUMPES, NETOM, PORCEN, CODCLI FROM PESADA ORDER BY ID DESC"),
            dao::dbOpenSnapshot);
        std::vector<std::array<double, 4>> filas;
        for (int i = 0; i < 2 && !r.Eof(); ++i, r.MoveNext())
            filas.push_back(
                {r.Value(0).toDouble(), r.Value(1).toDouble(), r.Value(2).toDouble(), r.Value(3).toDouble()});
        r.Close();
        ASSERT_EQ(filas.size(), 2u);
        EXPECT_EQ(filas[1][1], 24000);
        EXPECT_EQ(filas[1][2], 60);
        EXPECT_EQ(filas[1][3], 1);
        EXPECT_EQ(filas[0][1], 16000);
        EXPECT_EQ(filas[0][2], 40);
        EXPECT_EQ(filas[0][3], 2);
        EXPECT_EQ(filas[0][0] != filas[1][0], incrementar);
        vaciar();
        EXPECT_EQ(progresos(), (QStringList{progreso(3), progreso(4)}));
    }
    EXPECT_EQ(mensajes.count(), 0);
}

// With 60 percent given and 40 still pending, an editor accepted without a new row cannot finish
// the exit, so the phase stays and the editor is opened once per step.
TEST_F(PesadasTest, AnEditorWithEveryRowWrittenOpensAgainAtEveryStep) {
    General().Medianeria = 1;
    const int32_t id = entrada("1234BCD", 14000);
    socios({{1, 60, 24000}});
    n().Pantalla.OpMed = true;
    salida(id, 54000);
    ciclos(2); // editor, then the first share
    ASSERT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);
    // the editor now adds nothing: the only row is written
    vista.editor = [](TablaMedias&, int16_t&) { return true; };
    vista.llamadas.clear();
    ciclos(3);
    EXPECT_EQ(vista.llamadas.filter("EditarMedias").size(), 3);
    // What is left after the first share: 40000 - 24000 = 16000 kilos and 100 - 60 = 40 percent,
    // with the full net last.
    EXPECT_EQ(vista.llamadas.filter("EditarMedias").last(), "EditarMedias 1 16000 40 40000");
    EXPECT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);
    // Cancelling drops the transaction open for the next share. The first share was committed on
    // its own, so its row survives.
    n().Cancela();
    n().Cancela();
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(pesadas(), 1);
}

TEST_F(PesadasTest, SharesGivenUpKeepWhatIsPendingInTheTransitAndAResumedExitTakesANewNumber) {
    General().Medianeria = 1;
    const int32_t id = entrada("1234BCD", 14000);
    const int32_t otro = entrada("5678XYZ", 10000);
    eventos.registro.clear();
    socios({{1, 60, 24000}});
    n().Pantalla.OpMed = true;
    salida(id, 54000);
    ciclos(2);              // editor, first share committed
    vista.editor = nullptr; // cancelled
    // Cancel to the question: the editor again at the next step
    mensajes.answer(RespuestaMensaje::Cancelar);
    ciclos(1);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              Literal::ObtenerTexto(25) + Literal::ObtenerTexto(26) + Literal::ObtenerTexto(27));
    EXPECT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);
    EXPECT_EQ(nivel(), 1);
    ciclos(1); // OK this time
    EXPECT_EQ(mensajes.count(), 2);
    EXPECT_EQ(n().FaseOperacion, Fase::Finalizando);
    EXPECT_EQ(nivel(), 0);
    ciclos(1);
    EXPECT_EQ(progresos(), QStringList{progreso(4)});
    EXPECT_EQ(pesadas(), 1);
    // The transit stays with the pending 16000 kilos and 40 percent and with the gross of 54000,
    // which lets the exit be resumed without weighing.
    dao::Recordset t = db.OpenRecordset(
        QStringLiteral("SELECT FALTAKG, FALTAPC, PSALIDA FROM TRANSITO WHERE IDENTI = %1").arg(id),
        dao::dbOpenSnapshot);
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(t.Value(0).toDouble(), 16000);
    EXPECT_EQ(t.Value(1).toDouble(), 40);
    EXPECT_EQ(t.Value(2).toDouble(), 54000);
    t.Close();
    const int32_t primero =
        db.OpenRecordset("SELECT NUMPES FROM PESADA", dao::dbOpenSnapshot).Value(0).toLong();

    // another vehicle leaves meanwhile, without shares
    General().Medianeria = 0;
    salida(otro, 30000);
    ciclos(1);
    vaciar();
    ASSERT_EQ(pesadas(), 2);
    General().Medianeria = 1;

    // the rest of the first one: no weighing, a number of its own
    socios({{2, 40, 16000}});
    n().Pantalla.OpMed = true;
    // salida() is not used because it weighs the vehicle. Here the platform reads 0 and one step
    // leads straight to the editor, since the gross is already stored in the transit.
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    empezar(TipoOperacion::Salida);
    n().ImprimirTicket = false;
    pl().pesar(0);
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);
    ciclos(2);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT NUMPES) FROM PESADA"), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PESADA WHERE NUMPES = %1").arg(primero)), 1);
    // The two parts add up to the whole net again: 24000 + 16000 = 40000.
    EXPECT_EQ(cuenta("SELECT SUM(NETOM) FROM PESADA WHERE CODCLI IN (1, 2)"), 40000);
    EXPECT_EQ(lineas().size(), 3);
    vaciar();
}

TEST_F(PesadasTest, AnExitTicketIsWaitedForBeforeTheExitIsWritten) {
    const int32_t id = entrada("1234BCD", 14000);
    eventos.registro.clear();
    pl().resultImp = FaseImpresion::ImprimiendoSalida;
    salida(id, 54000, true);
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoImpresion);
    EXPECT_EQ(pl().tickets.back().tipo, 2);
    ciclos(2);
    EXPECT_EQ(transitos(), 1);
    pl().resultImp = FaseImpresion::Impreso;
    ciclos(1);
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(pesadas(), 1);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(progresos(), (QStringList{progreso(2), progreso(3)}));
    vaciar();
}

// A reprint weighs nothing and reports no progress. Printed, failed or unanswered, it ends in the
// same state: platform given back, no operation, no open transaction. The message appears in the
// two cases without a printed ticket.
TEST_F(PesadasTest, AReprintCommitsOnlyOncePrintedAndEndsOnFailureOrSilence) {
    struct Caso {
        const char* nombre;
        int16_t resultado; // -1: no answer within the wait
        bool fallo;
    };
    const Caso casos[] = {{"printed", FaseImpresion::Impreso, false},
                          {"failed", FaseImpresion::FalloSalida, true},
                          {"no answer", -1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.clear();
        plataformas.soltadas.clear();
        ASSERT_TRUE(n().TomarPlataformaReimpresion(0));
        n().PesadaActual.NmPes = Variant(int32_t(12));
        n().PesadaActual.stnp = 7;
        ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::ReimpresionSalida));
        pl().resultImp = FaseImpresion::ImprimiendoSalida;
        ciclos(1);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoReimpresion);
        EXPECT_EQ(pl().tickets.back().tipo, 2);
        ciclos(2);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoReimpresion);
        if (c.resultado >= 0) {
            pl().resultImp = c.resultado;
            ciclos(1);
        } else {
            segundos(General().TiempoImprimir);
        }
        EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
        EXPECT_EQ(n().PlataformaReimpresion, -1);
        EXPECT_EQ(n().OperacionEnCurso, 0);
        EXPECT_EQ(plataformas.soltadas, std::vector<int16_t>{0});
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(mensajes.count(), c.fallo ? 1 : 0);
        if (c.fallo) {
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(24).replace("#P", "1"));
        }
        EXPECT_TRUE(eventos.progresos().isEmpty());
    }
}

// A trigger makes the database refuse one statement at a time. Entries and exits insert their row
// first and update it afterwards, so both points are tried. Whichever fails, nothing of the
// weighing may remain and the end is reported once.
TEST_F(PesadasTest, AWeighingTheStoreRefusesIsRolledBackAndEndsOnce) {
    struct Caso {
        const char* nombre;
        bool entrada;
        const char* disparador;
        int16_t peticion;
    };
    const Caso casos[] = {
        {"transit number", true, "BEFORE INSERT ON TRANSITO", 0},
        {"transit save", true, "BEFORE UPDATE ON TRANSITO", 0},
        {"share number", false, "BEFORE INSERT ON PESADA", 0},
        {"row update", false, "BEFORE UPDATE ON PESADA", 0},
        {"row update, outside request", false, "BEFORE UPDATE ON PESADA", 1},
    };
    General().Medianeria = 0;
    // Stored before any trigger exists. Its transit is the single row expected in each case, and
    // the refused exits must leave it fit for the next one.
    const int32_t id = entrada("1234BCD", 14000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.clear();
        eventos.registro.clear();
        // RAISE(ABORT) makes SQLite undo the statement but leaves the surrounding transaction
        // open. The rollback has to come from the operation, which the level checked below
        // confirms.
        db.Execute(QStringLiteral("CREATE TRIGGER rechazo %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                       .arg(c.disparador));
        if (c.entrada) {
            empezar(TipoOperacion::EntradaTara);
            n().ImprimirTicket = false;
            n().Pantalla.setTexto(Campo::Matri, "9999ZZZ");
            n().PeticionExterna = c.peticion;
            ciclos(1);
            pl().pesar(12000);
        } else {
            salida(id, 54000);
            n().PeticionExterna = c.peticion;
        }
        ciclos(3);
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(mensajes.count(), c.peticion == 0 ? 1 : 0);
        const QStringList p = progresos();
        ASSERT_EQ(p.size(), 1);
        EXPECT_TRUE(p[0].startsWith(progreso(7))) << p[0].toStdString();
        EXPECT_EQ(transitos(), 1);
        EXPECT_EQ(pesadas(), 0);
        EXPECT_TRUE(lineas().isEmpty());
        EXPECT_EQ(bandeja(), 0);
        EXPECT_EQ(n().OperacionEnCurso, 0);
        // An outside request ends without a message and frees the platform by itself. Without one,
        // the operation shows a message, returns to Preparada and keeps the platform.
        if (c.peticion == 0) {
            EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
            n().LiberarPlataforma(true);
        } else {
            EXPECT_EQ(n().PlataformaEnOperacion, -1);
        }
        db.Execute("DROP TRIGGER rechazo");
    }
    // the transit refused nothing of its own: it leaves whole afterwards
    salida(id, 54000);
    ciclos(1);
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(pesadas(), 1);
    vaciar();
}

TEST_F(PesadasTest, APlateAlreadyInTransitRefusedOnSaveLeavesNoSecondTransit) {
    entrada("1234BCD", 14000);
    db.Execute("CREATE UNIQUE INDEX unica ON TRANSITO (MATRIC)");
    eventos.registro.clear();
    empezar(TipoOperacion::EntradaTara);
    n().ImprimirTicket = false;
    n().Pantalla.setTexto(Campo::Matri, "1234BCD");
    ciclos(1);
    pl().pesar(15000);
    ciclos(1);
    // The refused entry gets one message and a notice 7 without text. Its own row is rolled back,
    // which leaves the first transit alone in the table.
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(progresos(), QStringList{progreso(7)});
    EXPECT_EQ(transitos(), 1);
    EXPECT_EQ(nivel(), 0);
    n().LiberarPlataforma(true);
}

} // namespace
