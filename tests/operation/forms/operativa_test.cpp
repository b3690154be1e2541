// The operating screen takes the platforms listed as shown into use at start, ticks them from
// the core's main timer, binds its buttons to the core and ends an operation before it closes.
#include "controls/roundbutton/boton.h"
#include "devices/plataforma.h"
#include "pantallaprueba.h"

#include <QKeyEvent>

namespace {

using OperativaTest = PantallaPrueba;

// The list is out of order, repeats 0 and holds a 9 that gets no panel. One use of each indicator
// is expected, so the repeated 0 must not take a second, and the list kept at the close comes out
// as 0, 2.
TEST_F(OperativaTest, ThePlatformsShownAreInUseFromTheStartUntilTheScreenCloses) {
    General().Plataformas = QList<double>{2, 0, 9, 0};
    General().VerVarias = true; // several panels at once
    Operativa& o = pantalla();
    for (int16_t p : {0, 2}) {
        ASSERT_NE(o.ObjetoPlataforma(p), nullptr) << p;
        EXPECT_TRUE(o.ObjetoPlataforma(p)->Activada()) << p;
        EXPECT_EQ(reserva.UsosIndicador(p), 1) << p;
        EXPECT_NE(n().Plataformas().ObjetoPlataforma(p), nullptr) << "the core sees platform " << p;
    }
    // Platform 1 is not in the list, so neither the screen nor the core has an object for it and
    // its indicator is never taken.
    EXPECT_EQ(o.ObjetoPlataforma(1), nullptr);
    EXPECT_EQ(n().Plataformas().ObjetoPlataforma(1), nullptr);
    EXPECT_EQ(reserva.UsosIndicador(1), 0);

    // the main timer ends the timed states
    Plataforma* p0 = o.ObjetoPlataforma(0);
    // Reporting the end straight to the panel puts it in a timed state without running an
    // operation.
    p0->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_EQ(p0->Estado(), EstadoPlataforma::Despues);
    // A timed state is left on a tick, not at the exact deadline, so the clock goes one interval
    // beyond it to be sure that a tick falls after the deadline.
    clock.advance(Plataforma::kPlazoEstado + n().Intervalo());
    EXPECT_EQ(p0->Estado(), EstadoPlataforma::Reposo);

    o.close();
    EXPECT_FALSE(o.ToyCargao());
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    EXPECT_EQ(reserva.UsosIndicador(2), 0);
    // Zero uses does not mean that the devices are gone. They are collected first, so that the
    // next check does not depend on when that would otherwise happen.
    reserva.RecogerDispositivosZombi();
    EXPECT_FALSE(reserva.HayDispositivosVivos());
    EXPECT_EQ(mensajes.count(), 0);
    // the panels shown are kept, in ascending order, for the next start
    EXPECT_EQ(General().Plataformas, (QList<double>{0, 2}));
    // The list in memory is emptied first, so that the value compared at the end can only come
    // from what the close wrote.
    General().Plataformas.reset();
    bool principal = false, bloque = false;
    LeerSeccionGeneral(true, principal);
    LeerSeccionGeneral(false, bloque);
    // The section may be found by either reading, so one flag is enough.
    ASSERT_TRUE(principal || bloque);
    EXPECT_EQ(General().Plataformas, (QList<double>{0, 2})) << "written with the general settings";
}

TEST_F(OperativaTest, OnlyConfiguredPlatformsListedGetAPanel) {
    struct Caso {
        std::optional<QList<double>> lista;
        std::vector<int16_t> con;
    };
    // No list and an empty list both give no panels. In the last case only 0 gets one: 1.5 is not
    // a whole number, and 3, though within the 0 to 7 looked at below, gets none either.
    const Caso casos[] = {{std::nullopt, {}}, {QList<double>{}, {}}, {QList<double>{0, 9, -1, 1.5, 3}, {0}}};
    for (const Caso& c : casos) {
        General().Plataformas = c.lista;
        pantalla();
        std::vector<int16_t> con;
        for (int16_t p = 0; p < 8; ++p)
            if (op->ObjetoPlataforma(p)) con.push_back(p);
        EXPECT_EQ(con, c.con);
        // The screen is closed and dropped in each round because the list is taken at the start: a
        // screen still open would keep the panels of the previous case.
        op->close();
        op.reset();
    }
}

TEST_F(OperativaTest, TheMainTimerStepsTheCoreAtTheIntervalOfTheAnimation) {
    for (bool animacion : {false, true}) {
        SCOPED_TRACE(animacion);
        // The setting goes in before the screen starts, as the interval is checked right after: 50
        // with animation, 500 without it.
        General().Animacion = animacion;
        pantalla();
        EXPECT_EQ(n().Intervalo(), animacion ? 50 : 500);
        op->close();
        op.reset();
    }
}

TEST_F(OperativaTest, TheOperationButtonsFollowTheCoresFlags) {
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    // The plate is put in before the press because an entry without one is refused with a message
    // and never starts.
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Salida})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    clic(op->EntraCarga);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    // The level stands at 1 for as long as the operation lasts and must be back at 0 once it is
    // given up.
    EXPECT_EQ(nivel(), 1);
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Salida})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    // F1 during it starts nothing
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes straight to the screen, so the result does not depend on which window or field
    // has the focus.
    QCoreApplication::sendEvent(op.get(), &f1);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);

    // waiting for the weight: the first press arms the cancel, the second gives up
    ticks(1);
    // One tick takes the operation to the wait for the weight, the phase in which the two presses
    // of cancel are tried.
    ASSERT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    clic(op->Cancela);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    EXPECT_EQ(nivel(), 1);
    clic(op->Cancela);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(nivel(), 0);
    // released, the column is off until the next platform's panel arrives
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga, op->Salida})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_TRUE(n().VehiculoDetectado) << "no detection until the platform empties";
    n().PedirPlataforma(0);
    for (zumbel::Boton* b : {op->EntraTara, op->EntraCarga})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
}

TEST_F(OperativaTest, AMissingObligatoryDatumIsRefusedOverTheScreen) {
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    clic(op->EntraTara); // no plate
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(14));
    EXPECT_EQ(n().OperacionEnCurso, 0);
    // The refusal keeps the platform selected, so the datum can be filled in without asking for
    // the platform again.
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(OperativaTest, ClosingTheWindowDuringAnOperationLeavesNothingHalfWritten) {
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    clic(op->EntraTara);
    ticks(1);
    ASSERT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    // Level 1 is checked before the close so that the 0 after it shows something undone, not
    // something that never began.
    ASSERT_EQ(nivel(), 1);
    op->close();
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(General().Plataformas, QList<double>{0});
}

TEST_F(OperativaTest, ARightClickOnTheReviewButtonOpensItsOptionsAndReviewsNothing) {
    // Stands in for the screen's dialogs and only counts the calls. It is never handed to the
    // screen: being alive as a DialogosPantalla is enough for it to be called.
    struct Opciones : DialogosPantalla {
        void OpcionesRevision() override {
            // The button's state is read inside the call because it is on again by the time the
            // click returns.
            habilitado = pantalla->RepeTik->isEnabled();
            ++veces;
        }
        int32_t SeleccionRevision(int16_t& m) override {
            ++revisiones;
            m = 0;
            return 0;
        }
        Operativa* pantalla = nullptr;
        // Starts as true so that the check for false fails if the options are never opened.
        bool habilitado = true;
        int veces = 0;
        int revisiones = 0;
    };
    pantalla();
    Opciones opciones;
    opciones.pantalla = op.get();
    clic(op->RepeTik, Qt::RightButton);
    EXPECT_EQ(opciones.veces, 1);
    EXPECT_FALSE(opciones.habilitado);
    EXPECT_TRUE(op->RepeTik->isEnabled());
    EXPECT_EQ(opciones.revisiones, 0);
    // a left click opens the list of past weighings
    clic(op->RepeTik);
    EXPECT_EQ(opciones.veces, 1);
    EXPECT_EQ(opciones.revisiones, 1);
}

TEST_F(OperativaTest, NoAccessToPastWeighingsHidesTheReviewButton) {
    General().AccesoPesadasAnteriores = -1;
    pantalla();
    // isVisibleTo asks whether the button would show with its window, so a window not yet on
    // screen cannot pass for a hidden button.
    EXPECT_FALSE(op->RepeTik->isVisibleTo(op.get()));
}

} // namespace
