#pragma once
// What the operating screen shows of its platforms, with no widget: which platform each panel
// shows, its weight text, marks, alarm and error bar, where the panel and its two trucks stand
// (in twips, as the screen's layout is written), the blink phases and the layout of the mode
// the platform in operation was selected for. The operation core writes it; the form draws
// what Observador names and moves the panels to where they stand after each refresh.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The arithmetic of the panels' and trucks' motion, in twips.
namespace MovimientoPaneles {
constexpr float kTwipsPorPixel = 15;
constexpr float kCamionEnPanel = 420; // truck's left on a panel in operation
constexpr float kLlegada = 45;        // the panel has arrived within this of the operating place
constexpr float kPaso = 0.3f;         // share of the way a panel moves per step

// Moves (left, top) kPaso of the way to (x, y); false, unmoved, when already within a pixel on
// both axes.
bool Acercar(float& left, float& top, float x, float y);
// One step of a truck arriving at kCamionEnPanel.
float CamionLlegando(float left);
// One step of a truck driving off: its distance from kCamionEnPanel grows by a fifth, plus 30
// twips in the way it drives (sentido 1 onwards, -1 back; the exit's truck drives the other way).
float CamionSaliendo(float left, int16_t sentido, bool salida);
} // namespace MovimientoPaneles

class PanelesOperativa {
public:
    static constexpr int kPaneles = 8;

    struct Panel {
        int16_t plataforma = -1; // -1 free
        QString numero;          // 1-based platform number, "" on a free panel
        QString peso;            // weight text
        bool estable = false, cero = false;
        bool redibujar = false; // the marks are drawn at the next weight whatever they were
        bool alarma = false;    // drawn in the alarm colours
        bool destello = false;  // blink phase of the alarm
        bool errores = false;   // error bar shown
        float anchoErrores = 0; // its width as a share of the full one, centred
        bool despeje = false;   // clearing sign shown
        float left = 0, top = 0;
        float camion = 0, camion2 = 0; // left of the entry's and of the exit's truck
    };

    // The text of the weight a platform last published and what it was formatted with: an
    // indicator repeats the same weight many times a second, and formatting it is the dearest
    // part of taking a reading.
    struct PesoEscrito {
        bool valido = false;
        uint32_t peso = 0; // the float's bits: 0 and -0 are told apart
        int16_t decimales = 0;
        QChar decimal, miles;
        QString texto;
    };

    // What changed: a panel (its index), or the rest of the screen's state (-1).
    using Observador = std::function<void(int16_t i)>;

    std::array<Panel, kPaneles> Paneles{};
    std::array<bool, 8> EstableAnterior{}, CeroAnterior{};
    std::array<bool, 8> Interruptor{}; // on state of each platform's switch
    std::array<PesoEscrito, 8> PesosEscritos{}; // by platform
    bool CambiandoInterruptor = false; // the screen itself sets a switch
    bool DestelloPeso = false;
    QString EtiquetaUDP = QStringLiteral("NO"); // "NO", or "SÍ " and the blink digit
    bool ErrorUDPVisible = false;
    bool Cargada = false; // from the screen's load to its unload: weights before are dropped

    // ---- selection and motion ----
    int16_t PanelEnOperacion = -1;
    int16_t PanelSaliente = -1;
    int16_t SentidoSalida = 1;
    bool DatosVisibles = false; // the data area
    bool BotoneraHabilitada = false;
    bool PanelBaseVisible = true;
    bool TimVisi = false; // the idle lists' timer
    // The mode's labels (the buttons' and the weights' own flags are in DatosPantalla).
    bool VerLbBru = false, VerLbTar = false, VerLbPeso = false, VerNto1 = false, VerNto2 = false;
    bool VerFrMer = false, VerFrVal = false, VerOpMed = false;
    bool PesoASobreNeto1 = false; // Peso_A stands at Neto1's top (entry mode)
    // Top of each stacked button (twips), in the order EntraTara, EntraCarga, Escena, Salida,
    // Cancela; -1 when not shown. AlturaBotonera is the height the column reached.
    std::array<float, 5> ArribaBoton{-1, -1, -1, -1, -1};
    float AlturaBotonera = 0;

    // ---- geometry, set by the form when it loads (twips) ----
    float AnchoPanel = 2400, AnchoCamion = 900;
    float IzquierdaOperacion = 30, ArribaOperacion = 0;
    float IzquierdaAparcado = 30, ArribaAparcado = 11520;
    std::array<float, 8> IzquierdaPanel{}, ArribaPanel{};
    float ArribaBotonera = 0; // top of EntraTara, where the column starts
    std::array<float, 5> AlturaBotones{600, 600, 600, 600, 600};
    float SeparacionBotones = 4 * MovimientoPaneles::kTwipsPorPixel;

    void setObservador(Observador o) { m_observador = std::move(o); }
    void avisar(int16_t i) const {
        if (m_observador) m_observador(i);
    }

    // The panel that shows platform p, -1 none.
    int16_t PanelDe(int16_t p) const;
    // The first free panel, -1 none.
    int16_t PanelLibre() const;
    // Where panel i is going: the operating place, its platform's home or the parked place.
    void Destino(int16_t i, int16_t enOperacion, bool animado, float& x, float& y) const;
    // The weight text and marks of panel i; false when nothing changed.
    bool PonerPeso(int16_t i, const QString& texto, bool e, bool z);
    // Panel i's alarm colours; false when they were already so.
    bool PonerAlarma(int16_t i, bool alarma);

private:
    Observador m_observador;
};
