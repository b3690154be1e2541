// The dosing post: its station logic on its own, then the driver behind a test line on a
// virtual clock, with a platform that records what the post asks of it.
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "lineaprueba.h"
#include "peer/simulatedposte.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/virtualclock.h"
#include "terminals/dosifamg.h"
#include "terminals/registroterminales.h"

namespace {

using EstacionDosifica::Paso;
using EstacionDosifica::Pedido;
using EstacionPoste::Estado;
using Llamada = EstacionDosifica::Paso::Llamada;
using trebuc::Variant;

// ---- the station on its own ------------------------------------------------------------------

TEST(EstacionDosificaTest, TransitionsByStateReadingAndClock) {
    // The limits are 150 and 20: from state 0, 10 kg stays at 0, 25 kg goes to 1 and 200 kg goes
    // to 2. The card rows depend on which side of 150 the weight falls.
    const EstacionPoste::Umbrales u{150, 20};
    Pedido d;
    // Entry 8000 plus net 12000 puts the target at 20000. The state 16 rows turn on it: 9000 asks
    // for a dose, 20000 begins the exit.
    d.pesoEntrada = 8000;
    d.neto = 12000;
    d.cola = 300;
    d.tolva = 3;
    // One row is one call: the state and reading it starts from, then the state and the platform
    // call expected. Rows are filled by position, so a new field has to be added to every row.
    struct Caso {
        int16_t estado;
        float peso;
        bool estable;
        const char* tarjeta;
        // Number typed on the keypad. The row with 500 and key 1 shows that the key is obeyed even
        // when a number comes in the same reading.
        int32_t numero;
        char tecla; // '1', '2' or ' '
        // 0 means the post is not dosing. With 1 or 2 neither a dose nor the exit is asked for,
        // not even at 30000, well over the target.
        int16_t digito;
        qint64 ahora; // the deadline was set at 1000
        int16_t nuevo;
        Llamada llamada;
    } casos[] = {
        {0, 10, true, "", 0, ' ', 0, 1000, 0, Llamada::Ninguna},
        {0, 25, true, "", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {0, 200, true, "", 0, ' ', 0, 1000, 2, Llamada::Ninguna},
        {0, 200, true, "77", 0, ' ', 0, 1000, 4, Llamada::Ninguna},
        {1, 19, true, "", 0, ' ', 0, 1000, 0, Llamada::Ninguna},
        {1, 200, true, "77", 0, ' ', 0, 1000, 4, Llamada::Ninguna},
        {2, 100, true, "", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {2, 200, false, "77", 0, ' ', 0, 1000, 2, Llamada::Ninguna}, // not stable: no card prompt
        {2, 200, true, "", 0, ' ', 0, 1000, 3, Llamada::Ninguna},
        {3, 100, true, "77", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {3, 200, true, "", 0, ' ', 0, 1000, 3, Llamada::Ninguna},
        {3, 200, false, "77", 0, ' ', 0, 1000, 3, Llamada::Consultar},
        {4, 200, true, "77", 0, ' ', 0, 1000, 4, Llamada::Ninguna},
        {4, 200, true, "", 0, ' ', 0, 1000, 3, Llamada::Ninguna},
        {4, 100, true, "", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {5, 100, true, "", 0, ' ', 0, 3999, 5, Llamada::Ninguna},
        {5, 100, true, "", 0, ' ', 0, 4000, 1, Llamada::Ninguna},
        {6, 200, true, "", 0, ' ', 0, 4000, 3, Llamada::Ninguna},
        {6, 200, true, "77", 0, ' ', 0, 4000, 6, Llamada::Ninguna},
        {7, 0, true, "", 0, ' ', 0, 9000, 7, Llamada::Ninguna},
        {9, 200, true, "", 0, ' ', 0, 1000, 9, Llamada::Ninguna},
        {9, 100, true, "", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {10, 200, true, "77", 0, ' ', 0, 1000, 4, Llamada::Ninguna},
        {10, 200, true, "", 0, ' ', 0, 1000, 3, Llamada::Ninguna},
        {11, 0, true, "", 0, ' ', 0, 1000, 11, Llamada::Ninguna},
        {12, 200, true, "", 0, ' ', 0, 1000, 13, Llamada::Escape},
        {13, 0, true, "", 0, ' ', 0, 1000, 13, Llamada::Ninguna},
        {14, 100, true, "77", 0, ' ', 0, 1000, 1, Llamada::Ninguna},
        {14, 200, true, "77", 0, ' ', 0, 1000, 14, Llamada::Consultar},
        {15, 200, true, "", 0, ' ', 0, 1000, 15, Llamada::Ninguna},
        {15, 200, true, "", 500, '1', 0, 1000, 16, Llamada::Ninguna},
        {15, 200, true, "", 0, '2', 0, 1000, 18, Llamada::Ninguna},
        {16, 9000, true, "", 0, ' ', 0, 1000, 16, Llamada::Dosificar},
        {16, 9000, false, "", 0, ' ', 0, 1000, 16, Llamada::Ninguna},
        {16, 9000, true, "", 0, ' ', 1, 1000, 16, Llamada::Ninguna},
        {16, 30000, true, "", 0, ' ', 2, 1000, 16, Llamada::Ninguna}, // still dosing
        {16, 20000, true, "", 0, ' ', 0, 1000, 16, Llamada::Salida},
        {16, 9000, true, "", 0, '2', 1, 1000, 15, Llamada::Ninguna},
        {17, 100, true, "", 0, ' ', 0, 1000, 17, Llamada::Ninguna},
        {18, 200, true, "", 0, ' ', 0, 1000, 18, Llamada::Ninguna},
        {18, 100, true, "", 0, ' ', 0, 1000, 1, Llamada::Escape},
        {19, 100, true, "", 0, ' ', 0, 1000, 19, Llamada::Ninguna},
    };
    for (const Caso& c : casos) {
        // The 1000 is the deadline mark that the timed states count from. States 5 and 6 hold for
        // 3000 ms, so 3999 is still waiting and 4000 is due.
        const Estado e{c.estado, 1, 1000};
        EstacionDosifica::Lectura l;
        l.peso = c.peso;
        l.estable = c.estable;
        l.tarjeta = QString::fromLatin1(c.tarjeta);
        l.numero = c.numero;
        // One character feeds both flags, so a row can press one key or, with a blank, none, but
        // not both at once.
        l.tecla1 = c.tecla == '1';
        l.tecla2 = c.tecla == '2';
        l.dosificando = c.digito;
        l.ahora = c.ahora;
        // The final false switches off the ticket check. With it true, state 10 stays where it is
        // and asks again by the clock, as the ticket test below shows, instead of moving on to 3
        // or 4.
        const Paso p = EstacionDosifica::Transicion(e, l, u, d, false);
        // The rows carry no names and the expectations do not stop the loop, so this trace is what
        // tells which row failed.
        SCOPED_TRACE(testing::Message()
                     << "state " << c.estado << ", " << c.peso << " kg, card '" << c.tarjeta << "', key '"
                     << c.tecla << "', digit " << c.digito << ", at " << c.ahora);
        EXPECT_EQ(p.nuevo.estado, c.nuevo);
        EXPECT_EQ(p.llamada, c.llamada);
        if (p.llamada == Llamada::Dosificar) {
            // The dose is the weight the scale should reach, not the amount to add: 8000 + 12000 -
            // 300 = 19700, whatever the 9000 on the platform at that moment.
            EXPECT_DOUBLE_EQ(p.dosis, 8000 + 12000 - 300) << "target less the tail";
            EXPECT_EQ(p.tolva, 3);
        }
    }
}

// One reading is reused and changed step by step, so each block depends on the fields left by the
// one before it.
TEST(EstacionDosificaTest, TheKeypadAtSetUpAndDuringDosing) {
    const EstacionPoste::Umbrales u{150, 20};
    const Pedido d;
    EstacionDosifica::Lectura l;
    l.peso = 9000;
    l.estable = true;
    l.numero = 12000;
    // The request is passed as const, so a typed net comes back in the step for the caller to
    // apply. The reset goes with it, clearing the number from the post.
    Paso p = EstacionDosifica::Transicion(Estado{15}, l, u, d, false);
    EXPECT_EQ(p.neto, std::optional<double>(12000));
    EXPECT_TRUE(p.resetPoste);
    // An empty optional is not the same as false: empty sends no keypad order, false turns the
    // keypad off.
    EXPECT_FALSE(p.teclado.has_value());

    l.numero = 0;
    p = EstacionDosifica::Transicion(Estado{15}, l, u, d, false);
    EXPECT_FALSE(p.neto.has_value()) << "a typed 0 changes nothing";
    EXPECT_FALSE(p.resetPoste);

    l.tecla1 = true;
    p = EstacionDosifica::Transicion(Estado{15}, l, u, d, false);
    EXPECT_EQ(p.teclado, std::optional<bool>(false));
    EXPECT_TRUE(p.resetPoste);

    // Key 1 is released before key 2 is pressed, so that the step has one key to answer.
    l.tecla1 = false;
    l.tecla2 = true;
    p = EstacionDosifica::Transicion(Estado{16}, l, u, d, false);
    EXPECT_EQ(p.teclado, std::optional<bool>(true)) << "back to set-up with the keypad on";
    EXPECT_TRUE(p.resetPoste);
}

// With the last argument true the ticket is still pending, and state 10 repeats the check every
// 3000 ms instead of at each poll.
TEST(EstacionDosificaTest, ATicketNotPrintedIsCheckedAgainAfterTheDeadline) {
    const EstacionPoste::Umbrales u{150, 20};
    EstacionDosifica::Lectura l;
    l.peso = 100;
    // 2999 ms after the mark of 1000, one short of due. The weight of 100, under the minimum, does
    // not take the station out of state 10 either.
    l.ahora = 3999;
    EXPECT_EQ(EstacionDosifica::Transicion(Estado{10, 0, 1000}, l, u, {}, true).llamada, Llamada::Ninguna);
    l.ahora = 4000;
    const Paso p = EstacionDosifica::Transicion(Estado{10, 0, 1000}, l, u, {}, true);
    EXPECT_EQ(p.llamada, Llamada::Confirmar);
    EXPECT_EQ(p.nuevo.estado, 10);
    // The mark moves to the present, so by the same 3000 ms the next check falls due at 7000. Left
    // at 1000, every later poll would ask again.
    EXPECT_EQ(p.nuevo.plazo, 4000);
}

// The rows cover what a step of the operation does according to the mode and to whether the
// vehicle has its transit. Step 1 in mode 2 leads to 11 on the entry but to 15, with the keypad
// on, on the exit.
TEST(EstacionDosificaTest, OperationStepsByModeAndTransit) {
    struct Caso {
        int16_t modo; // -1: no copy of the request
        bool transito;
        int16_t id;
        // At step 1 a text turns the start into an error: the mode 2 exit goes to 5 with FALTA,
        // and to 15 without it.
        const char* msg;
        int16_t estado; // -1: no change
        // Phase 1 goes with step 3 in modes 1 and 2. Phase 3 goes with step 4 and needs the
        // transit, so the end of an entry does not close the order.
        int16_t fase;   // 0: none
        bool teclado;
    } casos[] = {
        {0, false, 1, "", 8, 0, false},  {-1, true, 1, "", 8, 0, false},     {1, false, 1, "", 11, 0, false},
        {1, true, 1, "", 17, 0, false},  {2, false, 1, "", 11, 0, false},    {2, true, 1, "", 15, 0, true},
        {3, true, 1, "", -1, 0, false},  {2, true, 1, "FALTA", 5, 0, false}, {1, true, 2, "", -1, 0, false},
        {0, false, 3, "", 9, 0, false},  {-1, false, 3, "", 9, 0, false},    {1, false, 3, "", 19, 1, false},
        {1, true, 3, "", 9, 1, false},   {2, false, 3, "", 12, 1, false},    {2, true, 3, "", 9, 1, false},
        {3, false, 3, "", -1, 0, false}, {0, true, 4, "", 1, 0, false},      {-1, true, 4, "", 1, 0, false},
        {1, false, 4, "", 14, 0, false}, {2, false, 4, "", 14, 0, false},    {2, true, 4, "", 1, 3, false},
        {1, true, 4, "", 1, 3, false},   {2, true, 5, "", 5, 0, false},      {2, true, 6, "", 10, 0, false},
        {2, true, 7, "", 6, 0, false},   {2, true, 8, "", -1, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modo << (c.transito ? ", exit" : ", entry")
                                        << ", step " << c.id << " '" << c.msg << "'");
        std::optional<Pedido> d;
        // Mode -1 leaves the optional empty, the case of an operation the post holds no request
        // for. Its rows give the same states as mode 0 and no phase.
        if (c.modo >= 0) d = Pedido{c.transito, QStringLiteral("25"), 0, c.modo, 0, 0, 0};
        // The mark starts at 0, so a 5000 found afterwards can have come only from this call.
        const Estado e{7, 0, 0};
        const EstacionDosifica::Avance a =
            EstacionDosifica::Progreso(e, d, c.id, QString::fromLatin1(c.msg), 5000);
        // An absent new state is turned into -1 to be compared with the table, since 0 is a real
        // state.
        EXPECT_EQ(a.nuevo ? a.nuevo->estado : int16_t(-1), c.estado);
        EXPECT_EQ(a.fase.value_or(0), c.fase);
        EXPECT_EQ(a.teclado, c.teclado);
        if (a.fase == 1) {
            EXPECT_TRUE(a.faseAntes) << "the load order moves before the display does";
        }
        // These are the states that wait by the clock. The mark has to be the present time: with
        // the old 0 still there, a wait of 3000 ms would already be over at 5000 and the text
        // would be gone at the next reading.
        if (c.estado == 5 || c.estado == 6 || c.estado == 10) {
            EXPECT_EQ(a.nuevo->plazo, 5000);
        }
    }
}

// Copying the request and answering the permission are one call. The answer is 0 for mode 2 with a
// transit and 2 for the other rows.
TEST(EstacionDosificaTest, PermissionCopiesTheRequest) {
    struct Caso {
        int16_t modo;
        // An empty Variant and a Null both mean that there is no transit, so both rows must answer
        // like an entry.
        Variant transito;
        int16_t ok;
        // 0 stands for a mode whose dosing data is not copied, and the checks on hopper and tail
        // below lean on it too.
        double neto;
    } casos[] = {
        {2, Variant(int32_t(7)), 0, 12000}, // the exit of mode 2 is the post's own
        {2, Variant(), 2, 12000},
        {2, Variant::null(), 2, 12000},
        {1, Variant(int32_t(7)), 2, 12000},
        {0, Variant(int32_t(7)), 2, 0},
        {-1, Variant(), 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modo);
        datManiobra dat;
        dat.IDTransito = c.transito;
        dat.IDVehiculo = Variant(int32_t(25));
        dat.PesoEntrada = Variant(8000.0);
        dat.DosifiModo = c.modo;
        // Net, hopper and tail are given in every row, so the zeros expected for modes 0 and -1
        // come from the mode and not from missing input.
        dat.DosifiNeto = Variant(12000.0);
        dat.DosifiTolva = Variant(3.0);
        dat.DosifiCola = Variant(300.0);
        // Starts at 1, an answer no row expects, so a call that left it untouched would fail.
        int16_t ok = 1;
        const Pedido d = EstacionDosifica::Copiar(dat, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(d.vehiculo, QStringLiteral("25"));
        // Vehicle and entry weight are copied in every mode, unlike the dosing data.
        EXPECT_DOUBLE_EQ(d.pesoEntrada, 8000);
        EXPECT_DOUBLE_EQ(d.neto, c.neto);
        EXPECT_EQ(d.tolva, c.neto ? 3 : 0);
        EXPECT_DOUBLE_EQ(d.cola, c.neto ? 300 : 0);
    }
}

TEST(EstacionDosificaTest, TheHopperLine) {
    Literal::Catalogo().CargarTextosBase();
    Pedido d;
    d.tolva = 3;
    d.neto = 12000;
    const QString s = EstacionDosifica::TextoSilo(d);
    // The weight is right-aligned in eight characters with a comma for the thousands: two blanks
    // and 12,000 here, seven blanks and a 7 below. The line fills the 20 columns of the display
    // exactly.
    EXPECT_EQ(s, QStringLiteral("SILO 3   KG:  12,000"));
    EXPECT_EQ(s.size(), 20);
    d.tolva = 12;
    d.neto = 7;
    EXPECT_EQ(EstacionDosifica::TextoSilo(d), QStringLiteral("SILO 12   KG:       7"));
}

// ---- the driver ------------------------------------------------------------------------------

// A platform as the dosing post sees it: answers set by the test, every call kept in order.
class PlataformaDosifica : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    // The card is recorded and the answer set by the test is given back: true accepts it and
    // leaves the station in 7, Null refuses it and sends it to 5.
    Variant ControlExterno(const QString& tar, Variant&) override {
        llamadas << QStringLiteral("card %1").arg(tar);
        return respuesta;
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override { llamadas << QStringLiteral("escape"); }
    // A false answer stands for an exit the screen refuses, which takes the station from 16 to 5
    // instead of 17.
    bool ManiobraSalida() override {
        llamadas << QStringLiteral("exit");
        return salida;
    }
    // Accepts any order and phase, so the tests judge the post by the calls recorded and not by
    // what becomes of an order.
    Variant FaseOrdenCarga(const QString& id, int16_t f) override {
        llamadas << QStringLiteral("phase %1 %2").arg(id).arg(f);
        return Variant(true);
    }
    // Hands over the calls and empties the list in one go, so each check sees what was called
    // since the one before.
    QStringList tomarLlamadas() { return std::exchange(llamadas, {}); }

    Variant respuesta = Variant(true);
    bool salida = true;
    QStringList llamadas;
};

// Drives the post by hand: the polls wait in queue 2 and the commands in queue 1 of the test line,
// and nothing moves until a test answers them. Time passes only when the test advances the virtual
// clock.
class DosifaMgTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        Literal::Catalogo().CargarTextosBase();
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        // Indicator 0 is the one activar() takes on, so its model and rest texts have to be set
        // here first.
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = 8;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
    }
    void TearDown() override {
        // The general settings are shared by the whole process, so the thresholds set here are put
        // back for the tests that follow.
        General() = ConfigGeneral{};
        TerminalTest::TearDown();
    }
    // The post gets its index and its owner before it is let run, so the first reading already
    // finds the configuration of indicator 0 and a platform to call.
    DosifaMg& activar() {
        poste = std::make_unique<DosifaMg>(reserva, &reloj);
        poste->WhoAmI(0, true);
        poste->ElAmo(&plataforma);
        poste->FreeRun(true);
        return *poste;
    }
    static SimulatedPoste::State lectura(int peso, const char* tarjeta = "", bool estable = true) {
        SimulatedPoste::State s;
        s.dosing = true;
        s.weight = peso;
        s.stable = estable;
        s.card = tarjeta;
        s.zeros = 1; // in tens: the weights of a loaded lorry
        return s;
    }
    // One poll answered with this reading; the commands it caused, each answered well.
    QList<QByteArray> leer(const SimulatedPoste::State& s) {
        // Answering the poll runs the station, which may queue commands. They are answered until
        // none is left, and each reply repeats the command's letter, the third byte of the frame
        // after the start byte and the 1. The list returned also holds commands sent since it was
        // last taken, so a test that wants those apart takes them first.
        linea->responder2(SimulatedPoste::record(s));
        while (!linea->cola1.isEmpty())
            linea->responder1(QByteArray("\x02"
                                         "0") +
                              linea->cabeza1().at(2) + '\x03');
        return linea->tomarEnviadas();
    }
    QList<QByteArray> leer(int peso, const char* tarjeta = "", bool estable = true) {
        return leer(lectura(peso, tarjeta, estable));
    }
    static QByteArray display(const QByteArray& l1, const QByteArray& l2) {
        // Each line is padded to 20, so the frame carries 40 characters, and the checksum covers
        // these and not the header.
        const QByteArray d = l1.leftJustified(20, ' ') + l2.leftJustified(20, ' ');
        // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
        // follows: written together, the 11 would become part of the escape.
        return "\x02"
               "11" +
               d + SimulatedPoste::checksum(d) + '\x03';
    }
    static QByteArray orden(char letra, const QByteArray& datos = {}) {
        // Starting from a QByteArray makes the following + append characters; on a bare literal it
        // would move the pointer.
        QByteArray b = QByteArray("\x02") + '1' + letra + datos;
        // A command without data has no checksum either: the reset is just the start byte, 1, 3
        // and the end byte.
        if (!datos.isEmpty()) b += SimulatedPoste::checksum(datos);
        return b + '\x03';
    }
    static datManiobra pedido(int16_t modo, bool transito) {
        datManiobra dat;
        // Left unset for an entry, and this is how the post tells the entry from the exit.
        if (transito) dat.IDTransito = Variant(int32_t(7));
        dat.IDVehiculo = Variant(int32_t(25));
        dat.PesoEntrada = Variant(transito ? 8000.0 : 0.0);
        dat.DosifiModo = modo;
        dat.DosifiNeto = Variant(12000.0);
        dat.DosifiTolva = Variant(3.0);
        dat.DosifiCola = Variant(300.0);
        return dat;
    }
    // The operating screen's automatic start of the request the card made.
    int16_t arrancar(datManiobra dat) {
        int16_t ok = 0;
        poste->AmoForm_PermisoParaVerificar(1, ok);
        // The post answers 2 here only while it waits in state 7 for the card's request. Any other
        // answer ends the start, and no step is reported.
        if (ok != 2) return ok;
        // Cleared so that the 2 of the first question cannot pass for the answer to the second.
        ok = 0;
        poste->AmoForm_PermisoManiobra(1, dat, ok);
        // Reported even when the permission came back 0. In the exit of mode 2 it is this step
        // that takes the post to state 15 and turns its keypad on.
        poste->AmoForm_Progreso(FaseProgreso::Inicio, QString());
        return ok;
    }

    // Declared before the post, like the platform, because members are destroyed in reverse order
    // and the post holds pointers to both.
    VirtualClock reloj;
    PlataformaDosifica plataforma;
    std::unique_ptr<DosifaMg> poste;
};

TEST_F(DosifaMgTest, InTheCardPromptTheTwoPollsAlternate) {
    DosifaMg& p = activar();
    leer(200); // 2
    leer(200); // 3
    ASSERT_EQ(p.Estacion().estado, 3);
    // Drops the polls of the approach. Six readings follow and each one brings on the next poll,
    // hence six in the expected list.
    linea->sondeos.clear();
    for (int i = 0; i < 4; ++i)
        leer(200);
    leer(0);
    leer(0);
    const QStringList esperados{QStringLiteral("\x02"
                                               "16\x03"),
                                QStringLiteral("\x02"
                                               "10\x03"),
                                QStringLiteral("\x02"
                                               "16\x03"),
                                QStringLiteral("\x02"
                                               "10\x03"),
                                QStringLiteral("\x02"
                                               "16\x03"),
                                QStringLiteral("\x02"
                                               "10\x03")};
    EXPECT_EQ(linea->sondeos, esperados) << "the last two: once out of state 3 only the first";
    ASSERT_EQ(linea->cola2.size(), 1);
    // The poll left waiting is the last of the list, with its short wait of 500.
    EXPECT_EQ(linea->cola2.first().espera, 500);
    leer(200);
    leer(200);
    ASSERT_EQ(p.Estacion().estado, 3);
    // One more reading is needed once state 3 is reached: as in the list above, it brings on the
    // first of the alternating polls, the one with the long wait.
    leer(200);
    EXPECT_EQ(linea->cola2.first().espera, 20000);
}

TEST_F(DosifaMgTest, ACardAtRestIsResetAndThePromptWaitsForAStableWeight) {
    DosifaMg& p = activar();
    // With no weight on the platform the station stays at rest and the card goes nowhere; it is
    // just cleared from the post.
    EXPECT_EQ(leer(0, "0042"), (QList<QByteArray>{orden('3'), display("BASCULA", "LIBRE")}));
    EXPECT_EQ(leer(200, "", false), QList<QByteArray>{display("PESO INESTABLE", "")});
    EXPECT_EQ(p.Estacion().estado, 2);
    EXPECT_EQ(leer(200, "0042", false), QList<QByteArray>{});
    // It takes two readings to use a card already presented: the first stable one moves from 2 to
    // 3 and shows the prompt, the next one, in 3, hands the card over.
    EXPECT_EQ(leer(200, "0042"), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
    EXPECT_TRUE(plataforma.llamadas.isEmpty()) << "the card is handed over only at the prompt";
    EXPECT_EQ(leer(200, "0042"), QList<QByteArray>{display("PESO ESTABLE", "VALIDANDO DATOS")});
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("card 0042")});
    EXPECT_EQ(p.Estacion().estado, 7);

    int16_t ok = 0;
    p.AmoForm_PermisoParaVerificar(1, ok);
    EXPECT_EQ(ok, 2) << "the card's request must not be dropped";
}

// A post that stops answering holds no card: Null, as its weight, not an empty text that would
// mean a card taken out (the vehicle editor paints the post away on Null).
TEST_F(DosifaMgTest, AFailedReadingLeavesTheCardNull) {
    DosifaMg& p = activar();
    EXPECT_TRUE(p.Tarjeta().isNull()) << "before any reading";
    // Two ways to fail: no answer at all, and an answer that arrives with result 0 but cannot be
    // read as a record.
    for (const int16_t res : {CodigoResultado::SinRespuesta, int16_t(0)}) {
        // A good reading opens each pass, so the Null of the second pass cannot be left over from
        // the first.
        leer(200, "", false);
        ASSERT_FALSE(p.Tarjeta().isNull());
        EXPECT_EQ(p.Tarjeta().toString(), QString()) << "no card presented";
        linea->responder2(res ? QByteArray() : QByteArray("garbage\x03"), res);
        EXPECT_TRUE(p.Tarjeta().isNull()) << "result " << res;
        EXPECT_TRUE(p.Peso().isNull());
    }
}

TEST_F(DosifaMgTest, ARefusedCardShowsTheErrorForThreeSeconds) {
    DosifaMg& p = activar();
    // Null is the platform's refusal of the card.
    plataforma.respuesta = Variant::null();
    leer(200);
    leer(200);
    EXPECT_EQ(leer(200, "0042"), (QList<QByteArray>{orden('3'), display("ERROR", "DATOS NO VALIDOS")}));
    EXPECT_EQ(p.Estacion().estado, 5);
    int16_t ok = 0;
    p.AmoForm_PermisoParaVerificar(1, ok);
    EXPECT_EQ(ok, 0) << "outside state 7 the answer is left as it comes";
    // The time limit is inclusive: nothing is sent at 2999 ms, and the reading at exactly 3000
    // brings the prompt back, the 200 kg being above the minimum.
    reloj.advance(2999);
    EXPECT_EQ(leer(200), QList<QByteArray>{});
    reloj.advance(1);
    EXPECT_EQ(leer(200), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
}

TEST_F(DosifaMgTest, ModeTwoDosesUntilTheTargetAndBeginsTheExit) {
    DosifaMg& p = activar();
    // The first reading takes the station from 0 to 2 and the second to 3, where the card of the
    // third is handed over.
    leer(8000);
    leer(8000);
    leer(8000, "0042");
    ASSERT_EQ(p.Estacion().estado, 7);
    // the entry
    EXPECT_EQ(arrancar(pedido(2, false)), 2);
    EXPECT_EQ(leer(8000, "0042"), QList<QByteArray>{display("PESO ESTABLE", "REGISTRANDO TARA")});
    p.AmoForm_Progreso(FaseProgreso::Registrado, QString());
    EXPECT_EQ(plataforma.tomarLlamadas(),
              (QStringList{QStringLiteral("card 0042"), QStringLiteral("phase 25 1")}));
    EXPECT_EQ(p.Estacion().estado, 12);
    // State 12 lasts one reading: it calls Escape, so the entry ends with the vehicle still on the
    // platform, and goes on to 13 to wait for that end.
    leer(8000, "0042");
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("escape")});
    p.AmoForm_Progreso(FaseProgreso::Terminada, QString());
    // The card is still held, and in state 14 the next reading hands it over again, this time with
    // the transit made.
    EXPECT_EQ(p.Estacion().estado, 14);
    // the card again, for the exit
    leer(8000, "0042");
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("card 0042")});
    EXPECT_EQ(arrancar(pedido(2, true)), 0) << "the screen must not begin the exit itself";
    EXPECT_EQ(p.Estacion().estado, 15);
    // The keypad is turned on by the step itself, without waiting for a reading. Taking it here
    // keeps it out of the next list.
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden('7', "1")});
    EXPECT_EQ(leer(8000, "0042"), (QList<QByteArray>{display("SILO 3   KG:  12,000", "MARCHA/MODIF:")}));

    SimulatedPoste::State s = lectura(8000);
    s.typed = 11000;
    // The typed 11000 replaces the net of the request, so the target falls from 20000 to 8000 +
    // 11000 = 19000.
    EXPECT_EQ(leer(s), (QList<QByteArray>{orden('3'), display("SILO 3   KG:  11,000", "MARCHA/MODIF:")}));
    s.typed = 0;
    s.key = '1';
    // Key 1 clears the post, changes the text and turns the keypad off, in that order.
    EXPECT_EQ(leer(s), (QList<QByteArray>{orden('3'), display("SILO 3   KG:  11,000", "DOSIFICANDO..."),
                                          orden('7', "0")}));
    EXPECT_EQ(p.Estacion().estado, 16);
    // not dosing and below the target: the dose for entry + net - tail
    const QByteArray dosis = orden('5', "187000003");
    // 8000 + 11000 - 300 = 18700 opens the data of the command and hopper 3 closes it.
    EXPECT_EQ(leer(8000), QList<QByteArray>{dosis});
    s = lectura(12000);
    s.dosingDigit = 1;
    EXPECT_EQ(leer(s), QList<QByteArray>{}) << "nothing while the post doses";
    // An unstable weight decides nothing: material may still be falling, and a dose asked for now
    // would come too soon.
    EXPECT_EQ(leer(18700, "", false), QList<QByteArray>{});
    EXPECT_EQ(leer(18700), QList<QByteArray>{dosis}) << "a short fill is topped up";
    EXPECT_TRUE(plataforma.tomarLlamadas().isEmpty());
    // Reaching the target exactly is enough: 19000 is not below 19000, so the exit begins instead
    // of another dose.
    EXPECT_EQ(leer(19000), QList<QByteArray>{display("PESO ESTABLE", "REGISTRANDO PESADA")});
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("exit")});
    EXPECT_EQ(p.Estacion().estado, 17);
    EXPECT_EQ(leer(19000), QList<QByteArray>{});
    EXPECT_TRUE(plataforma.tomarLlamadas().isEmpty()) << "the exit is begun once";

    // The exit reports phase 1 again when it is registered; the order is closed with phase 3 when
    // the operation ends.
    p.AmoForm_Progreso(FaseProgreso::Registrado, QString());
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("phase 25 1")});
    EXPECT_EQ(leer(19000), (QList<QByteArray>{display("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")}));
    p.AmoForm_Progreso(FaseProgreso::Terminada, QString());
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("phase 25 3")});
    // The copy of the request goes with the end of the exit. Without it the steps that follow have
    // no order to act on.
    EXPECT_FALSE(p.DatosPedido().has_value());

    // an operator's later weighing on the platform leaves the load order alone
    p.AmoForm_Progreso(FaseProgreso::Registrado, QString());
    p.AmoForm_Progreso(FaseProgreso::Terminada, QString());
    EXPECT_TRUE(plataforma.tomarLlamadas().isEmpty());
}

TEST_F(DosifaMgTest, AnExitRefusedAtTheTargetShowsTheErrorThenThePrompt) {
    DosifaMg& p = activar();
    leer(8000);
    leer(8000);
    leer(8000, "0042");
    // The request already brings its transit, so the station goes straight from 7 to 15 without
    // passing through the entry.
    arrancar(pedido(2, true));
    SimulatedPoste::State s = lectura(8000);
    s.key = '1';
    leer(s);
    ASSERT_EQ(p.Estacion().estado, 16);
    plataforma.tomarLlamadas();
    plataforma.salida = false;
    // 20000 is 8000 plus the full net of 12000, as nothing was typed. Unlike a refused card, this
    // error sends no reset to the post.
    EXPECT_EQ(leer(20000), (QList<QByteArray>{display("ERROR", "DATOS NO VALIDOS")}));
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("exit")});
    EXPECT_EQ(p.Estacion().estado, 5);
    reloj.advance(3000);
    EXPECT_EQ(leer(20000), QList<QByteArray>{display("PESO ESTABLE", "APROXIME TARJETA")});
}

TEST_F(DosifaMgTest, SuspendedDosingWaitsForTheVehicleToLeave) {
    DosifaMg& p = activar();
    leer(8000);
    leer(8000);
    leer(8000, "0042");
    arrancar(pedido(2, true));
    plataforma.tomarLlamadas();
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden('7', "1")});
    SimulatedPoste::State s = lectura(8000);
    s.key = '2';
    // Key 2 at set-up gives the dosing up: state 18 turns the keypad off and keeps the operation
    // open while the vehicle stays.
    EXPECT_EQ(leer(s), (QList<QByteArray>{orden('3'), display("PROCESO SUSPENDIDO", "DESPEJE PLATAFORMA"),
                                          orden('7', "0")}));
    EXPECT_EQ(p.Estacion().estado, 18);
    leer(8000);
    EXPECT_TRUE(plataforma.tomarLlamadas().isEmpty());
    // 100 kg is under the minimum of 150, which counts as having left. Only then is the operation
    // cancelled with Escape.
    EXPECT_EQ(leer(100), QList<QByteArray>{display("PESO INSUFICIENTE", "")});
    EXPECT_EQ(plataforma.tomarLlamadas(), QStringList{QStringLiteral("escape")});
    EXPECT_EQ(p.Estacion().estado, 1);
}

TEST_F(DosifaMgTest, ModeOneShowsTheHopperOverTheClearPrompt) {
    DosifaMg& p = activar();
    leer(8000);
    leer(8000);
    leer(8000, "0042");
    // Mode 1 does not dose at this post, so the screen is given permission to carry on by itself.
    EXPECT_EQ(arrancar(pedido(1, false)), 2);
    p.AmoForm_Progreso(FaseProgreso::Registrado, QString());
    EXPECT_EQ(plataforma.tomarLlamadas(),
              (QStringList{QStringLiteral("card 0042"), QStringLiteral("phase 25 1")}));
    // The order's hopper and net are shown to tell the driver where to load and how much, over the
    // prompt to leave.
    EXPECT_EQ(leer(8000, "0042"),
              (QList<QByteArray>{orden('3'), display("SILO 3   KG:  12,000", "DESPEJE PLATAFORMA")}));
    p.AmoForm_Progreso(FaseProgreso::Terminada, QString());
    // From 14 an empty platform leads to state 1 first, even at 0 kg, hence this text and not the
    // one of rest.
    EXPECT_EQ(leer(0), QList<QByteArray>{display("PESO INSUFICIENTE", "")}) << "the vehicle had gone";
    // Ending an entry sends no phase 3: the order stays in phase 1 until the loaded vehicle is
    // weighed out.
    EXPECT_TRUE(plataforma.tomarLlamadas().isEmpty());
}

TEST_F(DosifaMgTest, ThePoolCreatesItByItsClassName) {
    RegistrarTerminales();
    auto d = FabricaDispositivos::CrearIndicador(QStringLiteral("DosifaMg"), reserva);
    EXPECT_NE(dynamic_cast<DosifaMg*>(d.get()), nullptr);
    d.reset();
    // The factory's registrations are shared by the process, so they are undone once the device is
    // gone, leaving the next test to start afresh.
    FabricaDispositivos::Restablecer();
}

} // namespace
