#pragma once
// The program's modal message box. Logic asks for it through this interface; the message form
// of the screen toolkit implements it and is installed at start. Tests install a recorder.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

// Buttons and icon codes of a message, added together (16 + 0: OK with the stop icon).
namespace BotonesMensaje {
constexpr int32_t Aceptar = 0;
constexpr int32_t AceptarCancelar = 1;
constexpr int32_t SiNoCancelar = 3;
constexpr int32_t SiNo = 4;
constexpr int32_t ReintentarCancelar = 5;
constexpr int32_t Stop = 16;
constexpr int32_t Pregunta = 32;
constexpr int32_t Exclamacion = 48;
constexpr int32_t Informacion = 64;
} // namespace BotonesMensaje

// Answers of a message: 0 when it closed without a button.
namespace RespuestaMensaje {
constexpr int32_t Ninguna = 0;
constexpr int32_t Aceptar = 1;
constexpr int32_t Cancelar = 2;
constexpr int32_t Reintentar = 4;
constexpr int32_t Si = 6;
constexpr int32_t No = 7;
} // namespace RespuestaMensaje

class ServicioMensajes {
public:
    virtual ~ServicioMensajes() = default;
    // Shows texto modally and returns the answer. botones and titulo arrive as the caller gave
    // them: Empty when omitted (then 0, and the program's file name as the title).
    virtual int32_t VerModal(const QString& texto, const trebuc::Variant& botones,
                             const trebuc::Variant& titulo) = 0;
};

// The program-wide message box; none until the screens install theirs. Not owned.
ServicioMensajes* ServicioMensajesActual();
void setServicioMensajes(ServicioMensajes* servicio);

// Shows a message through the installed message box, the arguments unchanged, and returns its
// answer. With none installed the text goes to the log and the answer is 0 (closed without a
// button), which no caller takes as consent.
int32_t MensajeModal(const QString& texto, const trebuc::Variant& botones = trebuc::Variant(),
                     const trebuc::Variant& titulo = trebuc::Variant());
