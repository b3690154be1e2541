// The customer and transporter editors offscreen over a real database: the checks and their
// texts, the store under a new or an existing code, cancel, the tab order, and the button
// that opens the customer's special prices.
#include "formasprueba.h"

#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/brwtrp.h"
#include "masterdata/forms/editcli.h"
#include "masterdata/forms/edittrp.h"
#include "masterdata/forms/precios.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using trebuc::Variant;

namespace {

// Drives the customer and transporter editors the way an operator would: a test seeds rows, shows
// a browse form, opens an editor through it, fills the boxes and clicks. It then compares the
// recorded messages, the rows in the database and the code on which the browse list stands. The
// editors are found through the browse form's list of children, so that form has to be shown
// first. An editor that has closed is cleared with borrarCerradas() before the list of children is
// checked.
class EditCliTest : public FormasPrueba {
protected:
    BrwCli* clientes() {
        BrwCli::Mostrar(portal);
        return BrwCli::Instancia();
    }
    BrwTrp* transportistas() {
        BrwTrp::Mostrar(portal);
        return BrwTrp::Instancia();
    }
    // Goes through the browse form's own commands and returns its last child of type Editor, so
    // the newest one is given when several are open. With nuevo false the current row is edited,
    // so the list must hold a row. last() needs a list that is not empty.
    template <class Editor> Editor* editor(BrwMaestro* b, bool nuevo) {
        if (nuevo)
            b->NuevoRegistro();
        else
            b->EditarActual();
        return hijos<Editor>(b->Editores()).last();
    }
    void TearDown() override {
        // The prices form hangs from an editor, so one that a test left open is closed before the
        // base class takes the rest down.
        if (Precios* p = Precios::Instancia()) p->close();
        FormasPrueba::TearDown();
    }
};

TEST_F(EditCliTest, ChecksComeInOrderWithEachEditorsTexts) {
    // The last case has both boxes wrong and still expects the code's text, which fixes the order:
    // code first, then name. Three blanks count as an empty name.
    struct Caso {
        const char* cod;
        const char* nom;
        int cliente, transportista;
    } casos[] = {
        {"000000", "Uno", 102, 75},
        {"abc", "Uno", 101, 74},
        {"7", "   ", 103, 76},
        {"abc", "", 101, 74},
    };
    EditCli* c = editor<EditCli>(clientes(), true);
    EditTrp* t = editor<EditTrp>(transportistas(), true);
    EXPECT_EQ(c->windowTitle(), QString::fromUtf8("Edición de un Cliente"));
    EXPECT_EQ(t->windowTitle(), QString::fromUtf8("Edición de un Transportista"));
    for (const Caso& k : casos) {
        // The same two editors serve every case, which works only because a refused accept leaves
        // them open.
        for (EditSocio* e : {static_cast<EditSocio*>(c), static_cast<EditSocio*>(t)}) {
            e->Cod->setText(QString::fromLatin1(k.cod));
            e->Nom->setText(QString::fromLatin1(k.nom));
            e->Acepto->click();
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(e == c ? k.cliente : k.transportista))
                << k.cod << " " << e->objectName().toStdString();
            EXPECT_EQ(mensajes.last().botones.toLong(), 16);
            EXPECT_EQ(mensajes.last().titulo.toString(), e->windowTitle());
        }
    }
    // The sum is 0 only if neither table received a row.
    EXPECT_EQ(columna("SELECT (SELECT COUNT(*) FROM CLIENTE) + (SELECT COUNT(*) FROM TRANSP)"),
              QStringList{"0"});
    saveScreenshot(c, QStringLiteral("editcli"));
}

TEST_F(EditCliTest, ADuplicateCodeStaysOpenAndLeadingBlanksAreKept) {
    cliente(5, QStringLiteral("Cinco"));
    BrwCli* b = clientes();
    EditCli* e = editor<EditCli>(b, true);
    e->Cod->setText(QStringLiteral("5"));
    e->Nom->setText(QStringLiteral("  Nuevo"));
    e->Dir[1]->setText(QStringLiteral("Calle Mayor 1"));
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(3));
    ASSERT_EQ(b->Editores().Cuenta(), 1);
    EXPECT_EQ(e->Nom->text(), QStringLiteral("  Nuevo"));
    EXPECT_EQ(e->Dir[1]->text(), QStringLiteral("Calle Mayor 1"));
    // Only the code is corrected. The name and the address line stored below are the ones that
    // outlived the refusal.
    e->Cod->setText(QStringLiteral("8"));
    e->Acepto->click();
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio());
    // Joining with '|' keeps the two leading blanks of the name visible in the comparison.
    EXPECT_EQ(columna("SELECT NOMCLI || '|' || DIRCLI2 FROM CLIENTE WHERE CODCLI = 8"),
              QStringList{"  Nuevo|Calle Mayor 1"});
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 8);
}

TEST_F(EditCliTest, ANewCodeMovesTheRecordAndTheListFollows) {
    transportista(3, QStringLiteral("Tres"), {{"NIFTRP", QStringLiteral("B123")}});
    transportista(4, QStringLiteral("Cuatro"));
    BrwTrp* b = transportistas();
    // Nothing was selected, so the editor opens on the first row, code 3.
    EditTrp* e = editor<EditTrp>(b, false);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("000003"));
    EXPECT_EQ(e->Dir[0]->text(), QString()) << "an address without a value";
    EXPECT_EQ(e->Nif->text(), QStringLiteral("B123"));
    e->Cod->setText(QStringLiteral("9"));
    e->Dir[0]->setText(QStringLiteral("Av. Sur"));
    e->Acepto->click();
    // A Null operand would make the whole joined text Null, hence IFNULL. Row 4 must come out
    // untouched as 4|-|-, and no row 3 may remain beside the new 9.
    EXPECT_EQ(
        columna("SELECT CODTRP || '|' || IFNULL(DIRTRP1, '-') || '|' || IFNULL(NIFTRP, '-') FROM TRANSP "
                "ORDER BY CODTRP"),
        (QStringList{"4|-|-", "9|Av. Sur|B123"}));
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 9);
    EXPECT_EQ(b->Modelo()->text(b->Grid->currentIndex().row(), 0), QStringLiteral("000009"));
}

TEST_F(EditCliTest, CancelAndTheCloseBoxLeaveNoNewRow) {
    BrwCli* b = clientes();
    // The first pass cancels with the button, the second closes the window; both had a valid code
    // and name typed.
    for (bool cajaCierre : {false, true}) {
        EditCli* e = editor<EditCli>(b, true);
        e->Cod->setText(QStringLiteral("12"));
        e->Nom->setText(QStringLiteral("Doce"));
        if (cajaCierre)
            e->close();
        else
            e->Abando->click();
        borrarCerradas();
        EXPECT_TRUE(b->Editores().Vacio());
    }
    EXPECT_EQ(columna("SELECT COUNT(*) FROM CLIENTE"), QStringList{"0"});
}

TEST_F(EditCliTest, TabGoesThroughTheBoxesThenTheButtons) {
    EditCli* c = editor<EditCli>(clientes(), true);
    EditTrp* t = editor<EditTrp>(transportistas(), true);
    EXPECT_FALSE(c->Foco()) << "no focus ring";
    // Collects the names of the next n widgets that Tab would reach, skipping those hidden, in
    // another window or without Tab focus. The chain is circular, so the walk can pass its
    // starting point.
    const auto orden = [](QWidget* desde, int n) {
        QStringList nombres;
        QWidget* w = desde;
        while (nombres.size() < n) {
            w = w->nextInFocusChain();
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(desde->window()) &&
                w->window() == desde->window())
                nombres << w->objectName();
        }
        return nombres;
    };
    EXPECT_EQ(orden(c->Cod, 9),
              (QStringList{"Nom", "Dir1", "Dir2", "Dir3", "Dir4", "Nif", "Acepto", "Abando", "cmdPrecios"}));
    // Starting at the last box shows the wrap: after the two buttons comes the code again, with no
    // prices button between.
    EXPECT_EQ(orden(t->Nif, 3), (QStringList{"Acepto", "Abando", "Cod"}));
    EXPECT_EQ(c->cmdPrecios->text(), QStringLiteral("Precios especiales"));
}

TEST_F(EditCliTest, ThePricesButtonOpensTheEditedCustomersPrices) {
    producto(1, QStringLiteral("Grava"));
    cliente(5, QStringLiteral("Cinco"));
    cliente(9, QStringLiteral("Nueve"));
    BrwCli* b = clientes();
    EditCli* nuevo = editor<EditCli>(b, true);
    // Customer 5 exists, yet its code typed into a new record's editor must not open that
    // customer's prices.
    nuevo->Cod->setText(QStringLiteral("5"));
    nuevo->cmdPrecios->click();
    EXPECT_FALSE(Precios::Instancia()) << "a new customer";

    EditCli* e = editor<EditCli>(b, false);
    e->Cod->setText(QStringLiteral("abc"));
    e->cmdPrecios->click();
    EXPECT_FALSE(Precios::Instancia()) << "no number in the box";
    // The box now names customer 9 while the record being edited is 5. The prices must be those of
    // 5, so the box only has to hold a number.
    e->Cod->setText(QStringLiteral("000009"));
    e->cmdPrecios->click();
    Precios* p = Precios::Instancia();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lbCodCli->text(), QStringLiteral("000005"));
    EXPECT_EQ(p->lbNomCli->text(), QStringLiteral("Cinco"));
    EXPECT_EQ(p->parentWidget(), e);
}

} // namespace
