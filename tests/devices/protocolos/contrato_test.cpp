// What every protocol driver does the same way: made by the pool from the catalogue's class,
// one polling question at a time, stopping at the next answer, finishing, and giving its line
// back when it goes.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/ev22.h"
#include "devices/drivers/gravitong1.h"
#include "devices/drivers/indigen.h"
#include "devices/drivers/sensosc1.h"
#include "devices/drivers/shsindi.h"
#include "devices/drivers/wifolscm4.h"
#include "startup/configcanales.h"

namespace {

struct Modelo {
    int16_t codigo;
    const char* clase;
};

// Four codes share WifolsCM4, so each of them goes through the whole contract with the same class.
const Modelo kModelos[] = {{9, "ev22"},       {3, "WifolsCM4"},  {10, "WifolsCM4"}, {11, "WifolsCM4"},
                           {18, "WifolsCM4"}, {25, "shsIndi"},   {19, "SensoSC1"},  {26, "GravitonG1"},
                           {27, "IndiGen"}};

// An unknown name gives false, so a misspelt class in the table fails its test. A dynamic_cast
// also accepts a class derived from the named one.
bool esDeClase(const ControladorIndicador* d, const QString& clase) {
    if (clase == QLatin1String("ev22")) return dynamic_cast<const ev22*>(d);
    if (clase == QLatin1String("WifolsCM4")) return dynamic_cast<const WifolsCM4*>(d);
    if (clase == QLatin1String("shsIndi")) return dynamic_cast<const shsIndi*>(d);
    if (clase == QLatin1String("SensoSC1")) return dynamic_cast<const SensoSC1*>(d);
    if (clase == QLatin1String("GravitonG1")) return dynamic_cast<const GravitonG1*>(d);
    if (clase == QLatin1String("IndiGen")) return dynamic_cast<const IndiGen*>(d);
    return false;
}

class Contrato : public BancoDriver, public ::testing::WithParamInterface<Modelo> {
protected:
    void crearModelo() {
        CfgIndicador c = registro(GetParam().codigo, 1, 300);
        // Only model 27 gets its protocol as text in the record; the others keep the field as the
        // record leaves it.
        if (GetParam().codigo == 27) c.CaracteresProtocolo = s("PET[5]'LON8'TER[13]'PES1,6,ASC'");
        crear(c);
    }
};

TEST_P(Contrato, ThePoolMakesTheCatalogueClassOnItsLine) {
    crearModelo();
    EXPECT_TRUE(esDeClase(driver.get(), QString::fromLatin1(GetParam().clase)));
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(reserva->UsosCanal(1), 1);
    EXPECT_EQ(driver->ResultOpn(), 0);
    // The driver has to pass on the line's state as it is now, not a copy taken when it was made.
    linea->resultOpn = -1;
    EXPECT_EQ(driver->ResultOpn(), -1);
    EXPECT_EQ(linea->pendientes(2), 0); // activation does not start polling
}

TEST_P(Contrato, OneQuestionIsOutstandingWhileItRunsWhateverComesBack) {
    crearModelo();
    driver->FreeRun(true);
    // A second start while running must not queue a second question.
    driver->FreeRun(true);
    EXPECT_EQ(linea->pendientes(2), 1);
    const QString respuestas[] = {QString(), s("garbage\r"), s("\r"), QString(300, QChar(0xFF))};
    for (int16_t res : {int16_t(0), int16_t(6), int16_t(7), int16_t(23), int16_t(1), int16_t(5)})
        for (const QString& rx : respuestas) {
            // Six results by four texts make 24 answers; text goes only with result 0, a failed
            // exchange brings none. After each, one question must be waiting again, or polling
            // would have stopped or doubled.
            ASSERT_TRUE(linea->responder2(res == 0 ? rx : QString(), res));
            EXPECT_EQ(linea->pendientes(2), 1) << res;
        }
    for (const QString& informe : amo.informes) EXPECT_FALSE(informe.startsWith(QLatin1String("visor"))) << qPrintable(informe);
    // Reports carry the index of the indicator, 0 here, as crear makes a single record.
    for (int16_t ni : amo.numeros) EXPECT_EQ(ni, 0);
}

TEST_P(Contrato, AStopTakesEffectAtTheNextAnswerAndAStartWhileStoppingIsIgnored) {
    crearModelo();
    driver->FreeRun(true);
    driver->FreeRun(false);
    driver->FreeRun(true); // still stopping
    // FreeRun(false) leaves the question in the queue; this answer is what completes the stop. The
    // start requested in between is lost, so only the later one queues a question.
    ASSERT_TRUE(linea->responder2(QString(), CodigoResultado::SinRespuesta));
    EXPECT_EQ(linea->pendientes(2), 0);
    EXPECT_FALSE(driver->Zombi());
    driver->FreeRun(true); // idle again: starts
    EXPECT_EQ(linea->pendientes(2), 1);
}

TEST_P(Contrato, AFinishedDriverReportsNothingMoreAndIsReapedWithItsLine) {
    crearModelo();
    driver->FreeRun(true);
    reserva->LiberarIndicador(0); // the last user: deactivated
    EXPECT_FALSE(driver->Zombi()); // its question is still in flight
    driver->FreeRun(true);         // a finished driver never starts again
    amo.limpiar();
    ASSERT_TRUE(linea->responder2(QString(), CodigoResultado::SinRespuesta));
    EXPECT_TRUE(amo.informes.isEmpty());
    EXPECT_EQ(linea->pendientes(1) + linea->pendientes(2), 0);
    EXPECT_TRUE(driver->Zombi());

    // The test's own shared pointer is dropped first, so that the test no longer holds the driver
    // when the pool collects the finished ones.
    driver.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(1), 0);
    EXPECT_EQ(reserva->ObjetoCanal(1), nullptr);
}

TEST_P(Contrato, AnIdleDriverIsFinishedAtOnceAndWithoutALineNothingFails) {
    // The bench has no line maker for use 4, so the driver is made without a line and the calls
    // below must cope with that.
    CfgCanales()[1].UsoCanal = 4;
    crearModelo();
    EXPECT_EQ(linea, nullptr);
    EXPECT_EQ(driver->ResultOpn(), CodigoResultado::CanalNoDisponible);
    driver->FreeRun(true);
    driver->Respuesta1(QString(), 0);
    driver->Respuesta2(QString(), 0);
    if (auto* merma = dynamic_cast<MermaEnIndicador*>(driver.get())) merma->Mermar(5);
    EXPECT_TRUE(amo.informes.isEmpty());
    reserva->LiberarIndicador(0);
    EXPECT_TRUE(driver->Zombi());
    driver.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(1), 0);
}

TEST_P(Contrato, AnOwnerThatIsGoneIsNotCalled) {
    crearModelo();
    {
        AmoGrabador otro;
        // This owner is destroyed at the end of the block while the driver still has it set, and
        // later reports must not reach it.
        driver->ElAmo(&otro);
    }
    driver->FreeRun(true);
    for (int i = 0; i < 6; ++i) linea->responder2(QString(), CodigoResultado::NoTransmitido);
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Modelos, Contrato, ::testing::ValuesIn(kModelos),
                         [](const ::testing::TestParamInfo<Modelo>& i) {
                             // The code makes the name unique where the class repeats, as in
                             // WifolsCM4_3 and WifolsCM4_10.
                             return QStringLiteral("%1_%2").arg(QLatin1String(i.param.clase)).arg(i.param.codigo).toStdString();
                         });

} // namespace
