/*
 * Edits the file name and the column mask of the weighing export in two text boxes, working on a
 * settings object held by reference. The constructor builds the controls, has the catalogue texts
 * put in and then loads the settings. Buscar changes just the name box; Aceptar copies both boxes
 * back. EditarGeneral wraps this for the running settings: it keeps the old values, runs the
 * dialog, writes to disk and undoes the change when the write fails.
 */
#include "setup/forms/cfgascii.h"

#include "compat/fonts/fixedpitch.h"
#include "setup/opcionesmazo.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using twips::px;
using twips::rectTwips;

namespace {

constexpr int kTextoTitulo = 236, kTextoFiltro = 237;

// The legend by rows: the caption's text and the field letter the export line reads.
struct Leyenda {
    int texto;
    const char* letra;
};
// The order is the layout, five to a row: entry i goes to column i % 5 and row i / 5. Entry 6,
// "V", lands in column 1 of row 1, at x = 120 + 1620 = 1740 and y = 1620 + 300 = 1920.
constexpr Leyenda kLeyenda[15] = {
    {3, "L"}, {6, "C"}, {11, "F"}, {14, "B"}, {17, "P"}, //
    {4, "N"}, {7, "V"}, {12, "E"}, {15, "T"}, {18, "I"}, //
    {5, "M"}, {8, "D"}, {13, "S"}, {16, "K"}, {19, "%"},
};

QString selectorSistema(QWidget* amo, const QString& inicial, const QString& titulo, const QString& filtro,
                        const QString& extension) {
    QFileDialog dialogo(amo, titulo, inicial, filtro);
    // AnyFile accepts the name of a file that does not exist yet, and with AcceptOpen Qt does not
    // ask about overwriting one that does.
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setDefaultSuffix(extension);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
    return dialogo.selectedFiles().constFirst();
}

// One selector shared by all these dialogs. It starts empty, which makes Buscar use
// selectorSistema.
cfgASCII::SelectorFichero& selectorActual() {
    static cfgASCII::SelectorFichero s;
    return s;
}

} // namespace

void cfgASCII::setSelectorFichero(SelectorFichero selector) {
    selectorActual() = std::move(selector);
}

// ajustes is kept by reference, so it must outlive the dialog.
cfgASCII::cfgASCII(ConfigGeneral& ajustes, QWidget* parent) : QDialog(parent), m_ajustes(ajustes) {
    setObjectName(QStringLiteral("cfgASCII"));
    setWindowTitle(QStringLiteral("TXT0000"));

    lbNombre = new QLabel(QStringLiteral("TXT0001"), this);
    lbNombre->setObjectName(QStringLiteral("lbNombre"));
    lbNombre->setGeometry(rectTwips(120, 120, 1800, 285));
    NomArx = new QLineEdit(this);
    NomArx->setObjectName(QStringLiteral("NomArx"));
    NomArx->setGeometry(rectTwips(120, 420, 6600, 315));
    lbNombre->setBuddy(NomArx);
    Examinar = new QPushButton(QStringLiteral("TXT0020"), this);
    Examinar->setObjectName(QStringLiteral("Examinar"));
    Examinar->setGeometry(rectTwips(6840, 390, 1320, 375));
    // Otherwise Enter in a text box would press Examinar, the first auto-default button after it,
    // and open the file dialog instead of accepting.
    Examinar->setAutoDefault(false);

    lbFormato = new QLabel(QStringLiteral("TXT0002"), this);
    lbFormato->setObjectName(QStringLiteral("lbFormato"));
    lbFormato->setGeometry(rectTwips(120, 840, 1800, 285));
    Mask = new QLineEdit(this);
    Mask->setObjectName(QStringLiteral("Mask"));
    Mask->setGeometry(rectTwips(120, 1140, 8040, 315));
    // the mask's columns line up only in a fixed-pitch font
    Mask->setFont(FixedPitch::SystemFont());
    lbFormato->setBuddy(Mask);

    for (int i = 0; i < 15; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbLeyenda%1").arg(i));
        l->setGeometry(rectTwips(120 + (i % 5) * 1620, 1620 + (i / 5) * 300, 1600, 285));
        lbLeyenda[i] = l;
    }

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(5400, 2640, 1320, 480));
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(6840, 2640, 1320, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(Examinar, &QPushButton::clicked, this, &cfgASCII::Buscar);
    connect(Acepto, &QPushButton::clicked, this, &cfgASCII::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    Literal::AplicarTextos(this);
    // Filled in after AplicarTextos because each caption joins a catalogue text and a letter:
    // entry 0 shows text 3 followed by " (L)".
    for (int i = 0; i < 15; ++i)
        lbLeyenda[i]->setText(Literal::ObtenerTexto(kLeyenda[i].texto, QStringLiteral("cfgASCII")) +
                              QStringLiteral(" (") + QLatin1String(kLeyenda[i].letra) + ')');
    setFixedSize(px(8280), px(3240));

    NomArx->setText(m_ajustes.NombreTexto);
    Mask->setText(m_ajustes.MascaraTexto);
}

void cfgASCII::Buscar() {
    const QString nombre = NomArx->text();
    const QString inicial = nombre.isEmpty() ? CarpetaPrograma() : nombre;
    const QString titulo = Literal::ObtenerTexto(kTextoTitulo);
    const QString filtro = OpcionesMazo::FiltroQt(Literal::ObtenerTexto(kTextoFiltro));
    const QString extension = QStringLiteral("txt");
    const SelectorFichero& selector = selectorActual();
    const QString elegido = selector ? selector(this, inicial, titulo, filtro, extension)
                                     : selectorSistema(this, inicial, titulo, filtro, extension);
    // a cancelled dialog keeps the name
    if (!elegido.isNull()) NomArx->setText(elegido);
}

// Changes memory only; writing to disk is left to the caller, as EditarGeneral does.
void cfgASCII::Aceptar() {
    m_ajustes.NombreTexto = NomArx->text();
    m_ajustes.MascaraTexto = Mask->text();
    accept();
}

bool cfgASCII::EditarGeneral(QWidget* amo) {
    ConfigGeneral& g = General();
    // Copied before the dialog opens, because Aceptar overwrites the running settings themselves.
    const QString nombre = g.NombreTexto, mascara = g.MascaraTexto;
    cfgASCII formulario(g, amo);
    if (formulario.exec() != QDialog::Accepted) return false;
    if (GrabarGeneral()) return true;
    // Aceptar has already changed the running settings by now, so both go back before the message,
    // leaving memory without values that were not stored.
    g.NombreTexto = nombre;
    g.MascaraTexto = mascara;
    MensajeModal(Literal::ObtenerTexto(33) + QStringLiteral("\n") + AlmacenIni::RutaFicheroPrincipal(),
                 BotonesMensaje::Stop);
    return false;
}
