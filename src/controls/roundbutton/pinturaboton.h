#pragma once
// How the round button draws itself, apart from any widget: the shaded face, the rounded
// border and where caption and picture go. Sizes are twips unless a name says pixels.
#include "controls/roundbutton/colorreal.h"
#include "controls/roundbutton/zumbelexport.h"

#include <QPainterPath>
#include <QRgb>

namespace zumbel {

// The border outline in pixels: the rounded rectangle (L, T)-(R, B) with corner radii a and b.
struct ZUMBEL_EXPORT ContornoBoton {
    int L = 0, T = 0, R = 0, B = 0, a = 0, b = 0;
    QPainterPath Camino() const;
    bool operator==(const ContornoBoton&) const = default;
};

// Where the drawing goes: the control's surface, or a recorder in tests.
class ZUMBEL_EXPORT LienzoBoton {
public:
    virtual ~LienzoBoton() = default;
    // Band `indice` of the face: one line across the whole width at pixel row y (fractional).
    virtual void Banda(int indice, double y, QRgb color) = 0;
    virtual void Contorno(const ContornoBoton& contorno, QRgb color, int anchoPixeles) = 0;
};

// What the drawing reads of the control.
struct ZUMBEL_EXPORT PinturaBoton {
    double Width = 0, Height = 0; // twips
    float twipsPixelX = 15, twipsPixelY = 15;
    ColorVB backColor = ColorCaraBoton; // as assigned: may be a system colour code
    qint32 Light = 45;
    qint32 Roundness3D = 20;
    qint32 RoundSize = 20;
    ColorVB BorderColor = 0x808080;
    qint32 BorderWidth = 2;
    bool Enabled = true;
    bool Encendido = false;

    struct Resultado {
        bool dibujado = false;
        bool captionAtenuado = false; // disabled: the caption takes colorCaption
        ColorVB colorCaption = 0;
    };
    // The face in bands from the light to the dark colour (upside down when sunken), then the
    // border. Lit when iluminado or Encendido.
    Resultado PintarBoton(bool iluminado, bool hundido, LienzoBoton& lienzo) const;

    // The outline in pixels for the corners (x1, y1)-(x2, y2) and radius, in twips.
    static ContornoBoton TrazarContorno(float x1, float y1, float x2, float y2, float radio,
                                        float twipsPixelX, float twipsPixelY);
};

// Caption and picture placement, in twips.
struct ZUMBEL_EXPORT ColocacionBoton {
    double Width = 0, Height = 0;
    float twipsPixelX = 15;
    bool HorzAlignment = true;
    bool Pulsado = false;
    bool conCaption = false; // the caption has a text
    double captionWidth = 0, captionHeight = 0;
    bool conPicture = false; // a picture is set
    double pictureWidth = 0, pictureHeight = 0;

    struct Posiciones {
        double captionLeft = 0, captionTop = 0, pictureLeft = 0, pictureTop = 0;
        bool operator==(const Posiciones&) const = default;
    };
    Posiciones ColocarContenido() const;
};

} // namespace zumbel
