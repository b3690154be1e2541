/*
 * Splits a protocol profile text into boxes, lets the user change them and joins them into a text
 * again. Editar runs the whole cycle on a form of its own: Cargar fills the boxes, exec waits, and
 * Perfil collects them for ComponerPerfil. Aceptar checks that same Perfil result before it closes
 * the dialog, so the composed text comes from boxes that passed ComprobarPerfil. The flag rows
 * keep one order, Est, Zer, Neg, in the constructor, Cargar and Perfil, matching indexes 0 to 2 of
 * flags.
 */
#include "setup/forms/edproto.h"

#include "setup/forms/camposajustes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using twips::etiqueta;
using twips::px;
using twips::rectTwips;

namespace {

// The parent owns the new box and deletes it, so the members that receive the pointer must not.
QLineEdit* caja(QWidget* padre, const char* nombre, const QRect& sitio, bool numerica) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    t->setGeometry(sitio);
    if (numerica) CampoNumerico(t);
    return t;
}

QRadioButton* opcion(QWidget* padre, const char* nombre, const char* texto, const QRect& sitio) {
    auto* o = new QRadioButton(QLatin1String(texto), padre);
    o->setObjectName(QLatin1String(nombre));
    o->setGeometry(sitio);
    return o;
}

} // namespace

EdProto::EdProto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EdProto"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(6300), px(4560));

    etiqueta(this, "Label1", "TXT0001", rectTwips(120, 150, 1200, 300));
    txPet = caja(this, "txPet", rectTwips(1320, 120, 3000, 360), false);

    etiqueta(this, "Label2", "TXT0002", rectTwips(120, 660, 3600, 300));
    etiqueta(this, "Label3", "TXT0003", rectTwips(240, 1020, 1000, 300));
    txLon = caja(this, "txLon", rectTwips(1320, 990, 700, 360), true);
    etiqueta(this, "Label4", "TXT0004", rectTwips(2160, 1020, 1100, 300));
    txTer = caja(this, "txTer", rectTwips(3300, 990, 1020, 360), false);

    etiqueta(this, "Label5", "TXT0005", rectTwips(120, 1500, 3600, 300));
    etiqueta(this, "Label6", "TXT0006", rectTwips(240, 1860, 560, 300));
    txPesPos = caja(this, "txPesPos", rectTwips(840, 1830, 600, 360), true);
    etiqueta(this, "Label7", "TXT0007", rectTwips(1560, 1860, 560, 300));
    txPesLon = caja(this, "txPesLon", rectTwips(2160, 1830, 600, 360), true);
    // The three buttons share the dialog as parent, which makes Qt treat them as one exclusive
    // group: checking one clears the others.
    opAsc = opcion(this, "opAsc", "ASCII", rectTwips(2940, 1860, 1000, 300));
    opBCD = opcion(this, "opBCD", "BCD", rectTwips(3960, 1860, 900, 300));
    opHex = opcion(this, "opHex", "Hex", rectTwips(4920, 1860, 900, 300));

    etiqueta(this, "Label8", "TXT0008", rectTwips(120, 2400, 1400, 300));
    etiqueta(this, "Label9", "TXT0009", rectTwips(1560, 2400, 600, 300));
    etiqueta(this, "Label10", "TXT0010", rectTwips(2280, 2400, 700, 300));
    const char* filas[] = {"TXT0011", "TXT0012", "TXT0013"};
    const char* nombres[] = {"Label11", "Label12", "Label13"};
    // Holds the addresses of the member pointers, not their values, so that the loop below can
    // assign the members themselves: cajas[1][2] is &txZerRes, and writing through it sets
    // txZerRes.
    QLineEdit** cajas[3][3] = {{&txEstPos, &txEstMsk, &txEstRes},
                               {&txZerPos, &txZerMsk, &txZerRes},
                               {&txNegPos, &txNegMsk, &txNegRes}};
    const char* nombresCajas[3][3] = {{"txEstPos", "txEstMsk", "txEstRes"},
                                      {"txZerPos", "txZerMsk", "txZerRes"},
                                      {"txNegPos", "txNegMsk", "txNegRes"}};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 2760, 3180 and 3600 twips; the last boxes end at 3960, which leaves the
        // warning line at 4050 clear. A fourth row would run over it.
        const double y = 2760 + i * 420;
        etiqueta(this, nombres[i], filas[i], rectTwips(240, y + 30, 1300, 300));
        *cajas[i][0] = caja(this, nombresCajas[i][0], rectTwips(1560, y, 600, 360), true);
        *cajas[i][1] = caja(this, nombresCajas[i][1], rectTwips(2280, y, 700, 360), true);
        etiqueta(this, "lblIgual", "", rectTwips(3060, y + 30, 200, 300))->setText(QStringLiteral("="));
        *cajas[i][2] = caja(this, nombresCajas[i][2], rectTwips(3300, y, 1020, 360), false);
    }
    avPerfil = LineaAviso(this, "avPerfil", rectTwips(120, 4050, 6060, 420));

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry(rectTwips(4800, 120, 1380, 480));
    Acepto->setDefault(true);
    Cancelo = new QPushButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(rectTwips(4800, 720, 1380, 480));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(Acepto, &QPushButton::clicked, this, &EdProto::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);
    Literal::AplicarTextos(this);
}

// The form lives for one call, so m_aceptado starts false every time. After Cancel or the close
// box txt keeps its old content.
bool EdProto::Editar(int X, int Y, QString& txt, QWidget* amo) {
    EdProto f(amo);
    f.Cargar(txt);
    // Placed before exec, which shows the form and returns only once it is closed.
    f.move(X, Y);
    f.exec();
    if (f.Aceptado()) txt = PerfilProtocolo::ComponerPerfil(f.Perfil());
    return f.Aceptado();
}

void EdProto::Cargar(const QString& txt) {
    const PerfilProtocolo::Perfil p = PerfilProtocolo::LeerPerfil(txt);
    txPet->setText(p.pet);
    txLon->setText(p.lon);
    txTer->setText(p.ter);
    txPesPos->setText(p.pesPos);
    txPesLon->setText(p.pesLon);
    // Qt will not uncheck the checked button of an exclusive group, so exclusivity is lifted while
    // each button is cleared. Otherwise a second Cargar with a profile without coding would leave
    // the earlier choice checked.
    for (QRadioButton* o : {opAsc, opBCD, opHex}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // SinCodificacion matches none of the three tests and leaves all the buttons clear; Perfil
    // reads that state back as the same value.
    if (p.tipo == PerfilProtocolo::Ascii) opAsc->setChecked(true);
    if (p.tipo == PerfilProtocolo::Bcd) opBCD->setChecked(true);
    if (p.tipo == PerfilProtocolo::Hexadecimal) opHex->setChecked(true);
    QLineEdit* filas[3][3] = {
        {txEstPos, txEstMsk, txEstRes}, {txZerPos, txZerMsk, txZerRes}, {txNegPos, txNegMsk, txNegRes}};
    for (size_t i = 0; i < 3; ++i) {
        filas[i][0]->setText(p.flags[i].pos);
        filas[i][1]->setText(p.flags[i].msk);
        filas[i][2]->setText(p.flags[i].res);
    }
}

// Takes the boxes as they stand, with no check or trimming, so the result can be an invalid
// profile until Aceptar has passed it.
PerfilProtocolo::Perfil EdProto::Perfil() const {
    PerfilProtocolo::Perfil p;
    p.pet = txPet->text();
    p.lon = txLon->text();
    p.ter = txTer->text();
    p.pesPos = txPesPos->text();
    p.pesLon = txPesLon->text();
    p.tipo = opAsc->isChecked()   ? PerfilProtocolo::Ascii
             : opBCD->isChecked() ? PerfilProtocolo::Bcd
             : opHex->isChecked() ? PerfilProtocolo::Hexadecimal
                                  : PerfilProtocolo::SinCodificacion;
    const QLineEdit* filas[3][3] = {
        {txEstPos, txEstMsk, txEstRes}, {txZerPos, txZerMsk, txZerRes}, {txNegPos, txNegMsk, txNegRes}};
    for (size_t i = 0; i < 3; ++i)
        p.flags[i] = {filas[i][0]->text(), filas[i][1]->text(), filas[i][2]->text()};
    return p;
}

// On an error the method returns with the dialog open and the boxes untouched, so the user can
// correct them and try again.
void EdProto::Aceptar() {
    const QString error = PerfilProtocolo::ComprobarPerfil(Perfil());
    PonerAviso(avPerfil, error);
    if (!error.isEmpty()) return;
    // Set before accept() ends the exec in Editar, which then reads this flag, not the result of
    // exec, to decide whether to write txt.
    m_aceptado = true;
    accept();
}
