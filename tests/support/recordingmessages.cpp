/*
 * Puts itself in as the current message service and restores the previous one when destroyed, so
 * nested recorders must go in reverse order.
 */
#include "support/recordingmessages.h"

RecordingMessages::RecordingMessages() : m_previous(ServicioMensajesActual()) {
    setServicioMensajes(this);
}

RecordingMessages::~RecordingMessages() {
    setServicioMensajes(m_previous);
}

int32_t RecordingMessages::VerModal(const QString& texto, const trebuc::Variant& botones,
                                    const trebuc::Variant& titulo) {
    m_messages.append({texto, botones, titulo});
    return m_answers.isEmpty() ? 1 : m_answers.takeFirst();
}
