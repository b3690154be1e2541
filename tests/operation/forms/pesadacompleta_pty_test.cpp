// A whole weighing from a started screen: the screen started on its installation folder, the
// platform taken in the chooser, the entry and then the exit weighed on a simulated S400 over a
// pseudo-terminal. Timers run on the virtual clock, the bytes through the real terminal.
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
#include "ui/toolkit/modalbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class PesadaCompleta : public PantallaPty {};

TEST_F(PesadaCompleta, ChosenInTheChooserWeighedInAndOut) {
    pesar(0);
    pantalla();
    ASSERT_TRUE(op->isVisible());
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));

    // the operator picks the platform by its number
    int16_t elegida = -9;
    ModalBox().run([&] { elegida = Dialogos().ElegirPlataforma(n().PlataformasParaEntrada()); },
                   [](QWidget* w) { ModalBox::key(w, '1'); });
    ASSERT_EQ(elegida, 0);
    n().PedirPlataforma(elegida);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    auto* area = op->findChild<AreaDatos*>();
    ASSERT_NE(area, nullptr);
    QLineEdit* matricula = area->Caja(Campo::Matri);
    ASSERT_NE(matricula, nullptr);
    matricula->setFocus();
    QTest::keyClicks(matricula, QStringLiteral("5678XYZ"));
    clic(op->EntraTara);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    pesar(14000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    ASSERT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '5678XYZ' AND PES_ENT = 14000"), 1);
    EXPECT_TRUE(op->Trans->isEnabled()) << "the row counts the new transit";
    EXPECT_EQ(op->lbNota->text(), QStringLiteral("Un solo vehículo en tránsito"));

    // the loaded truck comes back for its exit
    const int32_t id = static_cast<int32_t>(cuenta("SELECT IDENTI FROM TRANSITO WHERE MATRIC = '5678XYZ'"));
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    clic(op->Salida);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::Salida);
    pesar(30000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(
        cuenta(
            "SELECT COUNT(*) FROM PESADA WHERE MATRIC = '5678XYZ' AND PES_ENT = 14000 AND PES_SAL = 30000"),
        1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_FALSE(op->Trans->isEnabled());
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

} // namespace
