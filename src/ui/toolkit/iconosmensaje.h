#pragma once
// The 32 x 32 pictures of the message forms: stop, question, exclamation and information.
// Drawn here so that they look the same whatever the desktop's icon theme.
#include <QPixmap>

namespace IconosMensaje {

constexpr int kLado = 32; // pixels

QPixmap Critico();
QPixmap Pregunta();
QPixmap Exclamacion();
QPixmap Informacion();

} // namespace IconosMensaje
