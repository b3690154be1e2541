/*
 * Checks the register that hands out platforms by number. One test puts a platform in, looks it up
 * and takes it out again; the other reaches a platform through its PlataformaOperativa interface
 * and reads the values it gives before anything has been weighed.
 */
#include "devices/plataforma.h"
#include "operation/plataformasreales.h"
#include "startup/catalogotextos.h"
#include "support/recordingmessages.h"
#include "support/virtualclock.h"

#include <gtest/gtest.h>

namespace {

TEST(PlataformasReales, APlatformIsThereFromBeingPutInUntilTakenOut) {
    VirtualClock clock;
    Plataforma p(nullptr, &clock);
    PlataformasReales reales;
    EXPECT_EQ(reales.ObjetoPlataforma(3), nullptr);
    reales.Poner(3, &p);
    ASSERT_NE(reales.ObjetoPlataforma(3), nullptr);
    EXPECT_EQ(reales.ObjetoPlataforma(2), nullptr);
    EXPECT_EQ(reales.ObjetoPlataforma(8), nullptr);
    // Putting in null is how a number is emptied; the lookup then answers null, as it did before
    // the first Poner.
    reales.Poner(3, nullptr);
    EXPECT_EQ(reales.ObjetoPlataforma(3), nullptr);
}

TEST(PlataformasReales, TheCoreSeesThePlatformsOwnValues) {
    Literal::CargarTextosBase();
    // Declared ahead of the ticket request, because the refusal is read back from it below.
    RecordingMessages mensajes;
    VirtualClock clock;
    Plataforma p(nullptr, &clock);
    PlataformasReales reales;
    reales.Poner(0, &p);
    PlataformaOperativa& po = *reales.ObjetoPlataforma(0);
    EXPECT_FALSE(po.PesoVigente()) << "no weight published yet";
    EXPECT_FALSE(po.Esta());
    EXPECT_EQ(po.cdEr(), 0);
    // a platform without printers refuses the ticket and reads as failed
    EXPECT_FALSE(po.TicketSalida({}, 1));
    EXPECT_EQ(po.ResultImp(), FaseImpresion::FalloSalida);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Impresora de salidas no asignada en esta plataforma"));
}

} // namespace
