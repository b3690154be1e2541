/*
 * Simulates the devices without hardware and records their life as text, so that a test can check
 * which calls came and in what order. WhoAmI with true reads the record of that number and, where
 * the class needs one, takes a line or an indicator from the pool passed at construction. WhoAmI
 * with false ends the work: drivers and manoeuvre adapters keep what they hold until their
 * destructor runs, while the printer returns its line at once. The fakes keep a reference to the
 * pool and use it while being destroyed, so none of those that do may outlive it.
 */
#pragma once
// Stand-ins for the device classes the pool creates: each keeps what was called on it in a
// shared journal and behaves as the real classes do towards the pool (a driver takes its line
// when activated and gives it back when it ends, a printer when it is bound and unbound).
#include "devices/canalcomunicacion.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/controladormaniobra.h"
#include "devices/controladorrepetidor.h"
#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"

#include <QString>
#include <QStringList>

// The two counters answer different questions: lineasVivas goes down when a line is destroyed and
// shows leaks, while lineasCreadas just grows and shows whether a line was reused or opened again.
struct Diario {
    QStringList eventos;
    int lineasVivas = 0;
    int lineasCreadas = 0;
    void anotar(const QString& e) { eventos << e; }
};

Diario& diario();

class LineaFalsa : public CanalComunicacion {
public:
    // The base class part exists before this body runs, so the number can be stored first and the
    // note then carries it, as in "linea 1 abierta".
    explicit LineaFalsa(int16_t n) {
        m_canal = n;
        ++diario().lineasVivas;
        ++diario().lineasCreadas;
        diario().anotar(QStringLiteral("linea %1 abierta").arg(n));
    }
    ~LineaFalsa() override {
        --diario().lineasVivas;
        // The note uses the current number, so a call to setCanalUso in between would show up
        // here.
        diario().anotar(QStringLiteral("linea %1 cerrada").arg(m_canal));
    }
    int16_t ResultOpn() const override { return 0; }
    int16_t CanalUso() const override { return m_canal; }
    void setCanalUso(int16_t c) override { m_canal = c; }
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString&, int16_t, int16_t, const trebuc::Variant&, int16_t,
                   ClienteCanal*) override {}
    void Pregunta2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void CerrarProtocolo(ClienteCanal*) override {}
    void SuprimirPendientes(ClienteCanal*) override {}

private:
    int16_t m_canal = 0;
};

// A driver of class `clase` that holds the line of its record while it lives.
class IndicadorFalso : public ControladorIndicador {
public:
    IndicadorFalso(ReservaDispositivos& reserva, QString clase)
        : clase(std::move(clase)), m_reserva(reserva) {}
    // The line goes back on destruction, not on deactivation, because an exchange may still be in
    // flight in between. The test on linea matters: a driver that was refused its line has no use
    // to return, and a release would take away somebody else's.
    ~IndicadorFalso() override {
        diario().anotar(QStringLiteral("%1 fin").arg(clase));
        if (linea) m_reserva.LiberarCanal(canal);
    }
    void WhoAmI(int16_t nb, bool vivo) override {
        // A bool passed to arg prints as 1 or 0, so activating slot 2 reads "ie152 WhoAmI 2 1". It
        // is written before the line is asked for, and so stands ahead of "linea 0 abierta".
        diario().anotar(QStringLiteral("%1 WhoAmI %2 %3").arg(clase).arg(nb).arg(vivo));
        if (!vivo) {
            terminado = true;
            return;
        }
        canal = CfgIndicadores()[static_cast<size_t>(nb)].Canal;
        // The pool may answer null, for instance for a reserved line; the driver then lives on
        // without one and ResultOpn gives 14.
        linea = m_reserva.ObtenerCanal(canal);
    }
    void FreeRun(bool) override {}
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return linea ? linea->ResultOpn() : 14; }
    // Both conditions are needed: a driver told to stop stays in the pool until its last exchange
    // is over, which a test controls through enCurso.
    bool Zombi() const override { return terminado && !enCurso; }
    // Journaled so that a test can see that the setting arrives before the activation.
    void setDivisionesInternas(int16_t d) override {
        diario().anotar(QStringLiteral("%1 divisiones %2").arg(clase).arg(d));
    }
    void setNwProto(bool n) override { diario().anotar(QStringLiteral("%1 NwProto %2").arg(clase).arg(n)); }

    QString clase;
    bool terminado = false;
    bool enCurso = false; // an exchange still in flight
    int16_t canal = -1;
    // Belongs to the pool; the driver just borrows it and returns it by number.
    CanalComunicacion* linea = nullptr;

private:
    ReservaDispositivos& m_reserva;
};

class RepetidorFalso : public ControladorRepetidor {
public:
    explicit RepetidorFalso(QString clase) : clase(std::move(clase)) {}
    // This display takes no line and has no exchange to wait for, so it counts as finished as soon
    // as it is deactivated.
    void WhoAmI(int16_t i, bool vivo) override {
        diario().anotar(QStringLiteral("%1 WhoAmI %2 %3").arg(clase).arg(i).arg(vivo));
        terminado = !vivo;
    }
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return 0; }
    void RefrescoVisor(bool, bool, bool, float) override {}
    void IndicacionError(int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    bool Zombi() const override { return terminado; }

    QString clase;
    bool terminado = false;
};

// An adapter that works through indicator `indicador` of its record, as a manoeuvre on the
// outputs of a terminal does.
class ManiobraFalsa : public ControladorManiobra {
public:
    explicit ManiobraFalsa(ReservaDispositivos& reserva) : m_reserva(reserva) {}
    // The indicator is released while this object still holds its pointer, so the pool can
    // deactivate a driver that is surely alive. The pointer itself is dropped after this body,
    // when the members are destroyed.
    ~ManiobraFalsa() override {
        diario().anotar(QStringLiteral("maniobra fin"));
        if (indicador) m_reserva.LiberarIndicador(numeroIndicador);
    }
    void WhoAmI(int16_t i, bool vivo) override {
        diario().anotar(QStringLiteral("maniobra WhoAmI %1 %2").arg(i).arg(vivo));
        if (!vivo) {
            terminado = true;
            return;
        }
        // The record is copied, so a later change of the table does not affect what is being set
        // up here.
        const CfgManiobra cfg = CfgManiobras()[static_cast<size_t>(i)];
        // A negative number means that the adapter works without an indicator.
        if (cfg.Indicador >= 0) {
            numeroIndicador = cfg.Indicador;
            indicador = m_reserva.ObtenerIndicador(cfg.Indicador);
        }
    }
    void Respuesta1(const QString&, int16_t) override {}
    int16_t ResultOpn() const override { return 0; }
    int16_t ResultOrden() const override { return 0; }
    bool Zombi() const override { return terminado; }
    void EnvioOrdenManiobra(int16_t) override {}

    bool terminado = false;
    int16_t numeroIndicador = -1;
    std::shared_ptr<ControladorIndicador> indicador;

private:
    ReservaDispositivos& m_reserva;
};

// A line printer holds its line between its binding and its unbinding.
class ImpresoraFalsa : public ControladorImpresora {
public:
    explicit ImpresoraFalsa(ReservaDispositivos& reserva) : m_reserva(reserva) {}
    ~ImpresoraFalsa() override { diario().anotar(QStringLiteral("impresora fin")); }
    void WhoAmI(int16_t i, bool vivo) override {
        diario().anotar(QStringLiteral("impresora WhoAmI %1 %2").arg(i).arg(vivo));
        if (vivo) {
            const CfgImpresora cfg = CfgImpresoras()[static_cast<size_t>(i)];
            canal = cfg.Canal;
            linea = m_reserva.ObtenerCanal(canal);
        } else if (linea) {
            // The pointer is cleared before the release, which may destroy the line. A second
            // deactivation then finds nothing to return and the use count stays right.
            linea = nullptr;
            m_reserva.LiberarCanal(canal);
        }
    }
    // A Windows printer takes no line, so its later WhoAmI with false leaves just a note.
    void IAmFromWindows(int16_t i) override {
        diario().anotar(QStringLiteral("impresora Windows %1").arg(i));
    }
    void InicioTicket(AmoImpresora*, const QString&, const trebuc::VariantList&) override {}
    int16_t ResultOpn() const override { return 0; }
    void ImpresionConfirmada(int16_t) override {}
    void Respuesta1(const QString&, int16_t) override {}

    int16_t canal = -1;
    CanalComunicacion* linea = nullptr;

private:
    ReservaDispositivos& m_reserva;
};
