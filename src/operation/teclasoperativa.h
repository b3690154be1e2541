#pragma once
// The keyboard of the operating screen, with no widget: the screen hands every key to
// Form_KeyDown before the focused control gets it, as Windows virtual-key codes with the
// modifier mask (1 Shift, 2 Ctrl, 4 Alt). The first row of the table that matches acts; a key
// set to 0 is consumed, any other goes on to the control. Beside the keys: the choice of a
// platform by switch and by the entries button, and the manual weight box.
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"

#include <cstdint>

class NucleoOperativa;

// What the keys reach on the screen outside the core.
class PantallaTeclas {
public:
    virtual ~PantallaTeclas() = default;
    enum Boton : int16_t { RepeTik, Trans, TarasMe };
    // The button is on the screen.
    virtual bool BotonVisible(Boton b) const = 0;
    // Its click, as a press with the mouse.
    virtual void PulsarBoton(Boton b) = 0;
    // The password, then the service portal.
    virtual void AccesoPortal() = 0;
    // The panels taken away, the next work series, the same panels again.
    virtual void SiguienteSerie() = 0;
    // The chooser among the platforms of lista, beside the entries button; -1 none chosen.
    virtual int16_t ElegirPlataforma(const trebuc::Variant& lista) = 0;
    // The manual weight box opened: put over the live weight, focused, its text selected.
    virtual void PesoManualAbierto() = 0;
    // The transit token taken off the screen by Esc, with its transit.
    virtual void TestigoRetirado() = 0;
    // The scene picture turned round.
    virtual void EscenaCambiada() = 0;
};

class TeclasOperativa {
public:
    // Virtual-key codes the table reads.
    static constexpr int16_t kIntro = 13, kEsc = 27;
    static constexpr int16_t kIzquierda = 37, kArriba = 38, kDerecha = 39, kAbajo = 40;
    static constexpr int16_t kMasTeclado = 107, kMas = 187;
    static constexpr int16_t kDigito1 = 49, kTeclado1 = 97, kF1 = 112, kF8 = 119;
    static constexpr int16_t kE = 69, kR = 82, kS = 83, kT = 84, kV = 86;
    static constexpr int kRetencionSerie = 1000; // ms S must be held for the next series

    // timRot: the screen's press-and-hold timer, which the S hold shares.
    TeclasOperativa(NucleoOperativa& nucleo, PantallaTeclas& pantalla, trebuc::ClockTimer& timRot);

    // A key pressed; repeticion: the keyboard's own repeat of a held key.
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift, bool repeticion = false);
    // A key released.
    void Form_KeyUp(int16_t KeyCode, int16_t Shift, bool repeticion = false);

    // S is held down.
    bool TeclaSerie = false;

    // A digit or function key standing for platform p: selects it while one is being chosen,
    // else gives it a panel (takes it away with any modifier).
    void TeclaPlataforma(int16_t p, int16_t Shift);
    // The chooser now, among the entry platforms; none chosen leaves phase 2.
    void ElegirAhora();
    // The entries button: the only entry platform, else the chooser.
    void Entradas();
    // The switch of platform p: its panel given or taken while the screen is free.
    void ConmutarPanel(int16_t p);
    // The only entry platform selected (or the only one with a panel); otherwise phase 1 for
    // one second. True when one was selected.
    bool ElegirEntradaAutomatica();
    // The manual weight box shown, its idle time from 0.
    void AbrirPesoManual();

private:
    void TeclaEsc(int16_t& KeyCode);
    void TeclaFuncion(int16_t& KeyCode, int16_t Shift);
    void FinRetencion();
    bool Libre() const;

    NucleoOperativa& m_n;
    PantallaTeclas& m_p;
    trebuc::ClockTimer& m_timRot;
};

// Colour of the live weight: the weight hidden (a blink), a typed weight, or the usual one.
enum class ColorPeso { Oculto, Manual, Normal };
ColorPeso ColorPesoA(bool oculto, bool pesoManual);
