#pragma once
// The door from the operating screen to the service portal: the operating screen shows the
// portal in a mode (1 maintenance, 2 technical service, 3 first configuration) and, at a first
// start, opens the installation from it. The portal registers itself at start; with none
// registered the door is closed.
#include <cstdint>

class PortalServicio {
public:
    virtual ~PortalServicio() = default;
    // Loads the portal when needed and shows it, modeless, in mode m.
    virtual void Mostrar(int16_t m) = 0;
    // The installation diagram from the portal (modal).
    virtual void Lineas_Click() = 0;
};

// The registered portal, nullptr when none. Not owned.
PortalServicio* PortalServicioActual();
void setPortalServicio(PortalServicio* portal);
