// The weighing from the captured weight on: the entry's transit written, the exit's shares
// numbered and written, the tickets waited for, the reprint. Every commit sends the export
// lines it made; an operation that cannot be written is rolled back whole and ends once.
#include "data/basedatos.h"
#include "devices/plataforma.h"
#include "operation/nucleooperativa.h"
#include "operation/registroentrada.h"
#include "operation/ticketoperacion.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <cmath>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

bool esEntrada(int16_t tipo) {
    return tipo == TipoOperacion::EntradaTara || tipo == TipoOperacion::EntradaCarga;
}
bool esSalida(int16_t tipo) {
    return tipo == TipoOperacion::Salida || tipo == TipoOperacion::SalidaSolicitada;
}
double numero(const Variant& v) {
    return v.isNumeric() ? v.toDouble() : 0;
}
int32_t entero(const Variant& v) {
    return static_cast<int32_t>(std::lround(numero(v)));
}
bool escrita(const Variant& v) {
    return v.type() == Variant::Type::Boolean && v.toBool();
}
QString texto(double n) {
    return QString::number(n, 'g', 15);
}

} // namespace

bool NucleoOperativa::ConfirmarYEntregar() {
    try {
        ConfirmarOperacion();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return false;
    }
    // Committed: the weighing is done whatever the delivery meets. A line the engine kept
    // from the file stays in the outbox for the next delivery.
    try {
        EntregarExportaciones();
    } catch (const trebuc::VbError&) {
        if (PeticionExterna == 0)
            MensajeModal(Literal::ObtenerTexto(33), Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar),
                         Variant(" "));
    }
    return true;
}

void NucleoOperativa::FalloRegistro(const QString& mensaje) {
    const int16_t p = PlataformaEnOperacion;
    // the rollback takes the rows this operation added: nothing is deleted by hand
    Almacen.CerrarPesadas();
    DescartarOperacion(p, FaseProgreso::Cancelada, mensaje);
}

void NucleoOperativa::TrasCaptura() {
    const int16_t p = PlataformaEnOperacion;
    BuffPes& b = PesadaActual;
    if (esEntrada(OperacionEnCurso)) {
        RegistroEntrada entrada(*this);
        if (!entrada.PrepararEntrada(OperacionEnCurso == TipoOperacion::EntradaTara, b)) {
            FalloRegistro(QString());
            return;
        }
        if (ImprimirTicket) {
            m_eventos.Progreso(p, FaseProgreso::Ticket, QString());
            QString error;
            if (!TicketOperacion(*this).ImprimirTicketEntrada(b, error) && !error.isEmpty()) {
                AvisoPlataforma(error);
                FalloRegistro(error);
                return;
            }
            FaseOperacion = Fase::EsperandoImpresion;
            EsperarSegundos(General().TiempoImprimir);
            return;
        }
        if (!entrada.GrabarTransito(b) || !ConfirmarYEntregar()) {
            FalloRegistro(QString());
            return;
        }
        m_vista.RefrescarTransitos();
        m_vista.RefrescarBotonera();
        NumeroNuevo = true;
        FaseOperacion = Fase::EsperandoDespeje;
        m_eventos.Progreso(p, FaseProgreso::Registrado, QString());
    } else if (esSalida(OperacionEnCurso)) {
        dao::Recordset rs = Almacen.RecordsetTransito();
        if (rs.isNothing() || rs.Eof()) {
            FalloRegistro(QString());
            return;
        }
        CargarBufferSalida(rs, b, false);
        rs.Close();
        PesoPendiente = Variant(numero(b.Neto2));
        PorcentajePendiente = Variant(100.0);
        NumeroNuevo = true;
        FaseOperacion = EditorAlPesar() ? Fase::EditandoMedianerias : Fase::RegistrandoSalida;
        if (FaseOperacion == Fase::RegistrandoSalida && General().Medianeria >= 1) {
            // a share whose boxes hold no weight takes what was weighed, as after the editor;
            // the net never changed them while the operation ran
            if (ValorNumerico(Pantalla.Texto(Campo::PorCto)) == 0)
                Pantalla.setTexto(Campo::PorCto, texto(numero(PorcentajePendiente)));
            if (ValorNumerico(Pantalla.Texto(Campo::Parcial)) == 0)
                Pantalla.setTexto(Campo::Parcial, texto(numero(PesoPendiente)));
        }
    }
}

void NucleoOperativa::ReanudarSalida() {
    dao::Recordset rs = Almacen.RecordsetTransito();
    if (rs.isNothing() || rs.Eof()) {
        FalloRegistro(QString());
        return;
    }
    CargarBufferSalida(rs, PesadaActual, false);
    rs.Close();
    // the number of the earlier shares may belong to another vehicle by now
    NumeroNuevo = true;
    FaseOperacion = EditorAlPesar() ? Fase::EditandoMedianerias : Fase::RegistrandoSalida;
}

bool NucleoOperativa::EditorAlPesar() const {
    // nobody stands at the screen for an outside request: its shares are the screen's boxes
    return General().Medianeria >= 1 && Pantalla.OpMed && PeticionExterna == 0;
}

void NucleoOperativa::AvanzarRegistro() {
    const int16_t p = PlataformaEnOperacion;
    const ConfigGeneral& g = General();
    switch (FaseOperacion) {
    case Fase::RegistrandoSalida: {
        // a share that reaches here with no weight of its own (no editor) takes what is
        // pending: never a share of 0 kg
        const bool sinPeso = ValorNumerico(Pantalla.Texto(Campo::Parcial)) <= 0;
        if (g.Medianeria >= 1 && sinPeso && numero(PesoPendiente) > 0) {
            Pantalla.setTexto(Campo::Parcial, texto(numero(PesoPendiente)));
            if (ValorNumerico(Pantalla.Texto(Campo::PorCto)) == 0)
                Pantalla.setTexto(Campo::PorCto, texto(numero(PorcentajePendiente)));
        }
        const bool nuevo = g.Medianeria == 0 || NumeroNuevo || g.IncrementarPartida;
        NumeroNuevo = false;
        if (!RegistrarMedia(PesadaActual, nuevo)) {
            FalloRegistro(QString());
            return;
        }
        if (ImprimirTicket) {
            m_eventos.Progreso(p, FaseProgreso::Ticket, QString());
            QString error;
            if (!TicketOperacion(*this).ImprimirTicketSalida(PesadaActual, error) && !error.isEmpty()) {
                AvisoPlataforma(error);
                FalloRegistro(error);
                return;
            }
            FaseOperacion = Fase::EsperandoImpresion;
            EsperarSegundos(g.TiempoImprimir);
            return;
        }
        CompletarSalida();
        break;
    }
    case Fase::EditandoMedianerias:
        EditarMedianerias();
        break;
    case Fase::EsperandoImpresion: {
        PlataformaOperativa* pl = plataforma();
        if (!pl) return;
        const int16_t r = pl->ResultImp();
        if (r == FaseImpresion::Impreso) {
            PararEspera();
            if (esEntrada(OperacionEnCurso)) {
                RegistroEntrada entrada(*this);
                if (!entrada.GrabarTransito(PesadaActual) || !ConfirmarYEntregar()) {
                    FalloRegistro(QString());
                    return;
                }
                m_vista.RefrescarTransitos();
                m_vista.RefrescarBotonera();
                FaseOperacion = Fase::EsperandoDespeje;
                m_eventos.Progreso(p, FaseProgreso::Registrado, QString());
            } else if (esSalida(OperacionEnCurso)) {
                CompletarSalida();
            }
        } else if (r == FaseImpresion::FalloEntrada || r == FaseImpresion::FalloSalida) {
            PararEspera();
            QString msg = Literal::ObtenerTexto(24);
            AbandonarOperacion(msg, FaseProgreso::SinTicket);
        }
        break;
    }
    default:
        break;
    }
}

void NucleoOperativa::CompletarSalida() {
    const int16_t p = PlataformaEnOperacion;
    QString error;
    if (!RegistrarSalida(PesadaActual, error)) {
        AvisoPlataforma(error);
        FalloRegistro(error);
        return;
    }
    if (!ConfirmarYEntregar()) {
        FalloRegistro(QString());
        return;
    }
    m_vista.RefrescarTransitos();
    m_vista.RefrescarBotonera();
    if (numero(PesoPendiente) > 0) {
        try {
            Almacen.InicioTransaccion();
        } catch (const trebuc::VbError& e) {
            // the share is committed: what is pending stays in its transit
            MostrarErrorBaseDatos(e);
            FalloRegistro(QString());
            return;
        }
        FaseOperacion = SiguienteMedia() ? Fase::RegistrandoSalida : Fase::EditandoMedianerias;
        return;
    }
    VaciarBuffer();
    PorcentajePendiente = Variant();
    PesoPendiente = Variant();
    FaseOperacion = Fase::EsperandoDespeje;
    m_eventos.Progreso(p, FaseProgreso::Registrado, QString());
}

void NucleoOperativa::EditarMedianerias() {
    FilaMedianeria = 0;
    while (FilaMedianeria < NMedia() && escrita(Media(FilaMedianeria, 4)))
        ++FilaMedianeria;
    int16_t ix = FilaMedianeria;
    // An outside request never waits on the editor at the office: what is still to share stays
    // with its transit, as when the editor is cancelled.
    const bool ok =
        PeticionExterna == 0 && m_vista.EditarMedias(Medias, ix, entero(PesoPendiente), PorcentajePendiente,
                                                     entero(PesadaActual.Neto2));
    if (ok) {
        // an editor left with no row at all has given no share to write
        if (NMedia() == 0) return;
        FilaMedianeria = 0;
        int16_t vueltas = 0;
        while (escrita(Media(FilaMedianeria, 4)) && vueltas < 2)
            AvanzarMedia(vueltas);
        if (escrita(Media(FilaMedianeria, 4))) return;
        MostrarMedia();
        if (ValorNumerico(Pantalla.Texto(Campo::PorCto)) == 0)
            Pantalla.setTexto(Campo::PorCto, texto(numero(PorcentajePendiente)));
        if (ValorNumerico(Pantalla.Texto(Campo::Parcial)) == 0)
            Pantalla.setTexto(Campo::Parcial, texto(numero(PesoPendiente)));
        FaseOperacion = Fase::RegistrandoSalida;
        return;
    }
    if (PeticionExterna == 0) {
        const QString msg = Literal::ObtenerTexto(25) + Literal::ObtenerTexto(26) + Literal::ObtenerTexto(27);
        if (MensajeModal(msg, Variant(BotonesMensaje::Stop + BotonesMensaje::AceptarCancelar),
                         Variant(" ")) != RespuestaMensaje::Aceptar)
            return;
    }
    // nothing was written since the last share's commit
    DeshacerOperacion();
    PorcentajePendiente = Variant();
    PesoPendiente = Variant();
    FaseOperacion = Fase::Finalizando;
}

