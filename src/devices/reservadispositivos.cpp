/*
 * Lends out device objects from numbered slots, each with a user count and the object itself. An
 * Obtener call fills an unused slot through a factory, activates the device and raises the count;
 * the matching Liberar call lowers it and shuts the device down at zero. Calls must therefore come
 * in pairs with the same number or id. Drivers and adapters get a second step, since
 * RecogerDispositivosZombi empties their slots later, while vaciar ends everything at destruction.
 */
#include "devices/reservadispositivos.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "devices/catalogomodelos.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/indinulo.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"

#include <QPrinterInfo>
#include <algorithm>
#include <utility>

using trebuc::Variant;

namespace {

// Borrowed, not owned: setActual only stores the address, and the pool's destructor clears it when
// it is its own.
ReservaDispositivos* g_actual = nullptr;

// Built at the first call, so it can be set even while other static objects are still being
// initialised.
std::function<QString()>& predeterminada() {
    static std::function<QString()> f;
    return f;
}

// The upper bound is exclusive: with tamano 8 the valid numbers are 0 to 7. Negative numbers must
// fail here because callers cast n to size_t.
bool enTabla(int16_t n, int16_t tamano) {
    return n >= 0 && n < tamano;
}

// Accepts 0, 1, 2, 3 and 5; ObtenerCanal refuses the rest before touching the slot.
bool usoConLinea(int16_t uso) {
    return uso >= 0 && uso <= 5 && uso != 4;
}

// The line-printer number an id names, when it names one by number.
bool numeroImpresora(const Variant& id, int16_t& k) {
    double v = 0;
    if (id.type() == Variant::Type::String) {
        bool ok = false;
        v = trebuc::Vb::textoANumero(id.toString(), &ok);
        if (!ok) return false;
    } else if (id.isNumeric() && id.type() != Variant::Type::Boolean) {
        // Booleans are kept out above, so True or False never selects a printer.
        v = id.toDouble();
    } else {
        return false;
    }
    // Halves go to the even neighbour before the range test: 2.5 gives printer 2, while 7.5 gives
    // 8, which is out of range and yields -1.
    const double r = trebuc::Vb::roundHalfEven(v);
    k = (r >= 0 && r < ReservaDispositivos::kDispositivos) ? static_cast<int16_t>(r) : int16_t(-1);
    // True means the id was a number, even when k is -1. The caller then stops instead of looking
    // for a Windows printer of that name.
    return true;
}

// A null unique_ptr becomes an empty shared_ptr, so callers can test the result for a failed
// creation.
template <typename T> std::shared_ptr<T> compartir(std::unique_ptr<T> p) {
    return std::shared_ptr<T>(std::move(p));
}

} // namespace

ReservaDispositivos::ReservaDispositivos() : m_impresorasWindows(kImpresorasWindowsIniciales) {}

ReservaDispositivos::~ReservaDispositivos() {
    // Runs before g_actual is cleared, so devices shutting down can still reach this pool through
    // actual().
    vaciar();
    if (g_actual == this) g_actual = nullptr;
}

ReservaDispositivos* ReservaDispositivos::actual() {
    return g_actual;
}
void ReservaDispositivos::setActual(ReservaDispositivos* reserva) {
    g_actual = reserva;
}

void ReservaDispositivos::setImpresoraPredeterminada(std::function<QString()> nombre) {
    predeterminada() = std::move(nombre);
}

QString ReservaDispositivos::ImpresoraPredeterminada() {
    if (predeterminada()) return predeterminada()();
    return QPrinterInfo::defaultPrinterName();
}

// ---- lines ---------------------------------------------------------------------------------

CanalComunicacion* ReservaDispositivos::ObtenerCanal(int16_t n) {
    if (!enTabla(n, kCanales)) return nullptr;
    // Read on every call, also when the line is already loaded, but the kind selects a class only
    // when the slot has to be filled.
    const int16_t uso = CanalComunicacion::LeerCfgCanal(n).UsoCanal;
    if (!usoConLinea(uso)) return nullptr;
    RanuraCanal& r = m_canales[static_cast<size_t>(n)];
    if (r.usos == 0 || !r.objeto) {
        std::unique_ptr<CanalComunicacion> linea = FabricaCanales::Crear(uso, n);
        // Leaves before the count is raised, so a failed call must not be paired with
        // LiberarCanal.
        if (!linea) return nullptr;
        r.objeto = std::move(linea);
    }
    Utilidades::SumaUno(r.usos);
    // The slot keeps ownership; the pointer holds good only until the last user releases the line.
    return r.objeto.get();
}

void ReservaDispositivos::LiberarCanal(int16_t n) {
    if (!enTabla(n, kCanales)) return;
    RanuraCanal& r = m_canales[static_cast<size_t>(n)];
    // A surplus release is ignored, which keeps the count from going below 0.
    if (r.usos == 0) return;
    Utilidades::RestaUno(r.usos);
    if (r.usos == 0) {
        // out of the slot first: the line may be answering one of its users right now
        std::unique_ptr<CanalComunicacion> linea = std::move(r.objeto);
        linea.reset();
    }
}

// ---- ticket printers -----------------------------------------------------------------------

int16_t ReservaDispositivos::IndiceImpresoraWindows(const QString& nombre) {
    // W0 to W9 all mean the default printer, whatever the digit. Longer texts such as W10 are
    // looked up as ordinary names.
    const bool porDefecto = nombre.size() == 2 && nombre[0] == u'W' && nombre[1] >= u'0' && nombre[1] <= u'9';
    const QString buscado = porDefecto ? ImpresoraPredeterminada() : nombre;
    // Also covers a system without a default printer, where the name comes back empty.
    if (buscado.isEmpty()) return -1;
    const QStringList lista = ImpresorasSistema();
    const qsizetype i = lista.indexOf(buscado);
    // Slot numbers are int16_t, so a position that does not fit counts as not found.
    return i >= 0 && i <= INT16_MAX ? static_cast<int16_t>(i) : int16_t(-1);
}

// Tries the id as a number first, so the text "3" means line printer 3 even if a Windows printer
// has that name. The returned pointer may lead into m_impresorasWindows and is invalid once that
// vector grows. numero and windows are meaningful only when a slot is returned.
ReservaDispositivos::Ranura<ControladorImpresora>*
ReservaDispositivos::ranuraImpresora(const Variant& id, bool crecer, int16_t& numero, bool& windows) {
    int16_t k = -1;
    if (numeroImpresora(id, k)) {
        windows = false;
        numero = k;
        return k >= 0 ? &m_impresoras[static_cast<size_t>(k)] : nullptr;
    }
    if (id.type() != Variant::Type::String) return nullptr;
    const int16_t p = IndiceImpresoraWindows(id.toString());
    if (p < 0) return nullptr;
    if (static_cast<size_t>(p) >= m_impresorasWindows.size()) {
        // Releasing passes crecer as false: a position past the end has never had a user, so there
        // is nothing to release.
        if (!crecer) return nullptr;
        // Position 9 with 8 slots resizes to 10; the slots added start with no users and no
        // object.
        m_impresorasWindows.resize(static_cast<size_t>(p) + 1);
    }
    windows = true;
    numero = p;
    return &m_impresorasWindows[static_cast<size_t>(p)];
}

std::shared_ptr<ControladorImpresora> ReservaDispositivos::ObtenerImpresora(const Variant& id) {
    int16_t numero = -1;
    bool windows = false;
    Ranura<ControladorImpresora>* r = ranuraImpresora(id, true, numero, windows);
    if (!r) return nullptr;
    if (r->usos == 0 || !r->objeto) {
        std::shared_ptr<ControladorImpresora> impresora =
            compartir(FabricaDispositivos::CrearImpresora(*this));
        // Nothing has been stored or counted yet, so the slot is as it was before the call.
        if (!impresora) return nullptr;
        r->objeto = impresora;
        // The two kinds are activated differently: a Windows printer gets its position in the
        // system list, a line printer its own number.
        if (windows)
            impresora->IAmFromWindows(numero);
        else
            impresora->WhoAmI(numero, true);
        // the binding may have used the pool: find the slot again
        r = windows ? &m_impresorasWindows[static_cast<size_t>(numero)]
                    : &m_impresoras[static_cast<size_t>(numero)];
    }
    Utilidades::SumaUno(r->usos);
    return r->objeto;
}

void ReservaDispositivos::LiberarImpresora(const Variant& id) {
    int16_t numero = -1;
    bool windows = false;
    Ranura<ControladorImpresora>* r = ranuraImpresora(id, false, numero, windows);
    if (!r || r->usos == 0) return;
    Utilidades::RestaUno(r->usos);
    if (r->usos == 0) {
        // Moved to a local so that the slot is already empty while the printer unbinds. The object
        // ends with this block unless a caller still holds a reference.
        std::shared_ptr<ControladorImpresora> impresora = std::move(r->objeto);
        // Both kinds are unbound through WhoAmI, although a Windows printer was bound with
        // IAmFromWindows.
        if (impresora) impresora->WhoAmI(numero, false);
    }
}

// ---- drivers and adapters ------------------------------------------------------------------

std::shared_ptr<ControladorManiobra> ReservaDispositivos::ObtenerManiobra(int16_t n) {
    if (!enTabla(n, kDispositivos)) return nullptr;
    Ranura<ControladorManiobra>& r = m_maniobras[static_cast<size_t>(n)];
    // Only the count decides: a finished adapter left in the slot is replaced, not revived.
    if (r.usos == 0) {
        std::shared_ptr<ControladorManiobra> maniobra = compartir(FabricaDispositivos::CrearManiobra(*this));
        if (!maniobra) return nullptr;
        // a finished adapter still waiting here goes once the new one is in place
        std::shared_ptr<ControladorManiobra> viejo = std::exchange(r.objeto, maniobra);
        // viejo lives to the end of this block, so the pool lets go of the old adapter only after
        // the new one has been activated.
        maniobra->WhoAmI(n, true);
    }
    Utilidades::SumaUno(r.usos);
    return r.objeto;
}

std::shared_ptr<ControladorIndicador> ReservaDispositivos::ObtenerIndicador(int16_t n) {
    if (!enTabla(n, kDispositivos)) return nullptr;
    Ranura<ControladorIndicador>& r = m_indicadores[static_cast<size_t>(n)];
    if (r.usos == 0) {
        const std::vector<CfgIndicador>& tabla = CfgIndicadores();
        // A number from 0 to 7 beyond the configured indicators is not refused; it goes on with
        // model -1 and protocol 0.
        const bool configurado = static_cast<size_t>(n) < tabla.size();
        const int16_t modelo = configurado ? tabla[static_cast<size_t>(n)].Modelo : int16_t(-1);
        const int16_t protocolo = configurado ? tabla[static_cast<size_t>(n)].Protocolo : int16_t(0);

        const QString clase = CatalogoModelos::ClaseControlador(modelo);
        std::unique_ptr<ControladorIndicador> creado;
        if (clase != CatalogoModelos::ClaseNula()) creado = FabricaDispositivos::CrearIndicador(clase, *this);
        // Reached by a null class as well as by a factory that returned nothing, so the code below
        // can use creado without a test.
        if (!creado) creado = std::make_unique<IndiNulo>();
        // Settings depend on the model number, not on the class, and are made before WhoAmI
        // activates the driver. For model 1 the protocol decides: 0 gives false, 1 or more gives
        // true. Models 2 and 21 get true whatever the protocol.
        switch (modelo) {
        case 0:
            creado->setDivisionesInternas(3);
            break;
        case 20:
            creado->setDivisionesInternas(10);
            break;
        case 1:
            creado->setNwProto(protocolo >= 1);
            break;
        case 2:
        case 21:
            creado->setNwProto(true);
            break;
        default:
            break;
        }
        std::shared_ptr<ControladorIndicador> driver = compartir(std::move(creado));
        std::shared_ptr<ControladorIndicador> viejo = std::exchange(r.objeto, driver);
        driver->WhoAmI(n, true);
    }
    Utilidades::SumaUno(r.usos);
    return r.objeto;
}

std::shared_ptr<ControladorRepetidor> ReservaDispositivos::ObtenerRepetidor(int16_t n) {
    if (!enTabla(n, kDispositivos)) return nullptr;
    Ranura<ControladorRepetidor>& r = m_repetidores[static_cast<size_t>(n)];
    if (r.usos == 0) {
        const std::vector<CfgRepetidor>& tabla = CfgRepetidores();
        if (static_cast<size_t>(n) >= tabla.size()) return nullptr;
        const QString clase = CatalogoModelos::ClaseRepetidor(tabla[static_cast<size_t>(n)].Tipo);
        if (clase.isEmpty()) return nullptr;
        std::shared_ptr<ControladorRepetidor> driver =
            compartir(FabricaDispositivos::CrearRepetidor(clase, *this));
        if (!driver) return nullptr;
        std::shared_ptr<ControladorRepetidor> viejo = std::exchange(r.objeto, driver);
        driver->WhoAmI(n, true);
    }
    Utilidades::SumaUno(r.usos);
    return r.objeto;
}

// Common release for the three tables whose objects linger. Each has kDispositivos slots, which is
// why one range check serves them all. Printers do not use it, because their slot must be emptied
// at once.
template <typename T> static void liberar(int16_t n, T& tabla) {
    if (!enTabla(n, ReservaDispositivos::kDispositivos)) return;
    auto& r = tabla[static_cast<size_t>(n)];
    if (r.usos == 0) return;
    Utilidades::RestaUno(r.usos);
    // the finished object stays in its slot until it is reaped
    if (r.usos == 0 && r.objeto) r.objeto->WhoAmI(n, false);
}

void ReservaDispositivos::LiberarManiobra(int16_t n) {
    liberar(n, m_maniobras);
}
void ReservaDispositivos::LiberarIndicador(int16_t n) {
    liberar(n, m_indicadores);
}
void ReservaDispositivos::LiberarRepetidor(int16_t n) {
    liberar(n, m_repetidores);
}

// ---- the wait loop -------------------------------------------------------------------------

template <typename T> static void recoger(T& tabla) {
    for (auto& r : tabla) {
        // The object's own Zombi() decides and usos is not consulted. Only the pool's reference is
        // dropped, so an object still held by a caller lives on until that caller lets go.
        if (r.objeto && r.objeto->Zombi()) {
            // out of the slot first: the object releases what it holds as it ends
            auto objeto = std::move(r.objeto);
            objeto.reset();
        }
    }
}

// Lines and printers need no reaping, as their last release already empties the slot.
void ReservaDispositivos::RecogerDispositivosZombi() {
    recoger(m_repetidores);
    recoger(m_maniobras);
    recoger(m_indicadores);
}

bool ReservaDispositivos::HayDispositivosVivos() {
    // Tests the object, not the count, so a finished driver that has not been reaped still counts
    // as alive.
    const auto ocupada = [](const auto& r) { return static_cast<bool>(r.objeto); };
    return std::any_of(m_indicadores.begin(), m_indicadores.end(), ocupada) ||
           std::any_of(m_impresoras.begin(), m_impresoras.end(), ocupada) ||
           std::any_of(m_maniobras.begin(), m_maniobras.end(), ocupada);
}

// Everything deactivated and dropped, devices before the lines they hold.
void ReservaDispositivos::vaciar() {
    const auto terminar = [](auto& tabla, bool desactivar) {
        for (size_t i = 0; i < tabla.size(); ++i) {
            auto& r = tabla[i];
            auto objeto = std::move(r.objeto);
            // Zeroed before WhoAmI runs, so a release of the same slot made during shutdown finds
            // no users and returns.
            const int16_t usos = std::exchange(r.usos, int16_t(0));
            // An object with no users left was already deactivated by its last release and is not
            // told a second time.
            if (objeto && usos > 0 && desactivar) objeto->WhoAmI(static_cast<int16_t>(i), false);
        }
    };
    terminar(m_repetidores, true);
    terminar(m_maniobras, true);
    terminar(m_indicadores, true);
    terminar(m_impresoras, true);
    terminar(m_impresorasWindows, true);
    for (RanuraCanal& r : m_canales) {
        // The line is destroyed at the end of each pass, after its count is zero. Slots that
        // devices already released on their way out simply yield a null pointer.
        std::unique_ptr<CanalComunicacion> linea = std::move(r.objeto);
        r.usos = 0;
    }
}

// ---- tables --------------------------------------------------------------------------------

int16_t ReservaDispositivos::UsosCanal(int16_t n) const {
    return enTabla(n, kCanales) ? m_canales[size_t(n)].usos : 0;
}
int16_t ReservaDispositivos::UsosImpresora(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_impresoras[size_t(n)].usos : 0;
}
int16_t ReservaDispositivos::UsosImpresoraWindows(int16_t p) const {
    // The limit is the table's present size, so it moves up as ranuraImpresora adds positions.
    return enTabla(p, PosicionesImpresoraWindows()) ? m_impresorasWindows[size_t(p)].usos : 0;
}
int16_t ReservaDispositivos::UsosManiobra(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_maniobras[size_t(n)].usos : 0;
}
int16_t ReservaDispositivos::UsosIndicador(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_indicadores[size_t(n)].usos : 0;
}
int16_t ReservaDispositivos::UsosRepetidor(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_repetidores[size_t(n)].usos : 0;
}
CanalComunicacion* ReservaDispositivos::ObjetoCanal(int16_t n) const {
    // Lends the pointer without counting a user; do not pair it with LiberarCanal.
    return enTabla(n, kCanales) ? m_canales[size_t(n)].objeto.get() : nullptr;
}
std::shared_ptr<ControladorImpresora> ReservaDispositivos::ObjetoImpresora(int16_t n) const {
    // The returned copy keeps the printer object alive but does not raise usos, so the last
    // LiberarImpresora still unbinds it.
    return enTabla(n, kDispositivos) ? m_impresoras[size_t(n)].objeto : nullptr;
}
std::shared_ptr<ControladorImpresora> ReservaDispositivos::ObjetoImpresoraWindows(int16_t p) const {
    return enTabla(p, PosicionesImpresoraWindows()) ? m_impresorasWindows[size_t(p)].objeto : nullptr;
}
std::shared_ptr<ControladorManiobra> ReservaDispositivos::ObjetoManiobra(int16_t n) const {
    // Can return a finished adapter while UsosManiobra(n) is 0, until it is reaped or replaced.
    // The same holds for indicators and remote displays.
    return enTabla(n, kDispositivos) ? m_maniobras[size_t(n)].objeto : nullptr;
}
std::shared_ptr<ControladorIndicador> ReservaDispositivos::ObjetoIndicador(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_indicadores[size_t(n)].objeto : nullptr;
}
std::shared_ptr<ControladorRepetidor> ReservaDispositivos::ObjetoRepetidor(int16_t n) const {
    return enTabla(n, kDispositivos) ? m_repetidores[size_t(n)].objeto : nullptr;
}
