/*
 * Shows the export window and ties its controls to the ExportacionPesadas object it owns, which
 * does the counting and the writing. The constructor builds and connects everything, the first
 * show calls Activar, and from then on the object's signals drive the bar, the total and the final
 * accept. Cancelling or closing goes through Cancelar before the dialog ends. The target name is
 * read from General().NombreTexto, again after each visit to the options editor.
 */
#include "printing/forms/exporpes.h"

#include "printing/exportacionpesadas.h"
#include "printing/opcionesexportacion.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

using twips::px;
using twips::rectTwips;

// exec blocks until the window closes, so rs and bm need only live as long as this call.
void ExporPes::Ver(const dao::Recordset& rs, const QList<qint64>& bm, QWidget* parent) {
    ExporPes ventana(rs, bm, nullptr, parent);
    ventana.exec();
}

ExporPes::ExporPes(const dao::Recordset& rs, const QList<qint64>& bm,
                   std::unique_ptr<EscritorExportacion> escritor, QWidget* parent)
    : QDialog(parent), m_exportacion(std::make_unique<ExportacionPesadas>(rs, bm, std::move(escritor))) {
    setObjectName(QStringLiteral("ExporPes"));
    setWindowTitle(QStringLiteral("TXT0000"));

    Label1 = new QLabel(QStringLiteral("TXT0001"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(rectTwips(120, 120, 2400, 255));
    NomAx = new QLabel(this);
    NomAx->setObjectName(QStringLiteral("NomAx"));
    NomAx->setGeometry(rectTwips(120, 420, 4800, 315));
    NomAx->setFrameShape(QFrame::Panel);
    NomAx->setFrameShadow(QFrame::Sunken);
    Cambiar = new QPushButton(QStringLiteral("TXT0002"), this);
    Cambiar->setObjectName(QStringLiteral("Cambiar"));
    Cambiar->setGeometry(rectTwips(5040, 390, 1320, 375));
    Cambiar->setAutoDefault(false);
    // Editar is a callable that may be empty, and then the button stays grey. The state is taken
    // once here, so CambiarOpciones tests the callable again.
    Cambiar->setEnabled(static_cast<bool>(OpcionesExportacion::Registro().Editar));

    lbTot = new QLabel(this);
    lbTot->setObjectName(QStringLiteral("lbTot"));
    lbTot->setGeometry(rectTwips(120, 900, 6240, 255));
    termo = new QProgressBar(this);
    termo->setObjectName(QStringLiteral("termo"));
    termo->setGeometry(rectTwips(120, 1260, 6240, 300));
    termo->setTextVisible(false);

    Haz = new QPushButton(this);
    Haz->setObjectName(QStringLiteral("Haz"));
    Haz->setGeometry(rectTwips(3600, 1740, 1320, 600));
    Haz->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Haz->setIconSize(QSize(32, 32));
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(5040, 1740, 1320, 600));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    Cancelo->setIconSize(QSize(32, 32));
    Cancelo->setAutoDefault(false);

    // Runs after the captioned controls are created, since it works on the window and what it
    // holds.
    Literal::AplicarTextos(this);
    setFixedSize(px(6480), px(2460));

    MostrarFichero();
    termo->setValue(0);
    // without a selection the count comes from the first ticks once the window shows
    if (m_exportacion->Contado()) MostrarTotal();

    connect(Haz, &QPushButton::clicked, m_exportacion.get(), &ExportacionPesadas::Haz);
    connect(Cancelo, &QPushButton::clicked, this, &ExporPes::reject);
    connect(Cambiar, &QPushButton::clicked, this, &ExporPes::CambiarOpciones);
    connect(m_exportacion.get(), &ExportacionPesadas::progreso, termo, &QProgressBar::setValue);
    // The normal end goes straight to accept and so does not pass through reject and its Cancelar.
    connect(m_exportacion.get(), &ExportacionPesadas::terminada, this, &QDialog::accept);
    connect(m_exportacion.get(), &ExportacionPesadas::contado, this, &ExporPes::MostrarTotal);
}

void ExporPes::MostrarTotal() {
    lbTot->setText(m_exportacion->TextoTotal());
    // Qt turns a bar with the range 0 to 0 into a busy indicator, so a total of 0 gets the range 0
    // to 1 and the bar stays empty.
    termo->setRange(0, std::max(m_exportacion->Total(), 1));
}

// Defined here because the header only declares ExportacionPesadas, and unique_ptr needs the
// complete type to delete it.
ExporPes::~ExporPes() = default;

// Qt can send another show event, for instance when a minimised window is restored, so Activar may
// be called more than once.
void ExporPes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_exportacion->Activar();
}

void ExporPes::MostrarFichero() {
    NomAx->setText(General().NombreTexto);
}

void ExporPes::CambiarOpciones() {
    const auto& editar = OpcionesExportacion::Registro().Editar;
    if (!editar) return;
    editar(this);
    // the operator may have chosen another file; the count stays
    MostrarFichero();
}

// On a visible window QDialog::closeEvent calls reject, which calls Cancelar again, so Cancelar
// has to bear a repeated call.
void ExporPes::closeEvent(QCloseEvent* event) {
    m_exportacion->Cancelar();
    QDialog::closeEvent(event);
}

void ExporPes::reject() {
    m_exportacion->Cancelar();
    QDialog::reject();
}
