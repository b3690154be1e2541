/*
 * Checks the rules behind a row of buttons: where each one stands, the note about vehicles in
 * transit, and the letter and turn of the series. The functions are called without an instance and
 * read their options from the global General(), so the fixture saves that configuration and puts
 * it back.
 */
#include "operation/botonerabase.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"

#include <gtest/gtest.h>

namespace {

class BotoneraBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        guardada = General();
        General().UsoTransitos = General().UsoEntradas = General().UsoVehiculos = true;
        General().AccesoPesadasAnteriores = 0;
    }
    void TearDown() override {
        General() = guardada;
        setVersionServicioParaPruebas(-1);
    }
    ConfigGeneral guardada;
    // Trans 60, Entradas 50, TarasMe 40, RepeTik 30, frmserie 20 wide.
    static constexpr BotoneraBase::Anchos kAnchos{60, 50, 40, 30, 20};
};

TEST_F(BotoneraBaseTest, TheRowRunsFromTheRightEdgeLeavingOutWhatIsNotInUse) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::array<int, 5> izquierdas; // -1 hidden
    };
    // Positions run leftwards with a gap of 4 before each visible button: 1000 - 60 - 4 = 936,
    // then 936 - 50 - 4 = 882. A hidden button takes neither width nor gap, so without the first
    // one Entradas moves to 1000 - 50 - 4 = 946.
    const Caso casos[] = {
        {"all", [] {}, {936, 882, 838, 804, 780}},
        {"no transits: Entradas at the right edge",
         [] { General().UsoTransitos = false; },
         {-1, 946, 902, 868, 844}},
        {"service edition", [] { setVersionServicioParaPruebas(1); }, {936, -1, -1, 902, 878}},
        {"no past weighings", [] { General().AccesoPesadasAnteriores = -1; }, {936, 882, 838, -1, 814}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const BotoneraBase::Lugares l = BotoneraBase::Disponer(1000, kAnchos);
        for (int b = 0; b < BotoneraBase::Cuantos; ++b) {
            EXPECT_EQ(l[b].visible, c.izquierdas[b] >= 0) << b;
            if (l[b].visible) {
                EXPECT_EQ(l[b].izquierda, c.izquierdas[b]) << b;
            }
        }
        // The cases change global settings, so they are undone by hand before the next one. SetUp
        // must follow, because the framework runs TearDown once more at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(BotoneraBaseTest, TheNoteCountsTheVehiclesInTransit) {
    EXPECT_EQ(BotoneraBase::TextoNota(0), Literal::ObtenerTexto(260));
    EXPECT_EQ(BotoneraBase::TextoNota(1), QStringLiteral("Un solo vehículo en tránsito"));
    EXPECT_EQ(BotoneraBase::TextoNota(12), QStringLiteral("Hay 12 vehículos en tránsito"));
}

TEST_F(BotoneraBaseTest, TheSeriesComeInTurnAndTheLetterOnlyWithMoreThanOne) {
    struct Caso {
        int16_t activo, ultimo, siguiente;
        QString letra;
        bool visible;
    };
    // Series count from 0: number 2 shows C, and after the last one the turn wraps to 0.
    for (const Caso& c : {Caso{2, 2, 0, "C", true}, Caso{0, 2, 1, "A", true}, Caso{0, 0, 0, "A", false}}) {
        General().BloqueActivo = c.activo;
        General().UltimoBloque = c.ultimo;
        EXPECT_EQ(BotoneraBase::SiguienteSerie(), c.siguiente) << c.activo << "/" << c.ultimo;
        EXPECT_EQ(BotoneraBase::LetraSerie(), c.letra);
        EXPECT_EQ(BotoneraBase::SerieVisible(), c.visible);
    }
}

} // namespace
