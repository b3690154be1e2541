// The dosing post as the platform's only indicator under the real operating screen, with a load
// order in the database (a vehicle whose product is dosed elsewhere, mode 1): the card weighs
// the empty vehicle in and puts the order in phase 1; the loaded vehicle comes back, the same
// card weighs it out and the order is closed. Both tickets print on the post.
#include "pantallaterminalpty.h"
#include "peer/simulatedposte.h"
#include "terminals/dosifamg.h"

namespace {

class DosifaMgPantallaPty : public PantallaTerminalPty {
protected:
    void SetUp() override {
        PantallaTerminalPty::SetUp();
        if (HasFatalFailure()) return;
        General().UsoProducto = 1;
        terminal(0, 8, 0);
        poste.state().delayMs = 5;
        poste.state().zeros = 1; // in tens: the weights of a lorry
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD, DOSIFICAR, NUM_TOLVA, PESO_COLA) "
                   "VALUES (5, 'GRAVA', 1, 3, 300)");
        db.Execute("UPDATE VEHICU SET CODPRD = 5, NETOFINAL = 12000 WHERE CODVEH = '0042'");
        db.Close();
    }
    bool muestra(const char* l1, const char* l2) {
        return PantallaTerminalPty::muestra(poste.state().displays, lineas(l1, l2));
    }
    // Waits for the second line to be l2 under whatever first line.
    bool muestraDebajo(const char* l2) {
        const QList<QByteArray>& d = poste.state().displays;
        return hasta([&] { return !d.isEmpty() && d.last().mid(20) == QByteArray(l2).leftJustified(20, ' '); });
    }
    QString vistas() { return enTexto(poste.state().displays); }
    qint64 fase() { return cuenta("SELECT FASE FROM VEHICU WHERE CODVEH = '0042'"); }

    SimulatedPoste poste{true};
};

TEST_F(DosifaMgPantallaPty, ALoadOrderWeighedInAndOutByItsCard) {
    SimulatedPoste::State& s = poste.state();
    pty.peer().setScript(poste.script());
    pty.peer().start();
    pantalla();
    auto* post = dynamic_cast<DosifaMg*>(reserva.ObjetoIndicador(0).get());
    ASSERT_NE(post, nullptr);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());

    // in, empty: the tare, and the order in phase 1 while it loads elsewhere
    s.weight = 8000;
    ASSERT_TRUE(muestra("PESO ESTABLE", "APROXIME TARJETA")) << qPrintable(vistas());
    s.card = "0042";
    ASSERT_TRUE(muestraDebajo("DESPEJE PLATAFORMA")) << qPrintable(vistas());
    EXPECT_TRUE(poste.state().displays.contains(lineas("PESO ESTABLE", "REGISTRANDO TARA"))) << qPrintable(vistas());
    EXPECT_EQ(post->Estacion().estado, 19);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 8000"), 1);
    EXPECT_EQ(fase(), 1);
    ASSERT_TRUE(hasta([&] { return s.printed.size() >= 2 && s.printChecks >= 1; }));
    EXPECT_EQ(s.printed.value(0), QByteArray("TICKET"));
    EXPECT_TRUE(s.printed.value(1).startsWith("MATRICULA 1234-BCD")) << s.printed.value(1).constData();
    s.weight = 0;
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    // out, loaded: the order is closed once the vehicle has gone
    const qsizetype impresasEntrada = s.printed.size();
    s.weight = 20000;
    ASSERT_TRUE(muestra("PESO ESTABLE", "APROXIME TARJETA")) << qPrintable(vistas());
    s.card = "0042";
    ASSERT_TRUE(muestra("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")) << qPrintable(vistas());
    EXPECT_TRUE(poste.state().displays.contains(lineas("PESO ESTABLE", "REGISTRANDO PESADA")))
        << qPrintable(vistas());
    pesadaUnica(8000, 20000);
    ASSERT_TRUE(hasta([&] { return s.printed.size() >= impresasEntrada + 2; }))
        << "the exit ticket prints on the post too";
    EXPECT_TRUE(s.printed.at(impresasEntrada + 1).startsWith("MATRICULA 1234-BCD"))
        << s.printed.at(impresasEntrada + 1).constData();
    s.weight = 0;
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VEHICU WHERE CODVEH = '0042'"), 0) << "the load order is closed";
    EXPECT_EQ(s.badFrames, 0);
    sinMensajesSalvoPerfil();
}

} // namespace
