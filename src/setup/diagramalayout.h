#pragma once
// Where the installation diagram puts everything, in twips, computed from the tables alone: the
// window only moves, shows and hides its fixed elements to match.
#include <QString>
#include <array>
#include <cstdint>

namespace DiagramaLayout {

inline constexpr double kTwipsPixel = 15;
inline constexpr double kAjusteY = -90;
inline constexpr double kLado = 480; // a device picture, and each half of a platform

// One picture: its top-left corner (already adjusted), its number label's and whether it is
// parked in the palette. Higher z is drawn above.
struct Imagen {
    double x = 0, y = 0;
    double xEtiqueta = 0, yEtiqueta = 0;
    bool aparcada = true;
    int z = 0;
    // Indicators: the model whose icon it shows (-1 none); printers: the terminal printer's
    // picture instead of the generic one.
    int16_t modelo = -1;
    bool terminal = false;
};

struct Linea {
    QString rotulo;               // "COM&1 (RS232)", "(IP485)" ...
    QString clave;                // line-button picture: "rs", "ip", "DDE", "sys"
    std::array<bool, 4> tramo{};  // bus peak and flat of each slot
    std::array<bool, 4> enlace{}; // link above each slot
    bool cableRecto = false;      // the straight cable of a point-to-point line
    int huecos = 0;               // slots used
};

struct Diagrama {
    std::array<Imagen, 8> indicadores, impresoras, maniobras, repetidores, plataformas;
    std::array<Linea, 4> lineas;
};

// Left edge of a device at slot s of line k; nothing (false) on a reserved line.
bool XHueco(int16_t uso, int s, double& x);
// Top of the devices of line k before the adjustment.
double YCanal(int16_t k);
double YBus(int16_t k);
QString RotuloCanal(int16_t uso, int16_t puerto);
QString ClaveCanal(int16_t uso);
QString RotuloLPT(int n);

// Draws the current tables (a "Térmica" printer not hosted becomes "Genérica" on the way).
Diagrama Redibujar();

enum class Zona : int16_t { Paleta = 0, Linea = 1, Paralelo = 2, Plataformas = 3 };
struct ZonaDiagrama {
    Zona zona = Zona::Paleta;
    int16_t indice = 0;
    bool operator==(const ZonaDiagrama&) const = default;
};
ZonaDiagrama ZonaDelPunto(double x, double y);

} // namespace DiagramaLayout
