#pragma once
// Switching the computer off from the leave dialog. The program writes its configuration and
// closes its database first, then asks the system for an ordinary power-off: other programs get
// their chance to end (or to delay it), none is forced closed. The request goes through a
// settable service so that tests never switch anything off.
#include <QString>

class ServicioApagado {
public:
    virtual ~ServicioApagado() = default;
    // Asks the system to power off; true when the request was handed over.
    virtual bool Apagar() = 0;
};

// The system's power-off: "systemctl poweroff" from the system folders, started detached with a
// fixed argument list (logind then applies its policy and inhibitors; nothing is forced).
class ApagadoSistema : public ServicioApagado {
public:
    bool Apagar() override;
    // The systemctl found in the system folders, "" when there is none.
    static QString Programa();
};

// The installed service; none until the program installs the system's one at start, so nothing
// powers off where nobody asked for it. Not owned.
ServicioApagado* ServicioApagadoActual();
void setServicioApagado(ServicioApagado* servicio);

namespace Apagar {
// Configuration written, database closed, then the power-off asked of the installed service.
// False when nothing was asked (no service) or the request was refused; nothing is shown.
bool ApagarWindows();
} // namespace Apagar
