/*
 * Edits one communication line on working copies. NumCanal has to run before the dialog is shown:
 * it copies the station's port map, turns the line's record into a page of texts and list rows,
 * and fills the controls. The chosen use then decides which groups are visible and how tall the
 * dialog is. Choosing a device changes only the copied map. Aceptar gathers the controls into a
 * page again and, if EdicionCanal accepts it, stores the record and the map together.
 */
#include "setup/forms/editcom.h"

#include "compat/trebuc/utilidades.h"
#include "devices/forms/combosmodelos.h"
#include "setup/forms/camposajustes.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/mapapuertos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kAncho = 6600;
constexpr double kIzq = 120, kAnchoGrupos = 4800;

QComboBox* lista(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    return c;
}

QLineEdit* caja(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(sitio);
    return t;
}

QGroupBox* grupo(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* g = new QGroupBox(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(sitio);
    return g;
}

QPushButton* boton(QWidget* padre, const char* nombre, const char* texto, const QRect& sitio) {
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(sitio);
    return b;
}

} // namespace

editcom::editcom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("editcom"));
    setWindowTitle(QStringLiteral("TXT0000"));

    lblCanal = new QLabel(this);
    lblCanal->setObjectName(QStringLiteral("lblCanal"));
    lblCanal->setGeometry(rectTwips(kIzq, 120, 660, 660));
    lblCanal->setAlignment(Qt::AlignCenter);
    lblCanal->setFont(QFont(QStringLiteral("Arial"), 24, QFont::Bold));
    lblCanal->setFrameShape(QFrame::Panel);

    etiqueta(this, "Label1", "TXT0001", rectTwips(960, 120, 2800, 260));
    UsoCan = lista(this, "UsoCan", rectTwips(960, 400, 2800, 360));
    // The row is the stored code of the line's use: NumCanal selects row p.uso and Pagina reads
    // the row back, so changing this order would change the meaning of stored lines.
    for (int t : {143, 144, 145, 238, 146, 270})
        UsoCan->addItem(Literal::ObtenerTexto(t));

    L485 = etiqueta(this, "L485", "TXT0002", rectTwips(kIzq, 960, 2200, 300));
    myadd = caja(this, "myadd", rectTwips(2400, 930, 600, 360));
    myadd->setMaxLength(2);
    avDireccion = LineaAviso(this, "avDireccion", rectTwips(kIzq, 1320, kAnchoGrupos, 260));

    // the COM port and, beside it, the device it opens here; the DDE text in the same place
    frPuer = grupo(this, "frPuer", rectTwips(kIzq, 1620, kAnchoGrupos, 1380));
    etiqueta(frPuer, "Label10", "TXT0010", rectTwips(120, 300, 1300, 300));
    txPuer = lista(frPuer, "txPuer", rectTwips(1440, 240, 3240, 360));
    etiqueta(frPuer, "Label11", "TXT0011", rectTwips(120, 720, 1300, 300));
    lstDispositivos = lista(frPuer, "lstDispositivos", rectTwips(1440, 660, 3240, 360));
    avPuerto = LineaAviso(frPuer, "avPuerto", rectTwips(120, 1060, 4560, 260));

    // Shares its rectangle with frPuer; AjustarUsoCanal sets the visibility of both from the
    // chosen use.
    frDDE = grupo(this, "frDDE", rectTwips(kIzq, 1620, kAnchoGrupos, 1380));
    txDDE = caja(frDDE, "txDDE", rectTwips(120, 300, 4560, 360));
    auto* pista = etiqueta(frDDE, "lblPista", "", rectTwips(120, 720, 4560, 300));
    pista->setText(QStringLiteral("App | Topic | Items..."));

    frparm = grupo(this, "frparm", rectTwips(kIzq, 3120, kAnchoGrupos, 1020));
    const char* titulos[] = {"TXT0003", "TXT0004", "TXT0005", "TXT0006"};
    const char* nombres[] = {"Label3", "Label4", "Label5", "Label6"};
    // Addresses of the member pointers, so that the loop can create the four combos and store each
    // one in its own member.
    QComboBox** listas[] = {&Baud, &Pari, &datab, &StBt};
    const char* nombresListas[] = {"Baud", "Pari", "datab", "StBt"};
    const double anchos[] = {1320, 1200, 960, 960};
    double x = 120;
    for (int i = 0; i < 4; ++i) {
        etiqueta(frparm, nombres[i], titulos[i], rectTwips(x, 240, anchos[i] - 60, 300));
        *listas[i] = lista(frparm, nombresListas[i], rectTwips(x, 540, anchos[i] - 60, 360));
        x += anchos[i];
    }
    // These four lists also work by row number: the page holds the row, not the text.
    Baud->addItems(EdicionCanal::TextosBaudios());
    Pari->addItems(EdicionCanal::TextosParidad());
    datab->addItems(EdicionCanal::TextosDatos());
    StBt->addItems(EdicionCanal::TextosParada());

    frTCP = grupo(this, "frTCP", rectTwips(kIzq, 4260, kAnchoGrupos, 1380));
    etiqueta(frTCP, "Label7", "TXT0007", rectTwips(120, 240, 2400, 300));
    txHost = caja(frTCP, "txHost", rectTwips(120, 540, 2400, 360));
    etiqueta(frTCP, "Label8", "TXT0008", rectTwips(2640, 240, 900, 300));
    txPort = caja(frTCP, "txPort", rectTwips(2640, 540, 900, 360));
    CampoNumerico(txPort, 5);
    etiqueta(frTCP, "Label9", "TXT0009", rectTwips(3660, 240, 1080, 300));
    txCan = caja(frTCP, "txCan", rectTwips(3660, 540, 600, 360));
    CampoNumerico(txCan, 1);
    avPort = LineaAviso(frTCP, "avPort", rectTwips(120, 1000, 4560, 260));

    Acepto = boton(this, "Acepto", "", rectTwips(5100, 120, 1380, 480));
    Cancelo = boton(this, "Cancelo", "", rectTwips(5100, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    Acepto->setDefault(true);

    // Connected only after the lists are filled. The first addItem on an empty combo moves the
    // current row from -1 to 0, and AjustarUsoCanal would then run on controls that do not exist
    // yet.
    connect(UsoCan, &QComboBox::currentIndexChanged, this, &editcom::AjustarUsoCanal);
    // textEdited fires for typing only, so the setText in NumCanal does not trigger it.
    connect(txCan, &QLineEdit::textEdited, this, &editcom::CanalRemotoEditado);
    connect(txPuer, &QComboBox::currentIndexChanged, this, &editcom::PuertoElegido);
    connect(lstDispositivos, &QComboBox::activated, this, &editcom::DispositivoElegido);
    connect(Acepto, &QPushButton::clicked, this, &editcom::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    Literal::AplicarTextos(this);
    // Only the width is fixed here; the height depends on the visible groups and is set by
    // AjustarUsoCanal.
    setFixedWidth(px(kAncho));
}

void editcom::NumCanal(int16_t n) {
    lblCanal->setText(QString::number(n + 1));
    m_n = n;
    // A copy: devices assigned in the dialog stay in m_mapa until Accept, and Cancel simply drops
    // them.
    m_mapa = PuertosSerie();
    m_sistema = EdicionCanal::DispositivosSerie(m_mapa);
    const EdicionCanal::Pagina p = EdicionCanal::Cargar(CfgCanales()[n]);

    LlenarPuertos();
    txPuer->setCurrentIndex(p.puerto - 1); // none for 0
    // Called directly because setCurrentIndex emits nothing when the row stays the same. Port 0
    // gives row -1, which may already be current, and the device list of an earlier line would
    // remain.
    PuertoElegido();
    UsoCan->setCurrentIndex(p.uso);
    txDDE->setText(p.dde);
    Baud->setCurrentIndex(p.serie.baudios);
    Pari->setCurrentIndex(p.serie.paridad);
    datab->setCurrentIndex(p.serie.datos);
    StBt->setCurrentIndex(p.serie.parada);
    myadd->setText(p.direccion);
    txHost->setText(p.host);
    txPort->setText(p.portRemoto);
    txCan->setText(p.canalRemoto);
    // Needed for the same reason: if p.uso was already the current row, no signal has set the
    // groups and the height for this line.
    AjustarUsoCanal();
}

void editcom::AjustarUsoCanal() {
    const auto d = EdicionCanal::AjustarUsoCanal(static_cast<int16_t>(UsoCan->currentIndex()),
                                                 CfgCanales()[m_n].CanalRemoto);
    L485->setVisible(d.direccion);
    myadd->setVisible(d.direccion);
    frparm->setVisible(d.serie);
    frTCP->setVisible(d.tcp);
    frDDE->setVisible(d.dde);
    frPuer->setVisible(d.puerto);
    // This notice belongs to the dialog and not to a group that gets hidden, so an old refusal
    // would stay on screen without its field.
    if (!d.direccion) PonerAviso(avDireccion, QString());
    const double alto =
        EdicionCanal::AltoDialogo(d, Utilidades::BordeInferior(frTCP), Utilidades::BordeInferior(frparm));
    setFixedHeight(px(alto));
}

void editcom::CanalRemotoEditado() {
    // Follows the typed text, while AjustarUsoCanal starts from the stored remote channel. Only
    // the serial group changes; the dialog keeps its height.
    frparm->setVisible(EdicionCanal::SerieConCanalRemoto(txCan->text()));
}

// Rebuilds the port texts, which include the device of each port, and keeps the chosen row. Row n
// - 1 is COM n. The blocker stops clear() and the refill from running PuertoElegido for rows
// nobody chose.
void editcom::LlenarPuertos() {
    const int elegido = txPuer->currentIndex();
    const QSignalBlocker bloqueo(txPuer);
    txPuer->clear();
    for (int n = 1; n <= EdicionCanal::kPuertosCom; ++n)
        txPuer->addItem(EdicionCanal::TextoPuerto(m_mapa, n, m_sistema), n);
    txPuer->setCurrentIndex(elegido);
}

void editcom::PuertoElegido() {
    const QSignalBlocker bloqueo(lstDispositivos);
    lstDispositivos->clear();
    const int n = txPuer->currentIndex() + 1;
    // With no port chosen the device list stays empty.
    if (n < 1) return;
    const QString actual = DispositivoSerie(m_mapa, n);
    lstDispositivos->addItems(m_sistema);
    // A port may point to a device the system does not list now, such as an unplugged adapter. It
    // is added on top so that the current assignment can still be shown and selected.
    if (!m_sistema.contains(actual)) lstDispositivos->insertItem(0, actual);
    lstDispositivos->setCurrentIndex(lstDispositivos->findText(actual));
}

void editcom::DispositivoElegido() {
    const int n = txPuer->currentIndex() + 1;
    if (n < 1 || lstDispositivos->currentIndex() < 0) return;
    // Only the copied map changes. The port texts are then rebuilt, because they show the
    // assignment just altered.
    EdicionCanal::ApuntarPuerto(m_mapa, n, lstDispositivos->currentText());
    LlenarPuertos();
}

// The reverse of the filling in NumCanal. Ports go back from row to number: row 2 is COM3, and no
// selection (-1) becomes 0.
EdicionCanal::Pagina editcom::Pagina() const {
    EdicionCanal::Pagina p;
    p.puerto = static_cast<int16_t>(txPuer->currentIndex() + 1);
    p.uso = static_cast<int16_t>(UsoCan->currentIndex());
    p.serie = {Baud->currentIndex(), Pari->currentIndex(), datab->currentIndex(), StBt->currentIndex()};
    p.dde = txDDE->text();
    p.direccion = myadd->text();
    p.host = txHost->text();
    p.portRemoto = txPort->text();
    p.canalRemoto = txCan->text();
    return p;
}

void editcom::Aceptar() {
    // Guardar works on a copy, so a refused page leaves the stored line as it was.
    CfgCanal canal = CfgCanales()[m_n];
    EdicionCanal::Errores errores;
    const bool ok = EdicionCanal::Guardar(Pagina(), m_n, canal, errores);
    // The notices are set on success and on refusal alike: errores is new on each attempt, so a
    // field without an error now loses its earlier message.
    PonerAviso(avPuerto, errores.puerto);
    PonerAviso(avDireccion, errores.direccion);
    PonerAviso(avPort, errores.portRemoto);
    if (!ok) return;
    CfgCanales()[m_n] = canal;
    PuertosSerie() = m_mapa;
    accept();
}
