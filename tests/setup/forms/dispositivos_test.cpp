// The line, printer and remote-display dialogs, offscreen, on the records of a program folder.
#include "../fixture.h"
#include "compat/ports/portmap.h"
#include "setup/edicioncanal.h"
#include "setup/forms/editcom.h"
#include "setup/forms/editimp.h"
#include "setup/forms/editrep.h"
#include "startup/configcanales.h"
#include "startup/mapapuertos.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Fills the in-memory records for lines, printers and remote displays, opens the matching dialog
// on one of them by its zero-based index, works its widgets and compares the record afterwards.
// Accept has to write the record back and Cancel has to leave it alone, while an incomplete choice
// keeps the dialog open. The fixture supplies a fixed list of system ports and a small printer
// file, so that the expected entries do not depend on the machine. Dialogs are shown before
// visibility is checked, because Qt reports the children of a hidden window as not visible.
class DialogosDispositivoTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        EdicionCanal::setFuentePuertosSistema([] {
            return QStringList{"/dev/pts/90", "/dev/pts/91", "/dev/ttyS0"};
        });
        // The section names are the printer types the dialogs offer, in this order. The one
        // starting with #TC# is there to be left out: neither printer test finds it in the list.
        escribir("IMPRIM.CFG", "[Genérica]\r\nLongitud= 40\r\n[Térmica]\r\nLongitud= 32\r\n[#TC#Genérica]\r\n"
                               "[Epson TM]\r\nLongitud= 42\r\n");
    }
    void TearDown() override {
        // The port source is set through a static call and outlives the fixture object, so it must
        // be put back for later tests.
        EdicionCanal::setFuentePuertosSistema(nullptr);
        AjustesTest::TearDown();
    }
    static QStringList entradas(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
};

TEST_F(DialogosDispositivoTest, LineOpensOnItsSerialSettingsAndStoresThemBack) {
    CfgCanales()[0] = {};
    // Parametros reads as baud rate, parity, data bits and stop bits, so 4800,E,7,2 must open as
    // 4800, Even, 7 and 2.
    CfgCanales()[0].UsoCanal = 1;
    CfgCanales()[0].Puerto = 2;
    CfgCanales()[0].Parametros = "4800,E,7,2";
    CfgCanales()[0].PortRemoto = "0";
    const CfgCanal antes = CfgCanales()[0];
    editcom d;
    d.NumCanal(0);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Parámetros de canal");
    EXPECT_EQ(d.lblCanal->text(), "1");
    EXPECT_EQ(d.Baud->currentText(), EdicionCanal::TextosBaudios().at(5));
    EXPECT_EQ(d.Pari->currentText(), "Even");
    EXPECT_EQ(d.datab->currentText(), "7");
    EXPECT_EQ(d.StBt->currentText(), "2");
    // COM2 has no entry of its own here and falls to /dev/ttyS1. The fixture's port list does not
    // include that device, hence the missing mark.
    EXPECT_EQ(d.txPuer->currentText(), "COM2  /dev/ttyS1  (no existe)");
    EXPECT_TRUE(d.frPuer->isVisible());
    EXPECT_TRUE(d.frparm->isVisible());
    EXPECT_FALSE(d.frTCP->isVisible());
    saveScreenshot(&d, "editcom_rs232");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Compares the whole record, so accepting without touching anything must not alter a single
    // compared field.
    EXPECT_EQ(CfgCanales()[0], antes);
}

TEST_F(DialogosDispositivoTest, RemoteComPortOfAnIpLineShowsTheSerialGroup) {
    CfgCanales()[1] = {};
    CfgCanales()[1].UsoCanal = 3;
    CfgCanales()[1].Parametros = "9600,N,8,1";
    CfgCanales()[1].Direccion = 4;
    CfgCanales()[1].HostRemoto = "servidor";
    CfgCanales()[1].PortRemoto = "0";
    editcom d;
    d.NumCanal(1);
    d.show();
    EXPECT_FALSE(d.frparm->isVisible());
    EXPECT_TRUE(d.frTCP->isVisible());
    EXPECT_FALSE(d.frPuer->isVisible());
    // A stored remote port of "0" is shown as an empty field, and the empty field goes back as "0"
    // on Accept.
    EXPECT_EQ(d.txPort->text(), "");
    // The window shrinks to what is shown: it ends 32 pixels below the TCP group, with no gap left
    // for the hidden ones.
    EXPECT_EQ(d.height(), d.frTCP->y() + d.frTCP->height() + 32);

    // The field refuses the letter and keeps the 2; giving a remote COM number is what brings up
    // the serial group.
    QTest::keyClicks(d.txCan, "x2");
    EXPECT_EQ(d.txCan->text(), "2");
    EXPECT_TRUE(d.frparm->isVisible());
    // the kind away and back: the stored remote port rules until the field is edited again
    d.UsoCan->setCurrentIndex(1);
    d.UsoCan->setCurrentIndex(3);
    EXPECT_FALSE(d.frparm->isVisible());
    // The serial group is hidden at this point, yet its values are still stored: the parity goes
    // from N to E in the parameters checked below.
    d.Pari->setCurrentIndex(2);
    saveScreenshot(&d, "editcom_ip232");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgCanales()[1].CanalRemoto, 2);
    EXPECT_EQ(CfgCanales()[1].Puerto, 2);
    EXPECT_EQ(CfgCanales()[1].Parametros, "9600,E,8,1");
    EXPECT_EQ(CfgCanales()[1].PortRemoto, "0");
}

TEST_F(DialogosDispositivoTest, KindsFourAndFiveShowOnlyWhatTheyUse) {
    CfgCanales()[2] = {};
    CfgCanales()[2].UsoCanal = 5;
    // For kind 5 the same Parametros field holds the text of the DDE link instead of serial
    // settings. The baud list cannot take a value from it and opens at position 6.
    CfgCanales()[2].Parametros = "Excel|Hoja1|F1C1";
    editcom d;
    d.NumCanal(2);
    d.show();
    EXPECT_TRUE(d.frDDE->isVisible());
    EXPECT_FALSE(d.frparm->isVisible());
    EXPECT_FALSE(d.myadd->isVisible());
    EXPECT_EQ(d.txDDE->text(), "Excel|Hoja1|F1C1");
    EXPECT_EQ(d.Baud->currentIndex(), 6);
    // Kind 4 needs none of these groups; the object name in the failure message tells which one
    // stayed visible.
    d.UsoCan->setCurrentIndex(4);
    for (QWidget* w : std::initializer_list<QWidget*>{d.frDDE, d.frparm, d.frTCP, d.frPuer, d.myadd})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    d.UsoCan->setCurrentIndex(5);
    // The blanks around Item are deliberate: the text must be stored exactly as typed, without
    // trimming.
    d.txDDE->setText("App|Tema| Item ");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(CfgCanales()[2].Parametros, "App|Tema| Item ");
    EXPECT_EQ(CfgCanales()[2].Puerto, 3);
}

TEST_F(DialogosDispositivoTest, PortOutOfRangeKeepsTheDialogOpenWithItsMessage) {
    // The two values just outside the accepted range of 1 to 16. Neither matches an entry, so the
    // port list opens with nothing selected.
    for (int16_t puerto : {int16_t(0), int16_t(17)}) {
        CfgCanales()[0] = {};
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Puerto = puerto;
        CfgCanales()[0].Parametros = "9600,N,8,1";
        const CfgCanal antes = CfgCanales()[0];
        editcom d;
        d.NumCanal(0);
        d.show();
        EXPECT_EQ(d.txPuer->currentIndex(), -1);
        QTest::mouseClick(d.Acepto, Qt::LeftButton);
        // Accept is refused: the dialog stays up with its warning and the record is unchanged, and
        // Cancel afterwards must leave it unchanged too.
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.avPuerto->isVisible());
        EXPECT_EQ(d.avPuerto->text(), "Elija un puerto COM del 1 al 16");
        EXPECT_EQ(CfgCanales()[0], antes);
        if (puerto == 17) saveScreenshot(&d, "editcom_sin_puerto");
        QTest::mouseClick(d.Cancelo, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(CfgCanales()[0], antes);
    }
}

TEST_F(DialogosDispositivoTest, PointingAPortAtAnotherDeviceChangesTheMapInMemoryOnAccept) {
    PuertosSerie() = {{3, "/dev/pts/90"}};
    // Empties the map the ports layer works with, so that the check on COM2 further down sees its
    // default device and not one left by another test.
    ports::PortMap::clearSerialDevices();
    CfgCanales()[0] = {};
    CfgCanales()[0].UsoCanal = 1;
    CfgCanales()[0].Puerto = 2;
    CfgCanales()[0].Parametros = "9600,N,8,1";
    editcom d;
    d.NumCanal(0);
    d.show();
    EXPECT_EQ(d.txPuer->itemText(2), "COM3  /dev/pts/90");
    // The current device of COM2 comes first even though the system list lacks it; the three
    // system devices follow in their own order.
    EXPECT_EQ(entradas(d.lstDispositivos),
              QStringList({"/dev/ttyS1", "/dev/pts/90", "/dev/pts/91", "/dev/ttyS0"}));
    d.lstDispositivos->setCurrentIndex(2);
    // Qt emits activated when the user picks an entry, not when code calls setCurrentIndex, so the
    // signal is raised by hand.
    Q_EMIT d.lstDispositivos->activated(2);
    EXPECT_EQ(d.txPuer->currentText(), "COM2  /dev/pts/91");
    EXPECT_EQ(PuertosSerie(), (QMap<int, QString>{{3, "/dev/pts/90"}})); // not before Accept
    saveScreenshot(&d, "editcom_puertos");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    // COM2 gains an entry and the one for COM3 survives. The ports layer still answers with the
    // old device and no INI file appears, so Accept here changes just the map in memory.
    EXPECT_EQ(PuertosSerie(), (QMap<int, QString>{{2, "/dev/pts/91"}, {3, "/dev/pts/90"}}));
    EXPECT_EQ(ports::PortMap::serialDevice(2), "/dev/ttyS1"); // the diagram applies it
    EXPECT_FALSE(dir.exists("Mirvex.INI"));

    // Cancel drops the change
    editcom otro;
    otro.NumCanal(0);
    otro.show();
    // Looked up by text, since the order of the list depends on the device COM2 points to, which
    // has just changed.
    otro.lstDispositivos->setCurrentIndex(otro.lstDispositivos->findText("/dev/ttyS0"));
    Q_EMIT otro.lstDispositivos->activated(otro.lstDispositivos->currentIndex());
    QTest::mouseClick(otro.Cancelo, Qt::LeftButton);
    EXPECT_EQ(PuertosSerie(), (QMap<int, QString>{{2, "/dev/pts/91"}, {3, "/dev/pts/90"}}));
}

TEST_F(DialogosDispositivoTest, PrinterOnAnRs485LineEditsItsAddress) {
    CfgCanales()[0].UsoCanal = 0;
    CfgImpresoras().assign(1, CfgImpresora{});
    CfgImpresoras()[0].Tipo = "Epson TM";
    CfgImpresoras()[0].Direccion = 3;
    EditImp d;
    int16_t x = 0;
    d.LaImpre(x);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Propiedades de Impresora");
    EXPECT_EQ(d.LblNum->text(), "1");
    EXPECT_EQ(d.lblCan->text(), "1");
    EXPECT_TRUE(d.Addr->isVisible());
    EXPECT_EQ(d.Addr->text(), "3");
    EXPECT_FALSE(d.lblColg->isVisible());
    // Térmica is in the printer file but is not offered here; the next test finds it once the
    // printer hangs from an indicator.
    EXPECT_EQ(entradas(d.Tipo), QStringList({"Genérica", "Epson TM"}));
    EXPECT_EQ(d.Tipo->currentText(), "Epson TM");
    saveScreenshot(&d, "editimp_rs485");
    // Selecting first makes the typed 7 replace the 3 instead of being added to it; the letter is
    // refused.
    d.Addr->selectAll();
    QTest::keyClicks(d.Addr, "7a");
    EXPECT_EQ(d.Addr->text(), "7");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(CfgImpresoras()[0].Direccion, 7);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Epson TM");
}

TEST_F(DialogosDispositivoTest, HostedPrinterShowsItsIndicatorAndTheThermalType) {
    CfgIndicadores().assign(2, CfgIndicador{});
    CfgIndicadores()[1].Modelo = 1; // prints on the indicator's own output
    CfgImpresoras().assign(1, CfgImpresora{});
    // A zero-based index, so the dialog shows it as indicator #2. The address is hidden for such a
    // printer.
    CfgImpresoras()[0].Indicador = 1;
    CfgImpresoras()[0].Direccion = 9;
    CfgImpresoras()[0].Tipo = "Térmica";
    EditImp d;
    int16_t x = 0;
    d.LaImpre(x);
    d.show();
    EXPECT_EQ(d.lblColg->text(), "Por indicador #2");
    EXPECT_FALSE(d.Addr->isVisible());
    EXPECT_TRUE(d.Tipo->isVisible());
    EXPECT_EQ(entradas(d.Tipo), QStringList({"Genérica", "Térmica", "Epson TM"}));
    saveScreenshot(&d, "editimp_indicador");
    // Changes the type before cancelling, so the checks below prove that the choice is dropped.
    d.Tipo->setCurrentIndex(0);
    QTest::mouseClick(d.Cancelo, Qt::LeftButton);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Térmica");
    EXPECT_EQ(CfgImpresoras()[0].Direccion, 9);

    CfgIndicadores()[1].Modelo = 15; // a terminal that prints on its own thermal printer
    EditImp t;
    t.LaImpre(x);
    t.show();
    EXPECT_FALSE(t.Tipo->isVisible());
    EXPECT_FALSE(t.Label3->isVisible());
    // Accepting with the type and address fields hidden must keep the stored values, not overwrite
    // them with what the hidden widgets hold.
    QTest::mouseClick(t.Acepto, Qt::LeftButton);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Térmica");
    EXPECT_EQ(CfgImpresoras()[0].Direccion, 9);
}

TEST_F(DialogosDispositivoTest, RemoteDisplayEditsTypeAndAddress) {
    CfgRepetidores().assign(3, CfgRepetidor{});
    CfgRepetidores()[2].Tipo = "DIBAL RD-3";
    CfgRepetidores()[2].Direccion = 5;
    EditRep d;
    int16_t ix = 2;
    d.ElRepe(ix);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Propiedades de Repetidor");
    EXPECT_EQ(d.LblNum->text(), "3");
    EXPECT_EQ(d.lstTipos->currentText(), "DIBAL RD-3");
    EXPECT_EQ(d.txAddr->text(), "5");
    saveScreenshot(&d, "editrep");
    // Changes the type alone; the address of 5 must come back from its field untouched.
    d.lstTipos->setCurrentIndex(d.lstTipos->findText("SHS - 5312"));
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgRepetidores()[2].Tipo, "SHS - 5312");
    EXPECT_EQ(CfgRepetidores()[2].Direccion, 5);
}

TEST_F(DialogosDispositivoTest, NewRemoteDisplayWaitsForAType) {
    CfgRepetidores().assign(1, CfgRepetidor{});
    EditRep d;
    int16_t ix = 0;
    d.ElRepe(ix);
    d.show();
    // An empty record has no type to select, and its address of 0 is shown as an empty field.
    EXPECT_EQ(d.lstTipos->currentIndex(), -1);
    EXPECT_EQ(d.txAddr->text(), "");
    QTest::keyClicks(d.txAddr, "a4b");
    EXPECT_EQ(d.txAddr->text(), "4");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.avTipo->text(), "Elija el tipo de repetidor");
    // The typed address of 4 must not reach the record either: a refused Accept stores nothing,
    // not even the valid part.
    EXPECT_EQ(CfgRepetidores()[0], CfgRepetidor{});
    saveScreenshot(&d, "editrep_sin_tipo");
    d.lstTipos->setCurrentIndex(0);
    // An empty address is allowed, unlike an empty type, and is stored as 0.
    d.txAddr->clear();
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(CfgRepetidores()[0].Tipo, "Sensocar REP/xxx");
    EXPECT_EQ(CfgRepetidores()[0].Direccion, 0);
}

} // namespace

// A COM number mapped to a pseudo-terminal that the system lists nowhere: offered among the
// devices while it is there, shown as missing once it is gone.
TEST_F(DialogosDispositivoTest, ListsAMappedPseudoTerminalAndMarksItMissingWhenGone) {
    EdicionCanal::setFuentePuertosSistema(nullptr); // the station's own list
    const QMap<int, QString> mapaAntes = PuertosSerie();
    // The pseudo-terminal exists while this master side is open, which lets the test make a device
    // appear and vanish at will. O_NOCTTY keeps it from becoming the controlling terminal of the
    // test process.
    const int maestro = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(maestro, 0);
    ASSERT_EQ(grantpt(maestro), 0);
    ASSERT_EQ(unlockpt(maestro), 0);
    // ptsname may return a static buffer, so the name is copied at once. It is needed again after
    // the master is closed.
    const QString pty = QString::fromLocal8Bit(ptsname(maestro));
    PuertosSerie() = {{3, pty}};
    CfgCanales()[0] = {};
    CfgCanales()[0].UsoCanal = 1;
    CfgCanales()[0].Puerto = 3;
    {
        editcom d;
        d.NumCanal(0);
        d.show();
        // No missing mark yet: the device is there, and it must be both offered in the device list
        // and selected in it.
        EXPECT_EQ(d.txPuer->currentText(), QStringLiteral("COM3  ") + pty);
        QStringList dispositivos;
        for (int i = 0; i < d.lstDispositivos->count(); ++i)
            dispositivos << d.lstDispositivos->itemText(i);
        EXPECT_TRUE(dispositivos.contains(pty)) << dispositivos.join(' ').toStdString();
        EXPECT_EQ(d.lstDispositivos->currentText(), pty);
    }
    ::close(maestro);
    {
        // A new dialog with the same map, opened after the master was closed: the entry is still
        // shown, now with the missing mark.
        editcom d;
        d.NumCanal(0);
        d.show();
        EXPECT_EQ(d.txPuer->currentText(), QStringLiteral("COM3  ") + pty + QStringLiteral("  (no existe)"));
    }
    // The map is shared state outside the fixture object, so the one found at the start goes back.
    PuertosSerie() = mapaAntes;
}
