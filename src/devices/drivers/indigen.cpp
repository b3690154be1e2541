/*
 * Polls one indicator through a Protocolo and fills in the flags its profile leaves out. WhoAmI
 * loads the profile and resets the counters, FreeRun starts the polling with sondear, and
 * Respuesta2 closes the exchange, asks again while running, and only then passes the reply through
 * analizar to the owner. WhoAmI must come before FreeRun, which needs both a line and a profile.
 */
#include "devices/drivers/indigen.h"

#include "devices/codigoresultado.h"

#include <utility>

void IndiGen::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    activar(nb);
    if (!m_protocolo) m_protocolo = std::make_unique<Protocolo>();
    m_protocolo->TextoPerfil(m_cfg.CaracteresProtocolo);
    m_protocolo->siGestionaFlags(m_gestionaEstable, m_gestionaCero, m_gestionaNegativo);
    m_ultimoPeso = 100000.0f;
    m_iguales = 0;
    m_restos = false;
}

void IndiGen::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar() || !m_protocolo) return;
    m_estado = Sondeando;
    sondear();
}

void IndiGen::sondear() {
    linea()->Pregunta2(m_protocolo->TramaPeticion(), m_cfg.TimeOut, m_protocolo->LonTrama(),
                       m_protocolo->Terminador(), this);
}

bool IndiGen::analizar(const QString& rx, LecturaPeso& l) {
    float peso = 0.0f;
    bool e = false, z = false, n = false;
    if (!m_protocolo->AnalisisTramaPeso(rx, peso, e, z, n)) return false;
    // A new weight sets the count to 1, so the tenth equal reading in a row is the first reported
    // stable; the count stops at ten and cannot overflow.
    if (!m_gestionaEstable) {
        if (peso == m_ultimoPeso) {
            if (m_iguales < LecturasEstables) ++m_iguales;
            e = m_iguales >= LecturasEstables;
        } else {
            m_iguales = 1;
            e = false;
        }
        m_ultimoPeso = peso;
    }
    if (!m_gestionaCero) z = peso == 0.0f;
    if (!m_gestionaNegativo) n = peso < 0.0f;
    // LecturaPeso takes negative before zero, the reverse of AnalisisTramaPeso.
    l = LecturaPeso{e, n, z, peso};
    return true;
}

void IndiGen::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        sondear(); // one question outstanding at any time
        break;
    case Parando:
        terminarParada();
        break;
    }
    if (retirarseSiTerminado()) return;
    const bool sinLongitud = m_protocolo->LonTrama() <= 0 && !m_protocolo->Terminador().isEmpty();
    if (res != CodigoResultado::Correcto) {
        m_restos = sinLongitud;
        informarError(res);
        return;
    }
    // Reading the mark also clears it, so just one good reply is skipped after a failure.
    if (std::exchange(m_restos, false)) return;
    LecturaPeso l;
    if (analizar(rx, l))
        informarLectura(l);
    else
        informarError(CodigoResultado::RespuestaInvalida);
}
