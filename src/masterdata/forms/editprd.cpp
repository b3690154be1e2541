/*
 * Edits one product. Llenar turns the row, or the defaults for a new one, into a FichaProducto and
 * spreads it over the boxes; Ficha gathers the boxes back into one, and the checks and the stored
 * values both come from that. The frDosf panel is shown while chkDosf is ticked. An event filter
 * selects a box's text as it takes the focus and drops unwanted keys in the price, txTva and
 * txPesCol.
 */
#include "masterdata/forms/editprd.h"

#include "compat/trebuc/utilidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The rectangle is relative to padre, so boxes inside frDosf are measured from the frame's corner.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo, const QRect& sitio, bool derecha) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMaxLength(largo);
    c->setGeometry(sitio);
    if (derecha) c->setAlignment(Qt::AlignRight);
    return c;
}

// The label carries its token until Cargar applies the catalogue.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* l = new QLabel(QString::fromLatin1(token), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    return l;
}

} // namespace

EditPrd::EditPrd(QWidget* dueno, AmoHijos& amo)
    : EditorMaestro(QStringLiteral("EditPrd"), {63, 64, 65}, dueno, amo) {
    resize(480, 330);
    QLabel* Label1 = etiqueta(this, "Label1", "TXT0001", QRect(12, 10, 80, 20));
    Cod = caja(this, "Cod", 6, QRect(12, 30, 80, 24), true);
    QLabel* Label2 = etiqueta(this, "Label2", "TXT0002", QRect(104, 10, 200, 20));
    Nom = caja(this, "Nom", 50, QRect(104, 30, 364, 24), false);
    QLabel* Label3 = etiqueta(this, "Label3", "TXT0003", QRect(12, 62, 100, 20));
    pre = caja(this, "pre", 8, QRect(12, 82, 100, 24), true);
    QLabel* Label4 = etiqueta(this, "Label4", "TXT0004", QRect(124, 62, 100, 20));
    stk = caja(this, "stk", 10, QRect(124, 82, 110, 24), true);
    chkDosf = new QCheckBox(QStringLiteral("TXT0005"), this);
    chkDosf->setObjectName(QStringLiteral("chkDosf"));
    chkDosf->setGeometry(12, 116, 220, 24);
    frDosf = new QFrame(this);
    frDosf->setObjectName(QStringLiteral("frDosf"));
    frDosf->setFrameShape(QFrame::StyledPanel);
    frDosf->setGeometry(12, 142, 456, 64);
    QLabel* Label6 = etiqueta(frDosf, "Label6", "TXT0006", QRect(8, 4, 100, 20));
    txTva = caja(frDosf, "txTva", 2, QRect(8, 26, 60, 24), true);
    QLabel* Label5 = etiqueta(frDosf, "Label5", "TXT0007", QRect(110, 4, 110, 20));
    txPesCol = caja(frDosf, "txPesCol", 10, QRect(110, 26, 110, 24), true);
    chkEnPlata = new QCheckBox(QStringLiteral("TXT0008"), frDosf);
    chkEnPlata->setObjectName(QStringLiteral("chkEnPlata"));
    chkEnPlata->setGeometry(236, 26, 212, 24);
    frDosf->hide();
    QLabel* Label7 = etiqueta(this, "Label7", "TXT0009", QRect(12, 214, 150, 20));
    lstIVA = new QComboBox(this);
    lstIVA->setObjectName(QStringLiteral("lstIVA"));
    lstIVA->setGeometry(12, 234, 110, 24);
    // The entries must be in place before Llenar, which selects one by index.
    lstIVA->addItems(FichaProducto::EntradasIVA());
    QLabel* Label8 = etiqueta(this, "Label8", "TXT0010", QRect(134, 214, 200, 20));
    txAux = caja(this, "txAux", 50, QRect(134, 234, 334, 24), false);
    // Runs after the resize, because the buttons are placed from the window's width, and after the
    // token-bearing widgets exist, because it replaces their texts.
    Cargar(284);
    // A buddy lets the label's mnemonic key move the focus to the box.
    Label1->setBuddy(Cod);
    Label2->setBuddy(Nom);
    Label3->setBuddy(pre);
    Label4->setBuddy(stk);
    Label6->setBuddy(txTva);
    Label5->setBuddy(txPesCol);
    Label7->setBuddy(lstIVA);
    Label8->setBuddy(txAux);

    // Follows the operator's clicks; Llenar sets the panel's visibility itself, since toggled is
    // emitted just on a change.
    connect(chkDosf, &QCheckBox::toggled, frDosf, &QWidget::setVisible);
    // The boxes of frDosf stay in the chain while it is hidden; Qt passes over hidden widgets when
    // tabbing.
    setTabOrder(Cod, Nom);
    setTabOrder(Nom, pre);
    setTabOrder(pre, stk);
    setTabOrder(stk, chkDosf);
    setTabOrder(chkDosf, txTva);
    setTabOrder(txTva, txPesCol);
    setTabOrder(txPesCol, chkEnPlata);
    setTabOrder(chkEnPlata, lstIVA);
    setTabOrder(lstIVA, txAux);
    setTabOrder(txAux, Acepto);
    setTabOrder(Acepto, Abando);
    // Cod and stk are watched for the focus alone; the other three have their keys filtered too.
    // Nom and txAux take free text and are not watched.
    for (QLineEdit* c : {Cod, pre, stk, txTva, txPesCol})
        c->installEventFilter(this);
}

FichaProducto EditPrd::Ficha() const {
    FichaProducto f;
    f.Cod = Cod->text();
    f.Nom = Nom->text();
    f.pre = pre->text();
    f.stk = stk->text();
    f.chkDosf = chkDosf->isChecked();
    f.txTva = txTva->text();
    f.txPesCol = txPesCol->text();
    f.chkEnPlata = chkEnPlata->isChecked();
    f.lstIVA = lstIVA->currentIndex();
    f.txAux = txAux->text();
    // No box shows this value, so it travels from Llenar back to the record through the member.
    f.ivaLeido = m_ivaLeido;
    return f;
}

void EditPrd::Llenar() {
    // A new row starts from the record's default values.
    const FichaProducto f = Edicion().Nuevo() ? FichaProducto() : FichaProducto::DeFila(Edicion());
    m_ivaLeido = f.ivaLeido;
    Cod->setText(f.Cod);
    Nom->setText(f.Nom);
    pre->setText(f.pre);
    stk->setText(f.stk);
    chkDosf->setChecked(f.chkDosf);
    // If the tick does not change, no signal comes, and the panel would keep its former state.
    frDosf->setVisible(f.chkDosf);
    txTva->setText(f.txTva);
    txPesCol->setText(f.txPesCol);
    chkEnPlata->setChecked(f.chkEnPlata);
    lstIVA->setCurrentIndex(f.lstIVA);
    txAux->setText(f.txAux);
}

ValoresFila EditPrd::Clave() const {
    // The dereference needs a number in Cod, so this must not be called before the checks have
    // passed; Acepto_Click keeps that order.
    return {{QStringLiteral("CODPRD"), *CodigoDeTexto(Cod->text())}, {QStringLiteral("NOMPRD"), Nom->text()}};
}

QWidget* EditPrd::PrimerCampo() const {
    return Cod;
}

bool EditPrd::eventFilter(QObject* watched, QEvent* e) {
    auto* c = qobject_cast<QLineEdit*>(watched);
    if (e->type() == QEvent::FocusIn && c) {
        // The selection waits for the next turn of the event loop, because the mouse press that
        // gave the focus would otherwise clear it. With the box as context, the call is dropped if
        // the box is destroyed first.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    } else if (e->type() == QEvent::KeyPress && (c == pre || c == txPesCol || c == txTva)) {
        const QString texto = static_cast<QKeyEvent*>(e)->text();
        // Backspace (8), Tab (9) and Enter (13) are below 32 and reach the box, as do keys that
        // give no text.
        if (texto.size() == 1 && texto.at(0).unicode() >= 32) {
            int k = texto.at(0).unicode();
            // the tail weight follows the price's decimals, not the weight's
            Utilidades::FiltroNumerico(k, c == txTva ? QString() : FichaProducto::ExtraPrecio());
            if (k == 0) return true;
        }
    }
    return EditorMaestro::eventFilter(watched, e);
}
