/*
 * Checks that switching the computer off first writes Mirvex.INI and closes the database, and only
 * then asks the installed ServicioApagado. ApagadoGrabado installs itself as that service and
 * notes what the folder held when asked. Refusal and a missing service must both return false. The
 * exit dialog's option masks are checked separately.
 */
#include "compat/trebuc/codec1252.h"
#include "startup/apagar.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/salida.h"
#include "support/tempfolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Records the power-off requests, and what the program folder held at that moment.
class ApagadoGrabado : public ServicioApagado {
public:
    explicit ApagadoGrabado(const TempFolder& dir) : m_dir(dir) { setServicioApagado(this); }
    ~ApagadoGrabado() override { setServicioApagado(nullptr); }
    bool Apagar() override {
        ++peticiones;
        // Read at the moment of the request, so a configuration written afterwards would not pass.
        iniAlApagar = trebuc::Cp1252::decode(m_dir.read(QStringLiteral("Mirvex.INI")));
        return respuesta;
    }
    int peticiones = 0;
    bool respuesta = true;
    QString iniAlApagar;

private:
    const TempFolder& m_dir;
};

class ApagarTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    // The callback captures local variables of a test by reference, so it must not outlive that
    // test.
    void TearDown() override { Arranque::pasos().cerrarBaseDatos = nullptr; }
    TempFolder dir;
};

TEST_F(ApagarTest, TheConfigurationIsWrittenAndTheDatabaseClosedBeforeThePowerOff) {
    ApagadoGrabado apagado(dir);
    General().DecimalesPeso = 3;
    int cierres = 0;
    // Stays -1 if the database is never closed, whereas a close before the request records 0.
    int peticionesAlCerrar = -1;
    Arranque::pasos().cerrarBaseDatos = [&] {
        ++cierres;
        peticionesAlCerrar = apagado.peticiones;
    };
    EXPECT_TRUE(Apagar::ApagarWindows());
    EXPECT_EQ(apagado.peticiones, 1);
    // In the pattern " +" means one or more blanks, not a plus sign.
    EXPECT_TRUE(apagado.iniAlApagar.contains(QRegularExpression(QStringLiteral("DecimalesPeso= +3\r\n")))) << apagado.iniAlApagar.toStdString();
    EXPECT_TRUE(apagado.iniAlApagar.contains(QStringLiteral("[CANAL 1]")));
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(peticionesAlCerrar, 0);
}

TEST_F(ApagarTest, ARefusedPowerOffIsOnlyReported) {
    ApagadoGrabado apagado(dir);
    apagado.respuesta = false;
    EXPECT_FALSE(Apagar::ApagarWindows());
    EXPECT_EQ(apagado.peticiones, 1);
}

TEST_F(ApagarTest, WithNoPowerOffInstalledNothingIsAsked) {
    ASSERT_EQ(ServicioApagadoActual(), nullptr);
    EXPECT_FALSE(Apagar::ApagarWindows());
    // the configuration is still safe on disk
    EXPECT_TRUE(dir.exists(QStringLiteral("Mirvex.INI")));
}

TEST(SalidaTest, TheMaskAlwaysHoldsCancel) {
    struct Caso {
        bool salir, ocultar, apagar;
        int16_t mascara;
    };
    // Cancel is 1, and apagar adds 2, ocultar 4 and salir 8: salir with ocultar gives 1 + 4 + 8 =
    // 13.
    const Caso casos[] = {{false, false, false, 1}, {true, false, false, 9},  {false, true, false, 5},
                          {false, false, true, 3},  {true, true, false, 13}, {true, true, true, 15}};
    for (const Caso& c : casos)
        EXPECT_EQ(Salida::Mascara(c.salir, c.ocultar, c.apagar), c.mascara);
    // A mask of 0 turns into 15, all four options.
    EXPECT_EQ(Salida::MascaraEfectiva(0), 15);
    EXPECT_EQ(Salida::MascaraEfectiva(5), 5);
}

} // namespace
