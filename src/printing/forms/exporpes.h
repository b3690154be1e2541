#pragma once
// ExporPes: the export of the weighings a viewer shows, or only those selected in its grid,
// to the export file. The window shows the target and the count and follows the export,
// which ExportacionPesadas runs; it opens at once and shows the count when its ticks have
// made it.
#include <QDialog>
#include <QList>
#include <memory>

class ExportacionPesadas;
class EscritorExportacion;
class QLabel;
class QProgressBar;
class QPushButton;

namespace dao {
class Recordset;
}

class ExporPes : public QDialog {
    Q_OBJECT
public:
    // Modal; returns when the window closes. bm: bookmarks of rs, empty for all of rs. rs is not
    // moved.
    static void Ver(const dao::Recordset& rs, const QList<qint64>& bm, QWidget* parent = nullptr);

    // escritor: null for the export file (tests give their own).
    ExporPes(const dao::Recordset& rs, const QList<qint64>& bm,
             std::unique_ptr<EscritorExportacion> escritor = {}, QWidget* parent = nullptr);
    ~ExporPes() override;

    ExportacionPesadas& Exportacion() { return *m_exportacion; }

    // The controls, named as on the design.
    QLabel* Label1 = nullptr;
    QLabel* NomAx = nullptr;
    QPushButton* Cambiar = nullptr;
    QLabel* lbTot = nullptr;
    QProgressBar* termo = nullptr;
    QPushButton* Haz = nullptr;
    QPushButton* Cancelo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void CambiarOpciones();
    void MostrarFichero();
    void MostrarTotal();

    std::unique_ptr<ExportacionPesadas> m_exportacion;
};
