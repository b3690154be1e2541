/*
 * Edits the layout of the text import: a file extension, and a position and length for each
 * column. Cargar fills the boxes from a layout and Entradas reads them back as raw text, which
 * Aceptar checks before it lets the dialog close. EdOpcImpSoc joins these steps and writes to the
 * shared ImportarTexto() only after acceptance, leaving it to the caller to save the layout.
 */
#include "printing/forms/opcimpsoc.h"

#include "startup/catalogotextos.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/caramensaje.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

// The design, in pixels.
constexpr int kAncho = 300;
constexpr int kFila = 28;
constexpr int kPrimeraFila = 64;
constexpr int kColPos = 170, kColLon = 230, kAnchoCaja = 52;

// Names of the boxes, in the window's column order.
const char* const kSufijos[] = {"Cod", "Nom", "Ad1", "Ad2", "Ad3", "Ad4", "Nif"};
// Runs parallel to kSufijos, and both are indexed by column up to kColumnas. A null entry marks a
// column that is always used and so gets a label instead of a check box.
const char* const kUsos[] = {nullptr, nullptr, "UsoAd1", "UsoAd2", "UsoAd3", "UsoAd4", "UsoNif"};

} // namespace

OpcImpSoc::OpcImpSoc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OpcImpSoc"));
    setWindowTitle(QStringLiteral("TXT0000"));

    auto* lbExten = new QLabel(QStringLiteral("TXT0001"), this);
    lbExten->setGeometry(8, 8, 160, 24);
    Exten = new QLineEdit(this);
    Exten->setObjectName(QStringLiteral("Exten"));
    Exten->setGeometry(kColPos, 8, kAnchoCaja, 24);
    lbExten->setBuddy(Exten);

    auto* lbPos = new QLabel(QStringLiteral("TXT0002"), this);
    lbPos->setGeometry(kColPos, 40, kAnchoCaja, 20);
    auto* lbLon = new QLabel(QStringLiteral("TXT0003"), this);
    lbLon->setGeometry(kColLon, 40, kAnchoCaja, 20);

    for (int i = 0; i < EntradasImportacion::kColumnas; ++i) {
        const int y = kPrimeraFila + i * kFila;
        // The captions of the columns start at key 4: column 0 takes TXT0004 and column 6 takes
        // TXT0010. Column 2 stands at y = 64 + 2 * 28 = 120.
        const QString titulo = QStringLiteral("TXT%1").arg(4 + i, 4, 10, QLatin1Char('0'));
        Pos[i] = new QLineEdit(this);
        Pos[i]->setObjectName(QStringLiteral("Pos") + QLatin1String(kSufijos[i]));
        Pos[i]->setGeometry(kColPos, y, kAnchoCaja, 24);
        Lon[i] = new QLineEdit(this);
        Lon[i]->setObjectName(QStringLiteral("Lon") + QLatin1String(kSufijos[i]));
        Lon[i]->setGeometry(kColLon, y, kAnchoCaja, 24);
        if (kUsos[i]) {
            Uso[i] = new QCheckBox(titulo, this);
            Uso[i]->setObjectName(QLatin1String(kUsos[i]));
            Uso[i]->setGeometry(8, y, 150, 24);
            QLineEdit* p = Pos[i];
            QLineEdit* l = Lon[i];
            // The two boxes are captured by value, as i has moved on by the time the signal comes.
            // Hiding a box keeps its text, so ticking the column again brings the old numbers
            // back.
            connect(Uso[i], &QCheckBox::toggled, this, [p, l](bool visto) {
                p->setVisible(visto);
                l->setVisible(visto);
            });
        } else {
            auto* lb = new QLabel(titulo, this);
            lb->setGeometry(8, y, 150, 24);
            lb->setBuddy(Pos[i]);
        }
    }

    // The buttons follow the last row. With seven columns they stand at 64 + 7 * 28 + 8 = 268 and
    // the window is 308 high.
    const int yBotones = kPrimeraFila + EntradasImportacion::kColumnas * kFila + 8;
    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(kAncho - 152, yBotones, 64, 30);
    Acepto->setDefault(true);
    cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setGeometry(kAncho - 80, yBotones, 64, 30);
    setFixedSize(kAncho, yBotones + 40);

    connect(Acepto, &QPushButton::clicked, this, &OpcImpSoc::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Literal::AplicarTextos(this);
}

OpcImpSoc::~OpcImpSoc() = default;

void OpcImpSoc::Cargar(const CfgImportarTexto& formato) {
    m_aceptado = false;
    const EntradasImportacion e = EntradasDe(formato);
    Exten->setText(e.Extension);
    for (int i = 0; i < EntradasImportacion::kColumnas; ++i) {
        Pos[i]->setText(e.Columnas[i].Posicion);
        Lon[i]->setText(e.Columnas[i].Longitud);
        if (!Uso[i]) continue;
        Uso[i]->setChecked(e.Columnas[i].Usada);
        // toggled is emitted only when the state changes. A new check box is already unticked, so
        // for an unused column setChecked(false) would leave the boxes showing; the visibility is
        // therefore set here as well.
        Pos[i]->setVisible(e.Columnas[i].Usada);
        Lon[i]->setVisible(e.Columnas[i].Usada);
    }
}

// A column without a check box counts as used. The texts are taken as typed, including those of
// hidden boxes; checking and converting them is left to EntradasValidas and FormatoDe.
EntradasImportacion OpcImpSoc::Entradas() const {
    EntradasImportacion e;
    e.Extension = Exten->text();
    for (int i = 0; i < EntradasImportacion::kColumnas; ++i)
        e.Columnas[i] = {!Uso[i] || Uso[i]->isChecked(), Pos[i]->text(), Lon[i]->text()};
    return e;
}

void OpcImpSoc::Aceptar() {
    // Invalid entries bring up a message and leave the dialog open with the texts as typed, so
    // they can be corrected.
    if (!EntradasValidas(Entradas())) {
        MensajeModal(Literal::ObtenerTexto(110), trebuc::Variant(BotonesMensaje::Stop),
                     trebuc::Variant(windowTitle()));
        return;
    }
    m_aceptado = true;
    accept();
}

bool OpcImpSoc::EdOpcImpSoc(QWidget* parent) {
    QPointer<OpcImpSoc> f(new OpcImpSoc(parent));
    f->Cargar(ImportarTexto());
    CentrarEnPantalla(f);
    f->exec();
    // A window destroyed during exec counts as not accepted, and the layout stays as it was.
    // Otherwise the flag and the entries have to be read before the delete.
    if (!f) return false;
    const bool aceptado = f->m_aceptado;
    if (aceptado) ImportarTexto() = FormatoDe(f->Entradas());
    delete f.data();
    return aceptado;
}
