/*
 * Turns key presses, key releases and switch clicks of the operating screen into calls on the
 * operation core or on the screen. Form_KeyDown tries its cases in a fixed order and hands Esc and
 * F1 to F8 to methods of their own; what a key does depends on the core's phase, on the platform
 * in operation and on Libre. TeclaSerie and the shared timer tie three calls together: the press
 * of S starts the hold, then either Form_KeyUp drops it or FinRetencion completes it.
 */
#include "operation/teclasoperativa.h"

#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/general.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

TeclasOperativa::TeclasOperativa(NucleoOperativa& nucleo, PantallaTeclas& pantalla,
                                 trebuc::ClockTimer& timRot)
    : m_n(nucleo), m_p(pantalla), m_timRot(timRot) {}

bool TeclasOperativa::Libre() const {
    return !m_n.Ocupada() && m_n.OperacionEnCurso == 0;
}

void TeclasOperativa::Form_KeyDown(int16_t& KeyCode, int16_t Shift, bool repeticion) {
    const int16_t ultima = UltimaPlataforma();
    // The tests read this copy, because KeyCode itself is set to 0 along the way to mark the key
    // as consumed.
    const int16_t k = KeyCode;
    if (k == kEsc) {
        TeclaEsc(KeyCode);
        return;
    }
    if (k == kMasTeclado || k == kMas) {
        KeyCode = 0;
        m_p.AccesoPortal();
        return;
    }
    // With three platforms ultima is 2, so 49 to 51 and 97 to 99 pass, and key 51 gives platform
    // 51 - 49 = 2. With ultima at -1 both ranges are empty. While the screen is not free the digit
    // falls through unconsumed, so a field can take it.
    const bool digito =
        (k >= kDigito1 && k <= kDigito1 + ultima) || (k >= kTeclado1 && k <= kTeclado1 + ultima);
    if (digito && Libre()) {
        KeyCode = 0;
        TeclaPlataforma(static_cast<int16_t>(k - (k >= kTeclado1 ? kTeclado1 : kDigito1)), Shift);
        return;
    }
    if (k >= kF1 && k <= kF8) {
        TeclaFuncion(KeyCode, Shift);
        return;
    }
    if (k == kE) {
        if (m_n.OperacionEnCurso != 0 || ultima < 0 || m_n.Ocupada() || m_n.TestigoVisible ||
            EsVersionServicio())
            return;
        KeyCode = 0;
        // E first tries the automatic choice; pressed again while a platform is being chosen, it
        // goes straight to the chooser.
        if (m_n.FaseOperacion != Fase::EligiendoPlataforma)
            ElegirEntradaAutomatica();
        else
            ElegirAhora();
        return;
    }
    if (k == kR || k == kT || k == kV) {
        const PantallaTeclas::Boton b = k == kR   ? PantallaTeclas::RepeTik
                                        : k == kT ? PantallaTeclas::Trans
                                                  : PantallaTeclas::TarasMe;
        if (!m_p.BotonVisible(b)) return;
        if (b != PantallaTeclas::RepeTik && Shift != 0) return;
        if (b == PantallaTeclas::TarasMe && EsVersionServicio()) return;
        // with a platform selected the letter is for the data fields; the lists refuse then
        if (!m_n.Ocupada()) KeyCode = 0;
        m_p.PulsarBoton(b);
        return;
    }
    if (k == kS) {
        if (m_n.Ocupada() || Shift != 0) return;
        KeyCode = 0;
        // the keyboard's own repeat of a held S would start the hold again
        if (repeticion) return;
        TeclaSerie = true;
        m_timRot.start(kRetencionSerie, [this] { FinRetencion(); });
        return;
    }
    if (k == kIntro) {
        // Enter selects platform 0 when it is the sole one (ultima 0); otherwise the key goes on
        // to the control.
        if (ultima != 0 || m_n.Ocupada()) return;
        KeyCode = 0;
        m_n.SeleccionarPlataforma(0, false);
        return;
    }
    if (k >= kIzquierda && k <= kAbajo) {
        // Left and right pass a step of 0, and hecho tells whether the core took the key.
        const int16_t paso = k == kArriba ? 1 : k == kAbajo ? -1 : 0;
        bool hecho = false;
        m_n.MermaPorTeclado(Shift, paso, hecho);
        if (hecho) KeyCode = 0;
    }
}

// Each press undoes one thing, the first that applies. With the manual weight box open, Esc
// empties and hides it and leaves the operation alone; the next Esc finds it hidden and cancels.
void TeclasOperativa::TeclaEsc(int16_t& KeyCode) {
    DatosPantalla& d = m_n.Pantalla;
    if (m_n.TestigoVisible) {
        if (!m_n.Paneles.DatosVisibles) return;
        KeyCode = 0;
        m_n.RetirarTestigo();
        m_p.TestigoRetirado();
    } else if (m_n.FaseOperacion == Fase::EsperandoDespeje) {
        KeyCode = 0;
        m_n.FaseOperacion = Fase::Finalizando;
    } else if (!d.Visible(Campo::Pes)) {
        if (m_n.PlataformaEnOperacion < 0) return;
        KeyCode = 0;
        m_n.Cancela();
    } else {
        KeyCode = 0;
        d.setTexto(Campo::Pes, QString());
        d.setVisible(Campo::Pes, false);
    }
}

void TeclasOperativa::TeclaFuncion(int16_t& KeyCode, int16_t Shift) {
    const int16_t f = static_cast<int16_t>(KeyCode - kF1);
    // With no platform in operation the function keys stand for platforms: F1 (112) gives index 0.
    if (m_n.PlataformaEnOperacion < 0) {
        if (f > UltimaPlataforma()) return;
        KeyCode = 0;
        TeclaPlataforma(f, Shift);
        return;
    }
    if (Shift != 0) {
        // The setting counts function keys from 1 and f from 0: F3 is 114, f is 2, and it matches
        // a setting of 3. The modifier mask must be equal, not merely contain the setting.
        if (f + 1 != General().FuncionControlManual || Shift != General().TeclasControlManual) return;
        KeyCode = 0;
        AbrirPesoManual();
        return;
    }
    const DatosPantalla& d = m_n.Pantalla;
    // as the button: not while the column is off (its panel still on the way)
    const auto usable = [&](Campo c) {
        return d.Visible(c) && d.Habilitado(c) && m_n.Paneles.BotoneraHabilitada;
    };
    // Keys without a case here, such as F3, stay unconsumed.
    switch (f) {
    case 0:
    case 1:
    case 3: {
        const Campo c = f == 0 ? Campo::EntraTara : f == 1 ? Campo::EntraCarga : Campo::Salida;
        if (!usable(c)) return;
        KeyCode = 0;
        m_n.ArranqueManual(f == 0   ? TipoOperacion::EntradaTara
                           : f == 1 ? TipoOperacion::EntradaCarga
                                    : TipoOperacion::Salida);
        return;
    }
    case 5:
        if (!d.Visible(Campo::Escena)) return;
        KeyCode = 0;
        m_n.Pantalla.EntradaCargada = !m_n.Pantalla.EntradaCargada;
        m_p.EscenaCambiada();
        return;
    default:
        return;
    }
}

void TeclasOperativa::Form_KeyUp(int16_t KeyCode, int16_t, bool repeticion) {
    // a held key repeats as release and press: only the real release ends the hold
    if (KeyCode != kS || repeticion) return;
    // Without a hold of S the timer may be timing another press, so it must not be stopped here.
    if (!TeclaSerie) return;
    m_timRot.stop();
    TeclaSerie = false;
}

void TeclasOperativa::FinRetencion() {
    m_timRot.stop();
    if (!TeclaSerie) return;
    // Cleared before the series changes, so that the release of S that follows finds no hold and
    // leaves the shared timer alone.
    TeclaSerie = false;
    // a platform taken meanwhile keeps its series: the switch would cancel its operation
    if (!Libre()) return;
    m_p.SiguienteSerie();
}

void TeclasOperativa::TeclaPlataforma(int16_t p, int16_t Shift) {
    if (m_n.FaseOperacion == Fase::EligiendoPlataforma) {
        // The countdown of the choice ends before the selection, so it cannot run out on a
        // platform already taken. Modifiers make no difference in this phase.
        m_n.PararEspera();
        m_n.SeleccionarPlataforma(p, false);
    } else if (Shift == 0) {
        m_n.CrearPanel(p);
    } else {
        m_n.QuitarPanel(p);
    }
}

void TeclasOperativa::ElegirAhora() {
    m_n.PararEspera();
    const int16_t p = m_p.ElegirPlataforma(m_n.PlataformasParaEntrada());
    if (p < 0)
        m_n.FaseOperacion = Fase::Preparada;
    else
        m_n.SeleccionarPlataforma(p, false);
}

void TeclasOperativa::Entradas() {
    if (ElegirEntradaAutomatica()) return;
    m_n.PararEspera();
    const int16_t p = m_p.ElegirPlataforma(m_n.PlataformasParaEntrada());
    if (p >= 0)
        m_n.PedirPlataforma(p);
    else if (m_n.FaseOperacion == Fase::EligiendoPlataforma)
        // with its countdown stopped the choice would never end: digits would keep selecting
        m_n.FaseOperacion = Fase::SinPlataforma;
}

void TeclasOperativa::ConmutarPanel(int16_t p) {
    if (!Libre()) {
        // the switch shows the panel as it still is
        m_n.Paneles.avisar(-1);
        return;
    }
    // The core's own state decides between giving and taking the panel, not the position of the
    // switch.
    if (m_n.TienePanel(p))
        m_n.QuitarPanel(p);
    else if (!m_n.CrearPanel(p))
        m_n.Paneles.avisar(-1);
}

bool TeclasOperativa::ElegirEntradaAutomatica() {
    bool ok = false;
    m_n.PlataformaAutomatica(false, ok);
    return ok;
}

void TeclasOperativa::AbrirPesoManual() {
    m_n.Pantalla.setVisible(Campo::Pes, true);
    m_n.TiempoPesoManual = 0;
    m_p.PesoManualAbierto();
}

ColorPeso ColorPesoA(bool oculto, bool pesoManual) {
    // Hidden wins over manual, so a typed weight blinks as well.
    if (oculto) return ColorPeso::Oculto;
    return pesoManual ? ColorPeso::Manual : ColorPeso::Normal;
}
