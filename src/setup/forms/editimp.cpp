/*
 * Shows where a line printer hangs and edits its address and type. LaImpre turns the printer's
 * record and the profiles found in the program folder into a page, and that page decides which
 * rows are visible. Aceptar depends on the index and page kept by LaImpre, so LaImpre must come
 * first.
 */
#include "setup/forms/editimp.h"

#include "devices/forms/combosmodelos.h"
#include "printing/clsacentos.h"
#include "setup/forms/camposajustes.h"
#include "startup/configdispositivos.h"
#include "startup/programa.h"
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

EditImp::EditImp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditImp"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(5400), px(2700));

    LblNum = NumeroDispositivo(this);

    Label1 = etiqueta(this, "Label1", "TXT0001", rectTwips(960, 180, 900, 300));
    lblCan = etiqueta(this, "lblCan", "", rectTwips(1920, 180, 600, 300));
    lblColg = etiqueta(this, "lblColg", "TXT0002", rectTwips(960, 540, 2600, 300));
    Label2 = etiqueta(this, "Label2", "TXT0003", rectTwips(960, 960, 900, 300));
    Addr = new QLineEdit(this);
    Addr->setObjectName(QStringLiteral("Addr"));
    Addr->setGeometry(rectTwips(1920, 930, 600, 360));
    // addresses on a bus are two digits, as the indicators' are
    CampoNumerico(Addr, 2);
    Label3 = etiqueta(this, "Label3", "TXT0004", rectTwips(120, 1500, 800, 300));
    Tipo = new QComboBox(this);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    Tipo->setGeometry(rectTwips(960, 1470, 2600, 360));

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(3840, 120, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(3840, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(Acepto, &QPushButton::clicked, this, &EditImp::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
    Literal::AplicarTextos(this);
}

// x must be a valid index of CfgImpresoras(). The profiles are listed anew on each call, so the
// type list follows the folder's present contents.
void EditImp::LaImpre(int16_t& x) {
    m_x = x;
    QStringList perfiles;
    ListaTiposImpresora(perfiles, CarpetaPrograma());
    m_pagina = EdicionImpresora::Cargar(x, CfgImpresoras()[x], perfiles);

    Tipo->clear();
    Tipo->addItems(m_pagina.tipos);
    LblNum->setText(m_pagina.numero);
    lblCan->setText(m_pagina.canal);
    Label2->setVisible(m_pagina.direccionVisible);
    // Hiding the box does not empty it: Aceptar reads the loaded text back even when the address
    // is not shown.
    Addr->setVisible(m_pagina.direccionVisible);
    Addr->setText(m_pagina.direccion);
    lblColg->setVisible(m_pagina.hospedada);
    // Built from the catalogue text each time; appending to the label's own text would pile up
    // indicator names when the dialog is loaded again.
    if (m_pagina.hospedada) lblColg->setText(Literal::ObtenerTexto(2, u"EditImp") + m_pagina.indicador);
    Label3->setVisible(m_pagina.tipoVisible);
    Tipo->setVisible(m_pagina.tipoVisible);
    CombosModelos::SeleccionarEnCombo(Tipo, m_pagina.tipo);
}

void EditImp::Aceptar() {
    // Starts from the loaded page so that the values shown only for information reach Guardar
    // unchanged; just the two editable ones are replaced.
    EdicionImpresora::Pagina p = m_pagina;
    p.direccion = Addr->text();
    p.tipo = CombosModelos::TextoDeCombo(Tipo);
    CfgImpresora copia = CfgImpresoras()[m_x];
    EdicionImpresora::Guardar(p, copia);
    CfgImpresoras()[m_x] = copia;
    accept();
}
