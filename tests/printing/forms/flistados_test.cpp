// The general listing window offscreen: its choices reach the report layer as the exact formula
// texts, the grouping options behave as a pair of levels, the code boxes pass the focus on.
#include "masterdata/listadomaestro.h"
#include "printing/forms/flistados.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the report engine with a recorder, so a test can compare the request that would have
// been printed.
class FListadosTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().BaseDatos = dir.file("MirvexBase.MDB");
        // Set after the defaults, which would overwrite it, and before the window is made.
        // Auxiliary reference 3 shows up as option 7 in both grouping lists.
        General().NombreAuxPlural[3] = QStringLiteral("Destinos");
        // Needed before the window is built, because a window made without an engine has its print
        // button off.
        EjecutorInformesActual() = [this](const PeticionInforme& p) { pedidos << p; };
        ventana = std::make_unique<fListados>();
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }
    void TearDown() override {
        // The window goes first, while the engine and settings it was built with are still in
        // place.
        ventana.reset();
        EjecutorInformesActual() = nullptr;
        ConfiguracionPorDefecto();
    }
    // The formulas of one press of Hacer.
    QStringList hacer() {
        // Earlier requests are dropped so that the check below counts only this press.
        pedidos.clear();
        ventana->Hacer->click();
        EXPECT_EQ(pedidos.size(), 1);
        return pedidos.isEmpty() ? QStringList() : pedidos.last().formulas;
    }

    TempFolder dir;
    std::unique_ptr<fListados> ventana;
    QList<PeticionInforme> pedidos;
};

TEST_F(FListadosTest, UntouchedItAsksForEveryWeighingOfGeneralRpt) {
    EXPECT_EQ(ventana->windowTitle(), "Listado General de Pesadas");
    EXPECT_EQ(ventana->Agrup1[0]->text(), "&Meses");
    EXPECT_EQ(ventana->Agrup1[7]->text(), "Destinos");
    EXPECT_EQ(ventana->Agrup2[7]->text(), "Destinos");
    EXPECT_EQ(ventana->lstEoS->count(), 3);
    EXPECT_EQ(ventana->lstEoS->item(2)->text(), "Sólo SALIDAS");
    EXPECT_FALSE(ventana->FchDd->isVisible());
    // The upper date shows today, yet the request carries Date(0, 0, 0) because its box is not
    // ticked; the zero date stands for no limit.
    EXPECT_EQ(ventana->FchHt->date(), QDate::currentDate());
    EXPECT_TRUE(ventana->frAgr2->isHidden());

    const QStringList f = hacer();
    const PeticionInforme& p = pedidos.last();
    EXPECT_EQ(p.fichero, RutaPrograma("GENERAL.RPT"));
    EXPECT_EQ(p.datos, dir.file("MirvexBase.MDB"));
    EXPECT_EQ(p.destino, 0);
    EXPECT_EQ(p.accion, 1);
    // The whole list is compared, order included: two leading values, the date and code ranges,
    // the direction, the grouping keys and then the texts. The other tests pick formulas by
    // position and rely on this order.
    EXPECT_EQ(f, QStringList({"dpr=2",
                              "dim=2",
                              "FchDd= Date(0, 0, 0)",
                              "FchHt= Date(0, 0, 0)",
                              "CliDd= 0",
                              "CliHt= 0",
                              "PrvDd= 0",
                              "PrvHt= 0",
                              "PrdDd= 0",
                              "PrdHt= 0",
                              "TrpDd= 0",
                              "TrpHt= 0",
                              "EntoSal=0",
                              "kyG1=0",
                              "kyG2=0",
                              "TXT00= \"PESAJE DE VEHÍCULOS\"",
                              "TXT01= \"Listado de pesadas realizadas\"",
                              "TXT02= \"Desde:\"",
                              "TXT03= \"Hasta:\"",
                              "TXT04= \"Pesada\"",
                              "TXT05= \"Fecha\"",
                              "TXT06= \"Ent\"",
                              "TXT07= \"Sal\"",
                              "TXT08= \"Cliente/Proveedor\"",
                              "TXT09= \"Neto\"",
                              "TXT10= \"Precio\"",
                              "TXT11= \"Importe\"",
                              "TXT12= \"Transportista\"",
                              "TXT13= \"TOTAL GENERAL\"",
                              "TXT14= \"Producto\"",
                              "TXT15= \"Listado de pesadas de ENTRADA\"",
                              "TXT16= \"Listado de pesadas de SALIDA\"",
                              "TXT17= \"Matrícula\""}));
}

TEST_F(FListadosTest, TheOperatorsChoicesBecomeTheFormulas) {
    ventana->chkDd->setChecked(true);
    EXPECT_TRUE(ventana->FchDd->isVisible());
    ventana->FchDd->setDate(QDate(2026, 12, 5));
    ventana->FchHt->setDate(QDate(2026, 12, 9)); // not ticked: no bound
    ventana->txDd[1]->setFocus();
    // The box keeps digits only, so "2x-" leaves 2.
    QTest::keyClicks(ventana->txDd[1], "2x-");
    QTest::keyClicks(ventana->txHt[1], "3");
    QTest::keyClicks(ventana->txHt[4], "17");
    ventana->lstEoS->setCurrentRow(2);
    // Months is option 0, but 0 already means no grouping in the formula, so it is sent as 12. The
    // other options go out under their own index, as with the 1 for the second level.
    ventana->Agrup1[0]->click();
    ventana->Agrup2[1]->click();

    const QStringList f = hacer();
    EXPECT_EQ(ventana->txDd[1]->text(), "2");
    // Skips the first two formulas and takes the 13 that depend on the operator, from FchDd to
    // kyG2.
    EXPECT_EQ(f.mid(2, 13), QStringList({"FchDd= Date(2026,12,5)", "FchHt= Date(0, 0, 0)", "CliDd= 2",
                                         "CliHt= 3", "PrvDd= 0", "PrvHt= 0", "PrdDd= 0", "PrdHt= 0",
                                         "TrpDd= 0", "TrpHt= 17", "EntoSal=2", "kyG1=12", "kyG2=1"}));

    ventana->chkDd->setChecked(false);
    EXPECT_FALSE(ventana->FchDd->isVisible());
    ventana->Agrup2[1]->click(); // pressed again: cleared
    ventana->Agrup1[7]->click(); // auxiliary reference 3 alone
    const QStringList g = hacer();
    // Unticking the box is enough to drop the limit, whatever date was set in it.
    EXPECT_EQ(g[2], "FchDd= Date(0, 0, 0)");
    EXPECT_EQ(g[13], "kyG1=7");
    EXPECT_EQ(g[14], "kyG2=0");
}

TEST_F(FListadosTest, TheSecondLevelFollowsTheFirst) {
    fListados& v = *ventana;
    v.Agrup1[1]->click(); // customers
    EXPECT_TRUE(v.Agrup1[1]->isChecked());
    EXPECT_FALSE(v.frAgr2->isHidden());
    // What the first level groups by cannot be chosen again for the second, so that option is
    // switched off there.
    EXPECT_FALSE(v.Agrup2[1]->isEnabled());
    v.Agrup2[3]->click(); // products
    EXPECT_TRUE(v.Agrup2[3]->isChecked());

    // Moving the first level to an option the second one holds takes it away from the second,
    // leaving it unchecked and disabled, while the option released becomes available.
    v.Agrup1[3]->click(); // products first: customers come back, products go
    EXPECT_FALSE(v.Agrup1[1]->isChecked());
    EXPECT_TRUE(v.Agrup2[1]->isEnabled());
    EXPECT_FALSE(v.Agrup2[3]->isEnabled());
    EXPECT_FALSE(v.Agrup2[3]->isChecked());
    v.Agrup2[4]->click();
    v.Agrup2[2]->click(); // one choice at a time
    EXPECT_FALSE(v.Agrup2[4]->isChecked());
    EXPECT_TRUE(v.Agrup2[2]->isChecked());

    v.Agrup1[3]->click(); // pressed again: no first level, the second hidden
    EXPECT_FALSE(v.Agrup1[3]->isChecked());
    EXPECT_TRUE(v.frAgr2->isHidden());
    EXPECT_EQ(v.Agrupacion().Nivel1(), -1);
    // Hiding the second level does not clear it: its choice, 2, is still held while the first
    // level is -1, meaning none.
    EXPECT_EQ(v.Agrupacion().Nivel2(), 2);
    for (QRadioButton* r : v.Agrup1)
        EXPECT_FALSE(r->isChecked());
}

TEST_F(FListadosTest, KeysMoveBetweenTheCodeBoxes) {
    fListados& v = *ventana;
    // Two characters in each box let the cursor stand inside the text or at its end, which decides
    // what Left and Right do.
    QTest::keyClicks(v.txDd[2], "45");
    QTest::keyClicks(v.txHt[2], "67");
    // One key press: the box it starts from, the key, the cursor position before it and the box
    // that should hold the focus after. Enter goes from the lower bound to the upper and on to the
    // next row, wrapping from the last to the first. Up and Down stay in their column and wrap as
    // well. Left and Right change box only from the edge of the text, and Left has nowhere to go
    // from the first column.
    struct Caso {
        QLineEdit* desde;
        Qt::Key tecla;
        int cursor;
        QLineEdit* hacia;
    } casos[] = {
        {v.txDd[1], Qt::Key_Return, 0, v.txHt[1]}, {v.txHt[1], Qt::Key_Enter, 0, v.txDd[2]},
        {v.txHt[4], Qt::Key_Return, 0, v.txDd[1]}, {v.txDd[1], Qt::Key_Up, 0, v.txDd[4]},
        {v.txHt[4], Qt::Key_Down, 0, v.txHt[1]},   {v.txHt[3], Qt::Key_Up, 0, v.txHt[2]},
        {v.txDd[2], Qt::Key_Right, 2, v.txHt[2]}, // at the end of its text
        {v.txDd[2], Qt::Key_Right, 1, v.txDd[2]},  {v.txHt[2], Qt::Key_Left, 0, v.txDd[2]}, // at its start
        {v.txHt[2], Qt::Key_Left, 1, v.txHt[2]},   {v.txDd[2], Qt::Key_Left, 0, v.txDd[2]},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde->objectName().toStdString() + " key " + std::to_string(c.tecla));
        c.desde->setFocus();
        QApplication::processEvents();
        // Placed after the focus events have run, because entering a box selects its text and
        // would undo an earlier position.
        c.desde->setCursorPosition(c.cursor);
        QTest::keyClick(c.desde, c.tecla);
        EXPECT_EQ(QApplication::focusWidget(), c.hacia);
    }
    EXPECT_TRUE(pedidos.isEmpty()); // Enter in a box prints nothing
    // a box entered has its text selected, so typing replaces it
    v.txHt[3]->setFocus();
    QApplication::processEvents();
    v.txDd[2]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.txDd[2]->selectedText(), "45");
}

TEST_F(FListadosTest, WithoutAReportEngineNothingIsPrinted) {
    EjecutorInformesActual() = nullptr;
    // Built after the engine is removed, since the fixture's window was made with one.
    fListados otra;
    EXPECT_FALSE(otra.Hacer->isEnabled());
    // Called directly because a click on a disabled button does nothing and would not reach this
    // code.
    otra.Imprimir(); // does nothing
}

} // namespace
