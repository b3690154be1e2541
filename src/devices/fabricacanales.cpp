/*
 * Creates the communication line for a channel from a table of creators indexed by kind. The table
 * starts with the default creators; Registrar replaces one and Restablecer puts the defaults back.
 * Crear gives nullptr for a kind out of range or without a creator.
 */
#include "devices/fabricacanales.h"

#include "devices/canal.h"
#include "devices/clicom.h"
#include "devices/clidde.h"

#include <array>

namespace {
constexpr int16_t kUsos = 6; // kinds 0 to 5

template <typename Linea> std::unique_ptr<CanalComunicacion> linea(int16_t n) {
    auto l = std::make_unique<Linea>();
    l->setCanalUso(n);
    l->Cargar();
    return l;
}

// 0 RS485 and 1 RS232 on a serial port, 2 IP485 and 3 IP232 through a serial-port server,
// 5 the serial variant that answers by terminator counts.
std::array<FabricaCanales::Creador, kUsos> porDefecto() {
    std::array<FabricaCanales::Creador, kUsos> t;
    t[0] = linea<canal>;
    t[1] = linea<canal>;
    t[2] = linea<CliCom>;
    t[3] = linea<CliCom>;
    t[5] = linea<CliDDE>;
    return t;
}

std::array<FabricaCanales::Creador, kUsos>& tabla() {
    // Built on first use and shared by all callers, so a registered creator stays until it is
    // replaced or reset.
    static std::array<FabricaCanales::Creador, kUsos> t = porDefecto();
    return t;
}

bool usoValido(int16_t uso) {
    return uso >= 0 && uso < kUsos && uso != 4;
}
} // namespace

bool FabricaCanales::Registrar(int16_t uso, Creador creador) {
    if (!usoValido(uso)) return false;
    tabla()[uso] = std::move(creador);
    return true;
}

bool FabricaCanales::Registrado(int16_t uso) {
    // Registering an empty creator turns a kind off: this gives false and Crear gives nullptr.
    return usoValido(uso) && static_cast<bool>(tabla()[uso]);
}

std::unique_ptr<CanalComunicacion> FabricaCanales::Crear(int16_t uso, int16_t n) {
    if (!Registrado(uso)) return nullptr;
    return tabla()[uso](n);
}

void FabricaCanales::Restablecer() {
    tabla() = porDefecto();
}
