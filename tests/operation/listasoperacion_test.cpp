/*
 * Drives the operating core through its transit list, its memorised-vehicle list, vehicle
 * detection, the idle-list timer and the draggable token, with scripted lists and a scripted
 * editor in the operator's place. A test sets what the doubles will answer, calls the core through
 * n() or publishes a weight, and then checks the core's state, the calls the doubles recorded and
 * the rows left in TRANSITO and PESADA. Choices made in a list end in a selected platform, an open
 * editor or a visible token, and pesarSalida() carries a selected exit on to the stored weighing.
 * Core, doubles and panel geometry are tied together in crear(), so settings are changed before it
 * runs.
 */
#include "devices/plataforma.h"
#include "operation/transitoenpantalla.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "support/dialogosprueba.h"
#include "support/listasprueba.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// Scripted weighing editor: it notes the question, looks at the screen as it is at that moment,
// lets the test alter the buffer and returns the answer set beforehand.
class EditorPrueba : public DialogosPrueba {
public:
    int16_t EditarPesada(BuffPes& bff, bool Entrada) override {
        preguntas << QStringLiteral("EditarPesada %1").arg(Entrada);
        // the fields are empty while the editor is open
        camposVacios =
            nucleo && nucleo->Pantalla.Vacio(Campo::Matri) && nucleo->Pantalla.Vacio(Campo::Peso_E);
        // The change is applied to the caller's buffer whatever the answer is, so with answer 0
        // the core receives edited data that it must not store.
        if (cambio) cambio(bff);
        return respuesta;
    }
    int16_t respuesta = 0;
    std::function<void(BuffPes&)> cambio;
    // Not owned; crear() points it at the current core. While it is null, camposVacios comes out
    // false.
    NucleoOperativa* nucleo = nullptr;
    bool camposVacios = false;
};

class ListasTest : public OperacionPrueba {
protected:
    void SetUp() override {
        // The base fixture goes first because General() and the database helpers are used right
        // after it. The settings are then written before crear(), so the core under test is built
        // with them.
        OperacionPrueba::SetUp();
        General().Animacion = false;
        General().VerVarias = true;
        General().TiempoImprimir = 5;
        crear();
    }
    // Hides the base version and adds the wiring a new core needs: the list double, the editor's
    // pointer and the panel positions. Tests that change General() for the core's construction
    // call it again, and must afterwards take fresh references through n().
    void crear() {
        OperacionPrueba::crear();
        n().setListas(&listas);
        dialogos.nucleo = &n();
        PanelesOperativa& pa = n().Paneles;
        pa.Cargada = true;
        for (size_t p = 0; p < 8; ++p) {
            // Panels lie side by side, 2430 apart from a margin of 30: panel 0 starts at 30 and
            // panel 2 at 30 + 2 * 2430 = 4890.
            pa.IzquierdaPanel[p] = 30 + static_cast<float>(p) * 2430;
            pa.ArribaPanel[p] = 1620;
        }
        // Parked panels lie far below the 10000-high container of the token tests, so a token
        // dropped there cannot meet one.
        pa.ArribaAparcado = 20000;
    }
    void TearDown() override {
        // A transit still active is withdrawn while the core exists; the check covers a test whose
        // core was never built.
        if (nucleo) n().Almacen.RetiradaTransito();
        OperacionPrueba::TearDown();
    }
    DatosPantalla& d() { return n().Pantalla; }
    PlataformaPrueba& pl(int16_t p) { return plataformas[p]; }
    // Sets what the first two platforms may be used for. In these tests 1 takes exits, 6 takes
    // entries and 7 takes both.
    void usos(uint8_t p0, uint8_t p1) {
        CfgPlataformas()[0].UsadaPara = p0;
        CfgPlataformas()[1].UsadaPara = p1;
    }
    // The tare is a Variant so that a test can pass null for a vehicle that has none, which
    // detection treats differently.
    void vehiculo(const QString& codigo, const QString& matricula, const Variant& tara) {
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, TARA) VALUES (?, ?, ?)",
                   {Variant(codigo), Variant(matricula), tara});
    }
    // The entry weight is 9000 in each row, so an exit at 25000 nets 16000. numbas is the entry's
    // platform counted from 1: the value 2 means index 1.
    void transito(int32_t id, const QString& matricula, int16_t numbas = 1) {
        dao::Recordset rs = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("IDENTI", Variant(id));
        rs.setValue("MATRIC", Variant(matricula));
        rs.setValue("PES_ENT", Variant(9000.0));
        rs.setValue("NUMBAS", Variant(numbas));
        rs.setValue("estara", Variant(true));
        rs.Update();
    }
    qint64 transitos() { return cuenta("SELECT COUNT(*) FROM TRANSITO"); }
    qint64 pesadas() { return cuenta("SELECT COUNT(*) FROM PESADA"); }
    // The selected exit weighed at w and the truck gone.
    void pesarSalida(float w) {
        // Kept in a local because the core goes back to -1 when the truck leaves, while the weight
        // must still be taken off the same platform. A failing ASSERT here ends this helper, not
        // the test that called it.
        const int16_t p = n().PlataformaEnOperacion;
        ASSERT_GE(p, 0);
        ASSERT_TRUE(n().ArranqueManual(TipoOperacion::Salida));
        ciclos(1);
        pl(p).pesar(w);
        // The phase is awaited for at most six cycles, so the helper does not depend on the exact
        // number of phases and cannot hang if the weighing stalls.
        for (int i = 0; i < 6 && n().FaseOperacion != Fase::EsperandoDespeje; ++i)
            ciclos(1);
        ASSERT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
        // The empty platform is what ends the operation: from here two cycles are enough for the
        // core to release it.
        pl(p).pesar(0);
        ciclos(2);
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
    }
    // A platform publishes w; the detection shot runs.
    void publicar(int16_t p, float w) {
        // only a shown platform publishes to the screen
        if (!n().TienePanel(p)) n().CrearPanel(p);
        n().RefresPlataforma(true, false, false, w, p);
        // Detection does not run inside the refresh but on a short timer, so its effects can be
        // checked only after the clock has moved on.
        clock.advance(20);
    }

    ListasPrueba listas;
    EditorPrueba dialogos;
};

// ---- the transit list -----------------------------------------------------------------------------

TEST_F(ListasTest, ATransitChosenForItsExitIsWeighedOut) {
    // Only platform 0 takes exits, so the chosen transit has a single place to go and the core
    // selects it without showing the token.
    usos(1, 6);
    General().TicketSalida = 0;
    transito(7, "1234BCD");
    // The scripted list's answer: 0 closes it without a choice, 1 takes the transit for its exit
    // and 2 opens it in the editor.
    listas.accion = 1;
    listas.transito = 7;
    n().ElegirTransito(true, false);
    EXPECT_EQ(listas.llamadas, QStringList{"SeleccionTransito 1 0"});
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_TRUE(n().ModoSalida);
    EXPECT_EQ(d().Texto(Campo::Matri), "1234-BCD");
    EXPECT_EQ(d().Texto(Campo::Peso_E), FormatoPeso(Variant(9000.0)));
    EXPECT_TRUE(vista.llamadas.contains("RefrescarBotonera"));
    pesarSalida(25000);
    EXPECT_EQ(pesadas(), 1);
    // Storing the weighing consumes the transit: one row appears in PESADA and the one in TRANSITO
    // goes. The net is 25000 - 9000 = 16000.
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE PES_SAL = 25000 AND NETOM = 16000"), 1);
}

TEST_F(ListasTest, NothingChosenOrAGoneTransitDoesNothing) {
    usos(1, 6);
    for (int16_t accion : {0, 1, 2}) {
        SCOPED_TRACE(accion);
        listas.accion = accion;
        listas.transito = 99; // no such transit
        // Cleared on each pass, since the first one, with action 0, leaves the latch set and the
        // next would inherit it.
        n().VehiculoDetectado = false;
        n().ElegirTransito(false, false);
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
        EXPECT_FALSE(n().TestigoVisible);
        EXPECT_TRUE(dialogos.preguntas.isEmpty());
        // only a list closed without a choice latches the detection
        EXPECT_EQ(n().VehiculoDetectado, accion == 0);
    }
}

TEST_F(ListasTest, TheListIsNotOpenedWhileBusyOrWithoutPlatforms) {
    // Two separate reasons to refuse are tried: first a platform already selected, then no
    // platform configured. The core is released in between so that the second refusal cannot come
    // from the first reason.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    n().ElegirTransito(true, false);
    n().ElegirTaraMemorizada(true, false);
    n().LiberarPlataforma(true);
    CfgPlataformas().clear();
    n().ElegirTransito(true, false);
    n().ElegirTaraMemorizada(true, false);
    EXPECT_TRUE(listas.llamadas.isEmpty());
}

TEST_F(ListasTest, TheTransitEditorStoresGivesExitReprintsOrDeletes) {
    // Both platforms take exits, so answer 2 leaves the choice to the operator and shows the token
    // instead of selecting a platform.
    usos(7, 7);
    const struct {
        const char* nombre;
        // The editor's answer: 0 drops the changes, 1 stores them, 2 stores and goes on to the
        // exit, 3 stores and prints the entry again, 4 deletes the transit.
        int16_t respuesta;
        // Platform of the entry, counted from 1, which decides where the reprint goes: 2 prints on
        // index 1, while 5 matches no platform, so the edit is stored and nothing is printed.
        int16_t numbas;
        qint64 quedan;
        const char* matricula; // stored afterwards
        bool reimpresion;
        bool testigo;
    } casos[] = {
        {"cancelled", 0, 1, 1, "1234BCD", false, false},
        {"stored", 1, 1, 1, "7777ZZZ", false, false},
        {"stored, then its exit", 2, 1, 1, "7777ZZZ", false, true},
        {"stored and printed again", 3, 2, 1, "7777ZZZ", true, false},
        {"printed again on a platform gone", 3, 5, 1, "7777ZZZ", false, false},
        {"deleted", 4, 1, 0, nullptr, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Execute("DELETE FROM TRANSITO");
        transito(7, "1234BCD", c.numbas);
        listas.accion = 2;
        listas.transito = 7;
        dialogos.respuesta = c.respuesta;
        // The plate is altered in all the cases, the cancelled one too, so the plate read back
        // tells whether the buffer was stored.
        dialogos.cambio = [](BuffPes& b) { b.Matri = Variant("7777ZZZ"); };
        vista.llamadas.clear();
        n().ElegirTransito(true, false);
        EXPECT_TRUE(dialogos.camposVacios);
        EXPECT_EQ(transitos(), c.quedan);
        if (c.matricula) {
            EXPECT_EQ(
                db.OpenRecordset("SELECT MATRIC FROM TRANSITO", dao::dbOpenSnapshot).Value(0).toString(),
                c.matricula);
        }
        // A reprint holds its own platform field and operation code; in the other cases both stay
        // at their idle values, -1 and 0.
        EXPECT_EQ(n().PlataformaReimpresion, c.reimpresion ? 1 : -1);
        EXPECT_EQ(n().OperacionEnCurso, c.reimpresion ? TipoOperacion::ReimpresionEntrada : 0);
        EXPECT_EQ(n().TestigoVisible, c.testigo);
        EXPECT_TRUE(vista.llamadas.contains("RefrescarTransitos"));
        if (c.reimpresion) {
            // The first cycle sends the ticket to the platform. The reprint then waits for the
            // printer's result, and the cycle after Impreso frees the platform.
            ciclos(1);
            ASSERT_EQ(pl(1).tickets.size(), 1u);
            EXPECT_EQ(pl(1).tickets[0].tipo, 1);
            pl(1).resultImp = FaseImpresion::Impreso;
            ciclos(1);
            EXPECT_EQ(n().PlataformaReimpresion, -1);
        }
        // The next case needs an idle core, and a token left on screen would keep this case's
        // transit active.
        if (c.testigo) n().RetirarTestigo();
        EXPECT_EQ(nivel(), 0);
    }
}

// ---- the memorised-vehicle list ---------------------------------------------------------------

TEST_F(ListasTest, AMemorisedVehicleWithATareIsWeighedOutFromItsList) {
    usos(1, 6);
    General().TicketSalida = 0;
    vehiculo("000123", "1234BCD", Variant(8000.0));
    listas.elegido = true;
    listas.vehiculo = QStringLiteral("000123");
    n().ElegirTaraMemorizada(true, false);
    EXPECT_EQ(listas.llamadas, QStringList{"SeleccionTaraMemo 1 0"});
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_EQ(d().Texto(Campo::Peso_E), FormatoPeso(Variant(8000.0)));
    // Choosing the vehicle has created a transit whose entry weight is the stored tare, so the
    // exit follows the same path as a real one: 20000 - 8000 = 12000 net.
    EXPECT_EQ(transitos(), 1);
    pesarSalida(20000);
    EXPECT_EQ(pesadas(), 1);
    EXPECT_EQ(transitos(), 0);
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM PESADA WHERE CODVEH = '000123' AND PES_SAL = 20000 AND NETOM = 12000"),
        1);
}

TEST_F(ListasTest, AVehicleListClosedWithoutAChoiceLatchesTheDetection) {
    // Closing the list sets the latch so that the same truck does not open it again at once. A
    // choice that leads nowhere, like the missing code further down, does not set it.
    listas.elegido = false;
    n().ElegirTaraMemorizada(false, false);
    EXPECT_TRUE(n().VehiculoDetectado);
    // a code no longer there does nothing
    listas.elegido = true;
    listas.vehiculo = QStringLiteral("000005");
    n().VehiculoDetectado = false;
    n().ElegirTaraMemorizada(false, false);
    EXPECT_FALSE(n().VehiculoDetectado);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
}

// ---- detection -----------------------------------------------------------------------------------

TEST_F(ListasTest, AVehicleOnAnAutomaticPlatformOpensWhatItsUseCallsFor) {
    // An exit platform opens a list when just one source has candidates; with both transits and
    // tares it opens neither. An entry platform is selected directly, unless some vehicle has no
    // tare. A platform for both kinds, or one not automatic, does nothing.
    const struct {
        const char* nombre;
        uint8_t uso;
        bool automatica;
        int transitos, conTara, sinTara;
        // When false, the transits stored are left out of account: three transits and one tare
        // then open the vehicle list, where the same rows with true open none.
        bool usoTransitos;
        const char* lista;    // list opened, "" none
        int16_t seleccionada; // -1 none
    } casos[] = {
        {"exit-only, transits", 1, true, 3, 0, 0, true, "SeleccionTransito 1 1", -1},
        {"exit-only, transits and tares", 1, true, 3, 1, 0, true, "", -1},
        {"exit-only, transits not in use", 1, true, 3, 1, 0, false, "SeleccionTaraMemo 1 1", -1},
        {"exit-only, nothing", 1, true, 0, 0, 0, true, "", -1},
        {"entry-only", 6, true, 3, 1, 0, true, "", 0},
        {"entry-only, a vehicle without tare", 6, true, 0, 0, 1, true, "", -1},
        {"both kinds", 7, true, 3, 0, 0, true, "", -1},
        {"not automatic", 1, false, 3, 0, 0, true, "", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Execute("DELETE FROM TRANSITO");
        db.Execute("DELETE FROM VEHICU");
        for (int i = 0; i < c.transitos; ++i)
            transito(10 + i, QStringLiteral("%1AAA").arg(i));
        for (int i = 0; i < c.conTara; ++i)
            vehiculo(QStringLiteral("T%1").arg(i), "X", Variant(7000.0));
        for (int i = 0; i < c.sinTara; ++i)
            vehiculo(QStringLiteral("S%1").arg(i), "Y", Variant::null());
        General().UsoTransitos = c.usoTransitos;
        CfgPlataformas()[0].UsadaPara = c.uso;
        CfgPlataformas()[0].ActivacionAutomatica = c.automatica;
        listas.llamadas.clear();
        // A list closed in the previous case has latched the detection, and a latched core would
        // ignore the weight published next.
        n().VehiculoDetectado = false;
        publicar(0, 5000);
        EXPECT_EQ(listas.llamadas.join(""), c.lista);
        EXPECT_EQ(n().PlataformaEnOperacion, c.seleccionada);
        if (c.seleccionada >= 0) n().LiberarPlataforma(true);
    }
}

TEST_F(ListasTest, OneTransitOnAnExitPlatformIsTakenWithoutTheList) {
    usos(1, 6);
    CfgPlataformas()[0].ActivacionAutomatica = true;
    transito(7, "1234BCD");
    // the list takes a single transit by itself
    listas.alAbrir = [&] {
        // The answer is filled in as the list opens, so the selection checked below shows that
        // detection went through the list and not round it.
        listas.accion = 1;
        listas.transito = 7;
    };
    publicar(0, 5000);
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    // The identifier is shown padded to six digits: transit 7 reads 000007.
    EXPECT_EQ(d().Texto(Campo::Identf), "000007");
    n().LiberarOperacion();
}

TEST_F(ListasTest, ACancelledListWaitsForTheWeightToDrop) {
    usos(1, 6);
    CfgPlataformas()[0].ActivacionAutomatica = true;
    transito(7, "1234BCD");
    transito(8, "5678BCD");
    publicar(0, 5000);
    // The truck is still on the platform, so the latch left by the cancelled list holds and the
    // higher weight opens nothing.
    publicar(0, 5200);
    EXPECT_EQ(listas.llamadas.size(), 1);
    // A weight of 10 counts as the truck having left and clears the latch; the following 5000 is a
    // new arrival, which makes the second call.
    publicar(0, 10);
    publicar(0, 5000);
    EXPECT_EQ(listas.llamadas.size(), 2);
}

TEST_F(ListasTest, NoDetectionWhileAListIsOpenBusyOrBeyondThePlatforms) {
    usos(1, 6);
    CfgPlataformas()[0].ActivacionAutomatica = true;
    transito(7, "1234BCD");
    listas.tarasAbierta = true;
    // Detection is called directly, without weight or timer, so each guard is met alone: the other
    // list open, then platform 1 busy, then the indexes 2 and -1, which are outside the platforms.
    n().DetectarVehiculo(0);
    listas.tarasAbierta = false;
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    n().DetectarVehiculo(0);
    n().LiberarPlataforma(true);
    n().DetectarVehiculo(2);
    n().DetectarVehiculo(-1);
    EXPECT_TRUE(listas.llamadas.isEmpty());
}

// ---- the idle-list timer ----------------------------------------------------------------------

TEST_F(ListasTest, TheIdleTimerKeepsTheChosenListInView) {
    General().TransitosSiempreVisible = true;
    General().VehiculosSiempreVisible = false;
    // The core is built again so that it starts with the two visibility settings just changed.
    crear();
    n().Arrancar();
    clock.advance(1000);
    EXPECT_TRUE(listas.llamadas.isEmpty()); // not enabled yet
    // The timer runs from Arrancar() on but opens nothing until this flag is set. A cancelled list
    // clears it, which is why it has to be set again for the second half.
    n().Paneles.TimVisi = true;
    // a list cancelled turns the timer off
    clock.advance(1000);
    EXPECT_EQ(listas.llamadas, QStringList{"SeleccionTransito 0 0"});
    EXPECT_FALSE(n().Paneles.TimVisi);
    clock.advance(3000);
    EXPECT_EQ(listas.llamadas.size(), 1);
    // the vehicles' list comes first; an open list is not opened again
    General().VehiculosSiempreVisible = true;
    n().Paneles.TimVisi = true;
    // Moves the clock two seconds while the list is still open, so the timer comes due inside the
    // call. A single new entry in llamadas shows that it did not open a second list.
    listas.alAbrir = [&] { clock.advance(2000); };
    clock.advance(1000);
    EXPECT_EQ(listas.llamadas, (QStringList{"SeleccionTransito 0 0", "SeleccionTaraMemo 0 0"}));
    n().Parar();
}

// ---- the token ---------------------------------------------------------------------------------

class TestigoTest : public ListasTest {
protected:
    void SetUp() override {
        ListasTest::SetUp();
        TestigoTransito& t = n().Testigo;
        // The token moves in a container 15000 wide and 10000 high, with its base at 10000. The
        // drops at x = 14000 and at y = 10500 in the tests below are measured against this.
        t.AnchoContenedor = 15000;
        t.AltoContenedor = 10000;
        t.ArribaBase = 10000;
        t.AltoPanel = 1560;
    }
    // The token shown for transit id with no platform able to take it by itself.
    void mostrar(int32_t id) {
        // The transit must be active before the token is shown, because the token carries the
        // active one.
        ASSERT_TRUE(n().Almacen.ActivarTransito(id));
        ASSERT_TRUE(n().MostrarTestigo());
        ASSERT_TRUE(n().TestigoVisible);
        ASSERT_FALSE(n().TestigoEnVuelo);
    }
    void arrastrar(float x, float y) {
        ASSERT_TRUE(n().PulsarTestigo());
        TestigoTransito& t = n().Testigo;
        // The drag takes a displacement, not a position, so the token's current corner is
        // subtracted from the target.
        n().ArrastrarTestigo(x - t.left, y - t.top);
        n().SoltarTestigo();
    }
};

TEST_F(TestigoTest, ADroppedTokenPutsItsTransitOnThatPanelsPlatform) {
    // Both platforms take exits, so neither is picked by itself and the token stays where the
    // operator can drag it.
    usos(7, 1);
    n().CrearPanel(0);
    n().CrearPanel(1);
    transito(7, "1234bcd");
    mostrar(7);
    EXPECT_EQ(n().Testigo.matricula, "1234-BCD");
    // Panels are looked up through their platform, since a panel's index is not the platform's
    // number.
    const PanelesOperativa::Panel& pn = n().Paneles.Paneles[static_cast<size_t>(n().PanelDePlataforma(1))];
    arrastrar(pn.left + 100, pn.top + 300);
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    EXPECT_EQ(d().Texto(Campo::Identf), "000007");
    // The drop asks for the automatic start two ticks later and none has passed yet. After a
    // flight the same count reads 1, because the landing uses up a tick.
    EXPECT_EQ(n().CuentaArranque, 2);
    n().LiberarOperacion();
}

TEST_F(TestigoTest, ATokenDroppedOffThePanelsOrOnOneWithoutExitsIsWithdrawn) {
    usos(6, 6);
    n().CrearPanel(0);
    vehiculo("V1", "1234BCD", Variant(8000.0));
    const struct {
        const char* nombre;
        bool sobrePanel;
        // Used when sobrePanel is false; otherwise the drop point is taken from the panel itself.
        float x, y;
    } casos[] = {{"off the right edge", false, 14000, 3000},
                 {"below the panels", false, 3000, 10500},
                 {"on a panel that takes no exit", true, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM VEHICU", dao::dbOpenDynaset);
        Variant lista;
        // no platform takes exits: the token waits for the operator
        EXPECT_EQ(n().OperarVehiculo(rs, lista), TipoOperacion::Salida);
        ASSERT_TRUE(n().TestigoVisible);
        // This transit was made from the vehicle's tare to carry the exit, so withdrawing the
        // token has to delete it. The real transit at the end of the test has to survive the same
        // gesture.
        ASSERT_EQ(transitos(), 1);
        float x = c.x, y = c.y;
        if (c.sobrePanel) {
            const PanelesOperativa::Panel& pn =
                n().Paneles.Paneles[static_cast<size_t>(n().PanelDePlataforma(0))];
            x = pn.left + 100;
            y = pn.top + 300;
        }
        arrastrar(x, y);
        EXPECT_FALSE(n().TestigoVisible);
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
        EXPECT_EQ(d().Texto(Campo::Matri), "");
        // the transit made from the tare is gone with it
        EXPECT_EQ(transitos(), 0);
    }
    // a real transit is only forgotten
    transito(7, "1234BCD");
    mostrar(7);
    arrastrar(14000, 3000);
    EXPECT_EQ(transitos(), 1);
}

TEST_F(TestigoTest, AFlyingTokenReachesItsPanelAndCannotBeDragged) {
    General().Animacion = true;
    crear();
    // Taken after crear(), since the token belongs to the new core; for the same reason the
    // container's measures set by SetUp() have to be given again.
    TestigoTransito& t = n().Testigo;
    t.AnchoContenedor = 15000;
    t.AltoContenedor = 10000;
    t.ArribaBase = 10000;
    usos(1, 6);
    n().CrearPanel(0);
    transito(7, "1234BCD");
    ASSERT_TRUE(n().Almacen.ActivarTransito(7));
    ASSERT_TRUE(n().MostrarTestigo());
    EXPECT_TRUE(n().TestigoEnVuelo);
    // The platform is reserved as soon as the flight starts, before the token arrives.
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_FALSE(n().PulsarTestigo());
    const float inicio = t.left;
    n().step();
    EXPECT_FLOAT_EQ(t.left, inicio - TestigoTransito::kPasoVuelo);
    int pasos = 1;
    // The limit keeps a token that never lands from hanging the test, and the lower bound checked
    // afterwards shows that it travelled instead of jumping to its panel.
    while (n().TestigoVisible && pasos < 200) {
        n().step();
        ++pasos;
    }
    ASSERT_FALSE(n().TestigoVisible);
    EXPECT_GT(pasos, 5);
    EXPECT_EQ(d().Texto(Campo::Identf), "000007");
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    // the automatic start is asked for two ticks later, the landing's own tick being the first
    EXPECT_EQ(n().CuentaArranque, 1);
    n().LiberarOperacion();
}

} // namespace
