/*
 * Checks the start of an operation by the operator's own hand, and what surrounds it: choosing a
 * platform, the deduction keys and closing the screen. ArranqueManual needs a platform selected in
 * the same direction, asks about the ticket, checks the obligatory data and then opens the
 * operation, which locks the buttons and the plate. The dialogs are replaced by prepared answers
 * and the platforms by test objects, so each test compares the questions asked, the events sent
 * and the nivel() left open.
 */
#include "devices/eventosplataforma.h"
#include "startup/catalogotextos.h"
#include "support/dialogosprueba.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

class ArranqueManualTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        // Sets the modifier value that the deduction keys must carry; a call to MermaPorTeclado
        // with another value is not taken.
        for (CfgPlataforma& p : CfgPlataformas())
            p.TeclasMerma = 6;
    }
    PlataformaPrueba& pl() { return plataformas[0]; }
    void seleccionar(bool salida = false, int16_t p = 0) {
        ASSERT_TRUE(n().SeleccionarPlataforma(p, salida));
    }
    // True when the three start buttons and Escena are all enabled; a single disabled one makes it
    // false.
    bool botonesHabilitados() {
        for (Campo c : {Campo::EntraTara, Campo::EntraCarga, Campo::Salida, Campo::Escena})
            if (!n().Pantalla.Habilitado(c)) return false;
        return true;
    }
    DialogosPrueba dialogos;
};

// Cancelling must leave things as they were: no operation, no event, and the buttons ready for
// another press.
TEST_F(ArranqueManualTest, ACancelledTicketQuestionBeginsNothingAndTellsNobody) {
    seleccionar();
    dialogos.aceptarTicket = false;
    EXPECT_FALSE(n().ArranqueManual(TipoOperacion::EntradaTara));
    EXPECT_EQ(dialogos.preguntas, QStringList{"DecidoImpr 1 0"});
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
    EXPECT_TRUE(eventos.registro.isEmpty());
    EXPECT_TRUE(botonesHabilitados());
}

// With this use word the customer is obligatory, and the plate is filled in so that nothing else
// is missing. Unlike an automatic start, the operator gets a message and keeps the platform, to
// complete the data and press again.
TEST_F(ArranqueManualTest, MissingObligatoryDataAreShownAndAnnouncedWithThePlatformKept) {
    General().UsoCliente = 1 + 8;
    seleccionar();
    n().Pantalla.setTexto(Campo::Matri, "1234BCD");
    EXPECT_FALSE(n().ArranqueManual(TipoOperacion::EntradaCarga));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(15));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(mensajes.last().titulo.toString(), " ");
    EXPECT_EQ(eventos.progresos(), QStringList{"Progreso 0 1 " + Literal::ObtenerTexto(15)});
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
}

// Print and total come from the answers to the question, not from the settings. An empty text in
// the progress event is what tells a good start from a refused one.
TEST_F(ArranqueManualTest, CompleteDataBeginTheOperationOnceWithTheAnswersOfTheQuestion) {
    struct Caso {
        int16_t tipo;
        bool salida;
        bool imprimir, total;
    };
    for (const Caso& c : {Caso{TipoOperacion::EntradaTara, false, true, false},
                          Caso{TipoOperacion::EntradaCarga, false, false, false},
                          Caso{TipoOperacion::Salida, true, true, true}}) {
        SCOPED_TRACE(c.tipo);
        // The record runs across the cases; cleared, it must show a single progress event for each
        // start.
        eventos.registro.clear();
        seleccionar(c.salida);
        n().Pantalla.setTexto(Campo::Matri, "1234BCD");
        dialogos.imprimir = c.imprimir;
        dialogos.total = c.total;
        EXPECT_TRUE(n().ArranqueManual(c.tipo));
        EXPECT_EQ(n().OperacionEnCurso, c.tipo);
        EXPECT_EQ(n().ImprimirTicket, c.imprimir);
        EXPECT_EQ(n().TicketTotal, c.total);
        EXPECT_EQ(nivel(), 1);
        EXPECT_FALSE(botonesHabilitados());
        EXPECT_TRUE(n().Pantalla.Bloqueado(Campo::Matri));
        EXPECT_EQ(eventos.progresos(), QStringList{"Progreso 0 1 "});
        // a second press (or its key) during the operation starts nothing and asks nothing
        dialogos.preguntas.clear();
        EXPECT_FALSE(n().ArranqueManual(c.tipo));
        EXPECT_TRUE(dialogos.preguntas.isEmpty());
        EXPECT_EQ(eventos.progresos().size(), 1);
        n().Cancela(); // phase 2: let go and rolled back
        EXPECT_EQ(nivel(), 0);
        EXPECT_TRUE(botonesHabilitados());
    }
}

// Both refusals come before the ticket question, so the operator isn't asked about something that
// can't begin.
TEST_F(ArranqueManualTest, AStartOfTheOtherDirectionOrWithoutAPlatformAsksNothing) {
    EXPECT_FALSE(n().ArranqueManual(TipoOperacion::EntradaTara)); // none selected
    seleccionar(false);
    EXPECT_FALSE(n().ArranqueManual(TipoOperacion::Salida));
    EXPECT_TRUE(dialogos.preguntas.isEmpty());
    EXPECT_TRUE(eventos.registro.isEmpty());
    n().LiberarPlataforma(false);
}

// The state can change while the dialog is open, so what was checked before the question has to be
// checked again after it. Otherwise the manual entry would begin on top of the automatic one, with
// a second event and a deeper level.
TEST_F(ArranqueManualTest, AnOutsideStartWhileTheQuestionIsOpenWinsAndTheAnswerStartsNothing) {
    seleccionar();
    n().Pantalla.setTexto(Campo::Matri, "1234BCD");
    eventos.verificar = RespuestaPermiso::Concedido;
    eventos.maniobra = RespuestaPermiso::Concedido;
    // Runs inside the ticket question, as a request arriving before the operator answers.
    dialogos.alPreguntar = [&] {
        n().PeticionExterna = TipoOperacion::EntradaCarga;
        EXPECT_TRUE(n().ArranqueAutomatico());
    };
    EXPECT_FALSE(n().ArranqueManual(TipoOperacion::EntradaTara));
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(eventos.progresos(), QStringList{"Progreso 0 1 "});
    n().Cancela();
}

// Three things stop the request: TestigoVisible, a PlataformaReimpresion other than -1, and a
// platform already taken. The refusal is silent and changes nothing. A platform obtained this way
// starts in entry mode.
TEST_F(ArranqueManualTest, APanelTakesItsPlatformOnlyWhileTheScreenIsIdle) {
    n().TestigoVisible = true;
    n().PedirPlataforma(1);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    n().TestigoVisible = false;
    n().PlataformaReimpresion = 0;
    n().PedirPlataforma(1);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    n().PlataformaReimpresion = -1;
    n().PedirPlataforma(0);
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_FALSE(n().ModoSalida);
    n().PedirPlataforma(1); // another platform is in operation
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    n().LiberarPlataforma(false);
}

// With MermaPorMil at -1 there is no question: each key passes its step straight to the platform,
// and 0 goes through like the others.
TEST_F(ArranqueManualTest, DeductionUnitsMoveThePublishedWeightWhenPerMilIsOff) {
    General().MermaPorMil = -1;
    seleccionar();
    bool hecho = false;
    for (int i = 0; i < 3; ++i) {
        n().MermaPorTeclado(6, +1, hecho);
        EXPECT_TRUE(hecho);
    }
    n().MermaPorTeclado(6, 0, hecho);
    EXPECT_EQ(pl().pasosMerma, (std::vector<int16_t>{1, 1, 1, 0}));
    // other modifiers leave the key to whoever comes next
    n().MermaPorTeclado(1, +1, hecho);
    EXPECT_FALSE(hecho);
    EXPECT_EQ(pl().pasosMerma.size(), 4u);
    EXPECT_TRUE(dialogos.preguntas.isEmpty());
    n().LiberarPlataforma(false);
}

// With no platform in operation the keys can be meant for just one, and that holds only when a
// single one is configured. hecho starts as true to prove that the first call clears it.
TEST_F(ArranqueManualTest, ThePlatformOfTheDeductionKeys) {
    General().MermaPorMil = -1;
    bool hecho = true;
    // two platforms configured and none in operation: no platform
    n().MermaPorTeclado(6, +1, hecho);
    EXPECT_FALSE(hecho);
    // only one configured: platform 0
    CfgPlataformas().resize(1);
    n().MermaPorTeclado(6, -1, hecho);
    EXPECT_TRUE(hecho);
    EXPECT_EQ(pl().pasosMerma, std::vector<int16_t>{-1});
    // ... unless it has no platform object
    plataformas.quitar(0);
    n().MermaPorTeclado(6, -1, hecho);
    EXPECT_FALSE(hecho);
    plataformas.poner(0);
}

// Up and down open the same question with the present 25, and the sign sent follows the key: down
// sends -25 and up sends the changed 40. The setting keeps the value without sign. Step 0 asks
// nothing, sends 0 and leaves 0 stored.
TEST_F(ArranqueManualTest, APerMilDeductionIsOfferedAndSentToTheIndicators) {
    seleccionar();
    struct Caso {
        const char* nombre;
        int16_t paso;
        bool aceptar;
        int16_t tecleado;
        QStringList preguntas;
        std::vector<int16_t> enviadas;
        int32_t queda;
    };
    const Caso casos[] = {
        {"down, accepted", -1, true, -1, {"EntraMerma 25"}, {-25}, 25},
        {"up, changed", +1, true, 40, {"EntraMerma 25"}, {40}, 40},
        {"cancelled", -1, false, -1, {"EntraMerma 25"}, {}, 25},
        {"right", 0, true, -1, {}, {0}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        General().MermaPorMil = 25;
        dialogos.preguntas.clear();
        // A cancelled question sends nothing and keeps the 25, but the key still counts as
        // handled.
        dialogos.aceptarMerma = c.aceptar;
        dialogos.merma = c.tecleado;
        pl().mermas.clear();
        bool hecho = false;
        n().MermaPorTeclado(6, c.paso, hecho);
        EXPECT_TRUE(hecho);
        EXPECT_EQ(dialogos.preguntas, c.preguntas);
        EXPECT_EQ(pl().mermas, c.enviadas);
        EXPECT_EQ(General().MermaPorMil, c.queda);
    }
    n().LiberarPlataforma(false);
}

// Closing must leave no level open and no operation, whatever the phase. Phase 7 is announced when
// the operation is cut short, and 4 when the weighing was already written and just the vehicle was
// still to leave.
TEST_F(ArranqueManualTest, ClosingTheScreenEndsTheOperationFirst) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString progreso;
    };
    // The lambdas call n() when they run, not when the table is built, so each works on the core
    // that crear() has just prepared.
    const Caso casos[] = {
        {"platform ready", [&] { empezar(TipoOperacion::EntradaTara); }, "Progreso 0 7 "},
        {"weighing",
         [&] {
             empezar(TipoOperacion::EntradaTara);
             ciclos(1);
             ASSERT_EQ(n().FaseOperacion, Fase::EsperandoPeso);
         },
         "Progreso 0 7 "},
        {"vehicle leaving",
         [&] {
             empezar(TipoOperacion::EntradaTara);
             n().ImprimirTicket = false;
             n().Pantalla.setTexto(Campo::Matri, "1234BCD");
             ciclos(1);
             // The weight completes the entry, which is written before the wait for the platform
             // to clear; closing from here must not undo it.
             pl().pesar(14000);
             ciclos(1);
             ASSERT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
             // Drops the events of the weighing itself, so that the one left to compare is that of
             // the close.
             eventos.registro.clear();
         },
         "Progreso 0 4 "},
        {"reprint",
         [&] {
             n().PlataformaReimpresion = 1;
             // A reprint doesn't go through the selection of a platform, so the phase it starts
             // from is set by hand.
             n().FaseOperacion = Fase::Preparada;
             ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::ReimpresionEntrada));
             ciclos(1);
             ASSERT_EQ(n().FaseOperacion, Fase::EsperandoReimpresion);
         },
         "Progreso 1 7 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        crear();
        eventos.registro.clear();
        c.preparar();
        n().TerminarAlCerrar();
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(n().OperacionEnCurso, 0);
        EXPECT_FALSE(n().Ocupada());
        EXPECT_EQ(eventos.progresos(), QStringList{c.progreso});
    }
    // Of the four cases, just the third had stored its entry; the two cut short before the weight
    // and the reprint add no row.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1) << "only the entry written before the close";
}

} // namespace
