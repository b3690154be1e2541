// The column dialogs of the weighings and transit lists, offscreen, writing a real INI file.
#include "setup/fixture.h"
#include "setup/forms/cfgrevis.h"
#include "startup/almacenini.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// Sets up the running settings, opens a column dialog on them and compares the stored column list
// before and after a button is pressed. The settings must be in place before the dialog is built,
// because its ticks, enabled boxes and captions are checked straight after construction. Leaving
// by the close box must keep the list as it was.
class CfgRevisTest : public AjustesTest {};

TEST_F(CfgRevisTest, AClientColumnOutOfUseOpensOffAndAcceptDropsIt) {
    General().UsoCliente = 0;
    General().PesadasVisible = QList<double>{0, 10};
    General().NombreAuxSingular[1] = "Origen";
    // Column 10 is in the stored list, yet with UsoCliente at 0 its box opens unticked and
    // disabled, so Accept turns {0, 10} into {0}.
    cfgRevis d;
    EXPECT_FALSE(d.VerT[10]->isChecked());
    EXPECT_FALSE(d.VerT[10]->isEnabled());
    EXPECT_FALSE(d.VerT[11]->isEnabled());
    EXPECT_EQ(d.VerT[18]->text(), "Códig&o Origen");
    EXPECT_EQ(d.VerT[19]->text(), "Nombr&e Origen");
    EXPECT_EQ(General().PesadasVisible, (QList<double>{0, 10})); // only Accept changes it
    saveScreenshot(&d, QStringLiteral("cfgrevis"));
    QTest::mouseClick(d.Aceptar, Qt::LeftButton);
    EXPECT_EQ(General().PesadasVisible, (QList<double>{0}));
    EXPECT_TRUE(dir.read(AlmacenIni::RutaFicheroPrincipal().section('/', -1)).contains("PesadasVisible"));
}

TEST_F(CfgRevisTest, TransitsVerStoresAsAcceptAndTheCloseBoxWritesNothing) {
    General().UsoMatricula = 0;
    General().NombreAuxSingular[1] = "Origen";
    General().TransitoVisible = QStringList{"1", "2"};
    {
        cfgtrans d;
        EXPECT_FALSE(d.VerT[1]->isChecked());
        EXPECT_FALSE(d.VerT[1]->isEnabled());
        EXPECT_EQ(d.VerT[10]->text(), "Cód&igo Origen");
        EXPECT_EQ(d.VerT[11]->text(), "Nombr&e Origen");
        d.show();
        d.close();
        EXPECT_EQ(d.Resultado(), 0);
        EXPECT_EQ(General().TransitoVisible, (QStringList{"1", "2"}));
    }
    // A fresh dialog on the untouched list {1, 2}: 1 falls out because UsoMatricula is 0 and 24 is
    // ticked by hand, which leaves {2, 24}.
    cfgtrans d;
    d.VerT[24]->setChecked(true);
    QTest::mouseClick(d.Ver, Qt::LeftButton);
    EXPECT_EQ(d.Resultado(), 2);
    EXPECT_EQ(General().TransitoVisible, (QStringList{"2", "24"}));
}
