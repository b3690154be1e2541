#pragma once
// What the start-up subsystem asks of the operating screen: whether it is loaded, and to start
// its work, shown or hidden behind the notification-area icon. The operating screen implements
// it; the program registers the loaded one and how to load a new one.
#include <functional>

class PantallaOperativa {
public:
    virtual ~PantallaOperativa() = default;
    // True from the screen's load to its unload.
    virtual bool ToyCargao() const = 0;
    // escon: hidden behind the notification-area icon; otherwise shown.
    virtual void Arranque(bool escon) = 0;
};

// The registered operating screen, nullptr when none. Not owned.
PantallaOperativa* PantallaOperativaActual();
void setPantallaOperativa(PantallaOperativa* pantalla);

// How the program loads its operating screen (the loader registers what it loads).
void setCargaPantallaOperativa(std::function<PantallaOperativa*()> carga);
// The loaded operating screen; when none is loaded (it was closed, for instance to open the
// service portal) a new one is loaded. nullptr when none is loaded and none can be.
PantallaOperativa* ObtenerPantallaOperativa();
