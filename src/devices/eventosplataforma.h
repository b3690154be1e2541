#pragma once
// What an unattended terminal on a platform handles of it: the steps of the operation and the
// two permission questions of the operating screen, which the platform passes on to the
// terminals among its indicator drivers. A handler answers a question by setting ok
// (RespuestaPermiso: 0 refused, 1 wait and ask again, 2 granted); the asker reads it back.
// Callers look for it with dynamic_cast on the driver.
#include "devices/datmaniobra.h"

#include <QString>
#include <cstdint>

namespace RespuestaPermiso {
constexpr int16_t Denegado = 0;
constexpr int16_t Esperar = 1;
constexpr int16_t Concedido = 2;
} // namespace RespuestaPermiso

class EventosPlataforma {
public:
    virtual ~EventosPlataforma() = default;
    // FaseProgreso id of the operation on the platform, with its message.
    virtual void AmoForm_Progreso(int16_t id, const QString& msg) = 0;
    // May an outside request of operation kind acc start by itself?
    virtual void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) = 0;
    // The data of that request are valid: may the operation begin?
    virtual void AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) = 0;
};
