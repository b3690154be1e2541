// A whole entry asked for by the data that come from outside the keyboard: a simulated S400
// on a pseudo-terminal feeds platform 0, a terminal keys the customer in through the platform,
// the touch picker's last choice completes the data and the platform registers at once.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "operation/forms/areadatos.h"
#include "pantallapty.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "support/waitfor.h"

namespace {

class PeticionesPty : public PantallaPty {};

TEST_F(PeticionesPty, AnEntryRegistersItselfOnceTheTerminalAndThePickerCompleteItsData) {
    General().UsoRemolque = false;
    General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
    for (size_t i = 1; i <= 6; ++i)
        General().UsoAuxiliar[i] = 0;
    CfgPlataformas()[0].RegistrarYa = true;
    CfgPlataformas()[0].UsadaPara = 6;
    {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (37, 'ACME')");
        db.Close();
    }
    pesar(0);
    pantalla();
    Plataforma* pl = op->ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));

    n().PedirPlataforma(0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    AmoTerminal& terminal = *pl;
    ASSERT_TRUE(terminal.DatoValido(1, "37"));
    terminal.ForzarReferente(1, 37);
    EXPECT_EQ(n().OperacionEnCurso, 0) << "a keyed code alone registers nothing";
    op->TomaReferente(QString());
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);

    pesar(14000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND CODCLI = 37 AND PES_ENT = 14000"),
        1);
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

} // namespace
