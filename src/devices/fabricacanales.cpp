#include "devices/fabricacanales.h"

#include "devices/canal.h"

#include <array>

namespace {
constexpr int16_t kUsos = 6; // kinds 0 to 5

std::unique_ptr<CanalComunicacion> lineaSerie(int16_t n) {
    auto linea = std::make_unique<canal>();
    linea->setCanalUso(n);
    linea->Cargar();
    return linea;
}

std::array<FabricaCanales::Creador, kUsos> porDefecto() {
    std::array<FabricaCanales::Creador, kUsos> t;
    t[0] = lineaSerie;
    t[1] = lineaSerie;
    return t;
}

std::array<FabricaCanales::Creador, kUsos>& tabla() {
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
    return usoValido(uso) && static_cast<bool>(tabla()[uso]);
}

std::unique_ptr<CanalComunicacion> FabricaCanales::Crear(int16_t uso, int16_t n) {
    if (!Registrado(uso)) return nullptr;
    return tabla()[uso](n);
}

void FabricaCanales::Restablecer() {
    tabla() = porDefecto();
}
