#pragma once
// impfmt: the technician's window over the ticket mask files of a folder: new, edit, delete,
// open in the desktop's text editor. Plain masks go to the graphical editor, word-processor
// masks to their own editor; the window reads the file before and writes it after an edit.
#include <QByteArray>
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>

class QFileSystemModel;
class QFrame;
class QListWidget;
class QPushButton;
class QTreeView;

class impfmt : public QDialog {
    Q_OBJECT
public:
    // Shown modally at the top right of the screen, as high as the screen less amo's "Panel".
    static void Mostrar(QWidget* amo);

    explicit impfmt(QWidget* parent = nullptr);

    QString Carpeta() const { return m_carpeta; }
    void setCarpeta(const QString& carpeta);
    void Refrescar();
    // The selected file's name, "" when none.
    QString Seleccionado() const;
    void EditarDocumento();

    // The height kept clear for the portal's panel (the plain editor leaves it too).
    int AltoPanel = 0;

    // The pieces a test may put something else in place of: the new-name dialog, the two
    // editors and the desktop's text editor.
    std::function<bool(QString& Nom, bool& flat)> PedirNombreNuevo;
    std::function<bool(QString& Nom, QByteArray& txt)> EditarPlano;
    std::function<bool(QString& Nom, QByteArray& txt)> EditarWord;
    std::function<void(const QString& fichero)> AbrirEnEditor;

    // The controls, named as on the design (no drive list: the folder tree starts at the root).
    QTreeView* DirMsk = nullptr;
    QListWidget* ArxMsk = nullptr;
    QFrame* frBots = nullptr;
    QPushButton* NvaMsk = nullptr;
    QPushButton* Editar = nullptr;
    QPushButton* BorrMsk = nullptr;
    QPushButton* NotePad = nullptr;
    QPushButton* Salir = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditarMascara();
    void NuevaMascara();
    void Borrar();
    void Escribir(const QString& ruta, const QByteArray& txt);

    QFileSystemModel* m_carpetas = nullptr;
    QString m_carpeta;
    QRect m_esquina; // the screen whose top right corner the window goes to
};
