/*
 * Checks the start of an operation requested from outside, with nobody at the screen.
 * ArranqueAutomatico takes PeticionExterna, asks permission to verify, checks the obligatory data,
 * asks permission for the manoeuvre and then begins. A platform must be selected first, and the
 * recorded events show how far each request got. A true result means that the request is settled,
 * whether started or refused; false means that it will be tried again. Refusals are announced as
 * events, without message boxes.
 */
#include "devices/eventosplataforma.h"
#include "devices/plataforma.h"
#include "support/operacionprueba.h"

namespace {

using Automatico = OperacionPrueba;

TEST_F(Automatico, WithoutARequestItIsAskedAgain) {
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    // Both 0 and 10 count as no request: the answer is false and the terminals aren't asked.
    for (int16_t peticion : {0, 10}) {
        n().PeticionExterna = peticion;
        EXPECT_FALSE(n().ArranqueAutomatico());
    }
    EXPECT_TRUE(eventos.registro.isEmpty());
}

// A refusal lets the platform go and is announced as a start with a message: a platform held
// for a request the terminals refused would wait for a start that never comes.
TEST_F(Automatico, TheTerminalsAnswersDecideTheStart) {
    // Answer 0 refuses, 1 leaves the matter pending and 2 grants. A refusal at either question
    // clears the request and frees the platform; a pending answer keeps both, so that the next
    // call can ask again.
    struct Caso {
        int16_t verificar, maniobra;
        bool respuesta;
        QStringList eventos;
        bool empezada;
        bool seleccionada;
    };
    const QString rechazo = QStringLiteral("Progreso 1 1 Operación no permitida en el terminal");
    const Caso casos[] = {
        {0, 0, true, {"PermisoParaVerificar 2 0 1", rechazo}, false, false},
        {1, 0, false, {"PermisoParaVerificar 2 0 1"}, false, true},
        {2, 0, true, {"PermisoParaVerificar 2 0 1", "PermisoManiobra 2 0 1", rechazo}, false, false},
        {2, 1, false, {"PermisoParaVerificar 2 0 1", "PermisoManiobra 2 0 1", "Progreso 1 1 "}, false, true},
        {2, 2, true, {"PermisoParaVerificar 2 0 1", "PermisoManiobra 2 0 1", "Progreso 1 1 "}, true, true},
    };
    for (const Caso& c : casos) {
        eventos.registro.clear();
        eventos.verificar = c.verificar;
        eventos.maniobra = c.maniobra;
        ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
        n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD")); // the plate is obligatory
        n().PeticionExterna = TipoOperacion::EntradaCarga;
        EXPECT_EQ(n().ArranqueAutomatico(), c.respuesta) << c.verificar << c.maniobra;
        EXPECT_EQ(eventos.registro, c.eventos) << c.verificar << c.maniobra;
        // The operation and the open level appear together, and just when both answers are 2.
        EXPECT_EQ(n().OperacionEnCurso, c.empezada ? TipoOperacion::EntradaCarga : 0);
        EXPECT_EQ(nivel(), c.empezada ? 1 : 0);
        EXPECT_EQ(n().PlataformaEnOperacion, c.seleccionada ? 1 : -1);
        if (!c.seleccionada) {
            EXPECT_EQ(n().PeticionExterna, 0);
        }
        EXPECT_EQ(mensajes.count(), 0);
        // Ends what the case left, begun or pending, so the next one can select platform 1 again.
        n().LiberarOperacion();
    }
}

// A platform without terminals has nobody to answer: the request of another program goes on,
// asked as usual, instead of leaving the platform taken with nothing begun.
TEST_F(Automatico, WithoutTerminalsTheRequestGoesOn) {
    // The second number of the permission events is now 2 and not 0, the same value that grants a
    // request in the cases above, so with no answer the start goes ahead.
    eventos.terminales = false;
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD"));
    n().PeticionExterna = TipoOperacion::EntradaCarga;
    EXPECT_TRUE(n().ArranqueAutomatico());
    EXPECT_EQ(eventos.registro,
              (QStringList{"PermisoParaVerificar 2 2 1", "PermisoManiobra 2 2 1", "Progreso 1 1 "}));
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(mensajes.count(), 0);
    n().LiberarOperacion();
}

// Entries follow TicketEntrada and exits TicketSalida; the second row has TicketSalida at 2 and
// still prints nothing. TipoSalida 2 asks for the total on an exit and has no effect on the two
// entries.
TEST_F(Automatico, TheTicketsFollowTheSettingsWithoutAsking) {
    struct Caso {
        int16_t tipo, ticketEntrada, ticketSalida, tipoSalida;
        bool imprimir, total;
    };
    const Caso casos[] = {
        {TipoOperacion::EntradaTara, 1, 0, 2, true, false},
        {TipoOperacion::EntradaCarga, 0, 2, 2, false, false},
        {TipoOperacion::SalidaSolicitada, 2, 0, 2, false, true},
        {TipoOperacion::Salida, 0, 1, 0, true, false},
    };
    eventos.verificar = RespuestaPermiso::Concedido;
    eventos.maniobra = RespuestaPermiso::Concedido;
    for (const Caso& c : casos) {
        General().TicketEntrada = c.ticketEntrada;
        General().TicketSalida = c.ticketSalida;
        General().TipoSalida = c.tipoSalida;
        // The platform must be selected in the direction of the operation; the exit types are
        // those from Salida up.
        const bool salida = c.tipo >= TipoOperacion::Salida;
        ASSERT_TRUE(n().SeleccionarPlataforma(0, salida));
        n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD"));
        // Cleared on every round, as the third case leaves it true and the fourth expects false.
        n().TicketTotal = false;
        n().PeticionExterna = c.tipo;
        EXPECT_TRUE(n().ArranqueAutomatico());
        EXPECT_EQ(n().OperacionEnCurso, c.tipo);
        EXPECT_EQ(n().ImprimirTicket, c.imprimir) << c.tipo;
        EXPECT_EQ(n().TicketTotal, c.total) << c.tipo;
        n().LiberarOperacion();
    }
    EXPECT_EQ(mensajes.count(), 0);
}

// A core whose obligatory data are never complete.
class NucleoSinDatos : public NucleoOperativa {
public:
    using NucleoOperativa::NucleoOperativa;
    // Any text returned stands for missing data and stops the start; the direction of each check
    // is kept for the test to compare.
    QString ComprobarObligatorios(bool entrada) override {
        comprobado.push_back(entrada);
        return QStringLiteral("Falta el cliente");
    }
    std::vector<bool> comprobado;
};

using AutomaticoSinDatos = OperacionPruebaDe<NucleoSinDatos>;

// The data are checked between the two permissions, so the manoeuvre is never asked for here.
// Nobody is there to fill in the field, which is why the platform is let go and the request
// dropped, and the call returns true although nothing began.
TEST_F(AutomaticoSinDatos, MissingDataReleaseThePlatformAndAreAnnounced) {
    eventos.verificar = RespuestaPermiso::Concedido;
    eventos.maniobra = RespuestaPermiso::Concedido;
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    n().PeticionExterna = TipoOperacion::SalidaSolicitada;
    EXPECT_TRUE(n().ArranqueAutomatico());
    EXPECT_EQ(nucleo->comprobado, std::vector<bool>({false}));
    EXPECT_EQ(eventos.registro, QStringList({"PermisoParaVerificar 4 0 0", "Progreso 0 1 Falta el cliente"}));
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(n().PeticionExterna, 0);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_FALSE(plataformas[0].activa);
    EXPECT_EQ(mensajes.count(), 0);
}

} // namespace
