#include "driverfixture.h"

#include "compat/trebuc/codec1252.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"

void QueueLine::answer(const QByteArray& rx, int16_t res) {
    answer(trebuc::Cp1252::decode(rx), res);
}

void DriverTest::SetUp() {
    CanalesPorDefecto();
    CfgCanales()[0].UsoCanal = 1;
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    FabricaCanales::Registrar(1, [](int16_t n) { return std::make_unique<QueueLine>(n); });
    CfgIndicadores().assign(8, CfgIndicador{});
    RegistrarDriversSimples();
    pool = std::make_unique<ReservaDispositivos>();
}

void DriverTest::TearDown() {
    // The driver goes before the pool that lent it the line, and the use count then shows whether
    // it was returned.
    driver.reset();
    EXPECT_EQ(pool->UsosCanal(0), 0) << "the driver kept its line";
    pool.reset();
    FabricaDispositivos::Restablecer();
    FabricaCanales::Restablecer();
    CanalComunicacion::setFuenteCfgCanal({});
}

CfgIndicador& DriverTest::record() {
    return CfgIndicadores()[0];
}

ControladorIndicador* DriverTest::activate(const QString& clase) {
    driver = FabricaDispositivos::CrearIndicador(clase, *pool);
    EXPECT_NE(driver, nullptr) << qPrintable(clase);
    if (!driver) return nullptr;
    if (clase == QLatin1String("ie21")) driver->setDivisionesInternas(3); // as the pool does for the IE-21
    driver->WhoAmI(0, true);
    driver->ElAmo(&owner);
    return driver.get();
}

QueueLine& DriverTest::line() {
    auto* l = dynamic_cast<QueueLine*>(pool->ObjetoCanal(0));
    // It throws because a function that returns a reference cannot use ASSERT.
    if (!l) throw std::runtime_error("line 0 is not open");
    return *l;
}
