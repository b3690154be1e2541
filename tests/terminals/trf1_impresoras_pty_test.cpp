// The TRF1 carrying two printer records under the real operating screen: the entry tickets on
// one, the exit tickets on the other. An entry ticket the printer left unanswered is given up
// by the screen while its line still waits on the terminal, and the next vehicle's exit ticket
// starts meanwhile: each printer hears its own answers, so the exit is weighed and the next
// entry's ticket prints.
#include "trf1pantallapty.h"

namespace {

class TRF1ImpresorasPty : public TRF1PantallaPty {
protected:
    void SetUp() override {
        TRF1PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        CfgIndicadores()[1].TmOut_2 = 32000; // an unanswered line goes again every 32 s
        General().TiempoImprimir = 25;
        // nothing to key: the terminal's commands may wait behind a printer's line
        CfgIndicadores()[1].AsignarCodigos = std::nullopt;
        CfgImpresoras().assign(2, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 1;
        CfgImpresoras()[1].Indicador = 1;
        CfgPlataforma& p = CfgPlataformas()[0];
        for (size_t k = 1; k <= 2; ++k)
            p.ImprTicket[2][k] = trebuc::Variant(int16_t(1));
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0043', '5678XYZ', '5678-XYZ')");
        db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC, CODVEH, PES_ENT, NUMBAS) "
                   "VALUES (900, '5678XYZ', '0043', 30000, 1)");
        db.Close();
    }
};

TEST_F(TRF1ImpresorasPty, AnEntryTicketGivenUpLeavesTheExitPrinterItsOwnAnswers) {
    arrancar();
    // the entry's ticket finds the printer dumb: the screen gives the weighing up
    trf1.state().printerSilent = true;
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    trf1.state().card = "0042";
    // the terminal's commands wait behind the line: the dialogue is followed by its state
    WifTRF1* t = dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get());
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(hasta([&] { return t->EstadoDialogo() == DialogoTRF1::Error; }));
    ASSERT_TRUE(libre());
    EXPECT_EQ(t->Dialogo().Mensaje(), DialogoTRF1::MensajePapel);
    trf1.state().card.clear();
    pesar(0);
    ASSERT_TRUE(hasta([&] { return t->EstadoDialogo() == DialogoTRF1::Reposo; }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD'"), 0);
    mensajes.clear(); // the screen told the printing problem

    // the next vehicle's exit starts its ticket while the entry's line still waits
    pesar(14000);
    ASSERT_TRUE(hasta([&] { return t->EstadoDialogo() == DialogoTRF1::EsperaTarjeta; }));
    trf1.state().card = "0043";
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoImpresion; }));
    trf1.state().printerSilent = false;
    ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE MATRIC = '5678XYZ' AND PES_SAL = 14000"), 1);
    trf1.state().card.clear();
    pesar(0);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(libre());

    // the entry printer took its answer: the next entry's ticket prints
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    const qsizetype impresas = trf1.state().printed.size();
    trf1.state().card = "0042";
    ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] {
        return trf1.state().printed.mid(impresas).contains(
            QByteArray("PINMATRICULA 1234-BCD").leftJustified(27, ' '));
    }));
    trf1.state().card.clear();
    pesar(0);
    ASSERT_TRUE(libre());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD'"), 1);
    EXPECT_EQ(nivel(), 0);
    sinMensajesSalvoPerfil();
}

} // namespace
