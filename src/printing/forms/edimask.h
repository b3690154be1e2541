#pragma once
// EdiMask: the graphical editor of plain ticket masks. Fields are dragged from a four-page
// palette onto text lines of a sheet of paper; lines are moved, typed and deleted, the paper's
// height is dragged. Dragging is plain mouse press, move and release on the editor's own
// widgets. The editor reads and writes no file: the caller does.
#include "printing/edimaskmodelo.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QWidget;

class EdiMask : public QDialog {
    Q_OBJECT
public:
    // Nom: the mask's path, empty for a new one; txt: its Windows-1252 text. altoPanel: the
    // height of the service portal's panel, kept clear below the window. True when accepted;
    // then txt holds the new text and Nom perhaps a new path. Both unchanged otherwise.
    static bool EdicionMsk(QString& Nom, QByteArray& txt, int altoPanel = 0);

    explicit EdiMask(QWidget* parent = nullptr);
    ~EdiMask() override;

    // Loads a mask into the empty editor, as EdicionMsk does before showing it.
    void Cargar(const QString& nom, const QByteArray& txt);
    bool Aceptado() const { return m_aceptado; }
    QByteArray Resultado() const { return m_resultado; }
    QString Nombre() const { return m_nom; }
    EdiMaskModelo& Modelo() { return m_modelo; }
    const EdiMaskModelo& Modelo() const { return m_modelo; }

    // Asks for the save-as name (the file dialog unless a test puts something else).
    std::function<QString(QWidget*, const QString& actual)> PedirNombre;
    // The paper's edge dragged past its limits (the system beep unless a test puts something else).
    std::function<void()> Pitar;

    // The controls, named as on the design.
    QTabWidget* Carpeta = nullptr;
    QWidget* Tablero = nullptr;
    QWidget* Base = nullptr;
    QWidget* papel = nullptr;
    QWidget* ReglaH = nullptr;
    QWidget* ReglaV = nullptr;
    QScrollBar* ScrH = nullptr;
    QScrollBar* ScrV = nullptr;
    QLabel* lblalto = nullptr;
    QLabel* lbllin = nullptr;
    QLabel* lblDescr = nullptr;
    QLineEdit* Cops = nullptr;
    QLineEdit* fmtFch = nullptr;
    QLineEdit* fmtHor = nullptr;
    QLineEdit* fmtCod = nullptr;
    QLineEdit* fmtPes = nullptr;
    QRadioButton* opAjLin = nullptr;
    QRadioButton* opAjUpa = nullptr;
    QPushButton* OtraLin = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Abandon = nullptr;
    QPushButton* SaveAs = nullptr;
    QList<QLabel*> campo;       // one per field code
    QList<QLabel*> ctlin;       // one per line slot
    QLabel* Fantasma = nullptr; // the outline that follows the pointer while a label is dragged

    // Home page (0 to 3) of a field code in the palette.
    static int PaginaDeCampo(int codigo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    enum class Arrastre { Nada, Campo, Linea };

    void Repintar();
    void Colocar();
    // The palette's columns as many as the folder's width takes (at most six), each field's
    // home place from them; returns the rows the fullest page needs.
    int ColocarPaleta(int anchoCarpeta);
    void Desplazar();
    void Soltar(QPoint global);
    void MoverFantasma(QPoint global);
    void SoltarCampo(int codigo, QPoint global);
    void SoltarLinea(int linea, QPoint global);
    QLabel* CampoEnPapel(QPoint global, int excepto) const;
    int LineaEn(QPoint global) const;
    bool EnBandaAlto(QPoint global) const;
    void Informar(QObject* sobre);
    void EditarLinea(int linea);
    void NuevaLinea();
    bool PuedeGuardar();
    void Aceptar();
    void Abandonar();
    void GuardarComo();

    EdiMaskModelo m_modelo;
    QByteArray m_inicial;
    QByteArray m_resultado;
    QString m_nom;
    bool m_aceptado = false;
    QRect m_zona;         // the screen above the portal's bar: the window, frame and all, stands there
    QList<QPoint> m_casa; // home place of each palette label

    Arrastre m_arrastre = Arrastre::Nada;
    int m_arrastrado = -1;
    QPoint m_agarre;
    bool m_redimensionando = false;
};
