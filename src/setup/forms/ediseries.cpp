/*
 * Lets the user add, delete and pick a work series. The list widget is only a view: the two
 * editing buttons change the series through SeriesTrabajo, and Redibujar then rebuilds the rows
 * from there. Closing passes the selected row to SeriesTrabajo::Activar.
 */
#include "setup/forms/ediseries.h"

#include "setup/seriestrabajo.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QListWidget>
#include <QPushButton>

using twips::px;
using twips::rectTwips;

void EdiSeries::Abrir(QWidget* amo) {
    EdiSeries dialogo(amo);
    dialogo.exec();
}

EdiSeries::EdiSeries(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EdiSeries"));
    setWindowTitle(QStringLiteral("TXT0000"));

    lstSer = new QListWidget(this);
    lstSer->setObjectName(QStringLiteral("lstSer"));
    lstSer->setGeometry(rectTwips(120, 120, 2400, 2760));
    Anadir = new QPushButton(QStringLiteral("TXT0001"), this);
    Anadir->setObjectName(QStringLiteral("Añadir"));
    Anadir->setGeometry(rectTwips(2640, 120, 2280, 435));
    Eliminar = new QPushButton(QStringLiteral("TXT0002"), this);
    Eliminar->setObjectName(QStringLiteral("Eliminar"));
    Eliminar->setGeometry(rectTwips(2640, 660, 2280, 435));
    cerrar = new QPushButton(QStringLiteral("TXT0003"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    cerrar->setGeometry(rectTwips(2640, 2445, 2280, 435));
    // Push buttons in a QDialog are auto-default, so Enter pressed in the list could otherwise add
    // or delete a series.
    for (QPushButton* b : {Anadir, Eliminar, cerrar})
        b->setAutoDefault(false);

    Literal::AplicarTextos(this);
    setFixedSize(px(5040), px(3000));
    Redibujar();

    connect(Anadir, &QPushButton::clicked, this, [this] {
        SeriesTrabajo::Anadir();
        Redibujar();
    });
    connect(Eliminar, &QPushButton::clicked, this, [this] {
        SeriesTrabajo::Eliminar();
        Redibujar();
    });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void EdiSeries::Redibujar() {
    lstSer->clear();
    lstSer->addItems(SeriesTrabajo::Lineas());
    // BloqueActivo is used as a 0-based row. After adding or deleting, the selection returns to
    // the active series, so a row picked before that is forgotten.
    lstSer->setCurrentRow(General().BloqueActivo);
}

void EdiSeries::done(int r) {
    // the close box, Escape and cerrar all end here: the chosen series becomes the active one
    if (!m_cerrado) {
        // Set before activating, so a second call to done() cannot activate again. With no current
        // row, Activar receives -1.
        m_cerrado = true;
        SeriesTrabajo::Activar(lstSer->currentRow());
    }
    QDialog::done(r);
}
