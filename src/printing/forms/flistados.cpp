/*
 * Collects the choices for the general listing and passes them on as one request. The constructor
 * builds the controls, puts in the texts and brings the grouping buttons in line with m_agrup,
 * which alone holds the two chosen levels: a click changes m_agrup and the buttons are then
 * redrawn from it. The event filter on the code boxes moves the focus between them and refuses
 * unwanted characters. Imprimir takes a snapshot with Opciones and gives it to the current report
 * runner, if there is one.
 */
#include "printing/forms/flistados.h"

#include "compat/trebuc/utilidades.h"
#include "masterdata/listadomaestro.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

namespace {

// Rows 1 to 4 hold the code boxes and row 0 the dates, so loops over the boxes start at 1 and the
// label array has five entries.
constexpr int kFilas = 4;
constexpr int kIzqDd = 136, kIzqHt = 256, kAnchoCaja = 108;
constexpr int kAltoFila = 28;

// Row 0 starts at y 44 and each row adds 28, so row 4 is at 156.
int filaY(int fila) {
    return 44 + fila * kAltoFila;
}

} // namespace

fListados::fListados(QWidget* dueno) : QDialog(dueno) {
    setObjectName(QStringLiteral("fListados"));
    construir();
    Literal::AplicarTextos(this);
    // the auxiliary references go by the names this installation gives them
    for (int n = 1; n <= 6; ++n) {
        // Options 5 to 10 take the names 1 to 6. construir leaves these buttons without text, so
        // they would stay blank without this loop.
        Agrup1[4 + n]->setText(General().NombreAuxPlural[n]);
        Agrup2[4 + n]->setText(General().NombreAuxPlural[n]);
    }
    FchDd->setDate(QDate::currentDate());
    FchHt->setDate(QDate::currentDate());
    // The order of the texts matters: 253, 254 and 255 become rows 0, 1 and 2, and Opciones
    // returns the row number itself as EoS.
    for (int t = 253; t <= 255; ++t)
        lstEoS->addItem(Literal::ObtenerTexto(t));
    lstEoS->setCurrentRow(0);
    // Decided once, when the window is built. Imprimir tests the runner again before it calls it.
    Hacer->setEnabled(bool(EjecutorInformesActual()));
    mostrarAgrupacion();
}

fListados::~fListados() = default;

void fListados::construir() {
    setWindowTitle(QStringLiteral("TXT0000"));

    chkDd = new QCheckBox(QStringLiteral("TXT0006"), this);
    chkDd->setObjectName(QStringLiteral("chkDd"));
    chkDd->setGeometry(kIzqDd, 12, kAnchoCaja, 24);
    chkHt = new QCheckBox(QStringLiteral("TXT0007"), this);
    chkHt->setObjectName(QStringLiteral("chkHt"));
    chkHt->setGeometry(kIzqHt, 12, kAnchoCaja, 24);
    FchDd = new QDateEdit(this);
    FchDd->setObjectName(QStringLiteral("FchDd"));
    FchHt = new QDateEdit(this);
    FchHt->setObjectName(QStringLiteral("FchHt"));
    // The date boxes start hidden because their check boxes start unticked. A hidden box still
    // holds today's date, which Opciones copies too, so the reader of the options must look at
    // chkDd and chkHt.
    for (QDateEdit* f : {FchDd, FchHt}) {
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->setCalendarPopup(true);
        f->hide();
    }
    FchDd->setGeometry(kIzqDd, filaY(0), kAnchoCaja, 24);
    FchHt->setGeometry(kIzqHt, filaY(0), kAnchoCaja, 24);
    connect(chkDd, &QCheckBox::toggled, FchDd, &QWidget::setVisible);
    connect(chkHt, &QCheckBox::toggled, FchHt, &QWidget::setVisible);

    // The star also accepts an empty text, so a code limit can be left blank.
    auto* soloCifras = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    for (int i = 0; i <= kFilas; ++i) {
        // The number is padded to four digits: row 0 gives TXT0001 and row 4 gives TXT0005.
        lbCota[i] = new QLabel(QStringLiteral("TXT%1").arg(i + 1, 4, 10, QLatin1Char('0')), this);
        lbCota[i]->setObjectName(QStringLiteral("lbCota_%1").arg(i));
        lbCota[i]->setGeometry(12, filaY(i), kIzqDd - 20, 24);
        // The date row has no code boxes, so txDd[0] and txHt[0] stay null and must not be
        // dereferenced.
        if (i == 0) {
            lbCota[i]->setBuddy(chkDd);
            continue;
        }
        txDd[i] = new QLineEdit(this);
        txDd[i]->setObjectName(QStringLiteral("txDd_%1").arg(i));
        txDd[i]->setGeometry(kIzqDd, filaY(i), kAnchoCaja, 24);
        txHt[i] = new QLineEdit(this);
        txHt[i]->setObjectName(QStringLiteral("txHt_%1").arg(i));
        txHt[i]->setGeometry(kIzqHt, filaY(i), kAnchoCaja, 24);
        for (QLineEdit* c : {txDd[i], txHt[i]}) {
            c->setAlignment(Qt::AlignRight);
            // a pasted text passes no other character than the keys do
            c->setValidator(soloCifras);
            c->installEventFilter(this);
        }
        lbCota[i]->setBuddy(txDd[i]);
    }

    lstEoS = new QListWidget(this);
    lstEoS->setObjectName(QStringLiteral("lstEoS"));
    lstEoS->setGeometry(12, filaY(kFilas + 1) + 4, kIzqHt + kAnchoCaja - 12, 64);

    const auto grupo = [this](const char* nombre, int x) {
        auto* g = new QGroupBox(QStringLiteral("TXT0008"), this);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setGeometry(x, 8, 168, 40 + AgrupacionListado::kOpciones * 24);
        return g;
    };
    frAgr1 = grupo("frAgr1", kIzqHt + kAnchoCaja + 16);
    // right() is the last pixel inside the frame, so adding 9 leaves a gap of 8: the first frame
    // covers 380 to 547 and the second starts at 556.
    frAgr2 = grupo("frAgr2", frAgr1->geometry().right() + 9);
    // captions: months, then the four references; the auxiliary ones take their names at load
    const auto titulo = [](int i) {
        // Option 0 gives TXT0009 and options 1 to 4 give TXT0002 to TXT0005, the same keys as the
        // labels of the code rows. The caller asks for no title above 4.
        return QStringLiteral("TXT%1").arg(i == 0 ? 9 : (i <= 4 ? i + 1 : 0), 4, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < AgrupacionListado::kOpciones; ++i) {
        for (int nivel = 1; nivel <= 2; ++nivel) {
            QGroupBox* marco = nivel == 1 ? frAgr1 : frAgr2;
            auto* r = new QRadioButton(i <= 4 ? titulo(i) : QString(), marco);
            r->setObjectName(QStringLiteral("Agrup%1_%2").arg(nivel).arg(i));
            r->setGeometry(10, 24 + i * 24, 150, 22);
            // pressing the chosen option again clears it, which an exclusive group cannot do
            r->setAutoExclusive(false);
            // clicked comes from the user's press and not from setChecked, so mostrarAgrupacion
            // can set the buttons without starting this handler again. It also overrides the state
            // the button gave itself on the press.
            connect(r, &QRadioButton::clicked, this, [this, nivel, i] {
                if (nivel == 1)
                    m_agrup.PulsarNivel1(i);
                else
                    m_agrup.PulsarNivel2(i);
                mostrarAgrupacion();
            });
            (nivel == 1 ? Agrup1 : Agrup2)[i] = r;
        }
    }

    const int abajo = frAgr1->geometry().bottom() - 36;
    Hacer = new QPushButton(this);
    Hacer->setObjectName(QStringLiteral("Hacer"));
    Hacer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Hacer->setGeometry(12, abajo, 96, 36);
    Salir = new QPushButton(this);
    Salir->setObjectName(QStringLiteral("Salir"));
    Salir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Salir->setGeometry(120, abajo, 96, 36);
    for (QPushButton* b : {Hacer, Salir}) {
        b->setIconSize(QSize(24, 24));
        b->setAutoDefault(false);
    }
    connect(Hacer, &QPushButton::clicked, this, &fListados::Imprimir);
    connect(Salir, &QPushButton::clicked, this, &QDialog::reject);

    // The added 13 leaves a margin of 12 pixels, as right() and bottom() are still inside the
    // frame.
    setFixedSize(frAgr2->geometry().right() + 13, frAgr1->geometry().bottom() + 13);
}

void fListados::Mostrar(QWidget* dueno) {
    fListados ventana(dueno);
    ventana.exec();
}

OpcionesListado fListados::Opciones() const {
    OpcionesListado o;
    o.chkDd = chkDd->isChecked();
    o.chkHt = chkHt->isChecked();
    o.FchDd = FchDd->date();
    o.FchHt = FchHt->date();
    // Index 0 of both arrays keeps the value OpcionesListado gives it.
    for (int i = 1; i <= kFilas; ++i) {
        o.txDd[i] = txDd[i]->text();
        o.txHt[i] = txHt[i]->text();
    }
    // currentRow is -1 when the list has no current row, and this then counts as the first one.
    o.EoS = std::max(lstEoS->currentRow(), 0);
    o.Agrup1 = m_agrup.Nivel1();
    o.Agrup2 = m_agrup.Nivel2();
    return o;
}

// The options are copied into the request, so the runner does not depend on the controls.
void fListados::Imprimir() {
    const EjecutorInformes& ejecutar = EjecutorInformesActual();
    if (!ejecutar) return;
    ejecutar(PeticionListadoGeneral(Opciones()));
}

// Sets every button from m_agrup, so it must run after each change there. An option that is not
// the chosen one is unchecked by hand, since the buttons are not exclusive.
void fListados::mostrarAgrupacion() {
    for (int i = 0; i < AgrupacionListado::kOpciones; ++i) {
        Agrup1[i]->setChecked(m_agrup.Nivel1() == i);
        Agrup2[i]->setChecked(m_agrup.Nivel2() == i);
        Agrup2[i]->setEnabled(m_agrup.Nivel2Habilitada(i));
    }
    frAgr2->setVisible(m_agrup.Nivel2Visible());
}

// Gives null for a row outside 1 to 4, which the caller must test.
QLineEdit* fListados::caja(const CajaCodigo& c) const {
    if (c.fila < 1 || c.fila > kFilas) return nullptr;
    return c.superior ? txHt[c.fila] : txDd[c.fila];
}

// Compares addresses only, so any object can be passed. No value means it is not a code box.
std::optional<CajaCodigo> fListados::cajaDe(const QObject* o) const {
    for (int i = 1; i <= kFilas; ++i) {
        if (o == txDd[i]) return CajaCodigo{i, false};
        if (o == txHt[i]) return CajaCodigo{i, true};
    }
    return std::nullopt;
}

// Returning true swallows the event and false lets the box handle it. Objects other than the code
// boxes go to the base class.
bool fListados::eventFilter(QObject* watched, QEvent* e) {
    const std::optional<CajaCodigo> desde = cajaDe(watched);
    if (!desde) return QDialog::eventFilter(watched, e);
    auto* box = static_cast<QLineEdit*>(watched);
    if (e->type() == QEvent::FocusIn) {
        // after the click that gave the focus, which would place the caret
        QTimer::singleShot(0, box, [box] { Utilidades::SeleccionaTodo(box); });
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(e);
    std::optional<TeclaCaja> t;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        t = TeclaCaja::Intro;
        break;
    case Qt::Key_Up:
        t = TeclaCaja::Arriba;
        break;
    case Qt::Key_Down:
        t = TeclaCaja::Abajo;
        break;
    case Qt::Key_Left:
        t = TeclaCaja::Izquierda;
        break;
    case Qt::Key_Right:
        t = TeclaCaja::Derecha;
        break;
    default:
        break;
    }
    // With Shift or Ctrl held, an arrow skips this block and keeps its usual effect in the box,
    // such as selecting text.
    if (t && tecla->modifiers() == Qt::NoModifier) {
        // The caret position and the text length go along, so the answer can depend on where the
        // caret stands. Without a target, an arrow stays with the box.
        const std::optional<CajaCodigo> hacia =
            MoverCaja(*desde, *t, box->cursorPosition(), static_cast<int>(box->text().size()));
        if (hacia) {
            // The key is used up even when the target row has no box; the focus then stays where
            // it is.
            if (QLineEdit* otra = caja(*hacia)) otra->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter never reaches the dialog's buttons from a code box
        return *t == TeclaCaja::Intro;
    }
    const QString texto = tecla->text();
    // Control characters lie below 32, so Backspace (8) and Ctrl+V (22) reach the box unfiltered.
    // FiltroNumerico changes k in place, and 0 means the character is refused.
    if (texto.size() == 1 && texto.at(0).unicode() >= 32) {
        int k = texto.at(0).unicode();
        Utilidades::FiltroNumerico(k);
        if (k == 0) return true;
    }
    return false;
}
