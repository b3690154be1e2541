/*
 * Lets the service edition choose the main computer and its folder. An edit of either list
 * restarts one timer, and each tick validates the choice through EstacionServicio, which also
 * stores it, and closes the form as accepted once no failure text comes back. Continuar makes the
 * same check at once but shows the failures. While m_cargando is set the change handlers do
 * nothing, so the code can fill the lists without setting them off.
 */
#include "startup/forms/preesclavo.h"

#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/utilidades.h"
#include "startup/edicion.h"
#include "startup/estacionservicio.h"
#include "startup/montajesred.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

using twips::px;
using twips::rectTwips;
using twips::etiqueta;

namespace {

// The design, in twips.
constexpr double kAncho = 7800, kAlto = 5700;
constexpr int kMargen = 32;       // pixels around the buttons and the lists
constexpr int kMargenTapiz = 4;   // pixels around the background picture

QComboBox* lista(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    // Editable, so that a computer or folder missing from the list can be typed; NoInsert keeps
    // the typed text from becoming an entry.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton* boton(QWidget* padre, const char* nombre, const char* token) {
    auto* b = new QPushButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->resize(px(1500), px(480));
    b->setText(QLatin1String(token));
    // An auto-default button takes Enter while it has the focus. With this off, Enter goes to
    // Continua, the default button, even when Cancela has the focus.
    b->setAutoDefault(false);
    return b;
}

// A quiet blue shade behind the texts.
QPixmap fondo(const QSize& tam) {
    // A painter cannot work on a null pixmap, so an empty size is raised to 1 x 1.
    QPixmap p(tam.expandedTo(QSize(1, 1)));
    QPainter pintor(&p);
    QLinearGradient g(0, 0, 0, p.height());
    g.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    g.setColorAt(1, QColor(0xC8, 0xD6, 0xE8));
    pintor.fillRect(p.rect(), g);
    return p;
}

} // namespace

PreEsclavo::PreEsclavo(WNetRes& red, QWidget* parent) : QDialog(parent), m_red(red) {
    setObjectName(QStringLiteral("PreEsclavo"));
    setWindowTitle(QStringLiteral("TXT0009"));
    setFixedSize(px(kAncho), px(kAlto));

    tapiz = new QLabel(this);
    tapiz->setObjectName(QStringLiteral("tapiz"));
    tapiz->setScaledContents(true);

    QFont titulo = font();
    titulo.setPointSizeF(14);
    titulo.setBold(true);
    Label1 = etiqueta(this, "Label1", "TXT0009", rectTwips(480, 360, 6840, 480));
    Label1->setFont(titulo);
    Label2 = etiqueta(this, "Label2", "TXT0008", rectTwips(480, 900, 6840, 540));
    Label3 = etiqueta(this, "Label3", "TXT0007", rectTwips(480, 1500, 6840, 420));

    frlistas = new QFrame(this);
    frlistas->setObjectName(QStringLiteral("frlistas"));
    frlistas->setFrameShape(QFrame::StyledPanel);
    // The x of 0 does not last: Colocar moves the frame to the right margin.
    frlistas->setGeometry(rectTwips(0, 2040, 5400, 1920));
    Label4 = etiqueta(frlistas, "Label4", "TXT0002", rectTwips(120, 120, 5160, 300));
    lstEquipos = lista(frlistas, "lstEquipos", rectTwips(120, 450, 5160, 360));
    Label5 = etiqueta(frlistas, "Label5", "TXT0001", rectTwips(120, 1020, 5160, 300));
    lstCarpetas = lista(frlistas, "lstCarpetas", rectTwips(120, 1350, 5160, 360));

    Continua = boton(this, "Continua", "TXT0004");
    Cancela = boton(this, "Cancela", "TXT0003");
    lbOli = etiqueta(this, "lbOli", "TXT0006", rectTwips(480, kAlto - 720, 1800, 300));
    lbOli->setWordWrap(false);
    lbVer = etiqueta(this, "lbVer", "", rectTwips(2280, kAlto - 720, 900, 300));
    lbVer->setWordWrap(false);
    setTabOrder(lstEquipos, lstCarpetas);
    setTabOrder(lstCarpetas, Continua);
    setTabOrder(Continua, Cancela);
    Continua->setDefault(true);

    Tim = new Temporizador(nullptr, this);
    Tim->setIntervalo(kIntervaloTim);
    connect(Tim, &Temporizador::tic, this, &PreEsclavo::TimTic);
    // activated also fires when the current entry is picked again, which leaves the text
    // unchanged; the folders are then listed anew.
    connect(lstEquipos, &QComboBox::activated, this, &PreEsclavo::EquipoCambiado);
    connect(lstEquipos, &QComboBox::editTextChanged, this, &PreEsclavo::EquipoCambiado);
    connect(lstCarpetas, &QComboBox::activated, this, &PreEsclavo::CarpetaCambiada);
    connect(lstCarpetas, &QComboBox::editTextChanged, this, &PreEsclavo::CarpetaCambiada);
    connect(Continua, &QPushButton::clicked, this, &PreEsclavo::Continuar);
    connect(Cancela, &QPushButton::clicked, this, &QDialog::reject);

    // The signals are already connected at this point, so Cargar has to mute their handlers
    // itself.
    Cargar();
}

PreEsclavo::~PreEsclavo() = default;

// The ordinary edition passes without a form. In the service edition the station file is read
// first, because the form's constructor puts the stored host and folder into the lists. False
// means the form was left without an accepted choice.
bool PreEsclavo::Comprobar(WNetRes* red) {
    if (!EsVersionServicio()) return true;
    EstacionServicio::LeerServicio();
    // Declared before the form and so destroyed after it, since the form may be given a reference
    // to it.
    MontajesRed montajes;
    PreEsclavo f(red ? *red : montajes);
    f.exec();
    return f.m_aceptada;
}

// The order counts. EquipoCambiado empties the folder text, so the stored folder is put in after
// it. The flag is lowered for that call, which would otherwise return at once, and raised again so
// that setting the folder does not set off CarpetaCambiada.
void PreEsclavo::Cargar() {
    m_cargando = true;
    Literal::AplicarTextos(this);
    for (const QString& equipo : m_red.ListaEquipos())
        lstEquipos->addItem(equipo);
    lstEquipos->setEditText(EstacionServicio::Host());
    m_cargando = false;
    EquipoCambiado(); // the folders of that computer, and the timer running
    m_cargando = true;
    lstCarpetas->setEditText(CarpetaRemota());
    m_cargando = false;
    Colocar();
    lbVer->setText(EstacionServicio::VersionPrograma());
    lbOli->adjustSize();
    lbVer->adjustSize();
    lbVer->move(lbOli->x() + lbOli->width(), lbOli->y());
}

// Works from the right edge: in a form 520 pixels wide with buttons of 100, Cancela starts at 520
// - 100 - 32 = 388 and Continua at 388 - 100 - 32 = 256. Each button is placed by the other's
// size, so the two must stay equally large, as boton makes them.
void PreEsclavo::Colocar() {
    const int ancho = width(), alto = height();
    Cancela->move(ancho - Continua->width() - kMargen, alto - Continua->height() - kMargen);
    Continua->move(Cancela->x() - Cancela->width() - kMargen, Cancela->y());
    frlistas->move(ancho - frlistas->width() - kMargen, frlistas->y());
}

// The constructor fixes the size before the children exist, but Qt holds back the resize event of
// a hidden widget until it is shown, so tapiz and the buttons are there by then.
void PreEsclavo::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const QRect zona = rect().adjusted(kMargenTapiz, kMargenTapiz, -kMargenTapiz, -kMargenTapiz);
    tapiz->setGeometry(zona);
    tapiz->setPixmap(fondo(zona.size()));
    tapiz->lower();
    Colocar();
}

// The folders belong to one computer, so a change of computer drops both the list and the chosen
// folder. The flag is up meanwhile because clear and setEditText raise editTextChanged on the
// folder list.
void PreEsclavo::EquipoCambiado() {
    if (m_cargando) return;
    m_cargando = true;
    lstCarpetas->clear();
    lstCarpetas->addItems(m_red.ListaCarpetas(lstEquipos->currentText().trimmed()));
    lstCarpetas->setEditText(QString());
    m_cargando = false;
    Tim->setActivo(false);
    Tim->setActivo(true);
}

void PreEsclavo::CarpetaCambiada() {
    if (m_cargando) return;
    // Switched off and on so that the wait counts from the last edit and typing is not checked at
    // each letter.
    Tim->setActivo(false);
    Tim->setActivo(true);
}

// Each call also stores and saves the current texts, whether or not they pass.
QString PreEsclavo::Validar() {
    return EstacionServicio::ValidarEstacion(lstEquipos->currentText(), lstCarpetas->currentText(), m_red);
}

void PreEsclavo::TimTic() {
    // Stopped before the check and started again only on failure, so an accepted form gets no
    // further tick.
    Tim->setActivo(false);
    // the check is repeated quietly until the choice passes
    if (!Validar().isEmpty()) {
        Tim->setActivo(true);
        return;
    }
    m_aceptada = true;
    accept();
}

void PreEsclavo::Continuar() {
    const QString fallos = Validar();
    if (!fallos.isEmpty()) {
        // no quiet check may close the form under its own message
        Tim->setActivo(false);
        MensajeModal(fallos, trebuc::Variant(int32_t(BotonesMensaje::Stop + BotonesMensaje::Aceptar)));
        // The quiet checks go on after the message, so a share mounted later can still close the
        // form without another click.
        Tim->setActivo(true);
        return;
    }
    Tim->setActivo(false);
    m_aceptada = true;
    accept();
}
