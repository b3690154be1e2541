#pragma once
// The ring of the data-entry fields of one form: which field holds the focus, its colours,
// the moves of Enter, the arrows and Esc, the first visible or empty field, and the container
// lifted above the on-screen keyboard. It draws nothing; it sets properties of the form's own
// controls through a FieldAccess.
#include "compat/trebuc/variant.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

class FieldAccess;

// What the ring takes from the screen and the general settings.
struct FocusSettings {
    float screenHeight = 0;            // twips
    uint32_t labelNormal = 0x80000012; // system button text
    uint32_t backNormal = 0x80000005;  // system window background
    uint32_t labelFocused = 0xFF0000;  // blue
    uint32_t backFocused = 0xFFFF;     // yellow
    uint32_t backLocked = 0xFFFF00;    // cyan
};

// How far Up, Down, Left and Right move from a field (Enter always moves one forward).
struct PasosCampo {
    int16_t PasoArriba = 1;
    int16_t PasoAbajo = 1;
    int16_t PasoIzquierda = 0;
    int16_t PasoDerecha = 0;
};

class Enfocar : public QObject {
    Q_OBJECT
public:
    // On the form's real widgets and the primary screen.
    explicit Enfocar(QObject* parent = nullptr);
    // access must outlive the ring.
    Enfocar(FieldAccess& access, const FocusSettings& settings, QObject* parent = nullptr);

    void ColoresYFoco();
    // Lim: the height (twips) kept free at the bottom of the screen for the keyboard.
    void CargaParams(QObject* Gall, float Lim);
    // Des missing: the control is its own description. Arr: an array of the four steps
    // (up, down, left, right); anything else gives 1, 1, 0, 0.
    void CargaCampo(QObject* rot, QObject* enf, QObject* Des = nullptr,
                    const trebuc::Variant& Arr = trebuc::Variant());
    void CargaCampo(QObject* rot, QObject* enf, QObject* Des, const PasosCampo& pasos);

    void EnfocarEn(QObject* c);
    QObject* ControlEnfocado() const;
    void setControlEnfocado(QObject* c) { EnfocarEn(c); }
    QObject* DescripcionEnfocada() const;

    // Key codes as Windows gives them (13 Enter, 27 Esc, 37..40 arrows); t becomes 0 when
    // the key was consumed.
    void SaltoFoco(int16_t& t);
    bool BuscaPrimeroVacio();
    void BuscaPrimero();

    int16_t Posicion() const;
    void setPosicion(int16_t p);
    void ResetPosicion() { m_posicion = -1; }

    // Where the on-screen keyboard types: the override when set, else the focused control.
    QObject* hWnd() const;
    void sethWnd(QObject* h) { m_ventana = h; }

    bool ConTeclado() const;
    void setConTeclado(bool X);

Q_SIGNALS:
    // The focused field changed; ix is its position, or -1 when none is focused.
    void Cambio(int16_t ix);

private:
    struct Campo {
        QPointer<QObject> rot;
        QPointer<QObject> enf;
        QPointer<QObject> Des;
        PasosCampo pasos;
    };

    int16_t UltimoCampo() const { return static_cast<int16_t>(m_campos.size()) - 1; }
    bool PosicionValida() const { return m_posicion >= 0 && m_posicion <= UltimoCampo(); }
    bool Visible(int16_t i);
    void ColoresNormales();
    float FondoCampo();
    void ColocarContenedor();
    void DesplazarPosicion(int movimiento);
    void Envolver();
    bool CursorAlFinal();
    bool CursorAlInicio();

    FieldAccess& m_access;
    FocusSettings m_settings;
    std::vector<Campo> m_campos;
    QPointer<QObject> m_contenedor;
    float m_topInicial = 0;
    float m_limiteInferior;
    bool m_teclado = false;
    int16_t m_posicion = -1;
    QPointer<QObject> m_ventana;
};
