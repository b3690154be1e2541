/*
 * Fills a small dialog with the type and address of one entry of CfgRepetidores() and writes them
 * back when Accept succeeds. ElRepe has to name the entry before the dialog is shown, because the
 * first show event loads the controls from that index. EdicionRepetidor turns the record into page
 * texts and back; when it returns a warning, the text goes to avTipo and the dialog stays open.
 */
#include "setup/forms/editrep.h"

#include "devices/forms/combosmodelos.h"
#include "setup/edicionrepetidor.h"
#include "setup/forms/camposajustes.h"
#include "startup/configdispositivos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

EditRep::EditRep(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditRep"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(5400), px(2280));

    LblNum = NumeroDispositivo(this);

    Label3 = etiqueta(this, "Label3", "TXT0001", rectTwips(960, 180, 900, 300));
    lstTipos = new QComboBox(this);
    lstTipos->setObjectName(QStringLiteral("lstTipos"));
    lstTipos->setGeometry(rectTwips(960, 480, 2640, 360));
    avTipo = LineaAviso(this, "avTipo", rectTwips(960, 870, 2640, 260));
    Label1 = etiqueta(this, "Label1", "TXT0002", rectTwips(960, 1230, 1200, 300));
    txAddr = new QLineEdit(this);
    txAddr->setObjectName(QStringLiteral("txAddr"));
    txAddr->setGeometry(rectTwips(2220, 1200, 600, 360));
    CampoNumerico(txAddr, 2);

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(3840, 120, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(3840, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(Acepto, &QPushButton::clicked, this, &EditRep::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only when the user picks an entry, so the selection made in code while
    // loading does not touch the warning.
    connect(lstTipos, &QComboBox::activated, this, [this] { PonerAviso(avTipo, QString()); });
}

// Keeps a copy of the index and clears m_cargado, so the next show reloads the controls for this
// entry.
void EditRep::ElRepe(int16_t& ix) {
    m_ix = ix;
    m_cargado = false;
}

void EditRep::showEvent(QShowEvent* e) {
    // Qt can send further show events, for example on return from a minimised window; without the
    // flag they would overwrite what has been typed.
    if (!m_cargado) {
        m_cargado = true;
        Literal::AplicarTextos(this);
        // The list has to be filled before CargarRepetidor selects the stored type in it.
        CombosModelos::LlenarComboRepetidores(lstTipos);
        CargarRepetidor();
    }
    QDialog::showEvent(e);
}

void EditRep::CargarRepetidor() {
    const EdicionRepetidor::Pagina p = EdicionRepetidor::Cargar(m_ix, CfgRepetidores()[m_ix]);
    CombosModelos::SeleccionarEnCombo(lstTipos, p.tipo);
    txAddr->setText(p.direccion);
    LblNum->setText(p.numero);
}

void EditRep::GuardarRepetidor(bool& ok) {
    EdicionRepetidor::Pagina p;
    p.tipo = CombosModelos::TextoDeCombo(lstTipos);
    p.direccion = txAddr->text();
    // Guardar works on a copy, so nothing it changes before refusing reaches the stored record.
    CfgRepetidor copia = CfgRepetidores()[m_ix];
    const QString aviso = EdicionRepetidor::Guardar(p, copia);
    PonerAviso(avTipo, aviso);
    ok = aviso.isEmpty();
    if (ok) CfgRepetidores()[m_ix] = copia;
}

void EditRep::Aceptar() {
    bool ok = false;
    GuardarRepetidor(ok);
    if (ok) accept();
}
