/*
 * Shows a finished report one page at a time and can print it or save it as PDF. Page and zoom
 * changes pass through IrA and PonerZoom, which bring the value into range and then call pintar.
 * That method renders the current page into m_imagen and brings the label and the page buttons
 * into line with m_pagina. The window shares ownership of the document, so the document lives at
 * least as long as the preview.
 */
#include "printing/forms/vistaprevia.h"

#include "startup/serviciomensajes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const int kZooms[] = {50, 75, 100, 125, 150, 200};
}

VistaPrevia::VistaPrevia(std::shared_ptr<const report::DocumentoInforme> documento, QWidget* amo)
    : QWidget(amo, Qt::Window), m_documento(std::move(documento)) {
    // Closing the window frees it, so it must be created with new and not used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vista previa"));
    Primera = new QPushButton(QStringLiteral("|<"), this);
    Anterior = new QPushButton(QStringLiteral("<"), this);
    Siguiente = new QPushButton(QStringLiteral(">"), this);
    Ultima = new QPushButton(QStringLiteral(">|"), this);
    Estado = new QLabel(this);
    Escala = new QComboBox(this);
    // Each entry carries its zoom as a number beside the text, so "75%" holds 75. The choice is
    // read and looked up by that number.
    for (int z : kZooms)
        Escala->addItem(QStringLiteral("%1%").arg(z), z);
    Escala->setCurrentIndex(Escala->findData(m_zoom));
    Imprimir = new QPushButton(QStringLiteral("Imprimir..."), this);
    Guardar = new QPushButton(QStringLiteral("Guardar PDF..."), this);
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);

    auto* barra = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(Primera), static_cast<QWidget*>(Anterior), static_cast<QWidget*>(Estado),
          static_cast<QWidget*>(Siguiente), static_cast<QWidget*>(Ultima), static_cast<QWidget*>(Escala)})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(Imprimir);
    barra->addWidget(Guardar);
    barra->addWidget(Cerrar);

    // Created without a parent because the scroll area takes ownership in setWidget.
    m_hoja = new QLabel;
    m_hoja->setAlignment(Qt::AlignCenter);
    m_area = new QScrollArea(this);
    m_area->setWidget(m_hoja);
    m_area->setAlignment(Qt::AlignHCenter);
    m_area->setBackgroundRole(QPalette::Dark);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(barra);
    todo->addWidget(m_area, 1);

    connect(Primera, &QPushButton::clicked, this, [this] { IrA(0); });
    connect(Anterior, &QPushButton::clicked, this, [this] { IrA(m_pagina - 1); });
    connect(Siguiente, &QPushButton::clicked, this, [this] { IrA(m_pagina + 1); });
    connect(Ultima, &QPushButton::clicked, this, [this] { IrA(Paginas() - 1); });
    // activated comes from the operator's choice alone, so the setCurrentIndex in PonerZoom does
    // not lead back here.
    connect(Escala, &QComboBox::activated, this, [this](int i) { PonerZoom(Escala->itemData(i).toInt()); });
    connect(Imprimir, &QPushButton::clicked, this, &VistaPrevia::imprimir);
    connect(Guardar, &QPushButton::clicked, this, &VistaPrevia::guardar);
    connect(Cerrar, &QPushButton::clicked, this, &QWidget::close);

    resize(1000, 760);
    pintar();
}

void VistaPrevia::IrA(int pagina) {
    // Buttons and keys pass m_pagina - 1 or + 1 unchecked and rely on this clamp, which turns a
    // step past either end into a stay. A document without pages gives max(0, -1) = 0.
    pagina = std::clamp(pagina, 0, std::max(0, Paginas() - 1));
    if (pagina == m_pagina && !m_imagen.isNull()) return;
    m_pagina = pagina;
    pintar();
}

void VistaPrevia::PonerZoom(int porcentaje) {
    // The range is wider than the list of zooms. A value such as 60 is accepted, but findData then
    // gives -1 and the box shows no choice.
    porcentaje = std::clamp(porcentaje, 25, 400);
    if (porcentaje == m_zoom) return;
    m_zoom = porcentaje;
    Escala->setCurrentIndex(Escala->findData(m_zoom));
    pintar();
}

// Only the page on the screen is painted, at the zoom's resolution.
void VistaPrevia::pintar() {
    const double dpi = 96.0 * m_zoom / 100.0;
    const QSizeF puntos = m_documento->TamanoPuntos();
    // Points are 1/72 inch and 100% means 96 dpi, so a page of 595x842 points becomes 793x1123
    // pixels. At 150% the resolution is 144 dpi and the page 1190x1684.
    m_imagen = QImage(QSize(qRound(puntos.width() * dpi / 72), qRound(puntos.height() * dpi / 72)),
                      QImage::Format_RGB32);
    // The image must know its resolution before the painter opens on it, since font sizes in
    // points are converted by it. At 100% this is 96 / 0.0254, rounded to 3780 dots per metre.
    m_imagen.setDotsPerMeterX(qRound(dpi / 0.0254));
    m_imagen.setDotsPerMeterY(qRound(dpi / 0.0254));
    m_imagen.fill(Qt::white);
    {
        // The block ends the painter before the image is turned into a pixmap.
        QPainter p(&m_imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        m_documento->PintarPagina(p, m_pagina);
    }
    m_hoja->setPixmap(QPixmap::fromImage(m_imagen));
    // The scroll area does not resize its widget by default, so the label is given the page's size
    // here, and the scroll bars follow from that.
    m_hoja->resize(m_imagen.size());
    Estado->setText(QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(Paginas()));
    // Pages count from 0 inside and from 1 in the text. The buttons that would lead past the first
    // or last page are disabled.
    Primera->setEnabled(m_pagina > 0);
    Anterior->setEnabled(m_pagina > 0);
    Siguiente->setEnabled(m_pagina + 1 < Paginas());
    Ultima->setEnabled(m_pagina + 1 < Paginas());
}

// The paging keys rely on the clamp in IrA at both ends. Other keys go to the base class, so they
// keep their normal handling.
void VistaPrevia::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown:
        IrA(m_pagina + 1);
        break;
    case Qt::Key_PageUp:
        IrA(m_pagina - 1);
        break;
    case Qt::Key_Home:
        IrA(0);
        break;
    case Qt::Key_End:
        IrA(Paginas() - 1);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

bool VistaPrevia::GuardarPdf(const QString& ruta) {
    QString error;
    if (m_documento->EscribirPdf(ruta, error)) return true;
    // The text comes from the document, which fills error when the file cannot be written.
    MensajeModal(error, trebuc::Variant(BotonesMensaje::Exclamacion));
    return false;
}

void VistaPrevia::guardar() {
    const QString ruta =
        QFileDialog::getSaveFileName(this, Guardar->text(), QString(), QStringLiteral("PDF (*.pdf)"));
    // A cancelled file dialog gives an empty path and nothing is written. The extension is added
    // when missing: "lista" becomes "lista.pdf", while "LISTA.PDF" stays as it is.
    if (!ruta.isEmpty())
        GuardarPdf(ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                       ? ruta
                       : ruta + QStringLiteral(".pdf"));
}

void VistaPrevia::imprimir() {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setFullPage(true);
    // Set before the print dialog is created, so that the dialog opens with the paper and
    // orientation of the report.
    impresora.setPageLayout(m_documento->Pagina());
    QPrintDialog dialogo(&impresora, this);
    dialogo.setMinMax(1, Paginas());
    if (dialogo.exec() != QDialog::Accepted) return;
    const bool rango = impresora.printRange() == QPrinter::PageRange;
    // The dialog counts pages from 1 and the document from 0, so a range of 2 to 4 is passed as 1
    // to 3. Without a page range the arguments are 0 and -1.
    if (!m_documento->Pintar(impresora, rango ? impresora.fromPage() - 1 : 0,
                             rango ? impresora.toPage() - 1 : -1))
        MensajeModal(QStringLiteral("%1: cannot print").arg(impresora.printerName()),
                     trebuc::Variant(BotonesMensaje::Exclamacion));
}
