// The devices of the selected platform blink on the virtual clock.
#include "instalacionprueba.h"
#include "setup/seleccionplataforma.h"
#include "support/virtualclock.h"

using trebuc::Variant;

namespace {

class SeleccionPlataformaTest : public InstalacionVaciaTest {
protected:
    // Platform 0 uses some of the devices of each kind and leaves others out, platform 1 uses a
    // single indicator, and platform 2 starts with nothing assigned. A wrong selection therefore
    // shows up as a different set.
    void SetUp() override {
        InstalacionVaciaTest::SetUp();
        CfgIndicadores() = {indicador(0), indicador(0), indicador(1)};
        CfgImpresoras() = {en<CfgImpresora>(1), en<CfgImpresora>(2)};
        CfgManiobras() = {en<CfgManiobra>(3)};
        CfgRepetidores() = {en<CfgRepetidor>(3), en<CfgRepetidor>(3)};
        CfgPlataformas() = {CfgPlataforma{}, CfgPlataforma{}, CfgPlataforma{}};
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SumaPesos = ListaIndicadores::lista({0, 1});
        p.ImprTicket[1][1] = Variant(int16_t(0));
        // Not a number in the printer table: this entry is what sets impresoraWindows.
        p.ImprTicket[2][2] = Variant("W0");
        p.SalidaManiobra = 0;
        p.Repetidores = QStringList{"1"};
        CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({2});
        seleccion.mostrar = [this](const EquipoPlataforma& e, bool si) { vistas.append({e, si}); };
    }
    VirtualClock reloj;
    // Built after reloj, whose address it takes.
    SeleccionPlataforma seleccion{&reloj};
    QList<std::pair<EquipoPlataforma, bool>> vistas;
};

TEST_F(SeleccionPlataformaTest, ThePlatformsDevicesAreTheOnesItUses) {
    EquipoPlataforma e;
    e.indicadores = {0, 1};
    e.impresoras = {0};
    e.maniobras = {0};
    // The display is stored as the text "1" and has to be read as a number.
    e.repetidores = {1};
    e.impresoraWindows = true;
    EXPECT_EQ(EquipoDePlataforma(0), e);

    // numbers that name nothing, and a ticket printed nowhere, blink nothing
    CfgPlataforma& p = CfgPlataformas()[2];
    // Three indicators, two printers, one manoeuvre and two displays exist, so 5, 4, 3 and "7" are
    // past the end of their tables, and "x" is no number at all.
    p.SumaPesos = ListaIndicadores::lista({5});
    p.ImprTicket[1][1] = Variant(int16_t(4));
    p.ImprTicket[1][2] = Variant("");
    p.SalidaManiobra = 3;
    p.Repetidores = QStringList{"7", "x"};
    EXPECT_EQ(EquipoDePlataforma(2), EquipoPlataforma{});
    EXPECT_EQ(EquipoDePlataforma(3), EquipoPlataforma{});
}

TEST_F(SeleccionPlataformaTest, SelectedDevicesAlternateEvery500MsAndComeBackOnDeselection) {
    seleccion.Seleccionar(0);
    EXPECT_EQ(seleccion.Elegida(), 0);
    // Selecting a platform hides nothing at once; the first change comes after a full 500 ms.
    reloj.advance(499);
    EXPECT_TRUE(vistas.isEmpty());
    reloj.advance(1);
    reloj.advance(500);
    reloj.advance(500);
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_EQ(vistas[0].first, EquipoDePlataforma(0));
    EXPECT_FALSE(vistas[0].second);
    EXPECT_TRUE(vistas[1].second);
    EXPECT_FALSE(vistas[2].second);

    vistas.clear();
    seleccion.Seleccionar(1);
    // The third blink left these devices hidden. Without this call on the change of platform they
    // would stay that way, since the timer now serves platform 1.
    ASSERT_EQ(vistas.size(), 1) << "platform 0's devices are shown for good";
    EXPECT_EQ(vistas[0], std::pair(EquipoDePlataforma(0), true));
    reloj.advance(500);
    EXPECT_EQ(vistas.last().first, EquipoDePlataforma(1));

    seleccion.Deseleccionar();
    EXPECT_EQ(vistas.last(), std::pair(EquipoDePlataforma(1), true));
    EXPECT_EQ(seleccion.Elegida(), -1);
    EXPECT_FALSE(seleccion.Parpadeando());
    // Four more periods pass without a call, so the timer has really stopped.
    const int n = vistas.size();
    reloj.advance(2000);
    EXPECT_EQ(vistas.size(), n);
}

TEST_F(SeleccionPlataformaTest, APlatformOutsideTheTableIsNotSelected) {
    // The table holds platforms 0 to 2, so 3 is the first number outside it.
    seleccion.Seleccionar(3);
    EXPECT_EQ(seleccion.Elegida(), -1);
    EXPECT_FALSE(seleccion.Parpadeando());
}

} // namespace
