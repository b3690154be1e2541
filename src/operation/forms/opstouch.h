#pragma once
// The touch reference picker: nine big buttons with the names of one reference kind, by name,
// filling the screen right of and below a point, with scroll and close buttons in a band at the
// right. A button hands its code (six digits) to the owner's TomaReferente, a press on the
// background hands "". One program-wide window, opened by Activar and closed by Descargar.
//
// The owner is called by name (invokable TomaReferente(QString)) and usually closes and reopens
// the picker from inside that call: the window then goes later and nothing after the call
// touches it.
#include "operation/paginadotouch.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class ShapeControl;
class SvrDat;
class flatButt;

class opsTouch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilas = PaginadoTouch::kFilas;

    // Opens the picker of kind t at (X, Y) in screen pixels for amo; nothing while it is open.
    static void Activar(QWidget* amo, int16_t t, int X, int Y);
    // Closes it when it is open.
    static void Descargar();
    static bool Cargado();
    static opsTouch* Actual();

    // The face colour of kind t (0x00BBGGRR); anything else keeps actual.
    static quint32 ColorDeTipo(int16_t t, quint32 actual);
    // The band's width on a screen ancho pixels wide.
    static int AnchoBanda(int ancho) { return ancho > 800 ? 128 : 64; }

    int16_t Tipo() const { return m_tipo; }
    QWidget* Amo() const { return m_amo; }
    const PaginadoTouch& Pagina() const { return *m_pagina; }
    QFrame* Marco(int i) const { return m_marcos[i - 1]; }   // 1..9
    QLabel* lbTexto(int i) const { return m_textos[i - 1]; } // 1..9
    ShapeControl* shBoton(int i) const { return m_caras[i - 1]; }
    flatButt* Boton(int i) const { return m_botones[i - 1]; }
    QFrame* BandaControl() const { return m_banda; }
    QFrame* frArr() const { return m_frArr; }
    QFrame* frAba() const { return m_frAba; }
    QFrame* frTou() const { return m_frTou; }
    flatButt* Arr() const { return m_arr; }
    flatButt* Aba() const { return m_aba; }
    flatButt* Tou() const { return m_tou; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    opsTouch(QWidget* amo, int16_t t);
    ~opsTouch() override;
    void DisponerFilas();
    void PintarPagina();
    void TomaBoton(int i);
    void Entregar(const QString& codigo);
    void descargar();

    std::unique_ptr<SvrDat> m_servicio;
    std::unique_ptr<PaginadoTouch> m_pagina;
    QPointer<QWidget> m_amo;
    int16_t m_tipo = 0;
    quint32 m_color = 0x00C0C0C0;
    bool m_descargado = false;
    std::array<QFrame*, kFilas> m_marcos{};
    std::array<ShapeControl*, kFilas> m_caras{};
    std::array<QFrame*, kFilas> m_paneles{};
    std::array<QLabel*, kFilas> m_textos{};
    std::array<flatButt*, kFilas> m_botones{};
    QFrame* m_banda = nullptr;
    QFrame* m_frArr = nullptr;
    QFrame* m_frAba = nullptr;
    QFrame* m_frTou = nullptr;
    flatButt* m_arr = nullptr;
    flatButt* m_aba = nullptr;
    flatButt* m_tou = nullptr;
};
