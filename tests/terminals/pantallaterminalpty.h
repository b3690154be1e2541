#pragma once
// The real operating screen over one unattended terminal, on a real database file: the terminal
// on a pseudo-terminal prints both tickets, and the screen starts the card's vehicle with nobody
// at the keyboard. A terminal without a weight of its own sits beside the simulated S400 of line
// 0 on a second pseudo-terminal (line 1). Timers run on the virtual clock.
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "operation/forms/pantallapty.h"
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "terminals/registroterminales.h"

#include <QStringList>

class PantallaTerminalPty : public PantallaPty {
protected:
    static constexpr int16_t kPuerto2 = 42;

    void SetUp() override {
        PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pty2.isOpen()) << qPrintable(pty2.errorString());
        General().PesoDetectar = 20;
        General().UsoRemolque = false;
        General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
        for (size_t i = 1; i <= 6; ++i)
            General().UsoAuxiliar[i] = 0;
        General().TicketEntrada = 1;
        General().TicketSalida = 1;
        General().TipoSalida = 1; // the whole ticket at the exit
        CfgPlataforma& p = CfgPlataformas()[0];
        for (size_t tipo = 1; tipo <= 2; ++tipo)
            for (size_t k = 1; k <= 2; ++k) {
                p.ImprTicket[tipo][k] = trebuc::Variant(int16_t(0));
                p.MaskTicket[tipo][k] = QStringLiteral("TICKET");
            }
        dir.write(QStringLiteral("TICKET.MSK"), QByteArray("TICKET\r\nMATRICULA $03XXXXXXXXXXX\r\n"));
        CfgImpresoras().assign(1, CfgImpresora{});
        RegistrarTerminales();
        impresora::Registrar();
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0042', '1234BCD', '1234-BCD')");
        db.Close();
    }

    // Indicator n of the model, left unattended on line canal, resting on "BASCULA" / "LIBRE";
    // the tickets print on it.
    static CfgIndicador& terminal(int16_t n, int16_t modelo, int16_t canal) {
        if (CfgIndicadores().size() <= static_cast<size_t>(n))
            CfgIndicadores().resize(static_cast<size_t>(n) + 1);
        CfgIndicador& c = CfgIndicadores()[static_cast<size_t>(n)];
        c = CfgIndicador{};
        c.Modelo = modelo;
        CatalogoModelos::DefectosIndicador(c);
        c.Canal = canal;
        c.Direccion = 1;
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        c.Desatendido = 3; // entries and exits
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgImpresoras()[0].Indicador = n;
        return c;
    }
    // Line 1 on the second pseudo-terminal, and platform 0 summing the S400 and indicator 1.
    void junto(const QString& parametros) {
        ports::PortMap::setSerialDevice(kPuerto2, pty2.devicePath());
        CfgCanales()[1].UsoCanal = 1;
        CfgCanales()[1].Puerto = kPuerto2;
        CfgCanales()[1].Parametros = parametros;
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0, 1});
    }
    // Waits for the terminal's last display to be esperado.
    bool muestra(const QList<QByteArray>& vistas, const QByteArray& esperado) {
        return hasta([&] { return !vistas.isEmpty() && vistas.last() == esperado; });
    }
    static QString enTexto(const QList<QByteArray>& vistas) {
        QStringList l;
        for (const QByteArray& d : vistas)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }
    static QByteArray lineas(const QByteArray& l1, const QByteArray& l2, int largo = 20) {
        return l1.leftJustified(largo, ' ', true) + l2.leftJustified(largo, ' ', true);
    }
    // One weighing row of the vehicle, in then out, and no transit left.
    void pesadaUnica(int entrada, int salida) {
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM PESADA WHERE MATRIC = '1234BCD' AND "
                                        "PES_ENT = %1 AND PES_SAL = %2")
                             .arg(entrada)
                             .arg(salida)),
                  1);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 1);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    }
    // The screen's only message is the one about the terminal's printer without a profile.
    void sinMensajesSalvoPerfil() {
        for (const RecordingMessages::Message& m : mensajes.messages())
            if (!m.texto.contains(QStringLiteral("tipo no configurado"))) ADD_FAILURE() << qPrintable(m.texto);
    }

    PtyPeer pty2{&clock};
};
