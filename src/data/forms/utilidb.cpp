/*
 * Drives the database clean-up as a small state machine held in m_paso. Each press of Proceder
 * goes through ProcederClick, which picks the action from the current step, while MostrarPaso
 * turns a step number into visible frames and a usable or blocked button. The clean-up runs
 * synchronously inside the second click, so the form is repainted by hand first. Its report stays
 * in m_informe and decides between step 3 and a return to step 0 with a message.
 */
#include "data/forms/utilidb.h"

#include "compat/trebuc/utilidades.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kAncho = 6600, kAlto = 3420;
constexpr double kMarco = 240, kAnchoMarco = 6120, kAltoMarco = 1920;
// The frame ends at 240 + 1920 = 2160 twips, so a top of 2400 leaves the same 240 margin above the
// buttons.
constexpr double kArribaBotones = 2400, kAnchoBoton = 1200, kAltoBoton = 720;

// Both frames get this same rectangle and start hidden; MostrarPaso shows at most one of them.
QFrame* marco(QWidget* padre, const char* nombre) {
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::Box);
    f->setGeometry(rectTwips(kMarco, kMarco, kAnchoMarco, kAltoMarco));
    f->hide();
    return f;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio,
                 bool resaltada = false) {
    QLabel* l = twips::etiqueta(padre, nombre, token, sitio);
    if (resaltada) {
        QFont letra = l->font();
        letra.setBold(true);
        letra.setPointSizeF(letra.pointSizeF() * 1.4);
        l->setFont(letra);
        l->setAlignment(Qt::AlignCenter);
    }
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap dibujo, double izquierda) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(rectTwips(izquierda, kArribaBotones, kAnchoBoton, kAltoBoton));
    b->setIcon(padre->style()->standardIcon(dibujo));
    b->setIconSize(QSize(32, 32));
    b->setAutoDefault(false);
    return b;
}

// The hourglass for as long as the clean-up runs, whatever happens in it.
class PunteroEspera {
public:
    PunteroEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroEspera() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore one more than was set.
    PunteroEspera(const PunteroEspera&) = delete;
    PunteroEspera& operator=(const PunteroEspera&) = delete;
};

} // namespace

UtiliDB::UtiliDB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UtiliDB"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(kAncho), px(kAlto));

    frAviso = marco(this, "frAviso");
    Label2 = etiqueta(frAviso, "Label2", "TXT0001", rectTwips(120, 120, kAnchoMarco - 240, 840));
    lbConf = etiqueta(frAviso, "lbConf", "TXT0002", rectTwips(120, 1080, kAnchoMarco - 240, 600), true);
    // Takes the exact place of lbConf, so the two must not be visible together.
    lbProc = etiqueta(frAviso, "lbProc", "TXT0003", lbConf->geometry(), true);
    lbConf->hide();
    lbProc->hide();

    frOK = marco(this, "frOK");
    Label4 = etiqueta(frOK, "Label4", "TXT0004", rectTwips(120, 120, kAnchoMarco - 240, 480));
    Label5 = etiqueta(frOK, "Label5", "TXT0005", rectTwips(120, 660, kAnchoMarco - 240, 360));
    lbCopia = etiqueta(frOK, "lbCopia", "", rectTwips(120, 1080, kAnchoMarco - 240, 720));
    // the technician may want to copy the path
    lbCopia->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Proceder = boton(this, "Proceder", QStyle::SP_DialogApplyButton, kMarco);
    Cancelo = boton(this, "Cancelo", QStyle::SP_DialogCancelButton, kAncho - kMarco - kAnchoBoton);
    connect(Proceder, &QPushButton::clicked, this, &UtiliDB::ProcederClick);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    Literal::AplicarTextos(this);
    m_paso = 0;
}

UtiliDB::~UtiliDB() = default;

void UtiliDB::MostrarPaso(int16_t paso) {
    frAviso->setVisible(paso == 1 || paso == 2);
    lbConf->setVisible(paso == 1);
    lbProc->setVisible(paso == 2);
    frOK->setVisible(paso == 3);
    // In step 3 only Cancelo still answers, so the same form cannot run the clean-up again after a
    // success.
    Proceder->setEnabled(paso != 3);
    // nothing else is drawn while the clean-up runs
    for (QWidget* w : {static_cast<QWidget*>(frAviso), static_cast<QWidget*>(frOK),
                       static_cast<QWidget*>(lbConf), static_cast<QWidget*>(lbProc)})
        if (w->isVisible()) w->repaint();
    m_paso = paso;
}

void UtiliDB::LimpiarBaseDatos() {
    // The :: picks the free function; without it the name would resolve to this member.
    m_informe = ::LimpiarBaseDatos();
    lbCopia->setText(m_informe.copia);
}

void UtiliDB::ProcederClick() {
    switch (m_paso) {
    case 0:
        MostrarPaso(1);
        break;
    case 1: {
        {
            // The inner block ends the hourglass before the result or a modal message is shown.
            PunteroEspera espera;
            repaint();
            // Set before the blocking call, so a click handled meanwhile finds step 2 and falls to
            // the default branch.
            MostrarPaso(2);
            LimpiarBaseDatos();
        }
        if (m_informe.hecha()) {
            MostrarPaso(3);
            break;
        }
        // what the frame would say is not true: the form starts over and says what happened
        MostrarPaso(0);
        // Fallida gets the stop sign; any other result that is not hecha counts as refused and
        // gets the exclamation mark.
        const bool rehusada = m_informe.resultado != ResultadoLimpieza::Fallida;
        MensajeModal(TextoInformeLimpieza(m_informe),
                     rehusada ? BotonesMensaje::Exclamacion : BotonesMensaje::Stop);
        break;
    }
    default:
        // the clean-up is running or has run
        break;
    }
}
