#pragma once
// The face of the program's small boxes (the message box, the exit box): the window font, the
// grey background shaded at top and bottom, and the rounded edge drawn on it. The window is
// cut to the same rounded rectangle by its own shape control.
#include <QtGlobal>

class QWidget;

// fondo: the colour as ColorVB takes it; esquina: the corner's diameter in pixels.
void PintarCaraMensaje(QWidget* ventana, quint32 fondo, double esquina);
// Centres the window on the available area of its screen.
void CentrarEnPantalla(QWidget* ventana);
