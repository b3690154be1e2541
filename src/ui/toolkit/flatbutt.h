#pragma once
// A push button made of a shape on a frame: the shape is the face, a picture or caption over it
// shows what the button does, and the frame takes the mouse. The face lights while held, sliding
// off cancels the press, a release on the face raises ClickIzq (left) or ClickDch (right), and
// with auto-repeat a held button repeats ClickIzq/ClickDch on a timer.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <cstdint>

class QFrame;
class QWidget;
class ShapeControl;
class Temporizador;

class flatButt : public QObject {
    Q_OBJECT
public:
    explicit flatButt(QObject* parent = nullptr);
    ~flatButt() override;

    // Binds the button to the shape sh (its container must be a frame, else VbError 13) and to
    // the control img over it, which stops taking the mouse and takes the face's colour.
    void Inicio(ShapeControl* sh, QWidget* img);
    // Repeats the click while held: first after t1 ms, then every t2 ms, on the form's timer Tim
    // (which several buttons may share). No timer, or t1 or t2 below 1, switches repeating off.
    void AutoRepetir(Temporizador* Tim, int16_t t1, int16_t t2);

    // The frame that takes the mouse, and the picture shown over the face (what Inicio got).
    QFrame* Marco() const { return m_marco; }
    QWidget* Imagen() const { return m_picture; }
    // The flat button whose frame is marco, looked for on marco's window; nullptr when none.
    static flatButt* DeMarco(const QWidget* marco);

    quint32 ColorPulsado() const { return m_colorPulsado; }
    void setColorPulsado(quint32 color) { m_colorPulsado = color; }

    // Whether p lies strictly inside a face of this kind (ShapeControl::Kind) and box.
    static bool isOnFace(int kind, const QRectF& box, const QPointF& p);

Q_SIGNALS:
    void ClickIzq();
    void ClickDch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool repeating() const;
    bool onFace(const QPointF& p) const;
    void press(int button, const QPointF& p);
    void move(const QPointF& p);
    void release(const QPointF& p);
    void repeat();
    void showHeld();
    void showReleased();
    void raise(int button);

    QPointer<QFrame> m_marco;
    QPointer<ShapeControl> m_face;
    QPointer<QWidget> m_picture;
    quint32 m_normal = 0;
    quint32 m_colorPulsado = 0;
    int16_t m_held = 0;
    QPointF m_pressPoint;
    QPointer<Temporizador> m_tic;
    int16_t m_t1 = 0;
    int16_t m_t2 = 0;
    bool m_repeated = false;
};
