// The VN1 driver step by step on a virtual clock: the test plays the line and looks at every
// frame the driver queues on it.
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "lineaprueba.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "support/virtualclock.h"
#include "terminals/registroterminales.h"
#include "terminals/senelvn1.h"

namespace {

using trebuc::Variant;

// The answer repeats the address "S1" and the command letter and adds OK. An answer without OK
// counts as a refusal, even with the right letter.
QByteArray ok(char letra) {
    return QByteArray("S1") + letra + " OK\r";
}
// The single display is 32 characters wide and shows the two lines joined. "PONER VEHICULO" and
// "EN LA PLATAFORMA" take 14 and 16, so two blanks fill the rest.
QByteArray visor(const QByteArray& texto) {
    return "S1D F00 " + texto.leftJustified(32, ' ') + "\r";
}

// A platform as the terminal sees it: the requests by name.
class PlataformaVN1 : public AmoPrueba, public AmoTerminal {
public:
    // State and stability are fixed so that the dialogue depends on the weight and the card alone.
    int32_t Estado() const override { return 1; }
    // This weight is independent of the one in the poll answers. A test that puts a vehicle on the
    // platform has to set both, and this one first, because the dialogue moves on while the poll
    // is being handled.
    float Peso() const override { return peso; }
    bool Esta() const override { return true; }
    // Accepts any card and notes the call; the tests compare these notes to check what was asked
    // and in which order.
    Variant ControlExterno(const QString& tar, Variant&) override {
        llamadas << QStringLiteral("ControlExterno %1").arg(tar);
        return Variant(true);
    }
    void ForzarReferente(int16_t t, int32_t Cod) override {
        llamadas << QStringLiteral("ForzarReferente %1 %2").arg(t).arg(Cod);
    }
    bool DatoValido(int16_t t, const QString& Cod) override {
        llamadas << QStringLiteral("DatoValido %1 %2").arg(t).arg(Cod);
        return true;
    }
    // The one answer a test can change: the kinds listed in obligatorios may not be skipped at the
    // keypad.
    bool Obligatorio(int16_t t) override { return obligatorios.contains(t); }
    void Escape() override { llamadas << QStringLiteral("Escape"); }
    bool ManiobraSalida() override { return false; }
    Variant FaseOrdenCarga(const QString&, int16_t) override { return Variant(false); }
    float peso = 0;
    QList<int16_t> obligatorios;
    QStringList llamadas;
};

// Tests that pass amo look at the driver's own commands; those that leave it out get plataforma as
// owner and with it the whole dialogue on the display.
class SenelVN1Test : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        reloj.install();
        Literal::Catalogo().CargarTextosBase();
        // The general settings are global, so they are copied before the name is changed and put
        // back in TearDown; otherwise later tests would see OBRA.
        general = General();
        General().NombreAuxSingular[1] = QStringLiteral("OBRA");
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = 29;
        c.Direccion = 1;
        // TimeOut is the wait given to a poll and TmOut_2 the one given to a command; the tests
        // find them again as espera, 500 and 1500.
        c.TimeOut = 500;
        c.TmOut_2 = 1500;
        c.DisplayReposo1 = QStringLiteral("PONER VEHICULO");
        c.DisplayReposo2 = QStringLiteral("EN LA PLATAFORMA");
    }
    void TearDown() override {
        // The driver goes first, while the settings and the line it works with are still there.
        vn1.reset();
        General() = general;
        TerminalTest::TearDown();
    }
    SenelVN1& activar(AmoIndicador* amo = nullptr) {
        vn1 = std::make_unique<SenelVN1>(reserva, &reloj);
        vn1->WhoAmI(0, true);
        vn1->ElAmo(amo ? amo : &plataforma);
        return *vn1;
    }
    // Answers every command on the line with a good answer, the frames sent in order.
    QList<QByteArray> contestarTodo() {
        QList<QByteArray> enviadas;
        // The limit of 20 keeps a driver that never stops sending from hanging the test.
        for (int n = 0; n < 20 && !linea->cola1.isEmpty(); ++n) {
            const QByteArray f = linea->cabeza1();
            enviadas << f;
            // Two commands are answered under another letter: a bare "S1D" plus CR, four
            // characters long, which clears the display, is answered as C, and X is answered as T.
            // The others get their own letter back.
            linea->responder1(ok(f.at(2) == 'D' && f.size() == 4 ? 'C' : f.at(2) == 'X' ? 'T' : f.at(2)));
        }
        return enviadas;
    }
    // Answers the poll now on the line and lets the pause of 300 pass, so that the next poll is
    // already waiting on return. It needs a poll to be out when it is called.
    void sondeo(const QByteArray& rx) {
        linea->responder2(rx);
        reloj.advance(300);
    }

    ConfigGeneral general;
    VirtualClock reloj;
    PlataformaVN1 plataforma;
    std::unique_ptr<SenelVN1> vn1;
};

// Unlike the posts, the VN1 is not asked again at once: the next poll goes 300 after the answer,
// also when that answer was bad. The owner gets the weight with its sign, -20 in the last good
// poll.
TEST_F(SenelVN1Test, PollsReportTheTerminalsOwnWeightAndCard) {
    SenelVN1& t = activar(&amo);
    t.FreeRun(true);
    ASSERT_EQ(linea->cabeza2(), QByteArray("S1Q\r"));
    EXPECT_EQ(linea->cola2.first().espera, 500);
    // The blank after "R:" splits the field in two, so the whole answer is refused with 7 and not
    // even its weight is used.
    linea->responder2("S1Q EXX 1500 R: 0042\r"); // not a single-blank list
    EXPECT_EQ(amo.tomar(), QStringList{"E 0 7"});
    EXPECT_TRUE(t.Tarjeta().isNull());
    reloj.advance(299);
    EXPECT_TRUE(linea->cola2.isEmpty());
    reloj.advance(1);
    linea->responder2("S1Q EXX 1500 R:0042\r");
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 1 0 0 1500 0"}));
    EXPECT_EQ(t.Tarjeta().toString(), QStringLiteral("0042"));
    EXPECT_EQ(t.Peso().toInteger(), 0);
    reloj.advance(300);
    linea->responder2("S1Q XXN -20\r");
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 0 1 0 -20 0"}));
    // A valid answer without an R: field means that no card is in the reader, so the earlier 0042
    // must go.
    EXPECT_EQ(t.Tarjeta().toString(), QString());
    reloj.advance(300);
    linea->responder2({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.tomar(), QStringList{"E 0 6"});
}

// A leading digit in the text becomes the digit of its own in the frame, and 0 stands in when
// there is none. The text is filled to 24 characters with that digit counted: "3TOTAL" leaves
// TOTAL and 18 blanks, "ABC" gets 21. An empty line goes as the bare command.
TEST_F(SenelVN1Test, PrintLinesRetriesAndTheConfirmation) {
    SenelVN1& t = activar(&amo);
    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("3TOTAL"), &impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1B 3 TOTAL" + QByteArray(18, ' ') + "\r"});
    EXPECT_EQ(linea->cola1.first().espera, 1500);
    linea->responder1("S1B OK\r");
    t.ImprimLin(3, QStringLiteral("ABC"), &impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1B 0 ABC" + QByteArray(21, ' ') + "\r"});
    linea->responder1("S1B OK\r");
    t.ImprimLin(3, QString(), &impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1B\r"});
    for (int n = 0; n < 4; ++n)
        linea->responder1("S1B\r"); // no OK
    EXPECT_EQ(linea->tomarEnviadas().size(), 3) << "three more sends";
    EXPECT_EQ(impresora.renglones, (QList<int16_t>{0, 0, 7}));

    // The check takes two commands, A and then F. The printer hears nothing after the first OK;
    // its single result comes once F has been accepted too.
    t.ConfirmarImpresion(&impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1A\r"});
    linea->responder1("S1A OK\r");
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1F\r"});
    linea->responder1("S1F OK\r");
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});

    t.ConfirmarImpresion(&impresora);
    for (int n = 0; n < 4; ++n)
        linea->responder1("S1A NO\r");
    EXPECT_EQ(impresora.confirmaciones, (QList<int16_t>{0, 7})) << "a refused check is an invalid answer";
}

// The order goes as eight binary digits, 5 being 00000101. The driver skips an order equal to the
// one the terminal holds, so it may note it as held only after an OK; otherwise a failed order
// could never be repeated.
TEST_F(SenelVN1Test, AnOrderCountsAsHeldOnlyOnceTheTerminalTookIt) {
    SenelVN1& t = activar(&amo);
    ManiobraPrueba maniobra;
    t.EnvioOrdenManiobra(5, &maniobra);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1S 00000101\r"});
    for (int n = 0; n < 4; ++n)
        linea->responder1({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{6});
    linea->tomarEnviadas();

    t.EnvioOrdenManiobra(5, &maniobra);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"S1S 00000101\r"}) << "the failed order goes again";
    linea->responder1("S1S OK\r");
    EXPECT_EQ(maniobra.resultados, (QList<int16_t>{6, 0}));

    t.EnvioOrdenManiobra(5, &maniobra);
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    EXPECT_EQ(maniobra.resultados.size(), 2) << "never answered inside the call";
    // For an order already held no frame is sent, but the manoeuvre still needs its result. It
    // comes from the clock, so that the caller is never answered before its own call has returned.
    reloj.runDue();
    EXPECT_EQ(maniobra.resultados, (QList<int16_t>{6, 0, 0}));
}

// Here the requests keep their order, and a newer text does not replace one that is waiting: UNO
// and DOS both go. Five are queued, not six, because the second UNO equals the text stored last;
// the print line already on the line is not counted.
TEST_F(SenelVN1Test, RequestsWhileBusyGoOutInRequestOrder) {
    SenelVN1& t = activar(&amo);
    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("1A"), &impresora);
    linea->tomarEnviadas();
    t.ResetTeclado(true);
    t.MostrarTexto(QStringLiteral("UNO"));
    t.MostrarTexto(QStringLiteral("UNO")); // equal to the stored text: nothing
    t.MostrarTexto(QStringLiteral("DOS"));
    t.IndicarActividad(true);
    t.BorrarVisor();
    EXPECT_EQ(t.Encoladas(), 5);
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    linea->responder1("S1B OK\r");
    EXPECT_EQ(contestarTodo(),
              (QList<QByteArray>{"S1C T\r", visor("UNO"), visor("DOS"), "S1L 1\r", "S1D\r"}));
}

// The terminal is left blank and with its activity off, so it does not go on showing the last
// text. The poll that is out is not withdrawn: the driver can be discarded only after its answer.
TEST_F(SenelVN1Test, DeactivationClearsTheDisplayAndWritesNoSettings) {
    SenelVN1& t = activar(&amo);
    t.FreeRun(true);
    t.IndicarActividad(true);
    contestarTodo();
    linea->tomarEnviadas();
    t.WhoAmI(0, false);
    EXPECT_EQ(contestarTodo(), (QList<QByteArray>{"S1D\r", "S1L 0\r"}));
    EXPECT_FALSE(t.Zombi()) << "its poll is still out";
    linea->responder2("S1Q EXX 0\r");
    EXPECT_TRUE(t.Zombi());
}

// ---- the dialogue's differences ---------------------------------------------------------

TEST_F(SenelVN1Test, DisplayJoinsTheLinesAndActivityIsL1L0) {
    // At rest with nothing shown before, only the text goes, as activity is already off. The
    // weight of 30 changes the text and then switches activity on, and an empty platform undoes
    // both in the same order. Polls that change nothing send nothing.
    SenelVN1& t = activar();
    t.FreeRun(true);
    sondeo("S1Q EXX 0\r");
    EXPECT_EQ(contestarTodo(), QList<QByteArray>{visor("PONER VEHICULOEN LA PLATAFORMA")});
    plataforma.peso = 30;
    sondeo("S1Q EXX 30\r");
    EXPECT_EQ(contestarTodo(), (QList<QByteArray>{visor("P. INSUFICIENTE"), "S1L 1\r"}));
    plataforma.peso = 0;
    sondeo("S1Q EXX 0\r");
    EXPECT_EQ(contestarTodo(), (QList<QByteArray>{visor("PONER VEHICULOEN LA PLATAFORMA"), "S1L 0\r"}));
}

// The dialogue compares its text with the one the terminal took, not with the one it sent. After
// four refusals the next poll therefore sends it again.
TEST_F(SenelVN1Test, ATextTheTerminalDidNotTakeOrLostGoesAgain) {
    SenelVN1& t = activar();
    t.FreeRun(true);
    sondeo("S1Q EXX 0\r");
    const QByteArray reposo = visor("PONER VEHICULOEN LA PLATAFORMA");
    // four answers without OK: the text is not taken as shown
    for (int i = 0; i < 4; ++i)
        linea->responder1("S1D NO\r");
    sondeo("S1Q EXX 0\r");
    EXPECT_EQ(contestarTodo(), QList<QByteArray>{reposo});
    sondeo("S1Q EXX 0\r");
    EXPECT_TRUE(contestarTodo().isEmpty()) << "taken: nothing more";
    // switched off for a while, then answering again from blank
    for (int i = 0; i < 3; ++i) {
        linea->responder2({}, CodigoResultado::SinRespuesta);
        reloj.advance(300);
    }
    // The first good answer after the silences makes the driver forget what the terminal had. The
    // activity goes out too, although it was off and stays off, because its state after a restart
    // is not known.
    sondeo("S1Q EXX 0\r");
    EXPECT_EQ(contestarTodo(), (QList<QByteArray>{reposo, "S1L 0\r"}));
    sondeo("S1Q EXX 0\r");
    EXPECT_TRUE(contestarTodo().isEmpty());
}

// With kinds 5 and 3 to be keyed, each case gives one answer while 5 is being asked. "?" means not
// ready and "abc" is ignored, so 5 stays; "!" and "0" skip to 3; "42" is checked, handed over, and
// then 3 follows. Skipping a kind that is obligatory ends in DatosInvalidos. A missing field is a
// cancel at the terminal and calls Escape.
TEST_F(SenelVN1Test, KeypadFieldInDataEntry) {
    struct Caso {
        const char* campo; // the T: field, nullptr for none
        bool obligatorio;
        QStringList llamadas;
        int16_t estado;
        int16_t tipo;
    } casos[] = {
        {"?", false, {}, DialogoTRF1::Teclado, 5},
        {"!", false, {}, DialogoTRF1::Teclado, 3},
        {"0", false, {}, DialogoTRF1::Teclado, 3},
        {"!", true, {}, DialogoTRF1::DatosInvalidos, 3},
        {"abc", false, {}, DialogoTRF1::Teclado, 5},
        {"42", false, {"DatoValido 5 42", "ForzarReferente 5 42"}, DialogoTRF1::Teclado, 3},
        {nullptr, false, {"Escape"}, DialogoTRF1::Teclado, 5},
    };
    for (const Caso& c : casos) {
        // The kinds are set before the driver exists, for every case anew, so each dialogue starts
        // at the first one.
        CfgIndicadores()[0].AsignarCodigos = QStringList{"5", "3"};
        SenelVN1& t = activar();
        plataforma.peso = 1000;
        plataforma.obligatorios = c.obligatorio ? QList<int16_t>{5} : QList<int16_t>{};
        t.FreeRun(true);
        // The vehicle has to be weighed in one poll before its card is taken in the next; the two
        // together bring the dialogue to the keypad.
        sondeo("S1Q EXX 1000\r");
        sondeo("S1Q EXX 1000 R:0042\r");
        ASSERT_EQ(t.Dialogo().Estado(), DialogoTRF1::Teclado);
        const QList<QByteArray> enviadas = contestarTodo();
        ASSERT_FALSE(enviadas.isEmpty());
        EXPECT_EQ(enviadas.last(), "S1T " + QByteArray("OBRA").leftJustified(32, ' ') + "\r")
            << "the prompt names the kind";
        // Drops the ControlExterno call made for the card, so that what remains comes from the
        // keypad field alone.
        plataforma.llamadas.clear();
        // the card stays in the reader while the data are keyed
        sondeo(c.campo ? QByteArray("S1Q EXX 1000 R:0042 T:") + c.campo + "\r"
                       : QByteArray("S1Q EXX 1000 R:0042\r"));
        EXPECT_EQ(plataforma.llamadas, c.llamadas) << (c.campo ? c.campo : "none");
        EXPECT_EQ(t.Dialogo().Estado(), c.estado) << (c.campo ? c.campo : "none");
        EXPECT_EQ(t.Acepto().Tipo(), c.tipo) << (c.campo ? c.campo : "none");
        // The old driver's frames would otherwise be at the head of the queues in the next case.
        // It is destroyed here because activar builds the new driver before the assignment lets go
        // of the old one, and both would be alive at once.
        linea->cola1.clear();
        linea->cola2.clear();
        vn1.reset();
    }
}

// The cancel comes from the platform, not from the keypad, so the terminal is still asking when it
// happens, as the "T:?" in the next poll shows. The prompt has to be switched off with X before
// the new text is sent.
TEST_F(SenelVN1Test, CancelFromOutsideSwitchesThePromptOff) {
    CfgIndicadores()[0].AsignarCodigos = QStringList{"5"};
    SenelVN1& t = activar();
    plataforma.peso = 1000;
    t.FreeRun(true);
    sondeo("S1Q EXX 1000\r");
    sondeo("S1Q EXX 1000 R:0042\r");
    contestarTodo();
    t.AmoForm_Progreso(7, QString());
    EXPECT_EQ(t.Dialogo().OrigenCancelacion(), DialogoTRF1::CanceladoFuera);
    sondeo("S1Q EXX 1000 T:?\r");
    EXPECT_EQ(contestarTodo(),
              (QList<QByteArray>{"S1X " + QByteArray(32, ' ') + "\r", visor("INTERRUMPIDO")}));
}

// The pool picks the class by the model number set in SetUp, 29, after the terminals have been
// registered. The address 1 becomes the prefix "S1" of the frames.
TEST_F(SenelVN1Test, ThePoolCreatesItForModel29) {
    RegistrarTerminales();
    std::shared_ptr<ControladorIndicador> d = reserva.ObtenerIndicador(0);
    auto* t = dynamic_cast<SenelVN1*>(d.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Direccion(), QStringLiteral("S1"));
    // The test lets go of its own share before the pool frees the driver; t must not be used after
    // this. The factory is then reset so that the registration does not leak into other tests.
    d.reset();
    reserva.LiberarIndicador(0);
    FabricaDispositivos::Restablecer();
}

} // namespace

namespace {

// Two printer records on one terminal: the entry printer's line is on the line when the exit
// printer asks for its own. Each answer reaches the printer that asked, in the order asked.
TEST_F(SenelVN1Test, TwoPrintersOnTheTerminalEachHearTheirOwnAnswers) {
    // The driver has to note the printer with each request, because the answers carry only the
    // command letter. "S1B OK" arrives twice and belongs to entrada the first time and to salida
    // the second.
    SenelVN1& t = activar(&amo);
    ImpresoraPrueba entrada, salida;
    t.ImprimLin(3, QStringLiteral("ENTRADA"), &entrada);
    t.ImprimLin(3, QStringLiteral("SALIDA"), &salida);
    t.ConfirmarImpresion(&salida);
    linea->responder1("S1B OK\r");
    EXPECT_EQ(entrada.renglones, QList<int16_t>{0});
    EXPECT_TRUE(salida.renglones.isEmpty()) << "its line is still to go";
    EXPECT_EQ(linea->tomarEnviadas().last(), "S1B 0 SALIDA" + QByteArray(18, ' ') + "\r");
    // This check is queued behind the one salida asked for earlier. Each check takes A and F, so
    // after three answers salida has its result and entrada still lacks its F.
    t.ConfirmarImpresion(&entrada);
    linea->responder1("S1B OK\r");
    EXPECT_EQ(salida.renglones, QList<int16_t>{0});
    for (const char* r : {"S1A OK\r", "S1F OK\r", "S1A OK\r"})
        linea->responder1(r);
    EXPECT_EQ(salida.confirmaciones, QList<int16_t>{0});
    EXPECT_TRUE(entrada.confirmaciones.isEmpty());
    linea->responder1("S1F OK\r");
    EXPECT_EQ(entrada.confirmaciones, QList<int16_t>{0});
    EXPECT_EQ(entrada.renglones.size(), 1);
    EXPECT_EQ(salida.renglones.size(), 1);
}

// A restarted VN1 has its relays off: once it answers again the order it held goes again with
// nobody waiting for it, and an order equal to it is sent, not taken as held.
TEST_F(SenelVN1Test, AfterARestartTheOutputsItHeldGoAgain) {
    SenelVN1& t = activar(&amo);
    ManiobraPrueba maniobra;
    t.EnvioOrdenManiobra(5, &maniobra);
    linea->responder1("S1S OK\r");
    ASSERT_EQ(maniobra.resultados, QList<int16_t>{0});
    linea->tomarEnviadas();
    t.FreeRun(true);
    sondeo({}); // no answer: it may restart meanwhile
    linea->tomarEnviadas();
    // The first good answer after the failure shows that the terminal is back, and the held order
    // goes out by itself. The manoeuvre's list must stay as it was, as its request was answered
    // long ago.
    linea->responder2("S1Q EZX 0\r");
    QList<QByteArray> enviadas = contestarTodo();
    EXPECT_TRUE(enviadas.contains("S1S 00000101\r")) << enviadas.join(' ').constData();
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{0}) << "nobody asked for it";

    // switched off again, and the platform asks for the same order before it answers
    reloj.advance(300);
    linea->responder2({}, CodigoResultado::SinRespuesta);
    linea->tomarEnviadas();
    reloj.advance(300);
    linea->responder2("S1Q EZX 0\r");
    // The order equals the one held before the silence, so here it must not be answered from
    // memory. It must not go twice either: one frame serves both the driver's own repeat and this
    // request, and its answer gives the manoeuvre a second 0.
    t.EnvioOrdenManiobra(5, &maniobra);
    enviadas = contestarTodo();
    EXPECT_EQ(enviadas.count("S1S 00000101\r"), 1) << enviadas.join(' ').constData();
    EXPECT_EQ(maniobra.resultados, (QList<int16_t>{0, 0}));
}

} // namespace
