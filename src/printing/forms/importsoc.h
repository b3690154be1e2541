#pragma once
// ImportSoc: the import of customers or suppliers from a fixed-column text file. The window
// picks the file and shows what ImportacionSocios does; the import itself runs there.
#include <QDialog>
#include <memory>

class ImportacionSocios;
class QFileSystemModel;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

class ImportSoc : public QDialog {
    Q_OBJECT
public:
    // t: 1 customers, 2 suppliers. Modal; returns when the window is closed.
    static void Accion(int16_t t, QWidget* parent = nullptr);
    // Opens na in the desktop's text editor.
    static void EditarDocumento(const QString& na);

    explicit ImportSoc(int16_t t, QWidget* parent = nullptr);
    ~ImportSoc() override;

    // Reads the layout again and opens the table; false (the error shown) when it cannot.
    bool Cargar();
    ImportacionSocios& Importacion() { return *m_importacion; }
    // The folder whose files are listed.
    void setCarpeta(const QString& carpeta);
    QString Carpeta() const { return m_carpeta; }
    void RefrescarLista();

    // The controls, named as on the design.
    QTreeView* DirSoc = nullptr;
    QListWidget* ArxSoc = nullptr;
    QLabel* LbInf = nullptr;
    QPushButton* CmdImport = nullptr;
    QPushButton* CmdOpciones = nullptr;
    QPushButton* NotePad = nullptr;
    QPushButton* Salida = nullptr;
    QFrame* Contador = nullptr;
    QLabel *nvos = nullptr, *over = nullptr, *impt = nullptr, *errs = nullptr, *ttim = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void MostrarFase();
    void MostrarContadores();
    void Opciones();
    void ElegirFichero();

    std::unique_ptr<ImportacionSocios> m_importacion;
    QFileSystemModel* m_carpetas = nullptr;
    QString m_carpeta;
};
