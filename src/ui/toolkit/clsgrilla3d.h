#pragma once
// The grid browser: shows the records of a data adapter (AdaptadorGrilla) as tall rows of a
// table view, one header row with the column titles and one 43-pixel row per record, each
// row painted with a gradient of the normal colour and the current row with the selection
// colour. It keeps the identifier of each row's record, moves the current row with
// scrolling, deletes the current record through the adapter, shows the records again
// through the adapter's filter, sizes the grid to the screen width and a maximum height,
// and stores a column width the user drags in the header through the adapter.
//
// Rows are numbered as the grid numbers them: 0 is the header row, data rows are 1 to
// rowCount(). The browser never touches the database and handles no keys: the view's own
// keys and clicks change its current row, and the owner calls Mover from its own buttons.
#include "compat/trebuc/variant.h"
#include "ui/toolkit/adaptadorgrilla.h"
#include "ui/toolkit/gradiente.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

class GridDelegate;
class GridModel;
class QTableView;
class QWidget;

class clsGrilla3D : public QObject {
    Q_OBJECT
public:
    static constexpr int kAltoFilaPixeles = 43;
    // Room of a scroll bar, in pixels.
    static constexpr int kBarraPixeles = 18;

    explicit clsGrilla3D(QObject* parent = nullptr);
    ~clsGrilla3D() override;

    // The largest height the grid may take, in twips; set before Construir.
    float AltoMaximo() const { return m_altoMaximo; }
    void setAltoMaximo(float v) { m_altoMaximo = v; }
    // Colour of the selected row (0x00BBGGRR).
    quint32 ColorSele() const { return m_colorSele; }
    void setColorSele(quint32 c) { m_colorSele = c; }

    // The painting surface: made 43 pixels high; its back colour is the rows' normal colour.
    void setPicture(QWidget* p);
    // The grid: the browser gives it its model and look, and follows its current row and the
    // mouse over its header; the header's height is taken as it is.
    void setParrilla(QTableView* fx);
    // The adapter, owned from now on (the previous one is released).
    void setAuxiliar(std::unique_ptr<AdaptadorGrilla> a);

    // Lays out the columns, fills and paints the rows, sets the height and selects row 1.
    void Construir();
    int32_t rowCount() const;
    // The identifier of the current row's record; Null without data rows.
    trebuc::Variant idActual() const;
    // -1 one row up, +1 one row down, scrolling as needed; other values do nothing.
    void Mover(int16_t delta);
    // Deletes the current record through the adapter, asking nothing; true when deleted.
    bool EliminarActual();
    // Gives the adapter a filter text and shows its records again (the columns stay).
    void setEntradaFiltro(const QString& txt);

    // The current row (0 when there is none) and the first row shown.
    int filaActual() const;
    int filaSuperior() const;
    // The row painted as selected, -1 when none.
    int filaMarcada() const { return m_filaMarcada; }
    quint32 ColorNormal() const { return m_colorNormal; }
    GridModel* modelo() const { return m_modelo; }
    AdaptadorGrilla* auxiliar() const { return m_aux.get(); }

Q_SIGNALS:
    // A column width set by the user was stored and the grid laid out again.
    void Refrescar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns the extra height (twips) of a horizontal scroll bar.
    float DisponerColumnas();
    void CargarFilas();
    void PintarFilas();
    void AjustarAltura(float e);
    void PintarFila(int r);
    void PintarFilaNormal(int r);
    void PintarFilaSeleccion(int r);
    void grd_EnterCell();
    void grd_MouseMove(int x);
    void revisarAncho(int columna);
    void seleccionarPrimera();
    void ponerFilaActual(int r);
    void ponerFilaSuperior(int r);
    void alDia();
    QWidget* pintura();

    QPointer<QWidget> m_picture;
    std::unique_ptr<QWidget> m_pictureInterna; // when the owner gave none
    QPointer<QTableView> m_grid;
    std::unique_ptr<AdaptadorGrilla> m_aux;
    Gradiente m_gradiente;
    GridModel* m_modelo = nullptr;
    GridDelegate* m_delegado = nullptr;

    float m_altoMaximo = 0;
    quint32 m_colorSele = 0xFFC0C0;
    quint32 m_colorNormal = 0xFFFFFF;
    float m_altoCabecera = 0;
    bool m_ocupado = false;
    int m_filaMarcada = -1;
    QList<int> m_anchosPuestos; // pixels the browser gave each column
};
