/*
 * Walks the operator through importing an older database, with m_paso deciding what a press of
 * Proceder does. The constructor looks for the older file and keeps its path in m_rutaAntigua;
 * CambioClick can replace it through a file dialog or an injected selector. ProcederClick runs the
 * import synchronously on that path, and the fin value in m_resultado sends the form either to the
 * closing frame or back to the confirmation. MostrarPaso matches the widgets to the step.
 */
#include "data/forms/utilidbx.h"

#include "compat/trebuc/utilidades.h"
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using twips::px;
using twips::rectTwips;
using twips::etiqueta;

namespace {

constexpr int kTextoTituloDialogo = 271;
constexpr int kTextoFiltroDialogo = 272;

QFrame* marco(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(sitio);
    return f;
}

QPushButton* botonImagen(QWidget* padre, const char* nombre, QStyle::StandardPixmap imagen, const QRect& sitio) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(sitio);
    b->setIcon(padre->style()->standardIcon(imagen));
    b->setIconSize(sitio.size() * 2 / 3);
    b->setAutoDefault(false);
    return b;
}

// "Description|*.mdb|Other|*.x" as the file dialog takes it: "Description (*.mdb);;Other (*.x)".
QString filtroQt(const QString& filtro) {
    // Parts pair up as description and patterns, and semicolons become the blanks Qt expects:
    // "Bases|*.mdb;*.mde" gives "Bases (*.mdb *.mde)". A last part without a partner is dropped,
    // and an empty filter gives an empty text.
    const QStringList partes = filtro.split('|');
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(';', ' ');
        out << partes[i] + QStringLiteral(" (") + patrones + ')';
    }
    return out.join(QStringLiteral(";;"));
}

QString selectorSistema(QWidget* amo, const QString& inicial, const QString& titulo, const QString& filtro) {
    QFileDialog dialogo(amo, titulo, inicial, filtroQt(filtro));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setDefaultSuffix(QStringLiteral("mdb"));
    dialogo.setOption(QFileDialog::ReadOnly, false);
    if (!inicial.isEmpty()) dialogo.selectFile(inicial);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().constFirst();
}

// One selector shared by all the forms of this class. It is built on first use and starts empty,
// which makes CambioClick fall back to selectorSistema.
UtiliDBx::SelectorFichero& selectorActual() {
    static UtiliDBx::SelectorFichero s;
    return s;
}

} // namespace

void UtiliDBx::setSelectorFichero(SelectorFichero selector) { selectorActual() = std::move(selector); }

UtiliDBx::UtiliDBx(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UtiliDBx"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(6600), px(4200));

    frAviso = marco(this, "frAviso", rectTwips(120, 120, 6360, 2760));
    Label2 = etiqueta(frAviso, "Label2", "TXT0001", rectTwips(120, 120, 6120, 480));
    Frame1 = marco(frAviso, "Frame1", rectTwips(120, 720, 5520, 600));
    Frame1->setAutoFillBackground(true);
    // The white shows only with both the auto-fill above and this Window colour in the palette.
    QPalette blanco = Frame1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(blanco);
    lbZorb = etiqueta(Frame1, "lbZorb", "", rectTwips(60, 60, 5400, 480));
    Cambio = new QPushButton(QStringLiteral("..."), frAviso);
    Cambio->setObjectName(QStringLiteral("Cambio"));
    Cambio->setGeometry(rectTwips(5760, 780, 480, 480));
    Cambio->setAutoDefault(false);
    QFont grande = font();
    grande.setPointSizeF(14);
    grande.setBold(true);
    lbConf = etiqueta(frAviso, "lbConf", "TXT0002", rectTwips(120, 1560, 6120, 600));
    lbConf->setAlignment(Qt::AlignCenter);
    lbConf->setFont(grande);
    lbProc = etiqueta(frAviso, "lbProc", "TXT0003", rectTwips(120, 1560, 6120, 600));
    lbProc->setAlignment(Qt::AlignCenter);
    lbProc->setFont(grande);

    frOK = marco(this, "frOK", rectTwips(120, 120, 6360, 2760));
    Label4 = etiqueta(frOK, "Label4", "TXT0004", rectTwips(120, 120, 6120, 600));
    Label5 = etiqueta(frOK, "Label5", "TXT0005", rectTwips(120, 960, 6120, 360));
    lbCopia = etiqueta(frOK, "lbCopia", "", rectTwips(120, 1380, 6120, 900));
    lbCopia->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Proceder = botonImagen(this, "Proceder", QStyle::SP_DialogApplyButton, rectTwips(3840, 3120, 1200, 840));
    Cancelo = botonImagen(this, "Cancelo", QStyle::SP_DialogCloseButton, rectTwips(5280, 3120, 1200, 840));

    frAviso->hide();
    frOK->hide();
    connect(Proceder, &QPushButton::clicked, this, &UtiliDBx::ProcederClick);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cambio, &QPushButton::clicked, this, &UtiliDBx::CambioClick);

    Literal::AplicarTextos(this);
    m_paso = 0;
    // When the search gives no existing file, step 1 keeps Proceder disabled until Cambio supplies
    // one.
    m_rutaAntigua = BuscarBaseAntigua();
    lbZorb->setText(m_rutaAntigua);
}

UtiliDBx::~UtiliDBx() = default;

void UtiliDBx::MostrarPaso(int16_t paso) {
    frAviso->setVisible(paso == 1 || paso == 2);
    lbConf->setVisible(paso == 1);
    lbProc->setVisible(paso == 2);
    frOK->setVisible(paso == 3);
    // a failed import is never shown as a success
    Label4->setVisible(m_resultado.fin == FinImportacion::Importada);
    // Step 1 requires the path to name an existing file; an empty path or a folder fails isFile.
    // Steps 2 and 3 block the button, so a finished form cannot start a second import.
    Proceder->setEnabled(paso == 0 || (paso == 1 && QFileInfo(m_rutaAntigua).isFile()));
    // Draws at once, because the import that follows step 2 holds up the normal painting. A hidden
    // widget ignores the call.
    frAviso->repaint();
    frOK->repaint();
    lbConf->repaint();
    lbProc->repaint();
    m_paso = paso;
}

void UtiliDBx::ProcederClick() {
    switch (m_paso) {
    case 0: MostrarPaso(1); break;
    case 1: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        repaint();
        // Must come before the import: it shows lbProc and records step 2, so a further click
        // would reach the default branch.
        MostrarPaso(2);
        ImportarBaseAntiguaForm();
        QApplication::restoreOverrideCursor();
        // stopped before anything changed: the operator may choose another file or leave
        MostrarPaso(m_resultado.fin == FinImportacion::SinCambios ? 1 : 3);
        break;
    }
    default: break;
    }
}

void UtiliDBx::ImportarBaseAntiguaForm() {
    // Kept as a member because ProcederClick and MostrarPaso both read fin afterwards: SinCambios
    // returns to step 1, any other end goes to step 3, where Label4 appears only for Importada.
    m_resultado = ImportarBaseAntigua(m_rutaAntigua);
    lbCopia->setText(m_resultado.copia);
}

void UtiliDBx::CambioClick() {
    const SelectorFichero& selector = selectorActual();
    const QString titulo = Literal::ObtenerTexto(kTextoTituloDialogo);
    const QString filtro = Literal::ObtenerTexto(kTextoFiltroDialogo);
    // A selector set through setSelectorFichero wins over the system dialog; either one receives
    // the current path as its starting point.
    const QString elegido = selector ? selector(this, m_rutaAntigua, titulo, filtro)
                                     : selectorSistema(this, m_rutaAntigua, titulo, filtro);
    // a cancelled dialog keeps the path
    if (elegido.isNull()) return;
    lbZorb->setText(elegido);
    QCoreApplication::processEvents();
    m_rutaAntigua = elegido;
    // Repeats the step 1 test for the new path, since MostrarPaso is not called here.
    Proceder->setEnabled(QFileInfo(m_rutaAntigua).isFile());
}
