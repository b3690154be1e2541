#include "devices/plataforma.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"
#include "devices/codigoresultado.h"
#include "devices/destinoudp.h"
#include "devices/eventosplataforma.h"
#include "devices/mermaenindicador.h"
#include "devices/reservadispositivos.h"
#include "devices/rxtxudp.h"
#include "printing/mascaraticket.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <algorithm>
#include <cmath>

namespace {

bool esDispositivo(int16_t k) {
    return k >= 0 && k < 8;
}

// A device number of a list as text; -1 when it names none.
int16_t numeroDe(const QString& texto) {
    const double v = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(texto));
    return v >= 0 && v < 8 ? static_cast<int16_t>(v) : int16_t(-1);
}

QString numeroTexto(int n) {
    return QString::number(n);
}

// A printer position without a printer: not set, or an empty name.
bool sinImpresora(const trebuc::Variant& id) {
    return id.isEmpty() || (id.type() == trebuc::Variant::Type::String && id.toString().isEmpty());
}

// The line printer a printer setting names (a number, or a text that reads as one); -1 for a
// Windows printer or none.
int16_t impresoraDeLinea(const trebuc::Variant& id) {
    double v = 0;
    if (id.type() == trebuc::Variant::Type::String) {
        bool ok = false;
        v = trebuc::Vb::textoANumero(id.toString(), &ok);
        if (!ok) return -1;
    } else if (id.isNumeric() && id.type() != trebuc::Variant::Type::Boolean) {
        v = id.toDouble();
    } else {
        return -1;
    }
    const double r = trebuc::Vb::roundHalfEven(v);
    return r >= 0 && r < 8 ? static_cast<int16_t>(r) : int16_t(-1);
}

// The mask named in a platform's settings. It is a file of the program folder, never a path
// elsewhere: a name with a folder in it gets the built-in mask.
QString leerMascara(const QString& nombre) {
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char(':')))
        return trebuc::Cp1252::decode(MascaraTicketDefecto());
    return trebuc::Cp1252::decode(LeerFicheroMascara(CarpetaPrograma(), nombre));
}

} // namespace

void Plataforma::BorrarLuego::operator()(rxtxUDP* p) const {
    if (p) p->deleteLater();
}

Plataforma::Plataforma(ReservaDispositivos* reserva, trebuc::Clock* clock)
    : m_reserva(reserva ? reserva : ReservaDispositivos::actual()),
      m_clock(clock ? clock : &trebuc::Clock::current()) {
    for (int k = 0; k < kBits; ++k)
        m_bit[static_cast<size_t>(k)] = 1u << k;
}

Plataforma::~Plataforma() {
    if (m_activa) desactivar();
}

bool Plataforma::sigue(const std::weak_ptr<void>& vida, quint64 activacion) const {
    return !vida.expired() && m_activacion == activacion && m_activa;
}

// ---- activation ------------------------------------------------------------------------------

void Plataforma::WhoAmI(AmoPlataforma* amo, int16_t n, bool vivo) {
    if (!vivo) {
        // what was taken goes back even when the table has shrunk since
        if (m_activa && n == m_numero) desactivar();
        return;
    }
    if (n < 0 || n > UltimaPlataforma()) return;
    // a second activation first gives back what the first one took
    if (m_activa) desactivar();
    ++m_activacion;
    m_activa = true;
    m_numero = n;
    m_estado = EstadoPlataforma::SinActivar;
    m_amo = amo;
    m_vidaAmo = amo ? amo->lifetime() : std::weak_ptr<void>();
    m_cfg = CfgPlataformas()[static_cast<size_t>(n)];
    m_mascaraEsperada = 0;
    m_vigente = false;
    const bool servicio = EsVersionServicio();

    // indicators
    m_indicadoresTomados.clear();
    if (servicio) {
        m_numeroUDP = 0;
    } else if (m_cfg.SumaPesos.esLista()) {
        int16_t mayor = -1;
        for (int16_t k : m_cfg.SumaPesos.numeros) {
            if (!esDispositivo(k) || !m_reserva) continue; // the screens offer 0 to 7 only
            mayor = std::max(mayor, k);
            std::shared_ptr<ControladorIndicador> driver = m_reserva->ObtenerIndicador(k);
            if (!driver) continue;
            m_indicadoresTomados.push_back(k);
            m_indicadores[static_cast<size_t>(k)] = driver;
            driver->ElAmo(this);
            m_mascaraEsperada |= m_bit[static_cast<size_t>(k)];
        }
        m_numeroUDP = static_cast<int16_t>(mayor + 1);
    } else {
        m_numeroUDP = 0;
        if (m_cfg.PuertoRxUDP <= 0)
            MensajeModal(Literal::ObtenerTexto(11).replace(QStringLiteral("#P"), numeroTexto(n + 1)),
                         BotonesMensaje::Stop);
    }

    // the UDP link: receiving or sending, never both
    m_envioUDP = false;
    m_udp.reset();
    if (m_cfg.PuertoRxUDP >= 1) {
        m_udp.reset(new rxtxUDP(m_clock));
        m_udp->IniciarRx(m_numeroUDP, m_cfg.PuertoRxUDP);
        m_udp->ElAmo(this);
        m_mascaraEsperada |= m_bit[static_cast<size_t>(m_numeroUDP)];
    } else if (!m_cfg.DestinoTxUDP.isEmpty()) {
        const DestinoUDP destino = LeerDestinoUDP(m_cfg.DestinoTxUDP);
        if (destino.valido()) {
            m_udp.reset(new rxtxUDP(m_clock));
            m_udp->IniciarTx(destino.host, destino.puerto);
            m_envioUDP = true;
        }
    }

    activarImpresoras();

    // the manoeuvre
    m_maniobra.reset();
    if (m_cfg.SalidaManiobra >= 0 && m_reserva) m_maniobra = m_reserva->ObtenerManiobra(m_cfg.SalidaManiobra);

    // remote displays
    m_repetidoresTomados.clear();
    m_listaRepetidores.clear();
    if (m_cfg.Repetidores)
        for (const QString& texto : *m_cfg.Repetidores)
            m_listaRepetidores.push_back(numeroDe(texto));
    if (!servicio && m_reserva) {
        for (int16_t r : m_listaRepetidores) {
            if (!esDispositivo(r)) continue;
            std::shared_ptr<ControladorRepetidor> driver = m_reserva->ObtenerRepetidor(r);
            if (!driver) continue;
            m_repetidoresTomados.push_back(r);
            m_repetidores[static_cast<size_t>(r)] = driver;
            driver->ElAmo(this);
        }
    }

    CambiarEstado(EstadoPlataforma::Reposo);
    NuevaRondaPesos();
    m_cuentaErrores.fill(0);
    m_codigoErrores.fill(0);
    recalcularErrores();

    if (!servicio)
        for (int16_t k : m_indicadoresTomados)
            if (const auto& d = m_indicadores[static_cast<size_t>(k)]) d->FreeRun(true);
}

void Plataforma::desactivar() {
    ++m_activacion;
    m_activa = false;
    m_vigente = false;
    m_estado = EstadoPlataforma::SinActivar;
    desactivarImpresoras();
    if (m_reserva) {
        for (int16_t r : m_repetidoresTomados) {
            m_repetidores[static_cast<size_t>(r)].reset();
            m_reserva->LiberarRepetidor(r);
        }
    }
    m_repetidoresTomados.clear();
    if (m_maniobra) {
        m_maniobra->EnvioOrdenManiobra(0); // every output off
        m_maniobra.reset();
        if (m_reserva) m_reserva->LiberarManiobra(m_cfg.SalidaManiobra);
    }
    // polling stops only where no one else still reads the indicator (another platform that
    // sums it would otherwise keep showing a weight that no longer moves)
    for (int16_t k : m_indicadoresTomados) {
        const auto& d = m_indicadores[static_cast<size_t>(k)];
        if (d && m_reserva && m_reserva->UsosIndicador(k) <= 1) d->FreeRun(false);
    }
    for (int16_t k : m_indicadoresTomados) {
        m_indicadores[static_cast<size_t>(k)].reset();
        if (m_reserva) m_reserva->LiberarIndicador(k);
    }
    m_indicadoresTomados.clear();
    if (m_udp) {
        m_udp->Terminar();
        m_udp.reset();
    }
    m_envioUDP = false;
}

// ---- weights ---------------------------------------------------------------------------------

void Plataforma::NuevaRondaPesos() {
    m_mascaraPendiente = m_mascaraEsperada;
    m_suma = 0;
    m_noEstable = m_negativo = m_cero = false;
}

void Plataforma::RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) {
    if (!m_activa || ni < 0 || ni >= kBits) return;
    const uint32_t bit = m_bit[static_cast<size_t>(ni)];
    // only the first reading of each indicator in a cycle counts
    if ((m_mascaraPendiente & bit) == 0) return;
    m_suma += Pes;
    m_noEstable = m_noEstable || !e;
    m_negativo = m_negativo || n;
    m_cero = m_cero || z;
    m_mascaraPendiente &= ~bit;
    if (m_mascaraPendiente != 0) return;
    publicar();
}

void Plataforma::publicar() {
    m_cuentaErrores.fill(0);
    m_codigoErrores.fill(0);
    recalcularErrores();
    const float suma = m_suma;
    const ConfigGeneral& g = General();
    m_peso = suma;
    if (m_mermaActiva != 0 && std::fabs(suma) >= g.PesoDetectar)
        m_peso = suma + static_cast<float>(m_mermaActiva) * m_cfg.Division;
    m_esta = !m_noEstable;
    m_nega = m_negativo;
    m_zero = m_cero;
    m_vigente = true;
    NuevaRondaPesos();

    const float peso = m_peso;
    const bool esta = m_esta, nega = m_nega, zero = m_zero;
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    for (int16_t r : m_listaRepetidores)
        if (esDispositivo(r))
            if (const auto d = m_repetidores[static_cast<size_t>(r)]) d->RefrescoVisor(esta, nega, zero, peso);
    avisarAmo([&](AmoPlataforma& a) { a.RefresPlataforma(esta, nega, zero, peso, m_numero); });
    if (!sigue(vida, activacion) || !m_envioUDP || !m_udp) return;
    if (m_saltosUDP < 1) {
        const bool ok = m_udp->Enviar(esta, nega, zero, peso);
        if (!ok) m_saltosUDP = kSaltosUDP;
        avisarAmo([&](AmoPlataforma& a) { a.AvisoUDP(ok, m_numero); });
    } else {
        --m_saltosUDP;
    }
}

void Plataforma::RefresError(int16_t ni, int16_t res) {
    if (!m_activa) return;
    if (ni >= 0 && ni < kBits) {
        const size_t i = static_cast<size_t>(ni);
        const int16_t tolerancia = std::max<int16_t>(General().ToleranciaErrores, 0);
        if (res == CodigoResultado::Correcto) {
            m_cuentaErrores[i] = 0;
            m_codigoErrores[i] = 0;
        } else if (m_codigoErrores[i] == 0) {
            if (++m_cuentaErrores[i] > tolerancia) {
                m_codigoErrores[i] = res;
                m_cuentaErrores[i] = tolerancia;
                m_ultimoError = ni;
            }
        } else {
            m_codigoErrores[i] = res; // the latched code follows the newest error
            m_ultimoError = ni;
        }
        recalcularErrores();
        // what was read before a failure is not summed with what comes after it
        if (res != CodigoResultado::Correcto && (m_mascaraEsperada & m_bit[i]) != 0) {
            m_vigente = false;
            NuevaRondaPesos();
        }
    }
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    for (int16_t r : m_listaRepetidores)
        if (esDispositivo(r))
            if (const auto d = m_repetidores[static_cast<size_t>(r)]) d->IndicacionError(res);
    if (!sigue(vida, activacion)) return;
    avisarAmo([&](AmoPlataforma& a) { a.RefresError(m_numero, ni, res); });
}

// errCnt: the most errors any indicator has in a row; cdEr: the code of the indicator latched
// last while it stays latched, else of the first one still latched.
void Plataforma::recalcularErrores() {
    m_errCnt = *std::max_element(m_cuentaErrores.begin(), m_cuentaErrores.end());
    if (m_ultimoError >= 0 && m_codigoErrores[static_cast<size_t>(m_ultimoError)] != 0) {
        m_cdEr = m_codigoErrores[static_cast<size_t>(m_ultimoError)];
        return;
    }
    m_cdEr = 0;
    m_ultimoError = -1;
    for (int k = 0; k < kBits; ++k) {
        if (m_codigoErrores[static_cast<size_t>(k)] != 0) {
            m_cdEr = m_codigoErrores[static_cast<size_t>(k)];
            m_ultimoError = static_cast<int16_t>(k);
            return;
        }
    }
}

void Plataforma::MermaActiva(int16_t X) {
    m_mermaActiva = X == 0 ? int16_t(0) : static_cast<int16_t>(m_mermaActiva + X);
}

void Plataforma::Mermar(int16_t X) {
    for (const auto& d : m_indicadores)
        if (auto* merma = dynamic_cast<MermaEnIndicador*>(d.get())) merma->Mermar(X);
}

// ---- states ----------------------------------------------------------------------------------

int32_t Plataforma::orden(int32_t estado) const {
    // a state without an order of its own switches every output off
    if (!m_cfg.EstadosManiobra || estado < 1 || estado > m_cfg.EstadosManiobra->size()) return 0;
    return m_cfg.EstadosManiobra->at(estado - 1) & 0xFF;
}

void Plataforma::CambiarEstado(int32_t e) {
    if (e == m_estado) return;
    m_estado = e;
    if (m_maniobra) m_maniobra->EnvioOrdenManiobra(static_cast<int16_t>(orden(e)));
}

void Plataforma::Activa(bool X) {
    if (!X && m_estado == EstadoPlataforma::Despues) return; // the after-state runs its time
    CambiarEstado(X ? EstadoPlataforma::Activa : EstadoPlataforma::Reposo);
}

void Plataforma::ElAmo_Progreso(int16_t ptf, int16_t id, const QString& msg) {
    if (ptf != m_numero || !m_activa) return;
    switch (id) {
    case FaseProgreso::Inicio:
        if (msg.isEmpty()) CambiarEstado(EstadoPlataforma::Registro);
        break;
    case FaseProgreso::Registrado:
        CambiarEstado(EstadoPlataforma::Despeje);
        break;
    case FaseProgreso::Terminada:
        m_plazoEstado = m_clock->nowMs() + kPlazoEstado;
        CambiarEstado(EstadoPlataforma::Despues);
        break;
    case FaseProgreso::SinEstabilidad:
    case FaseProgreso::SinTicket:
        if (m_estado == EstadoPlataforma::Registro) CambiarEstado(EstadoPlataforma::Activa);
        break;
    case FaseProgreso::Cancelada:
        m_plazoEstado = m_clock->nowMs() + kPlazoEstado;
        CambiarEstado(EstadoPlataforma::Error);
        break;
    default:
        break;
    }
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    for (const auto& d : terminales()) {
        if (!sigue(vida, activacion)) return;
        dynamic_cast<EventosPlataforma*>(d.get())->AmoForm_Progreso(id, msg);
    }
}

void Plataforma::ElAmo_PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) {
    if (ptf != m_numero || !m_activa) return;
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    for (const auto& d : terminales()) {
        if (!sigue(vida, activacion)) return;
        dynamic_cast<EventosPlataforma*>(d.get())->AmoForm_PermisoParaVerificar(acc, ok);
    }
}

void Plataforma::ElAmo_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) {
    if (ptf != m_numero || !m_activa) return;
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    for (const auto& d : terminales()) {
        if (!sigue(vida, activacion)) return;
        dynamic_cast<EventosPlataforma*>(d.get())->AmoForm_PermisoManiobra(acc, dat, ok);
    }
}

std::vector<std::shared_ptr<ControladorIndicador>> Plataforma::terminales() const {
    std::vector<std::shared_ptr<ControladorIndicador>> lista;
    for (int16_t k : m_indicadoresTomados) {
        const auto& d = m_indicadores[static_cast<size_t>(k)];
        if (dynamic_cast<EventosPlataforma*>(d.get()) && std::find(lista.begin(), lista.end(), d) == lista.end())
            lista.push_back(d);
    }
    return lista;
}

// ---- the terminals' requests -----------------------------------------------------------------

trebuc::Variant Plataforma::ControlExterno(const QString& tar, trebuc::Variant& msk) {
    bool ok = false;
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    const quint64 activacion = m_activacion;
    avisarAmo([&](AmoPlataforma& a) { ok = a.ControlExterno(tar, msk, m_numero); });
    if (!ok && sigue(vida, activacion)) {
        m_plazoEstado = m_clock->nowMs() + kPlazoEstado;
        CambiarEstado(EstadoPlataforma::Error);
    }
    return trebuc::Variant(ok);
}

void Plataforma::ForzarReferente(int16_t t, int32_t Cod) {
    avisarAmo([&](AmoPlataforma& a) { a.ForzarReferente(t, Cod); });
}

bool Plataforma::DatoValido(int16_t t, const QString& Cod) {
    bool ok = false;
    avisarAmo([&](AmoPlataforma& a) { ok = a.DatoValido(t, Cod); });
    return ok;
}

bool Plataforma::Obligatorio(int16_t t) {
    bool ok = false;
    avisarAmo([&](AmoPlataforma& a) { ok = a.Obligatorio(t); });
    return ok;
}

void Plataforma::Escape() {
    avisarAmo([](AmoPlataforma& a) { a.Escape(); });
}

bool Plataforma::ManiobraSalida() {
    bool ok = false;
    avisarAmo([&](AmoPlataforma& a) { ok = a.ManiobraSalida(); });
    return ok;
}

trebuc::Variant Plataforma::FaseOrdenCarga(const QString& id, int16_t f) {
    bool ok = false;
    avisarAmo([&](AmoPlataforma& a) { ok = a.FaseOrdenCarga(id, f); });
    return trebuc::Variant(ok);
}

// ---- tickets ---------------------------------------------------------------------------------

void Plataforma::activarImpresoras() {
    m_resultImp = FaseImpresion::Impreso;
    const ConfigGeneral& g = General();
    for (int16_t tipo = 1; tipo <= 2; ++tipo) {
        for (int16_t tob = 1; tob <= 2; ++tob) {
            ImpresoraTicket& pos = posicion(tipo, tob);
            pos.objeto.reset();
            pos.mascara.clear();
            const trebuc::Variant& id = m_cfg.ImprTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)];
            if (sinImpresora(id)) {
                // warned only when this kind of ticket is printed and the platform's use needs
                // the position: entry printer 1 first weighings as tare, 2 as gross, exit any
                const int16_t imprime = tipo == 1 ? g.TicketEntrada : g.TicketSalida;
                const int uso = tipo == 2 ? 7 : (tob == 1 ? 2 : 4);
                if ((imprime == 1 || imprime == 2) && (m_cfg.UsadaPara & uso) != 0)
                    MensajeModal(Literal::ObtenerTexto(tipo == 1 ? 12 : 13)
                                     .replace(QStringLiteral("#P"), numeroTexto(m_numero + 1)),
                                 BotonesMensaje::Stop);
                continue;
            }
            if (m_reserva) pos.objeto = m_reserva->ObtenerImpresora(id);
            pos.mascara = leerMascara(m_cfg.MaskTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)]);
        }
    }
}

// The printers go back to the pool, which unbinds each one its last user lets go.
void Plataforma::desactivarImpresoras() {
    for (int16_t tipo = 1; tipo <= 2; ++tipo) {
        for (int16_t tob = 1; tob <= 2; ++tob) {
            ImpresoraTicket& pos = posicion(tipo, tob);
            if (!pos.objeto) continue;
            pos.objeto.reset();
            if (m_reserva) m_reserva->LiberarImpresora(m_cfg.ImprTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)]);
        }
    }
}

void Plataforma::comprobarImpresoras() {
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    for (int16_t tipo = 1; tipo <= 2; ++tipo) {
        for (int16_t tob = 1; tob <= 2; ++tob) {
            ImpresoraTicket& pos = posicion(tipo, tob);
            if (!pos.objeto || pos.abierta) continue;
            const int16_t res = pos.objeto->ResultOpn();
            if (res == CodigoResultado::AperturaEnCurso) continue;
            pos.abierta = true;
            if (res == CodigoResultado::Correcto) continue;
            const trebuc::Variant& id = m_cfg.ImprTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)];
            const int16_t k = impresoraDeLinea(id);
            if (k >= 0) {
                const std::vector<CfgImpresora>& tabla = CfgImpresoras();
                const int16_t canal = static_cast<size_t>(k) < tabla.size() ? tabla[static_cast<size_t>(k)].Canal : int16_t(0);
                mensajeApertura(5, numeroTexto(canal + 1), numeroTexto(k + 1), res);
            } else {
                mensajeApertura(5, QStringLiteral("(Windows)"), QLatin1Char('"') + id.toString() + QLatin1Char('"'), res);
            }
            if (vida.expired()) return;
        }
    }
}

ControladorImpresora* Plataforma::ObjetoImpresora(int16_t tipo, int16_t tob) const {
    if (tipo < 1 || tipo > 2 || tob < 1 || tob > 2) return nullptr;
    return m_impresoras[static_cast<size_t>(tipo - 1)][static_cast<size_t>(tob - 1)].objeto.get();
}

QString Plataforma::MascaraImpresora(int16_t tipo, int16_t tob) const {
    if (tipo < 1 || tipo > 2 || tob < 1 || tob > 2) return QString();
    return m_impresoras[static_cast<size_t>(tipo - 1)][static_cast<size_t>(tob - 1)].mascara;
}

bool Plataforma::TicketEntrada(const trebuc::VariantList& X, int16_t tob) {
    return ticket(1, X, tob);
}

bool Plataforma::TicketSalida(const trebuc::VariantList& X, int16_t tob) {
    return ticket(2, X, tob);
}

bool Plataforma::ticket(int16_t tipo, const trebuc::VariantList& X, int16_t tob) {
    const std::shared_ptr<ControladorImpresora> impresora =
        tob >= 1 && tob <= 2 ? posicion(tipo, tob).objeto : nullptr;
    if (!impresora) {
        // read as not printed: whoever waits for this ticket must not take it as printed
        m_resultImp = tipo == 1 ? FaseImpresion::FalloEntrada : FaseImpresion::FalloSalida;
        const trebuc::Variant id = tob >= 1 && tob <= 2
                                       ? m_cfg.ImprTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)]
                                       : trebuc::Variant();
        // a system printer that is chosen but gone is named, not blamed on the platform's setup
        if (!sinImpresora(id) && impresoraDeLinea(id) < 0)
            MensajeModal(QString::fromUtf8("La impresora \"%1\" no está en el sistema").arg(id.toString()) +
                             QLatin1Char('\n') + Literal::ObtenerTexto(9),
                         BotonesMensaje::Stop);
        else
            MensajeModal(Literal::ObtenerTexto(tipo == 1 ? 42 : 43), BotonesMensaje::Stop);
        return false;
    }
    m_resultImp = tipo == 1 ? FaseImpresion::ImprimiendoEntrada : FaseImpresion::ImprimiendoSalida;
    impresora->InicioTicket(this, posicion(tipo, tob).mascara, X);
    return true;
}

void Plataforma::TicketYaImpreso(int16_t res) {
    if (m_resultImp != FaseImpresion::ImprimiendoEntrada && m_resultImp != FaseImpresion::ImprimiendoSalida) return;
    const int16_t tipo = m_resultImp;
    // the indicators the line printers of this kind hang from
    std::vector<int16_t> anfitriones;
    for (int16_t tob = 1; tob <= 2; ++tob) {
        const int16_t k = impresoraDeLinea(m_cfg.ImprTicket[static_cast<size_t>(tipo)][static_cast<size_t>(tob)]);
        const std::vector<CfgImpresora>& tabla = CfgImpresoras();
        if (k >= 0 && static_cast<size_t>(k) < tabla.size()) anfitriones.push_back(tabla[static_cast<size_t>(k)].Indicador);
    }
    if (res == CodigoResultado::Correcto)
        m_resultImp = FaseImpresion::Impreso;
    else
        m_resultImp = tipo == 1 ? FaseImpresion::FalloEntrada : FaseImpresion::FalloSalida;
    // an indicator that stopped polling to print the ticket starts again, whatever the outcome
    if (!m_cfg.SumaPesos.esLista()) return;
    for (int16_t k : m_cfg.SumaPesos.numeros) {
        if (std::find(anfitriones.begin(), anfitriones.end(), k) == anfitriones.end()) continue;
        if (esDispositivo(k))
            if (const auto d = m_indicadores[static_cast<size_t>(k)]) d->FreeRun(true);
        return;
    }
}

// ---- periodic check --------------------------------------------------------------------------

void Plataforma::mensajeApertura(int32_t texto, const QString& canal, const QString& dispositivo, int16_t res) {
    QString m = Literal::ObtenerTexto(texto);
    m.replace(QStringLiteral("#C"), canal);
    m.replace(QStringLiteral("#I"), dispositivo);
    MensajeModal(m + QLatin1Char('\n') + DetalleErrorCanal(res), BotonesMensaje::Stop);
}

void Plataforma::Tic() {
    // a message box runs the event loop, and with it the screen's timer
    if (m_enTic) return;
    m_enTic = true;
    const std::weak_ptr<void> vida = AmoIndicador::lifetime();
    for (int16_t k = 0; k < 8; ++k) {
        const auto d = m_indicadores[static_cast<size_t>(k)];
        if (!d || m_indicadorAbierto[static_cast<size_t>(k)]) continue;
        const int16_t res = d->ResultOpn();
        if (res == CodigoResultado::AperturaEnCurso) continue;
        m_indicadorAbierto[static_cast<size_t>(k)] = true;
        if (res == CodigoResultado::Correcto) continue;
        const std::vector<CfgIndicador>& tabla = CfgIndicadores();
        const int16_t canal = static_cast<size_t>(k) < tabla.size() ? tabla[static_cast<size_t>(k)].Canal : int16_t(0);
        mensajeApertura(4, numeroTexto(canal + 1), numeroTexto(k + 1), res);
        if (vida.expired()) return;
    }
    for (int16_t r = 0; r < 8; ++r) {
        const auto d = m_repetidores[static_cast<size_t>(r)];
        if (!d || m_repetidorAbierto[static_cast<size_t>(r)]) continue;
        const int16_t res = d->ResultOpn();
        if (res == CodigoResultado::AperturaEnCurso) continue;
        m_repetidorAbierto[static_cast<size_t>(r)] = true;
        if (res == CodigoResultado::Correcto) continue;
        const std::vector<CfgRepetidor>& tabla = CfgRepetidores();
        const int16_t canal = static_cast<size_t>(r) < tabla.size() ? tabla[static_cast<size_t>(r)].Canal : int16_t(0);
        mensajeApertura(278, numeroTexto(canal + 1), numeroTexto(r + 1), res);
        if (vida.expired()) return;
    }
    comprobarImpresoras();
    if (vida.expired()) return;
    if ((m_estado == EstadoPlataforma::Despues || m_estado == EstadoPlataforma::Error) &&
        m_clock->nowMs() >= m_plazoEstado)
        CambiarEstado(EstadoPlataforma::Reposo);
    m_enTic = false;
}
