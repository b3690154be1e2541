// The operating screen takes the platforms listed as shown into use at start, ticks them from
// its main timer and lets them go when it closes.
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "operation/forms/operativa.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "support/recordingmessages.h"
#include "support/virtualclock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class OperativaTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        general = General();
        CfgIndicadores().assign(3, CfgIndicador{}); // no model: the null driver
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgImpresoras().clear();
        CfgPlataformas().assign(3, CfgPlataforma{});
        for (int16_t n = 0; n < 3; ++n)
            CfgPlataformas()[static_cast<size_t>(n)].SumaPesos = ListaIndicadores::lista({n});
        ReservaDispositivos::setActual(&reserva);
    }
    void TearDown() override {
        ReservaDispositivos::setActual(nullptr);
        General() = general;
    }

    VirtualClock clock;
    ConfigGeneral general;
    RecordingMessages mensajes;
    ReservaDispositivos reserva;
};

TEST_F(OperativaTest, ThePlatformsShownAreInUseFromTheStartUntilTheScreenCloses) {
    General().Plataformas = QList<double>{2, 0, 9, 0};
    auto* op = new Operativa();
    op->setAttribute(Qt::WA_DeleteOnClose);
    op->Arranque(false);
    for (int16_t p : {0, 2}) {
        ASSERT_NE(op->ObjetoPlataforma(p), nullptr) << p;
        EXPECT_TRUE(op->ObjetoPlataforma(p)->Activada()) << p;
        EXPECT_EQ(reserva.UsosIndicador(p), 1) << p;
    }
    EXPECT_EQ(op->ObjetoPlataforma(1), nullptr);
    EXPECT_EQ(reserva.UsosIndicador(1), 0);

    // the main timer ends the timed states
    Plataforma* p0 = op->ObjetoPlataforma(0);
    p0->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_EQ(p0->Estado(), EstadoPlataforma::Despues);
    clock.advance(Plataforma::kPlazoEstado + Operativa::kIntervaloTimer);
    EXPECT_EQ(p0->Estado(), EstadoPlataforma::Reposo);

    op->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    EXPECT_EQ(reserva.UsosIndicador(2), 0);
    reserva.RecogerDispositivosZombi();
    EXPECT_FALSE(reserva.HayDispositivosVivos());
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(OperativaTest, NoPlatformsListedTakesNone) {
    General().Plataformas.reset();
    Operativa op;
    op.Arranque(false);
    for (int16_t p = 0; p < 8; ++p)
        EXPECT_EQ(op.ObjetoPlataforma(p), nullptr);
    EXPECT_FALSE(reserva.HayDispositivosVivos());
}

} // namespace
