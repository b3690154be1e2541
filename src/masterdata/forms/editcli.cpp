/*
 * Sets EditSocio up for customers, with CLI column names and plain tab order, and adds a button
 * that opens the prices stored for the customer being edited.
 */
#include "masterdata/forms/editcli.h"

#include "masterdata/forms/precios.h"
#include "startup/catalogotextos.h"

#include <QLineEdit>
#include <QPushButton>

EditCli::EditCli(QWidget* dueno, AmoHijos& amo)
    : EditSocio(QStringLiteral("EditCli"), QStringLiteral("CLI"), {101, 102, 103}, false, dueno, amo) {
    cmdPrecios = new QPushButton(Literal::ObtenerTexto(5, objectName()), this);
    cmdPrecios->setObjectName(QStringLiteral("cmdPrecios"));
    cmdPrecios->setAutoDefault(false);
    // The base constructor has already run Cargar, so Acepto has its final line and height here
    // and the button can copy them.
    cmdPrecios->setGeometry(12, Acepto->y(), 160, Acepto->height());
    setTabOrder(Abando, cmdPrecios);
    connect(cmdPrecios, &QPushButton::clicked, this, &EditCli::cmdPrecios_Click);
}

void EditCli::cmdPrecios_Click() {
    if (Edicion().Nuevo() || !CodigoDeTexto(Cod->text())) return;
    const trebuc::Variant leido = Edicion().Valor(QStringLiteral("CODCLI"));
    // A Null code in the copy names no customer, so no price window opens.
    if (leido.isNull()) return;
    Precios::Editar(static_cast<int32_t>(leido.toLong()), this);
}
