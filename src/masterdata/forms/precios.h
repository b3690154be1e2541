#pragma once
// Precios: the special price of each product for one customer, typed into a box laid over the
// price cell of the current row; the prices are stored when the window closes, whatever closes
// it. One window for the whole program, opened from the customer editor. The store is a unit of
// work of its own: while an operation holds its transaction open the window stays, says so and
// closes once the prices are stored; a window taken away with its owner leaves its prices to
// be stored after the operation.
#include "masterdata/preciosespeciales.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QTableWidget;
class SvrDat;

class Precios : public QWidget {
    Q_OBJECT
public:
    // Opens the prices of customer Cod, owned by amo. Nothing when the window is already open
    // or no customer has that code. Always false.
    static bool Editar(int32_t Cod, QWidget* amo);
    static Precios* Instancia();

    ~Precios() override;

    const PreciosEspeciales& Datos() const { return m_datos; }
    int FilaActual() const;

    QLabel *lbCodCli = nullptr, *lbNomCli = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    QTableWidget* grd = nullptr;
    QLineEdit* txEd = nullptr;
    // Shown over the grid while the store waits for the operation in progress to end.
    QLabel* lbEspera = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit Precios(QWidget* amo);
    bool cargar(int32_t Cod);
    void irAFila(int fila);
    void colocarEditor();
    // The editor left row fila: its cell shows the price as it will be stored.
    void dejarFila(int fila);
    // The store, now or once the operation's transaction has ended.
    void guardar();
    void guardarAhora();

    std::unique_ptr<SvrDat> m_servicio;
    PreciosEspeciales m_datos;
    bool m_suprimir = true;
    bool m_guardado = false;
    bool m_cerrando = false;
    int m_anchoForma = 0;
};
