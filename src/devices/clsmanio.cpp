/*
 * Carries output masks over the path that WhoAmI picks from the manoeuvre record, and tracks each
 * order from EnCurso to Terminada or Fallida. A parallel port settles the order inside enviar; a
 * line or an indicator settles it later, through Respuesta1 or the m_plazo timer, and both end in
 * fin, which also sends the waiting mask. WhoAmI with vivo true has to come first, because without
 * a path an order fails at once.
 */
#include "devices/clsmanio.h"

#include "devices/codigoresultado.h"
#include "devices/reservadispositivos.h"
#include "devices/salidasenindicador.h"
#include "startup/configdispositivos.h"

clsManio::clsManio(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : m_reserva(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_plazo(m_clock) {}

clsManio::~clsManio() {
    m_plazo.stop();
    switch (m_via) {
    case Via::Paralelo:
        if (m_paralelo) m_paralelo->cerrar();
        break;
    case Via::Indicador:
        if (m_numeroIndicador >= 0) {
            // Dropped before the release, so this adapter no longer holds the driver when the pool
            // takes it back.
            m_indicador.reset();
            m_reserva.LiberarIndicador(m_numeroIndicador);
        }
        break;
    case Via::Linea:
        if (m_linea) {
            // The line outlives this object's use of it, so questions naming this as client must
            // go first.
            m_linea->SuprimirPendientes(this);
            m_reserva.LiberarCanal(m_canalUso);
        }
        break;
    case Via::Ninguna:
        break;
    }
}

// With vivo false the path and any running order stay as they are; Zombi turns true once that
// order and a waiting one are over. An index outside the table gives a default record.
void clsManio::WhoAmI(int16_t i, bool vivo) {
    if (!vivo) {
        m_terminado = true;
        return;
    }
    const std::vector<CfgManiobra>& tabla = CfgManiobras();
    m_cfg = i >= 0 && static_cast<size_t>(i) < tabla.size() ? tabla[static_cast<size_t>(i)] : CfgManiobra{};
    if (m_cfg.Paralelo) {
        m_via = Via::Paralelo;
        m_paralelo = std::make_unique<PortParale>();
        m_paralelo->setLimiteEscritura(0); // an order the outputs do not take at once has failed
        // Canal counts from 0 and the port from 1: Canal 0 opens port 1.
        m_paralelo->Abrir(static_cast<int16_t>(m_cfg.Canal + 1)); // a port that does not open leaves no outputs
    } else if (m_cfg.Indicador < 0) {
        m_via = Via::Linea;
        m_canalUso = m_cfg.Canal;
        m_linea = m_reserva.ObtenerCanal(m_canalUso); // nothing for a reserved line kind
    } else {
        m_via = Via::Indicador;
        m_indicador = m_reserva.ObtenerIndicador(m_cfg.Indicador);
        // Kept only when a driver was obtained, so the destructor releases nothing it did not
        // take.
        if (m_indicador) m_numeroIndicador = m_cfg.Indicador;
    }
    m_estadoOrden = Terminada;
    m_enEspera.reset();
}

int16_t clsManio::ResultOpn() const {
    switch (m_via) {
    case Via::Paralelo:
        return m_paralelo && m_paralelo->abierto() ? CodigoResultado::Correcto : CodigoResultado::CanalNoDisponible;
    case Via::Linea:
        return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
    case Via::Indicador:
        return m_indicador ? m_indicador->ResultOpn() : CodigoResultado::CanalNoDisponible;
    case Via::Ninguna:
        break;
    }
    return CodigoResultado::CanalNoDisponible;
}

bool clsManio::Zombi() const {
    return m_terminado && m_estadoOrden != EnCurso && !m_enEspera;
}

// Mask 0x0105 goes out as the bytes 02 05 03.
QString clsManio::TramaLinea(int16_t msk) {
    return QString(QChar(2)) + QChar(static_cast<char16_t>(msk & 0xFF)) + QChar(3);
}

QByteArray clsManio::BytesParalelo(int16_t msk) {
    return QByteArray(1, static_cast<char>(msk & 0xFF));
}

void clsManio::EnvioOrdenManiobra(int16_t msk) {
    if (m_estadoOrden == EnCurso) {
        m_enEspera = msk; // only the newest state matters
        return;
    }
    enviar(msk);
}

void clsManio::enviar(int16_t msk) {
    // The waiting mask arrives here by value, so clearing it loses nothing.
    m_enEspera.reset();
    m_estadoOrden = EnCurso;
    switch (m_via) {
    case Via::Paralelo:
        m_estadoOrden = m_paralelo && m_paralelo->Imprimir(BytesParalelo(msk)) ? Terminada : Fallida;
        return;
    case Via::Linea:
        if (!m_linea) break;
        m_plazo.start(kEsperaRespuesta, [this] {
            // Withdrawn before fin, which may put the next question on this same line.
            m_linea->SuprimirPendientes(this);
            fin(CodigoResultado::SinRespuesta);
        });
        // sent only: the line answers once the frame has left
        m_linea->Pregunta1(TramaLinea(msk), 0, 0, trebuc::Variant(), this);
        return;
    case Via::Indicador:
        if (auto* salidas = dynamic_cast<SalidasEnIndicador*>(m_indicador.get())) {
            m_plazo.start(kEsperaRespuesta, [this] { fin(CodigoResultado::SinRespuesta); });
            salidas->EnvioOrdenManiobra(msk, this);
            return;
        }
        break; // a driver whose device has no outputs
    case Via::Ninguna:
        break;
    }
    m_estadoOrden = Fallida;
}

void clsManio::Respuesta1(const QString&, int16_t res) {
    // Done for late answers too, and before fin can ask again.
    if (m_via == Via::Linea && m_linea) m_linea->CerrarProtocolo(this);
    if (m_estadoOrden != EnCurso) return; // late, after its time ran out
    fin(res);
}

// The timer stops first because enviar may restart it. When a mask waits, the result stored here
// gives way at once to the state of that next order.
void clsManio::fin(int16_t res) {
    m_plazo.stop();
    m_estadoOrden = res == CodigoResultado::Correcto ? Terminada : Fallida;
    if (m_enEspera) enviar(*m_enEspera);
}
