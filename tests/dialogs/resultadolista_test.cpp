/*
 * Checks the rules that turn a search's row count and the operator's choice into an answer, with
 * plain values and no window. Cargar sorts the count into empty, assumed or to be shown. That
 * outcome then goes with the selected identifier to Transitos or Vehiculos, which return the
 * result and write the identifier only when there is one to give.
 */
#include "dialogs/resultadolista.h"

#include <gtest/gtest.h>

using ResultadoLista::Carga;
using trebuc::Variant;

namespace {

TEST(ResultadoListaTest, TheRowCountDecidesWhetherTheListIsShown) {
    struct Caso {
        int32_t filas;
        bool asumir;
        Carga carga;
    };
    // A single row is taken without showing the list only if asumir is set. A negative count is
    // treated as empty.
    for (const Caso& k :
         {Caso{0, false, Carga::Vacia}, Caso{0, true, Carga::Vacia}, Caso{1, true, Carga::Asumida},
          Caso{1, false, Carga::Mostrar}, Caso{2, true, Carga::Mostrar}, Caso{-1, true, Carga::Vacia}}) {
        SCOPED_TRACE(testing::Message() << k.filas << " " << k.asumir);
        EXPECT_EQ(ResultadoLista::Cargar(k.filas, k.asumir), k.carga);
    }
    EXPECT_EQ(ResultadoLista::TextoVacia(true, false), 260);
    EXPECT_EQ(ResultadoLista::TextoVacia(false, false), 261);
    EXPECT_EQ(ResultadoLista::TextoVacia(true, true), 0);
}

TEST(ResultadoListaTest, TheTransitListAnswersAnActionAndItsTransit) {
    struct Caso {
        const char* nombre;
        Carga carga;
        Variant seleccion;
        int16_t accion;
        bool servicio;
        int16_t resultado;
        int32_t id; // -1: untouched
    };
    // A row taken unseen has no action from the operator, so servicio decides between 1 and 2. For
    // a shown list the action itself is the answer, and a null selection cancels it.
    for (const Caso& k : {
             Caso{"empty", Carga::Vacia, Variant(), 1, false, 0, -1},
             Caso{"one taken", Carga::Asumida, Variant(41), 0, false, 1, 41},
             Caso{"one taken, service", Carga::Asumida, Variant(41), 0, true, 2, 41},
             Caso{"shown, exit", Carga::Mostrar, Variant(42), 1, false, 1, 42},
             Caso{"shown, edit", Carga::Mostrar, Variant(42), 2, false, 2, 42},
             Caso{"shown, Esc", Carga::Mostrar, Variant(42), 0, false, 0, -1},
             Caso{"emptied while shown", Carga::Mostrar, Variant::null(), 2, false, 0, -1},
             Caso{"identifier as text", Carga::Mostrar, Variant("43"), 1, false, 1, 43},
         }) {
        SCOPED_TRACE(k.nombre);
        // Starts at a value that no case selects, so an identifier written without an answer would
        // show.
        int32_t id = -1;
        EXPECT_EQ(ResultadoLista::Transitos(k.carga, k.seleccion, k.accion, k.servicio, id), k.resultado);
        EXPECT_EQ(id, k.id);
    }
    EXPECT_EQ(ResultadoLista::AccionIntro(false), 1);
    EXPECT_EQ(ResultadoLista::AccionIntro(true), 2);
    EXPECT_EQ(ResultadoLista::AccionDarSalida(Variant::null()), 0);
    EXPECT_EQ(ResultadoLista::AccionDarSalida(Variant(5)), 1);
}

TEST(ResultadoListaTest, TheVehicleListAnswersTheCodeTakenOrAccepted) {
    struct Caso {
        const char* nombre;
        Carga carga;
        Variant seleccion;
        bool aceptado;
        bool resultado;
        QString id;
    };
    // The single row taken counts although aceptado is false, since there was no list to accept.
    // With the list shown, it takes both the acceptance and a row.
    for (const Caso& k : {
             Caso{"empty", Carga::Vacia, Variant(), true, false, "x"},
             Caso{"one taken", Carga::Asumida, Variant("V01"), false, true, "V01"},
             Caso{"accepted", Carga::Mostrar, Variant("V02"), true, true, "V02"},
             Caso{"cancelled", Carga::Mostrar, Variant("V02"), false, false, "x"},
             Caso{"filter leaves no row", Carga::Mostrar, Variant::null(), true, false, "x"},
         }) {
        SCOPED_TRACE(k.nombre);
        QString id = QStringLiteral("x");
        EXPECT_EQ(ResultadoLista::Vehiculos(k.carga, k.seleccion, k.aceptado, id), k.resultado);
        EXPECT_EQ(id, k.id);
    }
}

} // namespace
