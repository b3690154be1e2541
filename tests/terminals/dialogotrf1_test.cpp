// The TRF1 dialogue with no line: a terminal that records what it is asked to show, a platform
// that answers the data calls as the test says, and a virtual clock.
#include "compat/trebuc/ficheroini.h"
#include "devices/amoterminal.h"
#include "devices/catalogomodelos.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/cfgindicador.h"
#include "startup/configdispositivos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "terminals/clsacepto.h"
#include "terminals/dialogotrf1.h"

#include <gtest/gtest.h>

#include <functional>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

using D = DialogoTRF1;

// The terminal the dialogue drives. It keeps only the last display and its keypad mode, so a test
// has to look at visor and modo before the next step overwrites them; tarjeta and leida are what
// the test lets the reader report.
class TerminalFalso : public TerminalDialogo {
public:
    void MostrarVisor(const QString& l1, const QString& l2, int16_t modo) override {
        visor = {l1, l2};
        this->modo = modo;
        ++mostrados;
    }
    void IndicarActividad(bool a) override { activo = a; }
    // Forgets the card text as well as counting. A test that means the card to be still in the
    // reader after such a step must set tarjeta again.
    void ResetTarjeta() override {
        ++resetsTarjeta;
        tarjeta.clear();
    }
    void ResetTeclado(bool forzar) override {
        // Counts a reset that is forced or that finds something keyed. An unforced reset of an
        // empty buffer is not counted.
        if (forzar || !acepto.Buffer().isEmpty()) ++resetsTeclado;
        acepto.setBuffer(QString());
    }
    QString TextoTarjeta() const override { return tarjeta; }
    bool TarjetaLeida() const override { return leida; }
    clsAcepto& Acepto() override { return acepto; }

    QStringList visor{QString(), QString()};
    int16_t modo = -1;
    int mostrados = 0;
    bool activo = false;
    int resetsTarjeta = 0;
    int resetsTeclado = 0;
    QString tarjeta;
    // Tells how an empty tarjeta is to be taken: with true the card has been removed, with false
    // the reader has not answered and the dialogue must not conclude that it is gone.
    bool leida = true;
    clsAcepto acepto;
};

// The platform answers from its public fields and writes the data calls and Escape to llamadas.
// Plain queries such as Estado, Peso and Obligatorio leave no entry, so the expected lists hold
// only what the dialogue asked for or ordered.
class PlataformaFalsa : public AmoTerminal {
public:
    int32_t Estado() const override { return estado; }
    float Peso() const override { return peso; }
    bool Esta() const override { return esta; }
    Variant ControlExterno(const QString& tar, Variant& msk) override {
        llamadas << QStringLiteral("ControlExterno %1").arg(tar);
        // Filled in before durante runs, while acepta is read after it: a callback can still
        // change the answer but not the known kinds handed over.
        msk = conocidos;
        if (durante) durante();
        return Variant(acepta);
    }
    void ForzarReferente(int16_t t, int32_t Cod) override {
        llamadas << QStringLiteral("ForzarReferente %1 %2").arg(t).arg(Cod);
    }
    bool DatoValido(int16_t t, const QString& Cod) override {
        llamadas << QStringLiteral("DatoValido %1 %2").arg(t).arg(Cod);
        return valido;
    }
    bool Obligatorio(int16_t t) override { return obligatorios.contains(t); }
    void Escape() override {
        llamadas << QStringLiteral("Escape");
        if (durante) durante();
    }
    bool ManiobraSalida() override { return false; }
    Variant FaseOrdenCarga(const QString&, int16_t) override { return Variant(false); }

    int32_t estado = 1;
    float peso = 0;
    bool esta = true;
    bool acepta = true;
    bool valido = true;
    QList<int16_t> obligatorios;
    Variant conocidos;
    // Runs inside ControlExterno and Escape, which lets a test raise events on the dialogue while
    // one of its steps is waiting for the call to return.
    std::function<void()> durante;
    QStringList llamadas;
};

// The kinds a vehicle already brings, as 16-bit numbers in a list, the form used for conocidos.
Variant lista(std::initializer_list<int> v) {
    VariantList l;
    for (int x : v)
        l << Variant(static_cast<int16_t>(x));
    return Variant(l);
}

// Drives the dialogue by single steps. A test sets what terminal and platform report, calls paso()
// and then looks at the state, the display and the recorded calls; time moves only through reloj.
class DialogoTRF1Test : public ::testing::Test {
protected:
    // The two weights are the limits the tables below rely on: 19 kg is an empty platform, 20 kg a
    // vehicle detected, 149 kg too little and 150 kg enough. Desatendido 3 sets both unattended
    // bits.
    void SetUp() override {
        Literal::Catalogo().CargarTextosBase();
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        General().DecimalesPeso = 0;
        cfg.DisplayReposo1 = QStringLiteral("BIENVENIDO");
        cfg.DisplayReposo2 = QStringLiteral("SUBA A BASCULA");
        cfg.Desatendido = 3;
        dialogo.Activar(cfg);
    }
    // General() is shared by the whole test program, so the limits set here must not reach the
    // next test.
    void TearDown() override { General() = ConfigGeneral{}; }
    // A fresh terminal and platform for the next case of a table.
    void reiniciar() {
        // Assigned in place, because the dialogue was built on this very object and goes on using
        // it. The clock and cfg.AsignarCodigos are not renewed, so a case that depends on the
        // kinds configures them again.
        terminal = TerminalFalso{};
        plataforma = PlataformaFalsa{};
        SetUp();
    }

    // Sets the weight and whether it is steady, then runs exactly one step. The card and the
    // platform's state stay as the test left them.
    void paso(float peso, bool esta = true) {
        plataforma.peso = peso;
        plataforma.esta = esta;
        dialogo.Paso(plataforma);
    }
    // std::nullopt stands for a terminal without a list of kinds, as distinct from an empty list.
    void configurar(std::optional<QStringList> asignar) {
        cfg.AsignarCodigos = std::move(asignar);
        dialogo.Activar(cfg);
    }
    // From idle to a card accepted on a weighed vehicle.
    void hastaTarjeta(const char* codigo = "0042") {
        // Must run before the card is set: a card already there when the weight becomes enough
        // leads to TarjetaAnticipada and not to a request.
        paso(1000);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_EQ(dialogo.Estado(), D::EsperaTarjeta);
        terminal.tarjeta = QString::fromLatin1(codigo);
        paso(1000);
    }
    // Puts the raw characters straight into the buffer, so the terminating "\r" has to be part of
    // texto. The weight stays at 1000 kg, which keeps the vehicle on the platform.
    void teclear(const char* texto) {
        terminal.acepto.setBuffer(QString::fromLatin1(texto));
        paso(1000);
    }
    static QString texto(int16_t n) { return D::Texto(n); }

    VirtualClock reloj;
    CfgIndicador cfg;
    TerminalFalso terminal;
    PlataformaFalsa plataforma;
    // Declared last, so that terminal and reloj exist before it is built and are still there when
    // it is destroyed.
    DialogoTRF1 dialogo{terminal, &reloj};
};

// ---- transitions --------------------------------------------------------------------------

TEST_F(DialogoTRF1Test, TransitionsByWeightRestAndCard) {
    // The platform's state 1 means at rest. With 2 or 3 the dialogue goes to 12 from the idle and
    // waiting states 0 to 3, while 6 and 7 stay where they are even at 0 kg. At rest the weight
    // decides: from 1, 19 kg gives 0, 25 kg stays and 200 kg gives 2, or 3 if a card is already
    // there.
    struct Caso {
        int16_t desde;
        float peso;
        int32_t estadoPlataforma;
        const char* tarjeta;
        int16_t hasta;
    } casos[] = {
        {0, 10, 1, "", 0},    {0, 20, 1, "", 1},   {0, 150, 1, "", 2},  {0, 150, 1, "7", 3},
        {0, 0, 2, "", 12},    {1, 25, 1, "", 1},   {1, 19, 1, "", 0},   {1, 200, 1, "", 2},
        {1, 200, 1, "7", 3},  {1, 25, 3, "", 12},  {2, 149, 1, "7", 1}, {2, 200, 1, "", 2},
        {2, 200, 2, "7", 12}, {3, 200, 1, "7", 3}, {3, 200, 1, "", 2},  {3, 100, 1, "7", 1},
        {3, 200, 2, "", 12},  {6, 0, 2, "", 6},    {7, 0, 2, "7", 7},   {8, 200, 1, "", 8},
        {8, 149, 1, "", 1},   {12, 0, 2, "", 12},  {12, 500, 1, "", 0},
    };
    for (const Caso& c : casos) {
        // Forces the starting state, so a row does not depend on how the one before it ended.
        dialogo.setEstado(c.desde);
        plataforma.estado = c.estadoPlataforma;
        terminal.tarjeta = QString::fromLatin1(c.tarjeta);
        paso(c.peso);
        EXPECT_EQ(dialogo.Estado(), c.hasta) << "from " << c.desde << " at " << c.peso << " kg, platform "
                                             << c.estadoPlataforma << ", card '" << c.tarjeta << "'";
    }
    // The request needs state 2, enough weight, a card and the platform at rest together. No row
    // has all four: the one with 149 kg lacks the weight and the one with platform state 2 is not
    // at rest.
    EXPECT_TRUE(plataforma.llamadas.isEmpty()) << "a card in state 3 is no request";
}

TEST_F(DialogoTRF1Test, TimedStatesEndAtTheFirstStepAfterFiveSeconds) {
    // At 4999 ms nothing moves; at 5000 ms the weight chooses, 200 kg giving 2 and 100 kg giving
    // 1. A card still in the reader holds the error state 4, but sends the refused datum of state
    // 11 back to keying, state 10, provided the weight is enough.
    struct Caso {
        int16_t estado;
        qint64 despues;
        float peso;
        const char* tarjeta;
        int16_t hasta;
    } casos[] = {
        {4, 4999, 200, "", 4},    {4, 5000, 200, "", 2},   {4, 5000, 100, "", 1},   {4, 5000, 200, "7", 4},
        {5, 4999, 100, "", 5},    {5, 5000, 200, "", 2},   {11, 4999, 200, "", 11}, {11, 5000, 200, "", 2},
        {11, 5000, 200, "7", 10}, {11, 5000, 100, "7", 1},
    };
    for (const Caso& c : casos) {
        // Progress events are taken as part of a weighing only from a state such as this one. From
        // 0, 2 or 12 they would lead to EnUso and no deadline would be set.
        dialogo.setEstado(D::Validando);
        // every timed state takes its deadline from the event or step that entered it
        if (c.estado == 4)
            dialogo.Progreso(5, QString());
        else if (c.estado == 5)
            dialogo.Progreso(7, QString());
        else {
            // DatosInvalidos has no event of its own. It is entered by keying a datum that the
            // platform refuses, so kind 5 is set up and "9" is sent with valido false.
            dialogo.setEstado(D::Teclado);
            terminal.acepto.Definir(lista({5}));
            terminal.acepto.resetEntradas();
            plataforma.valido = false;
            terminal.tarjeta = QStringLiteral("7"); // keyed with the card in the reader
            teclear("9\r");
        }
        ASSERT_EQ(dialogo.Estado(), c.estado);
        // Set exactly to the limit or one millisecond short of it, so the result depends on the
        // comparison and not on rounding.
        reloj.advance(c.despues);
        terminal.tarjeta = QString::fromLatin1(c.tarjeta);
        // the card reader may still see the card: the state 4 display resets it each step
        paso(c.peso);
        EXPECT_EQ(dialogo.Estado(), c.hasta) << "state " << c.estado << " after " << c.despues << " ms";
    }
}

// ---- the card -----------------------------------------------------------------------------

TEST_F(DialogoTRF1Test, CardReadBeforeTheWeightResetsTheReaderThenWaitsForIt) {
    terminal.tarjeta = QStringLiteral("0042");
    paso(100);
    EXPECT_EQ(dialogo.Estado(), D::Insuficiente);
    // The reset of the reader empties the card text, so this step ends with no card to ask about.
    // The driver has to present it again, and only then can ControlExterno be called.
    paso(150);
    EXPECT_EQ(dialogo.Estado(), D::TarjetaAnticipada);
    EXPECT_EQ(terminal.resetsTarjeta, 1) << "TBT";
    EXPECT_TRUE(plataforma.llamadas.isEmpty());
    paso(150); // the first card-reader answer without card data
    EXPECT_EQ(dialogo.Estado(), D::EsperaTarjeta);
    EXPECT_EQ(terminal.visor, (QStringList{D::LineaPeso(150, true), texto(5)}));
}

// Two things have to hold before the error is left: five seconds have passed and the reader no
// longer sees the card.
TEST_F(DialogoTRF1Test, RefusedCardShowsTheErrorAndStaysWhileTheCardIsThere) {
    plataforma.acepta = false;
    hastaTarjeta();
    EXPECT_EQ(plataforma.llamadas, QStringList{"ControlExterno 0042"});
    EXPECT_EQ(dialogo.Estado(), D::Error);
    EXPECT_EQ(terminal.visor, (QStringList{"ERROR", "DATOS NO VALIDOS"}));
    reloj.advance(5000);
    // Showing the error has reset the reader and with it the text, so the card is put back to
    // stand for one that was not taken away.
    terminal.tarjeta = QStringLiteral("0042"); // still presented
    paso(1000);
    EXPECT_EQ(dialogo.Estado(), D::Error);
    // The step before found the card, stayed and reset the reader. This one finds none, and as the
    // five seconds are over it moves on.
    paso(1000);
    EXPECT_EQ(dialogo.Estado(), D::EsperaTarjeta);
    EXPECT_EQ(plataforma.llamadas.size(), 1) << "no second request from the error state";
}

// The configured order is kept: "5", "3" is asked as 5 and then 3. Texts that are no number and
// numbers such as -1, 0 and 11 drop out, and a conocidos that is not a list excludes nothing, so
// "0", "2", "1", "-1" leaves 2 and 1.
TEST_F(DialogoTRF1Test, KindsToAskLeaveOutKnownKindsAndAnythingThatIsNoKind) {
    struct Caso {
        std::optional<QStringList> asignar;
        Variant conocidos;
        QList<int16_t> pedidos; // empty: straight to validation
    } casos[] = {
        {std::nullopt, Variant(), {}},
        {QStringList{"-1"}, Variant(), {}},
        {QStringList{"0", "11", "-1", "x"}, Variant(), {}},
        {QStringList{"3", "5"}, lista({3}), {5}},
        {QStringList{"3", "5"}, lista({3, 5}), {}},
        {QStringList{"5", "3"}, Variant(), {5, 3}},
        {QStringList{"0", "2", "1", "-1"}, Variant(QStringLiteral("no list")), {2, 1}},
    };
    for (const Caso& c : casos) {
        const Variant v = D::DatosPorPedir(c.asignar, c.conocidos);
        QList<int16_t> pedidos;
        for (const Variant& e : v.list())
            pedidos << e.toInteger();
        EXPECT_EQ(pedidos, c.pedidos) << (c.asignar ? c.asignar->join('|').toStdString() : "no list");
        // The result counts as empty exactly when there is nothing to ask, which is what sends an
        // accepted card straight to validation.
        EXPECT_EQ(v.isEmpty(), c.pedidos.isEmpty());
    }
}

TEST_F(DialogoTRF1Test, ModelDefaultAsksNothingBeforeAndAfterARestart) {
    TempFolder carpeta;
    AlmacenIni::setFolder(carpeta.path());
    // Sends the settings to the temporary folder, so that saving and reading back do not touch a
    // real configuration.
    AlmacenIni::installForFicheroIni();
    CfgIndicadores().assign(1, CfgIndicador{});
    CfgIndicadores()[0].Modelo = 17;
    DefectosIndicador(CfgIndicadores()[0]);
    // A copy, because the list is cleared below to make LeerIndicadores rebuild it from the store.
    const CfgIndicador antes = CfgIndicadores()[0];
    ASSERT_TRUE(GrabarIndicadores());
    CfgIndicadores().clear();
    LeerIndicadores();
    ASSERT_FALSE(CfgIndicadores().empty());
    const CfgIndicador despues = CfgIndicadores()[0];
    // The store and its folder are set for the whole program and must not go on pointing at
    // carpeta, which ends with this test.
    FicheroIni::setStore(nullptr);
    AlmacenIni::setFolder(QString());

    // The defaults and what was read back must behave alike. Saving could turn a missing list into
    // some other value, and that value too has to lead from the card straight to validation.
    for (const CfgIndicador& c : {antes, despues}) {
        reiniciar();
        cfg.AsignarCodigos = c.AsignarCodigos;
        dialogo.Activar(cfg);
        dialogo.setEstado(D::Reposo);
        hastaTarjeta();
        EXPECT_EQ(dialogo.Estado(), D::Validando)
            << (c.AsignarCodigos ? c.AsignarCodigos->join('|').toStdString() : "");
        EXPECT_EQ(terminal.visor, (QStringList{D::LineaPeso(1000, true), "VALIDANDO DATOS"}));
    }
}

TEST_F(DialogoTRF1Test, AcceptedCardAsksOnlyTheKindsTheVehicleLacks) {
    configurar(QStringList{"3", "5"});
    // Of the configured 3 and 5 the vehicle already brings 3, which leaves 5 as the first and only
    // question.
    plataforma.conocidos = lista({3});
    hastaTarjeta();
    EXPECT_EQ(dialogo.Estado(), D::Teclado);
    EXPECT_EQ(terminal.acepto.Tipo(), 5);
    // The buffer is still empty at this point, so the terminal counts a reset only if the dialogue
    // forced it.
    EXPECT_EQ(terminal.resetsTeclado, 1) << "the keypad is reset for the first kind";
    EXPECT_EQ(terminal.visor, (QStringList{NombreTipoReferencia(5).toString(), ""}));
    EXPECT_EQ(terminal.modo, 1) << "keypad open: K0F";
}

// ---- keyed data ---------------------------------------------------------------------------

TEST_F(DialogoTRF1Test, KeyedDataAreSkippedValidatedOrRefused) {
    // A keyed 0 skips a kind that is not obligatory, without asking the platform. For an
    // obligatory one it is checked like any other code and here refused. ForzarReferente follows
    // only a datum that DatoValido accepted.
    struct Caso {
        const char* tecleado;
        bool obligatorio;
        bool valido;
        QStringList llamadas;
        int16_t hasta;
    } casos[] = {
        {"0\r", false, true, {}, D::Teclado},
        {"0\r", true, false, {"DatoValido 5 0"}, D::DatosInvalidos},
        {"42\r", false, true, {"DatoValido 5 42", "ForzarReferente 5 42"}, D::Teclado},
        {"42\r", true, false, {"DatoValido 5 42"}, D::DatosInvalidos},
        {"\x15", true, true, {}, D::Teclado}, // nothing to report yet
    };
    for (const Caso& c : casos) {
        reiniciar();
        // Two kinds, so that an accepted 5 leaves 3 to be asked and the state stays Teclado. With
        // one kind the entry would be complete.
        configurar(QStringList{"5", "3"});
        dialogo.setEstado(D::Reposo);
        plataforma.obligatorios = c.obligatorio ? QList<int16_t>{5} : QList<int16_t>{};
        plataforma.valido = c.valido;
        hastaTarjeta();
        // Drops the ControlExterno of the card, so the rows list only what the keying causes.
        plataforma.llamadas.clear();
        teclear(c.tecleado);
        EXPECT_EQ(plataforma.llamadas, c.llamadas) << c.tecleado;
        EXPECT_EQ(dialogo.Estado(), c.hasta) << c.tecleado;
        if (c.hasta == D::Teclado && !c.llamadas.isEmpty()) {
            EXPECT_EQ(terminal.acepto.Tipo(), 3) << "the next kind is asked";
        }
        if (c.hasta == D::DatosInvalidos) {
            EXPECT_EQ(terminal.visor, (QStringList{"ERROR", "DATOS NO VALIDOS"}));
        }
    }
}

TEST_F(DialogoTRF1Test, LastKindKeyedLeadsToValidation) {
    configurar(QStringList{"5"});
    hastaTarjeta();
    teclear("42\r");
    EXPECT_EQ(plataforma.llamadas,
              (QStringList{"ControlExterno 0042", "DatoValido 5 42", "ForzarReferente 5 42"}));
    EXPECT_EQ(terminal.modo, 0) << "keypad closed once complete";
    // The step that took the last datum only closes the keypad; validation begins with the one
    // after it.
    paso(1000);
    EXPECT_EQ(dialogo.Estado(), D::Validando);
    EXPECT_EQ(terminal.visor, (QStringList{D::LineaPeso(1000, true), "VALIDANDO DATOS"}));
}

TEST_F(DialogoTRF1Test, EscapeKeyCancelsThroughThePlatformWithoutClosingTheKeypad) {
    configurar(QStringList{"5"});
    hastaTarjeta();
    // the screen announces the cancellation while Escape runs
    plataforma.durante = [this] { dialogo.Progreso(7, QString()); };
    teclear("\x1b");
    EXPECT_EQ(plataforma.llamadas.last(), "Escape");
    // Separates this cancellation from one made on the screen, which gives CanceladoFuera and
    // closes the keypad with mode 2 instead of 0.
    EXPECT_EQ(dialogo.OrigenCancelacion(), D::CanceladoTeclado);
    EXPECT_EQ(dialogo.Estado(), D::Interrumpido);
    EXPECT_EQ(terminal.visor, (QStringList{"INTERRUMPIDO", ""}));
    EXPECT_EQ(terminal.modo, 0);
}

TEST_F(DialogoTRF1Test, DriverWhoLeavesTheKeyedEntryWithdrawsTheRequest) {
    // While keying, a weight below 150 kg or a card known to be gone withdraws the request with
    // one Escape. State 11 makes the same checks, but only after its five seconds: at 4999 ms
    // neither 100 kg nor the missing card has an effect. An empty card text with leida false
    // proves nothing, so the entry goes on.
    struct Caso {
        int16_t estado; // 10 keying, 11 refused datum shown
        qint64 despues;
        float peso;
        const char* tarjeta;
        bool leida; // the card text comes from the reader, not from before a failed poll
        bool escape;
        int16_t hasta;
        int32_t plataformaTras = 1; // the platform's state once released
    } casos[] = {
        {10, 0, 100, "0042", true, true, D::Insuficiente}, // the vehicle drove off
        {10, 0, 100, "0042", true, true, D::EnUso, 5},     // released, not yet at rest
        {11, 5000, 1000, "", true, true, D::EnUso, 5},
        {10, 0, 1000, "", true, true, D::EsperaTarjeta},   // the card was taken out
        {10, 0, 1000, "", false, false, D::Teclado},       // the card was not read since an error
        {10, 0, 1000, "0042", true, false, D::Teclado},
        {11, 5000, 100, "0042", true, true, D::Insuficiente},
        {11, 5000, 1000, "", true, true, D::EsperaTarjeta},
        {11, 5000, 1000, "", false, false, D::Teclado},
        {11, 5000, 1000, "0042", true, false, D::Teclado},
        {11, 4999, 100, "", true, false, D::DatosInvalidos}, // the message is shown whole first
    };
    for (const Caso& c : casos) {
        reiniciar();
        configurar(QStringList{"5"});
        hastaTarjeta();
        if (c.estado == D::DatosInvalidos) {
            // The platform refuses the "9", which is how the dialogue gets to state 11 and starts
            // its five seconds.
            plataforma.valido = false;
            teclear("9\r");
        }
        ASSERT_EQ(dialogo.Estado(), c.estado);
        plataforma.llamadas.clear();
        // the screen cancels the request it held while Escape runs
        plataforma.durante = [this, &c] {
            // On its own this event would leave the dialogue in Interrumpido. Here the step that
            // called Escape is still running and chooses the final state after it returns.
            dialogo.Progreso(7, QString());
            plataforma.estado = c.plataformaTras;
        };
        reloj.advance(c.despues);
        terminal.tarjeta = QString::fromLatin1(c.tarjeta);
        terminal.leida = c.leida;
        // The platform changes state inside this step, so its state has to be read again after
        // Escape: it was 1 before, and only the 5 set during the call explains EnUso.
        paso(c.peso);
        const QString caso = QStringLiteral("state %1, %2 kg, card '%3'%4")
                                 .arg(c.estado)
                                 .arg(c.peso)
                                 .arg(QString::fromLatin1(c.tarjeta), c.leida ? "" : " not read");
        EXPECT_EQ(plataforma.llamadas, c.escape ? QStringList{"Escape"} : QStringList{}) << qPrintable(caso);
        EXPECT_EQ(dialogo.Estado(), c.hasta) << qPrintable(caso);
        if (c.hasta == D::Insuficiente) {
            EXPECT_EQ(terminal.visor, (QStringList{texto(2), ""})) << qPrintable(caso);
        }
        if (c.hasta == D::EsperaTarjeta) {
            EXPECT_EQ(terminal.visor, (QStringList{D::LineaPeso(1000, true), texto(5)})) << qPrintable(caso);
        }
        if (c.hasta == D::EnUso) {
            EXPECT_EQ(terminal.visor, (QStringList{texto(21), texto(22)})) << qPrintable(caso);
        }
    }
}

TEST_F(DialogoTRF1Test, CancelFromTheScreenClosesTheKeypad) {
    configurar(QStringList{"5"});
    hastaTarjeta();
    dialogo.Progreso(7, QString());
    // The event only changes the state; the message and the keypad mode reach the terminal with
    // the next step.
    paso(1000);
    EXPECT_EQ(dialogo.OrigenCancelacion(), D::CanceladoFuera);
    EXPECT_EQ(terminal.visor, (QStringList{"INTERRUMPIDO", ""}));
    EXPECT_EQ(terminal.modo, 2) << "KXX";
    // The origin is kept until the display sequence is over, and then goes back to 0.
    dialogo.FinSecuenciaVisor();
    EXPECT_EQ(dialogo.OrigenCancelacion(), 0);
}

TEST_F(DialogoTRF1Test, EventRaisedDuringTheRequestIsHandledAndTheStepStillFollowsTheAnswer) {
    // Without kinds to ask, the accepted card leads directly to validation, so the final state
    // shows whether the step went on after the call.
    configurar(std::nullopt);
    plataforma.durante = [this] {
        int16_t ok = 0;
        dialogo.PermisoParaVerificar(1, ok); // state 2: the terminal is taken as in use
        EXPECT_EQ(dialogo.Estado(), D::EnUso);
        EXPECT_EQ(ok, 0);
    };
    hastaTarjeta();
    // The answer to the card outweighs the EnUso set in the meantime: once ControlExterno returns
    // true the step moves on as if nothing had come between.
    EXPECT_EQ(dialogo.Estado(), D::Validando);
    EXPECT_EQ(terminal.visor[1], "VALIDANDO DATOS");
}

// ---- events -------------------------------------------------------------------------------

TEST_F(DialogoTRF1Test, PermissionAnswersFollowStateAndUnattendedBits) {
    // Bit 1 of Desatendido covers acc 1 and 2, bit 2 covers acc 3 and 4, and acc 5 gets 0 even
    // with both set. Where the bit is there, state 6 answers 2 to both questions, while state 10
    // answers 1 to verifying and 2 to operating. From 0, 3 and 12 there is no answer and the
    // dialogue goes to 12.
    struct Caso {
        int16_t desatendido;
        int16_t estado;
        int16_t acc;
        int16_t verificar; // 9: untouched
        int16_t maniobra;
        int16_t hasta;
    } casos[] = {
        {1, 6, 1, 2, 2, 6},   {1, 6, 2, 2, 2, 6},   {1, 6, 3, 0, 0, 6},   {1, 6, 4, 0, 0, 6},
        {1, 10, 1, 1, 2, 10}, {2, 10, 3, 1, 2, 10}, {2, 6, 4, 2, 2, 6},   {3, 6, 5, 0, 0, 6},
        {0, 4, 1, 0, 0, 4},   {0, 6, 1, 0, 0, 6},   {0, 11, 3, 0, 0, 11}, {3, 0, 1, 9, 9, 12},
        {3, 3, 1, 9, 9, 12},  {3, 12, 1, 9, 9, 12},
    };
    for (const Caso& c : casos) {
        cfg.Desatendido = c.desatendido;
        dialogo.Activar(cfg);
        dialogo.setEstado(c.estado);
        // The answers are 0, 1 or 2, so a 9 that is still there shows that ok was not written.
        int16_t ok = 9;
        dialogo.PermisoParaVerificar(c.acc, ok);
        EXPECT_EQ(ok, c.verificar) << "verify: bits " << c.desatendido << " state " << c.estado << " acc "
                                   << c.acc;
        EXPECT_EQ(dialogo.Estado(), c.hasta);
        // The first question may have moved the dialogue to 12, so the second one starts again
        // from the row's state.
        dialogo.setEstado(c.estado);
        ok = 9;
        dialogo.PermisoManiobra(c.acc, ok);
        EXPECT_EQ(ok, c.maniobra) << "operate: bits " << c.desatendido << " state " << c.estado << " acc "
                                  << c.acc;
        EXPECT_EQ(dialogo.Estado(), c.hasta);
    }
}

TEST_F(DialogoTRF1Test, QuestionWhileIdleWaitsForThePlatformToRest) {
    int16_t ok = 1;
    dialogo.PermisoParaVerificar(1, ok);
    EXPECT_EQ(dialogo.Estado(), D::EnUso);
    // Set before the step, because a platform at rest would take the dialogue from EnUso back to
    // idle at once and the text would not be seen.
    plataforma.estado = 2;
    paso(0);
    EXPECT_EQ(terminal.visor, (QStringList{"PLATAFMA. EN USO", "ESPERE..."}));
    plataforma.estado = 1;
    paso(0);
    EXPECT_EQ(dialogo.Estado(), D::Reposo);
    EXPECT_EQ(terminal.visor, (QStringList{"BIENVENIDO", "SUBA A BASCULA"}));
}

TEST_F(DialogoTRF1Test, ProgressMovesTheDialogue) {
    // Progress 1 with a text is an error with message 1; without one it starts the recording,
    // except in state 10, which keeps asking for data. Progress 5 and 6 are errors too, with
    // messages 2 and 3. From 0, 2 and 12 the event belongs to an operation begun elsewhere and
    // gives EnUso.
    struct Caso {
        int16_t desde;
        int16_t id;
        const char* msg;
        int16_t hasta;
        int16_t mensaje; // -1: unchanged
        QStringList visor;
    } casos[] = {
        {6, 1, "NO", D::Error, 1, {"ERROR", "DATOS NO VALIDOS"}},
        {6, 1, "", D::Registrando, -1, {D::LineaPeso(1000, true), "REGISTRO PESADA"}},
        {10, 1, "", D::Teclado, -1, {}},
        {7, 2, "", D::Registrando, -1, {}},
        {7, 3, "", D::Completado, -1, {"PROCESO COMPLETO", "DESPEJE PLATAFMA"}},
        {8, 4, "", D::Insuficiente, -1, {"P. INSUFICIENTE", ""}},
        {7, 5, "", D::Error, 2, {"ERROR", "MUY INESTABLE"}},
        {7, 6, "", D::Error, 3, {"ERROR", "NO QUEDA PAPEL"}},
        {0, 3, "", D::EnUso, -1, {}},
        {2, 7, "", D::EnUso, -1, {}},
        {12, 3, "", D::EnUso, -1, {}},
    };
    for (const Caso& c : casos) {
        dialogo.setEstado(c.desde);
        dialogo.Progreso(c.id, QString::fromLatin1(c.msg));
        EXPECT_EQ(dialogo.Estado(), c.hasta) << "progress " << c.id << " in " << c.desde;
        if (c.mensaje >= 0) {
            EXPECT_EQ(dialogo.Mensaje(), c.mensaje);
        }
        // Insuficiente is left out because the step below, at 1000 kg with a card, would already
        // take the dialogue out of that state.
        if (!c.visor.isEmpty() && c.hasta != D::Insuficiente) {
            // shown at the next step, the vehicle still on the platform
            terminal.tarjeta = QStringLiteral("0042");
            paso(1000);
            EXPECT_EQ(terminal.visor, c.visor) << "progress " << c.id;
            if (c.hasta == D::Completado) {
                // The card was set just before the step, so an empty text shows that entering this
                // display reset the reader.
                EXPECT_TRUE(terminal.tarjeta.isEmpty()) << "reader reset";
            }
        }
    }
}

// ---- display ------------------------------------------------------------------------------

TEST_F(DialogoTRF1Test, WeightLineAndActivity) {
    // The number is padded on the left, so the unit stays in its place as the weight grows. An
    // unsteady weight shows no figure at all.
    EXPECT_EQ(D::LineaPeso(980, true), "PESO:     980 kg");
    EXPECT_EQ(D::LineaPeso(980, false), "PESO INESTABLE");

    // Below the 20 kg of PesoDetectar the terminal stays inactive; 30 kg wakes it although the
    // weight is not yet enough.
    paso(0);
    EXPECT_FALSE(terminal.activo);
    paso(30);
    EXPECT_TRUE(terminal.activo);
    EXPECT_EQ(terminal.visor, (QStringList{"P. INSUFICIENTE", ""}));
    // An unsteady 980 kg already counts as enough to ask for the card; only the first line differs
    // until the weight settles.
    paso(980, false);
    EXPECT_EQ(terminal.visor, (QStringList{"PESO INESTABLE", "APROXIME TARJETA"}));
    paso(980, true);
    EXPECT_EQ(terminal.visor, (QStringList{"PESO:     980 kg", "APROXIME TARJETA"}));
}

} // namespace
