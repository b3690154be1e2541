// Outside requests on the loaded screen: commands through the real local-socket channel of the
// topic, a terminal's calls through the real platform object, the touch picker's choices.
#include "compat/dde/canaldde.h"
#include "controls/roundbutton/boton.h"
#include "devices/plataforma.h"
#include "operation/forms/areadatos.h"
#include "pantallaprueba.h"
#include "ui/toolkit/enfocar.h"

#include <QElapsedTimer>
#include <QLineEdit>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// Every test starts on a loaded screen over a small database; requests then arrive by three ways:
// the topic's socket channel, the terminal interface of the platform object, and the picker's
// TomaReferente.
class PeticionesPantalla : public PantallaPrueba {
protected:
    // Customer 37 and product 7 exist, and vehicle V1 carries codes in three columns: customer 5,
    // product 7 and second auxiliary 3. Customer 5 has no row of its own in CLIENTE.
    void SetUp() override {
        PantallaPrueba::SetUp();
        General().Plataformas = QList<double>{0};
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (37, 'ACME')");
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (7, 'GRAVA')");
        db.Execute(
            "INSERT INTO VEHICU (CODVEH, MATRIC, CODCLI, CODPRD, CODAX2) VALUES ('V1', 'M1', 5, 7, 3)");
        db.Close();
    }
    // The command's answer over the topic's channel, the event loop running meanwhile.
    std::optional<bool> enviar(const QString& orden) {
        dde::ClienteDde cliente;
        std::optional<bool> respuesta;
        // The lambda writes the local answer by reference, so it must run before this function
        // returns; the connection ends with the client, which is local too.
        QObject::connect(&cliente, &dde::ClienteDde::terminado, [&](bool ok) { respuesta = ok; });
        cliente.ejecutar(dir.path(), QStringLiteral("Operativa"), orden, 5000);
        QElapsedTimer t;
        t.start();
        // The screen that answers lives in this same thread: a blocking wait would keep it from
        // ever reading the command. The loop gives up after 10 seconds, leaving the answer empty.
        while (!respuesta && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return respuesta;
    }
    Plataforma& plataforma() { return *op->ObjetoPlataforma(0); }
    AreaDatos& area() { return *op->findChild<AreaDatos*>(); }
};

// An empty answer equals neither of these, so a command that gets no reply fails both comparisons
// instead of passing for a refusal.
const std::optional<bool> kOk(true), kRechazo(false);

// Case makes no difference to a command: show and escape are taken in lower case here, WAKEUP in
// capitals in the next test.
TEST_F(PeticionesPantalla, TheChannelAnswersEachCommandAsTheScreenTakesIt) {
    pantalla();
    ASSERT_TRUE(op->AbrirCanal(dir.path()));
    EXPECT_EQ(enviar("show"), kOk);
    EXPECT_EQ(enviar("FOO"), kRechazo);
    EXPECT_EQ(enviar("VEHICULO nadie"), kRechazo);
    EXPECT_EQ(enviar(QStringLiteral("MATRÍCULA 1234BCD")), kRechazo) << "an unknown plate requests nothing";
    EXPECT_EQ(n().PeticionExterna, 0);

    // an operation under way: ESCAPE with an argument does nothing, without one it cancels
    n().PedirPlataforma(0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    clic(op->EntraTara);
    ticks(1);
    ASSERT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    // The refused ESCAPE must leave the entry running with its level at 1; the accepted one brings
    // back no operation, platform -1 and level 0.
    EXPECT_EQ(enviar("ESCAPE x"), kRechazo);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(enviar("escape"), kOk);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(PeticionesPantalla, OnlyAnEmptyShowOrWakeupBringsTheHiddenScreenBack) {
    // The screen is built by hand, not by pantalla(), because it has to start with Arranque(true),
    // which leaves it hidden.
    op = std::make_unique<Operativa>();
    setPantallaOperativa(op.get());
    op->Arranque(true);
    ASSERT_TRUE(op->AbrirCanal(dir.path()));
    ASSERT_TRUE(op->Oculta());
    EXPECT_EQ(enviar("SHOW x"), kRechazo);
    EXPECT_TRUE(op->Oculta());
    EXPECT_FALSE(op->isVisible());
    EXPECT_EQ(enviar("WAKEUP"), kOk);
    EXPECT_FALSE(op->Oculta());
    EXPECT_TRUE(op->isVisible());
}

// The first argument is the kind of datum: 1 fills the customer and 3 the product. The focus ends
// on the field just filled, one position above its kind: 2 for the customer, 4 for the product.
TEST_F(PeticionesPantalla, ATerminalsKeyedDataReachTheScreenThroughItsPlatform) {
    pantalla();
    n().PedirPlataforma(0);
    AmoTerminal& terminal = plataforma();
    EXPECT_TRUE(terminal.DatoValido(1, "37"));
    // Customer 38 is not in the table, so the same check that takes 37 turns it down.
    EXPECT_FALSE(terminal.DatoValido(1, "38"));
    EXPECT_FALSE(terminal.Obligatorio(1));
    terminal.ForzarReferente(1, 37);
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QStringLiteral("37"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), QStringLiteral("ACME")) << "looked up as the field does";
    EXPECT_EQ(area().foco().Posicion(), 2);
    terminal.ForzarReferente(3, 7);
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbPrd), QStringLiteral("GRAVA"));
    EXPECT_EQ(area().foco().Posicion(), 4);
}

TEST_F(PeticionesPantalla, ARefusedVehicleErrsThePlatformAndAKnownOneTellsItsKinds) {
    pantalla();
    Plataforma& p = plataforma();
    // The 99 is a marker: a refused vehicle must leave the caller's variant as it was.
    Variant msk(99);
    EXPECT_FALSE(p.ControlExterno("nadie", msk).toBool());
    EXPECT_EQ(p.Estado(), EstadoPlataforma::Error);
    EXPECT_EQ(msk, Variant(99));

    // The code still finds V1 in spite of the lower case and the apostrophe inside it.
    const Variant ok = p.ControlExterno("v'1", msk);
    ASSERT_TRUE(msk.isArray());
    // One kind for each code the vehicle has: 1 for the customer, 3 for the product and 6 for the
    // second auxiliary.
    EXPECT_EQ(msk.list(), (VariantList{Variant(int16_t(1)), Variant(int16_t(3)), Variant(int16_t(6))}));
    // The answer and the pending request must agree: a yes without a request, or a request after a
    // no, would mislead the terminal.
    EXPECT_EQ(ok.toBool(), n().PeticionExterna != 0);
}

TEST_F(PeticionesPantalla, TheTouchPickersChoicesFillTheFieldsAndTheLastOneRegisters) {
    // only the plate and the customer in use
    General().UsoRemolque = false;
    General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
    for (int i = 1; i <= 6; ++i)
        General().UsoAuxiliar[static_cast<size_t>(i)] = 0;
    CfgPlataformas()[0].RegistrarYa = true;
    CfgPlataformas()[0].UsadaPara = 6;
    pantalla();
    int cierres = 0;
    // Counts how often the area asks for the picker to be closed, which is due once the last field
    // is filled.
    area().DescargarSelector = [&] { ++cierres; };
    op->TomaReferente("37"); // no platform yet: nothing
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QString());

    n().PedirPlataforma(0);
    // the ring takes a box as shown while the box itself is not hidden, whatever its row: the
    // boxes of the rows out of use are hidden as such
    for (int c = 0; c < DatosPantalla::kCampos; ++c) {
        const int16_t ix = DatosPantalla::PosicionAnillo(static_cast<Campo>(c));
        // Positions 0, the plate, and 2, the customer, stay in the ring. Any other box left
        // unhidden would count as an empty field and the entry would not start by itself.
        if (ix == 1 || ix >= 3) area().Control(static_cast<Campo>(c))->hide();
    }
    Enfocar& foco = area().foco();
    foco.setPosicion(0);
    op->TomaReferente(QString()); // on as Enter, the plate still empty
    EXPECT_EQ(cierres, 0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    // The choice goes to the field that has the focus, so the ring is put on the customer first.
    foco.setPosicion(2);
    op->TomaReferente("37");
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QStringLiteral("37"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), QStringLiteral("ACME"));
    EXPECT_EQ(cierres, 1) << "no empty field left";
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara) << "registered at once";
    EXPECT_EQ(nivel(), 1);
    clic(op->Cancela);
    clic(op->Cancela);
    EXPECT_EQ(nivel(), 0);
}

} // namespace
