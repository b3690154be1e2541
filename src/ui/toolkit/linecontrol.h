#pragma once
// A straight line drawn on a form, from (X1, Y1) to (X2, Y2) in twips of the container.
// It takes no mouse input.
#include <QWidget>

class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setPoints(double x1, double y1, double x2, double y2);

    quint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(quint32 color);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    quint32 m_borderColor = 0;
    int m_borderWidth = 1;
};
