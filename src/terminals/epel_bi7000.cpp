#include "terminals/epel_bi7000.h"

#include "devices/codigoresultado.h"
#include "terminals/tramabi7000.h"

#include <utility>

using trebuc::Variant;

namespace {
const Variant kSinFin;
const Variant kFinETX{int16_t(TramaBI7000::ETX)};
} // namespace

epel_BI7000::epel_BI7000(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : IndicadorEnLinea(reserva), m_reloj(clock ? clock : &trebuc::Clock::current()), m_sinLinea(m_reloj) {}

epel_BI7000::~epel_BI7000() {
    m_sinLinea.stop();
}

void epel_BI7000::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        if (m_enlace != Parada) {
            FreeRun(false);
        } else {
            m_estado = Parado;
            abandonarPeticiones(CodigoResultado::CanalNoDisponible);
        }
        return;
    }
    activar(nb);
    m_duenoRenglon.set(nullptr);
    m_duenoFin.set(nullptr);
    m_duenoResultado.set(nullptr);
    m_esperaResultado = false;
    m_sondeoPeso = TramaBI7000::ComponerTrama(QChar(u'$'));
    m_direccion = TramaBI7000::CaracterDireccion(m_cfg.Direccion);
    m_estacion = EstacionPoste::Estado{};
    m_lecturaValida = false;
    m_pendiente.fill(0);
    m_enCurso = Ninguna;
}

void epel_BI7000::FreeRun(bool start) {
    if (!start) {
        m_parar = true;
        pedirParada();
        return;
    }
    m_parar = false;
    if (m_enlace != Parada) {
        // a cycle is under way and goes on; its end starts the next one
        m_estado = Sondeando;
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    preguntarDireccion(true);
}

void epel_BI7000::preguntarDireccion(bool cerrar) {
    if (cerrar) linea()->CerrarProtocolo(this);
    const Variant fin(trebuc::VariantList{Variant(int16_t(160 + m_cfg.Direccion)), kFinETX});
    linea()->Pregunta2(m_direccion, m_cfg.TimeOut, 0, fin, this);
    m_enlace = Direccionado;
}

// ---- requests ------------------------------------------------------------------------------

void epel_BI7000::ImprimLin(int16_t, const QString& s, ControladorImpresora* amo) {
    m_duenoRenglon.set(amo);
    m_tramas[Renglon] = TramaBI7000::ComponerTrama(QChar(u'L'), s);
    m_pendiente[Renglon] = 1;
    sinLineaQueConteste();
}

void epel_BI7000::ConfirmarImpresion(ControladorImpresora* amo) {
    // the station's own check (no owner) does not take the place of a printer waiting for it
    if (amo || !m_duenoFin.get()) m_duenoFin.set(amo);
    m_tramas[FinTicket] = TramaBI7000::ComponerTrama(QChar(u'L'), QStringLiteral("M") + QChar(char16_t(23)));
    m_pendiente[FinTicket] = 1;
    sinLineaQueConteste();
}

// Without a line no cycle will ever send the request: its printer hears it at once (never
// inside the request itself).
void epel_BI7000::sinLineaQueConteste() {
    if (linea() || m_terminado) return;
    m_sinLinea.start(0, [this] { abandonarPeticiones(CodigoResultado::CanalNoDisponible); });
}

Variant epel_BI7000::Recocinado(const Variant& otr) {
    return TramaBI7000::Recocinado(otr);
}

void epel_BI7000::Display(const QString& dsp1, const QString& dsp2) {
    const QString a = dsp1.left(TramaBI7000::kLargoLinea).leftJustified(TramaBI7000::kLargoLinea, u' ');
    const QString b = dsp2.left(TramaBI7000::kLargoLinea).leftJustified(TramaBI7000::kLargoLinea, u' ');
    if (a == m_mostrada1 && b == m_mostrada2) return;
    m_mostrada1 = a;
    m_mostrada2 = b;
    m_tramas[Visor] = TramaBI7000::ComponerTrama(QChar(u'D'), a + b);
    if (m_pendiente[Visor] == 0) m_pendiente[Visor] = 1;
}

Variant epel_BI7000::Peso() const {
    return m_lecturaValida ? Variant(m_peso) : Variant::null();
}

// ---- the poll cycle ------------------------------------------------------------------------

void epel_BI7000::Respuesta2(const QString& rx, int16_t res) {
    if (!linea() || m_enlace == Parada) return;
    int16_t error = -1;   // RefresError to report
    bool lectura = false; // a weight was read
    bool sigue = false;   // the cycle asked again
    switch (m_enlace) {
    case Direccionado:
        if (res != CodigoResultado::Correcto)
            error = res;
        else
            sigue = direccionContestada(rx, error);
        break;
    case PesoPedido:
        if (res != CodigoResultado::Correcto)
            error = res;
        else
            sigue = pesoContestado(rx, error, lectura);
        break;
    case Peticion:
        sigue = peticionContestada(rx, res, error);
        break;
    default: // the acknowledgement went: the cycle is over
        break;
    }
    if (!sigue) finCiclo();
    if (m_terminado) return;
    if (error >= 0) {
        informarError(error);
        m_lecturaValida = false;
        m_sinRespuesta = true;
    } else if (lectura) {
        if (std::exchange(m_sinRespuesta, false)) {
            // it may have been switched off or restarted: its display is sent again
            m_mostrada1.clear();
            m_mostrada2.clear();
        }
        informarLectura(m_lectura);
    }
    if (m_amo && m_lecturaValida) LogicaPuesto();
}

bool epel_BI7000::direccionContestada(const QString& rx, int16_t& error) {
    if (!rx.isEmpty() && rx.back() == m_direccion) {
        // the terminal has nothing to say: a waiting request goes, else the weight is asked
        for (const Tipo t : {Visor, Renglon, FinTicket}) {
            if (m_pendiente[t] != 1) continue;
            m_pendiente[t] = 2;
            m_enCurso = t;
            m_tramaEnCurso = m_tramas[t];
            m_reintentos = 0;
            linea()->MismaPreg2(m_tramas[t], m_cfg.TimeOut, 1, kSinFin, this);
            m_enlace = Peticion;
            return true;
        }
        linea()->MismaPreg2(m_sondeoPeso, m_cfg.TimeOut, 0, kFinETX, this);
        m_enlace = PesoPedido;
        return true;
    }
    const std::optional<TramaBI7000::Trama> t = TramaBI7000::LeerTrama(rx);
    if (!t) {
        error = CodigoResultado::RespuestaInvalida;
        return false;
    }
    if (t->codigo == u'A') {
        m_tarjeta = t->datos;
    } else if (t->codigo == u'B') {
        if (t->datos == QLatin1String("S")) {
            m_impresionFallida = false;
            finConfirmacion(CodigoResultado::Correcto);
        } else if (t->datos == QLatin1String("N")) {
            m_impresionFallida = true;
            finConfirmacion(CodigoResultado::ImpresionFallida);
        }
    }
    acusar();
    return true;
}

bool epel_BI7000::pesoContestado(const QString& rx, int16_t& error, bool& lectura) {
    const std::optional<TramaBI7000::Trama> t = TramaBI7000::LeerTrama(rx);
    if (!t) {
        // a terminal sending garbage must not leave its last weight standing as current
        error = CodigoResultado::RespuestaInvalida;
        return false;
    }
    if (t->codigo == u'T') {
        m_lectura = TramaBI7000::LeerPeso(t->datos);
        m_peso = m_lectura.Peso;
        m_estable = m_lectura.Estable;
        m_lecturaValida = true;
        lectura = true;
    }
    acusar();
    return true;
}

void epel_BI7000::acusar() {
    linea()->MismaPreg2(QString(QChar(TramaBI7000::ACK)), 0, 0, kSinFin, this);
    m_enlace = Acusado;
}

bool epel_BI7000::peticionContestada(const QString& rx, int16_t res, int16_t& error) {
    if (res == CodigoResultado::Correcto && rx.endsWith(QChar(TramaBI7000::ACK))) {
        finPeticion(CodigoResultado::Correcto);
        return false;
    }
    if (res != CodigoResultado::Correcto) error = res;
    if (m_parar) {
        // stopping: the request waits for the next start
        if (m_enCurso != Ninguna) m_pendiente[m_enCurso] = 1;
        m_enCurso = Ninguna;
        return false;
    }
    if (++m_reintentos < kEnvios) {
        linea()->MismaPreg2(m_tramaEnCurso, m_cfg.TmOut_2, 1, kSinFin, this);
        return true;
    }
    const int16_t codigo = res != CodigoResultado::Correcto ? res : CodigoResultado::RespuestaInvalida;
    error = codigo;
    finPeticion(codigo);
    return false;
}

void epel_BI7000::finPeticion(int16_t codigo) {
    const Tipo t = m_enCurso;
    m_enCurso = Ninguna;
    if (t == Ninguna) return;
    // lines asked for while the former ones were on their way go next
    m_pendiente[t] = m_tramas[t] != m_tramaEnCurso ? 1 : 0;
    if (t == Visor && codigo != CodigoResultado::Correcto && m_pendiente[t] == 0) {
        // lines the terminal did not take go again at the next request, even the same ones
        m_mostrada1.clear();
        m_mostrada2.clear();
    }
    if (t == Renglon) {
        if (ControladorImpresora* amo = m_duenoRenglon.tomar()) amo->Respuesta1(QString(), codigo);
    } else if (t == FinTicket) {
        // the print result that follows belongs to this end of ticket's printer (one asked for
        // again meanwhile keeps its own); the station's own check does not take the place of a
        // printer whose result is still due
        ControladorImpresora* amo = m_duenoFin.get();
        if (m_pendiente[FinTicket] == 0) m_duenoFin.set(nullptr);
        if (amo || !m_esperaResultado) m_duenoResultado.set(amo);
        m_esperaResultado = true;
        // no print result will come for an end of ticket the terminal never took
        if (codigo != CodigoResultado::Correcto) finConfirmacion(codigo);
    }
}

void epel_BI7000::finConfirmacion(int16_t codigo) {
    // a print result told again (its acknowledgement lost) or never asked for reaches nobody
    if (!std::exchange(m_esperaResultado, false)) return;
    if (ControladorImpresora* amo = m_duenoResultado.tomar()) amo->ImpresionConfirmada(codigo);
}

void epel_BI7000::finCiclo() {
    linea()->CerrarProtocolo(this);
    if (!m_parar) {
        preguntarDireccion(false);
        return;
    }
    m_enlace = Parada;
    m_estado = Parado;
    if (m_enCurso != Ninguna) m_pendiente[m_enCurso] = 1;
    m_enCurso = Ninguna;
    if (m_terminado) {
        linea()->SuprimirPendientes(this);
        abandonarPeticiones(CodigoResultado::CanalNoDisponible);
    }
}

void epel_BI7000::abandonarPeticiones(int16_t codigo) {
    m_sinLinea.stop();
    ControladorImpresora* renglon = m_pendiente[Renglon] != 0 ? m_duenoRenglon.tomar() : nullptr;
    ControladorImpresora* fin = m_pendiente[FinTicket] != 0 ? m_duenoFin.tomar() : nullptr;
    ControladorImpresora* resultado = std::exchange(m_esperaResultado, false) ? m_duenoResultado.tomar() : nullptr;
    m_pendiente.fill(0);
    m_enCurso = Ninguna;
    // each printer hears once: an answer may start its next ticket
    if (renglon) renglon->Respuesta1(QString(), codigo);
    if (fin && fin != renglon) fin->ImpresionConfirmada(codigo);
    if (resultado && resultado != renglon && resultado != fin) resultado->ImpresionConfirmada(codigo);
}

// ---- the station ---------------------------------------------------------------------------

void epel_BI7000::LogicaPuesto() {
    using namespace EstacionPoste;
    const Lectura l{m_peso, m_estable, m_tarjeta, m_reloj->nowMs()};
    const Paso p = Avanzar(m_estacion, l, m_impresionFallida, m_amo.get());
    // a ticket still on its way gets its own print result, and its printer must hear that
    const bool impresionEnCurso = m_pendiente[Renglon] != 0 || m_pendiente[FinTicket] != 0;
    if (p.confirmar && !impresionEnCurso) ConfirmarImpresion(nullptr);
    const Pantalla pantalla = Mostrar(m_estacion, m_estable, m_cfg.DisplayReposo1, m_cfg.DisplayReposo2);
    if (pantalla.resetTarjeta) m_tarjeta.clear(); // the terminal keeps no card to reset
    if (pantalla.lineas) Display(pantalla.lineas->first, pantalla.lineas->second);
}

void epel_BI7000::AmoForm_Progreso(int16_t id, const QString& msg) {
    if (const auto e = EstacionPoste::Progreso(m_estacion, id, msg, m_reloj->nowMs())) m_estacion = *e;
}

void epel_BI7000::AmoForm_PermisoParaVerificar(int16_t, int16_t& ok) {
    EstacionPoste::PermisoParaVerificar(m_estacion, m_cfg.Desatendido, ok, m_reloj->nowMs());
}

void epel_BI7000::AmoForm_PermisoManiobra(int16_t, datManiobra&, int16_t& ok) {
    ok = m_cfg.Desatendido > 0 ? RespuestaPermiso::Concedido : RespuestaPermiso::Denegado;
}
