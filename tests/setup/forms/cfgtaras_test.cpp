// The memorised-vehicle column dialog, offscreen, writing a real INI file.
#include "setup/fixture.h"
#include "setup/forms/cfgtaras.h"
#include "startup/almacenini.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>

namespace {

// Drives the dialog through its widgets and then checks three things: the answer it gives, the
// running settings, and what the INI file really holds. The file is checked by reading it back
// into the settings, so a value that was changed only in memory would be caught. The cases cover
// plain acceptance, the four ways out of the modal call with its placement on screen, and a write
// that fails.
class CfgTarasTest : public AjustesTest {
protected:
    // GENERAL as the file holds it now, read into fresh settings; the running ones come back after.
    ConfigGeneral leida() {
        // LeerSeccionGeneral fills the same General() the test is using, so the running values are
        // copied first and put back at the end. The check on ok does not abort, so the restore
        // still happens when the read fails.
        const ConfigGeneral antes = General();
        ConfiguracionPorDefecto();
        bool ok = false;
        LeerSeccionGeneral(true, ok);
        EXPECT_TRUE(ok);
        const ConfigGeneral leida = General();
        General() = antes;
        return leida;
    }
    QString ini() const { return AlmacenIni::RutaFicheroPrincipal(); }
};

TEST_F(CfgTarasTest, OpensOnTheStoredChoicesAndAcceptStoresTheNewOnes) {
    General().TablaTarasMem = 2;
    General().AccesoTarasMem = 1;
    General().TarasMemVisible = QStringList{"0", "3"};
    cfgtaras d;
    EXPECT_EQ(d.LisTab->currentText(), "PROVEEDORES");
    EXPECT_TRUE(d.OpcAcc[1]->isChecked());
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(d.OpcVis[c]->isChecked(), c == 0 || c == 3) << c;
    EXPECT_EQ(d.OpcAcc[3]->text(), "I&dentificador");
    EXPECT_EQ(d.OpcVis[5]->text(), "Nom&bre");
    saveScreenshot(&d, QStringLiteral("cfgtaras"));

    // Picked by text because the stored number is not the list position: this entry is stored as
    // 4, and position 0 is stored as 1 in the next test.
    d.LisTab->setCurrentIndex(d.LisTab->findText("TRANSPORTISTAS"));
    d.OpcAcc[3]->setChecked(true);
    // Starting from {0, 3}, dropping 0 and adding 5 gives the {3, 5} expected below.
    d.OpcVis[0]->setChecked(false);
    d.OpcVis[5]->setChecked(true);
    EXPECT_FALSE(QFile::exists(ini())) << "nothing written before Accept";
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_EQ(d.Resultado(), 1);
    EXPECT_EQ(General().TablaTarasMem, 4);
    EXPECT_EQ(General().AccesoTarasMem, 3);
    EXPECT_EQ(General().TarasMemVisible, (QStringList{"3", "5"}));
    const ConfigGeneral f = leida();
    EXPECT_EQ(f.TablaTarasMem, 4);
    EXPECT_EQ(f.AccesoTarasMem, 3);
    EXPECT_EQ(f.TarasMemVisible, (QStringList{"3", "5"}));
}

// Runs one modal call per way out. The close box and Cancelar must answer 0 and write nothing;
// Acepto answers 1 and Ver 2, and what each wrote is kept for comparison after the loop.
TEST_F(CfgTarasTest, EditarAnswersByButtonStoresTheSameForVerAndSitsAboveY) {
    struct Caso {
        const char* nombre;
        std::function<void(cfgtaras*)> accion;
        int resultado;
    };
    const QRect p = QGuiApplication::primaryScreen()->geometry();
    const int Y = p.height() - 100;
    struct Escrito {
        int16_t tabla, acceso;
        std::optional<QStringList> visibles;
    };
    QMap<int, Escrito> escrito;
    General().TablaTarasMem = 2;
    const ConfigGeneral inicial = General();
    for (const Caso& k : {
             Caso{"close box", [](cfgtaras* d) { d->close(); }, 0},
             Caso{"Cancelar", [](cfgtaras* d) { QTest::mouseClick(d->Cancelar, Qt::LeftButton); }, 0},
             Caso{"Acepto", [](cfgtaras* d) { QTest::mouseClick(d->Acepto, Qt::LeftButton); }, 1},
             Caso{"Ver", [](cfgtaras* d) { QTest::mouseClick(d->Ver, Qt::LeftButton); }, 2},
         }) {
        SCOPED_TRACE(k.nombre);
        // Each case starts with no file and the same settings, otherwise the choices stored by
        // Acepto would hide a Ver that stored nothing.
        QFile::remove(ini());
        General() = inicial;
        // No case expects -1, so a call that gave no answer cannot pass for a cancelled one.
        int r = -1;
        QRect marco;
        ModalBox().run([&] { r = cfgtaras::Editar(500, Y); },
                       [&](QWidget* w) {
                           auto* d = qobject_cast<cfgtaras*>(w);
                           ASSERT_NE(d, nullptr);
                           // Taken while the dialog is open, since Editar gives back just a number
                           // and the frame is compared after it returns.
                           marco = d->frameGeometry();
                           d->LisTab->setCurrentIndex(0);
                           d->OpcAcc[2]->setChecked(true);
                           d->OpcVis[5]->setChecked(true);
                           k.accion(d);
                       });
        EXPECT_EQ(r, k.resultado);
        // QRect::right() and bottom() are one less than left + width and top + height, hence the +
        // 1. With a screen 600 high, Y is 500 and the frame must end at 468.
        EXPECT_EQ(marco.right() + 1, p.width() - 32);
        EXPECT_EQ(marco.bottom() + 1, Y - 32);
        if (k.resultado == 0) {
            EXPECT_FALSE(QFile::exists(ini()));
            EXPECT_EQ(General().TablaTarasMem, 2);
            continue;
        }
        EXPECT_EQ(General().TablaTarasMem, 1);
        EXPECT_EQ(General().AccesoTarasMem, 2);
        const ConfigGeneral f = leida();
        escrito[k.resultado] = {f.TablaTarasMem, f.AccesoTarasMem, f.TarasMemVisible};
    }
    // Stops here if either writing case is absent, because operator[] below would quietly insert
    // an empty entry.
    ASSERT_EQ(escrito.size(), 2);
    // Ver stores exactly what Accept stores
    for (int r : {1, 2}) {
        EXPECT_EQ(escrito[r].tabla, 1) << r;
        EXPECT_EQ(escrito[r].acceso, 2) << r;
        // The cases tick 5 themselves; the others are what the dialog opened with, as no column
        // list was set in this test.
        EXPECT_EQ(escrito[r].visibles, (QStringList{"0", "1", "3", "4", "5"})) << r;
    }
}

TEST_F(CfgTarasTest, AFailedWriteIsTold) {
    RecordingMessages mensajes;
    // a folder where the file should be: it cannot be replaced
    ASSERT_TRUE(QDir().mkpath(ini()));
    cfgtaras d;
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    // The dialog still closes as accepted when the write fails; the single message, which must
    // name the file's path, is how the user learns of it.
    EXPECT_EQ(d.Resultado(), 1);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains(ini()));
}

} // namespace
