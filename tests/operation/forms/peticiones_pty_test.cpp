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
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "support/waitfor.h"

namespace {

class PeticionesPty : public PantallaPty {
protected:
    PtyPeer impresoraPty{&clock}; // a line printer, where a test needs one
};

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

// Another program asks for the vehicle by its code, then for its exit by its plate: both
// weighings go on with nobody at the screen, and both tickets print on a line printer (a
// recording peer on a second pseudo-terminal).
TEST_F(PeticionesPty, AVehicleAskedByCodeThenByPlateIsWeighedInAndOutAndBothTicketsPrint) {
    General().UsoRemolque = false;
    General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
    for (size_t i = 1; i <= 6; ++i)
        General().UsoAuxiliar[i] = 0;
    General().TicketEntrada = 1;
    General().TicketSalida = 1;
    General().TipoSalida = 1;
    ASSERT_TRUE(impresoraPty.isOpen()) << qPrintable(impresoraPty.errorString());
    QByteArray papel;
    QObject recibe; // ends the recording with the test's body
    QObject::connect(&impresoraPty.peer(), &SimulatedPeer::bytesReceived, &recibe,
                     [&](const QByteArray& b) { papel += b; });
    impresoraPty.peer().start();
    ports::PortMap::setSerialDevice(kPuerto + 1, impresoraPty.devicePath());
    CfgCanales()[1].UsoCanal = 1;
    CfgCanales()[1].Puerto = kPuerto + 1;
    CfgCanales()[1].Parametros = QStringLiteral("9600,N,8,1");
    CfgImpresoras().assign(1, CfgImpresora{});
    CfgImpresoras()[0].Canal = 1; // a printer of its own on line 1
    CfgPlataforma& p = CfgPlataformas()[0];
    for (size_t tipo = 1; tipo <= 2; ++tipo)
        for (size_t k = 1; k <= 2; ++k) {
            p.ImprTicket[tipo][k] = trebuc::Variant(int16_t(0));
            p.MaskTicket[tipo][k] = QStringLiteral("TICKET");
        }
    dir.write(QStringLiteral("TICKET.MSK"), QByteArray("TICKET $01XXXXXX\r\nMATRICULA $03XXXXXXXXXXX\r\n"));
    impresora::Registrar();
    {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('000123', '1234BCD', '1234-BCD')");
        db.Close();
    }
    pesar(14000);
    pantalla();
    Plataforma* pl = op->ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));
    mensajes.clear(); // the printer without a profile is told once

    ASSERT_TRUE(op->LinkExecute(QStringLiteral("VEHICULO 000123")));
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion << ", request " << n().PeticionExterna;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);
    ASSERT_TRUE(hasta([&] { return papel.count("MATRICULA 1234-BCD") == 1; })) << papel.constData();
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    pesar(30000);
    ASSERT_TRUE(hasta([&] { return pl->Peso() == 30000.0f && pl->Esta(); }));
    ASSERT_TRUE(op->LinkExecute(QStringLiteral("MATRICULA 1234BCD")));
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion << ", request " << n().PeticionExterna;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(
        cuenta(
            "SELECT COUNT(*) FROM PESADA WHERE MATRIC = '1234BCD' AND PES_ENT = 14000 AND PES_SAL = 30000"),
        1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    ASSERT_TRUE(hasta([&] { return papel.count("MATRICULA 1234-BCD") == 2; })) << papel.constData();
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    for (const RecordingMessages::Message& m : mensajes.messages())
        ADD_FAILURE() << qPrintable(m.texto);
}

} // namespace
