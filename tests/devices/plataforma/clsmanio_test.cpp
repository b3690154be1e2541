// The manoeuvre adapter on each output path: an indicator's outputs, a line, a parallel port.
#include "banco.h"
#include "compat/ports/portmap.h"
#include "devices/canal.h"
#include "devices/clsmanio.h"
#include "devices/codigoresultado.h"
#include "devices/fabricacanales.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/tempfolder.h"
#include "support/virtualserialport.h"

namespace {

using Estado = ControladorManiobra::EstadoOrden;

// The table in SetUp gives each output path its own manoeuvre number: 0 on indicator 7, 1 on an
// open line, 2 on a line the pool refuses, 3 on a parallel port. A test picks its path by the
// number it passes to obtener() and then drives the adapter through orders, answers and the
// virtual clock.
class ManiobraTest : public PlataformaTest {
protected:
    void SetUp() override {
        PlataformaTest::SetUp();
        CanalesPorDefecto();
        CfgCanales()[1].UsoCanal = 1;
        CfgCanales()[1].Puerto = 3;
        CfgCanales()[1].Parametros = QStringLiteral("9600,N,8,1");
        CfgCanales()[2].UsoCanal = 4; // reserved: the pool gives no line
        // The lambda reads CfgCanales() when it is called, not now, so it sees the table as it
        // stands at that moment. It is installed globally, which is why TearDown puts an empty one
        // back.
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // The factory captures this and leaves a raw pointer in puerto. The pointer is set only
        // when the pool creates a line of use 1, and it is valid only while that line lives.
        FabricaCanales::Registrar(1, [this](int16_t n) {
            auto p = std::make_unique<VirtualSerialPort>(&clock);
            puerto = p.get();
            auto l = std::make_unique<canal>(std::move(p), &clock);
            l->setCanalUso(n);
            l->Cargar();
            return l;
        });
        CfgManiobras().assign(4, CfgManiobra{});
        CfgManiobras()[0].Indicador = kIndicadorManiobra;
        CfgManiobras()[1].Canal = 1; // on line 1
        CfgManiobras()[2].Canal = 2; // on the reserved line
        CfgManiobras()[3].Paralelo = true;
        CfgManiobras()[3].Canal = 0; // LPT1
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that nothing here keeps an adapter alive when
        // the pool lets go of it. All four numbers are released, including those the test never
        // took.
        maniobra.reset();
        for (int16_t n = 0; n < 4; ++n)
            reserva->LiberarManiobra(n);
        PlataformaTest::TearDown();
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearParallelDevices();
    }
    // The returned pointer does not own the adapter: maniobra does, so it dangles after
    // maniobra.reset() and a further call replaces that reference. The result is null if the pool
    // hands over another type.
    clsManio* obtener(int16_t n) {
        maniobra = reserva->ObtenerManiobra(n);
        return dynamic_cast<clsManio*>(maniobra.get());
    }
    // Call it after obtener(0), which brings indicator 7 to life. With autoRespuesta off the
    // orders pile up in esperando until the test calls responder().
    IndicadorBanco* salidas() {
        IndicadorBanco* i = indicador(kIndicadorManiobra);
        if (i) i->autoRespuesta = false;
        return i;
    }

    std::shared_ptr<ControladorManiobra> maniobra;
    VirtualSerialPort* puerto = nullptr;
};

TEST_F(ManiobraTest, OnAnIndicatorTheOrderGoesToItsOutputsAndItsAnswerSettlesIt) {
    clsManio* m = obtener(0);
    ASSERT_NE(m, nullptr);
    IndicadorBanco* i = salidas();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(reserva->UsosIndicador(kIndicadorManiobra), 1);
    EXPECT_EQ(m->ResultOpn(), 0);
    struct Caso {
        int16_t respuesta;
        int16_t estado;
    };
    // A success follows the failure on the same adapter, to show that Fallida does not stick: each
    // order is judged by its own answer.
    for (const Caso c : {Caso{0, Estado::Terminada}, Caso{24, Estado::Fallida}, Caso{0, Estado::Terminada}}) {
        m->EnvioOrdenManiobra(5);
        EXPECT_EQ(m->ResultOrden(), Estado::EnCurso);
        ASSERT_EQ(i->esperando.size(), 1);
        EXPECT_EQ(i->esperando.first(), m);
        i->responder(c.respuesta);
        EXPECT_EQ(m->ResultOrden(), c.estado) << "answer " << c.respuesta;
    }
}

TEST_F(ManiobraTest, OnlyTheNewestOfTheOrdersThatCameMeanwhileFollowsTheAnswer) {
    clsManio* m = obtener(0);
    IndicadorBanco* i = salidas();
    m->EnvioOrdenManiobra(1);
    m->EnvioOrdenManiobra(2);
    m->EnvioOrdenManiobra(3);
    EXPECT_EQ(i->ordenes, QList<int16_t>{1});
    EXPECT_EQ(m->OrdenEnEspera(), std::optional<int16_t>(3));
    // Even a failed answer lets the waiting order out. The state stays EnCurso because it now
    // speaks of order 3, while order 2 was overwritten and is never sent.
    i->responder(CodigoResultado::SinRespuesta);
    EXPECT_EQ(i->ordenes, (QList<int16_t>{1, 3}));
    EXPECT_EQ(m->ResultOrden(), Estado::EnCurso);
    i->responder(0);
    EXPECT_EQ(m->ResultOrden(), Estado::Terminada);
    EXPECT_EQ(i->ordenes, (QList<int16_t>{1, 3}));
}

TEST_F(ManiobraTest, AnAnswerThatNeverComesCountsAsAFailureAndLetsTheAdapterEnd) {
    clsManio* m = obtener(0);
    IndicadorBanco* i = salidas();
    m->EnvioOrdenManiobra(1);
    m->EnvioOrdenManiobra(0);
    // The pool lets go while order 1 is out and order 0 waits. Zombi() has to stay false until
    // both are settled, or the adapter could be collected with the last order unsent.
    reserva->LiberarManiobra(0);
    EXPECT_FALSE(m->Zombi()) << "finished while an order is still out";
    // One millisecond short of the limit nothing changes; at the limit order 1 fails and order 0
    // leaves with a full wait of its own. The adapter therefore ends after twice kEsperaRespuesta.
    clock.advance(clsManio::kEsperaRespuesta - 1);
    EXPECT_EQ(m->ResultOrden(), Estado::EnCurso);
    clock.advance(1);
    EXPECT_EQ(i->ordenes, (QList<int16_t>{1, 0})) << "the waiting order goes when the first counts as failed";
    clock.advance(clsManio::kEsperaRespuesta);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);
    EXPECT_TRUE(m->Zombi());
    // the late answer changes nothing
    i->responder(0);
    // The driver still holds both orders, so there are two late answers to deliver.
    i->responder(0);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);

    // The weak pointer watches the adapter without holding it. The fixture's reference must be
    // dropped before collecting, or expired() could not become true.
    std::weak_ptr<ControladorManiobra> vigia = maniobra;
    maniobra.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_TRUE(vigia.expired());
    EXPECT_EQ(reserva->UsosIndicador(kIndicadorManiobra), 0) << "the hosting indicator was not given back";
}

TEST_F(ManiobraTest, AnIndicatorWithoutOutputsFailsTheOrder) {
    // The model is changed before obtener(), since the driver is chosen when the indicator is
    // taken.
    CfgIndicadores()[kIndicadorManiobra].Modelo = 14; // no driver: the null one
    clsManio* m = obtener(0);
    m->EnvioOrdenManiobra(3);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);
}

TEST_F(ManiobraTest, OnALineTheMaskLeavesBetweenStxAndEtx) {
    clsManio* m = obtener(1);
    ASSERT_NE(puerto, nullptr);
    EXPECT_EQ(reserva->UsosCanal(1), 1);
    EXPECT_EQ(m->ResultOpn(), 0);
    m->EnvioOrdenManiobra(0x25);
    EXPECT_EQ(m->ResultOrden(), Estado::EnCurso);
    clock.advance(100);
    EXPECT_EQ(m->ResultOrden(), Estado::Terminada);
    m->EnvioOrdenManiobra(0x1C3); // eight outputs: only the low byte
    clock.advance(100);
    // The port accumulates what is sent, so both frames appear in a row: 02 25 03 and then 02 C3
    // 03.
    EXPECT_EQ(puerto->sentBytes(), QByteArray("\x02\x25\x03\x02\xC3\x03", 6));

    // a line whose port is gone: the order fails
    puerto->setAvailable(false);
    // The line is opened again so that it meets the port that is no longer available.
    dynamic_cast<canal*>(reserva->ObjetoCanal(1))->Abrir();
    m->EnvioOrdenManiobra(1);
    clock.advance(1000);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);

    maniobra.reset();
    reserva->LiberarManiobra(1);
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(1), 0);
}

TEST_F(ManiobraTest, OnALineThePoolDoesNotGiveNothingIsSentNorReleased) {
    clsManio* m = obtener(2);
    EXPECT_EQ(reserva->UsosCanal(2), 0);
    EXPECT_EQ(m->ResultOpn(), CodigoResultado::CanalNoDisponible);
    m->EnvioOrdenManiobra(1);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);
    // An answer reaching an adapter that has no line must do no harm, and the release below must
    // not touch the count of a line that was never given.
    m->Respuesta1(QString(), 0);
    maniobra.reset();
    reserva->LiberarManiobra(2);
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(2), 0);
}

TEST_F(ManiobraTest, OnAParallelPortTheMaskIsOneByte) {
    TempFolder carpeta;
    // An empty file takes the place of the port, so the bytes written can be read back. Parallel
    // device 1 corresponds to Canal 0 of the table.
    carpeta.write(QStringLiteral("lp0"), QByteArray());
    ports::PortMap::setParallelDevice(1, carpeta.file(QStringLiteral("lp0")));
    clsManio* m = obtener(3);
    EXPECT_EQ(m->ResultOpn(), 0);
    for (int16_t msk : {0x81, 0x00, 0x107}) {
        m->EnvioOrdenManiobra(msk);
        EXPECT_EQ(m->ResultOrden(), Estado::Terminada);
    }
    // The length is explicit because the second byte is zero and would otherwise end the literal.
    // 0x107 arrives as 0x07.
    EXPECT_EQ(carpeta.read(QStringLiteral("lp0")), QByteArray("\x81\x00\x07", 3));
}

TEST_F(ManiobraTest, AParallelPortThatIsNotThereFailsEveryOrder) {
    TempFolder carpeta;
    ports::PortMap::setParallelDevice(1, carpeta.file(QStringLiteral("falta")));
    clsManio* m = obtener(3);
    EXPECT_EQ(m->ResultOpn(), CodigoResultado::CanalNoDisponible);
    m->EnvioOrdenManiobra(1);
    EXPECT_EQ(m->ResultOrden(), Estado::Fallida);
    // A failed order must not leave a new file behind, as opening a missing path for writing could
    // do.
    EXPECT_FALSE(carpeta.exists(QStringLiteral("falta")));
}

} // namespace
