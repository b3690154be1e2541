#pragma once
// GalletaDatos: the data-entry area of the operating screen, one row per datum in use (plate
// and trailer, the ten references, shrinkage, valuation, the bottom row with the number of the
// transit on the screen). Titles and captions are the catalogue's texts of the screen's group.
// Its boxes and labels show the fields of the core's DatosPantalla and hand back what the
// operator types; the reference reactions (CamposReferencia) do the rest. It keeps no weighing
// data.
//
// The screen owns the model's one observer: it passes every change on to Refrescar.
#include "operation/datospantalla.h"
#include "operation/reglascampos.h"
#include "ui/toolkit/clienteteclado.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CamposReferencia;
class Enfocar;
class FieldAccess;
class NucleoOperativa;
class QLabel;
class QLineEdit;

class AreaDatos : public QFrame, public ClienteTeclado {
    Q_OBJECT
public:
    AreaDatos(NucleoOperativa& nucleo, CamposReferencia& campos, QWidget* parent = nullptr);
    ~AreaDatos() override;

    // The widget of field c on this area, or nullptr.
    QWidget* Control(Campo c) const { return m_controles.value(int(c)); }
    QLineEdit* Caja(Campo c) const;
    // Field c of the model shown again (text, locked, visible, enabled).
    void Refrescar(Campo c);
    void RefrescarTodo();

    // The rows laid out for the settings and the selection (modoSalida: an exit); botonera: the
    // bottom edge of the button strip in this area's coordinates.
    void DisponerDatos(bool modoSalida, int botonera);
    // The width the rows need, the valuation's amounts whole.
    static int AnchoFilas();
    QFrame* Fila(ReglasCampos::Fila f) const { return m_filas[f]; }
    QFrame* Linea() const { return m_linea; }

    // The focus ring of the data fields (plate, trailer, the ten references, shrinkage, price,
    // discount).
    Enfocar& foco() const { return *m_foco; }
    // A press on a field's box, title or frame.
    void ClicEnCampo(QWidget* ctl);

    // The screen's answer to a repeated press in touch mode: the focus change raised again.
    std::function<void(int16_t)> FocoRepetido;

    // The ring's focus change in touch mode: the picker closed, then the keyboard or the picker
    // for the field's kind at (x, y) on the screen's coordinates (right of the customer row, at
    // the area's top). The screen gives the three.
    void CambioFoco(int16_t ix);
    std::function<void()> DescargarSelector;
    std::function<void()> MostrarTeclado;
    std::function<void(int16_t tipo, int x, int y)> AbrirSelector;

    // The keyboard's target set from outside (the lookup popup's box); nullptr clears it.
    void sethWndCpo(QWidget* destino) override;
    // The on-screen keyboard's side of the screen: its keys go to the manual weight box while
    // that shows, else to the focused field (or the target set from outside); while it shows,
    // the ring keeps the focused field above it and the touch key is hidden.
    QWidget* hWndCpo() const override;
    void setConTeclado(bool X) override;
    bool ConTeclado() const;
    // The screen gives the manual weight box and the touch key's visibility.
    std::function<QWidget*()> CajaPeso;
    std::function<void(bool)> TeclaTactil;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QFrame* nuevaFila(ReglasCampos::Fila f, const QString& nombre, const QString& titulo);
    QLineEdit* nuevaCaja(Campo c, QFrame* fila, const QRect& sitio);
    QLabel* nuevaEtiqueta(Campo c, QFrame* fila, const QRect& sitio);
    void construirAnillo();
    bool teclaCaja(QLineEdit* caja, QKeyEvent* e);
    bool salirRemolque();
    void focoEnCaja(QLineEdit* caja, Campo c);

    NucleoOperativa& m_n;
    CamposReferencia& m_campos;
    QHash<int, QWidget*> m_controles;
    QHash<QObject*, QWidget*> m_destinos; // title, frame or label -> the box a press focuses
    QHash<QObject*, int16_t> m_tipos;     // name label -> reference kind
    std::array<QFrame*, ReglasCampos::kFilas> m_filas{};
    std::array<QLabel*, ReglasCampos::kFilas> m_titulos{};
    std::array<int, ReglasCampos::kFilas> m_altos{};
    int m_topMatricula = 0;
    QFrame* m_linea = nullptr;
    QLabel* m_rotuloTotal = nullptr;  // Label14, beside the amount after discount
    QLabel* m_rotuloIdentf = nullptr; // the transit number's caption
    std::unique_ptr<FieldAccess> m_acceso;
    Enfocar* m_foco = nullptr;
    bool m_comprobandoRemolque = false;
};
