/*
 * Lets the user browse folders and work on the mask files in them. Choosing a folder in the tree
 * goes through setCarpeta, which keeps m_carpeta and refills the list; the edit, delete and open
 * actions then take their file from the list's selection. Editors change a path and a byte buffer
 * in memory, and only an accepted edit reaches the disk, through Escribir, which refreshes the
 * list. The dialogs and editors are called through replaceable function members, set in the
 * constructor.
 */
#include "printing/forms/impfmt.h"

#include "compat/trebuc/utilidades.h"
#include "printing/formatosimpresion.h"
#include "printing/forms/dibujosimpfmt.h"
#include "printing/forms/edimask.h"
#include "printing/forms/edmaskwrd.h"
#include "printing/forms/nvamask.h"
#include "printing/mascaraticket.h"
#include "startup/mshellexecute.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

using namespace FormatosImpresion;

namespace {

constexpr int kAncho = 340;
// Holds two rows of buttons 32 high, at 4 and 40, with 4 pixels left below: 40 + 32 + 4 = 76.
constexpr int kAltoBotones = 76;

} // namespace

impfmt::impfmt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("impfmt"));
    setWindowTitle(QStringLiteral("TXT0000"));

    m_carpetas = new QFileSystemModel(this);
    // Only folders and drives appear in the tree; the files of the chosen folder go to the list.
    m_carpetas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_carpetas->setRootPath(QDir::rootPath());
    DirMsk = new QTreeView(this);
    DirMsk->setObjectName(QStringLiteral("DirMsk"));
    DirMsk->setModel(m_carpetas);
    // Column 0 holds the name; the model's other columns are hidden.
    for (int c = 1; c < m_carpetas->columnCount(); ++c)
        DirMsk->hideColumn(c);
    DirMsk->header()->hide();
    connect(DirMsk->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) setCarpeta(m_carpetas->filePath(i));
            });

    ArxMsk = new QListWidget(this);
    ArxMsk->setObjectName(QStringLiteral("ArxMsk"));
    ArxMsk->installEventFilter(this);
    connect(ArxMsk, &QListWidget::itemDoubleClicked, this, &impfmt::EditarMascara);

    frBots = new QFrame(this);
    frBots->setObjectName(QStringLiteral("frBots"));
    using DibujosImpfmt::Dibujo;
    auto boton = [this](const QString& nombre, Dibujo dibujo, int x, int y) {
        auto* b = new QPushButton(frBots);
        b->setObjectName(nombre);
        b->setIcon(QIcon(DibujosImpfmt::Pintar(dibujo)));
        b->setIconSize(QSize(DibujosImpfmt::kLado, DibujosImpfmt::kLado) * 3 / 4);
        b->setGeometry(x, y, 100, 32);
        // Without this, QDialog could make one of these buttons its default and Enter would press
        // it.
        b->setAutoDefault(false);
        return b;
    };
    // picture buttons: the catalogue has no captions for them
    NvaMsk = boton(QStringLiteral("NvaMsk"), Dibujo::Nueva, 8, 4);
    Editar = boton(QStringLiteral("Editar"), Dibujo::Editar, 116, 4);
    BorrMsk = boton(QStringLiteral("BorrMsk"), Dibujo::Borrar, 224, 4);
    NotePad = boton(QStringLiteral("NotePad"), Dibujo::Bloc, 8, 40);
    Salir = boton(QStringLiteral("Salir"), Dibujo::Salir, 224, 40);
    connect(NvaMsk, &QPushButton::clicked, this, &impfmt::NuevaMascara);
    connect(Editar, &QPushButton::clicked, this, &impfmt::EditarMascara);
    connect(BorrMsk, &QPushButton::clicked, this, &impfmt::Borrar);
    connect(NotePad, &QPushButton::clicked, this, &impfmt::EditarDocumento);
    connect(Salir, &QPushButton::clicked, this, &QDialog::reject);

    PedirNombreNuevo = [this](QString& Nom, bool& flat) { return NvaMask::NvoNombre(Nom, flat, this); };
    // AltoPanel is read through this when the editor opens, so the value that Mostrar sets after
    // construction is the one used.
    EditarPlano = [this](QString& Nom, QByteArray& txt) { return EdiMask::EdicionMsk(Nom, txt, AltoPanel); };
    EditarWord = [this](QString& Nom, QByteArray& txt) { return EdMaskWrd::Editar(Nom, txt, this); };
    // the file is one argument to the desktop's editor, never a pasted command line
    AbrirEnEditor = [](const QString& fichero) {
        EjecutarArchivo(fichero, 3, QString(), QString(), QStringLiteral("edit"));
    };

    Literal::AplicarTextos(this);
    resize(kAncho, 600);
    // Comes last because it fills the tree and the list, which must exist by then. An empty
    // program folder falls back to the current directory.
    setCarpeta(CarpetaPrograma().isEmpty() ? QDir::currentPath() : CarpetaPrograma());
}

// amo may be null: the panel then counts as 0 high and the primary screen is used. On a screen
// 1080 high with a panel of 120 the window gets 960, and never less than 300. Without any screen
// m_esquina stays invalid and showEvent does not move the window.
void impfmt::Mostrar(QWidget* amo) {
    impfmt f(amo);
    const auto* panel = amo ? amo->findChild<QWidget*>(QStringLiteral("Panel")) : nullptr;
    f.AltoPanel = panel ? panel->height() : 0;
    if (QScreen* s = amo && amo->screen() ? amo->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        f.resize(f.width(), std::max(300, r.height() - f.AltoPanel));
        f.m_esquina = r;
    }
    f.exec();
}

void impfmt::setCarpeta(const QString& carpeta) {
    m_carpeta = QDir::cleanPath(carpeta);
    const QModelIndex i = m_carpetas->index(m_carpeta);
    if (i.isValid() && DirMsk->currentIndex() != i) {
        // Moving the tree would fire currentChanged, which calls setCarpeta again and would fill
        // the list twice. When the call comes from the tree itself, the index already matches and
        // this block is skipped.
        const QSignalBlocker b(DirMsk->selectionModel());
        DirMsk->setCurrentIndex(i);
        DirMsk->scrollTo(i);
    }
    Refrescar();
}

// Clearing the list loses the selection, so the name is kept and looked up again afterwards. If it
// is gone, nothing is selected; after a change of folder, a file of the same name there is
// selected.
void impfmt::Refrescar() {
    const QString antes = Seleccionado();
    ArxMsk->clear();
    ArxMsk->addItems(ListaMascaras(m_carpeta));
    const auto iguales = ArxMsk->findItems(antes, Qt::MatchExactly);
    if (!iguales.isEmpty()) ArxMsk->setCurrentItem(iguales.first());
}

// A list can have a current item that is not selected, so both are tested; otherwise an action
// could hit a file that is not highlighted.
QString impfmt::Seleccionado() const {
    const QListWidgetItem* i = ArxMsk->currentItem();
    return i && i->isSelected() ? i->text() : QString();
}

// QRect::right() is the last pixel inside the screen, hence the added 1: on a screen 1920 wide
// starting at 0, a frame of 350 goes to x 1570.
void impfmt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // the frame is known once shown: it is the frame's corner that goes to the screen's
    if (m_esquina.isValid()) move(m_esquina.right() + 1 - frameGeometry().width(), m_esquina.top());
}

// The tree gets two fifths of the height above the buttons. At a height of 600, arriba is 524 * 2
// / 5 = 209, the buttons start at 524 and the list runs from 217 to 492. The minimum of 20 keeps
// the list's height from going negative in a low window.
void impfmt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int ancho = width() - 16;
    const int arriba = (height() - kAltoBotones) * 2 / 5;
    DirMsk->setGeometry(8, 8, ancho, arriba - 8);
    frBots->setGeometry(0, height() - kAltoBotones, width(), kAltoBotones);
    // the file list reaches down to 32 pixels above the buttons
    ArxMsk->setGeometry(8, arriba + 8, ancho, std::max(20, frBots->y() - 32 - arriba - 8));
}

// Enter in the file list does the same as a double click, and returning true keeps the key from
// going further.
bool impfmt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ArxMsk && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EditarMascara();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the masks ----

void impfmt::Escribir(const QString& ruta, const QByteArray& txt) {
    // a failed write leaves the list and the file as they were
    if (Utilidades::EscribeBytes(ruta, txt)) Refrescar();
}

// Both ruta and txt go to the editor by reference, so the write goes to the path as the editor
// leaves it, which may differ from the file that was read.
void impfmt::EditarMascara() {
    const QString nombre = Seleccionado();
    if (nombre.isEmpty()) return;
    QString ruta = RutaSeleccionada(m_carpeta, nombre);
    QByteArray txt;
    // Stops on a failed read; going on would open an empty text that could then replace the file.
    if (!Utilidades::LeeBytes(ruta, txt)) return;
    // The editor is chosen by the file's content, not by its name.
    const bool aceptado = EsMascaraWord(txt) ? EditarWord(ruta, txt) : EditarPlano(ruta, txt);
    if (aceptado) Escribir(ruta, txt);
}

// Nothing is on disk until the editor confirms, so cancelling either dialog leaves no file behind.
// The buffer starts empty, and plano, which the name dialog can change, picks the editor.
void impfmt::NuevaMascara() {
    QString nombre;
    bool plano = true;
    if (!PedirNombreNuevo(nombre, plano) || nombre.isEmpty()) return;
    // the editors get the file the mask will have, so save-as starts in this folder
    QString ruta = RutaNuevaMascara(m_carpeta, nombre);
    QByteArray txt;
    const bool aceptado = plano ? EditarPlano(ruta, txt) : EditarWord(ruta, txt);
    if (aceptado) Escribir(ruta, txt);
}

void impfmt::Borrar() {
    const QString nombre = Seleccionado();
    if (nombre.isEmpty()) return;
    if (MensajeModal(PreguntaBorrar(nombre), BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion,
                     windowTitle()) != RespuestaMensaje::Aceptar)
        return;
    // The list is read again whatever remove returns, so it follows the folder and not the
    // request.
    QFile::remove(RutaSeleccionada(m_carpeta, nombre));
    Refrescar();
}

// Hands over only the path: the outside editor works on the file itself, so no text comes back and
// Escribir is not used.
void impfmt::EditarDocumento() {
    const QString nombre = Seleccionado();
    if (!nombre.isEmpty()) AbrirEnEditor(RutaSeleccionada(m_carpeta, nombre));
}
