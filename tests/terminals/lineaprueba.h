#pragma once
// What the terminal tests put around a driver: a line with its two queues where the test
// answers the head question of either (the head leaves when its owner closes the exchange, as
// on a real line), owners that keep what the driver tells them, and a fixture that puts the
// line behind the device pool as line 0.
#include "compat/ports/portmap.h"
#include "compat/trebuc/codec1252.h"
#include "devices/amoindicador.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorimpresora.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/waitfor.h"
#include "terminals/registroterminales.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Line 0 on a real serial device (the pty tests' pseudo-terminal) behind COM puerto.
inline void LineaSerieDePrueba(int16_t puerto, const QString& dispositivo, const QString& parametros) {
    ports::PortMap::setSerialDevice(puerto, dispositivo);
    CanalesPorDefecto();
    CfgCanales()[0].UsoCanal = 0;
    CfgCanales()[0].Puerto = puerto;
    CfgCanales()[0].Parametros = parametros;
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
}

// Gives indicator 0 back to the pool and waits until it is reaped (its line freed), then puts
// the factory, the lines and the devices back as they were.
inline void DevolverIndicadorDePrueba(ReservaDispositivos& reserva, int limiteMs) {
    if (reserva.ObjetoIndicador(0)) {
        reserva.LiberarIndicador(0);
        waitFor(
            [&reserva] {
                reserva.RecogerDispositivosZombi();
                return !reserva.ObjetoIndicador(0);
            },
            limiteMs);
    }
    FabricaDispositivos::Restablecer();
    CanalComunicacion::setFuenteCfgCanal({});
    ports::PortMap::clearSerialDevices();
    DispositivosPorDefecto();
    CanalesPorDefecto();
}

class LineaPrueba : public CanalComunicacion {
public:
    struct Pregunta {
        QString texto;
        int16_t espera;
        trebuc::Variant fin;
        ClienteCanal* dueno;
        int16_t largo = 0; // fixed reply length
    };

    explicit LineaPrueba(int16_t n) : m_uso(n) {}
    int16_t ResultOpn() const override { return 0; }
    int16_t CanalUso() const override { return m_uso; }
    void setCanalUso(int16_t c) override { m_uso = c; }
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t, const trebuc::Variant& e, int16_t,
                   ClienteCanal* f) override {
        cola1.append(Pregunta{s, t, e, f, 0});
        enviadas << s;
    }
    void Pregunta2(const QString& s, int16_t t, int16_t, const trebuc::Variant& e, ClienteCanal* f) override {
        cola2.append(Pregunta{s, t, e, f, 0});
        sondeos << s;
    }
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    // The head of queue 2 rewritten, as from inside its answer.
    void MismaPreg2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e,
                    ClienteCanal* f) override {
        if (!cola2.isEmpty()) cola2.first() = Pregunta{s, t, e, f, w};
        reescritas << s;
    }
    void CerrarProtocolo(ClienteCanal* obj) override {
        QList<Pregunta>& cola = m_atendida == 2 ? cola2 : cola1;
        if (m_atendida && !cola.isEmpty() && cola.first().dueno == obj) cola.removeFirst();
        m_atendida = 0;
    }
    void SuprimirPendientes(ClienteCanal* frm) override {
        cola1.removeIf([frm](const Pregunta& p) { return p.dueno == frm; });
        cola2.removeIf([frm](const Pregunta& p) { return p.dueno == frm; });
        ++supresiones;
    }

    // The head question of queue 1 or 2 gets rx (bytes) or the result res.
    void responder1(const QByteArray& rx, int16_t res = 0) { responder(1, rx, res); }
    void responder2(const QByteArray& rx, int16_t res = 0) { responder(2, rx, res); }
    QByteArray cabeza1() const {
        return cola1.isEmpty() ? QByteArray() : trebuc::Cp1252::encode(cola1.first().texto);
    }
    QByteArray cabeza2() const {
        return cola2.isEmpty() ? QByteArray() : trebuc::Cp1252::encode(cola2.first().texto);
    }
    QList<QByteArray> tomarEnviadas() {
        QList<QByteArray> b;
        for (const QString& s : std::exchange(enviadas, {}))
            b << trebuc::Cp1252::encode(s);
        return b;
    }

    QList<Pregunta> cola1, cola2;
    QStringList enviadas, sondeos, reescritas;
    int supresiones = 0;

private:
    void responder(int cola, const QByteArray& rx, int16_t res) {
        const QList<Pregunta>& q = cola == 1 ? cola1 : cola2;
        ASSERT_FALSE(q.isEmpty()) << "no question on queue " << cola;
        ClienteCanal* dueno = q.first().dueno;
        m_atendida = cola;
        const QString texto = trebuc::Cp1252::decode(rx);
        if (cola == 1)
            dueno->Respuesta1(texto, res);
        else
            dueno->Respuesta2(texto, res);
        m_atendida = 0;
    }
    int16_t m_uso;
    int m_atendida = 0;
};

// Every report of the driver as text: "E ni res" and "V e n z weight ni".
class AmoPrueba : public AmoIndicador {
public:
    void RefresError(int16_t ni, int16_t res) override {
        eventos << QStringLiteral("E %1 %2").arg(ni).arg(res);
    }
    void RefresVisor(bool e, bool n, bool z, float pes, int16_t ni) override {
        eventos << QStringLiteral("V %1 %2 %3 %4 %5")
                       .arg(int(e))
                       .arg(int(n))
                       .arg(int(z))
                       .arg(double(pes))
                       .arg(ni);
    }
    QStringList tomar() { return std::exchange(eventos, {}); }
    QStringList eventos;
};

// A printer that keeps the results of its lines and checks, and may react inside them.
class ImpresoraPrueba : public ControladorImpresora {
public:
    void WhoAmI(int16_t, bool) override {}
    void IAmFromWindows(int16_t) override {}
    void InicioTicket(AmoImpresora*, const QString&, const trebuc::VariantList&) override {}
    int16_t ResultOpn() const override { return 0; }
    void ImpresionConfirmada(int16_t res) override {
        confirmaciones << res;
        if (alConfirmar) alConfirmar(res);
    }
    void Respuesta1(const QString&, int16_t res) override {
        renglones << res;
        if (alResponder) alResponder(res);
    }
    QList<int16_t> renglones, confirmaciones;
    std::function<void(int16_t)> alResponder, alConfirmar;
};

// Who waits for an output order.
class ManiobraPrueba : public ClienteCanal {
public:
    void Respuesta1(const QString&, int16_t res) override { resultados << res; }
    void Respuesta2(const QString&, int16_t) override {}
    QList<int16_t> resultados;
};

// Line 0 is a LineaPrueba; indicator 0 is on it.
class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        FabricaCanales::Registrar(1, [this](int16_t n) {
            auto l = std::make_unique<LineaPrueba>(n);
            if (n == 0) linea = l.get();
            lineas[n] = l.get();
            return l;
        });
        DispositivosPorDefecto();
        CfgIndicador& c = CfgIndicadores()[0];
        c.Canal = 0;
        c.Direccion = 1;
        c.TimeOut = 500;
        c.TmOut_2 = 1500;
    }
    void TearDown() override {
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }

    ReservaDispositivos reserva;
    LineaPrueba* linea = nullptr; // line 0
    std::map<int16_t, LineaPrueba*> lineas;
    AmoPrueba amo;
};

// Indicator 0 on line 0, a pseudo-terminal with a simulated terminal on its far side, and the
// terminals' drivers registered: the driver is the one the pool makes for the model. Real time.
class IndicadorPtyTest : public ::testing::Test {
protected:
    static constexpr int kLimiteMs = 30000;

    void TearDown() override {
        driver.reset();
        DevolverIndicadorDePrueba(reserva, kLimiteMs);
    }
    // Line 0 on the pseudo-terminal as serial port puerto; indicator 0 of the model on it, with
    // time enough for a terminal to answer a poll and a command.
    CfgIndicador& indicadorEnPty(int16_t puerto, const QString& parametros, int16_t modelo) {
        EXPECT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        LineaSerieDePrueba(puerto, pty.devicePath(), parametros);
        RegistrarTerminales();
        DispositivosPorDefecto();
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = modelo;
        c.Canal = 0;
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        return c;
    }
    // The pool's driver of indicator 0, once the simulated terminal follows the script.
    template <class Driver> Driver* obtener(const PeerScript& script) {
        pty.peer().setScript(script);
        pty.peer().start();
        driver = reserva.ObtenerIndicador(0);
        return dynamic_cast<Driver*>(driver.get());
    }
    // Waits for the terminal's last display to be esperado.
    static bool muestra(const QList<QByteArray>& vistas, const QByteArray& esperado) {
        return waitFor([&] { return !vistas.isEmpty() && vistas.last() == esperado; }, kLimiteMs);
    }

    PtyPeer pty;
    ReservaDispositivos reserva;
    std::shared_ptr<ControladorIndicador> driver;
};
