#pragma once
// VisorUno: the stored weighings of the active series, all of them or those of one reference,
// between two exit dates when asked, with their totals; from it the operator deletes, exports
// and prints them. The queries and rules live in PesadasVisor.
#include "masterdata/hijosbrowse.h"
#include "masterdata/pesadasvisor.h"

#include <QItemSelection>
#include <QList>
#include <QRect>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QueryModel;

class VisorUno : public QWidget, public VisorHijo {
    Q_OBJECT
public:
    explicit VisorUno(QWidget* dueno = nullptr);
    ~VisorUno() override;

    // The portal's viewer of every weighing, modal.
    static void MostrarTodas(QWidget* portal);

    void Referente(const trebuc::Variant& Cod, const QString& Nom, int16_t tpo) override;
    trebuc::Variant Codigo() const override;
    void Mostrar() override;
    QPoint Posicion() const override { return pos(); }
    QSize Tamano() const override { return size(); }
    void Mover(const QPoint& p) override { move(p); }
    void Traer() override;
    void Cerrar() override { close(); }

    void Refrescar();
    // The buttons BorrarTodo, Exportar and Report.
    void BorrarPesadas();
    void ExportarPesadas();
    void Imprimir();

    const FiltroPesadas& Filtro() const { return m_filtro; }
    QueryModel* Modelo() const { return m_modelo; }
    QRect m_zona; // where the window, frame and all, has to stand
    int AnchoCalculado() const { return m_ancho; }

    // The controls, named as on the design.
    QCheckBox *chkDd = nullptr, *chkHt = nullptr;
    QDateEdit *FchDd = nullptr, *FchHt = nullptr;
    QFrame* PanRef = nullptr;
    QLabel *LblCod = nullptr, *LblNom = nullptr;
    // Shown while a deletion waits for the operation in progress to end.
    QLabel* lbEspera = nullptr;
    QTableView* Grid = nullptr;
    QFrame* frBot = nullptr;
    QList<QLabel*> LblSum; // LblSumE, LblSumS, LblSumN, LblSumP, LblSumD
    QPushButton *Salir = nullptr, *Report = nullptr, *BorrarTodo = nullptr, *Exportar = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The window, frame and all, brought inside m_zona, its width kept from then on.
    void encajar();
    void construir();
    void construirFiltro();
    void esperar(bool si);
    void colocarTotales();
    // The IDs of the selected rows, in the order they were selected.
    QList<trebuc::Variant> idsSeleccionados() const;
    void anotarSeleccion(const QItemSelection& elegidas, const QItemSelection& dejadas);

    FiltroPesadas m_filtro;
    dao::Database m_db;
    QueryModel* m_modelo = nullptr;
    QList<ColumnaVisor> m_columnas;
    QList<QFrame*> m_separadores;
    int m_ancho = 0;
    bool m_redimensionando = false;
    bool m_cargando = false;
    bool m_avisado = false;
    QList<qint64> m_ordenSeleccion; // IDs of the selected rows as they were picked
};
