#pragma once
// The record editor: a window per row that its browse form opens, places and keeps; it fills a
// new row or edits one on a copy, checks code and name, stores the row, tells the browse form
// where it is and leaves the browse form's list when it closes. A store is a unit of work of its
// own: while an operation holds its transaction open it waits for its end with the window
// open, saying so, and the window closes once the row is stored. Each table's editor gives its
// boxes, their columns and its three check texts.
#include "masterdata/edicionregistro.h"
#include "masterdata/hijosbrowse.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

class EditorMaestro : public QWidget, public EditorHijo {
    Q_OBJECT
public:
    ~EditorMaestro() override;

    void WhoAmI(bool nw, const dao::Recordset& r) override;
    // The code it was opened for: the row's, Null for a new row.
    trebuc::Variant Codigo() const override;
    QPoint Posicion() const override { return pos(); }
    QSize Tamano() const override { return size(); }
    void Mover(const QPoint& p) override { move(p); }
    void Traer() override;
    void Cerrar() override { close(); }

    const EdicionRegistro& Edicion() const { return m_edicion; }

    void Acepto_Click();

    QPushButton* Acepto = nullptr;
    QPushButton* Abando = nullptr;
    // Shown while a store waits for the operation in progress to end.
    QLabel* Espera = nullptr;

protected:
    // textos: the general texts of results 1, 2 and 3 of the checks.
    EditorMaestro(const QString& nombre, std::array<int, 3> textos, QWidget* dueno, AmoHijos& amo);
    // Puts the buttons at y and applies the catalogue (run by the subclass's constructor).
    void Cargar(int y);

    virtual QStringList Columnas() const = 0;
    // The boxes from the copy (a new row: its empty boxes).
    virtual void Llenar() = 0;
    // The checks' result (0 passed) and the values to write.
    virtual int Validar() const = 0;
    virtual ValoresColumnas Fila() const = 0;
    // What the browse form seeks the stored row by.
    virtual ValoresFila Clave() const = 0;
    virtual QWidget* PrimerCampo() const = 0;

    void closeEvent(QCloseEvent* e) override;

    AmoHijos* m_amo;

private:
    void guardar(const ValoresColumnas& fila, const ValoresFila& clave);
    void esperar(bool si);

    EdicionRegistro m_edicion;
    std::array<int, 3> m_textos;
    QList<QPointer<QWidget>> m_apagados; // what a waiting store disabled
};
