#pragma once
// Placing a small dialog of the toolkit: centred on the screen, or in the height left above the
// on-screen keyboard, and shown owned by the form that asked.
class QRect;
class QWidget;

namespace ColocarDialogo {

// Left edge (pixels) that centres the dialog on the screen's width.
int IzquierdaCentrada(const QWidget* dialogo);
// Top edge (pixels) that centres the dialog in the screen's height, less the height of the
// on-screen keyboard (the general setting AltoTeclado) when conTeclado.
int ArribaCentrada(const QWidget* dialogo, bool conTeclado);
// Shows the dialog without a modal loop, kept above amo's window.
void MostrarSobre(QWidget* dialogo, QWidget* amo);
// A shown window's frame (title bar and borders included) brought inside zona, moved and then
// shrunk as little as it takes: a window sized to the screen by its inside would otherwise
// leave its edges, and what stands there, beyond the screen.
void EncajarEnZona(QWidget* ventana, const QRect& zona);

} // namespace ColocarDialogo
