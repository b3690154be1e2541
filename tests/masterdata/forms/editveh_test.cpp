// The vehicle editor offscreen over a real database, opened by the vehicle browse form: names
// looked up as typed, the lookup popup for a name, the field chain, the load-order panel, the
// checks and the row stored, and the keyboard target.
#include "editvehprueba.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using trebuc::Variant;

namespace {

TEST_F(EditVehTest, NamesFollowTheTypedCodeAndLeavingSettlesSixDigits) {
    cliente(1, QStringLiteral("Uno"));
    cliente(12, QStringLiteral("Doce"));
    EditVeh* e = editor(true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), QString::fromUtf8("Edición de un Vehículo"));
    e->cdCli->setFocus();
    QTest::keyClick(e->cdCli, Qt::Key_1);
    EXPECT_EQ(e->LbCli->text(), QStringLiteral("Uno"));
    QTest::keyClick(e->cdCli, Qt::Key_2);
    EXPECT_EQ(e->LbCli->text(), QStringLiteral("Doce"));
    e->mat->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(e->cdCli->text(), QStringLiteral("000012"));
    EXPECT_EQ(e->LbCli->text(), QStringLiteral("Doce"));
    EXPECT_EQ(selector.llamadas, 0);
    saveScreenshot(e, QStringLiteral("editveh"));
}

TEST_F(EditVehTest, ALetterOpensThePopupAndAChoiceFillsCodeAndName) {
    proveedor(7, QStringLiteral("Arenas"));
    EditVeh* e = editor(true);
    // The answer is prepared before the key is pressed, because the popup is called and answered
    // while the key is being handled.
    selector.acepta = true;
    selector.codigo = 7;
    selector.nombre = QStringLiteral("Arenas");
    e->CdPrv->setFocus();
    QTest::keyClick(e->CdPrv, Qt::Key_A);
    EXPECT_EQ(selector.llamadas, 1);
    EXPECT_EQ(selector.tipo, 2);
    EXPECT_EQ(selector.buscado, QStringLiteral("a"));
    EXPECT_EQ(selector.dueno, e);
    EXPECT_EQ(e->CdPrv->text(), QStringLiteral("000007"));
    EXPECT_EQ(e->LbPrv->text(), QStringLiteral("Arenas"));
    // the code written by the choice is not looked up again
    EXPECT_EQ(selector.llamadas, 1);

    // When the popup is declined the letter stays in the box. Leaving the field then clears it
    // along with the name, as it is no code.
    selector.acepta = false;
    escribir(e->CdPrv, QStringLiteral("b"));
    EXPECT_EQ(e->CdPrv->text(), QStringLiteral("b"));
    e->CdPrd->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(e->CdPrv->text(), QString());
    EXPECT_EQ(e->LbPrv->text(), QString());
}

TEST_F(EditVehTest, EnterDownAndUpMoveAlongTheReferenceChain) {
    EditVeh* e = editor(true);
    // Fields 1 and 10 are the ends of the chain: Up on the first and Enter or Down on the last
    // stay where they are, without wrapping round.
    struct Caso {
        int desde;
        Qt::Key tecla;
        int hasta;
    } casos[] = {
        {4, Qt::Key_Return, 5}, {5, Qt::Key_Up, 4},   {10, Qt::Key_Return, 10},
        {1, Qt::Key_Up, 1},     {2, Qt::Key_Down, 3}, {10, Qt::Key_Down, 10},
    };
    for (const Caso& k : casos) {
        e->Campo(k.desde)->setFocus();
        QTest::keyClick(e->Campo(k.desde), k.tecla);
        EXPECT_EQ(e->focusWidget(), e->Campo(k.hasta)) << k.desde << " " << k.tecla;
        // the key never reaches the box
        EXPECT_EQ(e->Campo(k.desde)->text(), QString());
    }
}

TEST_F(EditVehTest, TheLoadOrderPanelFollowsTheProductsDosing) {
    producto(1, QStringLiteral("Sin dosificar"), {{"DOSIFICAR", 0}});
    producto(2, QStringLiteral("Dosificado"), {{"DOSIFICAR", 1}});
    producto(3, QStringLiteral("Dosificado 2"), {{"DOSIFICAR", 2}});
    vehiculo(QStringLiteral("V1"), QStringLiteral("1234ABC"), {{"CODPRD", 2}});
    EditVeh* e = editor(true);
    EXPECT_TRUE(e->panOrdC->isHidden());
    // The order matters for the last two entries: the panel is showing after product 3, so an
    // empty code and the unknown product 9 must each leave it hidden.
    for (const auto& [texto, visible] :
         {std::pair{"1", false}, {"2", true}, {"3", true}, {"", false}, {"9", false}}) {
        escribir(e->CdPrd, QString::fromLatin1(texto));
        EXPECT_EQ(e->panOrdC->isVisible(), visible) << texto;
    }
    // The first editor is closed and cleared away before a second is opened on the stored vehicle.
    e->close();
    borrarCerradas();

    // No key is typed here: the panel has to show from the loaded product 2 alone.
    EditVeh* v = editor(false);
    EXPECT_EQ(v->CdPrd->text(), QStringLiteral("000002"));
    EXPECT_EQ(v->LbPrd->text(), QStringLiteral("Dosificado"));
    EXPECT_TRUE(v->panOrdC->isVisible());
}

TEST_F(EditVehTest, ChecksRefuseWithTheirTextsAndStoreNothing) {
    EditVeh* e = editor(true);
    // The second case has an empty plate as well and expects the code's text, so the code is
    // checked before the plate. The third has a valid code and fails on the plate alone.
    struct Caso {
        const char* cod;
        const char* mat;
        int texto;
    } casos[] = {
        {"", "1234ABC", 90},
        {"ABCDEFGHIJKLMNOPQ", "", 91}, // a card number longer than the column
        {"V1", "??", 92},
    };
    for (const Caso& k : casos) {
        e->Cod->setText(QString::fromLatin1(k.cod));
        e->mat->setText(QString::fromLatin1(k.mat));
        e->Acepto->click();
        EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(k.texto)) << k.cod;
        EXPECT_EQ(mensajes.last().titulo.toString(), e->windowTitle());
        EXPECT_TRUE(e->isVisible());
        // the box never cuts a long code
        EXPECT_EQ(e->Cod->text(), QString::fromLatin1(k.cod));
    }
    EXPECT_EQ(columna("SELECT COUNT(*) FROM VEHICU"), QStringList{"0"});
}

TEST_F(EditVehTest, ANewVehicleIsStoredAndTheBrowseFormLandsOnIt) {
    cliente(12, QStringLiteral("Doce"));
    // sorts between the plate as typed and as stored
    vehiculo(QStringLiteral("OTRO"), QStringLiteral("1234AAA"));
    BrwVeh* b = vehiculos();
    // In plate order the new row's place depends on its plate, so landing on it cannot be a side
    // effect of code order.
    b->Ordenes[1]->click(); // plate order
    EditVeh* e = editor(true);
    EXPECT_TRUE(e->NoBtoEnt->isChecked());
    EXPECT_FALSE(e->opNoTara->isChecked());
    escribir(e->Cod, QStringLiteral("card42"));
    escribir(e->mat, QStringLiteral("1234 abc"));
    escribir(e->cdCli, QStringLiteral("12"));
    escribir(e->CdAux[6], QStringLiteral("5"));
    escribir(e->tar, QStringLiteral("2480"));
    e->BtoEnt->setChecked(true);
    e->Acepto->click();
    EXPECT_TRUE(mensajes.messages().isEmpty());
    borrarCerradas();
    // The code and plate are typed in lower case. CARD42 is stored in capitals, and the plate 1234
    // abc is kept twice: 1234ABC without the blank and 1234-ABC in its formatted form. The ticked
    // option is stored as -1.
    EXPECT_EQ(
        columna("SELECT CODVEH || '|' || MATRIC || '|' || fMATRI || '|' || CODCLI || '|' || CODAX6 || '|' || "
                "TARA || '|' || BtoEnt FROM VEHICU WHERE CODVEH = 'CARD42'")
            .join(' ')
            .toStdString(),
        "CARD42|1234ABC|1234-ABC|12|5|2480.0|-1");
    EXPECT_EQ(b->Lista().CodigoActual().toString(), QStringLiteral("CARD42"));
    EXPECT_TRUE(hijos<EditVeh>(vehiculos()->Editores()).isEmpty());
}

TEST_F(EditVehTest, TareNullRulesAndTheLoadDirectionOfAStoredRow) {
    vehiculo(QStringLiteral("V1"), QStringLiteral("1234ABC"),
             {{"TARA", 9000.0}, {"BtoEnt", Variant::null()}});
    EditVeh* e = editor(false);
    // A Null load direction opens with this option chosen, and accepting writes it as 0.
    EXPECT_TRUE(e->NoBtoEnt->isChecked());
    EXPECT_TRUE(e->tar->isVisible());
    // The box still held 9000 when it was hidden, so the Null stored below comes from this option
    // and not from an empty box.
    e->opNoTara->setChecked(true);
    EXPECT_FALSE(e->tar->isVisible());
    e->Acepto->click();
    borrarCerradas();
    // COALESCE gives a Null tare a visible text; without it the joined result would be Null.
    EXPECT_EQ(columna("SELECT COALESCE(TARA, 'null') || '|' || BtoEnt FROM VEHICU"), QStringList{"null|0"});

    EditVeh* v = editor(false);
    EXPECT_TRUE(v->opNoTara->isChecked());
    EXPECT_TRUE(v->tar->isHidden());
    v->opNoTara->setChecked(false);
    // Unticking shows the box again and moves the focus into it, ready for a tare to be typed.
    EXPECT_EQ(v->focusWidget(), v->tar);
    v->Acepto->click(); // an empty tare stays Null
    borrarCerradas();
    EXPECT_EQ(columna("SELECT COALESCE(TARA, 'null') FROM VEHICU"), QStringList{"null"});
}

TEST_F(EditVehTest, AStoredPlateTheMasksRefuseIsShownAndKept) {
    vehiculo(QStringLiteral("V1"), QStringLiteral("??OLD??"), {{"REMOLQ", "??R??"}});
    EditVeh* e = editor(false);
    EXPECT_EQ(e->mat->text(), QStringLiteral("??OLD??"));
    EXPECT_EQ(e->rmq->text(), QStringLiteral("??R??"));
    escribir(e->obs, QStringLiteral("nota"));
    e->Acepto->click();
    EXPECT_TRUE(mensajes.messages().isEmpty());
    borrarCerradas();
    EXPECT_EQ(columna("SELECT MATRIC || '|' || REMOLQ || '|' || OBSVEH FROM VEHICU"),
              QStringList{"??OLD??|??R??|nota"});
}

TEST_F(EditVehTest, TheKeyboardTargetIsTheFocusedReferenceFieldUnlessSetFromOutside) {
    EditVeh* e = editor(true);
    e->mat->setFocus();
    // The plate is not one of the reference fields, so there is no target while it has the focus.
    EXPECT_EQ(e->hWndCpo(), nullptr);
    for (int t : {1, 4, 5, 10}) {
        e->Campo(t)->setFocus();
        EXPECT_EQ(e->hWndCpo(), e->Campo(t)) << t;
    }
    QLineEdit fuera;
    e->sethWndCpo(&fuera);
    // The target set from outside holds even with the focus on a box that gives none by itself.
    e->mat->setFocus();
    EXPECT_EQ(e->hWndCpo(), &fuera);
    // Clearing it brings back the rule of the focused field. It also matters for lifetime: the
    // outside box is local to this test, while the editor lives on until the teardown.
    e->sethWndCpo(nullptr);
    EXPECT_EQ(e->hWndCpo(), nullptr);
}

TEST_F(EditVehTest, TheWeightBoxesTakeOnlyDigitsAndTheLocalesSeparator) {
    EditVeh* e = editor(true);
    // The separator is read from the settings, so the test holds for a point as well as a comma.
    // With a comma, 12a,5x leaves 12,5.
    const QString sep = General().SeparadorDecimal;
    escribir(e->tar, "12a" + sep + "5x");
    EXPECT_EQ(e->tar->text(), "12" + sep + "5");
    e->CdPrd->setFocus();
    escribir(e->txNtoF, "7" + sep + "5");
    EXPECT_EQ(e->txNtoF->text(), "7" + sep + "5");
}

} // namespace
