// The miscellaneous options tab and the export-file settings, offscreen, on a program folder
// with a real database: the deck on a virtual clock, what Accept stores, and the start-up entry
// in a temporary configuration folder.
#include "../fixture.h"
#include "compat/trebuc/registrowindows.h"
#include "compat/trebuc/temporizador.h"
#include "data/basedatos.h"
#include "setup/autoarranque.h"
#include "setup/forms/cfgascii.h"
#include "setup/forms/cfgobli.h"
#include "setup/forms/pagreferencias.h"
#include "setup/forms/pagvarios.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/virtualclock.h"
#include "ui/toolkit/disenotwips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Queues accion on a zero timer, so it has to be called before the code that opens the dialog: the
// dialog's own event loop then runs it while exec blocks the caller. With no modal window up, the
// assertion leaves just the lambda and accion is not run.
void alAbrirModal(std::function<void(QWidget*)> accion) {
    QTimer::singleShot(0, [accion] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        accion(modal);
    });
}

// Gives each test a database and an autostart folder of its own, and opens CfgObli on top of them.
// What a test checks after Accept is read back from General() or from the files under home.
class VariosTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        ASSERT_TRUE(GrabarGeneral());
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(GrabarGeneral());
        // Rooted in the temporary folder, so ticking the start-up box writes under home, where
        // hayEntrada looks, and not in the real configuration of whoever runs the tests.
        RegistroWindows::setInstancia(std::make_unique<RegistroXdg>(home.path()));
    }
    // Undone in reverse of SetUp. The registry object and the file selector are static and would
    // otherwise reach the next test, the former still pointing at a folder that goes with this
    // fixture.
    void TearDown() override {
        RegistroWindows::setInstancia(nullptr);
        cfgASCII::setSelectorFichero({});
        LiberarBaseDatos();
        AjustesTest::TearDown();
    }

    // Clicks 6 pixels from the left edge at mid height, which on a check box falls on the mark
    // itself even when the widget is wider than its text. The visibility check catches a control
    // on a tab that is not current; it leaves this function, not the calling test.
    static void clic(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The page has to be the current tab before clic can be used on its controls, since those of
    // the other tabs are not visible.
    static void mostrarVarios(CfgObli& f) {
        f.show();
        f.SSTab->setCurrentIndex(1);
    }
    // True for an entry of whichever installation, because the file name is the same for all of
    // them; entrada tells them apart.
    bool hayEntrada() const { return QFile::exists(home.file("autostart/Mirvex.desktop")); }
    // Existe compares with this program's own start-up value. A file that is there but does not
    // match it therefore counts as "other", and no file at all as "none".
    QString entrada() {
        return Autoarranque::Existe(RegistroWindows::instancia(), PaginaVarios::ValorAutoarranque())
                   ? QStringLiteral("ours")
                   : (hayEntrada() ? QStringLiteral("other") : QStringLiteral("none"));
    }

    TempFolder home;
};

// The deck model keeps its positions in twips and the widgets theirs in pixels. Converting each
// coordinate through the same twips::px lets the two be compared exactly.
QPoint enPixeles(MazoVarios::Punto p) {
    return {twips::px(p.x), twips::px(p.y)};
}

// The clock is installed before the form is built, so that the page's timer runs on it and the
// moves can be stopped halfway. Positions are compared with the model's, so this checks that the
// widgets follow the model.
TEST_F(VariosTest, DeckMovesOnTheClockAndStops) {
    VirtualClock reloj;
    reloj.install();
    CfgObli f;
    mostrarVarios(f);
    PaginaVarios& p = *f.Varios;
    const MazoVarios& m = p.Mazo();
    saveScreenshot(&p, "varios_reposo");
    for (int i = 0; i < MazoVarios::kTarjetas; ++i)
        EXPECT_EQ(p.picVarios[static_cast<size_t>(i)]->pos(), enPixeles(m.Casa(i))) << i;
    // At rest the timer is off; a click on a title starts it.
    EXPECT_FALSE(p.timVar->Activo());

    QTest::mouseClick(p.lbVarios[2], Qt::LeftButton);
    EXPECT_TRUE(p.timVar->Activo());
    // Three ticks of 10 ms: the card is still on its way, and has to be exactly where the model
    // puts it at that moment.
    reloj.advance(30);
    EXPECT_EQ(p.picVarios[2]->pos(), enPixeles(m.Posicion(2)));
    EXPECT_EQ(m.EstadoTarjeta(2), MazoVarios::AlFrente);
    // a moving card's title does nothing
    QTest::mouseClick(p.lbVarios[2], Qt::LeftButton);
    EXPECT_EQ(m.EstadoTarjeta(2), MazoVarios::AlFrente);
    // Completes 100 ms, the ten ticks of a whole move, so the card changes from AlFrente to
    // Delante.
    reloj.advance(70);
    EXPECT_EQ(p.picVarios[2]->pos(), enPixeles(m.Frente()));
    EXPECT_EQ(m.EstadoTarjeta(2), MazoVarios::Delante);
    // The timer outlives the move by one tick, in which it finds nothing left to move and stops.
    reloj.advance(10);
    EXPECT_FALSE(p.timVar->Activo());
    saveScreenshot(&p, "varios_tarjeta_delante");

    // another card's title: it comes out while the one in front goes home, in the same ten ticks
    QTest::mouseClick(p.lbVarios[5], Qt::LeftButton);
    reloj.advance(100);
    EXPECT_EQ(p.picVarios[5]->pos(), enPixeles(m.Frente()));
    EXPECT_EQ(p.picVarios[2]->pos(), enPixeles(m.Casa(2)));
    reloj.advance(10);
    EXPECT_FALSE(p.timVar->Activo());

    // the card in front goes home by its own title
    QTest::mouseClick(p.lbVarios[5], Qt::LeftButton);
    // 110 ms covers the ten ticks of the way home and the extra one that stops the timer.
    reloj.advance(110);
    EXPECT_EQ(p.picVarios[5]->pos(), enPixeles(m.Casa(5)));
    EXPECT_EQ(m.EstadoTarjeta(5), MazoVarios::EnCasa);
    EXPECT_FALSE(p.timVar->Activo());
    f.reject();
}

TEST_F(VariosTest, VatRatesFollowTheDecimalSeparator) {
    // Each row sets the separator and the rate in memory, then gives the text the form has to
    // show, the text typed over it and the rate stored at Accept. The box shows one decimal, so 4
    // reads "4,0" and 0.04 reads "0.0", but what is typed keeps its precision: "7.25" is stored as
    // 7.25. An empty box stores 0.
    struct Caso {
        const char* separador;
        double cargado;
        const char* mostrado;
        const char* tecleado;
        double guardado;
    } const casos[] = {
        {",", 21.5, "21,5", "21,5", 21.5},
        {",", 4, "4,0", "10", 10},
        {".", 21.5, "21.5", "7.25", 7.25},
        {".", 0.04, "0.0", "", 0},
    };
    for (const auto& c : casos) {
        General().SeparadorDecimal = QString::fromLatin1(c.separador);
        General().TiposDeIVA[2] = c.cargado;
        CfgObli f;
        mostrarVarios(f);
        // The box index is one below the rate index: txIVA[1] edits TiposDeIVA[2].
        EXPECT_EQ(f.Varios->txIVA[1]->text(), c.mostrado) << c.mostrado;
        f.Varios->txIVA[1]->setText(QString::fromLatin1(c.tecleado));
        clic(f.Acepto);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(General().TiposDeIVA[2], c.guardado) << c.tecleado;
    }
}

TEST_F(VariosTest, VatRateThatIsNotANumberIsToldAndNothingIsStored) {
    General().SeparadorDecimal = QStringLiteral(",");
    General().TiposDeIVA[1] = 16;
    // "21.5" is refused here because the separator in force is the comma; the same text is a valid
    // rate when the separator is the point.
    for (const char* malo : {"abc", "21.5", "2,,5"}) {
        RecordingMessages mensajes;
        CfgObli f;
        mostrarVarios(f);
        f.Varios->txIVA[0]->setText(QString::fromLatin1(malo));
        // A valid change on another card, made together with the bad rate. It must stay unstored
        // too, which shows that the rates are checked before anything is written.
        f.Varios->ckOculto->setChecked(true);
        clic(f.Acepto);
        ASSERT_EQ(mensajes.count(), 1) << malo;
        EXPECT_EQ(mensajes.last().texto, "Debe entrar un número");
        // The refused Accept leaves the form open, so the user can correct the rate.
        EXPECT_TRUE(f.isVisible());
        EXPECT_DOUBLE_EQ(General().TiposDeIVA[1], 16);
        EXPECT_FALSE(General().EjecucionOculta);
        f.reject();
    }
}

TEST_F(VariosTest, OtherCardsLoadAndStore) {
    // A reference to the live settings, so the checks after Accept see what the form wrote.
    ConfigGeneral& g = General();
    g.Medianeria = 7; // hand-edited
    g.DecimalesPrecio = 3;
    g.ToleranciaErrores = 5;
    CfgObli f;
    mostrarVarios(f);
    PaginaVarios& p = *f.Varios;
    // Three choices give indexes 0 to 2. The 7 falls outside, so the list shows the NADA entry,
    // and Accept replaces the 7 with 0.
    EXPECT_EQ(p.MediaEn->count(), 3);
    EXPECT_EQ(p.MediaEn->currentText(), "   NADA    ");
    EXPECT_EQ(p.dcPre->text(), "3");
    EXPECT_EQ(p.Toler->text(), "5");
    // These boxes are more lenient than the VAT ones: the leading digits count and the rest is
    // dropped. "2x" gives 2, while "x" and an empty box give 0, without a message.
    p.dcPes->setText("2x");
    p.dcImp->setText("x");
    p.Toler->clear();
    p.Incremento->setChecked(true);
    p.ckOculto->setChecked(true);
    clic(f.Acepto);
    EXPECT_EQ(g.Medianeria, 0);
    EXPECT_EQ(g.DecimalesPeso, 2);
    EXPECT_EQ(g.DecimalesImporte, 0);
    EXPECT_EQ(g.ToleranciaErrores, 0);
    EXPECT_TRUE(g.IncrementarPartida);
    EXPECT_TRUE(g.EjecucionOculta);
}

TEST_F(VariosTest, SplitAmongSuppliersMakesTheSupplierObligatory) {
    CfgObli f;
    mostrarVarios(f);
    f.Varios->MediaEn->setCurrentIndex(2);
    // The references page has to be in front before clic can reach its supplier row.
    f.SSTab->setCurrentIndex(2);
    // the supplier row unticked on the references tab
    clic(f.Referencias->Habilitado[1]);
    clic(f.Acepto);
    EXPECT_EQ(General().Medianeria, 2);
    // The split wins over the unticked row: the supplier still ends up in use, since a split among
    // suppliers cannot do without one.
    EXPECT_EQ(General().UsoProveedor, 21);
}

// The three forms share one folder and build on each other: the first is cancelled and leaves
// nothing, the second creates the entry, and the third finds it, shows the box ticked and removes
// it.
TEST_F(VariosTest, StartUpEntryActsOnlyAtAcceptAndOnlyWhenTouched) {
    {
        CfgObli f;
        mostrarVarios(f);
        EXPECT_FALSE(f.Varios->Autoexec->isChecked());
        clic(f.Varios->Autoexec);
        // Ticking the box touches no file by itself; the entry waits for Accept.
        EXPECT_FALSE(hayEntrada());
        clic(f.Abando);
        EXPECT_FALSE(hayEntrada());
    }
    {
        CfgObli f;
        mostrarVarios(f);
        clic(f.Varios->Autoexec);
        clic(f.Acepto);
        EXPECT_EQ(entrada(), "ours");
    }
    {
        CfgObli f;
        mostrarVarios(f);
        EXPECT_TRUE(f.Varios->Autoexec->isChecked());
        clic(f.Varios->Autoexec);
        clic(f.Acepto);
        EXPECT_EQ(entrada(), "none");
    }
}

TEST_F(VariosTest, AnotherInstallationsEntryStaysUnlessTheBoxIsTicked) {
    // Writes the same desktop file with another program path, so the file exists but is not ours.
    ASSERT_TRUE(Autoarranque::Poner(RegistroWindows::instancia(), "/opt/otra/mirvex"));
    {
        CfgObli f;
        mostrarVarios(f);
        EXPECT_FALSE(f.Varios->Autoexec->isChecked());
        clic(f.Acepto);
        // The box was shown unticked and was not touched. Accept must not take that as an order to
        // remove the entry.
        EXPECT_EQ(entrada(), "other");
    }
    CfgObli f;
    mostrarVarios(f);
    clic(f.Varios->Autoexec);
    clic(f.Acepto);
    EXPECT_EQ(entrada(), "ours");
}

TEST_F(VariosTest, StartUpFolderThatCannotBeWrittenIsTold) {
    // With a plain file holding the folder's name, the entry cannot be created whatever
    // permissions the tests run with.
    home.write("autostart", "a file where the folder should be");
    RecordingMessages mensajes;
    CfgObli f;
    mostrarVarios(f);
    clic(f.Varios->Autoexec);
    clic(f.Acepto);
    // The failure does not undo Accept: the form closes as accepted, one message is shown and the
    // box goes back to unticked, matching what is on disk.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("Error al escribir fichero de texto"));
    EXPECT_FALSE(f.Varios->Autoexec->isChecked());
}

TEST_F(VariosTest, EmptyExportNameUnticksTheExportSwitch) {
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("pesadas.txt");
    CfgObli f;
    mostrarVarios(f);
    PaginaVarios& p = *f.Varios;
    EXPECT_TRUE(p.ConfASCII->isEnabled());
    // Queued before the click on ConfASCII, because that click does not return until the export
    // dialog is closed.
    alAbrirModal([](QWidget* w) {
        auto* c = qobject_cast<cfgASCII*>(w);
        ASSERT_NE(c, nullptr);
        c->NomArx->clear();
        c->Acepto->click();
    });
    clic(p.ConfASCII);
    // An export without a file name makes no sense, so the switch goes off, and with it the button
    // that depends on it.
    EXPECT_FALSE(p.HabilAscii->isChecked());
    EXPECT_FALSE(p.ConfASCII->isEnabled());
    clic(f.Acepto);
    EXPECT_FALSE(General().FicheroTexto);
    EXPECT_EQ(General().NombreTexto, "");
}

// These tests need neither the database nor the start-up folder. The selector is cleared after
// each because it is static and may hold a lambda with references to the test's locals.
class CfgAsciiTest : public AjustesTest {
protected:
    void TearDown() override {
        cfgASCII::setSelectorFichero({});
        AjustesTest::TearDown();
    }
};

TEST_F(CfgAsciiTest, AcceptStoresBothBoxesAsTheyAre) {
    // A separate settings object: the dialog edits the one it is given, not necessarily the
    // running settings.
    ConfigGeneral g;
    g.NombreTexto = "/srv/export/pesadas.txt";
    g.MascaraTexto = "NNNNNN  MMMMMMMM%%%";
    {
        cfgASCII c(g);
        c.show();
        // The title takes the file's name without folder or extension: "/srv/export/pesadas.txt"
        // gives "pesadas".
        EXPECT_EQ(c.windowTitle(), "Formato ASCII de pesadas");
        EXPECT_EQ(c.lbLeyenda[0]->text(), "Plataforma: (L)");
        EXPECT_EQ(c.lbLeyenda[14]->text(), "Porcentaje: (%)");
        // Either answer will do, since the font asked for may be replaced by another one on the
        // machine that runs the tests.
        EXPECT_TRUE(c.Mask->font().fixedPitch() || QFontInfo(c.Mask->font()).fixedPitch());
        saveScreenshot(&c, "cfgascii");
        c.Acepto->click();
    }
    EXPECT_EQ(g.NombreTexto, "/srv/export/pesadas.txt");
    // The double space and the percent signs come back untouched, so the mask is neither trimmed
    // nor normalised on its way through the box.
    EXPECT_EQ(g.MascaraTexto, "NNNNNN  MMMMMMMM%%%");
    cfgASCII c(g);
    c.NomArx->clear();
    c.Mask->setText("KKKK");
    c.Acepto->click();
    // An empty name is stored as it is. Unticking the export switch is the options page's
    // business, not this dialog's.
    EXPECT_EQ(g.NombreTexto, "");
    EXPECT_EQ(g.MascaraTexto, "KKKK");
}

TEST_F(CfgAsciiTest, BrowsingStartsWhereTheNameSaysAndCancelKeepsTheSettings) {
    QStringList iniciales;
    QString filtroVisto, extensionVista;
    // Stands in for the system's file dialog. It notes where each search starts and answers with a
    // fixed file.
    cfgASCII::setSelectorFichero([&](QWidget*, const QString& inicial, const QString&, const QString& filtro,
                                     const QString& extension) {
        iniciales << inicial;
        filtroVisto = filtro;
        extensionVista = extension;
        return QStringLiteral("/tmp/elegido.txt");
    });
    ConfigGeneral g;
    g.NombreTexto.clear();
    const QString mascara = g.MascaraTexto;
    {
        cfgASCII c(g);
        c.Examinar->click();
        EXPECT_EQ(c.NomArx->text(), "/tmp/elegido.txt");
        c.Cancelo->click();
    }
    // The chosen file reached the box, but Cancel drops it before it gets to the settings.
    EXPECT_EQ(g.NombreTexto, "");
    EXPECT_EQ(g.MascaraTexto, mascara);
    g.NombreTexto = "/srv/x/pesadas.txt";
    cfgASCII c(g);
    c.Examinar->click();
    ASSERT_EQ(iniciales.size(), 2);
    // With an empty name the search starts in the program folder; otherwise at the current file.
    EXPECT_EQ(iniciales[0], CarpetaPrograma());
    EXPECT_EQ(iniciales[1], "/srv/x/pesadas.txt");
    EXPECT_EQ(filtroVisto, "Ficheros de texto (*.txt);;Todos los ficheros (*.*)");
    EXPECT_EQ(extensionVista, "txt");

    // a cancelled dialog keeps the name
    cfgASCII::setSelectorFichero(
        [](QWidget*, const QString&, const QString&, const QString&, const QString&) { return QString(); });
    // The null string means that no file was chosen, so the box keeps the one from the earlier
    // search.
    c.Examinar->click();
    EXPECT_EQ(c.NomArx->text(), "/tmp/elegido.txt");
}

TEST_F(CfgAsciiTest, FromTheExportWindowItWritesTheRunningSettings) {
    ASSERT_TRUE(GrabarGeneral());
    const QString mascara = General().MascaraTexto;
    // Reads the GENERAL section back from the main file on disk, to tell a real save from a change
    // in memory. EXPECT is used because ASSERT cannot return from a lambda that gives back a
    // value.
    const auto guardado = [] {
        QString texto;
        EXPECT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
        return AlmacenIni::ExtraerSeccion(texto, QStringLiteral("GENERAL"));
    };
    // Prepares the answer to the next export dialog, so each call goes right before the
    // EditarGeneral it is meant for.
    const auto teclear = [](const char* nombre, bool aceptar) {
        alAbrirModal([nombre, aceptar](QWidget* w) {
            auto* c = qobject_cast<cfgASCII*>(w);
            ASSERT_NE(c, nullptr);
            c->NomArx->setText(QString::fromLatin1(nombre));
            (aceptar ? c->Acepto : c->Cancelo)->click();
        });
    };
    teclear("/srv/a.txt", false);
    EXPECT_FALSE(cfgASCII::EditarGeneral(nullptr));
    EXPECT_EQ(General().NombreTexto, "");
    teclear("/srv/a.txt", true);
    EXPECT_TRUE(cfgASCII::EditarGeneral(nullptr));
    EXPECT_EQ(General().NombreTexto, "/srv/a.txt");
    EXPECT_TRUE(guardado().contains("/srv/a.txt"));

    // a main file that cannot be replaced: told, and the settings as they were
    RecordingMessages mensajes;
    ASSERT_TRUE(QFile::remove(AlmacenIni::RutaFicheroPrincipal()));
    // A folder now stands under the main file's name, so saving fails and EditarGeneral has to
    // return false.
    ASSERT_TRUE(QDir().mkpath(AlmacenIni::RutaFicheroPrincipal()));
    teclear("/srv/b.txt", true);
    EXPECT_FALSE(cfgASCII::EditarGeneral(nullptr));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("Error al escribir fichero de texto"));
    // The name typed was "/srv/b.txt". Finding "/srv/a.txt" again shows that the change in memory
    // is taken back when the save fails.
    EXPECT_EQ(General().NombreTexto, "/srv/a.txt");
    EXPECT_EQ(General().MascaraTexto, mascara);
}

} // namespace
