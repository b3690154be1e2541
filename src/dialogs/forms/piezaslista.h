#pragma once
// Pieces the bottom strips of the transit and memorised-vehicle lists share.
#include <QRect>
#include <QStyle>

#include <functional>
#include <memory>

class AdaptadorGrilla;
class QFrame;
class QLabel;
class QTableView;
class QWidget;
class ShapeControl;
class clsGrilla3D;

namespace PiezasLista {

constexpr int kFlecha = 40;    // side of a round arrow button
constexpr int kAltoPanel = 24; // the caption panel above the grid

// The primary screen's geometry (1024 x 768 when there is none).
QRect Pantalla();
// A round arrow: its frame, the shape that is its face and the picture over it, named
// "fr"/"sh"/"im" + nombre.
void Flecha(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, QFrame*& fr, ShapeControl*& sh,
            QLabel*& im);

// The caption panel with its label, the hidden picture the browser paints rows on, and the grid.
void Cabecera(QWidget* padre, QWidget*& Panel, QLabel*& Label1, QWidget*& Pic, QTableView*& grd);

// The browser laid over the screen's width under the panel and built on the adapter that
// crearAuxiliar makes (making it opens the database); false, with the database message shown,
// when the list cannot be read.
bool ConstruirGrilla(clsGrilla3D* grilla, QWidget* Panel, QWidget* Pic, QTableView* grd,
                     const std::function<std::unique_ptr<AdaptadorGrilla>()>& crearAuxiliar);

} // namespace PiezasLista
