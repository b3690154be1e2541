#pragma once
// What a form offers the on-screen keyboard: the widget its keys go to and the news that the
// keyboard appeared or went away. The keyboard never takes the focus from that widget.
class QWidget;

class ClienteTeclado {
public:
    // A client that goes away while the keyboard serves it closes the keyboard, without being
    // called back (its form is already half gone).
    virtual ~ClienteTeclado();

    // True just before the keyboard is shown for this form, False when it closes.
    virtual void setConTeclado(bool X) = 0;
    // The widget that receives the keys, read again for every key; nullptr drops them.
    virtual QWidget* hWndCpo() const = 0;
    // A target set from outside (the reference lookup popup's name box) that wins over the
    // form's own choice until it is cleared with nullptr. Forms that keep their own target
    // ignore it.
    virtual void sethWndCpo(QWidget* destino) { (void)destino; }
};
