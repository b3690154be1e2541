// The BI-7000 driver step by step: the test plays the line (every exchange on the continuous
// queue) and looks at each frame the driver puts on it.
#include "compat/trebuc/codec1252.h"
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "lineaprueba.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/virtualclock.h"
#include "terminals/epel_bi7000.h"
#include "terminals/registroterminales.h"
#include "terminals/tramabi7000.h"

namespace {

using trebuc::Variant;

// The byte the driver opens each cycle with for terminal 1, the Direccion that SetUp gives. A
// terminal with nothing to tell sends the same byte back; a card or a print result comes as a
// frame in its place.
const QByteArray kDireccion("\xa1");
// Goes both ways: the driver sends it after a good frame, and the terminal sends it after taking a
// display or print line.
const QByteArray kAck("\x06");
// Written out byte by byte, not built with trama(), so a mistake in the frame builder cannot hide
// in both sides of the comparison.
const QByteArray kPeso("\x02$24\x03");

// Builds with the driver's own ComponerTrama, so the tests that compare with it check letter, data
// and order, not the framing itself. The data passes through CP1252 both ways, which lets control
// bytes such as 0x17 travel as text.
QByteArray trama(char letra, const QByteArray& datos = {}) {
    return trebuc::Cp1252::encode(TramaBI7000::ComponerTrama(QChar(letra), trebuc::Cp1252::decode(datos)));
}
// Both lines go in one frame, each padded to 20: "HOLA" gets 16 blanks, so the second line starts
// at character 21. A longer text would not be cut and would shift the second line.
QByteArray pantalla(const char* l1, const char* l2) {
    return trama('D', QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' '));
}
// The status character starts at 32 and adds 32 for stable and 8 for zero: stable alone is 64,
// stable at zero is 72. The weight must come already padded to seven characters, with a decimal
// comma, as in "  980,0".
QByteArray peso(const QByteArray& siete, bool estable, bool cero = false) {
    return trama('T', QByteArray(1, char(32 + (estable ? 32 : 0) + (cero ? 8 : 0))) + ' ' + siete);
}

// An owner that also answers as the operating screen, for the tests where a card has to be
// validated. Peso() stays at 0 while those tests reach "PESO ESTABLE", so the station goes by the
// weight in the frames.
class Plataforma : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    // Keeps each card asked about, so a test can check both the number and that it was asked once;
    // the second argument is left as it came.
    Variant ControlExterno(const QString& tar, Variant&) override {
        tarjetas << tar;
        return Variant(aceptar);
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override { return false; }
    Variant FaseOrdenCarga(const QString&, int16_t) override { return Variant(false); }
    bool aceptar = true;
    QStringList tarjetas;
};

class EpelBI7000Test : public TerminalTest {
protected:
    // General() and the indicator settings are global, so the former is copied here and put back
    // in TearDown. A test that needs other settings changes them before it activates the driver.
    void SetUp() override {
        TerminalTest::SetUp();
        reloj.install();
        Literal::Catalogo().CargarTextosBase();
        general = General();
        CfgIndicador& c = CfgIndicadores()[0];
        c.Direccion = 1;
        c.Desatendido = 1;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
    }
    // The driver refers to the pool, the clock and the test's owners, so it goes first, while they
    // still exist.
    void TearDown() override {
        t.reset();
        General() = general;
        TerminalTest::TearDown();
    }
    // Leaves the first address byte at the head of the queue. A second call in the same test
    // destroys the earlier driver, so references from the first call must not be used afterwards.
    epel_BI7000& activar(AmoIndicador* amo) {
        t = std::make_unique<epel_BI7000>(reserva, &reloj);
        t->WhoAmI(0, true);
        t->ElAmo(amo);
        t->FreeRun(true);
        return *t;
    }
    // The question now at the head of the continuous queue.
    QByteArray cabeza() const { return linea->cabeza2(); }
    // Completes the exchange at the head, and the driver queues its next one before this returns.
    // Empty bytes with result 0 complete an acknowledgement, which waits for no answer.
    void contestar(const QByteArray& rx, int16_t res = 0) { linea->responder2(rx, res); }
    // One idle cycle answering the weight request with w; returns the request the driver sent
    // after its address was answered.
    QByteArray cicloDePeso(const QByteArray& w) {
        EXPECT_EQ(cabeza(), kDireccion);
        contestar(kDireccion);
        const QByteArray pedido = cabeza();
        // A waiting request takes the weight's turn in the cycle. It stays unanswered at the head
        // for the caller, and w is not used.
        if (pedido != kPeso) return pedido;
        contestar(w);
        EXPECT_EQ(cabeza(), kAck);
        contestar({});
        return pedido;
    }
    // Cycles until no request is waiting, each acknowledged, the weight asked answered with w;
    // the requests in order.
    QList<QByteArray> servirPeticiones(const QByteArray& w) {
        QList<QByteArray> r;
        // Each cycle carries one request or one weight, so the limit only stops a driver that
        // never runs out of requests.
        for (int n = 0; n < 10; ++n) {
            EXPECT_EQ(cabeza(), kDireccion);
            contestar(kDireccion);
            if (cabeza() == kPeso) {
                contestar(w);
                contestar({});
                // Looked at only after a weight, because the weight itself can raise a display.
                // From rest, an empty platform may take three cycles: weight, the rest lines,
                // weight again.
                if (t->Pendiente(epel_BI7000::Visor) == 0 && t->Pendiente(epel_BI7000::Renglon) == 0 &&
                    t->Pendiente(epel_BI7000::FinTicket) == 0)
                    return r;
                continue;
            }
            r << cabeza();
            contestar(kAck);
        }
        return r;
    }

    ConfigGeneral general;
    VirtualClock reloj;
    Plataforma plataforma;
    // Built by each test, not by SetUp, so that settings changed first are the ones the driver
    // starts with.
    std::unique_ptr<epel_BI7000> t;
};

TEST_F(EpelBI7000Test, TheFactoryMakesItByItsClassName) {
    RegistrarTerminales();
    auto d = FabricaDispositivos::CrearIndicador(QStringLiteral("epel_BI7000"), reserva);
    // The cast shows which class was made; a pointer that is merely not null would not.
    EXPECT_NE(dynamic_cast<epel_BI7000*>(d.get()), nullptr);
    FabricaDispositivos::Restablecer();
}

// The whole cycle is address, weight request, weight frame, acknowledgement, and then the address
// again.
TEST_F(EpelBI7000Test, AnIdleCycleAsksTheWeightAndAcknowledgesIt) {
    epel_BI7000& b = activar(&amo);
    EXPECT_TRUE(b.Peso().isNull());
    EXPECT_FALSE(b.Tarjeta().isNull()) << "the card is text, never Null";
    EXPECT_EQ(b.Tarjeta().toString(), QString());
    ASSERT_EQ(cabeza(), kDireccion);
    EXPECT_EQ(linea->cola2.first().espera, 500);
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), kPeso);
    contestar(peso(" 1234,5", true));
    EXPECT_EQ(cabeza(), kAck);
    EXPECT_EQ(linea->cola2.first().espera, 0);
    // The link state is reported before the weight, and the comma of " 1234,5" has become a
    // decimal point.
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 1 0 0 1234.5 0"}));
    EXPECT_FLOAT_EQ(b.Peso().toDouble(), 1234.5f);
    contestar({});
    EXPECT_EQ(cabeza(), kDireccion) << "the next cycle starts at once";
    EXPECT_EQ(b.EstadoEnlace(), epel_BI7000::Direccionado);
}

// Result 7 stands for an answer that came but does not check, 6 for no answer. Either one ends the
// cycle without an acknowledgement, and the next starts with the address.
TEST_F(EpelBI7000Test, GarbageAndLineErrorsEndTheCycleWithAnError) {
    epel_BI7000& b = activar(&amo);
    cicloDePeso(peso("  980,0", true));
    servirPeticiones(peso("  980,0", true)); // the station's display
    amo.tomar();
    contestar(kDireccion);
    contestar("\x02T 980,0ZZ\x03"); // the weight answer does not check
    EXPECT_EQ(amo.tomar(), QStringList{"E 0 7"});
    EXPECT_TRUE(b.Peso().isNull()) << "no weight left standing";
    EXPECT_EQ(cabeza(), kDireccion);
    contestar("\xa2"); // another terminal's byte, no frame
    EXPECT_EQ(amo.tomar(), QStringList{"E 0 7"});
    contestar({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.tomar(), QStringList{"E 0 6"});
    EXPECT_EQ(cabeza(), kDireccion);
}

TEST_F(EpelBI7000Test, RequestsGoInOrderAndAreSentFourTimesAtMost) {
    epel_BI7000& b = activar(&amo);
    ImpresoraPrueba impresora;
    // Asked before the display on purpose: the order on the line is by kind of request, not by
    // time of asking.
    b.ImprimLin(3, QStringLiteral("NETO 1520"), &impresora);
    b.Display(QStringLiteral("HOLA"), QStringLiteral("ADIOS"));
    contestar(kDireccion);
    EXPECT_EQ(cabeza(), pantalla("HOLA", "ADIOS")) << "the display goes first";
    EXPECT_EQ(linea->cola2.first().largo, 1);
    contestar(kAck);
    EXPECT_EQ(cabeza(), kDireccion);
    contestar(kDireccion);
    EXPECT_EQ(cabeza(), trama('L', "NETO 1520"));
    contestar(kAck);
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});

    // the same lines again are not sent
    b.Display(QStringLiteral("HOLA"), QStringLiteral("ADIOS"));
    EXPECT_EQ(b.Pendiente(epel_BI7000::Visor), 0);

    b.ImprimLin(3, QStringLiteral("TOTAL"), &impresora);
    amo.tomar();
    contestar(kDireccion);
    // Cleared after the first sending, so the list holds only the repeats: three of them, which
    // with the first make four.
    linea->reescritas.clear();
    contestar("\x15"); // not ACK
    contestar({}, CodigoResultado::SinRespuesta);
    contestar("x");
    EXPECT_EQ(linea->reescritas,
              QStringList(3, TramaBI7000::ComponerTrama(QChar(u'L'), QStringLiteral("TOTAL"))));
    EXPECT_EQ(linea->cola2.first().espera, 1500) << "resent with the second time-out";
    contestar("y");
    // The line is given up with the result of the last try, 7 for a wrong byte, although one of
    // the earlier tries had ended in silence.
    EXPECT_EQ(impresora.renglones, (QList<int16_t>{0, 7}));
    // Four failed tries give only two reports: the silence as 6, then a single 7 for the wrong
    // bytes.
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 6", "E 0 7"}));
    EXPECT_EQ(cabeza(), kDireccion);
    EXPECT_EQ(b.Pendiente(epel_BI7000::Renglon), 0);
}

// An acknowledged end of ticket only means that the terminal took the line. The outcome is a later
// 'B' frame in answer to an address byte: "N" gives the printer 24 and "S" gives 0.
TEST_F(EpelBI7000Test, CardAndPrintResultFrames) {
    epel_BI7000& b = activar(&amo);
    contestar(trama('A', "0042"));
    EXPECT_EQ(b.Tarjeta().toString(), QStringLiteral("0042"));
    EXPECT_EQ(cabeza(), kAck);
    contestar({});

    ImpresoraPrueba impresora;
    b.ConfirmarImpresion(&impresora);
    contestar(kDireccion);
    EXPECT_EQ(cabeza(), trama('L', "M\x17"));
    contestar(kAck);
    EXPECT_TRUE(impresora.confirmaciones.isEmpty()) << "the result comes later";
    contestar(trama('B', "N"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{24});
    EXPECT_TRUE(b.ImpresionFallida());
    contestar({});
    b.ConfirmarImpresion(&impresora);
    // The end of ticket goes first because the rest lines are not asked for until a weight has
    // been read.
    EXPECT_EQ(servirPeticiones(peso("    0,0", true, true)),
              (QList<QByteArray>{trama('L', "M\x17"), pantalla("BASCULA", "LIBRE")}));
    contestar(trama('B', "S"));
    EXPECT_EQ(impresora.confirmaciones, (QList<int16_t>{24, 0}));
    EXPECT_FALSE(b.ImpresionFallida());
}

// A print result goes to the printer whose end of ticket it answers: the terminal telling it
// again (its acknowledgement lost), or answering the station's own check, reaches nobody, and
// the next ticket's printer still hears its line and then its own result.
class EpelBI7000Resultado : public EpelBI7000Test, public ::testing::WithParamInterface<bool> {};

TEST_P(EpelBI7000Resultado, APrintResultReachesOnlyThePrinterWhoseEndOfTicketItAnswers) {
    const bool delPuesto = GetParam(); // the first end of ticket is the station's own check
    epel_BI7000& b = activar(&amo);
    b.ElAmo(nullptr);
    ImpresoraPrueba anterior, siguiente;
    b.ConfirmarImpresion(delPuesto ? nullptr : &anterior);
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), trama('L', "M\x17"));
    contestar(kAck);
    // With a printer, the result is told once here and the "N" below is a repeat. With the
    // station's check, that "N" is its first and only result.
    if (!delPuesto) {
        contestar(trama('B', "N"));
        EXPECT_EQ(anterior.confirmaciones, QList<int16_t>{24});
        contestar({}); // the acknowledgement is lost: the terminal tells it again below
    }
    // the next ticket starts before that result comes (again)
    b.ImprimLin(3, QStringLiteral("NETO 1520"), &siguiente);
    ASSERT_EQ(cabeza(), kDireccion);
    contestar(trama('B', "N"));
    // The failure is noted even though no printer is told of it.
    EXPECT_TRUE(b.ImpresionFallida());
    EXPECT_EQ(cabeza(), kAck);
    contestar({});
    EXPECT_TRUE(siguiente.confirmaciones.isEmpty()) << "nobody of this ticket asked for it";
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), trama('L', "NETO 1520"));
    contestar(kAck);
    EXPECT_EQ(siguiente.renglones, QList<int16_t>{0}) << "the line's answer reaches its printer";
    b.ConfirmarImpresion(&siguiente);
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), trama('L', "M\x17"));
    contestar(kAck);
    EXPECT_TRUE(siguiente.confirmaciones.isEmpty()) << "the result comes later";
    contestar(trama('B', "S"));
    EXPECT_EQ(siguiente.confirmaciones, QList<int16_t>{0});
    EXPECT_FALSE(b.ImpresionFallida());
    // One confirmation and not two: the repeated "N" did not reach the earlier printer again.
    EXPECT_EQ(anterior.confirmaciones.size(), delPuesto ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(PrimerFin, EpelBI7000Resultado, ::testing::Bool());

// The station's own check asked while a printer's end of ticket waits to go does not take its
// place: the printer hears the result.
TEST_F(EpelBI7000Test, TheStationsCheckLeavesAWaitingEndOfTicketItsPrinter) {
    epel_BI7000& b = activar(&amo);
    b.ElAmo(nullptr);
    ImpresoraPrueba impresora;
    b.ConfirmarImpresion(&impresora);
    // Were the null to replace the waiting printer, the "S" below would reach nobody.
    b.ConfirmarImpresion(nullptr);
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), trama('L', "M\x17"));
    contestar(kAck);
    contestar(trama('B', "S"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
}

// First sending and three repeats, all in silence. The 6 arrives as a confirmation and not as a
// line's result, though both kinds travel in an 'L' frame.
TEST_F(EpelBI7000Test, AnEndOfTicketGivenUpAnswersItsPrinter) {
    epel_BI7000& b = activar(&amo);
    b.ElAmo(nullptr);
    ImpresoraPrueba impresora;
    b.ConfirmarImpresion(&impresora);
    contestar(kDireccion);
    for (int n = 0; n < 4; ++n)
        contestar({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{6});
}

TEST_F(EpelBI7000Test, AStopEndsTheCycleAndARequestInFlightWaits) {
    epel_BI7000& b = activar(&amo);
    ImpresoraPrueba impresora;
    b.ImprimLin(3, QStringLiteral("A"), &impresora);
    contestar(kDireccion);
    // Stopping does not withdraw the exchange on the line; the cycle ends when its answer comes.
    // As "x" is no acknowledgement, the line would otherwise be sent again at once.
    b.FreeRun(false);
    contestar("x");
    EXPECT_EQ(b.EstadoEnlace(), epel_BI7000::Parada);
    EXPECT_TRUE(linea->cola2.isEmpty());
    EXPECT_EQ(b.Pendiente(epel_BI7000::Renglon), 1) << "back to waiting";
    EXPECT_TRUE(impresora.renglones.isEmpty());
    b.FreeRun(true);
    EXPECT_EQ(servirPeticiones(peso("    0,0", true, true)),
              (QList<QByteArray>{trama('L', "A"), pantalla("BASCULA", "LIBRE")}));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});

    // a start in the middle of a cycle leaves the cycle as it is
    contestar(kDireccion);
    // A second start must not queue another address byte, or two cycles would run over each other.
    b.FreeRun(true);
    EXPECT_EQ(cabeza(), kPeso);
    EXPECT_EQ(b.EstadoEnlace(), epel_BI7000::PesoPedido);
}

TEST_F(EpelBI7000Test, ADeactivatedDriverAnswersWhatItHoldsAndGoes) {
    epel_BI7000& b = activar(&amo);
    ImpresoraPrueba impresora;
    b.ImprimLin(3, QStringLiteral("A"), &impresora);
    // Deactivated with a line still held: the driver becomes a zombie only once that line is
    // answered, and then starts no new cycle.
    b.WhoAmI(0, false);
    EXPECT_FALSE(b.Zombi());
    contestar(kDireccion);
    contestar(kAck); // the print line went and was taken
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    EXPECT_TRUE(b.Zombi());
    EXPECT_TRUE(linea->cola2.isEmpty());
    EXPECT_TRUE(amo.tomar().isEmpty()) << "a deactivated driver reports nothing";

    epel_BI7000& c = activar(&amo);
    c.ConfirmarImpresion(&impresora);
    c.WhoAmI(0, false);
    contestar({}, CodigoResultado::SinRespuesta);
    // The silence met the address byte, before the end of ticket had gone out, so its printer
    // hears 14 and not the 6 of a line tried in vain.
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{14});
    EXPECT_TRUE(c.Zombi());
}

TEST_F(EpelBI7000Test, TheStationRunsWithTheCardEmptiedInPlaceOfAReset) {
    // The two weights used fall on either side of both limits: 0 is below 20 and 150, 1520 above
    // them.
    General().PesoMinimo = 150;
    General().PesoDetectar = 20;
    epel_BI7000& b = activar(&plataforma);
    const QByteArray vacia = peso("    0,0", true, true);
    const QByteArray cargada = peso(" 1520,0", true);
    cicloDePeso(vacia);
    EXPECT_EQ(servirPeticiones(vacia), QList<QByteArray>{pantalla("BASCULA", "LIBRE")});
    cicloDePeso(cargada);
    EXPECT_EQ(servirPeticiones(cargada), QList<QByteArray>{pantalla("PESO ESTABLE", "APROXIME TARJETA")});
    contestar(trama('A', "0042")); // the card, answering the address byte
    EXPECT_EQ(cabeza(), kAck);
    contestar({});
    EXPECT_EQ(plataforma.tarjetas, QStringList{"0042"});
    EXPECT_EQ(b.Estacion().estado, 6);
    EXPECT_EQ(servirPeticiones(cargada), QList<QByteArray>{pantalla("PESO ESTABLE", "VALIDANDO DATOS")});

    int16_t ok = 1;
    b.AmoForm_PermisoParaVerificar(1, ok);
    // The argument goes in as 1 and comes back as 2 when granted; a refusal turns it into 0.
    EXPECT_EQ(ok, 2);
    b.AmoForm_Progreso(3, QString()); // registered
    EXPECT_EQ(servirPeticiones(cargada), QList<QByteArray>{pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")});
    EXPECT_EQ(b.Tarjeta().toString(), QString()) << "the card is emptied, nothing asked of the terminal";
    // the vehicle gone: short of the detection weight the rest lines overtake the lines of state 1
    EXPECT_EQ(servirPeticiones(vacia), QList<QByteArray>{pantalla("BASCULA", "LIBRE")});
}

TEST_F(EpelBI7000Test, VerificationRefusedWhenNotUnattended) {
    CfgIndicadores()[0].Desatendido = 0;
    epel_BI7000& b = activar(&plataforma);
    const QByteArray cargada = peso(" 1520,0", true);
    cicloDePeso(cargada);
    servirPeticiones(cargada);
    contestar(trama('A', "0042"));
    contestar({});
    ASSERT_EQ(b.Estacion().estado, 6);
    int16_t ok = 1;
    b.AmoForm_PermisoParaVerificar(1, ok);
    EXPECT_EQ(ok, 0);
    // No cycle runs between the card and the refusal, yet both screens go out in order: the error
    // does not overwrite the validating lines.
    EXPECT_EQ(servirPeticiones(cargada),
              (QList<QByteArray>{pantalla("PESO ESTABLE", "VALIDANDO DATOS"), pantalla("ERROR", "DATOS NO VALIDOS")}));
}

TEST_F(EpelBI7000Test, LinesNotTakenOrLostInAnOutageAreShownAgain) {
    activar(&amo);
    const QByteArray vacia = peso("    0,0", true, true);
    const QList<QByteArray> reposo{pantalla("BASCULA", "LIBRE")};
    cicloDePeso(vacia);
    contestar(kDireccion);
    ASSERT_EQ(cabeza(), reposo.first());
    for (int i = 0; i < 4; ++i)
        contestar("\x15"); // never acknowledged
    // Unlike a print line, which is dropped after four tries, a display the terminal never took is
    // asked for again.
    EXPECT_EQ(servirPeticiones(vacia), reposo) << "not taken: asked again";
    EXPECT_TRUE(servirPeticiones(vacia).isEmpty()) << "taken: nothing more";
    // switched off a while, then answering again from blank
    contestar({}, CodigoResultado::SinRespuesta);
    contestar({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(servirPeticiones(vacia), reposo);
    EXPECT_TRUE(servirPeticiones(vacia).isEmpty());
}

TEST_F(EpelBI7000Test, NewLinesAskedWhileADisplayIsOnItsWayGoNext) {
    epel_BI7000& b = activar(&amo);
    b.Display(QStringLiteral("UNO"), QString());
    contestar(kDireccion);
    EXPECT_EQ(cabeza(), pantalla("UNO", ""));
    // The acknowledgement that follows belongs to "UNO"; it must not clear the request for "DOS".
    b.Display(QStringLiteral("DOS"), QString());
    contestar(kAck);
    contestar(kDireccion);
    EXPECT_EQ(cabeza(), pantalla("DOS", ""));
}

TEST_F(EpelBI7000Test, WithoutALineAPrinterHearsAtOnce) {
    CfgIndicadores()[0].Canal = -1;
    // Built by hand, without owner or start, since there is no line to run cycles on.
    t = std::make_unique<epel_BI7000>(reserva, &reloj);
    t->WhoAmI(0, true);
    ImpresoraPrueba impresora;
    t->ImprimLin(3, QStringLiteral("A"), &impresora);
    EXPECT_TRUE(impresora.renglones.isEmpty()) << "never inside the request";
    // The answer waits for the clock, so the printer is not called back while still inside its own
    // ImprimLin.
    reloj.runDue();
    EXPECT_EQ(impresora.renglones, QList<int16_t>{14});
}

} // namespace
