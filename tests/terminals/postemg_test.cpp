// The self-service post: its station logic on its own, then the driver behind a test line on a
// virtual clock, with a platform that answers the card as the test says.
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "lineaprueba.h"
#include "peer/simulatedposte.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/virtualclock.h"
#include "terminals/postemg.h"
#include "terminals/registroterminales.h"

namespace {

using EstacionPoste::Estado;

// Checks the self-service post at two levels. The station's functions take a state, a reading or
// an operation step, and the time, and return the next state, so tables of cases cover them
// without a line. The driver tests put PosteMg behind a test line with two queues: a reading
// answered on the second makes the driver queue commands on the first, which are answered until
// none is left and then compared byte for byte. Time moves there only when a test advances the
// virtual clock. The global settings the fixture writes are put back after each test.
QByteArray respuesta(char letra, const QByteArray& extra = {}) {
    return QByteArray("\x02"
                      "0") +
           letra + extra + '\x03';
}

// ---- the station on its own ------------------------------------------------------------------

TEST(EstacionPosteTest, TransitionsByStateReadingAndClock) {
    // Minimum weight first, then detection weight. The minimum is inclusive: the rows with 150
    // reach state 2 from state 1, while 149 falls back from 2 to 1.
    const EstacionPoste::Umbrales u{150, 20};
    // Each row is one call: the state before, the reading and the time, then the expected state
    // and requests. A card already present when the weight arrives leads to state 3, to be reset,
    // while one presented in state 2 asks for a consultation and leaves the state alone, since the
    // platform's answer decides it. State 4 ends only when its time is up and the card is gone.
    struct Caso {
        int16_t estado;
        float peso;
        const char* tarjeta;
        qint64 ahora; // the deadline was set at 1000
        bool fallida;
        int16_t nuevo;
        bool consultar;
        bool confirmar;
    } casos[] = {
        {0, 10, "", 1000, false, 0, false, false},    {0, 25, "", 1000, false, 1, false, false},
        {0, 200, "", 1000, false, 2, false, false},   {0, 200, "77", 1000, false, 3, false, false},
        {1, 19, "", 1000, false, 0, false, false},    {1, 25, "", 1000, false, 1, false, false},
        {1, 150, "", 1000, false, 2, false, false},   {1, 150, "77", 1000, false, 3, false, false},
        {2, 149, "77", 1000, false, 1, false, false}, {2, 200, "", 1000, false, 2, false, false},
        {2, 200, "77", 1000, false, 2, true, false},  {3, 100, "77", 1000, false, 1, false, false},
        {3, 200, "77", 1000, false, 3, false, false}, {3, 200, "", 1000, false, 2, false, false},
        {4, 200, "", 3999, false, 4, false, false},   {4, 100, "", 3999, false, 4, false, false},
        {4, 200, "", 4000, false, 2, false, false},   {4, 100, "", 4000, false, 1, false, false},
        {4, 200, "77", 4000, false, 4, false, false}, {5, 200, "", 3999, false, 5, false, false},
        {5, 200, "", 4000, false, 2, false, false},   {6, 0, "", 9000, false, 6, false, false},
        {7, 0, "77", 9000, false, 7, false, false},   {8, 200, "", 9000, false, 8, false, false},
        {8, 100, "", 9000, false, 1, false, false},   {9, 100, "", 3999, true, 9, false, false},
        {9, 100, "", 4000, true, 9, false, true},     {9, 100, "", 1000, false, 1, false, false},
        {9, 200, "", 1000, false, 2, false, false},   {9, 200, "77", 1000, false, 3, false, false},
    };
    for (const Caso& c : casos) {
        // The deadline field holds the moment the wait began, not its end. With 1000 here, a
        // reading at 3999 is 2999 ms in and still waits, and one at 4000 has completed the 3 s.
        const Estado e{c.estado, 1, 1000};
        // The last argument says whether the latest print check failed. It matters in state 9:
        // while true the station stays there and asks for a check every 3 s, and once false it
        // leaves on the next reading without waiting for the deadline, to 1, 2 or 3 by weight and
        // card.
        const EstacionPoste::Paso p = EstacionPoste::Transicion(
            e, {c.peso, true, QString::fromLatin1(c.tarjeta), c.ahora}, u, c.fallida);
        const QString caso = QStringLiteral("state %1, %2 kg, card '%3', at %4")
                                 .arg(c.estado)
                                 .arg(double(c.peso))
                                 .arg(QString::fromLatin1(c.tarjeta))
                                 .arg(c.ahora);
        EXPECT_EQ(p.nuevo.estado, c.nuevo) << qPrintable(caso);
        EXPECT_EQ(p.consultar, c.consultar) << qPrintable(caso);
        EXPECT_EQ(p.confirmar, c.confirmar) << qPrintable(caso);
        // A check restarts the wait from its own time. Without that, each reading after the first
        // 3 s would ask for another check.
        if (c.confirmar) {
            EXPECT_EQ(p.nuevo.plazo, c.ahora) << "the next check is 3 s after this one";
        }
    }
}

TEST(EstacionPosteTest, DeadlinesAreElapsedTimeEvenAcrossLargeClockValues) {
    // Starts 1000 ms short of the 32-bit maximum, so both times tested lie beyond it, by 1999 and
    // 2000 ms. Arithmetic narrowed to 32 bits would overflow here.
    const qint64 inicio = std::numeric_limits<int32_t>::max() - 1000;
    EXPECT_FALSE(EstacionPoste::Vencido(inicio, inicio + 2999));
    EXPECT_TRUE(EstacionPoste::Vencido(inicio, inicio + 3000));
}

TEST(EstacionPosteTest, OperationStepsMoveTheStation) {
    // The same step can lead to different states: step 1 without text goes to 7, but with text it
    // is a refusal, state 4 with message 1. Step 5 also ends in state 4, with message 2, so the
    // message tells the two errors apart.
    struct Caso {
        int16_t id;
        const char* msg;
        int16_t estado; // -1: no change
        int16_t mensaje;
        // True where the step starts a timed wait, so the deadline must be the time passed in,
        // 5000; otherwise it must be 0.
        bool plazo;
    } casos[] = {
        {1, "", 7, 0, false},  {1, "FALTA CLIENTE", 4, 1, true},
        {2, "", -1, 0, false}, {3, "", 8, 0, false},
        {4, "", 1, 0, false},  {5, "", 4, 2, true},
        {6, "", 9, 0, true},   {7, "", 5, 0, true},
        {8, "", -1, 0, false},
    };
    for (const Caso& c : casos) {
        const auto r = EstacionPoste::Progreso(Estado{6, 0, 0}, c.id, QString::fromLatin1(c.msg), 5000);
        // An empty result means the step does not concern the station, which is different from a
        // step that returns the same state. Steps 2 and 8 are of this kind.
        if (c.estado < 0) {
            EXPECT_FALSE(r.has_value()) << c.id;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.id;
        EXPECT_EQ(r->estado, c.estado) << c.id;
        // Rows with message 0 leave the message unchecked.
        if (c.mensaje) {
            EXPECT_EQ(r->mensaje, c.mensaje) << c.id;
        }
        EXPECT_EQ(r->plazo, c.plazo ? 5000 : 0) << c.id;
    }
}

// ---- the driver ------------------------------------------------------------------------------

// A platform as the post sees it: the card's answer and what happens inside the call.
class PlataformaPoste : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    // Keeps the card, then runs the hook before answering, so a test can call back into the driver
    // while its consultation is still open.
    trebuc::Variant ControlExterno(const QString& tar, trebuc::Variant& msk) override {
        tarjetas << tar;
        EXPECT_TRUE(msk.isEmpty());
        if (alConsultar) alConsultar();
        return respuesta;
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override { return false; }
    trebuc::Variant FaseOrdenCarga(const QString&, int16_t) override { return trebuc::Variant(false); }

    trebuc::Variant respuesta = trebuc::Variant(true);
    // Empty by default, which makes the consultation a plain answer.
    std::function<void()> alConsultar;
    QStringList tarjetas;
};

class PosteMgTest : public TerminalTest {
protected:
    // The texts are loaded because the displays are compared with their real wording. The
    // thresholds match those of the station table: a vehicle is detected from about 20 and may
    // weigh from 150.
    void SetUp() override {
        TerminalTest::SetUp();
        Literal::Catalogo().CargarTextosBase();
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = 5;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        c.Desatendido = 1;
    }
    // The general settings are global, so the thresholds must not reach the next test.
    void TearDown() override {
        General() = ConfigGeneral{};
        TerminalTest::TearDown();
    }
    // Replaces any earlier driver, so each row of a table starts from a fresh station; a reference
    // kept from a previous call is dangling afterwards. The owner is attached before the readings
    // start.
    PosteMg& activar() {
        poste = std::make_unique<PosteMg>(reserva, &reloj);
        poste->WhoAmI(0, true);
        poste->ElAmo(&plataforma);
        poste->FreeRun(true);
        return *poste;
    }
    // One poll answered with this reading; the commands it caused, each answered well.
    QList<QByteArray> leer(int peso, const char* tarjeta = "", bool estable = true) {
        // Built anew for each reading, so nothing carries over: a test that wants the card still
        // held must pass it again.
        SimulatedPoste::State s;
        s.weight = peso;
        s.stable = estable;
        s.card = tarjeta;
        linea->responder2(SimulatedPoste::record(s));
        return atender();
    }
    // Answers the commands one by one until the queue is empty, including those queued as a result
    // of an earlier answer, then takes the frames sent since the last call. The argument is the
    // result of print checks: "0" is printed, "1" is not.
    QList<QByteArray> atender(const QByteArray& resultadoConfirmacion = "0") {
        while (!linea->cola1.isEmpty()) {
            // A command is the start byte, '1' and then its letter, so the letter is at index 2.
            // The reply must repeat it, and only command 4 carries a result byte.
            const char letra = linea->cabeza1().at(2);
            linea->responder1(respuesta(letra, letra == '4' ? resultadoConfirmacion : QByteArray()));
        }
        return linea->tomarEnviadas();
    }
    // Both lines are padded to 20 characters and sent as one block of 40, followed by its
    // checksum. Padding does not cut, so a longer text would give a frame of another length.
    static QByteArray display(const char* l1, const char* l2) {
        const QByteArray d = QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' ');
        // The literal is split because a hexadecimal escape takes every hex digit that follows:
        // "\x0211" would not be the start byte and two ones.
        return "\x02"
               "11" +
               d + SimulatedPoste::checksum(d) + '\x03';
    }
    static QByteArray orden(char letra) { return QByteArray("\x02") + '1' + letra + '\x03'; }

    VirtualClock reloj;
    PlataformaPoste plataforma;
    std::unique_ptr<PosteMg> poste;
};

TEST_F(PosteMgTest, AVehicleArrivingIsPromptedAndASteadyStateSendsNothing) {
    PosteMg& p = activar();
    EXPECT_EQ(leer(0), QList<QByteArray>{display("BASCULA", "LIBRE")});
    EXPECT_EQ(leer(5), QList<QByteArray>{}) << "the same lines are not sent again";
    EXPECT_EQ(leer(25), QList<QByteArray>{display("PESO INSUFICIENTE", "")});
    EXPECT_EQ(p.Estacion().estado, 1);
    // An unstable weight already moves the station on to the card prompt; only the first line
    // differs. The next reading, now stable, changes that line and so sends the whole display
    // again.
    EXPECT_EQ(leer(200, "", false), QList<QByteArray>{display("PESO INESTABLE", "APROXIME TARJETA")});
    EXPECT_EQ(leer(200), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
    EXPECT_EQ(leer(200), QList<QByteArray>{});
    EXPECT_EQ(p.Estacion().estado, 2);
    EXPECT_TRUE(plataforma.tarjetas.isEmpty());
}

TEST_F(PosteMgTest, ACardHeldBeforeTheVehicleWasWeighedIsResetFirst) {
    PosteMg& p = activar();
    // At 25 the vehicle is detected but below the minimum, so the card is only noted. At 200 it
    // leads to state 3 and a reset instead of a consultation.
    leer(25, "0042");
    EXPECT_EQ(leer(200, "0042"), QList<QByteArray>{orden('3')});
    EXPECT_EQ(p.Estacion().estado, 3);
    EXPECT_EQ(leer(200, "0042"), QList<QByteArray>{orden('3')}) << "the post still reads it: reset again";
    // Only a reading without the card ends the resets; the customer is then asked to present it
    // afresh.
    EXPECT_EQ(leer(200), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
    EXPECT_EQ(p.Estacion().estado, 2);
    EXPECT_TRUE(plataforma.tarjetas.isEmpty()) << "an old card is never handed to the platform";
}

TEST_F(PosteMgTest, TheCardIsHandedToThePlatformAndItsAnswerAloneDecides) {
    struct Caso {
        const char* nombre;
        trebuc::Variant respuesta;
        // A progress step made by the platform inside the consultation. Step 1 alone would put the
        // station in state 7, but the rows expect 6 or 4, because the answer is applied after it.
        int16_t progresoDentro; // 0 none
        int16_t estado;
    } casos[] = {
        {"true", trebuc::Variant(true), 0, 6},
        {"true, data accepted inside", trebuc::Variant(true), 1, 6},
        {"false", trebuc::Variant(false), 0, 4},
        {"false, data accepted inside", trebuc::Variant(false), 1, 4},
        {"Null", trebuc::Variant::null(), 0, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosteMg& p = activar();
        plataforma.tarjetas.clear();
        plataforma.respuesta = c.respuesta;
        plataforma.alConsultar = [&] {
            if (c.progresoDentro) p.AmoForm_Progreso(c.progresoDentro, QString());
        };
        // A reading without a card comes first to reach state 2. Starting with the card present
        // would lead to state 3 and the platform would not be consulted.
        leer(200);
        const QList<QByteArray> enviadas = leer(200, "0042");
        EXPECT_EQ(plataforma.tarjetas, QStringList{QStringLiteral("0042")});
        EXPECT_EQ(p.Estacion().estado, c.estado);
        if (c.estado == 6) {
            EXPECT_EQ(enviadas, QList<QByteArray>{display("PESO ESTABLE", "VALIDANDO DATOS")});
            continue;
        }
        // A refusal resets the card before showing the error, and a Null answer counts as one.
        EXPECT_EQ(enviadas, (QList<QByteArray>{orden('3'), display("ERROR", "DATOS NO VALIDOS")}));
        // The error stays for 3 s: nothing is sent after 2999 ms, and one more millisecond brings
        // the prompt back. These readings have no card, since a card still held would keep the
        // error up.
        reloj.advance(2999);
        EXPECT_EQ(leer(200), QList<QByteArray>{});
        EXPECT_EQ(p.Estacion().estado, 4);
        reloj.advance(1);
        EXPECT_EQ(leer(200), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
        EXPECT_EQ(plataforma.tarjetas.size(), 1);
    }
}

TEST_F(PosteMgTest, ARefusedVehicleThatLeftGoesBackToTheLowWeightPrompt) {
    PosteMg& p = activar();
    plataforma.respuesta = trebuc::Variant(false);
    leer(200);
    leer(200, "0042");
    // Once the 3 s are over the weight decides: 60 is below the minimum of 150, so the station
    // returns to state 1 and not to the card prompt.
    reloj.advance(3000);
    EXPECT_EQ(leer(60), QList<QByteArray>{display("PESO INSUFICIENTE", "")});
    EXPECT_EQ(p.Estacion().estado, 1);
}

TEST_F(PosteMgTest, OperationStepsShowOnTheNextReading) {
    struct Caso {
        int16_t id;
        const char* msg;
        int16_t estado;
        QList<QByteArray> enviadas;
    } casos[] = {
        {1, "", 7, {display("PESO ESTABLE", "REGISTRANDO PESADA")}},
        {1, "FALTA CLIENTE", 4, {orden('3'), display("ERROR", "DATOS NO VALIDOS")}},
        {3, "", 8, {orden('3'), display("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")}},
        {4, "", 3, {orden('3')}}, // 1, then at once the card still read is reset
        {5, "", 4, {orden('3'), display("ERROR", "DEMASIADO INESTABLE")}},
        {7, "", 5, {orden('3'), display("PROCESO INTERRUMPIDO", "")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        PosteMg& p = activar();
        // The two readings take the station to state 6, the point from which the operation's steps
        // are tried.
        leer(200);
        leer(200, "0042");
        ASSERT_EQ(p.Estacion().estado, 6);
        p.AmoForm_Progreso(c.id, QString::fromLatin1(c.msg));
        // The card is still being read on purpose, to show which steps reset it: starting the
        // registration leaves it alone, while the other rows send the reset before any display.
        EXPECT_EQ(leer(200, "0042"), c.enviadas);
        EXPECT_EQ(p.Estacion().estado, c.estado);
    }
}

TEST_F(PosteMgTest, ATicketNotPrintedIsCheckedEveryThreeSecondsUntilItPrints) {
    PosteMg& p = activar();
    leer(200);
    ImpresoraPrueba impresora;
    p.ConfirmarImpresion(&impresora);
    // The failed check is what holds the station in state 9 later on; with a good one it would
    // leave on the next reading.
    atender("1");
    ASSERT_EQ(impresora.confirmaciones, QList<int16_t>{CodigoResultado::ImpresionFallida});
    p.AmoForm_Progreso(FaseProgreso::SinTicket, QString());
    EXPECT_EQ(leer(200), QList<QByteArray>{display("ERROR", "NO QUEDA PAPEL")});
    reloj.advance(2999);
    EXPECT_EQ(leer(200), QList<QByteArray>{});
    reloj.advance(1);
    // Answered directly and not through leer, which would also answer the resulting check, and as
    // printed. This way the order can be seen first and its result chosen afterwards.
    linea->responder2(SimulatedPoste::record(SimulatedPoste::State{}));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden('4')});
    atender("1"); // still no paper
    // The 3 s count again from the last check, so the second one is due 3000 ms after it and not
    // earlier.
    reloj.advance(2999);
    EXPECT_EQ(leer(200), QList<QByteArray>{});
    reloj.advance(1);
    linea->responder2(SimulatedPoste::record(SimulatedPoste::State{}));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden('4')});
    atender("0");
    EXPECT_EQ(impresora.confirmaciones.size(), 1) << "the checks have no owner";
    // The good check only clears the failure; the station leaves state 9 on this reading, by its
    // weight.
    EXPECT_EQ(leer(200), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
    EXPECT_EQ(p.Estacion().estado, 2);
}

TEST_F(PosteMgTest, TheRepeatedCheckLeavesATicketBeingPrintedToItsPrinter) {
    PosteMg& p = activar();
    leer(200);
    ImpresoraPrueba impresora;
    p.ConfirmarImpresion(&impresora);
    atender("1");
    p.AmoForm_Progreso(FaseProgreso::SinTicket, QString());
    leer(200);
    p.ImprimLin(3, QStringLiteral("COPIA"), &impresora); // a reprint while the post waits
    // The copy's line is still unanswered when the next check falls due. That check has no owner
    // and must not take the place of the printer waiting for its line.
    reloj.advance(3000);
    linea->responder2(SimulatedPoste::record(SimulatedPoste::State{}));
    atender();
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0}) << "the printer hears of its line";
}

TEST_F(PosteMgTest, CardResetOutputsAndTheReadingsOfferedToTheEditor) {
    PosteMg& p = activar();
    EXPECT_TRUE(p.Peso().isNull());
    EXPECT_TRUE(p.Tarjeta().isNull());
    leer(0);
    p.ResetTarjeta();
    EXPECT_EQ(atender(), QList<QByteArray>{}) << "no card, no reset";

    leer(100, "0042"); // below the minimum: the card is kept
    EXPECT_EQ(p.Peso().toSingle(), 100.0f);
    EXPECT_EQ(p.Tarjeta().toString(), QStringLiteral("0042"));
    // A poll without an answer clears both readings, so the editor is offered nothing instead of
    // the last known weight and card.
    linea->responder2(QByteArray(), CodigoResultado::SinRespuesta);
    EXPECT_TRUE(p.Peso().isNull());
    EXPECT_TRUE(p.Tarjeta().isNull());

    ManiobraPrueba maniobra;
    // The frame carries only the low digit, 5, followed by the hexadecimal code of that character,
    // 35.
    p.EnvioOrdenManiobra(0x35, &maniobra);
    EXPECT_EQ(atender(), QList<QByteArray>{"\x02"
                                           "185"
                                           "35\x03"});
    // The high digit is dropped: 0xF0 orders output 0, whose character code is 30.
    p.EnvioOrdenManiobra(0xF0, &maniobra);
    EXPECT_EQ(atender(), QList<QByteArray>{"\x02"
                                           "180"
                                           "30\x03"});
    EXPECT_EQ(maniobra.resultados, (QList<int16_t>{0, 0}));
}

TEST_F(PosteMgTest, PermissionsFollowTheUnattendedSettingAndTheCardState) {
    // The two questions follow different rules. The manoeuvre gets 2 when unattended and 0
    // otherwise, whatever the card. The start question keeps the 1 it was given until a card is
    // accepted, and then gives 2 if unattended or 0 if not, the latter with the station in state
    // 4.
    struct Caso {
        int16_t desatendido;
        bool tarjetaAceptada;
        int16_t verificar; // answer to the start question, given 1
        int16_t maniobra;  // answer to the manoeuvre question, given 1
        int16_t estado;
    } casos[] = {
        {1, true, 2, 2, 6},
        {0, true, 0, 0, 4},
        {1, false, 1, 2, 2},
        {0, false, 1, 0, 2},
    };
    for (const Caso& c : casos) {
        // Identifies the row in a failure: 11 is unattended with the card accepted, 1 is attended
        // with it accepted.
        SCOPED_TRACE(c.desatendido * 10 + c.tarjetaAceptada);
        CfgIndicadores()[0].Desatendido = c.desatendido;
        PosteMg& p = activar();
        leer(200);
        if (c.tarjetaAceptada) leer(200, "0042");
        int16_t ok = 1;
        p.AmoForm_PermisoParaVerificar(1, ok);
        EXPECT_EQ(ok, c.verificar);
        // Looked at between the two questions, so the expected state is the one after the start
        // question.
        EXPECT_EQ(p.Estacion().estado, c.estado);
        datManiobra dat;
        ok = 1;
        p.AmoForm_PermisoManiobra(1, dat, ok);
        EXPECT_EQ(ok, c.maniobra);
    }
}

TEST_F(PosteMgTest, ThePoolCreatesItForModelFiveAndItBeepsWhenItGoes) {
    RegistrarTerminales();
    int pitidos = 0;
    // The hook is static and captures a local counter by reference, so it has to be cleared before
    // the test returns; a post destroyed later would otherwise write to a dead variable.
    PosteMg::setPitido([&] { ++pitidos; });
    {
        // The inner block destroys the post before the count is checked, as the beep comes from
        // its destruction.
        auto d = FabricaDispositivos::CrearIndicador(QStringLiteral("PosteMg"), reserva);
        EXPECT_NE(dynamic_cast<PosteMg*>(d.get()), nullptr);
    }
    EXPECT_EQ(pitidos, 1);
    PosteMg::setPitido({});
    FabricaDispositivos::Restablecer();
}

} // namespace
