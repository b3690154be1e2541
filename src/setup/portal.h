#pragma once
// What the service portal decides without a window: which of its controls each mode shows, how
// the references panel stacks its buttons and slides, the version and series texts, and what
// its keys do. The window in forms/portaltec.* only applies these.
#include <QString>
#include <array>
#include <cstdint>

struct ConfigGeneral;

namespace Portal {

// The portal's modes.
constexpr int16_t kMantenimiento = 1;
constexpr int16_t kServicioTecnico = 2;
constexpr int16_t kPrimeraConfiguracion = 3;

// Label colours (0x00BBGGRR): white in maintenance, light grey otherwise.
constexpr quint32 kColorMantenimiento = 0xFFFFFF;
constexpr quint32 kColorOtros = 0xE0E0E0;

// True when an indicator of the table (records 0 to UltimoIndicador) keeps weighings in its
// memory: models 1, 2 and 21.
bool HayIndicadorConMemoria();

// What a mode shows. Mode 3 (and any other number) shows none of these.
struct Visibilidad {
    bool Titulo1 = false, tapiz1 = false;
    bool Servicio = false, botVerPes = false, botTarMem = false, botDatos = false, Trae = false;
    bool Salir = false;
    bool Titulo2 = false, tapiz2 = false;
    bool Lineas = false, cfgFlags = false, Masks = false, Windw = false, Monitor = false;
    bool frmserie = false;
    bool Volver = false;
    quint32 colorEtiquetas = kColorOtros;
};
Visibilidad VisibilidadBotones(int16_t modo, bool versionServicio, bool conMemoria);

// The references panel's buttons, in stacking order: customers, suppliers, products,
// transporters, then auxiliary references 1 to 6.
constexpr int kBotonesDatos = 10;
struct Apilado {
    std::array<bool, kBotonesDatos> visible{};
    std::array<int, kBotonesDatos> arriba{}; // top of each shown button (pixels)
    int alto = 0;                            // the panel's height (pixels)
};
// Stacks the buttons in use from the designed top of the first one down; each shown button
// takes its own height. A directly typed auxiliary reference (bit 64) has nothing to browse.
// The panel ends 8 pixels below the last button (or below the designed top when none shows).
Apilado ColocarDatos(const ConfigGeneral& g, int arribaDisenada, const std::array<int, kBotonesDatos>& altos);
// The button of auxiliary reference i (1..6) is shown.
bool AuxiliarNavegable(int16_t uso);

// One 20 ms step of the panel towards its target: 70 % of the distance left, in whole pixels,
// so it always arrives.
int PasoPanel(int arriba, int objetivo);

// "E" for major version 0, else the number; then ".", the minor in two digits and the
// revision as a letter (1 is A).
QString TextoVersion(int mayor, int menor, int revision);
// The company name for a major version 0, else "".
QString TextoEmpresa(int mayor, const QString& empresa);
// The running program's version and company texts.
QString VersionPrograma();
QString EmpresaPrograma();

// The keys the portal takes before its controls (Windows key codes).
enum class AccionTecla {
    Ninguna,       // not a portal key
    Consumida,     // a portal key with nothing to do in this state
    OcultarDatos,  // the references panel goes down
    Mantenimiento, // back to mode 1
    Volver,        // leave to the operating screen (as the Volver button)
    Servicio,      // as the Servicio button
    Salir,         // as the Salir button
};
AccionTecla AccionDeTecla(int codigo, int16_t modo, bool datosVisibles);

// The buttons that typed characters click, in the order they are compared.
enum class BotonLetra { Ninguno, botVerPes, botTarMem, botDatos, Trae, Lineas, cfgFlags, Masks, Windw };
// The first of botVerPes "P", botTarMem "V", botDatos "D", Trae "L" (the other four have no
// caption) whose caption equals the character upper-cased.
BotonLetra BotonDeCaracter(QChar c);

} // namespace Portal
