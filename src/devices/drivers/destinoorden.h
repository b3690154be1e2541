#pragma once
// Who waits for the answer of an output order sent through a driver (the manoeuvre adapter):
// kept while the order is on the line, answered once with the line's result, never called
// once it is gone.
#include "compat/trebuc/clock.h"
#include "devices/canalcomunicacion.h"

#include <memory>

class DestinoOrden {
public:
    void Guardar(ClienteCanal* destino) {
        m_destino = destino;
        m_vida = destino ? destino->lifetime() : std::weak_ptr<void>();
    }
    // Hands res to the waiting one, if any, and forgets it.
    void Responder(int16_t res) {
        ClienteCanal* destino = m_vida.expired() ? nullptr : m_destino;
        Guardar(nullptr);
        if (destino) destino->Respuesta1(QString(), res);
    }
    // The same a moment later, never from inside the call that sent the order.
    void ResponderLuego(int16_t res) {
        m_aviso.start(0, [this, res] { Responder(res); });
    }

private:
    ClienteCanal* m_destino = nullptr;
    std::weak_ptr<void> m_vida;
    trebuc::ClockTimer m_aviso;
};
