/*
 * Shows each message in its own modal frmMessage, and stands as the current message service from
 * construction until destruction.
 */
#include "ui/toolkit/serviciomensajespantalla.h"

#include "ui/toolkit/frmmessage.h"

#include <QPointer>

ServicioMensajesPantalla::ServicioMensajesPantalla() : m_anterior(ServicioMensajesActual()) {
    setServicioMensajes(this);
}

ServicioMensajesPantalla::~ServicioMensajesPantalla() {
    // Another service installed meanwhile stays in place.
    if (ServicioMensajesActual() == this) setServicioMensajes(m_anterior);
}

int32_t ServicioMensajesPantalla::VerModal(const QString& texto, const trebuc::Variant& botones,
                                           const trebuc::Variant& titulo) {
    // The guarded pointer turns null if the box dies during its modal loop, so it is not deleted
    // twice.
    QPointer<frmMessage> caja(new frmMessage());
    const int16_t respuesta = caja->VerModal(texto, botones, titulo);
    delete caja.data();
    return respuesta;
}
