#pragma once
// A shape drawn on a form or frame (rectangle, square, oval, circle, rounded rectangle or
// rounded square). It takes no mouse input: presses fall through to its container. Position
// and size read in twips of the container, like every other control of the forms.
#include <QWidget>

class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

    explicit ShapeControl(QWidget* parent = nullptr);

    int Shape() const { return m_shape; }
    void setShape(int kind);
    // 0 transparent (only the outline is drawn), 1 opaque (filled with BackColor).
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    // 0 no outline, 1 solid outline.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    quint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(quint32 color);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);

    // Twips within the container.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setBounds(double left, double top, double width, double height);

    // The area the shape occupies inside a box: the centred square for the square kinds.
    static QRectF outline(int kind, const QRectF& box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_shape = Rectangle;
    int m_backStyle = 0;
    quint32 m_backColor = 0x00FFFFFF;
    int m_borderStyle = 1;
    quint32 m_borderColor = 0;
    int m_borderWidth = 1;
};
