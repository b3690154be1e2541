// The platform dialog, offscreen, on a program folder with masks and a list of two printers.
#include "../fixture.h"
#include "compat/trebuc/temporizador.h"
#include "devices/reservadispositivos.h"
#include "setup/edicionplataforma.h"
#include "setup/forms/ediplata.h"
#include "startup/configplataformas.h"
#include "startup/configregistros.h"
#include "startup/general.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using trebuc::Variant;

namespace {

// Fills the global settings with one platform, one line printer, one manoeuvre system and three
// indicators, then drives the platform dialog with clicks as a technician would. LaPlata(0) loads
// the record into the controls, and the tests check both the controls and what Accept or Cancel
// leaves in CfgPlataformas()[0]. The settings, the printer list and the default printer are shared
// by the whole program, so SetUp rebuilds them for each test and TearDown gives the printer hooks
// back.
class EdiPlataTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        reloj.install();
        setListaImpresorasSistema([] { return QStringList{"Oficina", "PDF"}; });
        // The default is the second name in the list, so a box that opens on PDF has followed the
        // default and not simply taken the first entry.
        ReservaDispositivos::setImpresoraPredeterminada([] { return QStringLiteral("PDF"); });
        // Two kinds of mask: WORD points to a Word document, lower is plain text. The line printer
        // test needs one that must be refused and one that must pass.
        escribir("WORD.MSK", "<WORD=ticket.docx>\r\n");
        escribir("lower.msk", "Ticket @01\r\n");
        CfgCanales()[1].UsoCanal = 0;
        CfgIndicadores().assign(3, CfgIndicador{});
        for (int16_t i = 0; i < 3; ++i)
            CfgIndicadores()[i].Modelo = 1;
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Tipo = "Genérica";
        // Channel 1 counts from zero and appears as COM2 in the printer's list entry.
        CfgImpresoras()[0].Canal = 1;
        CfgImpresoras()[0].Direccion = 5;
        CfgManiobras().assign(1, CfgManiobra{});
        CfgManiobras()[0].Tipo = "Semáforo";
        CfgManiobras()[0].Paralelo = true;
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataforma& p = CfgPlataformas()[0];
        p.UsadaPara = 7;
        // The two entry cells disagree on purpose, printer 0 against empty. The dialog opens the
        // entry box on "(Ninguna)" and Accept then empties both cells.
        p.ImprTicket[1][1] = Variant(int16_t(0));
        p.ImprTicket[1][2] = Variant();
        // No printer sits at position 5 of a list of two, so this slot has to fall back on the
        // default printer.
        p.ImprTicket[2][1] = Variant("W5");
        p.ImprTicket[2][2] = Variant("Oficina");
        p.MaskTicket[2][1] = "WORD";
        p.SumaPesos = ListaIndicadores::lista({0});
        p.Division = 20;
    }
    // The hooks outlive the fixture object, so they are cleared here; otherwise a later test would
    // still get this list and this default.
    void TearDown() override {
        setListaImpresorasSistema(nullptr);
        ReservaDispositivos::setImpresoraPredeterminada(nullptr);
        AjustesTest::TearDown();
    }
    static QStringList entradas(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Tabs are found by the key in their data, not by title or position. An unknown key changes
    // nothing and reports nothing. Tests switch page before asking isVisible(), since a control on
    // a hidden page answers false whatever its own state.
    void pagina(EdiPlata& d, const char* clave) {
        for (int i = 0; i < d.TabStrip->count(); ++i)
            if (d.TabStrip->tabData(i).toString() == QLatin1String(clave)) d.TabStrip->setCurrentIndex(i);
    }

    // The card swap runs on a timer, and advancing this clock plays it through without real
    // waiting.
    VirtualClock reloj;
};

// Loads the record, looks at each page and accepts with no edits, so the differences in the stored
// record come from the dialog's own normalising.
TEST_F(EdiPlataTest, OpensEachSlotOnItsPrinter) {
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Propiedades de una Plataforma");
    EXPECT_EQ(d.LblNum->text(), "1");
    EXPECT_EQ(entradas(d.ImEn), QStringList({"(Ninguna)", "#1 -Genérica-  (COM2 Dir.5)", "Windows"}));
    EXPECT_EQ(d.ImEn->currentIndex(), 0);
    EXPECT_EQ(d.ImSa[0]->currentText(), "Windows");
    EXPECT_EQ(d.WnSa[0]->currentText(), "PDF");
    EXPECT_EQ(d.WnSa[1]->currentText(), "Oficina");
    EXPECT_EQ(d.MskDS[0]->currentText(), "WORD");
    EXPECT_EQ(d.sumPes->count(), 1);
    EXPECT_EQ(d.InDispo->count(), 3);
    // With UsadaPara at 7 all three uses are ticked, and both of these frames stay disabled until
    // a use is unticked.
    EXPECT_FALSE(d.frImpr2->isEnabled());
    EXPECT_FALSE(d.frImpr3->isEnabled());
    EXPECT_EQ(entradas(d.lstManio), QStringList({"(Ninguna)", "#1 -Semáforo-  (LPT1:)"}));
    for (const char* k : {"ind", "imp", "man", "rep"}) {
        pagina(d, k);
        saveScreenshot(&d, QStringLiteral("ediplata_%1").arg(QLatin1String(k)));
    }
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const CfgPlataforma& p = CfgPlataformas()[0];
    EXPECT_TRUE(p.ImprTicket[1][1].isEmpty());
    EXPECT_TRUE(p.ImprTicket[1][2].isEmpty());
    // W5 went in and W0 comes out: the slot shown on the default printer is stored in its default
    // form, while a printer chosen by name keeps its name.
    EXPECT_EQ(p.ImprTicket[2][1], Variant("W0"));
    EXPECT_EQ(p.ImprTicket[2][2], Variant("Oficina"));
    EXPECT_EQ(p.Division, 20);
}

TEST_F(EdiPlataTest, ALinePrinterTakesNoWordMask) {
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    pagina(d, "imp");
    // Row 0 is "(Ninguna)", so row 1 is printer 0 of CfgPrinters' list, and it is that 0 which
    // Accept stores below.
    d.ImEn->setCurrentIndex(1);
    EXPECT_EQ(entradas(d.MskDE), QStringList({"lower"}));
    EXPECT_EQ(d.MskDE->currentText(), "");
    EXPECT_FALSE(d.WnEn->isVisible());
    // The list no longer offers WORD, but the box is editable and the name can still be typed.
    // Accept therefore has to check the text itself.
    d.MskDE->setEditText("WORD");
    // A copy, not a reference: a reference would follow any change and the comparison below could
    // never fail.
    const CfgPlataforma antes = CfgPlataformas()[0];
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.avMskDE->isVisible());
    EXPECT_EQ(CfgPlataformas()[0], antes);
    saveScreenshot(&d, "ediplata_mascara_word");

    d.MskDE->setEditText("lower");
    d.ImSa[1]->setCurrentIndex(1); // a line printer with an empty exit mask passes
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[1][1], Variant(int16_t(0)));
    EXPECT_EQ(CfgPlataformas()[0].MaskTicket[1][2], "lower");
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[2][2], Variant(int16_t(0)));
    EXPECT_EQ(CfgPlataformas()[0].MaskTicket[2][2], "");
}

// One long session on a single dialog. Later steps build on earlier ones, and the final record is
// the sum of them all, so moving a step changes the values expected at the end.
TEST_F(EdiPlataTest, ListsOptionsManoeuvreAndUdp) {
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    d.InDispo->setCurrentRow(2);
    // The same indicator is added twice, giving 0, 2, 2; duplicates are allowed in the sum.
    QTest::mouseClick(d.Agregar, Qt::LeftButton);
    QTest::mouseClick(d.Agregar, Qt::LeftButton);
    ASSERT_EQ(d.sumPes->count(), 3);
    // With nothing selected Suprimir must not fall back on the current row. With row 2 current it
    // removes the last entry, and the row before it becomes current.
    d.sumPes->clearSelection();
    QTest::mouseClick(d.Suprimir, Qt::LeftButton);
    EXPECT_EQ(d.sumPes->count(), 3);
    EXPECT_EQ(d.sumPes->currentRow(), 0);
    d.sumPes->setCurrentRow(2);
    QTest::mouseClick(d.Suprimir, Qt::LeftButton);
    EXPECT_EQ(d.sumPes->count(), 2);
    EXPECT_EQ(d.sumPes->currentRow(), 1);

    d.UsoEnSal->setChecked(false);
    EXPECT_TRUE(d.frImpr3->isEnabled());
    d.UsoEnBru->setChecked(false);
    EXPECT_TRUE(d.frImpr2->isEnabled());
    // Ticking UsoEnBru again has to clear this option, which was ticked while that use was off.
    d.ckRegSola->setChecked(true);
    d.UsoEnBru->setChecked(true);
    EXPECT_FALSE(d.ckRegSola->isChecked());

    pagina(d, "man");
    d.ckMan[8 * 2 + 1]->setChecked(true); // no system chosen: nothing stored
    EXPECT_FALSE(d.frbits->isVisible());

    pagina(d, "ind");
    QTest::mouseClick(d.opRxUDP, Qt::LeftButton);
    EXPECT_TRUE(d.frOpRx->isVisible());
    QTest::mouseClick(d.opTxUdp, Qt::LeftButton);
    EXPECT_FALSE(d.opRxUDP->isChecked());
    EXPECT_TRUE(d.frOpTx->isVisible());
    EXPECT_FALSE(d.frOpRx->isVisible());
    // The semicolon is the error, as host and port are joined by a colon. Accept stays open with
    // the warning shown on the indicators page.
    d.txHostTx->setText("bascula2;9000");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.avHostTx->isVisible());
    EXPECT_EQ(d.TabStrip->tabData(d.TabStrip->currentIndex()).toString(), "ind");
    saveScreenshot(&d, "ediplata_udp");
    d.txHostTx->setText("bascula2:9000");

    pagina(d, "man");
    d.lstManio->setCurrentIndex(1);
    EXPECT_TRUE(d.frbits->isVisible());
    // Boxes are numbered eight to a group: 8 * 5 + 7 is bit 7 of group 5, stored as 128. The
    // earlier 8 * 2 + 1 is bit 1 of group 2, stored as 2; that tick was kept while no system was
    // chosen.
    d.ckMan[8 * 5 + 7]->setChecked(true);
    saveScreenshot(&d, "ediplata_man_salidas");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const CfgPlataforma& p = CfgPlataformas()[0];
    EXPECT_EQ(p.SumaPesos, ListaIndicadores::lista({0, 2}));
    // Only UsoEnSal ended up unticked, and its bit is worth 1, so 7 becomes 6.
    EXPECT_EQ(p.UsadaPara, 6);
    // Row 1 of the list less the "(Ninguna)" row gives system 0.
    EXPECT_EQ(p.SalidaManiobra, 0);
    EXPECT_EQ(p.EstadosManiobra, (QList<int32_t>{0, 0, 2, 0, 0, 128}));
    EXPECT_EQ(p.DestinoTxUDP, "bascula2:9000");
    EXPECT_EQ(p.PuertoRxUDP, 0);
}

// Touches uses, printer, sum, manoeuvre and UDP before cancelling, so a control that wrote
// straight into the record would show up in the comparison.
TEST_F(EdiPlataTest, CancelLeavesTheRecordAsItWas) {
    const CfgPlataforma antes = CfgPlataformas()[0];
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    d.UsoEnTar->setChecked(false);
    d.ImEn->setCurrentIndex(2);
    d.InDispo->setCurrentRow(1);
    QTest::mouseClick(d.Agregar, Qt::LeftButton);
    d.lstManio->setCurrentIndex(1);
    QTest::mouseClick(d.opRxUDP, Qt::LeftButton);
    d.txPortRx->setText("9000");
    QTest::mouseClick(d.Cancelo, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(CfgPlataformas()[0], antes);
}

TEST_F(EdiPlataTest, TheCardBehindComesForward) {
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    pagina(d, "imp");
    // Places and colours are read before the click, because the swap is judged by each card ending
    // exactly where the other began.
    const QPoint delante = d.frSa[0]->pos(), detras = d.frSa[1]->pos();
    const int xCa = d.imCa->x(), xFa = d.imFa->x();
    const QColor colorDelante = d.frSa[0]->palette().color(QPalette::Window);
    QTest::mouseClick(d.frSa[0], Qt::LeftButton); // the front card: nothing
    EXPECT_FALSE(d.Tim->Activo());
    QTest::mouseClick(d.lbSa[1], Qt::LeftButton);
    EXPECT_TRUE(d.Tim->Activo());
    // Both cards are disabled while they move and enabled again once the timer stops.
    EXPECT_FALSE(d.frSa[0]->isEnabled());
    EXPECT_FALSE(d.frSa[1]->isEnabled());
    // Two hundred timer intervals are ample for the movement to finish, and the timer must have
    // stopped itself by then.
    reloj.advance(EdiPlata::kIntervaloTim * 200);
    EXPECT_FALSE(d.Tim->Activo());
    EXPECT_EQ(d.CartaDelante(), 1);
    EXPECT_EQ(d.frSa[1]->pos(), delante);
    EXPECT_EQ(d.frSa[0]->pos(), detras);
    EXPECT_EQ(d.frSa[1]->palette().color(QPalette::Window), colorDelante);
    EXPECT_NE(d.frSa[0]->palette().color(QPalette::Window), colorDelante);
    EXPECT_TRUE(d.frSa[0]->isEnabled());
    EXPECT_TRUE(d.frSa[1]->isEnabled());
    // The two pictures change places as well, and imCa now belongs to the card in front.
    EXPECT_EQ(d.imCa->parentWidget(), d.frSa[1]);
    EXPECT_EQ(d.imCa->x(), xFa);
    EXPECT_EQ(d.imFa->x(), xCa);
    saveScreenshot(&d, "ediplata_carta_entrada");
}

} // namespace

TEST_F(EdiPlataTest, APrinterThisStationDoesNotListNowKeepsItsSlot) {
    struct Caso {
        const char* que;
        QStringList sistema;
    } casos[] = {{"others listed", {"Oficina", "PDF"}}, {"no printer listed at all", {}}};
    for (const Caso& c : casos) {
        // The hook keeps a reference to the case, which is valid because the array outlives the
        // loop and the hook is replaced after it.
        setListaImpresorasSistema([&c] { return c.sistema; });
        CfgPlataforma& p = CfgPlataformas()[0];
        p.ImprTicket[1][1] = p.ImprTicket[1][2] = Variant("Almacén");
        // W0 and two equal entry cells are forms that Accept writes back unchanged. W5 or
        // differing cells would be normalised and break the comparison with the copy.
        p.ImprTicket[2][1] = Variant("W0");
        p.ImprTicket[2][2] = Variant("Etiquetas");
        p.MaskTicket[2][1] = "";
        const CfgPlataforma antes = p;

        EdiPlata d;
        d.LaPlata(0);
        d.show();
        EXPECT_EQ(d.ImEn->currentText(), "Windows") << c.que;
        EXPECT_EQ(d.WnEn->currentText(), "Almacén (no encontrada en este puesto)") << c.que;
        EXPECT_EQ(d.WnSa[1]->currentText(), "Etiquetas (no encontrada en este puesto)") << c.que;
        // The missing printer is added after the listed ones with a note in its text. The note is
        // for display; the stored name stays bare.
        EXPECT_EQ(entradas(d.WnSa[1]), c.sistema + QStringList{"Etiquetas (no encontrada en este puesto)"})
            << c.que;
        QTest::mouseClick(d.Acepto, Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted) << c.que;
        EXPECT_EQ(CfgPlataformas()[0], antes) << c.que;
    }

    // only the technician's choice changes it
    setListaImpresorasSistema([] { return QStringList{"Oficina", "PDF"}; });
    // The record still holds Almacén and Etiquetas from the last pass. Changing one exit slot must
    // leave the missing entry printer alone.
    EdiPlata d;
    d.LaPlata(0);
    d.show();
    d.WnSa[1]->setCurrentIndex(0);
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[2][2], Variant("Oficina"));
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[1][1], Variant("Almacén"));
}

// Choosing the PDF printer asks for its folder; the choice holds only when the dialog is accepted.
TEST_F(EdiPlataTest, ThePdfPrinterAsksForItsFolder) {
    setListaImpresorasSistema([] { return QStringList{"Oficina", ImpresoraPdf()}; });
    // This setting is global too, so its value is kept here and put back at the end.
    const QString carpetaAnterior = General().CarpetaPDF;
    const QString destino = dir.file(QStringLiteral("tickets"));
    // The folder must exist, as canonicalFilePath() gives an empty string for a path that does
    // not.
    QDir().mkpath(destino);
    // The two passes differ in how the platform dialog ends; the folder dialog is accepted in
    // both.
    for (const bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar ? "accepted" : "cancelled");
        General().CarpetaPDF.clear();
        EdiPlata d;
        d.LaPlata(0);
        d.show();
        QString titulo;
        // Armed before the choice is made, because the folder dialog blocks in its own event loop
        // and this call runs inside it. If no dialog is found the title stays empty and the check
        // on it fails.
        QTimer::singleShot(0, &d, [&] {
            auto* f = d.findChild<QFileDialog*>(QStringLiteral("dlgCarpetaPdf"));
            if (!f) return;
            titulo = f->windowTitle();
            f->selectFile(destino);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(f, "accept");
        });
        const int pdf = d.WnSa[1]->findText(ImpresoraPdf());
        ASSERT_GE(pdf, 0);
        d.WnSa[1]->setCurrentIndex(pdf);
        // Qt sends activated() for a user's choice and not for setCurrentIndex(), so the test
        // sends it by hand.
        Q_EMIT d.WnSa[1]->activated(pdf);
        EXPECT_EQ(titulo, ImpresoraPdf());
        QTest::mouseClick(aceptar ? d.Acepto : d.Cancelo, Qt::LeftButton);
        if (aceptar) {
            EXPECT_EQ(QFileInfo(General().CarpetaPDF).canonicalFilePath(), QFileInfo(destino).canonicalFilePath());
        } else {
            EXPECT_TRUE(General().CarpetaPDF.isEmpty()) << General().CarpetaPDF.toStdString();
        }
        if (aceptar) {
            EXPECT_EQ(CfgPlataformas()[0].ImprTicket[2][2], Variant(ImpresoraPdf()));
        }
    }
    General().CarpetaPDF = carpetaAnterior;
}
