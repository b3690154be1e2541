/*
 * Shows the state of a DescargaPesadas and passes the operator's actions on to it, keeping no
 * download logic of its own. Buttons, list, text and dropped labels call that object; its
 * alCambiar callback brings control back to refrescar, which brings the controls into line with
 * it. m_refrescando keeps the text written by a refresh from being sent back as if typed. The
 * callback points into this window, so it is removed before closing and before destruction.
 */
#include "dialogs/forms/traepes.h"

#include "compat/fonts/fixedpitch.h"
#include "devices/reservadispositivos.h"
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Marks the drags started by this window's kind labels; the data is the kind's index as decimal
// text, "2" for the third label.
const QString kMimeTipo = QStringLiteral("application/x-mirvex-tipo-referencia");
// Turns null by itself when the closed window is deleted, so the next Abrir builds a new one.
QPointer<TraePes> g_abierta;

// Geometry of the assignment panel, in pixels.
constexpr int kAltoFila = 26;
constexpr int kArriba = 22;
constexpr int kAnchoCod = 50;
constexpr int kAnchoAsig = 100;
// The divider separates the two columns: an assigned label runs from x 73 to 173, left of 210, and
// a free one starts at kCasa, 225. SoltarEn reads the side of a drop from it, so these values have
// to change together.
constexpr int kDivisor = 210;
constexpr int kCasa = 225;

} // namespace

// A second call only brings the open window forward, and its amo is then not used. Without a
// current device pool nothing is opened.
void TraePes::Abrir(QWidget* amo) {
    if (g_abierta) {
        g_abierta->raise();
        g_abierta->activateWindow();
        return;
    }
    ReservaDispositivos* reserva = ReservaDispositivos::actual();
    if (!reserva) return;
    auto* f = new TraePes(*reserva, amo);
    // Nobody keeps the window in an owning pointer: closing it deletes it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    g_abierta = f;
    f->show();
}

TraePes::TraePes(ReservaDispositivos& reserva, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TraePes"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setModal(false);

    auto* raiz = new QVBoxLayout(this);
    auto* lbLista = new QLabel(QStringLiteral("TXT0001"), this);
    lbLista->setObjectName(QStringLiteral("lbLista"));
    raiz->addWidget(lbLista);
    listind = new QComboBox(this);
    listind->setObjectName(QStringLiteral("listind"));
    raiz->addWidget(listind);

    LasPesadas = new QPlainTextEdit(this);
    LasPesadas->setObjectName(QStringLiteral("LasPesadas"));
    LasPesadas->setFont(FixedPitch::SystemFont());
    LasPesadas->setLineWrapMode(QPlainTextEdit::NoWrap);
    LasPesadas->setMinimumSize(560, 180);
    raiz->addWidget(LasPesadas, 1);

    lbstatus = new QLabel(this);
    lbstatus->setObjectName(QStringLiteral("lbstatus"));
    lbstatus->setFrameShape(QFrame::Panel);
    lbstatus->setFrameShadow(QFrame::Sunken);
    lbstatus->setMinimumHeight(24);
    // A QLabel has no click signal, so eventFilter picks up the mouse press.
    lbstatus->installEventFilter(this);
    raiz->addWidget(lbstatus);

    auto* fila = new QHBoxLayout();
    auto* numeracion = new QGroupBox(QStringLiteral("TXT0002"), this);
    numeracion->setObjectName(QStringLiteral("frNumeracion"));
    auto* ln = new QVBoxLayout(numeracion);
    numerar = new QRadioButton(QStringLiteral("TXT0003"), numeracion);
    numerar->setObjectName(QStringLiteral("numerar"));
    mantener = new QRadioButton(QStringLiteral("TXT0004"), numeracion);
    mantener->setObjectName(QStringLiteral("mantener"));
    numerar->setChecked(true);
    ln->addWidget(numerar);
    ln->addWidget(mantener);
    ln->addStretch();
    fila->addWidget(numeracion);

    PanelAsig = new QGroupBox(QStringLiteral("TXT0005"), this);
    PanelAsig->setObjectName(QStringLiteral("PanelAsig"));
    // Room for both columns and four rows: 225 + 100 + 10 = 335 wide and 22 + 4 * 26 + 8 = 134
    // high.
    PanelAsig->setFixedSize(kCasa + kAnchoAsig + 10, kArriba + 4 * kAltoFila + 8);
    PanelAsig->setAcceptDrops(true);
    PanelAsig->installEventFilter(this);
    // One row per slot: slot 2 starts at y 22 + 2 * 26 = 74. colocarEtiquetas uses the same
    // formula, so labels and slots line up.
    for (int i = 0; i < 4; ++i) {
        Cod[i] = new QLabel(QStringLiteral("Cód %1").arg(i), PanelAsig);
        Cod[i]->setObjectName(QStringLiteral("Cod%1").arg(i));
        Cod[i]->setGeometry(8, kArriba + i * kAltoFila, kAnchoCod, kAltoFila - 4);
    }
    Divisor = new QFrame(PanelAsig);
    Divisor->setObjectName(QStringLiteral("Divisor"));
    Divisor->setFrameShape(QFrame::VLine);
    Divisor->setGeometry(kDivisor, kArriba, 2, 4 * kAltoFila);
    for (int k = 0; k < 4; ++k) {
        // The number is padded to four digits, giving TXT0006 to TXT0009. No geometry is set here;
        // the refresh that ends the constructor places the labels.
        Asig[k] = new QLabel(QStringLiteral("TXT%1").arg(6 + k, 4, 10, QLatin1Char('0')), PanelAsig);
        Asig[k]->setObjectName(QStringLiteral("Asig%1").arg(k));
        Asig[k]->setFrameShape(QFrame::Box);
        Asig[k]->setAlignment(Qt::AlignCenter);
        Asig[k]->setCursor(Qt::OpenHandCursor);
        Asig[k]->installEventFilter(this);
    }
    fila->addWidget(PanelAsig);
    raiz->addLayout(fila);

    auto* botones = new QHBoxLayout();
    Traer = new QPushButton(QStringLiteral("&Traer"), this);
    Borrar = new QPushButton(QStringLiteral("&Borrar"), this);
    AlSistema = new QPushButton(QStringLiteral("&Grabar"), this);
    Salir = new QPushButton(QStringLiteral("&Salir"), this);
    for (QPushButton* b : {Traer, Borrar, AlSistema, Salir}) {
        // Otherwise Enter in the dialog could press one of these buttons, Borrar included.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    Traer->setObjectName(QStringLiteral("Traer"));
    Borrar->setObjectName(QStringLiteral("Borrar"));
    AlSistema->setObjectName(QStringLiteral("AlSistema"));
    Salir->setObjectName(QStringLiteral("Salir"));
    raiz->addLayout(botones);

    Literal::AplicarTextos(this);

    m_descarga = std::make_unique<DescargaPesadas>(reserva);
    // Taken after AplicarTextos has run over the form, so the title passed on is the one the
    // window really shows.
    m_descarga->titulo = windowTitle();
    for (const auto& e : m_descarga->Elementos())
        listind->addItem(e.texto);
    listind->setCurrentIndex(m_descarga->Seleccion());
    // Set only once every control exists and the list is filled, because refrescar touches them
    // all.
    m_descarga->alCambiar = [this] { refrescar(); };

    // activated fires for the operator's choice only, so the index set by refrescar does not
    // select again.
    connect(listind, &QComboBox::activated, this, [this](int i) { m_descarga->Seleccionar(i); });
    connect(LasPesadas, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for text set by the program, hence the flag. The editor separates
        // lines with a bare line feed and the download expects CR LF: "a\nb" is handed over as
        // "a\r\nb".
        if (!m_refrescando)
            m_descarga->setLasPesadas(LasPesadas->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    });
    // The two radio buttons share a parent and exclude each other, so following this one is
    // enough.
    connect(numerar, &QRadioButton::toggled, this, [this](bool on) { m_descarga->numerar = on; });
    connect(Traer, &QPushButton::clicked, this, [this] { m_descarga->Traer(); });
    connect(Borrar, &QPushButton::clicked, this, [this] { m_descarga->Borrar(); });
    connect(AlSistema, &QPushButton::clicked, this, [this] { m_descarga->AlSistema(); });
    connect(Salir, &QPushButton::clicked, this, &QWidget::close);
    refrescar();
}

TraePes::~TraePes() {
    // The callback captures this; it must not run while the window is being taken apart.
    m_descarga->alCambiar = nullptr;
}

void TraePes::closeEvent(QCloseEvent* event) {
    // Detached before Cerrar, so that a change reported while shutting down does not refresh a
    // closing window.
    m_descarga->alCambiar = nullptr;
    m_descarga->Cerrar();
    QDialog::closeEvent(event);
}

void TraePes::refrescar() {
    m_refrescando = true;
    const DescargaPesadas& d = *m_descarga;
    lbstatus->setText(d.TextoEstado());
    QString texto = d.LasPesadas();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text is replaced only when it differs. While the operator types, both sides already
    // match, so the cursor and the undo history survive the refresh.
    if (LasPesadas->toPlainText() != texto) {
        LasPesadas->setPlainText(texto);
        // the last line received in view
        LasPesadas->moveCursor(QTextCursor::End);
        if (!texto.isEmpty()) LasPesadas->setFocus();
    }
    listind->setEnabled(d.ListaHabilitada());
    // a store waiting for the operation in progress: one is enough, and the memory stays
    AlSistema->setEnabled(!d.EsperandoGrabar());
    Borrar->setEnabled(!d.EsperandoGrabar());
    if (listind->currentIndex() != d.Seleccion()) listind->setCurrentIndex(d.Seleccion());
    colocarEtiquetas();
    m_refrescando = false;
    // the status shows while a run is stored
    lbstatus->repaint();
}

// A slot below 0 means the kind is unassigned, and its label waits in the home column on the row
// of its own index. Kind 1 in slot 3 goes to x 8 + 65 = 73, y 22 + 78 = 100; unassigned, to x 225,
// y 48.
void TraePes::colocarEtiquetas() {
    const auto& hueco = m_descarga->HuecoDeTipo();
    for (int k = 0; k < 4; ++k) {
        const int h = hueco[static_cast<size_t>(k)];
        // assigned: beside its slot, at 1.3 times the slot label's width
        const int x = h >= 0 ? 8 + static_cast<int>(1.3 * kAnchoCod) : kCasa;
        const int y = kArriba + (h >= 0 ? h : k) * kAltoFila;
        Asig[k]->setGeometry(x, y, kAnchoAsig, kAltoFila - 4);
    }
}

void TraePes::SoltarEn(int16_t k, const QPoint& pos) {
    // The tops of slots 1 to 3 serve as the limits between the four slots. pos and the labels
    // share the panel's coordinates, so they compare directly.
    const int16_t hueco = DescargaPesadas::HuecoPorAltura(pos.y(), Cod[1]->y(), Cod[2]->y(), Cod[3]->y());
    // The label is not moved here; it takes its place in colocarEtiquetas, from what the download
    // object holds.
    m_descarga->SoltarEtiqueta(k, pos.x() > Divisor->x(), hueco);
}

bool TraePes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbstatus && event->type() == QEvent::MouseButtonPress) {
        m_descarga->ClickEstado();
        return true;
    }
    if (watched == PanelAsig) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Unless the
            // enter event is accepted, Qt delivers no drop to the panel.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasFormat(kMimeTipo)) e->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData()->hasFormat(kMimeTipo)) return false;
            const int16_t k = static_cast<int16_t>(e->mimeData()->data(kMimeTipo).toInt());
            SoltarEn(k, e->position().toPoint());
            e->acceptProposedAction();
            return true;
        }
    }
    // A press starts the drag at once, with no minimum distance. exec waits until the label is
    // released, so the Drop branch above runs inside this call. The drag object owns the mime
    // data.
    for (int k = 0; k < 4; ++k) {
        if (watched == Asig[k] && event->type() == QEvent::MouseButtonPress) {
            auto* mime = new QMimeData();
            mime->setData(kMimeTipo, QByteArray::number(k));
            mime->setText(Asig[k]->text());
            auto* drag = new QDrag(Asig[k]);
            drag->setMimeData(mime);
            drag->setPixmap(Asig[k]->grab());
            drag->exec(Qt::MoveAction);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
