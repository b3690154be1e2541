// The core's side of the platform panels: which platform each panel shows, the objects made
// and dropped with them, the weights they publish, the blink steps, the selection's layout and
// the motion of panels and trucks.
#include "compat/trebuc/vbformat.h"
#include "devices/plataforma.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/formatos.h"
#include "startup/general.h"

#include <array>
#include <bit>
#include <cmath>
#include <vector>

using trebuc::Variant;
namespace Fase = FaseOperacion;
namespace Mov = MovimientoPaneles;

namespace {
size_t ix(int16_t i) {
    return static_cast<size_t>(i);
}
// what a panel shows for no valid weight
const QString kSinPeso = QStringLiteral("---.--- ");

// The weight text of platform p, formatted again only when the weight or the format in force
// changed since the one it last published.
QString TextoPeso(std::array<PanelesOperativa::PesoEscrito, 8>& ultimos, int16_t p, float pso) {
    // A platform outside the eight remembered ones is formatted each time and not stored.
    if (p < 0 || ix(p) >= ultimos.size()) return FormatoPeso(Variant(pso));
    PanelesOperativa::PesoEscrito& u = ultimos[ix(p)];
    // Comparing bits also finds a repeated NaN equal to itself, which a float comparison never
    // does.
    const uint32_t bits = std::bit_cast<uint32_t>(pso);
    const int16_t decimales = General().DecimalesPeso;
    const QChar decimal = trebuc::Vb::separadorDecimal(), miles = trebuc::Vb::separadorMiles();
    if (!u.valido || u.peso != bits || u.decimales != decimales || u.decimal != decimal || u.miles != miles) {
        u.texto = FormatoPeso(Variant(pso));
        u.valido = true;
        u.peso = bits;
        u.decimales = decimales;
        u.decimal = decimal;
        u.miles = miles;
    }
    return u.texto;
}
} // namespace

// Lists the platforms that have a panel and carry bit 2 or bit 4 of UsadaPara (6 is both). With
// none the result is an empty Variant, not an empty list, so a caller must tell the two apart.
Variant NucleoOperativa::PlataformasParaEntrada() const {
    trebuc::VariantList lista;
    const auto& cfg = CfgPlataformas();
    for (int16_t p = 0; p < 8 && ix(p) < cfg.size(); ++p)
        if (TienePanel(p) && (cfg[ix(p)].UsadaPara & 6)) lista.append(Variant(p));
    return lista.isEmpty() ? Variant() : Variant(lista);
}

// ---- panels given and taken ----------------------------------------------------------------------

bool NucleoOperativa::CrearPanel(int16_t ptf) {
    if (EsVersionServicio() || ptf < 0 || ptf > 7 || TienePanel(ptf)) return false;
    std::vector<int16_t> otros;
    // With VerVarias off the new platform replaces the ones shown. They are noted now but dropped
    // only once the new panel is filled, so a refusal below leaves them as they were.
    if (!General().VerVarias)
        for (int16_t p = 0; p < 8; ++p)
            if (TienePanel(p)) otros.push_back(p);
    // The free panel is sought before the platform's object is made, so there is nothing to undo
    // when all are taken.
    const int16_t i = Paneles.PanelLibre();
    if (i < 0) return false;
    // The platform held for reprinting already has its object from TomarPlataformaReimpresion;
    // making it again would double it.
    if (ptf != PlataformaReimpresion && !m_plataformas.CrearPlataforma(ptf, *this)) return false;
    PanelesOperativa::Panel& pn = Paneles.Paneles[ix(i)];
    pn = PanelesOperativa::Panel{};
    pn.plataforma = ptf;
    pn.numero = QString::number(ptf + 1);
    pn.redibujar = true;
    pn.camion = -Paneles.AnchoCamion;
    pn.camion2 = Paneles.AnchoPanel;
    // it appears where it belongs; only later moves slide
    Paneles.Destino(i, PlataformaEnOperacion, false, pn.left, pn.top);
    // Dropping a platform that has an operation under way cancels that operation, as QuitarPanel
    // does for any caller.
    for (int16_t p : otros)
        QuitarPanel(p);
    // The flag has to be up while the observer runs: it marks the switch's change as the screen's
    // own, not the operator's.
    Paneles.CambiandoInterruptor = true;
    Paneles.Interruptor[ix(ptf)] = true;
    Paneles.avisar(-1);
    Paneles.CambiandoInterruptor = false;
    Paneles.avisar(i);
    RefrescarPaneles();
    return true;
}

bool NucleoOperativa::QuitarPanel(int16_t ptf) {
    int16_t i = PanelDePlataforma(ptf);
    if (i < 0) return false;
    if (ptf == PlataformaEnOperacion) {
        if (OperacionEnCurso != 0) {
            // an operation under way is cancelled as the operator would: nothing of it stays
            Almacen.depurarRegistro();
            LiberarOperacion();
            DeshacerOperacion();
            m_eventos.Progreso(ptf, FaseProgreso::Cancelada, QString());
        } else {
            LiberarPlataforma(true);
        }
    }
    // The reprint still needs its object after the panel goes; SoltarPlataformaReimpresion drops
    // it later.
    if (ptf != PlataformaReimpresion) m_plataformas.QuitarPlataforma(ptf);
    // The index is looked up again, as the release above may have changed the panels; with none
    // left the switch is still turned off.
    i = PanelDePlataforma(ptf);
    if (i >= 0) {
        PanelesOperativa::Panel& pn = Paneles.Paneles[ix(i)];
        // The position survives the reset, so the freed panel slides to the parked place from
        // where it stands instead of jumping to (0, 0) first.
        const float left = pn.left, top = pn.top;
        pn = PanelesOperativa::Panel{};
        pn.left = left;
        pn.top = top;
        if (Paneles.PanelSaliente == i) Paneles.PanelSaliente = -1;
        Paneles.avisar(i);
    }
    Paneles.CambiandoInterruptor = true;
    Paneles.Interruptor[ix(ptf)] = false;
    Paneles.avisar(-1);
    Paneles.CambiandoInterruptor = false;
    RefrescarPaneles();
    return true;
}

// Holds a platform for reprinting, with or without a panel. One object serves both uses: it is
// made here only when no panel has made it, and it lasts until neither the panel nor the reprint
// needs it.
bool NucleoOperativa::TomarPlataformaReimpresion(int16_t ptf) {
    if (Ocupada() || ptf < 0 || ptf > UltimaPlataforma()) return false;
    if (!TienePanel(ptf) && !m_plataformas.CrearPlataforma(ptf, *this)) return false;
    PlataformaReimpresion = ptf;
    FaseOperacion = Fase::Preparada;
    return true;
}

void NucleoOperativa::SoltarPlataformaReimpresion() {
    const int16_t p = PlataformaReimpresion;
    if (p < 0) return;
    // A platform that has a panel keeps its object, since the panel goes on using it.
    if (!TienePanel(p)) m_plataformas.QuitarPlataforma(p);
    PlataformaReimpresion = -1;
    FaseOperacion = Fase::SinPlataforma;
}

// ---- what the platforms publish ------------------------------------------------------------------

void NucleoOperativa::RefresError(int16_t p, int16_t, int16_t) {
    if (!Paneles.Cargada) return;
    const int16_t i = PanelDePlataforma(p);
    if (i < 0) return;
    PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(p);
    const int16_t n = pl ? pl->errCnt() : 0;
    const int16_t tolerancia = General().ToleranciaErrores;
    PanelesOperativa::Panel& pn = Paneles.Paneles[ix(i)];
    // The bar's share is errors over tolerance: 1 error with a tolerance of 4 gives 0.25. A
    // tolerance of 0 fills the bar at the first error and avoids the division.
    const float ancho = n <= 0 ? 0.0f : tolerancia == 0 ? 1.0f : static_cast<float>(n) / tolerancia;
    bool cambio = false;
    if (pn.errores != (n > 0) || pn.anchoErrores != ancho) {
        pn.errores = n > 0;
        pn.anchoErrores = ancho;
        cambio = true;
    }
    // a failed exchange leaves the platform without a current weight: the marks go at once, so
    // a stale weight never looks stable, and once the error is latched the weight goes as well,
    // shown as no weight (dashes) as a negative reading is; the next complete cycle draws both
    if (pl && !pl->PesoVigente()) {
        if (pn.estable || pn.cero) cambio = true;
        pn.estable = pn.cero = false;
        // PonerPeso compares new marks with the platform's last published ones, which are not
        // cleared here. Without this flag a platform that comes back just as stable as before
        // would match them, and its marks would stay off.
        pn.redibujar = true;
        if (pl->cdEr() != 0) {
            if (pn.peso != kSinPeso) cambio = true;
            pn.peso = kSinPeso;
            SinPesoEnOperacion(p);
        }
    }
    if (cambio) Paneles.avisar(i);
}

// Clears what was derived from the live weight of the platform in operation. A typed weight in Pes
// takes precedence: Peso_A stays while Pes holds anything, and the nets stay while it holds a
// number.
void NucleoOperativa::SinPesoEnOperacion(int16_t p) {
    if (p != PlataformaEnOperacion) return;
    DatosPantalla& d = Pantalla;
    if (d.Vacio(Campo::Pes)) d.setTexto(Campo::Peso_A, QString());
    if (ModoSalida && !TextoNumerico(d.Texto(Campo::Pes))) {
        d.setTexto(Campo::Neto1, QString());
        d.setTexto(Campo::Neto2, QString());
        if (Paneles.VerFrVal) CalcularImportes();
    }
}

void NucleoOperativa::RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) {
    if (!Paneles.Cargada) return;
    const int16_t i = PanelDePlataforma(p);
    if (i < 0) return;
    // n replaces the weight by dashes whatever pso holds.
    const QString texto = n ? kSinPeso : TextoPeso(Paneles.PesosEscritos, p, pso);
    const bool cambio = Paneles.PonerPeso(i, texto, e, z);
    DatosPantalla& d = Pantalla;
    // While Pes holds a typed weight, Peso_A shows that one (NetosPesoManual writes it), so the
    // live reading must not overwrite it.
    if (d.Vacio(Campo::Pes) && p == PlataformaEnOperacion) d.setTexto(Campo::Peso_A, n ? QString() : texto);

    // Falling to the threshold or below rearms detection; a weight above it asks for detection
    // only while no vehicle is marked as detected.
    if (pso <= General().PesoDetectar) {
        VehiculoDetectado = false;
    } else if (!VehiculoDetectado) {
        // detection may open lists and messages: not inside the platform's own call
        m_plataformaDetectada = p;
        // Readings that arrive while the timer waits do not restart it, so a steady stream cannot
        // put detection off. They only replace the platform, and the latest one is used.
        if (!m_detectar.isActive())
            m_detectar.start(10, [this] {
                m_detectar.stop();
                const int16_t q = m_plataformaDetectada;
                // Cleared before the call, so a new reading during detection can note its platform
                // without being wiped afterwards.
                m_plataformaDetectada = -1;
                if (q >= 0) DetectarVehiculo(q);
            });
    }

    // Live nets are for exits without a typed weight; with one, NetosPesoManual works them out
    // from Pes by the same rule.
    if (ModoSalida && p == PlataformaEnOperacion && !TextoNumerico(d.Texto(Campo::Pes))) {
        if (n) {
            d.setTexto(Campo::Neto1, QString());
            d.setTexto(Campo::Neto2, QString());
        } else if (TextoNumerico(d.Texto(Campo::Peso_E))) {
            const auto pe = static_cast<float>(ValorNumerico(d.Texto(Campo::Peso_E)));
            // True when the entry weight is the lighter one, so the net is the present weight less
            // the entry's; otherwise the subtraction is turned round. Without a BtoEntTransito
            // this follows from EntradaCargada, with one from TaraEnEntrada.
            const bool directo = d.BtoEntTransito.isNull() ? !d.EntradaCargada : d.TaraEnEntrada;
            const float neto = directo ? pso - pe : pe - pso;
            const float m = General().Rendimiento >= 1 && TextoNumerico(d.Texto(Campo::txMerma))
                                ? static_cast<float>(ValorNumerico(d.Texto(Campo::txMerma)))
                                : 0.0f;
            // An entry at 12000 and a present weight of 30000 give 18000 when directo is true; a
            // shrinkage of 200 leaves 17800 in Neto2. If the entry weight is no number, both nets
            // keep their former text.
            d.setTexto(Campo::Neto1, FormatoPeso(Variant(neto)));
            d.setTexto(Campo::Neto2, FormatoPeso(Variant(neto - m)));
        }
        if (Paneles.VerFrVal) CalcularImportes();
    }
    if (cambio) Paneles.avisar(i);
}

void NucleoOperativa::AvisoUDP(bool ok, int16_t) {
    // A failure starts the blink only from "NO". When it is already blinking the label is left
    // alone, so repeated failures do not disturb the phase.
    if (ok)
        Paneles.EtiquetaUDP = QStringLiteral("NO");
    else if (Paneles.EtiquetaUDP == QLatin1String("NO"))
        Paneles.EtiquetaUDP = QStringLiteral("SÍ 1");
}

// ---- blinking ------------------------------------------------------------------------------------

void NucleoOperativa::ParpadearPeso() {
    // The live weight's colour alternates only while a weight is awaited; the view's own step runs
    // in every phase.
    if (FaseOperacion == Fase::EsperandoPeso) {
        m_vista.ColorPesoVivo(Paneles.DestelloPeso);
        Paneles.DestelloPeso = !Paneles.DestelloPeso;
    }
    m_vista.ParpadearPeso();
}

void NucleoOperativa::ParpadearAlarmas() {
    for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i) {
        PanelesOperativa::Panel& pn = Paneles.Paneles[ix(i)];
        if (pn.plataforma < 0) continue;
        PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(pn.plataforma);
        if (pl && pl->cdEr() != 0) {
            // destello is the state to draw on this step and is then inverted, so between steps it
            // holds the opposite of what was drawn last.
            if (Paneles.PonerAlarma(i, pn.destello)) Paneles.avisar(i);
            pn.destello = !pn.destello;
        } else if (!pn.destello) {
            // Once the error is gone, a false destello means the alarm colours may still be on and
            // have to be taken off. A true one means they were already off at the last step.
            if (Paneles.PonerAlarma(i, false)) Paneles.avisar(i);
        }
    }
    const QString& tag = Paneles.EtiquetaUDP;
    const int blanco = tag.indexOf(' ');
    const QString cabeza = blanco < 0 ? tag : tag.left(blanco);
    bool visible = false;
    if (cabeza == QStringLiteral("SÍ")) {
        // "SÍ 1" shows the sign and becomes "SÍ 0"; the next step hides it and restores "SÍ 1".
        // Any other head, such as "NO", leaves the sign hidden.
        const QString resto = tag.mid(blanco + 1);
        visible = resto == QLatin1String("1");
        Paneles.EtiquetaUDP = QStringLiteral("SÍ ") + (visible ? QStringLiteral("0") : QStringLiteral("1"));
    }
    if (Paneles.ErrorUDPVisible != visible) {
        Paneles.ErrorUDPVisible = visible;
        Paneles.avisar(-1);
    }
    m_vista.ParpadearAlarmas();
}

void NucleoOperativa::ParpadearDespeje() {
    if (PlataformaEnOperacion >= 0 && Paneles.PanelEnOperacion >= 0 &&
        FaseOperacion == Fase::EsperandoDespeje) {
        PanelesOperativa::Panel& pn = Paneles.Paneles[ix(Paneles.PanelEnOperacion)];
        pn.despeje = !pn.despeje;
        Paneles.avisar(Paneles.PanelEnOperacion);
    }
    m_vista.ParpadearDespeje();
}

// ---- selection layout and motion -----------------------------------------------------------------

void NucleoOperativa::DisponerModo(uint8_t uso, bool salida) {
    DatosPantalla& d = Pantalla;
    PanelesOperativa& pa = Paneles;
    const bool escena = salida && General().EntradaPorSalida;
    // The entry buttons depend on the bits of uso, 2 for EntraTara and 4 for EntraCarga, and both
    // give way to Salida in an exit.
    d.setVisible(Campo::EntraTara, (uso & 2) && !salida);
    d.setVisible(Campo::EntraCarga, (uso & 4) && !salida);
    d.setVisible(Campo::Salida, salida);
    d.setVisible(Campo::Cancela, true);
    d.setVisible(Campo::imCa, false);
    d.setVisible(Campo::imFa, false);
    d.setVisible(Campo::Escena, escena);
    // The order must match the indices of ArribaBoton and AlturaBotones.
    const Campo orden[] = {Campo::EntraTara, Campo::EntraCarga, Campo::Escena, Campo::Salida, Campo::Cancela};
    float arriba = pa.ArribaBotonera;
    for (size_t k = 0; k < std::size(orden); ++k) {
        if (!d.Visible(orden[k])) {
            pa.ArribaBoton[k] = -1;
            continue;
        }
        // Hidden buttons take no room. With a start of 0, heights of 600 and gaps of 60, an entry
        // with uso 6 puts EntraTara at 0, EntraCarga at 660 and Cancela at 1320. AlturaBotonera
        // ends at 1980, last gap included.
        pa.ArribaBoton[k] = arriba;
        arriba += pa.AlturaBotones[k] + pa.SeparacionBotones;
    }
    pa.AlturaBotonera = arriba;

    const bool merma = salida && General().Rendimiento >= 1;
    pa.VerLbBru = pa.VerLbTar = salida;
    d.setVisible(Campo::Peso_E, salida);
    pa.VerLbPeso = !salida;
    pa.PesoASobreNeto1 = !salida;
    pa.VerNto1 = salida;
    d.setVisible(Campo::Neto1, salida);
    pa.VerNto2 = pa.VerFrMer = merma;
    d.setVisible(Campo::Neto2, merma);
    pa.VerFrVal = salida && General().Valorar >= 1;

    // PanelEnOperacion must already name a panel, as it is used directly as an index.
    PanelesOperativa::Panel& pn = pa.Paneles[ix(pa.PanelEnOperacion)];
    // Both trucks go back outside the panel, so the one the mode uses drives in from its own side:
    // the entry's from the left, the exit's from the right.
    pn.camion = -pa.AnchoCamion;
    pn.camion2 = pa.AnchoPanel;
}

// Opens the data area once the selected panel is in place. Both callers test DatosVisibles first
// and it is set here, so this runs once per selection and the focus is not pulled back at each
// step.
void NucleoOperativa::LlegadaPanel() {
    PanelesOperativa& pa = Paneles;
    pa.VerOpMed = ModoSalida && General().Medianeria > 0;
    pa.DatosVisibles = true;
    if (!ModoSalida) {
        // Only an entry enables the buttons on arrival; an exit leaves their state as it was.
        pa.BotoneraHabilitada = true;
        m_vista.HabilitarBotonera(true);
        CuentaArranque = 2;
    }
    pa.avisar(-1);
    m_vista.EnfocarPrimero();
}

// Ends a departure: without PanelSaliente, Destino stops holding the panel at the operating place
// and the next step sends it away.
void NucleoOperativa::CamionFuera() {
    PanelesOperativa& pa = Paneles;
    pa.PanelSaliente = -1;
    pa.DatosVisibles = false;
    pa.BotoneraHabilitada = false;
    m_vista.HabilitarBotonera(false);
    CuentaArranque = 0;
    pa.TimVisi = General().TransitosSiempreVisible || General().VehiculosSiempreVisible;
    pa.avisar(-1);
}

void NucleoOperativa::AnimarPanel(int16_t i) {
    PanelesOperativa& pa = Paneles;
    PanelesOperativa::Panel& pn = pa.Paneles[ix(i)];
    // A reference, so the steps below move the truck of the current mode and leave the other where
    // it is.
    float& camion = ModoSalida ? pn.camion2 : pn.camion;
    bool cambio = false;
    if (i == pa.PanelSaliente) {
        camion = Mov::CamionSaliendo(camion, pa.SentidoSalida, ModoSalida);
        cambio = true;
        // The truck is gone once its left passes the panel's right edge or its whole width lies
        // beyond the left one.
        if (camion > pa.AnchoPanel || camion < -pa.AnchoCamion)
            CamionFuera();
        else
            pa.TimVisi = General().TransitosSiempreVisible || General().VehiculosSiempreVisible;
    } else if (i == pa.PanelEnOperacion) {
        const float antes = camion;
        camion = Mov::CamionLlegando(camion);
        // Each step covers a tenth of what is left, from -900 to -768 at first, and never quite
        // arrives. Moves of half a twip or less are not announced, so the redrawing stops.
        cambio = std::fabs(camion - antes) > 0.5f;
        // Acercar stops within 15 twips on each axis, inside the 45 of kLlegada, so the arrival
        // cannot be missed. The test sees the place reached by the previous step.
        if (std::fabs(pn.top - pa.ArribaOperacion) <= Mov::kLlegada && !pa.DatosVisibles) LlegadaPanel();
    }
    float x = 0, y = 0;
    // Asked for after the truck's step, so a departure that has just ended already gives the panel
    // its new destination.
    pa.Destino(i, PlataformaEnOperacion, true, x, y);
    if (Mov::Acercar(pn.left, pn.top, x, y)) cambio = true;
    if (cambio) pa.avisar(i);
}

void NucleoOperativa::AnimarPaneles() {
    if (m_animacion)
        for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i)
            AnimarPanel(i);
    m_vista.AnimarPaneles();
}

void NucleoOperativa::ColocarPanel(int16_t i) {
    PanelesOperativa& pa = Paneles;
    PanelesOperativa::Panel& pn = pa.Paneles[ix(i)];
    float& camion = ModoSalida ? pn.camion2 : pn.camion;
    if (i == pa.PanelSaliente) {
        // The same side CamionSaliendo drives towards: sentido 1 leaves to the right for an entry
        // and to the left for an exit.
        const bool aDerecha = (pa.SentidoSalida == 1) != ModoSalida;
        camion = aDerecha ? pa.AnchoPanel + 30 : -pa.AnchoCamion - 30;
        // Must come before Destino below, which would otherwise still see this panel as the
        // outgoing one.
        CamionFuera();
    } else if (i == pa.PanelEnOperacion) {
        camion = Mov::kCamionEnPanel;
        if (!pa.DatosVisibles) LlegadaPanel();
    }
    pa.Destino(i, PlataformaEnOperacion, false, pn.left, pn.top);
    pa.avisar(i);
}

void NucleoOperativa::RefrescarPaneles() {
    // Without animation no later step moves anything, so every panel is put at its final place at
    // once. With it, AnimarPaneles does the moving.
    if (!m_animacion) {
        for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i)
            ColocarPanel(i);
        ColocarTestigo();
    }
    m_vista.RefrescarPaneles();
}
