#pragma once
// The device pool: owns every line object, indicator driver, remote-display driver, manoeuvre
// adapter and ticket printer object of the program and shares each among its users by number.
// The first user of a slot creates and activates the object, further users get the same one,
// and the last release deactivates it. Lines and printers leave their slot at once; drivers and
// adapters linger there, finished, until the main wait loop reaps them (RecogerDispositivosZombi).
//
// Objects are created by class through FabricaCanales and FabricaDispositivos; an indicator
// model without a driver gets IndiNulo. Every object the pool hands out, and every object made
// through its factories, must be let go before the pool itself ends.
#include "compat/trebuc/variant.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/controladormaniobra.h"
#include "devices/controladorrepetidor.h"
#include "startup/dispositivosvivos.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ReservaDispositivos final : public DispositivosVivos {
public:
    static constexpr int16_t kCanales = 4;      // lines 0 to 3
    static constexpr int16_t kDispositivos = 8; // devices 0 to 7 of each kind
    // Windows-printer positions held from the start; the tables grow past them on demand.
    static constexpr int16_t kImpresorasWindowsIniciales = 8;

    ReservaDispositivos();
    ~ReservaDispositivos() override;
    ReservaDispositivos(const ReservaDispositivos&) = delete;
    ReservaDispositivos& operator=(const ReservaDispositivos&) = delete;

    // The program's pool, set where the program starts; nullptr when none.
    static ReservaDispositivos* actual();
    static void setActual(ReservaDispositivos* reserva);

    // The names of the system's printers come from ImpresorasSistema(); the default printer's
    // name from here (Qt's default unless set; an empty function puts it back).
    static void setImpresoraPredeterminada(std::function<QString()> nombre);
    static QString ImpresoraPredeterminada();

    // ---- lines ---------------------------------------------------------------------------
    // The shared line n, created for its first user by the line's kind; nullptr for a reserved
    // kind, a kind without a line class or a number outside 0 to 3 (nothing is counted then).
    CanalComunicacion* ObtenerCanal(int16_t n);
    // One user less; the last one unloads the line (its port closes) and empties the slot.
    void LiberarCanal(int16_t n);

    // ---- ticket printers -----------------------------------------------------------------
    // id: a line-printer number 0 to 7 (a number or a text that reads as one), or the name of a
    // Windows printer ("W" and one digit: the system's default printer). nullptr when the
    // printer does not exist or cannot be created.
    std::shared_ptr<ControladorImpresora> ObtenerImpresora(const trebuc::Variant& id);
    // One user less; the last one unbinds the printer (WhoAmI(slot, false)) and empties the slot.
    void LiberarImpresora(const trebuc::Variant& id);
    // The position of a Windows printer in the system's list; -1 when it is not installed.
    static int16_t IndiceImpresoraWindows(const QString& nombre);

    // ---- manoeuvre adapters, indicator drivers, remote displays ---------------------------
    std::shared_ptr<ControladorManiobra> ObtenerManiobra(int16_t n);
    void LiberarManiobra(int16_t n);
    // Never nullptr for 0 to 7: a model without a driver gets IndiNulo.
    std::shared_ptr<ControladorIndicador> ObtenerIndicador(int16_t n);
    void LiberarIndicador(int16_t n);
    // nullptr when the display's type names no driver (the text is compared exactly).
    std::shared_ptr<ControladorRepetidor> ObtenerRepetidor(int16_t n);
    void LiberarRepetidor(int16_t n);

    // ---- the wait loop -------------------------------------------------------------------
    // Drops remote displays, manoeuvre adapters and indicator drivers that report Zombi.
    void RecogerDispositivosZombi() override;
    // Whether any indicator, line-printer or manoeuvre slot still holds an object.
    bool HayDispositivosVivos() override;

    // ---- what the tables hold (counts are 0 outside the tables) ---------------------------
    int16_t UsosCanal(int16_t n) const;
    int16_t UsosImpresora(int16_t n) const;
    int16_t UsosImpresoraWindows(int16_t p) const;
    int16_t UsosManiobra(int16_t n) const;
    int16_t UsosIndicador(int16_t n) const;
    int16_t UsosRepetidor(int16_t n) const;
    CanalComunicacion* ObjetoCanal(int16_t n) const;
    std::shared_ptr<ControladorImpresora> ObjetoImpresora(int16_t n) const;
    std::shared_ptr<ControladorImpresora> ObjetoImpresoraWindows(int16_t p) const;
    std::shared_ptr<ControladorManiobra> ObjetoManiobra(int16_t n) const;
    std::shared_ptr<ControladorIndicador> ObjetoIndicador(int16_t n) const;
    std::shared_ptr<ControladorRepetidor> ObjetoRepetidor(int16_t n) const;
    // Positions of the Windows-printer tables.
    int16_t PosicionesImpresoraWindows() const { return static_cast<int16_t>(m_impresorasWindows.size()); }

private:
    template <typename T> struct Ranura {
        int16_t usos = 0;
        std::shared_ptr<T> objeto;
    };
    struct RanuraCanal {
        int16_t usos = 0;
        std::unique_ptr<CanalComunicacion> objeto;
    };
    // The slot a printer id names: a line printer, or a Windows printer (growing the tables).
    Ranura<ControladorImpresora>* ranuraImpresora(const trebuc::Variant& id, bool crecer, int16_t& numero,
                                                  bool& windows);
    void vaciar();

    std::array<RanuraCanal, kCanales> m_canales;
    std::array<Ranura<ControladorImpresora>, kDispositivos> m_impresoras;
    std::vector<Ranura<ControladorImpresora>> m_impresorasWindows;
    std::array<Ranura<ControladorManiobra>, kDispositivos> m_maniobras;
    std::array<Ranura<ControladorIndicador>, kDispositivos> m_indicadores;
    std::array<Ranura<ControladorRepetidor>, kDispositivos> m_repetidores;
};
