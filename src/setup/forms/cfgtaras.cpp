/*
 * Builds the dialog in code from the general settings and, on either accepting button, passes the
 * state of its controls back to those settings before writing them out. ColumnasListas translates
 * in both directions: it gives the constructor the positions and marks to show, and takes them
 * back in Guardar. The link between the two is position alone, so the order in which options and
 * boxes are created decides what gets stored. Editar hands its wanted bottom edge to showEvent
 * through m_fondo, which must be set before the dialog runs.
 */
#include "setup/forms/cfgtaras.h"

#include "setup/columnaslistas.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kGrupo = QStringLiteral("cfgtaras");

QString texto(int n) {
    return Literal::ObtenerTexto(n, kGrupo);
}

} // namespace

cfgtaras::cfgtaras(QWidget* parent) : QDialog(parent) {
    setObjectName(kGrupo);
    setWindowTitle(texto(1));
    const ConfigGeneral& g = General();

    auto* marcoTabla = new QGroupBox(texto(2), this);
    LisTab = new QComboBox(marcoTabla);
    LisTab->setObjectName(QStringLiteral("LisTab"));
    LisTab->addItems(ColumnasListas::TablasTaras());
    LisTab->setCurrentIndex(ColumnasListas::PosicionTabla(g));
    (new QVBoxLayout(marcoTabla))->addWidget(LisTab);

    auto* marcoAcceso = new QGroupBox(texto(3), this);
    auto* acceso = new QVBoxLayout(marcoAcceso);
    auto* grupo = new QButtonGroup(this);
    // The number in each name is the list's size before the append: text 4 becomes OpcAcc0 and
    // text 15 becomes OpcAcc3. Guardar stores that index, so reordering these texts changes what a
    // saved value means.
    for (int t : {4, 5, 6, 15}) {
        auto* o = new QRadioButton(texto(t), marcoAcceso);
        o->setObjectName(QStringLiteral("OpcAcc%1").arg(OpcAcc.size()));
        grupo->addButton(o);
        acceso->addWidget(o);
        OpcAcc << o;
    }
    OpcAcc[ColumnasListas::OpcionAcceso(g)]->setChecked(true);

    auto* marcoVer = new QGroupBox(texto(7), this);
    auto* visibles = new QVBoxLayout(marcoVer);
    const QList<bool> marcadas = ColumnasListas::MarcadasTaras(g);
    // Text 15 is box 0 and texts 8 to 12 are boxes 1 to 5; marcadas must hold at least six entries
    // in this same order.
    for (int t : {15, 8, 9, 10, 11, 12}) {
        auto* c = new QCheckBox(texto(t), marcoVer);
        c->setObjectName(QStringLiteral("OpcVis%1").arg(OpcVis.size()));
        c->setChecked(marcadas[OpcVis.size()]);
        visibles->addWidget(c);
        OpcVis << c;
    }

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(marcoTabla);
    izquierda->addWidget(marcoAcceso);
    izquierda->addStretch();
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addWidget(marcoVer);

    Ver = new QPushButton(texto(16), this);
    Ver->setObjectName(QStringLiteral("Ver"));
    Acepto = new QPushButton(texto(13), this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Cancelar = new QPushButton(texto(14), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Ver);
    botones->addWidget(Acepto);
    botones->addWidget(Cancelar);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(cuerpo);
    todo->addLayout(botones);

    connect(Acepto, &QPushButton::clicked, this, [this] { Guardar(1); });
    connect(Ver, &QPushButton::clicked, this, [this] { Guardar(2); });
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Both accepting buttons do the same work and differ only in the result the caller reads. A failed
// write is reported, and the dialog still closes with that result.
void cfgtaras::Guardar(int resultado) {
    QList<bool> marcadas;
    for (QCheckBox* c : OpcVis)
        marcadas << c->isChecked();
    int acceso = 0;
    for (int i = 0; i < OpcAcc.size(); ++i)
        if (OpcAcc[i]->isChecked()) acceso = i;
    ColumnasListas::GuardarTaras(LisTab->currentIndex(), acceso, marcadas, General());
    if (!GrabarGeneral())
        MensajeModal(Literal::ObtenerTexto(33) + QStringLiteral("\n") + AlmacenIni::RutaFicheroPrincipal(),
                     BotonesMensaje::Stop);
    m_resultado = resultado;
    accept();
}

int cfgtaras::Editar(int X, int Y, QWidget* parent) {
    (void)X;
    cfgtaras d(parent);
    d.m_fondo = Y - 32;
    d.exec();
    return d.Resultado();
}

void cfgtaras::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without Editar there is no requested edge, and Qt's own placement stands.
    if (!m_fondo) return;
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect p = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const QRect f = frameGeometry();
    // With the 1024 x 768 fallback, a 400 x 300 frame and Y = 700, m_fondo is 668 and the frame
    // goes to x = 592, y = 368.
    move(p.x() + p.width() - 32 - f.width(), *m_fondo - f.height());
}
