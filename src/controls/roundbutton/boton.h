#pragma once
// Boton: the round, shaded push button of the screens. It draws its face into a surface that
// keeps the drawing between paints, redrawn only when a state or property changes; a hover
// watch tells the host when the pointer comes and goes.
#include "compat/trebuc/clock.h"
#include "controls/roundbutton/colorreal.h"
#include "controls/roundbutton/pinturaboton.h"
#include "controls/roundbutton/zumbelexport.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QVariantMap>
#include <QWidget>
#include <memory>

namespace zumbel {

// Stored design-time properties of a control: item name -> value.
using PropertyBag = QVariantMap;

class ZUMBEL_EXPORT Boton : public QWidget {
    Q_OBJECT
    // By name, for the hosts that set captions and pictures of any control (the catalogue texts).
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
public:
    // Hover watch period: the pointer is looked for this often while it is over the control.
    static constexpr int kIntervaloVigilancia = 100;
    static inline const QString kCaptionInicial = QStringLiteral("Botón");

    explicit Boton(QWidget* parent = nullptr);
    ~Boton() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Enabled and Font are the widget's own (setEnabled, setFont); the control follows them.
    bool Enabled() const { return isEnabled(); }
    QFont Font() const { return font(); }
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    // Pointer shape codes: 0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size all, 6 to 9 the
    // sizing arrows, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow
    // and question mark, 99 MouseIcon.
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int code);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture); // a null pixmap is no picture
    // The surface colour: RGB after an assignment, the stored value after loading.
    ColorVB BackColor() const { return m_backSuperficie; }
    void setBackColor(ColorVB color);
    // The caption's current colour (the dimmed one while disabled).
    ColorVB ForeColor() const { return m_colorCaption; }
    void setForeColor(ColorVB color);
    qint32 RoundSize() const { return m_roundSize; }
    void setRoundSize(qint32 size);
    qint32 Light() const { return m_light; }
    void setLight(qint32 light);
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text);
    bool CreateRegion() const { return m_createRegion; }
    void setCreateRegion(bool rounded);
    qint32 Roundness3D() const { return m_roundness3D; }
    void setRoundness3D(qint32 percent);
    ColorVB BorderColor() const { return m_borderColor; }
    void setBorderColor(ColorVB color);
    qint32 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint32 pixels);
    bool HorzAlignment() const { return m_horzAlignment; }
    void setHorzAlignment(bool pictureBeside);

    // The form's default button takes Enter, its cancel button Esc, from anywhere on the
    // window. Making a button default (or cancel) takes the role from the other buttons of
    // its window.
    bool Default() const { return m_default; }
    void setDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool isCancel);

    void Refresh();
    // The back colour exactly as assigned or loaded (a system colour stays a system code).
    ColorVB BackColorOriginal() const { return m_backAsignado; }
    // Rebuilds the shape and redraws the face not pressed, then places caption and picture.
    void CreaNuevaRegion();

    // Design-time properties: items equal to their default are not written; an absent item
    // reads as its default.
    void ReadProperties(const PropertyBag& bag);
    PropertyBag WriteProperties() const;

    // What the face surface holds now (without caption and picture).
    const QImage& Superficie() const { return m_superficie; }
    // Where caption and picture are drawn, in pixels of the control.
    QRect RectCaption() const { return m_rectCaption; }
    QRect RectPicture() const { return m_rectPicture; }

Q_SIGNALS:
    // Key codes are Windows key codes; Shift is 1 shift, 2 control, 4 alt; Button is 1 left,
    // 2 right, 4 middle; x and y are twips from the control's top left corner.
    void Click();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);
    void Resize();
    void CursorIn();
    void CursorOut();
    void Tiempo(); // declared for the hosts; never raised

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void PintarBoton(bool iluminado, bool hundido);
    void ColocarContenido();
    void vigilancia();
    void teclaPulsada(int keyCode, int shift);
    // false when a handler destroyed the control
    bool teclaSoltada(int keyCode, int shift, bool clickPermitido);
    bool esTeclaClick(int keyCode) const;
    void aplicaPuntero();
    void aplicaColorCaption(ColorVB color);
    void rehaceAtajos();
    PinturaBoton pintura() const;

    bool m_encendido = false;
    bool m_pulsado = false;
    ColorVB m_backAsignado = ColorCaraBoton;
    ColorVB m_backSuperficie = 0;
    ColorVB m_foreAsignado = ColorTextoBoton;
    ColorVB m_colorCaption = 0;
    QString m_caption;
    QPixmap m_picture;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    qint32 m_roundSize = 20;
    qint32 m_light = 45;
    qint32 m_roundness3D = 20;
    bool m_createRegion = true;
    ColorVB m_borderColor = 0x808080;
    qint32 m_borderWidth = 2;
    bool m_horzAlignment = true;
    bool m_default = false;
    bool m_cancel = false;
    QList<int> m_atajos;
    QSet<int> m_teclasAqui; // clicking keys whose press this control received
    float m_twipsPixelX = 15;
    float m_twipsPixelY = 15;
    QImage m_superficie;
    QRect m_rectCaption;
    QRect m_rectPicture;
    // The hover watch, on the clock that is current when the control is made.
    std::unique_ptr<trebuc::ClockTimer> m_timer1;
};

} // namespace zumbel
