// The self-service post as the pool creates it for model 5, on a real serial port: a
// pseudo-terminal with the simulated MBP-1 on its far side, and an owner that accepts the card
// and plays the operation's steps. Real time: every wait has a generous limit.
#include "compat/ports/portmap.h"
#include "devices/amoterminal.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "lineaprueba.h"
#include "pantallaposte.h"
#include "peer/ptypeer.h"
#include "peer/simulatedposte.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/waitfor.h"
#include "terminals/postemg.h"
#include "terminals/registroterminales.h"

namespace {

// Takes one unattended weighing from an empty platform to the vehicle's departure, with the
// simulated post answering over a pseudo-terminal. The test plays both vehicle and operation: it
// changes weight and card in the simulator's state and makes the permission and progress calls by
// hand. Each change waits for its display before the next one, because a new weight or card takes
// effect only when the driver reads the post again. The owner accepts every card and records it,
// which lets the station reach validation.
class Dueno : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    trebuc::Variant ControlExterno(const QString& tar, trebuc::Variant&) override {
        tarjetas << tar;
        return trebuc::Variant(true);
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override { return false; }
    trebuc::Variant FaseOrdenCarga(const QString&, int16_t) override { return trebuc::Variant(false); }
    QStringList tarjetas;
};

class PosteMgPtyTest : public IndicadorPtyTest {
protected:
    void SetUp() override {
        Literal::Catalogo().CargarTextosBase();
        CfgIndicador& c = indicadorEnPty(14, QStringLiteral("1200,N,8,1"), 5);
        c.Direccion = 1;
        c.Desatendido = 1;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        poste.state().delayMs = 5;
    }
    bool muestra(const QByteArray& lineas) {
        return IndicadorPtyTest::muestra(poste.state().displays, lineas);
    }

    SimulatedPoste poste;
    Dueno dueno;
};

TEST_F(PosteMgPtyTest, AnUnattendedWeighingAsThePostShowsIt) {
    auto* p = obtener<PosteMg>(poste.script());
    ASSERT_NE(p, nullptr) << "the pool creates the self-service post for model 5";
    p->ElAmo(&dueno);
    p->FreeRun(true);
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE")));

    // 60 is enough to count as a vehicle but falls short of the minimum, so the post complains of
    // the weight instead of asking for the card.
    poste.state().weight = 60;
    ASSERT_TRUE(muestra(pantalla("PESO INSUFICIENTE", "")));
    poste.state().weight = 1520;
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "APROXIME TARJETA")));
    poste.state().card = "0042";
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "VALIDANDO DATOS")));
    EXPECT_EQ(dueno.tarjetas, QStringList{QStringLiteral("0042")});

    // The argument carries the proposed answer in and the decision out. The start question gives 2
    // here because the post is set as unattended and the card has been accepted.
    int16_t ok = 1;
    p->AmoForm_PermisoParaVerificar(1, ok);
    EXPECT_EQ(ok, 2);
    datManiobra dat;
    ok = 1;
    p->AmoForm_PermisoManiobra(1, dat, ok);
    EXPECT_EQ(ok, 2);
    p->AmoForm_Progreso(FaseProgreso::Inicio, QString());
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "REGISTRANDO PESADA")));

    ImpresoraPrueba impresora;
    QStringList ticket{QStringLiteral("MATRICULA 1234-ABC"), QStringLiteral("NETO 1520 kg")};
    // Each answered line sends the next: ENTRADA, sent below, starts the chain, its answer sends
    // MATRICULA, the following one NETO, and once the list is empty the last answer asks for the
    // print check.
    impresora.alResponder = [&](int16_t) {
        if (!ticket.isEmpty())
            p->ImprimLin(3, ticket.takeFirst(), &impresora);
        else
            p->ConfirmarImpresion(&impresora);
    };
    p->ImprimLin(3, QStringLiteral("ENTRADA"), &impresora);
    ManiobraPrueba maniobra;
    // Ordered while the ticket is still being printed. Only the low digit of 0x35 reaches the
    // post, hence the single output 5.
    p->EnvioOrdenManiobra(0x35, &maniobra);
    ASSERT_TRUE(waitFor([&] { return !impresora.confirmaciones.isEmpty() && !maniobra.resultados.isEmpty(); },
                        kLimiteMs));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
    EXPECT_EQ(poste.state().printed, (QList<QByteArray>{"ENTRADA", "MATRICULA 1234-ABC", "NETO 1520 kg"}));
    EXPECT_EQ(poste.state().outputs, QList<int>{5});

    p->AmoForm_Progreso(FaseProgreso::Registrado, QString());
    ASSERT_TRUE(muestra(pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")));
    ASSERT_TRUE(waitFor([&] { return poste.state().resets > 0; }, kLimiteMs)) << "the card is reset";
    poste.state().weight = 0;
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE")));
    // Low weight takes the station from state 8 to 1, and only a further reading takes it to 0, so
    // the low-weight lines show between completion and rest.
    const QList<QByteArray>& d = poste.state().displays;
    EXPECT_EQ(d.at(d.size() - 2), pantalla("PESO INSUFICIENTE", "")) << "the vehicle leaving, then rest";
}

} // namespace
