#pragma once
// The bench of the platform tests: drivers, displays and an owner that keep what is called on
// them, registered behind the device pool so the platform takes them as it takes real ones;
// the real manoeuvre adapter, whose outputs are on indicator 7.
#include "compat/trebuc/clock.h"
#include "devices/amoplataforma.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/controladorrepetidor.h"
#include "devices/eventosplataforma.h"
#include "devices/mermaenindicador.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "devices/salidasenindicador.h"
#include "startup/general.h"
#include "support/recordingmessages.h"
#include "support/virtualclock.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// An indicator driver: remembers its owner, its polling and the orders sent to its outputs,
// which it answers when told (or at once, with autoRespuesta). As a terminal it notes the
// platform's events and answers the permission questions with `permiso`.
class IndicadorBanco : public ControladorIndicador, public SalidasEnIndicador, public MermaEnIndicador,
                       public EventosPlataforma {
public:
    ~IndicadorBanco() override;
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    void ElAmo(AmoIndicador* f) override { amo = f; }
    int16_t ResultOpn() const override { return resultOpn; }
    bool Zombi() const override { return terminado; }
    void EnvioOrdenManiobra(int16_t msk, ClienteCanal* destino) override;
    void Mermar(int16_t X) override { mermas << X; }
    void AmoForm_Progreso(int16_t id, const QString& msg) override;
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override;
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) override;

    // Answers the oldest order waiting.
    void responder(int16_t res = 0);

    int16_t numero = -1;
    AmoIndicador* amo = nullptr;
    bool sondeando = false;
    QList<bool> freeRun;
    QList<int16_t> ordenes;
    QList<int16_t> mermas;
    QList<ClienteCanal*> esperando;
    bool autoRespuesta = true;
    int16_t resultOpn = 0;
    bool terminado = false;
    QStringList eventos; // the platform's events, as text
    int16_t permiso = -1; // -1 leaves ok as it comes
};

// A ticket printer: keeps each ticket handed to it; the test ends it with terminar().
class ImpresoraBanco : public ControladorImpresora {
public:
    ~ImpresoraBanco() override;
    void WhoAmI(int16_t i, bool vivo) override;
    void IAmFromWindows(int16_t i) override;
    void InicioTicket(AmoImpresora* f, const QString& msk, const trebuc::VariantList& blq) override;
    int16_t ResultOpn() const override { return resultOpn; }
    void ImpresionConfirmada(int16_t) override {}
    void Respuesta1(const QString&, int16_t) override {}
    // Ends the ticket in progress with res.
    void terminar(int16_t res);

    QString nombre; // "L3" for line printer 3, "W1" for Windows printer 1
    QStringList mascaras;
    QList<trebuc::VariantList> tickets;
    AmoImpresora* amo = nullptr;
    int16_t resultOpn = 0;
};

class RepetidorBanco : public ControladorRepetidor {
public:
    ~RepetidorBanco() override;
    void WhoAmI(int16_t i, bool vivo) override;
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return resultOpn; }
    void RefrescoVisor(bool Esta, bool Nega, bool Zero, float Peso) override;
    void IndicacionError(int16_t X) override { recibido << QStringLiteral("error %1").arg(X); }
    void Respuesta2(const QString&, int16_t) override {}
    bool Zombi() const override { return terminado; }

    int16_t numero = -1;
    QStringList recibido;
    int16_t resultOpn = 0;
    bool terminado = false;
};

// Every report of the platforms: "P e n z weight p", "E p ni res", "U ok p", and the terminals'
// requests by name with their arguments; requests answer `respuesta`.
class AmoBanco : public AmoPlataforma {
public:
    bool ControlExterno(const QString& id, trebuc::Variant& msk, int16_t ptfQueLoPide) override;
    void ForzarReferente(int16_t t, int32_t Cod) override;
    bool DatoValido(int16_t t, const QString& Cod) override;
    bool Obligatorio(int16_t t) override;
    void Escape() override;
    bool ManiobraSalida() override;
    bool FaseOrdenCarga(const QString& id, int16_t f) override;
    bool respuesta = true;
    // what ControlExterno hands back in msk: the reference kinds the vehicle holds
    trebuc::Variant conocidos;

    void RefresError(int16_t p, int16_t ni, int16_t res) override;
    void RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) override;
    void AvisoUDP(bool ok, int16_t Num) override;
    QStringList take() { return std::exchange(eventos, {}); }
    QStringList pesos() const;

    QStringList eventos;
};

class PlataformaTest : public ::testing::Test {
protected:
    static constexpr int16_t kIndicadorManiobra = 7;

    void SetUp() override;
    void TearDown() override;

    // Platform n as configured in CfgPlataformas()[n], activated for amo.
    std::unique_ptr<Plataforma> activar(int16_t n = 0);
    // The live test driver of indicator n, or of display n (nullptr when none).
    IndicadorBanco* indicador(int16_t n) const;
    RepetidorBanco* repetidor(int16_t n) const;
    // The orders the manoeuvre's indicator received, answered as they came.
    QList<int16_t> ordenes() const;
    // One reading of every indicator of the list (same flags), completing a cycle.
    void ciclo(Plataforma& p, std::initializer_list<std::pair<int16_t, float>> lecturas, bool estable = true);

    VirtualClock clock;
    ConfigGeneral general;
    RecordingMessages mensajes;
    AmoBanco amo;
    std::unique_ptr<ReservaDispositivos> reserva;
};

// The drivers alive, by number (filled as the pool activates them).
std::map<int16_t, IndicadorBanco*>& indicadoresBanco();
std::map<int16_t, RepetidorBanco*>& repetidoresBanco();
// Printers alive, by name ("L3", "W1").
std::map<QString, ImpresoraBanco*>& impresorasBanco();
