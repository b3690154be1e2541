/*
 * Shows a folder tree beside the files of one extension and drives an import that runs in the
 * object held by m_importacion. Choosing a folder refills the list, choosing a row hands that
 * file's path to the import object, and its signals bring back the phase, the counters and
 * requests to refill the list. Accion covers the whole life of the window: construct, set the
 * folder, Cargar, and then run it modally. The import object also decides whether the window may
 * close, so the exit button, Esc and the close event ask its Salir first.
 */
#include "printing/forms/importsoc.h"

#include "compat/trebuc/utilidades.h"
#include "printing/forms/opcimpsoc.h"
#include "printing/importacionsocios.h"
#include "startup/catalogotextos.h"
#include "startup/importartexto.h"
#include "startup/mshellexecute.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/caramensaje.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

namespace {

// The design, in pixels.
constexpr int kAncho = 560, kAlto = 380;

QLabel* etiqueta(QWidget* padre, const QString& texto, const QRect& r) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(r);
    return l;
}

QLabel* cifra(QWidget* padre, const char* nombre, const QRect& r) {
    auto* l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(r);
    return l;
}

} // namespace

ImportSoc::ImportSoc(int16_t t, QWidget* parent)
    : QDialog(parent), m_importacion(std::make_unique<ImportacionSocios>(t)) {
    setObjectName(QStringLiteral("ImportSoc"));
    setFixedSize(kAncho, kAlto);

    // The model lists folders and drives without files, because the files go to ArxSoc. It is a
    // child of the dialog, so it is freed with it.
    m_carpetas = new QFileSystemModel(this);
    m_carpetas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_carpetas->setRootPath(QDir::rootPath());
    DirSoc = new QTreeView(this);
    DirSoc->setObjectName(QStringLiteral("DirSoc"));
    DirSoc->setModel(m_carpetas);
    // Column 0 holds the folder name; the model's other columns are hidden.
    for (int c = 1; c < m_carpetas->columnCount(); ++c)
        DirSoc->hideColumn(c);
    DirSoc->header()->hide();
    DirSoc->setGeometry(8, 8, 260, 230);

    ArxSoc = new QListWidget(this);
    ArxSoc->setObjectName(QStringLiteral("ArxSoc"));
    ArxSoc->setGeometry(276, 8, 180, 230);

    CmdImport = new QPushButton(QStringLiteral("TXT0000"), this);
    CmdImport->setObjectName(QStringLiteral("CmdImport"));
    CmdImport->setGeometry(464, 8, 88, 30);
    CmdOpciones = new QPushButton(this);
    CmdOpciones->setObjectName(QStringLiteral("CmdOpciones"));
    CmdOpciones->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdOpciones->setGeometry(464, 46, 88, 30);
    NotePad = new QPushButton(this);
    NotePad->setObjectName(QStringLiteral("NotePad"));
    NotePad->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    NotePad->setGeometry(464, 84, 88, 30);
    Salida = new QPushButton(this);
    Salida->setObjectName(QStringLiteral("Salida"));
    Salida->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Salida->setGeometry(464, 208, 88, 30);

    LbInf = new QLabel(this);
    LbInf->setObjectName(QStringLiteral("LbInf"));
    LbInf->setTextFormat(Qt::PlainText);
    LbInf->setFrameShape(QFrame::Panel);
    LbInf->setFrameShadow(QFrame::Sunken);
    LbInf->setGeometry(8, 246, kAncho - 16, 26);

    Contador = new QFrame(this);
    Contador->setObjectName(QStringLiteral("Contador"));
    Contador->setGeometry(8, 280, kAncho - 16, 92);
    // Integer division gives (560 - 16) / 5 = 108 pixels a cell, so the labels start at x = 4,
    // 112, 220, 328 and 436 and are 100 wide.
    const int ancho = (kAncho - 16) / 5;
    const char* nombres[] = {"nvos", "over", "impt", "errs", "ttim"};
    // Pointers to the members let one loop fill them. The order must match nombres and the caption
    // keys: i = 0 gives TXT0001 and i = 4 gives TXT0005.
    QLabel** cifras[] = {&nvos, &over, &impt, &errs, &ttim};
    for (int i = 0; i < 5; ++i) {
        etiqueta(Contador, QStringLiteral("TXT%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                 QRect(i * ancho + 4, 8, ancho - 8, 22))
            ->setAlignment(Qt::AlignCenter);
        *cifras[i] = cifra(Contador, nombres[i], QRect(i * ancho + 4, 34, ancho - 8, 26));
    }

    // Runs once the controls and their TXT keys exist. The title comes from the import object and
    // is set afterwards, so it is the one that stays.
    Literal::AplicarTextos(this);
    setWindowTitle(m_importacion->Titulo());

    connect(m_importacion.get(), &ImportacionSocios::faseCambiada, this, &ImportSoc::MostrarFase);
    connect(m_importacion.get(), &ImportacionSocios::contadoresCambiados, this,
            &ImportSoc::MostrarContadores);
    connect(m_importacion.get(), &ImportacionSocios::refrescarLista, this, &ImportSoc::RefrescarLista);
    connect(CmdImport, &QPushButton::clicked, m_importacion.get(), &ImportacionSocios::Importar);
    // The first click of the pair has already made the row current, so ElegirFichero has passed
    // the path on before Importar starts.
    connect(ArxSoc, &QListWidget::itemDoubleClicked, m_importacion.get(), &ImportacionSocios::Importar);
    connect(ArxSoc, &QListWidget::currentRowChanged, this, &ImportSoc::ElegirFichero);
    connect(CmdOpciones, &QPushButton::clicked, this, &ImportSoc::Opciones);
    connect(NotePad, &QPushButton::clicked, this, [this] {
        if (!m_importacion->Fichero().isEmpty()) EditarDocumento(m_importacion->Fichero());
    });
    // Calls the base reject and not the override, so Salir is asked once for this button.
    connect(Salida, &QPushButton::clicked, this, [this] {
        if (m_importacion->Salir()) QDialog::reject();
    });
    // The selection model exists only after setModel, and a new model would bring a new one, so
    // this connection has to follow setModel.
    connect(DirSoc->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) setCarpeta(m_carpetas->filePath(i));
            });
    // The signals report later changes; these two calls give the controls their first state.
    MostrarFase();
    MostrarContadores();
}

ImportSoc::~ImportSoc() = default;

// The layout is read first because RefrescarLista builds its filter from the extension in it. The
// result is that of Abrir, and on false Accion deletes the window without having shown it.
bool ImportSoc::Cargar() {
    LeerImportarTexto();
    m_importacion->MostrarFase(ImportacionSocios::SinFichero);
    RefrescarLista();
    return m_importacion->Abrir();
}

void ImportSoc::Accion(int16_t t, QWidget* parent) {
    // The pointer turns null if the window is destroyed while exec runs, for example along with
    // its parent, and the delete below then does nothing.
    QPointer<ImportSoc> f(new ImportSoc(t, parent));
    f->setCarpeta(QDir::currentPath());
    if (!f->Cargar()) {
        delete f.data();
        return;
    }
    CentrarEnPantalla(f);
    f->exec();
    delete f.data();
}

void ImportSoc::EditarDocumento(const QString& na) {
    // the path goes as one argument, never pasted into a command line
    EjecutarArchivo(na, 3, QString(), QString(), QStringLiteral("edit"));
}

void ImportSoc::setCarpeta(const QString& carpeta) {
    // A change of folder is ignored while an import runs, since refilling the list would also
    // clear the chosen file.
    if (m_importacion->Fase() == ImportacionSocios::Importando) return;
    m_carpeta = carpeta;
    const QModelIndex i = m_carpetas->index(carpeta);
    // Setting the current index fires currentChanged, which calls this method again with the
    // model's own path. That inner call finds the index already current and goes on to the list,
    // so the recursion ends after one level.
    if (i.isValid() && DirSoc->currentIndex() != i) {
        DirSoc->setCurrentIndex(i);
        DirSoc->scrollTo(i);
    }
    RefrescarLista();
}

// Refills the list from m_carpeta and leaves no file chosen. With the extension "txt" the filter
// is "*.txt", and the names are sorted without regard to case.
void ImportSoc::RefrescarLista() {
    QDir dir(m_carpeta);
    const QStringList ficheros = dir.entryList({QStringLiteral("*.") + ImportarTexto().Extension},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Clearing and filling would otherwise emit currentRowChanged and call ElegirFichero for rows
    // that are on their way out. With the signals held back, the import object has to be told
    // explicitly that there is no file.
    const QSignalBlocker bloqueo(ArxSoc);
    ArxSoc->clear();
    ArxSoc->addItems(ficheros);
    ArxSoc->setCurrentRow(-1);
    m_importacion->setFichero(QString());
}

// No current row gives an empty path, the same value RefrescarLista sets, and the NotePad button
// does nothing while it is empty.
void ImportSoc::ElegirFichero() {
    QListWidgetItem* item = ArxSoc->currentItem();
    m_importacion->setFichero(item ? Utilidades::UneRuta(m_carpeta, item->text()) : QString());
}

// On acceptance the dialog has already put the new layout in ImportarTexto(), so it remains to
// save it and list the folder again, as the extension may have changed. A cancelled dialog changes
// nothing here.
void ImportSoc::Opciones() {
    if (!OpcImpSoc::EdOpcImpSoc(this)) return;
    GrabarImportarTexto();
    RefrescarLista();
    m_importacion->MostrarFase(ImportacionSocios::Listo);
}

// Copies the state of the import object to the controls and decides nothing itself. The folder
// tree and the file list share one flag, so they are locked and freed together.
void ImportSoc::MostrarFase() {
    const ImportacionSocios& i = *m_importacion;
    LbInf->setText(i.TextoFase());
    CmdImport->setEnabled(i.ImportarHabilitado());
    CmdOpciones->setEnabled(i.OpcionesHabilitado());
    Contador->setVisible(i.ContadorVisible());
    DirSoc->setEnabled(i.ListasHabilitadas());
    ArxSoc->setEnabled(i.ListasHabilitadas());
}

void ImportSoc::MostrarContadores() {
    const ImportacionSocios& i = *m_importacion;
    nvos->setText(QString::number(i.Nuevos()));
    over->setText(QString::number(i.Reescritos()));
    impt->setText(QString::number(i.Importados()));
    errs->setText(QString::number(i.Errores()));
    ttim->setText(QString::number(i.Total()));
}

void ImportSoc::reject() {
    // Esc acts as the close button
    if (m_importacion->Salir()) QDialog::reject();
}

// Ignoring the event keeps the window open when Salir refuses. For a visible dialog
// QDialog::closeEvent calls the virtual reject, so a permitted close asks Salir a second time, and
// Salir must be able to answer twice.
void ImportSoc::closeEvent(QCloseEvent* event) {
    if (!m_importacion->Salir()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
