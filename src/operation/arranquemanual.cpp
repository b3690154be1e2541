// The operator's side of an operation: the starts from the buttons, a panel asking for its
// platform, the deduction keys, and the screen closing while an operation is under way.
#include "devices/plataforma.h"
#include "operation/dialogosoperativa.h"
#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <algorithm>

using trebuc::Variant;
namespace Fase = FaseOperacion;

bool NucleoOperativa::ArranqueManual(int16_t tipo) {
    const int16_t p = PlataformaEnOperacion;
    if (p < 0 || OperacionEnCurso != 0 || PlataformaReimpresion >= 0) return false;
    if (tipo != TipoOperacion::EntradaTara && tipo != TipoOperacion::EntradaCarga &&
        tipo != TipoOperacion::Salida)
        return false;
    const bool salida = tipo == TipoOperacion::Salida;
    // the start itself would refuse it after the question; nothing is asked instead
    if (salida != ModoSalida) return false;
    bool impr = ImprimirTicket;
    bool ttal = TicketTotal;
    if (!Dialogos().DecidoImpr(tipo, salida, impr, ttal)) return false;
    // the timers run while the question is open: an outside request may have started meanwhile
    if (PlataformaEnOperacion != p || OperacionEnCurso != 0 || FaseOperacion != Fase::Preparada) return false;
    ImprimirTicket = impr;
    TicketTotal = ttal;
    const QString msg = ComprobarObligatorios(!salida);
    if (!msg.isEmpty()) {
        MensajeModal(msg, Variant(BotonesMensaje::Stop), Variant(" "));
    } else if (!IniciarOperacion(tipo)) {
        // the transaction could not begin; its error has been shown
        return false;
    }
    m_eventos.Progreso(p, FaseProgreso::Inicio, msg);
    return msg.isEmpty();
}

void NucleoOperativa::PedirPlataforma(int16_t ptf) {
    if (Ocupada() || OperacionEnCurso != 0 || TestigoVisible) return;
    SeleccionarPlataforma(ptf, false);
}

void NucleoOperativa::MermaPorTeclado(int16_t Shift, int16_t paso, bool& hecho) {
    hecho = false;
    int16_t p = PlataformaEnOperacion;
    if (p < 0) {
        if (UltimaPlataforma() != 0) return;
        p = 0;
    }
    if (static_cast<size_t>(p) >= CfgPlataformas().size()) return;
    if (Shift != CfgPlataformas()[static_cast<size_t>(p)].TeclasMerma) return;
    PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(p);
    if (!pl) return;
    hecho = true;
    if (General().MermaPorMil < 0) {
        pl->MermaActiva(paso);
        return;
    }
    int16_t unidades = 0;
    if (paso != 0) {
        unidades = static_cast<int16_t>(std::clamp<int32_t>(General().MermaPorMil, 0, 999));
        if (!Dialogos().EntraMerma(unidades)) return;
    }
    pl->Mermar(static_cast<int16_t>(paso * unidades));
    General().MermaPorMil = unidades;
}

void NucleoOperativa::TerminarAlCerrar() {
    if (PlataformaEnOperacion >= 0) {
        switch (FaseOperacion) {
        case Fase::Preparada:
            Cancela();
            break;
        case Fase::EsperandoPeso:
        case Fase::RegistrandoSalida:
        case Fase::EditandoMedianerias:
        case Fase::EsperandoImpresion:
            // one press only arms the cancel
            CancelarPendiente = 1;
            Cancela();
            break;
        case Fase::EsperandoDespeje:
        case Fase::Finalizando:
            // written already: the reset the next step would do, now
            FaseOperacion = Fase::Finalizando;
            CicloOperacion();
            break;
        default:
            LiberarPlataforma(true);
            break;
        }
    } else if (PlataformaReimpresion >= 0) {
        const int16_t p = PlataformaReimpresion;
        PararEspera();
        DeshacerOperacion();
        TerminarOperacion();
        SoltarPlataformaReimpresion();
        m_eventos.Progreso(p, FaseProgreso::Cancelada, QString());
    }
    Parar();
}
