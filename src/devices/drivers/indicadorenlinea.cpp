/*
 * Holds one line of the pool for a polling driver and carries its stop and its reports. activar
 * copies the record and takes the line, terminarParada closes the last exchange, and
 * retirarseSiTerminado clears what is still queued once desactivar has marked the driver finished.
 * The line stays held until the next activar or the destructor.
 */
#include "devices/drivers/indicadorenlinea.h"

#include "devices/codigoresultado.h"
#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"

#include <utility>

IndicadorEnLinea::~IndicadorEnLinea() { soltarLinea(); }

int16_t IndicadorEnLinea::ResultOpn() const {
    return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
}

void IndicadorEnLinea::activar(int16_t nb) {
    const std::vector<CfgIndicador>& tabla = CfgIndicadores();
    m_cfg = nb >= 0 && static_cast<size_t>(nb) < tabla.size() ? tabla[static_cast<size_t>(nb)] : CfgIndicador{};
    if (nb < 0 || static_cast<size_t>(nb) >= tabla.size()) m_cfg.Canal = -1; // no line to take
    m_amo.set(nullptr);
    m_nb = nb;
    soltarLinea(); // never two holds on a line
    m_linea = m_reserva.ObtenerCanal(m_cfg.Canal);
    if (m_linea) m_canalTomado = m_cfg.Canal;
}

void IndicadorEnLinea::desactivar() {
    m_terminado = true;
    pedirParada();
}

// The release uses m_canalTomado and not m_cfg.Canal, because activar has already overwritten the
// record when it gets here. Without a line it does nothing, so a second call releases nothing
// twice.
void IndicadorEnLinea::soltarLinea() {
    if (!m_linea) return;
    m_linea = nullptr;
    m_reserva.LiberarCanal(std::exchange(m_canalTomado, int16_t(-1)));
}

void IndicadorEnLinea::terminarParada() {
    if (m_linea) m_linea->CerrarProtocolo(this);
    m_estado = Parado;
}

bool IndicadorEnLinea::retirarseSiTerminado() {
    if (!m_terminado) return false;
    if (m_linea) m_linea->SuprimirPendientes(this);
    return true;
}

void IndicadorEnLinea::informarError(int16_t res) {
    if (AmoIndicador* amo = m_amo.get()) amo->RefresError(m_nb, res);
}

void IndicadorEnLinea::informarLectura(const LecturaPeso& lectura) {
    LecturaPeso l = lectura;
    if (l.Peso == 0.0f) l.Peso = 0.0f; // never a "-0" on the screen
    if (AmoIndicador* amo = m_amo.get()) amo->RefresError(m_nb, CodigoResultado::Correcto);
    // the owner may have gone inside the first report
    if (AmoIndicador* amo = m_amo.get()) amo->RefresVisor(l.Estable, l.Negativo, l.Cero, l.Peso, m_nb);
}
