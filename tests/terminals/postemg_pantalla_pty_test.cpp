// The self-service post as the platform's only indicator under the real operating screen, on a
// real database file: the simulated MBP-1 on a pseudo-terminal gives the weight and the card,
// the screen starts the card's vehicle by itself, the tickets print on the post and the post's
// outputs follow the platform. The same card weighs the vehicle in, then out.
#include "devices/clsmanio.h"
#include "devices/plataforma.h"
#include "operation/forms/pantallapty.h"
#include "peer/simulatedposte.h"
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "terminals/postemg.h"
#include "terminals/registroterminales.h"

namespace {

using trebuc::Variant;

QByteArray lineas(const char* l1, const char* l2) {
    return QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' ');
}

class PosteMgPantallaPty : public PantallaPty {
protected:
    void SetUp() override {
        PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        General().PesoDetectar = 20;
        General().UsoRemolque = false;
        General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
        for (size_t i = 1; i <= 6; ++i)
            General().UsoAuxiliar[i] = 0;
        General().TicketEntrada = 1;
        General().TicketSalida = 1;
        General().TipoSalida = 1; // the whole ticket at the exit
        CfgIndicador& c = CfgIndicadores()[0];
        c = CfgIndicador{};
        c.Modelo = 5;
        CatalogoModelos::DefectosIndicador(c);
        c.Canal = 0;
        c.Direccion = 1;
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        c.Desatendido = 1;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        // the post prints the tickets and switches the outputs
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 0;
        CfgManiobras().assign(1, CfgManiobra{});
        CfgManiobras()[0].Indicador = 0;
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SalidaManiobra = 0;
        p.EstadosManiobra = QList<int32_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
        for (size_t tipo = 1; tipo <= 2; ++tipo)
            for (size_t k = 1; k <= 2; ++k) {
                p.ImprTicket[tipo][k] = Variant(int16_t(0));
                p.MaskTicket[tipo][k] = QStringLiteral("TICKET");
            }
        dir.write(QStringLiteral("TICKET.MSK"), QByteArray("TICKET\r\nMATRICULA $03XXXXXXXXXXX\r\n"));
        RegistrarTerminales();
        impresora::Registrar();
        FabricaDispositivos::RegistrarManiobra(
            [](ReservaDispositivos& r) { return std::make_unique<clsManio>(r); });
        poste.state().delayMs = 5;
        poste.state().zeros = 1; // in tens: the weights of a lorry
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0042', '1234BCD', '1234-BCD')");
        db.Close();
    }
    // Waits for the post to show the two lines.
    bool muestra(const QByteArray& esperado) {
        return hasta([&] {
            const QList<QByteArray>& d = poste.state().displays;
            return !d.isEmpty() && d.last() == esperado;
        });
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : poste.state().displays)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }

    SimulatedPoste poste;
};

TEST_F(PosteMgPantallaPty, TheSameCardWeighsItsVehicleInAndOut) {
    SimulatedPoste::State& s = poste.state();
    pty.peer().setScript(poste.script());
    pty.peer().start();
    pantalla();
    Plataforma* pl = op->ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_NE(dynamic_cast<PosteMg*>(reserva.ObjetoIndicador(0).get()), nullptr);
    ASSERT_TRUE(muestra(lineas("BASCULA", "LIBRE"))) << qPrintable(vistas());
    // the post's printer has no profile, which the screen tells once
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains(QStringLiteral("tipo no configurado")));
    mensajes.clear();

    // in: the screen starts the card's vehicle with nobody at the keyboard
    s.weight = 14000;
    ASSERT_TRUE(muestra(lineas("PESO ESTABLE", "APROXIME TARJETA"))) << qPrintable(vistas());
    s.card = "0042";
    ASSERT_TRUE(muestra(lineas("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"))) << qPrintable(vistas());
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);
    EXPECT_TRUE(hasta([&] { return s.resets > 0 && s.card.isEmpty(); })) << "the card is forgotten";
    EXPECT_EQ(s.printed.value(0), QByteArray("TICKET"));
    EXPECT_TRUE(s.printed.value(1).startsWith("MATRICULA 1234-BCD")) << s.printed.value(1).constData();
    EXPECT_GE(s.printChecks, 1) << "each ticket is checked with \"4\"";

    s.weight = 0;
    ASSERT_TRUE(muestra(lineas("BASCULA", "LIBRE"))) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    // out: the same card, loaded
    const int impresasEntrada = s.printed.size();
    s.weight = 30000;
    ASSERT_TRUE(muestra(lineas("PESO ESTABLE", "APROXIME TARJETA"))) << qPrintable(vistas());
    s.card = "0042";
    ASSERT_TRUE(muestra(lineas("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"))) << qPrintable(vistas());
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(
        cuenta(
            "SELECT COUNT(*) FROM PESADA WHERE MATRIC = '1234BCD' AND PES_ENT = 14000 AND PES_SAL = 30000"),
        1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    ASSERT_GE(s.printed.size(), impresasEntrada + 2) << "the exit ticket prints on the post too";
    EXPECT_TRUE(s.printed.at(impresasEntrada + 1).startsWith("MATRICULA 1234-BCD"))
        << s.printed.at(impresasEntrada + 1).constData();
    s.weight = 0;
    ASSERT_TRUE(muestra(lineas("BASCULA", "LIBRE"))) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    // each weighing as the post showed it, every prompt sent once
    const QList<QByteArray> pesada{lineas("PESO ESTABLE", "APROXIME TARJETA"),
                                   lineas("PESO ESTABLE", "VALIDANDO DATOS"),
                                   lineas("PESO ESTABLE", "REGISTRANDO PESADA"),
                                   lineas("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"),
                                   lineas("PESO INSUFICIENTE", ""),
                                   lineas("BASCULA", "LIBRE")};
    EXPECT_EQ(s.displays, QList<QByteArray>{lineas("BASCULA", "LIBRE")} + pesada + pesada)
        << qPrintable(vistas());

    // the outputs took each platform state's order: registering (3), then clearing (4)
    QStringList o;
    for (int v : s.outputs)
        o << QString::number(v);
    const qsizetype registro = o.indexOf(QStringLiteral("3"));
    ASSERT_GE(registro, 0) << qPrintable(o.join(u','));
    EXPECT_GT(o.indexOf(QStringLiteral("4"), registro), registro) << qPrintable(o.join(u','));
    EXPECT_EQ(s.badFrames, 0);
    for (const RecordingMessages::Message& m : mensajes.messages())
        ADD_FAILURE() << qPrintable(m.texto);
}

} // namespace
