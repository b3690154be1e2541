// A whole weighing from the window: a simulated S400 on a pseudo-terminal feeds platform 0,
// the operator starts the entry with its button, the weight is taken and written, and the
// truck drives off. Timers run on the virtual clock, the bytes through the real terminal.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "controls/roundbutton/boton.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "operation/forms/areadatos.h"
#include "pantallapty.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "support/waitfor.h"

#include <QLineEdit>
#include <QTest>

namespace {

class OperativaPty : public PantallaPty {};

TEST_F(OperativaPty, AnEntryIsWeighedAndWrittenFromTheWindow) {
    pesar(0);
    pantalla();
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));

    n().PedirPlataforma(0);
    // the plate typed into the screen's own box
    auto* area = op->findChild<AreaDatos*>();
    ASSERT_NE(area, nullptr);
    QLineEdit* matricula = area->Caja(Campo::Matri);
    ASSERT_NE(matricula, nullptr);
    matricula->setFocus();
    QTest::keyClicks(matricula, QStringLiteral("1234BCD"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::Matri), QStringLiteral("1234BCD"));
    clic(op->EntraTara);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    EXPECT_FALSE(n().ImprimirTicket) << "no ticket on entries";
    EXPECT_FALSE(op->EntraTara->isEnabled());

    pesar(14000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);

    // the truck drives off: the screen is idle again
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_FALSE(op->EntraTara->isEnabled()) << "off until the next panel arrives";
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

} // namespace
