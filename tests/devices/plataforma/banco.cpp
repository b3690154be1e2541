/*
 * Replaces the devices around a platform with recording ones, so that tests can drive it without
 * serial lines or printers. The pool creates the fakes through the factory; each enters itself in
 * a static map when it is given its number, and the tests find it there. Readings go in through
 * ciclo, and what the platform reports is kept as text by AmoBanco. Orders and tickets wait in the
 * fakes until a test answers them, unless automatic answers are on. Configuration and factory are
 * set before the pool is made, and each platform must be gone before TearDown.
 */
#include "banco.h"

#include "devices/clsmanio.h"
#include "devices/fabricadispositivos.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"

// The map doesn't own the devices: the pool does. Entries are plain pointers that the destructors
// take out.
std::map<int16_t, IndicadorBanco*>& indicadoresBanco() {
    static std::map<int16_t, IndicadorBanco*> m;
    return m;
}
std::map<int16_t, RepetidorBanco*>& repetidoresBanco() {
    static std::map<int16_t, RepetidorBanco*> m;
    return m;
}

std::map<QString, ImpresoraBanco*>& impresorasBanco() {
    static std::map<QString, ImpresoraBanco*> m;
    return m;
}

// Erases the entry only if it is still this object, since a newer printer may have taken the same
// name.
ImpresoraBanco::~ImpresoraBanco() {
    auto it = impresorasBanco().find(nombre);
    if (it != impresorasBanco().end() && it->second == this) impresorasBanco().erase(it);
}

// A printer leaves the map as soon as it is told it is no longer alive. Indicators and repeaters
// stay in theirs until they are destroyed.
void ImpresoraBanco::WhoAmI(int16_t i, bool vivo) {
    nombre = QStringLiteral("L%1").arg(i);
    if (vivo)
        impresorasBanco()[nombre] = this;
    else
        impresorasBanco().erase(nombre);
}

// The letter keeps the two kinds apart: number 0 is "L0" through WhoAmI and "W0" here.
void ImpresoraBanco::IAmFromWindows(int16_t i) {
    nombre = QStringLiteral("W%1").arg(i);
    impresorasBanco()[nombre] = this;
}

// Only records the ticket. It stays in progress until the test calls terminar with a result.
void ImpresoraBanco::InicioTicket(AmoImpresora* f, const QString& msk, const trebuc::VariantList& blq) {
    amo = f;
    mascaras << msk;
    tickets << blq;
}

void ImpresoraBanco::terminar(int16_t res) {
    ASSERT_NE(amo, nullptr) << "no ticket in progress";
    // The owner is cleared before the call, so a new ticket started from within TicketYaImpreso
    // keeps the owner it sets.
    std::exchange(amo, nullptr)->TicketYaImpreso(res);
}

void IndicadorBanco::AmoForm_Progreso(int16_t id, const QString& msg) {
    eventos << QStringLiteral("Progreso %1 %2").arg(id).arg(msg);
}

void IndicadorBanco::AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) {
    eventos << QStringLiteral("PermisoParaVerificar %1").arg(acc);
    // A negative permiso leaves the answer as the caller had set it.
    if (permiso >= 0) ok = permiso;
}

void IndicadorBanco::AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) {
    eventos << QStringLiteral("PermisoManiobra %1 %2").arg(acc).arg(dat.IDVehiculo.toString());
    if (permiso >= 0) ok = permiso;
}

IndicadorBanco::~IndicadorBanco() {
    auto it = indicadoresBanco().find(numero);
    if (it != indicadoresBanco().end() && it->second == this) indicadoresBanco().erase(it);
}

// When no longer alive it is only marked, so a test can still look at it until the pool destroys
// it.
void IndicadorBanco::WhoAmI(int16_t nb, bool vivo) {
    numero = nb;
    if (vivo)
        indicadoresBanco()[nb] = this;
    else
        terminado = true;
}

// Keeps the whole sequence of starts and stops besides the present state, so a needless repeat
// shows.
void IndicadorBanco::FreeRun(bool start) {
    freeRun << start;
    sondeando = start;
}

// The order is queued before any answer, because responder takes its receiver from that queue.
// With autoRespuesta the receiver is called back before this returns.
void IndicadorBanco::EnvioOrdenManiobra(int16_t msk, ClienteCanal* destino) {
    ordenes << msk;
    esperando << destino;
    if (autoRespuesta) responder(0);
}

void IndicadorBanco::responder(int16_t res) {
    ASSERT_FALSE(esperando.isEmpty()) << "no order waits";
    // The oldest order is answered first, and it leaves the queue before the call, so an order
    // sent from within the answer goes to the end.
    esperando.takeFirst()->Respuesta1(QString(), res);
}

RepetidorBanco::~RepetidorBanco() {
    auto it = repetidoresBanco().find(numero);
    if (it != repetidoresBanco().end() && it->second == this) repetidoresBanco().erase(it);
}

void RepetidorBanco::WhoAmI(int16_t i, bool vivo) {
    numero = i;
    if (vivo)
        repetidoresBanco()[i] = this;
    else
        terminado = true;
}

void RepetidorBanco::RefrescoVisor(bool Esta, bool Nega, bool Zero, float Peso) {
    recibido << QStringLiteral("peso %1 %2 %3 %4").arg(int(Esta)).arg(int(Nega)).arg(int(Zero)).arg(double(Peso));
}

void AmoBanco::RefresError(int16_t p, int16_t ni, int16_t res) {
    eventos << QStringLiteral("E %1 %2 %3").arg(p).arg(ni).arg(res);
}

void AmoBanco::RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) {
    eventos << QStringLiteral("P %1 %2 %3 %4 %5").arg(int(e)).arg(int(n)).arg(int(z)).arg(double(pso)).arg(p);
}

void AmoBanco::AvisoUDP(bool ok, int16_t Num) {
    eventos << QStringLiteral("U %1 %2").arg(int(ok)).arg(Num);
}

// The mask is recorded as it came in, before conocidos takes its place.
bool AmoBanco::ControlExterno(const QString& id, trebuc::Variant& msk, int16_t ptfQueLoPide) {
    eventos << QStringLiteral("ControlExterno %1 %2 %3").arg(id, msk.toString()).arg(ptfQueLoPide);
    msk = conocidos;
    return respuesta;
}
void AmoBanco::ForzarReferente(int16_t t, int32_t Cod) {
    eventos << QStringLiteral("ForzarReferente %1 %2").arg(t).arg(Cod);
}
bool AmoBanco::DatoValido(int16_t t, const QString& Cod) {
    eventos << QStringLiteral("DatoValido %1 %2").arg(t).arg(Cod);
    return respuesta;
}
bool AmoBanco::Obligatorio(int16_t t) {
    eventos << QStringLiteral("Obligatorio %1").arg(t);
    return respuesta;
}
void AmoBanco::Escape() {
    eventos << QStringLiteral("Escape");
}
bool AmoBanco::ManiobraSalida() {
    eventos << QStringLiteral("ManiobraSalida");
    return respuesta;
}
bool AmoBanco::FaseOrdenCarga(const QString& id, int16_t f) {
    eventos << QStringLiteral("FaseOrdenCarga %1 %2").arg(id).arg(f);
    return respuesta;
}

QStringList AmoBanco::pesos() const {
    QStringList l;
    // Of the events this owner writes, only those of RefresPlataforma begin with 'P'.
    for (const QString& e : eventos)
        if (e.startsWith(QLatin1Char('P'))) l << e;
    return l;
}

void PlataformaTest::SetUp() {
    clock.install();
    Literal::CargarTextosBase();
    // The general settings are global, so a copy is kept for TearDown to put back.
    general = General();
    General().ToleranciaErrores = 2;
    General().PesoDetectar = 20;
    General().TicketEntrada = 0;
    General().TicketSalida = 0;
    setVersionServicioParaPruebas(0);

    CfgIndicadores().assign(8, CfgIndicador{});
    for (CfgIndicador& r : CfgIndicadores()) {
        r.Modelo = 12; // S400
        r.Canal = 2;
    }
    CfgRepetidores().assign(8, CfgRepetidor{});
    for (CfgRepetidor& r : CfgRepetidores()) {
        r.Tipo = QStringLiteral("DIBAL RD-3");
        r.Canal = 3;
    }
    CfgImpresoras().assign(1, CfgImpresora{});
    CfgImpresoras()[0].Canal = -1;
    CfgManiobras().assign(1, CfgManiobra{});
    CfgManiobras()[0].Indicador = kIndicadorManiobra;

    CfgPlataformas().assign(2, CfgPlataforma{});
    CfgPlataforma& p0 = CfgPlataformas()[0];
    p0.UsadaPara = 7;
    // Indicator 1 is in both platforms, so tests can have two users of one device.
    p0.SumaPesos = ListaIndicadores::lista({0, 1});
    p0.Repetidores = QStringList{"0", "1"};
    p0.SalidaManiobra = 0;
    p0.EstadosManiobra = QList<int32_t>{11, 12, 13, 14, 15, 16};
    p0.Division = -20;
    CfgPlataforma& p1 = CfgPlataformas()[1];
    p1.UsadaPara = 7;
    p1.SumaPesos = ListaIndicadores::lista({1});

    // Drops what was registered before, so that the pool can only create the devices named below.
    FabricaDispositivos::Restablecer();
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("S400"),
                                            [](ReservaDispositivos&) { return std::make_unique<IndicadorBanco>(); });
    FabricaDispositivos::RegistrarRepetidor(QStringLiteral("DibalRD3"),
                                            [](ReservaDispositivos&) { return std::make_unique<RepetidorBanco>(); });
    // The manoeuvre device is the real class, run on the test clock over a fake indicator. The
    // lambda holds this, so the factory must be reset before the fixture goes.
    FabricaDispositivos::RegistrarManiobra(
        [this](ReservaDispositivos& r) { return std::make_unique<clsManio>(r, &clock); });
    FabricaDispositivos::RegistrarImpresora([](ReservaDispositivos&) { return std::make_unique<ImpresoraBanco>(); });
    setListaImpresorasSistema([] { return QStringList{"PDF", "Oficina"}; });
    ReservaDispositivos::setImpresoraPredeterminada([] { return QStringLiteral("Oficina"); });
    reserva = std::make_unique<ReservaDispositivos>();
}

void PlataformaTest::TearDown() {
    // Retired devices are collected first, then the pool goes with the rest. Only after that can
    // the map of indicators be expected to be empty.
    reserva->RecogerDispositivosZombi();
    reserva.reset();
    FabricaDispositivos::Restablecer();
    setListaImpresorasSistema({});
    ReservaDispositivos::setImpresoraPredeterminada({});
    setVersionServicioParaPruebas(-1);
    General() = general;
    EXPECT_TRUE(indicadoresBanco().empty()) << "a driver outlived the pool";
    // Cleared even after a failure, so that no dead pointer reaches the next test.
    indicadoresBanco().clear();
    repetidoresBanco().clear();
    impresorasBanco().clear();
}

// The platform keeps using the fixture's pool, clock and owner, so the caller must let it go
// before the test ends.
std::unique_ptr<Plataforma> PlataformaTest::activar(int16_t n) {
    auto p = std::make_unique<Plataforma>(reserva.get(), &clock);
    p->WhoAmI(&amo, n, true);
    return p;
}

// Looks up with find, as operator[] would add a null entry and make the check in TearDown fail.
// Null means never created or already destroyed.
IndicadorBanco* PlataformaTest::indicador(int16_t n) const {
    auto it = indicadoresBanco().find(n);
    return it == indicadoresBanco().end() ? nullptr : it->second;
}

RepetidorBanco* PlataformaTest::repetidor(int16_t n) const {
    auto it = repetidoresBanco().find(n);
    return it == repetidoresBanco().end() ? nullptr : it->second;
}

// An empty list can also mean that the manoeuvre indicator doesn't exist.
QList<int16_t> PlataformaTest::ordenes() const {
    IndicadorBanco* i = indicador(kIndicadorManiobra);
    return i ? i->ordenes : QList<int16_t>{};
}

// Each reading is reported as an indicator would: first result 0, no error, then the weight. The
// flags follow from the weight, so -20 goes in as negative with its sign kept, and only exactly 0
// counts as zero. Readings arrive in list order.
void PlataformaTest::ciclo(Plataforma& p, std::initializer_list<std::pair<int16_t, float>> lecturas, bool estable) {
    for (const auto& [ni, peso] : lecturas) {
        p.RefresError(ni, 0);
        p.RefresVisor(estable, peso < 0, peso == 0, peso, ni);
    }
}
