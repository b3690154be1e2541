// The contract every simple driver keeps with its line, its owner and the pool: one polling
// question of its own, re-armed before each report; a stop at the next answer; the end of a
// deactivated driver. Run for each of the eleven classes.
#include "compat/trebuc/codec1252.h"
#include "devices/catalogomodelos.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/arpege.h"
#include "devices/drivers/d410.h"
#include "devices/drivers/epel_bc060.h"
#include "devices/drivers/gi511p.h"
#include "devices/drivers/hbmwe2108.h"
#include "devices/drivers/ie21.h"
#include "devices/drivers/rafelsbcp1.h"
#include "devices/drivers/rafelsdlt30.h"
#include "devices/drivers/s400.h"
#include "devices/drivers/ssc20digi.h"
#include "devices/drivers/vd310.h"
#include "devices/impresionenindicador.h"
#include "devices/memoriadepesadas.h"
#include "devices/salidasenindicador.h"
#include "devices/terminalenindicador.h"
#include "driverfixture.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// One row of the table: the class name for the factory, the model code for the catalogue, and the
// request bytes, length and terminator the driver must pass to Pregunta2.
struct Modelo {
    const char* clase;
    int16_t codigo;
    QByteArray peticion;
    int16_t longitud;
    Variant fin;
};

// GoogleTest finds this by argument-dependent lookup and so names the class in a failure instead
// of dumping the bytes of the struct.
void PrintTo(const Modelo& m, std::ostream* os) {
    *os << m.clase;
}

// A reply ends in one of two ways: the rows with a length (30 and 9) have no terminator, and the
// rows with a terminator have length 0. S400 and SSC20Digi have an empty request, yet they still
// queue a question in order to receive.
const QList<Modelo>& modelos() {
    static const QList<Modelo> m = {
        {"S400", 12, QByteArray(), 0, Variant(int16_t(3))},
        {"RafelsDLT30", 16, "$\r", 30, Variant()},
        {"VD310", 13, QByteArray("\x02\x05\x03", 3), 0, Variant(int16_t(13))},
        {"GI511P", 28, QByteArray("\x1b\x05", 2), 0, Variant(int16_t(13))},
        {"Arpege", 24, "N", 9, Variant()},
        {"RafelsBCP1", 4, QByteArray("$\x01\r", 3), 0, Variant(int16_t(13))},
        {"D410", 23, "XN\r\n", 0, Variant(int16_t(13))},
        {"SSC20Digi", 22, QByteArray(), 0, Variant(int16_t(13))},
        {"epel_BC060", 6, "$", 0, Variant(int16_t(13))},
        {"HBMWE2108", 7, ";", 0, Variant(int16_t(10))},
        {"ie21", 0, QByteArray("\x02\x30\x05\x03", 4), 0, Variant(int16_t(3))}, // STX "0" ENQ ETX
    };
    return m;
}

class Contrato : public DriverTest, public ::testing::WithParamInterface<Modelo> {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        record().Modelo = GetParam().codigo;
        // The defaults depend on the model, so the code is set before. Line and wait are set
        // after, so that the defaults cannot replace them; 321 is the value the polling test looks
        // for in the question.
        CatalogoModelos::DefectosIndicador(record());
        record().Canal = 0;
        record().TimeOut = 321;
    }
    QString clase() const { return QString::fromLatin1(GetParam().clase); }
    bool esHbm() const { return clase() == QLatin1String("HBMWE2108"); }
    // What a failed exchange reports: the code, or for the DLT-30 a reading without weight.
    QStringList informeDeFallo() const {
        // Read by the owner's format: code 0 for indicator 0, then a reading with only its second
        // flag set and weight 0. The other classes give one report, code 6.
        if (clase() == QLatin1String("RafelsDLT30")) return {"E 0 0", "V 0 1 0 0 0"};
        return {"E 0 6"};
    }
};

TEST_P(Contrato, PollsWithExactlyOneQuestionOfItsOwn) {
    ControladorIndicador* d = activate(clase());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(line().queue.isEmpty()) << "activation does not start polling";
    d->FreeRun(true);
    // Starting a driver that already runs must not queue a second question.
    d->FreeRun(true);
    ASSERT_EQ(line().queue.size(), 1);
    // This reference is good only until the first answer below, when the driver closes the
    // question and the queue drops it.
    const QueueLine::Question& q = line().queue.first();
    EXPECT_EQ(trebuc::Cp1252::encode(q.text), GetParam().peticion);
    EXPECT_EQ(q.wait, 321);
    EXPECT_EQ(q.length, GetParam().longitud);
    EXPECT_EQ(q.end, GetParam().fin);
    EXPECT_EQ(q.owner, d);

    // Records the queue length at the moment of each report. The driver has to close the old
    // question and queue the next one before it tells the owner, so each entry must be 1: four
    // entries in all, or eight for the DLT-30, which reports twice per answer.
    QList<qsizetype> enElInforme;
    owner.onReport = [&] { enElInforme << line().queue.size(); };
    for (int i = 0; i < 4; ++i) {
        line().log.clear();
        line().answer(QString(), CodigoResultado::SinRespuesta);
        ASSERT_EQ(line().queue.size(), 1) << i;
        EXPECT_EQ(trebuc::Cp1252::encode(line().headText()), GetParam().peticion);
        // The exact order matters: asking before closing would leave two questions in the queue
        // for a moment.
        EXPECT_EQ(line().log, QStringList({"CerrarProtocolo", "Pregunta2"})) << i;
        EXPECT_EQ(owner.take(), informeDeFallo()) << i;
    }
    EXPECT_EQ(enElInforme, QList<qsizetype>(enElInforme.size(), 1))
        << "reported before the next question was queued";
}

TEST_P(Contrato, AStopTakesEffectAtTheNextAnswer) {
    ControladorIndicador* d = activate(clase());
    d->FreeRun(true);
    d->FreeRun(false);
    EXPECT_EQ(line().queue.size(), 1) << "the question in flight is not withdrawn";
    d->FreeRun(true); // still stopping: it stops all the same
    line().answer(QString(), CodigoResultado::SinRespuesta);
    EXPECT_TRUE(line().queue.isEmpty());
    // the last answer is still told, except by the HBM, which never reports while stopping
    EXPECT_EQ(owner.take(), esHbm() ? QStringList() : informeDeFallo());
    // A stop is not a deactivation: the driver stays usable and can be started again below.
    EXPECT_FALSE(d->Zombi());

    d->FreeRun(true);
    EXPECT_EQ(line().queue.size(), 1) << "a stopped driver starts again";
}

// With no exchange in progress there is no answer to wait for, so the deactivation itself ends the
// driver, and a later start has no effect.
TEST_P(Contrato, ADeactivatedIdleDriverIsZombiAtOnce) {
    ControladorIndicador* d = activate(clase());
    EXPECT_FALSE(d->Zombi());
    d->WhoAmI(0, false);
    EXPECT_TRUE(d->Zombi());
    d->FreeRun(true);
    EXPECT_TRUE(line().queue.isEmpty()) << "a finished driver never polls again";
    EXPECT_TRUE(owner.events.isEmpty());
}

TEST_P(Contrato, ADeactivatedRunningDriverEndsAfterItsNextAnswerWithoutReport) {
    ControladorIndicador* d = activate(clase());
    d->FreeRun(true);
    d->WhoAmI(0, false);
    EXPECT_FALSE(d->Zombi()) << "its exchange is still in progress";
    // The frame is a valid one, so the silence of the owner comes from the deactivation and not
    // from an unreadable answer.
    line().answer(SimpleIndicators::frame(clase(), 12340));
    EXPECT_TRUE(d->Zombi());
    EXPECT_TRUE(line().queue.isEmpty());
    EXPECT_TRUE(line().log.contains("SuprimirPendientes"));
    EXPECT_TRUE(owner.events.isEmpty());
}

// ResultOpn is read from the line at each call, not kept from activation: it follows the change
// from -1 to 14. Destroying the driver gives back its use of the line even while it is polling.
TEST_P(Contrato, ReadsTheLineStateAndGivesTheLineBack) {
    ControladorIndicador* d = activate(clase());
    EXPECT_EQ(pool->UsosCanal(0), 1);
    line().resultOpn = -1;
    EXPECT_EQ(d->ResultOpn(), -1);
    line().resultOpn = 14;
    EXPECT_EQ(d->ResultOpn(), 14);
    d->FreeRun(true);
    driver.reset();
    EXPECT_EQ(pool->UsosCanal(0), 0);
}

TEST_P(Contrato, WithoutALineNothingFails) {
    // This has to come before activate, because activation is when the driver asks the pool for
    // its line.
    CfgCanales()[0].UsoCanal = 4; // reserved: the pool gives no line
    ControladorIndicador* d = activate(clase());
    EXPECT_EQ(pool->ObjetoCanal(0), nullptr);
    EXPECT_EQ(d->ResultOpn(), CodigoResultado::CanalNoDisponible);
    d->FreeRun(true);
    d->FreeRun(false);
    d->WhoAmI(0, false);
    // Although it was started, there is no line to answer it, so it must not wait for an exchange
    // before it ends.
    EXPECT_TRUE(d->Zombi());
    driver.reset();
    EXPECT_EQ(pool->UsosCanal(0), 0);
}

TEST_P(Contrato, TheOwnerGetsTheReadingOfAValidAnswer) {
    ControladorIndicador* d = activate(clase());
    d->FreeRun(true);
    // The HBM has two exchanges to finish before it asks for weights. Each "0\r\n" answers one of
    // them, and only then is "MSV?;" at the head of the queue.
    if (esHbm()) {
        line().answer(QByteArray("0\r\n"));
        line().answer(QByteArray("0\r\n"));
        ASSERT_EQ(line().headText(), QStringLiteral("MSV?;"));
    }
    // the software-counted models need their repeats before a reading is stable
    for (int i = 0; i < 6; ++i)
        line().answer(SimpleIndicators::frame(clase(), 12340));
    ASSERT_FALSE(owner.readings.isEmpty());
    EXPECT_EQ(owner.readings.last(), QStringLiteral("V 1 0 0 12340 0"));
    // Six frames give exactly six reports with code 0, so the two preliminary answers of the HBM
    // were not reported.
    EXPECT_EQ(owner.events.filter(QStringLiteral("E ")), QStringList(6, QStringLiteral("E 0 0")));
}

TEST_P(Contrato, ThePoolCreatesItForTheModel) {
    EXPECT_EQ(CatalogoModelos::ClaseControlador(GetParam().codigo), clase());
    {
        std::shared_ptr<ControladorIndicador> d = pool->ObtenerIndicador(0);
        auto* simple = dynamic_cast<IndicadorSimple*>(d.get());
        ASSERT_NE(simple, nullptr);
        EXPECT_EQ(simple->Numero(), 0);
        EXPECT_EQ(simple->PeticionActual().texto, GetParam().peticion);
        // a plain indicator has none of the optional groups
        EXPECT_EQ(dynamic_cast<ImpresionEnIndicador*>(d.get()), nullptr);
        EXPECT_EQ(dynamic_cast<SalidasEnIndicador*>(d.get()), nullptr);
        EXPECT_EQ(dynamic_cast<TerminalEnIndicador*>(d.get()), nullptr);
        EXPECT_EQ(dynamic_cast<MemoriaDePesadas*>(d.get()), nullptr);
        pool->LiberarIndicador(0);
        EXPECT_TRUE(d->Zombi());
    }
    pool->RecogerDispositivosZombi();
}

// The class name becomes the suffix of each test name. GoogleTest requires these to be unique and
// made of letters, digits and underscores, which a new row must respect.
INSTANTIATE_TEST_SUITE_P(Simples, Contrato, ::testing::ValuesIn(modelos()),
                         [](const auto& info) { return std::string(info.param.clase); });

class Registro : public DriverTest {};

// Models 6 and 30 share one class, and 0 and 20 another that differs only in its internal
// divisions, 3 or 10. The pool must set these from the model, as nothing here does.
TEST_F(Registro, ModelsSharingAClassGetItWithTheirSettings) {
    struct Caso {
        int16_t modelo;
        const char* clase;
        int16_t divisiones; // ie21 only
    };
    for (const Caso& c :
         {Caso{6, "epel_BC060", 0}, Caso{30, "epel_BC060", 0}, Caso{0, "ie21", 3}, Caso{20, "ie21", 10}}) {
        record().Modelo = c.modelo;
        {
            std::shared_ptr<ControladorIndicador> d = pool->ObtenerIndicador(0);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(CatalogoModelos::ClaseControlador(c.modelo), QString::fromLatin1(c.clase));
            // Zero divisions marks the rows that are not ie21, which are checked for their class
            // alone.
            if (c.divisiones) {
                auto* k = dynamic_cast<ie21*>(d.get());
                ASSERT_NE(k, nullptr) << c.modelo;
                EXPECT_EQ(k->DivisionesInternas(), c.divisiones);
            } else {
                EXPECT_NE(dynamic_cast<epel_BC060*>(d.get()), nullptr) << c.modelo;
            }
            pool->LiberarIndicador(0);
        }
        // Collecting empties position 0, so the next model gets a new driver and not the one just
        // released.
        pool->RecogerDispositivosZombi();
        EXPECT_EQ(pool->ObjetoIndicador(0), nullptr);
    }
}

} // namespace
