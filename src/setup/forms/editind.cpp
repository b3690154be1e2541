/*
 * Edits one indicator through a page, m_pagina, that stands between the stored record and the
 * controls of five overlapping panels. ElIndi copies the record and loads the page, MostrarPagina
 * puts it on screen, and the model decides which panel is visible. Choosing another model reloads
 * the page from a record made for that model. Text boxes and check boxes are read back by
 * LeerPagina, whereas the code labels, the keypad lists and the protocol profile change the page
 * directly. Aceptar validates and writes the record.
 */
#include "setup/forms/editind.h"

#include "compat/fonts/fixedpitch.h"
#include "devices/catalogomodelos.h"
#include "devices/forms/combosmodelos.h"
#include "setup/forms/camposajustes.h"
#include "setup/forms/edproto.h"
#include "startup/configdispositivos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

namespace {

// Number of the catalogue text shown when the chosen model does not fit the indicator's line.
constexpr int32_t kTxNoCabe = 27;
// The panels share one place under the model list.
const QRect kSitioPanel = rectTwips(120, 1260, 7560, 3360);

QFrame* panel(QWidget* padre, const char* nombre) {
    auto* p = new QFrame(padre);
    p->setObjectName(QLatin1String(nombre));
    p->setGeometry(kSitioPanel);
    p->setFrameShape(QFrame::StyledPanel);
    // Panels start hidden because they lie on top of one another; DistribuirPaneles shows the one
    // the model needs.
    p->hide();
    return p;
}

// A number box takes digits only: a letter would read as 0.
QLineEdit* caja(QWidget* padre, const char* nombre, const QRect& sitio, int maximo, bool numero = false) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(sitio);
    t->setMaxLength(maximo);
    if (numero) CampoNumerico(t);
    return t;
}

QGroupBox* grupo(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* g = new QGroupBox(QLatin1String(token), padre);
    g->setObjectName(QLatin1String(nombre));
    g->setGeometry(sitio);
    return g;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* c = new QCheckBox(QLatin1String(token), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(sitio);
    return c;
}

// The selected row of a list, -1 when nothing is selected.
int seleccionada(const QListWidget* l) {
    // Uses the selection and not currentRow(), since a list can keep a current row while nothing
    // is selected.
    const auto items = l->selectedItems();
    return items.isEmpty() ? -1 : l->row(items.first());
}

void llenar(QListWidget* l, const QList<int16_t>& tipos) {
    l->clear();
    for (int16_t t : tipos) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(AsignacionCodigos::NombreReferencia(t), l);
        item->setData(Qt::UserRole, t); // the kind, not its name, is what is stored
    }
}

} // namespace

EditInd::EditInd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditInd"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(7800), px(5100));

    LblNum = NumeroDispositivo(this);
    etiqueta(this, "Label1", "TXT0001", rectTwips(960, 120, 900, 300));
    lstTipo = new ComboImagenes(this);
    lstTipo->setObjectName(QStringLiteral("lstTipo"));
    lstTipo->setGeometry(rectTwips(960, 420, 4200, 420));
    lstTipo->setMaxVisibleItems(20);
    ImgInd = new QLabel(this);
    ImgInd->setObjectName(QStringLiteral("ImgInd"));
    ImgInd->setGeometry(rectTwips(5340, 120, 720, 720));
    ImgInd->setAlignment(Qt::AlignCenter);

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(6300, 120, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(6300, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    avIndicador = LineaAviso(this, "avIndicador", rectTwips(120, 4680, 7560, 360));

    // The panels must exist before the connections below, which use DetllProt, and before
    // AplicarTextos, which has to find their text tokens.
    CrearBase();
    CrearWifo();
    CrearIE152();
    CrearPoste();
    CrearGravi();

    // activated comes from the user only, and also when the same row is chosen again. Selecting a
    // model from code does not arrive here.
    connect(lstTipo, &QComboBox::activated, this, &EditInd::ModeloElegido);
    connect(DetllProt, &QPushButton::clicked, this, &EditInd::Protocolo);
    connect(Acepto, &QPushButton::clicked, this, &EditInd::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    Literal::AplicarTextos(this);
    CombosModelos::LlenarComboModelos(lstTipo);
}

void EditInd::CrearBase() {
    panBase = panel(this, "panBase");
    etiqueta(panBase, "Label2", "TXT0002", rectTwips(120, 180, 1200, 300));
    Addr1 = caja(panBase, "Addr1", rectTwips(1380, 150, 600, 360), 2, true);
    etiqueta(panBase, "Label3", "TXT0004", rectTwips(120, 660, 1200, 300));
    TOut1 = caja(panBase, "TOut1", rectTwips(1380, 630, 900, 360), 4, true);
    frPetG = grupo(panBase, "frPetG", "TXT0013", rectTwips(3000, 60, 2400, 1000));
    txPetG = caja(frPetG, "txPetG", rectTwips(240, 420, 900, 360), 3);
    DetllProt = new QPushButton(QStringLiteral("TXT0026"), panBase);
    DetllProt->setObjectName(QStringLiteral("DetllProt"));
    // Overlaps frPetG; DistribuirPaneles sets the visibility of each from the model.
    DetllProt->setGeometry(rectTwips(3000, 150, 3000, 480));
}

void EditInd::CrearWifo() {
    panWifo = panel(this, "panWifo");
    etiqueta(panWifo, "Label5", "TXT0004", rectTwips(120, 180, 1200, 300));
    TOut4 = caja(panWifo, "TOut4", rectTwips(1380, 150, 900, 360), 4, true);
    frWif = grupo(panWifo, "frWif", "", rectTwips(120, 720, 7200, 1200));
    const char* tokens[] = {"TXT0013", "TXT0014", "TXT0015"};
    const char* nombres[] = {"Label6", "Label7", "Label8"};
    QLineEdit** cajas[] = {&txPet, &txCI, &txCF};
    const char* nombresCajas[] = {"txPet", "txCI", "txCF"};
    for (int i = 0; i < 3; ++i) {
        etiqueta(frWif, nombres[i], tokens[i], rectTwips(240 + i * 2160, 300, 1900, 300));
        *cajas[i] = caja(frWif, nombresCajas[i], rectTwips(240 + i * 2160, 600, 900, 360), 3);
    }
    // Lies exactly over frWif. The model's layout says which of the two groups is shown.
    frWif2 = grupo(panWifo, "frWif2", "", rectTwips(120, 720, 7200, 1200));
    etiqueta(frWif2, "Label9", "TXT0020", rectTwips(240, 300, 1900, 300));
    txPet2 = caja(frWif2, "txPet2", rectTwips(240, 600, 900, 360), 3);
    etiqueta(frWif2, "Label10", "TXT0021", rectTwips(2400, 300, 1900, 300));
    txStress = caja(frWif2, "txStress", rectTwips(2400, 600, 900, 360), 3);
}

void EditInd::CrearIE152() {
    panIE152 = panel(this, "panIE152");
    etiqueta(panIE152, "Label11", "TXT0003", rectTwips(120, 180, 1200, 300));
    Addr2 = caja(panIE152, "Addr2", rectTwips(1380, 150, 600, 360), 2, true);
    etiqueta(panIE152, "Label12", "TXT0004", rectTwips(120, 660, 1200, 300));
    TOut2 = caja(panIE152, "TOut2", rectTwips(1380, 630, 900, 360), 4, true);
    etiqueta(panIE152, "Label13", "TXT0005", rectTwips(120, 1140, 1200, 300));
    TOutI2 = caja(panIE152, "TOutI2", rectTwips(1380, 1110, 900, 360), 4, true);
    Mejora = casilla(panIE152, "Mejora", "TXT0012", rectTwips(120, 1680, 2600, 360));

    etiqueta(panIE152, "Label14", "TXT0006", rectTwips(2880, 60, 4500, 300));
    // the home area and the divider are part of the panel's drawing: a drop on them is a drop
    // on the panel
    sombra = new QFrame(panIE152);
    sombra->setObjectName(QStringLiteral("sombra"));
    sombra->setGeometry(rectTwips(5400, 420, 2040, 2760));
    sombra->setFrameShape(QFrame::Panel);
    sombra->setFrameShadow(QFrame::Sunken);
    sombra->setAttribute(Qt::WA_TransparentForMouseEvents);
    linea = new QFrame(panIE152);
    linea->setObjectName(QStringLiteral("linea"));
    linea->setGeometry(rectTwips(5250, 420, 60, 2760));
    linea->setFrameShape(QFrame::VLine);
    linea->setAttribute(Qt::WA_TransparentForMouseEvents);

    const char* tokens[] = {"TXT0007", "TXT0008", "TXT0009", "TXT0010"};
    for (int i = 0; i < 4; ++i) {
        const double top = 480 + i * 660;
        Cod[i] = new QLabel(panIE152);
        Cod[i]->setObjectName(QStringLiteral("Cod%1").arg(i));
        Cod[i]->setGeometry(rectTwips(2880, top, 700, 420));
        Cod[i]->setFrameShape(QFrame::Box);
        Cod[i]->setAlignment(Qt::AlignCenter);
        Asig[i] = etiqueta(panIE152, "Asig", tokens[i], rectTwips(5640, top, 1400, 420));
        // etiqueta() gave the four labels the same object name; the number makes them distinct, as
        // with Cod0 to Cod3.
        Asig[i]->setObjectName(QStringLiteral("Asig%1").arg(i));
        Asig[i]->setFrameShape(QFrame::Panel);
        Asig[i]->setFrameShadow(QFrame::Raised);
        Asig[i]->setAlignment(Qt::AlignCenter);
        Asig[i]->setAutoFillBackground(true);
        Asig[i]->setCursor(Qt::OpenHandCursor);
        // The labels have no drag code of their own: eventFilter moves them and hands the drop to
        // SoltarEtiqueta.
        Asig[i]->installEventFilter(this);
        // The place where the label was created is its home, and ColocarEtiquetas returns it there
        // when it has no row.
        m_casa[static_cast<size_t>(i)] = Asig[i]->pos();
    }
    // Left edge of labels that have a row, just right of the code boxes. In design units it is
    // 2880 + 1.3 * 700 = 3790; a label 1400 wide then ends at 5190, short of the divider at 5250.
    m_izqAsignadas = Cod[0]->x() + int(1.3 * Cod[0]->width());
}

void EditInd::CrearPoste() {
    panPoste = panel(this, "panPoste");
    // Needed for the click on the panel's empty area, which resets the keypad assignment in
    // eventFilter.
    panPoste->installEventFilter(this);
    // Label17 and Label4 share one place and caption the same address box: the first is for the
    // posts group, the second for terminals.
    Label17 = etiqueta(panPoste, "Label17", "TXT0002", rectTwips(120, 150, 1300, 300));
    Label4 = etiqueta(panPoste, "Label4", "TXT0017", rectTwips(120, 150, 1300, 300));
    Addr3 = caja(panPoste, "Addr3", rectTwips(1500, 120, 700, 360), 3, true);
    etiqueta(panPoste, "Label15", "TXT0004", rectTwips(120, 570, 1300, 300));
    TOut3 = caja(panPoste, "TOut3", rectTwips(1500, 540, 900, 360), 4, true);
    etiqueta(panPoste, "Label16", "TXT0005", rectTwips(120, 990, 1300, 300));
    TOutI3 = caja(panPoste, "TOutI3", rectTwips(1500, 960, 900, 360), 4, true);

    etiqueta(panPoste, "Label18", "TXT0011", rectTwips(120, 1440, 3000, 300));
    const QFont fija = FixedPitch::SystemFont();
    txTx1 = caja(panPoste, "txTx1", rectTwips(120, 1740, 3240, 360), 20);
    txTx2 = caja(panPoste, "txTx2", rectTwips(120, 2160, 3240, 360), 20);
    txTx1->setFont(fija);
    txTx2->setFont(fija);
    etiqueta(panPoste, "Label19", "", rectTwips(1620, 2640, 400, 260))->setText(QStringLiteral("1P"));
    etiqueta(panPoste, "Label20", "", rectTwips(2100, 2640, 400, 260))->setText(QStringLiteral("2P"));
    // caption left of the box, so that both boxes sit under their column labels
    ckDesaten1 = casilla(panPoste, "ckDesaten1", "TXT0016", rectTwips(120, 2940, 1800, 300));
    ckDesaten1->setLayoutDirection(Qt::RightToLeft);
    ckDesaten2 = casilla(panPoste, "ckDesaten2", "", rectTwips(2100, 2940, 400, 300));

    frAsg = grupo(panPoste, "frAsg", "TXT0022", rectTwips(3540, 60, 3900, 2400));
    lstAsg = new QListWidget(frAsg);
    lstAsg->setObjectName(QStringLiteral("lstAsg"));
    lstAsg->setGeometry(rectTwips(120, 300, 1500, 1980));
    // A list's mouse events go to its viewport, so a filter on the list itself would not see the
    // double clicks.
    lstAsg->viewport()->installEventFilter(this);
    imUp = new QToolButton(frAsg);
    imUp->setObjectName(QStringLiteral("imUp"));
    imUp->setArrowType(Qt::UpArrow);
    imUp->setGeometry(rectTwips(1680, 600, 360, 420));
    imDn = new QToolButton(frAsg);
    imDn->setObjectName(QStringLiteral("imDn"));
    imDn->setArrowType(Qt::DownArrow);
    imDn->setGeometry(rectTwips(1680, 1140, 360, 420));
    lstBas = new QListWidget(frAsg);
    lstBas->setObjectName(QStringLiteral("lstBas"));
    lstBas->setGeometry(rectTwips(2100, 300, 1680, 1980));
    lstBas->viewport()->installEventFilter(this);

    frOrg = grupo(panPoste, "frOrg", "", rectTwips(3540, 2520, 3900, 720));
    etiqueta(frOrg, "Label21", "TXT0019", rectTwips(120, 300, 2000, 300));
    txCoP = caja(frOrg, "txCoP", rectTwips(2280, 240, 500, 360), 1);
    CampoNumerico(txCoP, 1);

    // The row returned by the move becomes the selected one after the lists are rebuilt, so
    // repeated clicks keep acting on the same key.
    connect(imUp, &QToolButton::clicked, this, [this] {
        MostrarTeclado(AsignacionCodigos::SubirAsignada(m_pagina.teclado, seleccionada(lstAsg)));
    });
    connect(imDn, &QToolButton::clicked, this, [this] {
        MostrarTeclado(AsignacionCodigos::BajarAsignada(m_pagina.teclado, seleccionada(lstAsg)));
    });
}

void EditInd::CrearGravi() {
    panGravi = panel(this, "panGravi");
    const char* tokens[] = {"TXT0023", "TXT0024", "TXT0025", "TXT0004", "TXT0021"};
    const char* nombres[] = {"Label22", "Label23", "Label24", "Label25", "Label26"};
    QLineEdit** cajas[] = {&txGrvIni, &txGrvFlg, &txGrvPes, &txGrvTO, &txGrvStrss};
    const char* nombresCajas[] = {"txGrvIni", "txGrvFlg", "txGrvPes", "txGrvTO", "txGrvStrss"};
    const int maximos[] = {12, 12, 12, 4, 4};
    // The first three boxes are wide and take free text up to 12 characters; the last two, from i
    // = 3, are narrow and take up to 4 digits. Rows are 480 apart, so the last one starts at 150 +
    // 4 * 480 = 2070.
    for (int i = 0; i < 5; ++i) {
        const double top = 150 + i * 480;
        etiqueta(panGravi, nombres[i], tokens[i], rectTwips(120, top + 30, 2160, 300));
        *cajas[i] =
            caja(panGravi, nombresCajas[i], rectTwips(2400, top, i < 3 ? 2400 : 900, 360), maximos[i], i >= 3);
    }
}

// Loads indicator x, 0-based, and must be called before the dialog is shown. The label shows the
// number from 1.
void EditInd::ElIndi(int16_t x) {
    m_x = x;
    LblNum->setText(QString::number(x + 1));
    PonerAviso(avIndicador, QString());
    // Records whether the user picks a model during this opening; Aceptar applies the model's
    // channel parameters only then.
    m_modeloElegido = false;
    if (x < 0 || x >= int(CfgIndicadores().size())) {
        // An index out of range leaves the controls as they were, and -1 makes Aceptar return
        // without writing or closing.
        m_x = -1;
        return;
    }
    // This copy stays as it was at opening: it is the base for each attempt to save and gives the
    // line that the model has to fit.
    m_registro = CfgIndicadores()[x];
    // each opening starts as a freshly loaded dialog: every code label home
    m_pagina = EdicionIndicador::Pagina{};
    // While this is set ModeloElegido returns at once, so filling the controls cannot be taken for
    // a choice by the user.
    m_cargando = true;
    EdicionIndicador::CargarIndicador(m_registro, m_pagina);
    MostrarPagina();
    m_cargando = false;
}

// Copies the whole page to the controls, hidden panels included. LeerPagina also reads hidden
// panels, so a box left out here would bring an old text back into the page.
void EditInd::MostrarPagina() {
    const EdicionIndicador::Pagina& p = m_pagina;
    CombosModelos::SeleccionarModeloCombo(lstTipo, p.modelo);
    Addr1->setText(p.addr1);
    TOut1->setText(p.tout1);
    txPetG->setText(p.txPetG);
    TOut4->setText(p.tout4);
    txPet->setText(p.txPet);
    txCI->setText(p.txCI);
    txCF->setText(p.txCF);
    txPet2->setText(p.txPet2);
    txStress->setText(p.txStress);
    Addr2->setText(p.addr2);
    TOut2->setText(p.tout2);
    TOutI2->setText(p.toutI2);
    Mejora->setChecked(p.mejora);
    Addr3->setText(p.addr3);
    TOut3->setText(p.tout3);
    TOutI3->setText(p.toutI3);
    txTx1->setText(p.txTx1);
    txTx2->setText(p.txTx2);
    ckDesaten1->setChecked(p.desaten1);
    ckDesaten2->setChecked(p.desaten2);
    txCoP->setText(p.txCoP);
    txGrvIni->setText(p.grvIni);
    txGrvFlg->setText(p.grvFlg);
    txGrvPes->setText(p.grvPes);
    txGrvTO->setText(p.grvTO);
    txGrvStrss->setText(p.grvStrss);
    // The labels and the keypad are drawn from the page's own lists, and the visible panel from
    // its model, so these calls need the page already loaded.
    ColocarEtiquetas();
    MostrarTeclado(-1);
    DistribuirPaneles();
}

// Reads only the text boxes and check boxes. The model, the label rows, the keypad lists and the
// profile are already current in m_pagina and must not be rebuilt here. A new field needs its line
// both here and in MostrarPagina.
void EditInd::LeerPagina() {
    EdicionIndicador::Pagina& p = m_pagina;
    p.addr1 = Addr1->text();
    p.tout1 = TOut1->text();
    p.txPetG = txPetG->text();
    p.tout4 = TOut4->text();
    p.txPet = txPet->text();
    p.txCI = txCI->text();
    p.txCF = txCF->text();
    p.txPet2 = txPet2->text();
    p.txStress = txStress->text();
    p.addr2 = Addr2->text();
    p.tout2 = TOut2->text();
    p.toutI2 = TOutI2->text();
    p.mejora = Mejora->isChecked();
    p.addr3 = Addr3->text();
    p.tout3 = TOut3->text();
    p.toutI3 = TOutI3->text();
    p.txTx1 = txTx1->text();
    p.txTx2 = txTx2->text();
    p.desaten1 = ckDesaten1->isChecked();
    p.desaten2 = ckDesaten2->isChecked();
    p.txCoP = txCoP->text();
    p.grvIni = txGrvIni->text();
    p.grvFlg = txGrvFlg->text();
    p.grvPes = txGrvPes->text();
    p.grvTO = txGrvTO->text();
    p.grvStrss = txGrvStrss->text();
}

void EditInd::DistribuirPaneles() {
    using namespace EdicionIndicador;
    // The namespace is written out because the bare name would find this member function first, in
    // spite of the using directive.
    const Disposicion d = EdicionIndicador::DistribuirPaneles(m_pagina.modelo);
    ImgInd->setPixmap(CatalogoModelos::IconoModelo(m_pagina.modelo));
    // Rows are numbered from 1 after the model's prefix: with a prefix "P" the boxes would read P1
    // to P4.
    for (int i = 0; i < 4; ++i)
        Cod[i]->setText(d.prefijoFilas + QString::number(i + 1));
    panBase->setVisible(d.grupo == GrupoBasico);
    frPetG->setVisible(d.frPetG);
    DetllProt->setVisible(d.detllProt);
    panWifo->setVisible(d.grupo == GrupoCM4);
    frWif->setVisible(d.frWif);
    frWif2->setVisible(d.frWif2);
    panIE152->setVisible(d.grupo == GrupoIE152);
    // Posts and terminals share this panel. The lines below choose its caption and show the key
    // assignment and origin groups for terminals only.
    panPoste->setVisible(d.grupo == GrupoPostes || d.grupo == GrupoTerminales);
    Label17->setVisible(d.grupo == GrupoPostes);
    Label4->setVisible(d.terminal);
    frAsg->setVisible(d.terminal);
    frOrg->setVisible(d.terminal);
    panGravi->setVisible(d.grupo == GrupoG1);
}

// filas[i] is the row of label i, negative when it is at home. With filas = {2, -1, -1, 0}, label
// 0 goes beside Cod[2], label 3 beside Cod[0], and labels 1 and 2 go home.
void EditInd::ColocarEtiquetas() {
    for (size_t i = 0; i < 4; ++i) {
        const int fila = m_pagina.filas[i];
        Asig[i]->move(fila < 0 ? m_casa[i] : QPoint(m_izqAsignadas, Cod[static_cast<size_t>(fila)]->y()));
    }
}

// Rebuilds both lists from the page, which loses their selection, and then selects the given
// assigned row. -1, or a row past the end, selects nothing.
void EditInd::MostrarTeclado(int seleccionAsignada) {
    llenar(lstAsg, m_pagina.teclado.asignadas);
    llenar(lstBas, m_pagina.teclado.disponibles);
    if (seleccionAsignada >= 0 && seleccionAsignada < lstAsg->count())
        lstAsg->setCurrentRow(seleccionAsignada);
}

void EditInd::ModeloElegido(int indice) {
    if (m_cargando || indice < 0) return;
    // a maker stands for its first model
    if (lstTipo->Sangria(indice) == 0 && indice + 1 < lstTipo->count()) lstTipo->setCurrentIndex(indice + 1);
    // Read after the step from maker to model, so it belongs to the row now selected.
    const int16_t modelo = CombosModelos::ModeloDeCombo(lstTipo);
    // Must come before the new load: CargarIndicador works on this same page, and whatever it does
    // not set keeps what the user has typed so far.
    LeerPagina();
    // The new record takes the page's channel, so changing the model does not move the indicator
    // to another line.
    CfgIndicador rec = EdicionIndicador::RegistroDeModelo(modelo, m_pagina.canal);
    m_cargando = true;
    EdicionIndicador::CargarIndicador(rec, m_pagina);
    MostrarPagina();
    m_cargando = false;
    m_modeloElegido = true;
    // A refusal shown for the previous model no longer applies.
    PonerAviso(avIndicador, QString());
}

// Edits a copy of the profile and puts the result in the page. The indicator's record is not
// touched until Aceptar saves the page.
void EditInd::Protocolo() {
    QString perfil = m_pagina.perfil;
    EdProto::Editar(x(), y(), perfil, this);
    m_pagina.perfil = perfil;
}

void EditInd::Aceptar() {
    if (m_x < 0 || m_x >= int(CfgIndicadores().size())) return;
    LeerPagina();
    // Checked against the line of the record loaded by ElIndi. A model that does not fit stops
    // here, before anything is saved, and the dialog stays open with the notice.
    if (!EdicionIndicador::ModeloCabeEnLinea(m_pagina.modelo, m_registro.Canal)) {
        PonerAviso(avIndicador, Literal::ObtenerTexto(kTxNoCabe, u"EditInd"));
        return;
    }
    // Each attempt starts from the record as loaded, so a refused one leaves no half-changed
    // values for the next.
    CfgIndicador rec = m_registro;
    const QString error = EdicionIndicador::GuardarIndicador(m_pagina, rec);
    // An empty error also clears the notice of an earlier attempt.
    PonerAviso(avIndicador, error);
    if (!error.isEmpty()) return;
    CfgIndicadores()[m_x] = rec;
    // Called after the record is stored, and only when a model was picked in this opening; editing
    // an address or a timeout alone does not apply the model's channel parameters.
    if (m_modeloElegido) CatalogoModelos::ParametrosCanalModelo(rec);
    accept();
}

// Ends a drag: enPanel is the release point in panIE152's coordinates, and the result goes into
// m_pagina.filas.
void EditInd::SoltarEtiqueta(int etiqueta, const QPoint& enPanel) {
    if (etiqueta < 0 || etiqueta >= 4) return;
    QLabel* arrastrada = Asig[static_cast<size_t>(etiqueta)];
    // The dragged label lies under the pointer, so childAt would find it and not what is below.
    // Hidden widgets are skipped.
    arrastrada->hide();
    const QWidget* debajo = panIE152->childAt(enPanel);
    arrastrada->show();
    // Only a drop on the bare panel changes the assignment. On top of another control filas stays
    // the same and the label goes back to where it was.
    if (!debajo) {
        // The row is worked out from the left edge of the home area and the tops of rows 1 to 3; a
        // negative result sends the label home.
        const int fila = AsignacionCodigos::FilaSoltada(enPanel.x(), enPanel.y(), sombra->x(),
                                                        {Cod[1]->y(), Cod[2]->y(), Cod[3]->y()});
        if (fila < 0)
            AsignacionCodigos::DevolverEtiqueta(m_pagina.filas, etiqueta);
        else
            AsignacionCodigos::AsignarEtiqueta(m_pagina.filas, etiqueta, fila);
    }
    // Needed in all cases, since dragging left the label at an arbitrary point; this puts the four
    // labels back in line with filas.
    ColocarEtiquetas();
}

bool EditInd::eventFilter(QObject* o, QEvent* e) {
    const auto tipo = e->type();
    // the code labels: a small drag of their own, dropped where the button is released
    for (size_t i = 0; i < 4; ++i) {
        if (o != Asig[i]) continue;
        // Other events, such as paint or enter, are not QMouseEvent, so they must leave before the
        // cast below.
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove &&
            tipo != QEvent::MouseButtonRelease)
            return QDialog::eventFilter(o, e);
        auto* m = static_cast<QMouseEvent*>(e);
        if (tipo == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            m_arrastre = int(i);
            // The point where the label was grabbed, in its own coordinates; the moves subtract it
            // so that the label does not jump to put its corner under the pointer.
            m_agarre = m->position().toPoint();
            // Keeps the dragged label drawn above the others.
            Asig[i]->raise();
            return true;
        }
        if (tipo == QEvent::MouseMove && m_arrastre == int(i)) {
            // With the label at (300, 50), grabbed at (10, 5) and the pointer now at (14, 5)
            // inside it, the parent point is (314, 55) and the label moves to (304, 50).
            Asig[i]->move(Asig[i]->mapToParent(m->position().toPoint()) - m_agarre);
            return true;
        }
        if (tipo == QEvent::MouseButtonRelease && m_arrastre == int(i)) {
            // Cleared before the drop is handled, so later moves over the label no longer drag it.
            m_arrastre = -1;
            // The event's position is relative to the label, which has moved with the pointer, so
            // it is converted to the panel's coordinates that SoltarEtiqueta expects.
            const QPoint suelta = Asig[i]->mapTo(panIE152, m->position().toPoint());
            SoltarEtiqueta(int(i), suelta);
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if (o == panPoste && tipo == QEvent::MouseButtonPress) {
        // only a click on the panel itself, not one a label let through
        if (!panPoste->childAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            // Loads the keypad as for an indicator with no stored assignment, discarding the order
            // made so far. Only the page changes, so Cancel still keeps the stored one.
            m_pagina.teclado = AsignacionCodigos::CargarAsignacion(std::nullopt);
            MostrarTeclado(-1);
        }
    } else if (tipo == QEvent::MouseButtonDblClick && o == lstBas->viewport()) {
        // Moves the chosen key to the assigned list and gives its row there. A negative result
        // means nothing was moved, and the lists are left alone.
        const int i = AsignacionCodigos::PasarAAsignadas(m_pagina.teclado, seleccionada(lstBas));
        if (i >= 0) {
            MostrarTeclado(i);
            lstBas->clearSelection();
            lstAsg->setFocus();
        }
        // The event is consumed so that the list does not also act on the double click.
        return true;
    } else if (tipo == QEvent::MouseButtonDblClick && o == lstAsg->viewport()) {
        // The reverse move: the key leaves the assigned list, and the row returned is the one
        // selected next. Without a selection nothing changes.
        if (seleccionada(lstAsg) >= 0)
            MostrarTeclado(AsignacionCodigos::QuitarAsignada(m_pagina.teclado, seleccionada(lstAsg)));
        return true;
    }
    return QDialog::eventFilter(o, e);
}
