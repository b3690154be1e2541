#pragma once
// The preview of a laid-out report: one page at a time, painted when it is shown, with zoom,
// printing and saving as PDF. Made a child window of the form that asked for it, so it takes
// input while that form is shown modally.
#include "compat/report/documentoinforme.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class VistaPrevia : public QWidget {
    Q_OBJECT
public:
    explicit VistaPrevia(std::shared_ptr<const report::DocumentoInforme> documento, QWidget* amo = nullptr);

    int Pagina() const { return m_pagina; } // 0 first
    int Paginas() const { return m_documento->Paginas(); }
    int Zoom() const { return m_zoom; }
    void IrA(int pagina);
    void PonerZoom(int porcentaje);
    bool GuardarPdf(const QString& ruta);
    // The page being shown, as painted.
    const QImage& Imagen() const { return m_imagen; }

    QPushButton *Primera, *Anterior, *Siguiente, *Ultima, *Imprimir, *Guardar, *Cerrar;
    QLabel* Estado;
    QComboBox* Escala;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pintar();
    void imprimir();
    void guardar();

    std::shared_ptr<const report::DocumentoInforme> m_documento;
    int m_pagina = 0;
    int m_zoom = 100;
    QImage m_imagen;
    QLabel* m_hoja;
    QScrollArea* m_area;
};
