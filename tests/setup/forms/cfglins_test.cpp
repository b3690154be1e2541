// The installation diagram, offscreen, over the tables of a program folder.
#include "../fixture.h"
#include "setup/diagramalayout.h"
#include "setup/forms/cfglins.h"
#include "setup/forms/editcom.h"
#include "startup/configplataformas.h"
#include "startup/catalogotextos.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class CfgLinsTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        // Gives each line a known use first, so the drawing does not depend on the default lines.
        for (CfgCanal& c : CfgCanales())
            c.UsoCanal = 0;
        CfgCanales()[1].UsoCanal = 1;
        CfgCanales()[1].Puerto = 1;
        CfgIndicadores().assign(1, CfgIndicador{});
        CfgIndicadores()[0].Modelo = 1;
        CfgIndicadores()[0].Canal = 0;
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Canal = 1;
        CfgImpresoras()[0].Tipo = "Genérica";
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
        // With -1 here the line buttons ignore clicks, and the tests that press them would open
        // nothing.
        General().IndicadorPreferido = 1;
    }
    // Closes whatever modal window comes up, and says whether one did.
    void vigilarModal() {
        // Must be queued before the action under test. A modal window blocks the caller but runs
        // its own event loop, where this timer fires and closes the window. It fires once per call
        // and leaves the diagram itself alone.
        QTimer::singleShot(0, [this] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() != "CfgLins") {
                abrioModal = true;
                w->close();
            }
        });
    }
    bool abrioModal = false;
};

TEST_F(CfgLinsTest, SceneFollowsTheLayout) {
    CfgLins d;
    // Works out the layout a second time from the same tables, to compare with the positions the
    // dialog gave its pictures.
    const DiagramaLayout::Diagrama l = DiagramaLayout::Redibujar();
    EXPECT_EQ(d.ImgInd[0]->pos(), QPointF(1940, 570));
    EXPECT_EQ(d.imgPrn[0]->pos(), QPointF(l.impresoras[0].x, l.impresoras[0].y));
    EXPECT_EQ(d.imgPrn[0]->pos().x(), 3260);
    EXPECT_TRUE(d.cable2321[1]->isVisible());
    EXPECT_FALSE(d.cable11[4]->isVisible());
    EXPECT_TRUE(d.cable11[0]->isVisible());
    // The ampersand marks the Qt shortcut key, so the button reads COM1.
    EXPECT_EQ(d.botcom[1]->text(), "COM&1 (RS232)");
    // Only one platform is configured, so picture 3 has nothing to show.
    EXPECT_EQ(d.cam[3]->pos(), QPointF(7560, 4800)) << "parked";
    EXPECT_FALSE(saveScreenshot(&d, "cfglins").isEmpty());
    EXPECT_EQ(d.size(), QSize(575, 423));
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Configuración de plataformas y líneas de comunicación"));
}

TEST_F(CfgLinsTest, LineButtonWaitsForThePreferredIndicator) {
    General().IndicadorPreferido = -1;
    CfgLins d;
    vigilarModal();
    d.botcom[0]->click();
    // Lets the timer fire when no window opened. Without this the flag would stay false because
    // nothing had looked.
    QApplication::processEvents();
    EXPECT_FALSE(abrioModal);
}

TEST_F(CfgLinsTest, ChangingTheLineKindClearsTheLine) {
    CfgLins d;
    // Queued before the click, which does not return until the line editor closes.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<editcom*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The position in the list is the value stored in UsoCanal.
        dlg->UsoCan->setCurrentIndex(2);
        dlg->Acepto->click();
    });
    d.botcom[0]->click();
    EXPECT_EQ(CfgCanales()[0].UsoCanal, 2);
    EXPECT_EQ(UltimoIndicador(), -1);
    EXPECT_EQ(UltimaImpresora(), 0) << "the printer of line 1 stays";
}

TEST_F(CfgLinsTest, DoubleClickOnAParkedPlatformDoesNothing) {
    CfgLins d;
    vigilarModal();
    d.PlataformaDobleClic(3);
    QApplication::processEvents();
    EXPECT_FALSE(abrioModal);
}

TEST_F(CfgLinsTest, CancelPutsBackAcceptWrites) {
    {
        CfgLins d;
        // The tables are changed directly while the dialog is open, so Cancel has to bring back
        // their contents from when it was opened.
        AgregarImpresora();
        CfgCanales()[2].UsoCanal = 1;
        d.Cancelo->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(UltimaImpresora(), 0);
    EXPECT_EQ(CfgCanales()[2].UsoCanal, 0);
    // Cancelling must not write the configuration file either.
    EXPECT_FALSE(dir.exists("Mirvex.INI"));

    CfgLins d;
    // The fixture leaves this map empty, so the entry gives the serial ports section something to
    // hold.
    PuertosSerie()[2] = "/dev/ttyUSB0";
    d.Acepto->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString t = QString::fromLatin1(dir.read("Mirvex.INI"));
    for (const char* s : {"[CANAL 1]", "[CANAL 2]", "[INDICADOR 1]", "[IMPRESORA 1]", "[PLATAFORMA 1]",
                          "[PUERTOS SERIE]", "[GENERAL]"})
        EXPECT_TRUE(t.contains(s)) << s;
}

// A file that cannot be written keeps the diagram open and says so in the program's message form.
TEST_F(CfgLinsTest, AFailedWriteIsShownThroughTheMessageForm) {
    // Collects the messages the program would show, so the test can read them afterwards.
    RecordingMessages mensajes;
    // a folder where the file should go: the rename that writes it fails
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mirvex.INI/x")));
    CfgLins d;
    d.show();
    abrioModal = false;
    // Watches for a window that bypasses the recorder; the diagram itself is excluded by its
    // object name.
    vigilarModal();
    d.Acepto->click();
    QApplication::processEvents();
    EXPECT_FALSE(abrioModal) << "a system box came up";
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(mensajes.count(), 1);
    // The message starts with catalogue text 33 on its own line, and the details that follow name
    // the section that failed.
    EXPECT_TRUE(mensajes.last().texto.startsWith(Literal::ObtenerTexto(33) + QLatin1Char('\n')))
        << mensajes.last().texto.toStdString();
    EXPECT_TRUE(mensajes.last().texto.contains(QStringLiteral("GENERAL"))) << mensajes.last().texto.toStdString();
    // Compared as a Variant holding an int32_t, the form in which the message keeps its buttons.
    EXPECT_EQ(mensajes.last().botones, trebuc::Variant(int32_t(BotonesMensaje::Stop)));
}

} // namespace
