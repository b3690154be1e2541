#pragma once
// EdMaskWrd: edits a word-processor ticket mask: the document that carries the layout, the
// copies and the four formats. The mask text it returns is the header tags that differ from
// their defaults and the document's line. It reads and writes no mask file: the caller does.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class ConversionDoc;
class QLabel;
class QLineEdit;
class QPushButton;

class EdMaskWrd : public QDialog {
    Q_OBJECT
public:
    // Nom: the mask's path; txt: its text, empty for a new mask. True when accepted; then txt
    // holds the new text and Nom the path to write it to. A plain mask is not edited: False.
    static bool Editar(QString& Nom, QByteArray& txt, QWidget* amo = nullptr);

    explicit EdMaskWrd(QWidget* parent = nullptr);
    ~EdMaskWrd() override;

    // Loads a mask as Editar does before showing it; false for a plain mask.
    bool Cargar(const QString& nom, const QByteArray& txt);
    bool Aceptado() const { return m_aceptado; }
    QByteArray Resultado() const { return m_resultado; }
    QString Nombre() const { return m_nom; }
    QString Documento() const;

    // The pieces a test may put something else in place of: the document dialog, the save-as
    // dialog, the creation of a new document and the desktop's opening of one.
    std::function<QString(QWidget*, const QString& actual)> PedirDocumento;
    std::function<QString(QWidget*, const QString& actual)> PedirNombre;
    std::function<bool(const QString& documento)> CrearDocumento;
    std::function<void(const QString& documento)> AbrirDocumento;
    ConversionDoc* Conversion = nullptr;

    // The controls, named as on the design.
    QLabel* lbNomWrd = nullptr;
    QPushButton* Cambio = nullptr;
    QPushButton* CallWrd = nullptr;
    QLineEdit* Cops = nullptr;
    QLineEdit* fmtFch = nullptr;
    QLineEdit* fmtHor = nullptr;
    QLineEdit* fmtCod = nullptr;
    QLineEdit* fmtPes = nullptr;
    QPushButton* SaveAs = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;

private:
    void Cambiar();
    void Tomar(const QString& documento);
    void Convertido(const QString& docx, bool ok);
    bool PuedeAceptar();
    void Aceptar();
    void GuardarComo();
    QByteArray Texto() const;

    QString m_nom;
    QByteArray m_resultado;
    bool m_aceptado = false;
};
