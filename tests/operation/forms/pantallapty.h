/*
 * Builds on the three-platform fixture and cuts it down to one platform whose S400 answers over a
 * pseudo-terminal. SetUp prepares the line, channel, indicator and driver; a test then calls
 * pesar() to give the indicator a weight, pantalla() to open the screen, and hasta() to let time
 * pass until a condition holds. The peer shares the fixture's virtual clock, so time stands still
 * unless hasta() or ticks() moves it.
 */
#pragma once
// The operating screen with one S400 indicator on a pseudo-terminal as platform 0, on virtual
// time: the fixture of the whole-weighing tests through the window.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "pantallaprueba.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "support/waitfor.h"

#include <functional>

constexpr int kLimiteMs = 20000;
constexpr int kPuerto = 41;

class PantallaPty : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        General().Plataformas = QList<double>{0};
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // The base left three platforms; the first is kept with its settings and already sums
        // indicator 0.
        CfgPlataformas().resize(1);
        CfgIndicadores().assign(1, CfgIndicador{});
        CfgIndicador& r = CfgIndicadores()[0];
        r.Modelo = 12; // S400
        CatalogoModelos::DefectosIndicador(r);
        r.Canal = 0;
        FabricaDispositivos::Restablecer();
        RegistrarDriversSimples();
    }
    void TearDown() override {
        if (op) {
            op->close();
            op.reset();
        }
        // The screen is closed by now, so its devices can end. This must precede the base
        // TearDown, which withdraws the pool, and the clock must keep moving for the line to
        // finish.
        EXPECT_TRUE(hasta([this] {
            reserva.RecogerDispositivosZombi();
            return !reserva.HayDispositivosVivos();
        })) << "the indicator and its line end";
        PantallaPrueba::TearDown();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        CanalesPorDefecto();
    }
    // The indicator reads w from now on.
    void pesar(qint32 w) {
        // The peer is stopped while its script is replaced, then answers with the new weight.
        pty.peer().stop();
        pty.peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), w, true));
        pty.peer().start();
    }
    // Virtual time moves in small steps while the bytes travel, until done() holds.
    bool hasta(const std::function<bool()>& done) { return waitForAdvancing(clock, 20, done, kLimiteMs); }

    // The clock belongs to the base class, so it is built before this member and outlives it.
    PtyPeer pty{&clock};
};
