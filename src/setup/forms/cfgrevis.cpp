/*
 * Lets the operator choose which columns a list shows, with one check box per column. A shared
 * dialog builds the boxes from the list's column rules and the general settings, and stores the
 * marks back there; two small subclasses supply the list, captions and buttons for weighings and
 * transits. The result number tells the caller which button closed the dialog after saving.
 */
#include "setup/forms/cfgrevis.h"

#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using ColumnasListas::Lista;

namespace {

// Gives n consecutive text numbers: desde(2, 3) is 2, 3, 4.
QList<int> desde(int primero, int n) {
    QList<int> l;
    for (int i = 0; i < n; ++i)
        l << primero + i;
    return l;
}

} // namespace

// textos holds one caption number per column, in column order; the two templates serve the
// auxiliary captions. A negative textoVer leaves the dialog without its Ver button, and that
// pointer must then not be used.
DialogoColumnas::DialogoColumnas(Lista lista, const QString& grupo, const QList<int>& textos,
                                 int plantillaCodigo, int plantillaNombre, int textoAceptar,
                                 int textoCancelar, int textoVer, QWidget* parent)
    : QDialog(parent), m_lista(lista) {
    setObjectName(grupo);
    const ConfigGeneral& g = General();
    auto* marco = new QGroupBox(Literal::ObtenerTexto(1, grupo), this);
    auto* rejilla = new QGridLayout(marco);
    const int n = ColumnasListas::Columnas(lista);
    // Rounds up so that three columns are enough, filled downwards: 25 boxes give 9 rows, and box
    // 13 lands in row 4 of the second column.
    const int filas = (n + 2) / 3;
    const QString codigo = Literal::ObtenerTexto(plantillaCodigo, grupo);
    const QString nombre = Literal::ObtenerTexto(plantillaNombre, grupo);
    for (int c = 0; c < n; ++c) {
        auto* caja = new QCheckBox(Literal::ObtenerTexto(textos.value(c), grupo), marco);
        caja->setObjectName(QStringLiteral("VerT%1").arg(c));
        rejilla->addWidget(caja, c % filas, c / filas);
        VerT << caja;
    }
    // The six auxiliary codes and six names get their captions from the templates and the
    // settings, replacing whatever the loop above gave them.
    for (int i = 1; i <= 6; ++i) {
        VerT[ColumnasListas::CasillaAuxiliar(lista, i, false)]->setText(
            ColumnasListas::TituloAuxiliar(codigo, i, g));
        VerT[ColumnasListas::CasillaAuxiliar(lista, i, true)]->setText(
            ColumnasListas::TituloAuxiliar(nombre, i, g));
    }
    // checked first, then the columns out of use are cleared
    const QList<bool> marcadas = ColumnasListas::Marcadas(lista, g);
    for (int c = 0; c < n; ++c) {
        VerT[c]->setChecked(marcadas[c]);
        VerT[c]->setEnabled(ColumnasListas::Usable(lista, c, g));
    }

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    if (textoVer >= 0) {
        Ver = new QPushButton(Literal::ObtenerTexto(textoVer, grupo), this);
        Ver->setObjectName(QStringLiteral("Ver"));
        botones->addWidget(Ver);
        // Saves just as Aceptar does, but with result 2 so the caller can tell them apart.
        connect(Ver, &QPushButton::clicked, this, [this] { Guardar(2); });
    }
    Aceptar = new QPushButton(Literal::ObtenerTexto(textoAceptar, grupo), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Cancelar = new QPushButton(Literal::ObtenerTexto(textoCancelar, grupo), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(botones);
    connect(Aceptar, &QPushButton::clicked, this, [this] { Guardar(1); });
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Stores the marks of all boxes, greyed ones included, in the running settings before writing
// them. A failed write is told, and the dialog still closes with its result.
void DialogoColumnas::Guardar(int resultado) {
    QList<bool> marcadas;
    for (QCheckBox* c : VerT)
        marcadas << c->isChecked();
    ColumnasListas::Guardar(m_lista, marcadas, General());
    if (!GrabarGeneral())
        MensajeModal(Literal::ObtenerTexto(33) + QStringLiteral("\n") + AlmacenIni::RutaFicheroPrincipal(),
                     BotonesMensaje::Stop);
    m_resultado = resultado;
    accept();
}

cfgRevis::cfgRevis(QWidget* parent)
    : DialogoColumnas(Lista::Pesadas, QStringLiteral("cfgRevis"), desde(2, 30), 20, 21, 22, 23, -1, parent) {}

namespace {

// Captions of the transit boxes: the main columns, the auxiliary ones (from the templates),
// then entry date, entry time and weight.
QList<int> textosTransitos() {
    // Columns 0 to 9 use texts 2 to 11, the next twelve get a 0 that the constructor overwrites,
    // and the last three use 14 to 16: 25 in all.
    QList<int> l = desde(2, 10);
    for (int i = 0; i < 12; ++i)
        l << 0;
    l << 14 << 15 << 16;
    return l;
}

} // namespace

cfgtrans::cfgtrans(QWidget* parent)
    : DialogoColumnas(Lista::Transitos, QStringLiteral("cfgtrans"), textosTransitos(), 19, 20, 17, 18, 21,
                      parent) {}

int cfgtrans::Editar(int xx, int yy, int ww, QWidget* parent) {
    cfgtrans d(parent);
    // Lines up the dialog's right side with that of the given area and leaves 27 pixels between
    // its bottom and yy. With xx 100, ww 800 and a width of 300 it goes to x 600. The constructor
    // has already settled its size.
    d.move(xx + ww - d.frameGeometry().width(), yy - d.frameGeometry().height() - 27);
    d.exec();
    return d.Resultado();
}
