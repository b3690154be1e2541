#pragma once
// A vertical colour gradient on the background of a form, panel or picture: a band at the top
// shades from a lighter or darker variant of the back colour into it, the middle keeps the back
// colour, and a band at the bottom shades from the back colour into a variant.
#include <QList>
#include <QtGlobal>
#include <cstdint>

class QWidget;

class Gradiente {
public:
    int16_t Grado() const { return static_cast<int16_t>(m_grado); }
    void setGrado(int16_t X);
    int16_t Profundidad() const { return static_cast<int16_t>(m_profundidad); }
    void setProfundidad(int16_t X);
    int32_t modo() const { return m_modo; }
    void setModo(int32_t X) { m_modo = X; }

    // Paints the gradient on the surface, from its back colour. The drawing stays on the
    // surface until it is painted again or its back colour changes.
    void PintarGradiente(QWidget* Pic) const;

    // The lines of a surface scaleHeight x scaleWidth units big with the given back colour
    // (0x00BBGGRR): h10 + 1 colours, one per line of a tenth of the height, top to bottom.
    // Empty when the surface is too small to paint.
    struct Lines {
        int h10 = 0;
        int w10 = 0;
        QList<quint32> colours;
    };
    Lines lines(double scaleHeight, double scaleWidth, quint32 backColor) const;

private:
    int32_t m_modo = 0;
    int32_t m_grado = 0;
    int32_t m_profundidad = 0;
};
