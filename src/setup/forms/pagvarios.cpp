/*
 * Builds the tab's six cards, slides them and moves their values between the controls and a
 * ConfigGeneral. m_mazo knows where each card is: a press on a title reaches it through
 * eventFilter, timVar then steps it, and Colocar copies the positions to the frames until nothing
 * moves. Cargar fills the controls from the page's copy. Comprobar has to accept the VAT boxes
 * before Tomar runs, because Tomar turns an unreadable rate into 0. MostrarRechazo relies on the
 * box Comprobar left in m_rechazo, and TrasAceptar compares the start-up box with what Cargar
 * found.
 */
#include "setup/forms/pagvarios.h"

#include "compat/trebuc/registrowindows.h"
#include "compat/trebuc/temporizador.h"
#include "setup/autoarranque.h"
#include "setup/forms/cfgascii.h"
#include "setup/opcionesmazo.h"
#include "setup/opcionesvarias.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/disenotwips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

namespace {

// Twips, 1440 to the inch: at 96 dpi a card is 297 by 101 pixels and its title 19 high.
constexpr double kAnchoTarjeta = 4455, kAltoTarjeta = 1515, kAltoTitulo = 285;
// Text numbers of the titles, in card order; the constructor pads them to four digits, so 90
// becomes the token TXT0090.
constexpr int kTextosTitulo[MazoVarios::kTarjetas] = {90, 29, 28, 18, 22, 106};
constexpr int kTextoNumero = 171, kTextoErrorEscritura = 33;

QCheckBox* casilla(QWidget* padre, const char* nombre, const char* token, double x, double y) {
    auto* c = new QCheckBox(QLatin1String(token), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(rectTwips(x, y, 4000, 285));
    return c;
}

// largo limits what can be typed: one character for the tolerance and the decimals, four for a VAT
// rate.
QLineEdit* caja(QWidget* padre, const QString& nombre, double x, double y, double ancho, int largo) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setGeometry(rectTwips(x, y, ancho, 315));
    c->setMaxLength(largo);
    return c;
}

} // namespace

PaginaVarios::PaginaVarios(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("Varios"));

    // The sunken frame marks the front place, so it takes its position from the deck and its size
    // from a card.
    const MazoVarios::Punto frente = m_mazo.Frente();
    shVarios = new QFrame(this);
    shVarios->setObjectName(QStringLiteral("shVarios"));
    shVarios->setFrameShape(QFrame::Box);
    shVarios->setFrameShadow(QFrame::Sunken);
    shVarios->setGeometry(rectTwips(frente.x, frente.y, kAnchoTarjeta, kAltoTarjeta));

    for (int i = 0; i < MazoVarios::kTarjetas; ++i) {
        const auto n = static_cast<size_t>(i);
        auto* p = new QFrame(this);
        p->setObjectName(QStringLiteral("picVarios%1").arg(i));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setAutoFillBackground(true);
        p->resize(px(kAnchoTarjeta), px(kAltoTarjeta));
        auto* t = new QLabel(QStringLiteral("TXT%1").arg(kTextosTitulo[i], 4, 10, QLatin1Char('0')), p);
        t->setObjectName(QStringLiteral("lbVarios%1").arg(i));
        t->setGeometry(rectTwips(30, 30, kAnchoTarjeta - 60, kAltoTitulo));
        t->setAutoFillBackground(true);
        t->setBackgroundRole(QPalette::Highlight);
        t->setForegroundRole(QPalette::HighlightedText);
        t->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the page watches the title's mouse events itself.
        t->installEventFilter(this);
        picVarios[n] = p;
        lbVarios[n] = t;
    }
    // the higher cards lie behind the lower ones, so that every title shows
    for (int i = MazoVarios::kTarjetas - 1; i >= 0; --i)
        picVarios[static_cast<size_t>(i)]->raise();

    // The card numbers matter beyond this point: MostrarRechazo slides card 5 by its number
    // because the VAT boxes are on it.
    QFrame* c = picVarios[0];
    ckOculto = casilla(c, "ckOculto", "TXT0092", 120, 480);
    Autoexec = casilla(c, "Autoexec", "TXT0091", 120, 900);

    c = picVarios[1];
    HabilAscii = casilla(c, "HabilAscii", "TXT0030", 120, 480);
    ConfASCII = new QPushButton(QStringLiteral("TXT0031"), c);
    ConfASCII->setObjectName(QStringLiteral("ConfASCII"));
    ConfASCII->setGeometry(rectTwips(120, 900, 1620, 400));
    ConfASCII->setAutoDefault(false);

    c = picVarios[2];
    Toler = caja(c, QStringLiteral("Toler"), 120, 480, 480, 1);

    c = picVarios[3];
    const char* decimales[] = {"TXT0019", "TXT0020", "TXT0021"};
    std::array<QLineEdit**, 3> cajasDec{&dcPes, &dcPre, &dcImp};
    const char* nombresDec[] = {"dcPes", "dcPre", "dcImp"};
    // Columns start at 120, 1560 and 3000 twips; the last label ends at 4300, inside the card's
    // 4455.
    for (int k = 0; k < 3; ++k) {
        const double x = 120 + k * 1440;
        etiqueta(c, (QByteArray("lbDec") + QByteArray::number(k)).constData(), decimales[k],
                 rectTwips(x, 480, 1300, 285));
        *cajasDec[static_cast<size_t>(k)] = caja(c, QLatin1String(nombresDec[k]), x, 800, 480, 1);
    }

    c = picVarios[4];
    etiqueta(c, "lbAplicar", "TXT0023", rectTwips(120, 480, 1200, 285));
    MediaEn = new QComboBox(c);
    MediaEn->setObjectName(QStringLiteral("MediaEn"));
    MediaEn->setGeometry(rectTwips(1380, 440, 1800, 345));
    Incremento = casilla(c, "Incremento", "TXT0024", 120, 960);

    c = picVarios[5];
    // The fourth column starts at 3360 and its percent sign runs from 4060 to 4300, still inside
    // the card.
    for (int k = 0; k < 4; ++k) {
        const double x = 120 + k * 1080;
        auto* l = new QLabel(QString::number(k + 1), c);
        l->setGeometry(rectTwips(x, 480, 600, 285));
        txIVA[static_cast<size_t>(k)] = caja(c, QStringLiteral("txIVA%1").arg(k), x, 800, 660, 4);
        auto* pc = new QLabel(QStringLiteral("%"), c);
        pc->setGeometry(rectTwips(x + 700, 830, 240, 285));
    }

    timVar = new Temporizador(nullptr, this);
    timVar->setIntervalo(MazoVarios::kMsTic);
    // eventFilter and MostrarRechazo set the timer going, and Tic stops it once no card moves.
    connect(timVar, &Temporizador::tic, this, &PaginaVarios::Tic);
    connect(HabilAscii, &QCheckBox::toggled, ConfASCII, &QWidget::setEnabled);
    connect(ConfASCII, &QPushButton::clicked, this, &PaginaVarios::Configurar);
    Colocar();
}

// Cargar and TrasAceptar both use this value, so the entry looked for is the same one that is
// written or removed.
QString PaginaVarios::ValorAutoarranque() {
    return Autoarranque::Valor(QCoreApplication::applicationFilePath(), CarpetaPrograma());
}

// The deck alone decides the positions: a frame moved by other code would jump back on the next
// tick.
void PaginaVarios::Colocar() {
    for (int i = 0; i < MazoVarios::kTarjetas; ++i) {
        const MazoVarios::Punto p = m_mazo.Posicion(i);
        picVarios[static_cast<size_t>(i)]->move(px(p.x), px(p.y));
    }
}

// Only left presses on a title are taken, and returning true keeps them from the label; the rest
// goes to the base class.
bool PaginaVarios::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 0; i < MazoVarios::kTarjetas; ++i) {
            if (objeto != lbVarios[static_cast<size_t>(i)]) continue;
            // Read before ClicTitulo, which may change the state: only a card that was at home is
            // raised.
            const auto antes = m_mazo.EstadoTarjeta(i);
            m_mazo.ClicTitulo(i);
            // the card on its way out is drawn over the others
            if (antes == MazoVarios::EnCasa) picVarios[static_cast<size_t>(i)]->raise();
            // A click while another card is still sliding finds the timer running and leaves it
            // alone.
            if (m_mazo.Corriendo() && !timVar->Activo()) timVar->setActivo(true);
            return true;
        }
    }
    return PaginaOpciones::eventFilter(objeto, evento);
}

void PaginaVarios::Tic() {
    m_mazo.Tic();
    Colocar();
    if (!m_mazo.Corriendo()) timVar->setActivo(false);
}

void PaginaVarios::Configurar() {
    cfgASCII formulario(copia(), window());
    formulario.exec();
    // NombreTexto is read after exec() returns, so the box follows the name as the dialog left it
    // in the copy, together with its own earlier state.
    HabilAscii->setChecked(OpcionesMazo::AsciiTrasConfigurar(HabilAscii->isChecked(), copia().NombreTexto));
}

void PaginaVarios::Cargar() {
    const ConfigGeneral& g = copia();
    ckOculto->setChecked(g.EjecucionOculta);
    HabilAscii->setChecked(g.FicheroTexto);
    // Needed besides the toggled connection: setChecked emits nothing when the state stays the
    // same, so a box that was already unchecked would leave the button enabled.
    ConfASCII->setEnabled(g.FicheroTexto);
    Toler->setText(QString::number(g.ToleranciaErrores));
    dcPes->setText(QString::number(g.DecimalesPeso));
    dcPre->setText(QString::number(g.DecimalesPrecio));
    dcImp->setText(QString::number(g.DecimalesImporte));
    // Emptied first, or a second load would double the entries. Texts 160 to 162 land on indexes 0
    // to 2.
    MediaEn->clear();
    for (int t = 160; t <= 162; ++t)
        MediaEn->addItem(Literal::ObtenerTexto(t));
    MediaEn->setCurrentIndex(OpcionesMazo::OpcionMedianeria(g.Medianeria));
    Incremento->setChecked(g.IncrementarPartida);
    // The rates count from 1 in the settings: txIVA[0] shows TiposDeIVA[1] and txIVA[3] shows
    // TiposDeIVA[4].
    for (size_t k = 0; k < 4; ++k)
        txIVA[k]->setText(OpcionesMazo::TextoIVA(g.TiposDeIVA[k + 1], g.SeparadorDecimal));
    // Kept as the state found, so that TrasAceptar can tell a changed box from an untouched one.
    m_autoCargado = Autoarranque::Existe(RegistroWindows::instancia(), ValorAutoarranque());
    Autoexec->setChecked(m_autoCargado);
}

bool PaginaVarios::Comprobar() {
    m_rechazo = nullptr;
    for (QLineEdit* t : txIVA) {
        // The test is whether a value came back, not which one, so a rate read as 0 passes. The
        // first unreadable box ends the search.
        if (OpcionesMazo::LeerIVA(t->text(), copia().SeparadorDecimal)) continue;
        m_rechazo = t;
        return false;
    }
    return true;
}

void PaginaVarios::MostrarRechazo() {
    if (!m_rechazo) return;
    // the rates' card comes to the front unless it is there or on its way
    if (m_mazo.EstadoTarjeta(5) == MazoVarios::EnCasa) {
        m_mazo.ClicTitulo(5);
        picVarios[5]->raise();
        timVar->setActivo(true);
    }
    MensajeModal(Literal::ObtenerTexto(kTextoNumero));
    // Focus is set after the message, which would otherwise take it; with the text selected, the
    // next key typed replaces it.
    m_rechazo->setFocus();
    m_rechazo->selectAll();
}

// Autoexec is not stored here: it has no field among these settings, and TrasAceptar carries it to
// the registry.
void PaginaVarios::Tomar(ConfigGeneral& d) {
    d.DecimalesPeso = static_cast<int16_t>(OpcionesVarias::NumeroDeCaja(dcPes->text()));
    d.DecimalesPrecio = static_cast<int16_t>(OpcionesVarias::NumeroDeCaja(dcPre->text()));
    d.DecimalesImporte = static_cast<int16_t>(OpcionesVarias::NumeroDeCaja(dcImp->text()));
    // currentIndex() is -1 when nothing is selected; it goes through the same function as the
    // stored value does on loading.
    d.Medianeria =
        static_cast<int16_t>(OpcionesMazo::OpcionMedianeria(static_cast<int16_t>(MediaEn->currentIndex())));
    d.IncrementarPartida = Incremento->isChecked();
    d.ToleranciaErrores = static_cast<int16_t>(OpcionesVarias::NumeroDeCaja(Toler->text()));
    d.EjecucionOculta = ckOculto->isChecked();
    d.FicheroTexto = HabilAscii->isChecked();
    for (size_t k = 0; k < 4; ++k)
        d.TiposDeIVA[k + 1] = OpcionesMazo::LeerIVA(txIVA[k]->text(), copia().SeparadorDecimal).value_or(0);
}

void PaginaVarios::TrasAceptar() {
    // an entry this form did not touch stays, even another installation's
    const bool quiere = Autoexec->isChecked();
    if (quiere == m_autoCargado) return;
    RegistroWindows& registro = RegistroWindows::instancia();
    const QString valor = ValorAutoarranque();
    // hay tells whether the entry exists afterwards, so success is true after Poner but false
    // after Quitar. If Poner fails, quiere is true and hay false: the box goes back to unchecked
    // and the message appears.
    const bool hay = quiere ? Autoarranque::Poner(registro, valor) : Autoarranque::Quitar(registro, valor);
    // The state reached, not the one wanted, is the base for the next Accept, so ticking the box
    // again makes a new attempt.
    m_autoCargado = hay;
    Autoexec->setChecked(hay);
    if (hay != quiere) {
        QString texto = Literal::ObtenerTexto(kTextoErrorEscritura);
        // Only this kind of registry can name a path for the entry; with another the message stays
        // as it is.
        if (auto* xdg = dynamic_cast<RegistroXdg*>(&registro))
            texto += QStringLiteral("\n") + xdg->rutaAutostart(QStringLiteral("Mirvex"));
        MensajeModal(texto, BotonesMensaje::Stop);
    }
}
