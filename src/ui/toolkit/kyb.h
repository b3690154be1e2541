#pragma once
// The on-screen keyboard of touch-screen mode: a strip across the bottom of the screen whose 44
// keys type into the widget named by the form it serves, as if typed on a keyboard, and a close
// key. It never takes the focus from that widget. One program-wide window: Mostrar loads it,
// the close key or Descargar unloads it, and it goes when the form it serves goes.
//
// A key reaches the client's widget as the two messages a typed key makes, both sent at once
// as QEvent::KeyPress events:
//   key down  key() the Qt key, nativeVirtualKey() the Windows code, no text;
//   character key() 0, text() the character, nativeVirtualKey() its Windows-1252 code.
// A text box acts on the character (Backspace on the key down); handlers of Enter and Esc act
// on the key down. The character is not sent when the keyboard lost its client meanwhile.
#include "ui/toolkit/clienteteclado.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <concepts>

class QFrame;
class QLabel;
class ShapeControl;
class flatButt;

class kyB : public QWidget {
    Q_OBJECT
public:
    // Shows the keyboard for amo, which becomes its client: it learns ConTeclado True first.
    // A form it served before is not told.
    template <typename Forma>
        requires std::derived_from<Forma, QWidget> && std::derived_from<Forma, ClienteTeclado>
    static void Mostrar(Forma* amo) {
        Mostrar(amo, amo);
    }
    static void Mostrar(QWidget* amo, ClienteTeclado* cliente);
    // True from the moment the keyboard window is loaded until it is unloaded.
    static bool Cargado();
    // The loaded keyboard, or nullptr.
    static kyB* Actual();
    // Unloads the keyboard, as its close key does: the client learns ConTeclado False.
    static void Descargar();
    // Height of the window in twips.
    static float Alto();

    // Sends the key down and the character of a code to the client's widget (see above).
    static void EnviarTeclaAbajo(QWidget* destino, int qtKey, int codigo, Qt::KeyboardModifiers modificadores);
    static void EnviarCaracter(QWidget* destino, int codigo);

    ClienteTeclado* Cliente() const { return m_cliente; }
    // The key being held, or -1.
    int TeclaSostenida() const { return m_sostenida; }
    // The controls: faces, caption frames and captions by key index; the close key's panel.
    ShapeControl* Tec(int i) const { return m_tec.at(i); }
    QFrame* fr(int i) const { return m_fr.at(i); }
    QLabel* lb(int i) const { return m_lb.at(i); }
    QFrame* frTou() const { return m_frTou; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class ClienteTeclado;
    kyB();
    ~kyB() override;
    void construir();
    void pulsar(const QPointF& twips);
    void sostener(int i);
    void soltar();
    void enviar(int i);
    // Closes the window; the client is told only when avisar (a client going away is not).
    void descargar(bool avisar);
    static void ClienteFuera(ClienteTeclado* cliente);

    ClienteTeclado* m_cliente = nullptr;
    bool m_descargado = false;
    int m_sostenida = -1;
    quint32 m_colorGuardado = 0;
    QPointF m_ultimaSuelta;
    std::array<ShapeControl*, 44> m_tec{};
    std::array<QFrame*, 44> m_fr{};
    std::array<QLabel*, 44> m_lb{};
    QFrame* m_frTou = nullptr;
    flatButt* m_sal = nullptr;
};
