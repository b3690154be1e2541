// The self-service post as its platform's only indicator on a pseudo-terminal: the platform's
// entry ticket prints on the post and is checked, the manoeuvre switches the post's outputs with
// the platform's states, and an owner plays the operating screen's automatic start.
#include "devices/clsmanio.h"
#include "pantallaposte.h"
#include "peer/simulatedposte.h"
#include "plataformapty.h"
#include "terminals/postemg.h"

namespace {

class PosteMgPlataformaPty : public PlataformaPtyTest {
protected:
    void SetUp() override {
        PlataformaPtyTest::SetUp();
        lineaPty(0, kPuerto, pty, QStringLiteral("9600,N,8,1"));
        CfgIndicador& c = terminal(0, 5, 0);
        c.Direccion = 1;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgManiobras().assign(1, CfgManiobra{});
        CfgManiobras()[0].Indicador = 0;
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SalidaManiobra = 0;
        p.EstadosManiobra = QList<int32_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
        FabricaDispositivos::RegistrarManiobra(
            [](ReservaDispositivos& r) { return std::make_unique<clsManio>(r); });
        poste.state().delayMs = 5;
    }
    bool muestra(const QByteArray& esperado) {
        return PlataformaPtyTest::muestra(poste.state().displays, esperado);
    }
    QString vistas() { return enTexto(poste.state().displays); }
    bool salidas(const QList<int>& esperadas) {
        return waitFor(
            [&] {
                plataforma->Tic();
                return poste.state().outputs == esperadas;
            },
            kLimiteMs);
    }

    static constexpr int16_t kPuerto = 45;
    PtyPeer pty;
    SimulatedPoste poste;
};

TEST_F(PosteMgPlataformaPty, AnUnattendedEntryWithItsTicketAndOutputsOnThePost) {
    SimulatedPoste::State& s = poste.state();
    pty.peer().setScript(poste.script());
    pty.peer().start();
    activar();
    ASSERT_NE(dynamic_cast<PosteMg*>(reserva->ObjetoIndicador(0).get()), nullptr);

    // 1 to 3: at rest, the vehicle on, its card
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE"))) << qPrintable(vistas());
    s.weight = 1520;
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "APROXIME TARJETA"))) << qPrintable(vistas());
    EXPECT_EQ(plataforma->Peso(), 1520.0f) << "the post's weight is the platform's";
    s.card = "0042";
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "VALIDANDO DATOS"))) << qPrintable(vistas());
    EXPECT_EQ(pantallaPrueba.peticiones, QStringList{"ControlExterno 0042 0"});

    // 4: the automatic start
    ASSERT_TRUE(arranqueAutomatico());
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "REGISTRANDO PESADA"))) << qPrintable(vistas());

    // 5: the ticket on the post, then its check
    ASSERT_TRUE(imprimirEntrada());
    EXPECT_EQ(plataforma->ResultImp(), FaseImpresion::Impreso);
    ASSERT_FALSE(s.printed.isEmpty());
    EXPECT_TRUE(s.printed.first().startsWith("PESADA 000007")) << s.printed.first().constData();
    EXPECT_EQ(s.printChecks, 1);

    // 6: recorded, the card reset; the vehicle leaves and the end goes straight back to rest
    plataforma->ElAmo_Progreso(0, FaseProgreso::Registrado, QString());
    ASSERT_TRUE(muestra(pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"))) << qPrintable(vistas());
    ASSERT_TRUE(waitFor([&] { return s.resets > 0 && s.card.isEmpty(); }, kLimiteMs));
    s.weight = 0;
    plataforma->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE"))) << qPrintable(vistas());
    EXPECT_EQ(s.displays,
              (QList<QByteArray>{
                  pantalla("BASCULA", "LIBRE"), pantalla("PESO ESTABLE", "APROXIME TARJETA"),
                  pantalla("PESO ESTABLE", "VALIDANDO DATOS"), pantalla("PESO ESTABLE", "REGISTRANDO PESADA"),
                  pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"), pantalla("BASCULA", "LIBRE")}))
        << qPrintable(vistas());

    // the low digit of each state's order: at rest, registering, clearing, after, at rest again
    EXPECT_TRUE(salidas({1, 3, 4, 5, 1})) << qPrintable([&] {
        QStringList l;
        for (int v : s.outputs)
            l << QString::number(v);
        return l.join(u',');
    }());
    EXPECT_EQ(s.badFrames, 0);
}

} // namespace
