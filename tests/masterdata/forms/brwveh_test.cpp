// The vehicle browse form offscreen: its columns by the use flags, the cells' formats, and its
// one list of children that the form asks for their codes.
#include "formasprueba.h"

#include "masterdata/forms/brwveh.h"
#include "support/screenshot.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using trebuc::Variant;

namespace {

class BrwVehTest : public FormasPrueba {
protected:
    void SetUp() override {
        FormasPrueba::SetUp();
        vehiculo(QStringLiteral("007"), QStringLiteral("1234-BCD"), {{"CODCLI", 12}, {"TARA", 12500.0}});
        vehiculo(QStringLiteral("AUTO0001"), QStringLiteral("0001-AAA"), {{"CODCLI", 0}});
        // the plate as typed sorts first; the normalised one is shown
        db.Execute("UPDATE VEHICU SET fMATRI = 'NORM-007' WHERE CODVEH = '007'");
    }
    BrwVeh* abrir() {
        BrwVeh::Mostrar(portal);
        return BrwVeh::Instancia();
    }
    QStringList titulos(BrwVeh* b) {
        QStringList t;
        for (int c = 0; c < b->Modelo()->columnCount(); ++c)
            t << b->Modelo()->headerData(c, Qt::Horizontal).toString();
        return t;
    }
};

TEST_F(BrwVehTest, ColumnsFollowTheUseFlagsInTheTablesOrder) {
    General().UsoProveedor = 6;
    BrwVeh* b = abrir();
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Vehículos"));
    EXPECT_EQ(titulos(b), (QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Matrícula"), "Tara",
                                       "Client", "Produc", "Transp"}));
    const int anchos[] = {120, 64, 52, 48, 48, 48};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(b->Grid->columnWidth(c), anchos[c]) << c;
    // code order: "007" first; its customer 12, and AUTO0001's customer 0 shows nothing
    EXPECT_EQ(b->Modelo()->text(0, 1), QStringLiteral("NORM-007"));
    EXPECT_EQ(b->Modelo()->text(0, 3), QStringLiteral("000012"));
    EXPECT_EQ(b->Modelo()->text(1, 3), QString());
    EXPECT_EQ(b->Modelo()->text(0, 2), QStringLiteral("12,500"));

    b->Ordenes[1]->click(); // by plate, as typed
    EXPECT_EQ(b->Modelo()->key(0).toString(), QStringLiteral("AUTO0001"));
    EXPECT_EQ(b->Lista().CodigoActual().toString(), QStringLiteral("007"))
        << "the same vehicle stays current";
    saveScreenshot(b, QStringLiteral("brwveh"));
}

TEST_F(BrwVehTest, TheChildOfARowComesForwardWhateverItIs) {
    BrwVeh* b = abrir();
    b->VerActual();
    ASSERT_EQ(visores.size(), 1);
    EXPECT_EQ(visores[0]->tipo, 11);
    EXPECT_EQ(visores[0]->codigo.toString(), QStringLiteral("007"));
    EXPECT_EQ(visores[0]->nombre, QStringLiteral("1234-BCD"));
    b->Grid->setFocus();
    QTest::keyClick(b->Grid, Qt::Key_F2);
    EXPECT_EQ(visores[0]->traido, 1);
    EXPECT_EQ(b->Editores().Cuenta(), 1) << "no editor opened";

    QTest::keyClicks(b->Buscon, QStringLiteral("AUTO"));
    b->EditarActual();
    ASSERT_EQ(b->Editores().Cuenta(), 2);
    auto* ed = dynamic_cast<EditorPrueba*>(b->Editores().Ultimo());
    EXPECT_EQ(ed->codigo.toString(), QStringLiteral("AUTO0001"));
    EXPECT_EQ(ed->pos(), visores[0]->pos() + QPoint(16, 16));
    b->VerActual();
    EXPECT_EQ(ed->traido, 1);
    EXPECT_EQ(visores.size(), 1);
    EXPECT_EQ(mensajes.count(), 0);

    // a child that closes leaves the list; the rest close with the form
    b->Buscon->setFocus();
    ed->close();
    EXPECT_EQ(b->Editores().Cuenta(), 1);
    EXPECT_EQ(b->focusWidget(), b->Grid) << "the browse form takes the focus back";
    b->close();
    borrarCerradas();
    EXPECT_FALSE(visores[0]);
    EXPECT_TRUE(panel->isEnabled());
}

} // namespace
