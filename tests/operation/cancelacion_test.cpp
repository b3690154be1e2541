/*
 * Drives the cancelling of an operation from each stage at which it can be pressed, and checks the
 * platform, the store and the reports to listeners together. An operation begins with
 * SeleccionarPlataforma and IniciarOperacion, or with the fixture's empezar; rows are then written
 * and Cancela, or a timeout, ends it. The row counts and nivel() show what was undone. Rows
 * confirmed by ConfirmarOperacion must survive later cancels, while unconfirmed ones must go.
 */
#include "devices/plataforma.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class CancelacionTest : public OperacionPrueba {
protected:
    int64_t pesadas() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM PESADA")); }
    int64_t transitos() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSITO")); }
    // A transit row added by the store inside the operation, as an entry's weighing does.
    void registrarTransito() {
        // A failed ASSERT in this helper returns from the helper only, so the calling test still
        // runs on.
        int32_t id = 0;
        ASSERT_EQ(n().Almacen.RegistroTransitoConIncremento(id), QString());
    }
    void registrarPesada() {
        int32_t numero = 0;
        ASSERT_EQ(n().Almacen.RegistroPesadasConIncremento(0, 0, numero), QString());
    }
};

TEST_F(CancelacionTest, ACancelBeforeWeighingReleasesAndRollsBackABegunOperation) {
    for (bool begun : {false, true}) {
        // Both passes share one fixture, so the log is emptied or the second pass would also see
        // the first one's report.
        eventos.registro.clear();
        ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
        if (begun) {
            ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaTara));
            registrarTransito();
        }
        n().Cancela();
        // The entry reads platform, progress phase and text; the trailing space stands before an
        // empty text.
        EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 7 "})) << begun;
        EXPECT_EQ(nivel(), 0) << begun;
        EXPECT_EQ(transitos(), 0) << begun;
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
        EXPECT_EQ(n().FaseOperacion, FaseOperacion::SinPlataforma);
        EXPECT_FALSE(plataformas[0].activa);
        EXPECT_TRUE(vista.llamadas.contains("PlataformaLiberada 0 1"));
        EXPECT_TRUE(vista.llamadas.contains("DescargarTeclado"));
        EXPECT_EQ(mensajes.count(), 0);
    }
}

TEST_F(CancelacionTest, WhileWeighingTheFirstPressOnlyArmsTheCancel) {
    for (int16_t fase : {FaseOperacion::EsperandoPeso, FaseOperacion::RegistrandoSalida,
                         FaseOperacion::EditandoMedianerias, FaseOperacion::EsperandoImpresion}) {
        eventos.registro.clear();
        empezar(TipoOperacion::Salida);
        registrarPesada();
        // The phase is set by hand, so each one is tested without driving the cycle to it.
        n().FaseOperacion = fase;
        n().Cancela();
        EXPECT_EQ(n().CancelarPendiente, 1);
        EXPECT_EQ(n().FaseOperacion, fase);
        EXPECT_EQ(nivel(), 1);
        // The log was cleared before empezar, so neither the start nor the first press may report
        // anything.
        EXPECT_TRUE(eventos.registro.isEmpty());
        // Only this second press rolls back and releases: the level goes from 1 to 0 and the
        // stored row disappears.
        n().Cancela();
        EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 7 "})) << fase;
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(pesadas(), 0);
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
        EXPECT_EQ(n().CancelarPendiente, 0);
    }
}

TEST_F(CancelacionTest, ACancelWhileTheVehicleLeavesEndsTheWait) {
    empezar(TipoOperacion::EntradaCarga);
    n().ConfirmarOperacion();
    n().FaseOperacion = FaseOperacion::EsperandoDespeje;
    plataformas[0].pesar(20000);
    n().Cancela();
    // With 20000 still on the platform, one press is enough here; the next cycle then reports
    // phase 4, not the 7 of a cancelled operation.
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Finalizando);
    n().CicloOperacion();
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 4 "}));
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
}

TEST_F(CancelacionTest, ACancelAfterACommittedExitLeavesTheWeighingStored) {
    empezar(TipoOperacion::Salida);
    registrarPesada();
    n().ConfirmarOperacion();
    n().FaseOperacion = FaseOperacion::EsperandoDespeje;
    n().Cancela();
    n().CicloOperacion();
    ASSERT_EQ(n().PlataformaEnOperacion, -1);
    ASSERT_EQ(pesadas(), 1);

    // Later cancels, first without an operation and then with one begun, must not reach back to
    // the committed row.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    n().Cancela();
    EXPECT_EQ(pesadas(), 1);
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().Cancela();
    EXPECT_EQ(pesadas(), 1);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(CancelacionTest, ACancelAfterACommittedShareKeepsThatShare) {
    empezar(TipoOperacion::Salida);
    registrarPesada();
    n().ConfirmarOperacion();
    // the next share's transaction
    n().Almacen.InicioTransaccion();
    registrarPesada();
    n().FaseOperacion = FaseOperacion::RegistrandoSalida;
    // Two presses are needed because RegistrandoSalida is a weighing phase. Of the two rows
    // written, only the second belongs to the open transaction, so one remains.
    n().Cancela();
    n().Cancela();
    EXPECT_EQ(pesadas(), 1);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(CancelacionTest, TheStoreIsBackToItsStartBeforeListenersHear) {
    enum Como { TiempoAgotado, CancelaPreparada, CancelaPesando, PeticionExterna };
    General().TiempoEstablidad = 1;
    for (Como como : {TiempoAgotado, CancelaPreparada, CancelaPesando, PeticionExterna}) {
        ASSERT_EQ(transitos(), 0);
        QString visto;
        // Reads the store from inside the notification, so a rollback done after the report would
        // show up as "nivel 1 transitos 1".
        eventos.alProgreso = [&](int16_t, int16_t id, const QString&) {
            visto = QStringLiteral("%1 nivel %2 transitos %3").arg(id).arg(nivel()).arg(transitos());
        };
        ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
        if (como == PeticionExterna) n().PeticionExterna = TipoOperacion::EntradaTara;
        ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaTara));
        registrarTransito();
        ASSERT_EQ(transitos(), 1);
        switch (como) {
        case CancelaPreparada:
            n().Cancela();
            break;
        case CancelaPesando:
            // One cycle takes the operation into weighing, where the first press only arms the
            // cancel.
            n().CicloOperacion();
            n().Cancela();
            n().Cancela();
            break;
        default:
            n().CicloOperacion();
            // The stability time is 1 second, so this lets it run out.
            segundos(1);
            break;
        }
        const int16_t id = como == CancelaPreparada || como == CancelaPesando ? 7 : 5;
        EXPECT_EQ(visto, QStringLiteral("%1 nivel 0 transitos 0").arg(id)) << como;
        // A platform still held would make the next pass fail to select it.
        if (n().PlataformaEnOperacion >= 0) n().LiberarPlataforma(true);
    }
}

TEST_F(CancelacionTest, ARemovableTransitIsWithdrawnWhenTheOperationIsGivenUp) {
    // Added before the operation begins, unlike the row of registrarTransito, and passed true as
    // second argument.
    int32_t id = 0;
    ASSERT_EQ(n().Almacen.RegistroTransitoConIncremento(id, true), QString());
    ASSERT_EQ(transitos(), 1);
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().Cancela();
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(CancelacionTest, AbandoningReplacesThePlatformNumberAndEmptiesTheBuffer) {
    empezar(TipoOperacion::EntradaCarga, 1);
    n().PesadaActual.IDent = Variant(int32_t(4));
    n().PesoPendiente = Variant(300.0);
    n().PorcentajePendiente = Variant(50.0);
    // The mark appears twice to show that every occurrence is replaced in the caller's own string;
    // platform index 1 is shown as 2.
    QString msg = QStringLiteral("#P: sin papel (#P)");
    n().AbandonarOperacion(msg, FaseProgreso::SinTicket);
    EXPECT_EQ(msg, QStringLiteral("2: sin papel (2)"));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, msg);
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 1 6 2: sin papel (2)"}));
    EXPECT_TRUE(n().PesadaActual.IDent.isEmpty());
    EXPECT_TRUE(n().PesoPendiente.isEmpty());
    EXPECT_TRUE(n().PorcentajePendiente.isEmpty());
    // Abandoning clears the weighing data but keeps the platform, so it must be released
    // separately.
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    n().LiberarPlataforma(true);
}

} // namespace
