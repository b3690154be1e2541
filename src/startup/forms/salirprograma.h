#pragma once
// Leaving a screen: asks with the leave dialog which of the offered ways to take and takes it.
class QWidget;

// formulario: the asking form. Cancel is always offered; conSalir, conOcultar and conApagar add
// exit, hide and shut-down. Hide: the operating screen goes behind its notification-area icon and
// formulario, unless it is the operating screen itself, is closed. Exit: formulario is closed
// (the program ends when nothing else keeps it). Shut-down: formulario is closed, the
// configuration written, and the computer switched off.
void SalirPrograma(QWidget* formulario, bool conSalir, bool conOcultar, bool conApagar);
