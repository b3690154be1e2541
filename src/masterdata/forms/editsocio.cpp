/*
 * Builds and runs the form shared by the customer, supplier, transporter and auxiliary editors.
 * The short code given to the constructor forms the column names, so one class serves several
 * tables. Llenar and Ficha carry the values between the boxes and a FichaSocio, which does the
 * checking and the conversion to columns. With the ring, key presses go to Enfocar before the box
 * sees them; without it m_foco stays null and Qt's tab order rules.
 */
#include "masterdata/forms/editsocio.h"

#include "ui/toolkit/disenotwips.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/qtfieldaccess.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

QLineEdit* caja(QWidget* padre, const QString& nombre, int largo, const QRect& sitio) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(largo);
    c->setGeometry(sitio);
    return c;
}

// The token is a placeholder that Cargar replaces with the catalogue text.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* l = new QLabel(QString::fromLatin1(token), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    return l;
}

} // namespace

EditSocio::EditSocio(const QString& nombre, const QString& codigo, std::array<int, 3> textos, QWidget* dueno,
                     AmoHijos& amo, bool anillo)
    : EditorMaestro(nombre, textos, dueno, amo), m_codigo(codigo) {
    resize(480, 300);
    Label1 = etiqueta(this, "Label1", "TXT0001", QRect(12, 10, 80, 20));
    Cod = caja(this, QStringLiteral("Cod"), 6, QRect(12, 30, 80, 24));
    Cod->setAlignment(Qt::AlignRight);
    Label2 = etiqueta(this, "Label2", "TXT0002", QRect(104, 10, 200, 20));
    Nom = caja(this, QStringLiteral("Nom"), 50, QRect(104, 30, 364, 24));
    Label3 = etiqueta(this, "Label3", "TXT0003", QRect(12, 62, 200, 20));
    // The lines are 28 apart: 82, 110, 138 and 166. The last one ends at 190, just above Label4 at
    // 196.
    for (int i = 0; i < 4; ++i)
        Dir[static_cast<size_t>(i)] =
            caja(this, QStringLiteral("Dir%1").arg(i + 1), 50, QRect(12, 82 + i * 28, 456, 24));
    Label4 = etiqueta(this, "Label4", "TXT0004", QRect(12, 196, 200, 20));
    Nif = caja(this, QStringLiteral("Nif"), 50, QRect(12, 216, 200, 24));
    // Placed after the labels exist, so their tokens are replaced, and after the resize, which
    // fixes the buttons' positions.
    Cargar(256);
    Label1->setBuddy(Cod);
    Label2->setBuddy(Nom);
    Label3->setBuddy(Dir[0]);
    Label4->setBuddy(Nif);

    for (QLineEdit* c : {Cod, Nom, Dir[0], Dir[1], Dir[2], Dir[3], Nif})
        c->installEventFilter(this);
    // A null m_foco is what tells eventFilter that there is no ring.
    if (!anillo) return;
    // up, down, left, right; the code and the name share the first line
    m_foco = new Enfocar(this);
    // Steps count fields in the order they are added. Down from Cod is 2, passing over Nom to the
    // first address line, and right is 1, to Nom. Up from the first address line is 2, back to
    // Cod. Adding or moving a field changes these counts.
    m_foco->CargaCampo(Label1, Cod, nullptr, PasosCampo{1, 2, 0, 1});
    m_foco->CargaCampo(Label2, Nom, nullptr, PasosCampo{1, 1, 1, 0});
    m_foco->CargaCampo(Label3, Dir[0], nullptr, PasosCampo{2, 1, 0, 0});
    for (int i = 1; i < 4; ++i)
        m_foco->CargaCampo(Label3, Dir[static_cast<size_t>(i)]);
    m_foco->CargaCampo(Label4, Nif);
}

FichaSocio EditSocio::Ficha() const {
    FichaSocio f;
    f.Cod = Cod->text();
    f.Nom = Nom->text();
    for (size_t i = 0; i < 4; ++i)
        f.Dir[i] = Dir[i]->text();
    f.Nif = Nif->text();
    return f;
}

void EditSocio::Llenar() {
    // The code picks the columns to read; a new row starts from an empty record.
    const FichaSocio f = Edicion().Nuevo() ? FichaSocio() : FichaSocio::DeFila(Edicion(), m_codigo);
    Cod->setText(f.Cod);
    Nom->setText(f.Nom);
    for (size_t i = 0; i < 4; ++i)
        Dir[i]->setText(f.Dir[i]);
    Nif->setText(f.Nif);
}

ValoresFila EditSocio::Clave() const {
    const FichaSocio f = Ficha();
    // With PRV the names are CODPRV and NOMPRV. The dereference needs a numeric code, so the
    // checks must have passed first.
    return {{QStringLiteral("COD") + m_codigo, *CodigoDeTexto(f.Cod)},
            {QStringLiteral("NOM") + m_codigo, f.Nom}};
}

QWidget* EditSocio::PrimerCampo() const {
    return Cod;
}

bool EditSocio::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        if (!m_foco) break;
        int16_t t = QtFieldAccess::keyCode(static_cast<QKeyEvent*>(e)->key());
        // Keys translated to 255 are none of the ring's business and go on to the box.
        if (t == 255) break;
        m_foco->SaltoFoco(t);
        // A code of 0 after the jump means the ring used the key, so the box must not get it.
        if (t == 0) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // Tells the ring which box was clicked, so it does not go on from the previous one.
        if (m_foco) m_foco->EnfocarEn(watched);
        break;
    case QEvent::FocusIn:
        // the whole code is selected whenever the box takes the focus
        if (watched == Cod) QTimer::singleShot(0, Cod, [c = Cod] { c->selectAll(); });
        break;
    default:
        break;
    }
    return EditorMaestro::eventFilter(watched, e);
}
