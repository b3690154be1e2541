/*
 * Computes the whole picture of the installation diagram from the configuration tables and maps a
 * point back to the zone it falls in. Redibujar keeps its working state in one Estado. Indicators
 * go first, taking line slots and leaving their positions there, because the devices placed next
 * may stand over an indicator or take the slots that remain. Platforms follow, and the line
 * records are completed last, once the slots used are known. What finds no place is parked in the
 * palette.
 */
#include "setup/diagramalayout.h"

#include "setup/ediciondiagrama.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"

namespace DiagramaLayout {

namespace {

constexpr double kPx = kTwipsPixel;
// Less the 100 that XHueco subtracts, bus slots 0 to 3 start at x = 1940, 3260, 4580 and 5900.
constexpr double kPaso = 1320;
constexpr double kInicio = 2040;
constexpr double kXParalelo = 1800 - 8 * kPx;
constexpr std::array<double, 3> kTopLPT = {4680, 5160, 5700};
constexpr std::array<double, 3> kBordeLPT = {5055, 5535, 6135};
constexpr double kXAparcado = 7800;
constexpr double kYAparcadoImpresora = 2040, kYAparcadoManiobra = 2580, kYAparcadoRepetidor = 3120,
                 kYAparcadoIndicador = 3840;
constexpr double kXAparcadoPlataforma = 7560, kYAparcadoPlataforma = 4800;
constexpr double kAnchoEtiquetaPlataforma = 165, kAltoEtiquetaPlataforma = 300;

const char* const kNombresUso[] = {"RS485", "RS232", "IP485", "IP232", "SYS", "DDE"};

bool esBus(int16_t uso) {
    return uso == 0 || uso == 2 || uso == 5;
}
bool esPuntoAPunto(int16_t uso) {
    return uso == 1 || uso == 3;
}

// siguiente is the next free slot of each line; huecoInd and colgados give each indicator's slot
// and how many devices already stand over it. zDelante climbs from 1000 and zDetras falls from 0,
// so a placed picture stays above the parked ones.
struct Estado {
    Diagrama d;
    std::array<int, 4> siguiente{};
    std::array<double, 8> xInd{}, yInd{};
    std::array<int, 8> huecoInd{}, colgados{};
    int zDelante = 1000;
    int zDetras = 0;
};

// Callers pass y unadjusted, since kAjusteY is added here. An indicator's label sits 6 pixels left
// of the picture's corner and 4 below it.
void colocar(Estado& e, Imagen& im, double x, double y, bool indicador) {
    im.x = x;
    im.y = y + kAjusteY;
    im.xEtiqueta = indicador ? x - 6 * kPx : x;
    im.yEtiqueta = indicador ? y + kAjusteY + 4 * kPx : y + kAjusteY;
    im.aparcada = false;
    im.z = ++e.zDelante;
}

// Each parked picture goes behind those parked before it: the lowest number stays on top.
void aparcar(Estado& e, Imagen& im, double x, double y) {
    im = Imagen{};
    im.x = im.xEtiqueta = x;
    im.y = im.yEtiqueta = y + kAjusteY;
    im.z = --e.zDetras;
}

// Off a bus only slot 0 decides the straight cable, so switching off slots 1 to 3 later leaves it
// showing.
void tramoBus(Linea& l, int16_t uso, int s, bool visible) {
    if (s < 0 || s > 3) return;
    if (esBus(uso)) {
        l.tramo[s] = visible;
        if (s == 0) l.cableRecto = false;
    } else {
        l.tramo[s] = false;
        if (s == 0) l.cableRecto = esPuntoAPunto(uso) && visible;
    }
}

// The device of a point-to-point line is drawn where slot 1 of a bus would be, so its link is that
// of slot 1 whatever s says.
void enlace(Linea& l, int16_t uso, int s, bool visible) {
    const int sp = esBus(uso) ? s : esPuntoAPunto(uso) ? 1 : 0;
    if (sp >= 0 && sp < 4) l.enlace[sp] = visible;
}

// The places are tried in order: a parallel port, over the host indicator, a slot of the line, and
// the palette. Only a device standing directly on the line uses up a slot.
template <typename T>
void dispositivos(Estado& e, const std::vector<T>& tabla, int16_t ultimo, std::array<Imagen, 8>& imagenes,
                  double yAparcado, bool impresoras) {
    for (int n = 0; n < 8; ++n) {
        Imagen& im = imagenes[n];
        if (n > ultimo) {
            aparcar(e, im, kXAparcado, yAparcado);
            continue;
        }
        const T& r = tabla[n];
        if (r.Paralelo && r.Canal >= 0 && r.Canal < 3) {
            colocar(e, im, kXParalelo, kTopLPT[r.Canal], false);
        } else if (r.Canal >= 0 && r.Canal < 4 && r.Indicador >= 0 && r.Indicador < 8) {
            const int h = r.Indicador;
            // The first device over an indicator starts 120 twips to its right and the second 630,
            // both 360 higher. They share the indicator's slot, whose link is switched on.
            colocar(e, im, e.xInd[h] + (8 + 34 * e.colgados[h]) * kPx, e.yInd[h] - 24 * kPx, false);
            enlace(e.d.lineas[r.Canal], CfgCanales()[r.Canal].UsoCanal, e.huecoInd[h], true);
            ++e.colgados[h];
        } else if (r.Canal >= 0 && r.Canal < 4 && !r.Paralelo) {
            const int16_t k = r.Canal, uso = CfgCanales()[k].UsoCanal;
            double x = 0;
            if (!XHueco(uso, e.siguiente[k], x)) {
                aparcar(e, im, kXAparcado, yAparcado);
                continue;
            }
            colocar(e, im, x, YCanal(k), false);
            tramoBus(e.d.lineas[k], uso, e.siguiente[k], true);
            ++e.siguiente[k];
        } else {
            aparcar(e, im, kXAparcado, yAparcado);
            continue;
        }
        if (impresoras) im.terminal = EdicionDiagrama::ImpresoraDeTerminal(static_cast<int16_t>(n));
    }
}

} // namespace

bool XHueco(int16_t uso, int s, double& x) {
    if (esPuntoAPunto(uso))
        x = kInicio + kPaso - 100;
    else if (uso == 4)
        return false;
    else
        x = kInicio + kPaso * s - 100;
    return true;
}

double YBus(int16_t k) {
    return 1080 + 1080 * k;
}
double YCanal(int16_t k) {
    return k < 0 ? 0 : YBus(k) - kLado + 4 * kPx;
}

QString RotuloCanal(int16_t uso, int16_t puerto) {
    const QString nombre = uso >= 0 && uso <= 5 ? QString::fromLatin1(kNombresUso[uso]) : QString();
    if (uso == 0 || uso == 1) return QStringLiteral("COM&%1 (%2)").arg(puerto).arg(nombre);
    return QStringLiteral("(%1)").arg(nombre);
}

QString ClaveCanal(int16_t uso) {
    switch (uso) {
    case 0:
    case 1:
        return QStringLiteral("rs");
    case 2:
    case 3:
        return QStringLiteral("ip");
    case 5:
        return QStringLiteral("DDE");
    default:
        return QStringLiteral("sys");
    }
}

QString RotuloLPT(int n) {
    return QStringLiteral("LPT%1").arg(n + 1);
}

Diagrama Redibujar() {
    Estado e;
    for (int n = 0; n < 8; ++n) {
        Imagen& im = e.d.indicadores[n];
        const int16_t k = n <= UltimoIndicador() ? CfgIndicadores()[n].Canal : int16_t(-1);
        double x = 0;
        // The range test comes before XHueco because k indexes the channel table.
        if (k < 0 || k > 3 || !XHueco(CfgCanales()[k].UsoCanal, e.siguiente[k], x)) {
            aparcar(e, im, kXAparcado, kYAparcadoIndicador);
            im.modelo = General().IndicadorPreferido;
            continue;
        }
        const double y = YCanal(k);
        e.xInd[n] = x;
        e.yInd[n] = y;
        colocar(e, im, x, y, true);
        im.modelo = CfgIndicadores()[n].Modelo;
        tramoBus(e.d.lineas[k], CfgCanales()[k].UsoCanal, e.siguiente[k], true);
        e.huecoInd[n] = e.siguiente[k]++;
    }
    // Types are settled before the printers are drawn, since ImpresoraDeTerminal picks the picture
    // from them. This changes the table itself.
    for (int16_t i = 0; i <= UltimaImpresora(); ++i)
        EdicionDiagrama::NormalizarTipoImpresora(i);
    dispositivos(e, CfgImpresoras(), UltimaImpresora(), e.d.impresoras, kYAparcadoImpresora, true);
    dispositivos(e, CfgManiobras(), UltimaManiobra(), e.d.maniobras, kYAparcadoManiobra, false);
    dispositivos(e, CfgRepetidores(), UltimoRepetidor(), e.d.repetidores, kYAparcadoRepetidor, false);
    for (int n = 0; n < 8; ++n) {
        Imagen& im = e.d.plataformas[n];
        if (n > UltimaPlataforma() || CfgPlataformas()[n].SumaPesos.esSinValor()) {
            im = Imagen{};
            im.x = kXAparcadoPlataforma;
            im.y = kYAparcadoPlataforma;
            im.z = --e.zDetras;
        } else {
            // Two rows of four, with no kAjusteY: platform 5 goes to x = 2760 + 1080 = 3840 and y
            // = 4800 + 600 = 5400.
            im.x = 2760 + 1080 * (n % 4);
            im.y = 4800 + 600 * (n / 4);
            im.aparcada = false;
            im.z = ++e.zDelante;
        }
        im.xEtiqueta = im.x + 2 * kLado - kAnchoEtiquetaPlataforma;
        im.yEtiqueta = im.y + (kLado - kAltoEtiquetaPlataforma) / 2;
    }
    for (int16_t k = 0; k < 4; ++k) {
        Linea& l = e.d.lineas[k];
        const CfgCanal& c = CfgCanales()[k];
        // Slots left over are switched off; on an unused point-to-point line, slot 0 also hides
        // the cable.
        for (int s = e.siguiente[k]; s < 4; ++s)
            tramoBus(l, c.UsoCanal, s, false);
        l.rotulo = RotuloCanal(c.UsoCanal, c.Puerto);
        l.clave = ClaveCanal(c.UsoCanal);
        l.huecos = e.siguiente[k];
    }
    return e.d;
}

ZonaDiagrama ZonaDelPunto(double x, double y) {
    // The palette takes the right side at any height, so it is tested first. The lines end at y =
    // 1215, 2295, 3375 and 4455; anything lower is split at x = 2280 between parallel ports and
    // platforms.
    if (x > 7440) return {Zona::Paleta, 0};
    for (int16_t k = 0; k < 4; ++k)
        if (y <= 120 + 1080 * k + 1095) return {Zona::Linea, k};
    if (x >= 2280) return {Zona::Plataformas, 0};
    for (int16_t i = 0; i < 3; ++i)
        if (y <= kBordeLPT[i]) return {Zona::Paralelo, i};
    return {Zona::Paralelo, 2};
}

} // namespace DiagramaLayout
