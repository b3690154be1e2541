/*
 * Carries the frames of a remote display to its line, one question at a time. RefrescoVisor and
 * IndicacionError hand their frames to enviar, which sends at once when the line is free and
 * otherwise overwrites the held frame; Respuesta2 then closes the exchange and sends what was
 * held. m_enLinea ties the two together, so it must be true exactly while a question is out.
 */
#include "devices/drivers/displaydriver.h"

#include "devices/codigoresultado.h"
#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"

#include <utility>

DisplayDriver::DisplayDriver(ReservaDispositivos& reserva) : m_reserva(reserva) {}

DisplayDriver::~DisplayDriver() { soltarLinea(); }

void DisplayDriver::WhoAmI(int16_t i, bool vivo) {
    if (!vivo) {
        m_terminado = true;
        return;
    }
    // This must run before m_canal changes, because the old line is given back under its old
    // number.
    soltarLinea(); // a second activation takes the line of its record afresh
    const std::vector<CfgRepetidor>& tabla = CfgRepetidores();
    // A number outside the table gets a default record instead of reading past its end.
    m_cfg = (i >= 0 && static_cast<size_t>(i) < tabla.size()) ? tabla[static_cast<size_t>(i)] : CfgRepetidor{};
    m_amo.set(nullptr);
    m_numero = i;
    m_terminado = false;
    m_canal = m_cfg.Canal;
    m_linea = m_reserva.ObtenerCanal(m_canal);
    Activado();
}

int16_t DisplayDriver::ResultOpn() const {
    if (m_cfg.Paralelo || m_cfg.Indicador >= 0) return CodigoResultado::Correcto;
    return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
}

void DisplayDriver::RefrescoVisor(bool Esta, bool Nega, bool Zero, float Peso) {
    enviar(TramaPeso(Esta, Nega, Zero, Peso));
}

void DisplayDriver::IndicacionError(int16_t X) {
    if (X != 0) enviar(TramaError());
}

void DisplayDriver::Respuesta2(const QString&, int16_t) {
    if (!m_linea) return;
    m_linea->CerrarProtocolo(this);
    m_enLinea = false;
    m_sinRespuesta = 0;
    // After deactivation the held frame is not sent, so no new exchange begins.
    if (m_siguiente.isEmpty() || m_terminado) return;
    m_enLinea = true;
    m_linea->Pregunta2(std::exchange(m_siguiente, QString()), 0, 0, trebuc::Variant(), this);
}

void DisplayDriver::enviar(const QString& trama) {
    if (trama.isEmpty() || m_terminado || !m_linea) return;
    if (m_enLinea) {
        // Frames 1 to 100 only replace the held one; the 101st withdraws the old question and is
        // sent itself.
        if (++m_sinRespuesta <= kMaximoSinRespuesta) {
            m_siguiente = trama;
            return;
        }
        m_linea->SuprimirPendientes(this); // its answer was lost: start over with the newest
    }
    m_siguiente.clear();
    m_sinRespuesta = 0;
    m_enLinea = true;
    m_linea->Pregunta2(trama, 0, 0, trebuc::Variant(), this);
}

void DisplayDriver::soltarLinea() {
    if (!m_linea) return;
    // Clearing m_linea first makes an answer or frame that arrives during the release return
    // without touching the line.
    CanalComunicacion* linea = std::exchange(m_linea, nullptr);
    linea->SuprimirPendientes(this);
    m_enLinea = false;
    m_siguiente.clear();
    m_reserva.LiberarCanal(m_canal);
}
