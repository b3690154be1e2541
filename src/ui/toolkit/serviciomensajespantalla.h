#pragma once
// The program's message box behind MensajeModal: a new frmMessage for every message.
// Installed for its lifetime; the previous message box comes back after.
#include "startup/serviciomensajes.h"

class ServicioMensajesPantalla : public ServicioMensajes {
public:
    ServicioMensajesPantalla();
    ~ServicioMensajesPantalla() override;
    ServicioMensajesPantalla(const ServicioMensajesPantalla&) = delete;
    ServicioMensajesPantalla& operator=(const ServicioMensajesPantalla&) = delete;

    int32_t VerModal(const QString& texto, const trebuc::Variant& botones,
                     const trebuc::Variant& titulo) override;

private:
    ServicioMensajes* m_anterior;
};
