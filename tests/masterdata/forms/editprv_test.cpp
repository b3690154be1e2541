// The supplier and product editors offscreen over a real database: the checks' messages, the
// store and its refusals, the focus ring driven by keys, and the product's boxes and filters.
#include "formasprueba.h"

#include "compat/trebuc/vbformat.h"
#include "masterdata/forms/brwprd.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/editprd.h"
#include "masterdata/forms/editprv.h"
#include "support/screenshot.h"
#include "ui/toolkit/enfocar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using trebuc::Variant;

namespace {

// Tests the supplier and product editors through their browse forms, with one fixture for each.
// The supplier tests cover the refusals, a store that moves the list, a row changed by someone
// else and the keys that move the focus ring. The product tests cover the dosing boxes, which are
// cleared in the row when dosing is switched off, and the filters on the numeric boxes. Each
// editor is fetched as the last child of its browse form, so a test opens it and uses it before
// opening another.
class EditPrvTest : public FormasPrueba {
protected:
    BrwPrv* browse() {
        BrwPrv::Mostrar(portal);
        return BrwPrv::Instancia();
    }
    // With nuevo false the current row is edited, so a supplier must exist before the browse form
    // is shown. last() relies on the command having opened an editor.
    EditPrv* editor(BrwPrv* b, bool nuevo) {
        if (nuevo)
            b->NuevoRegistro();
        else
            b->EditarActual();
        return hijos<EditPrv>(b->Editores()).last();
    }
};

TEST_F(EditPrvTest, ChecksAreShownInTheirOrderWithTheEditorsCaption) {
    BrwPrv* b = browse();
    EditPrv* e = editor(b, true);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("000000"));
    // A text such as 9E+99 passes as a number and is then refused for its size, so it gets the
    // same message as 0 and -5, not the one for abc. The last case is wrong in both boxes and
    // shows that the code is checked before the name.
    struct Caso {
        const char* cod;
        const char* nom;
        const char* texto;
    } casos[] = {
        {"000000", "Uno", "El Código entrado es incorrecto"},
        {"abc", "Uno", "El Código entrado no es numérico"},
        {"-5", "Uno", "El Código entrado es incorrecto"},
        {"9E+99", "Uno", "El Código entrado es incorrecto"},
        {"7", "   ", "El Nombre no puede estar vacío"},
        {"abc", "", "El Código entrado no es numérico"},
    };
    for (const Caso& c : casos) {
        e->Cod->setText(QString::fromLatin1(c.cod));
        e->Nom->setText(QString::fromLatin1(c.nom));
        e->Acepto->click();
        EXPECT_EQ(mensajes.last().texto, QString::fromUtf8(c.texto)) << c.cod;
        EXPECT_EQ(mensajes.last().botones.toLong(), 16);
        EXPECT_EQ(mensajes.last().titulo.toString(), QString::fromUtf8("Edición de un Proveedor"));
    }
    // Six refusals have left the same editor open and the table empty.
    EXPECT_EQ(b->Editores().Cuenta(), 1);
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"0"});
    saveScreenshot(e, QStringLiteral("editprv"));
}

TEST_F(EditPrvTest, ADuplicateCodeStaysOpenAndACorrectedOneStoresAndMovesTheList) {
    proveedor(5, QStringLiteral("Cinco"));
    BrwPrv* b = browse();
    EditPrv* e = editor(b, true);
    e->Cod->setText(QStringLiteral("5"));
    e->Nom->setText(QStringLiteral(" Nuevo"));
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("El código del registro ya existe: No debe duplicarse"));
    ASSERT_EQ(b->Editores().Cuenta(), 1);
    EXPECT_EQ(e->Nom->text(), QStringLiteral(" Nuevo"));
    // The decimals are dropped, not rounded or refused: 12.5 is stored as code 12.
    e->Cod->setText(QStringLiteral("12.5"));
    e->Acepto->click();
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE WHERE CODPRV = 12"), QStringList{" Nuevo"});
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 12);
    // In code order supplier 5 is row 0 and the new 12 is row 1.
    EXPECT_EQ(b->Grid->currentIndex().row(), 1);
}

TEST_F(EditPrvTest, CancelStoresNothingAndAChangeFromElsewhereIsNotOverwritten) {
    proveedor(7, QStringLiteral("Siete"));
    BrwPrv* b = browse();
    EditPrv* e = editor(b, false);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("000007"));
    e->Nom->setText(QStringLiteral("Mío"));
    // The row changes after the editor has read it, as if another station had stored first.
    // Accepting must then refuse and leave that other name in place.
    db.Execute("UPDATE PROVEE SET NOMPRV = ? WHERE CODPRV = 7", {QStringLiteral("Otra estación")});
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(2));
    EXPECT_EQ(b->Editores().Cuenta(), 1);
    e->Abando->click();
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE"), QStringList{"Otra estación"});
}

TEST_F(EditPrvTest, TheFocusRingFollowsTheKeys) {
    BrwPrv* b = browse();
    EditPrv* e = editor(b, true);
    Enfocar* f = e->Foco();
    // The first two steps show the wrap: Enter on the last box goes to the code, and Up from the
    // code goes back to the last box. Down from either code or name reaches the first address
    // line.
    struct Paso {
        QLineEdit* desde;
        Qt::Key tecla;
        QLineEdit* hasta;
    } pasos[] = {
        {e->Nif, Qt::Key_Return, e->Cod},  {e->Cod, Qt::Key_Up, e->Nif},
        {e->Cod, Qt::Key_Down, e->Dir[0]}, {e->Dir[0], Qt::Key_Up, e->Cod},
        {e->Nom, Qt::Key_Down, e->Dir[0]}, {e->Nom, Qt::Key_Left, e->Cod},
    };
    for (const Paso& p : pasos) {
        f->EnfocarEn(p.desde);
        // The cursor is put at the start because the Left step is tried from there.
        p.desde->setCursorPosition(0);
        QTest::keyClick(p.desde, p.tecla);
        EXPECT_EQ(f->ControlEnfocado(), p.hasta) << qPrintable(p.desde->objectName()) << " " << p.tecla;
    }
    // Right leaves the code only from the end of its text
    f->EnfocarEn(e->Cod);
    // A new supplier's code is 000000, so position 2 lies inside the text and Right only moves the
    // cursor.
    e->Cod->setCursorPosition(2);
    QTest::keyClick(e->Cod, Qt::Key_Right);
    EXPECT_EQ(f->ControlEnfocado(), e->Cod);
    e->Cod->setCursorPosition(e->Cod->text().size());
    QTest::keyClick(e->Cod, Qt::Key_Right);
    EXPECT_EQ(f->ControlEnfocado(), e->Nom);
    // Esc and Enter neither cancel nor store
    QTest::keyClick(e->Nom, Qt::Key_Escape);
    // Had Enter stored, the code 000000 would have been refused with a message, so an empty
    // message list proves that no accept ran.
    QTest::keyClick(e->Nom, Qt::Key_Return);
    EXPECT_EQ(b->Editores().Cuenta(), 1);
    EXPECT_EQ(mensajes.count(), 0);
}

class EditPrdTest : public FormasPrueba {
protected:
    // Shows the product browse form on each call, so a test can open several editors in turn. Rows
    // seeded after the first call need RefrescarLista() before they can be edited.
    EditPrd* editor(bool nuevo) {
        BrwPrd::Mostrar(portal);
        BrwPrd* b = BrwPrd::Instancia();
        if (nuevo)
            b->NuevoRegistro();
        else
            b->EditarActual();
        return hijos<EditPrd>(b->Editores()).last();
    }
};

TEST_F(EditPrdTest, ANewProductAndADosedOne) {
    EditPrd* n = editor(true);
    EXPECT_EQ(n->Cod->text(), QStringLiteral("000000"));
    EXPECT_FALSE(n->frDosf->isVisibleTo(n));
    EXPECT_EQ(n->lstIVA->currentIndex(), 0);
    EXPECT_EQ(n->lstIVA->count(), 5);
    n->close();

    // This row is added while the browse form is already open, hence the refresh before editing
    // it.
    producto(3, QStringLiteral("Grava"),
             {{"DOSIFICAR", int16_t(2)}, {"NUM_TOLVA", int16_t(4)}, {"PESO_COLA", 50.0}});
    BrwPrd::Instancia()->RefrescarLista();
    EditPrd* e = editor(false);
    // The stored value 2 ticks both boxes; the second one is not a separate column in the seeded
    // row.
    EXPECT_TRUE(e->chkDosf->isChecked());
    EXPECT_TRUE(e->chkEnPlata->isChecked());
    EXPECT_TRUE(e->frDosf->isVisibleTo(e));
    saveScreenshot(e, QStringLiteral("editprd"));
    e->chkDosf->click();
    EXPECT_FALSE(e->frDosf->isVisibleTo(e));
    e->lstIVA->setCurrentIndex(3);
    e->Acepto->click();
    borrarCerradas();
    // Unticking the dosing box has to reset the stored 2 and 4 to 0, while index 3 of the list is
    // stored as it is. In this query & joins text.
    EXPECT_EQ(columna("SELECT DOSIFICAR & '|' & NUM_TOLVA & '|' & TipoIVA FROM PRODUC"),
              QStringList{"0|0|3"});
    // The 50 seeded above goes back to 0 as well, although its box was hidden and not emptied by
    // hand.
    EXPECT_EQ(columna("SELECT PESO_COLA FROM PRODUC"), QStringList{"0"});
}

TEST_F(EditPrdTest, NumericBoxesDropKeysTheyDoNotTake) {
    struct Caso {
        int decimales;
        const char* pre;
    } casos[] = {{0, "15"}, {2, "1.5"}};
    for (const Caso& c : casos) {
        // The settings are put in place before the editor opens, and a fresh editor is used for
        // each case.
        General().DecimalesPrecio = c.decimales;
        General().SeparadorDecimal = QStringLiteral(".");
        EditPrd* e = editor(true);
        // With no decimals the point is dropped and the digits after it still enter, so 1.5
        // becomes 15. With two decimals it stays 1.5.
        QTest::keyClicks(e->pre, QStringLiteral("1.5"));
        QTest::keyClicks(e->txPesCol, QStringLiteral("1.5"));
        // The letter is dropped and so is the 3, because the box is full after two digits.
        QTest::keyClicks(e->txTva, QStringLiteral("1a23"));
        EXPECT_EQ(e->pre->text(), QString::fromLatin1(c.pre));
        EXPECT_EQ(e->txPesCol->text(), QString::fromLatin1(c.pre));
        EXPECT_EQ(e->txTva->text(), QStringLiteral("12"));
        e->close();
        borrarCerradas();
    }
}

} // namespace
