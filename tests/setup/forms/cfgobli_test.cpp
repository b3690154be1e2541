// The general options and the direct-entry parameters, offscreen, on a program folder with a
// real database: what Accept writes to section GENERAL, what acts at once, and the utilities.
#include "../fixture.h"
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "data/forms/utilidb.h"
#include "data/forms/utilidbx.h"
#include "setup/abridoresopciones.h"
#include "setup/forms/cfgobli.h"
#include "setup/forms/edipardir.h"
#include "setup/forms/pagbasedatos.h"
#include "setup/forms/pagoperativa.h"
#include "setup/forms/pagreferencias.h"
#include "setup/forms/pagtickets.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "ui/toolkit/claveoperador.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs accion on the modal dialog that the next call opens, then lets it close.
void alAbrirModal(std::function<void(QWidget*)> accion) {
    // Has to be called before the dialog opens, since the timer fires inside the dialog's own
    // event loop. The action must close the dialog itself, or the call that opened it never
    // returns. If no modal window is up, the test fails here.
    QTimer::singleShot(0, [accion] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        accion(modal);
    });
}

// Fixture that starts each test with the settings, the main file and the database in agreement.
// The tests then compare three places: the running settings in General(), the form's own copy in
// Copia() and the file on disk as read by general(). Most edits stay in the form until Accept,
// while a few actions reach the running settings at once.
class CfgObliTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        // The settings are written before the database is started, and once more at the end so
        // that the file takes in whatever the steps between changed. Tests that compare the file
        // before and after Accept rely on this second write.
        ASSERT_TRUE(GrabarGeneral());
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(GrabarGeneral());
    }
    void TearDown() override {
        // Tests register openers that capture their local variables, so the registry is emptied
        // before the next test can call them.
        AbridoresOpciones::Registro() = {};
        // The database is let go before the base fixture takes down what it set up.
        LiberarBaseDatos();
        AjustesTest::TearDown();
    }

    // Section GENERAL of the main file, key by key.
    static QMap<QString, QString> general() {
        QString texto;
        // Reads the disk, not the memory, which lets a test tell a value that was written from one
        // that merely acts.
        EXPECT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, QStringLiteral("GENERAL"));
        QMap<QString, QString> claves;
        for (const QString& linea : cuerpo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype igual = linea.indexOf('=');
            // Splits at the first equals sign, so a value may contain others. Lines without one,
            // or with nothing before it, are skipped, and a repeated key keeps its last value.
            if (igual > 0) claves.insert(linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed());
        }
        return claves;
    }

    static void clic(QAbstractButton* b) {
        // A control on a tab that is not in front is not visible, so pestana() has to come before
        // a click on it.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        // The click goes near the left edge at half height, because a check box can be wider than
        // the part that reacts to the mouse.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void pestana(CfgObli& f, int n) { f.SSTab->setCurrentIndex(n); }
};

TEST_F(CfgObliTest, AcceptUntouchedWritesWhatWasLoaded) {
    const auto antes = general();
    CfgObli f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Opciones generales");
    EXPECT_EQ(f.SSTab->count(), 9);
    EXPECT_EQ(f.SSTab->currentIndex(), 0);
    EXPECT_EQ(f.SSTab->tabText(2), "&Referencias");
    EXPECT_EQ(f.SSTab->tabText(8), "Base datos");
    clic(f.Acepto);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    auto despues = general();
    // valuation has no entry-ticket box: 7 comes back as 5
    EXPECT_EQ(antes.value("Valorar"), "7");
    // The page cannot show the part worth 2, so 7 - 2 = 5 is written. This is the one key that an
    // untouched Accept changes here.
    EXPECT_EQ(despues.value("Valorar"), "5");
    // With that key put back, the rest of the section can be compared as a whole.
    despues.insert("Valorar", "7");
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(General().Valorar, 5);
}

TEST_F(CfgObliTest, GridShowsTheWordsAndReadsThemBack) {
    // A reference to the running settings, so the checks after Accept see the values that the form
    // stored.
    ConfigGeneral& g = General();
    // 9 is 1 + 8. Obligation at the entry implies the 16 as well, so it is saved as 1 + 8 + 16 =
    // 25.
    g.UsoCliente = 9;              // obligation at the entry without its 16
    // 67 in all. This row has no direct-value box, as the null EntraDir[2]-style gap of row 0
    // shows for customers, so the 64 is dropped and 3 is saved.
    g.UsoProducto = 1 + 64 + 2;    // direct value where there is no box for it
    // Auxiliary rows do have the box, so this 69 comes back unchanged.
    g.UsoAuxiliar[2] = 1 + 64 + 4; // direct value on an auxiliary row
    // 32 shows as free entry and 16 as obligation at the exit; the sum, 49, is saved as it was.
    g.UsoTransportista = 1 + 32 + 16;
    g.Rendimiento = 1 + 16 + 4;
    g.NombreAuxSingular[3] = "Cantera";
    CfgObli f;
    f.show();
    pestana(f, 2);
    PaginaReferencias& p = *f.Referencias;
    EXPECT_EQ(p.Habilitado[0]->text(), "Cliente");
    // Auxiliaries start at row 4 of the grid with number 1, so auxiliary 3 names row 6.
    EXPECT_EQ(p.Habilitado[6]->text(), "Cantera");
    EXPECT_TRUE(p.ObligEntr[0]->isChecked());
    EXPECT_TRUE(p.EntraDir[5]->isChecked());
    EXPECT_TRUE(p.EntraLib[3]->isChecked());
    EXPECT_TRUE(p.ObligSali[3]->isChecked());
    EXPECT_TRUE(p.ObligSali[12]->isChecked()); // MerObliga
    EXPECT_EQ(p.ObligSali[12]->objectName(), "MerObliga");
    EXPECT_TRUE(p.ImprSal[12]->isChecked());
    // The box arrays keep one place per row and hold null where a row has no such box, so code
    // that walks them must test each pointer.
    EXPECT_EQ(p.EntraDir[0], nullptr);
    EXPECT_EQ(p.ImprEnt[11], nullptr);
    EXPECT_FALSE(p.EntraLib[0]->isHidden());
    EXPECT_TRUE(p.FrmOblig[12]->isVisible());
    clic(f.Acepto);
    const auto k = general();
    EXPECT_EQ(k.value("UsoCliente"), "25");
    EXPECT_EQ(k.value("UsoProducto"), "3");
    EXPECT_EQ(k.value("UsoTransportista"), "49");
    EXPECT_EQ(g.UsoAuxiliar[2], 1 + 64 + 4);
    EXPECT_EQ(k.value("Rendimiento"), "21");
}

TEST_F(CfgObliTest, UntickedRowSavesZeroAndTickedAgainKeepsItsBoxes) {
    General().UsoAuxiliar[1] = 1 + 24 + 2;
    CfgObli f;
    f.show();
    pestana(f, 2);
    PaginaReferencias& p = *f.Referencias;
    // Row 4 is auxiliary 1 and row 1 the supplier. Unticking a row hides its boxes and makes its
    // whole value 0, not just its first bit.
    clic(p.Habilitado[4]);
    EXPECT_FALSE(p.FrmOblig[4]->isVisible());
    EXPECT_FALSE(p.EntraDir[4]->isVisible());
    clic(p.Habilitado[1]);
    clic(f.Acepto);
    EXPECT_EQ(General().UsoAuxiliar[1], 0);
    EXPECT_EQ(General().UsoProveedor, 0);

    CfgObli otra;
    otra.show();
    pestana(otra, 2);
    clic(otra.Referencias->Habilitado[4]);
    EXPECT_TRUE(otra.Referencias->FrmOblig[4]->isVisible());
    // Ticking the row and then cancelling must leave the stored 0 alone.
    clic(otra.Abando);
    EXPECT_EQ(General().UsoAuxiliar[1], 0);

    // the boxes as they were left in the same form
    CfgObli tercera;
    tercera.show();
    pestana(tercera, 2);
    PaginaReferencias& q = *tercera.Referencias;
    // The row was loaded as 0, so its boxes are hidden and clic() would refuse them; they are set
    // directly.
    q.ObligEntr[4]->setChecked(true);
    q.ImprEnt[4]->setChecked(true);
    // Tick, untick, tick: the row ends in use, and its boxes must have survived being hidden in
    // between.
    clic(q.Habilitado[4]);
    clic(q.Habilitado[4]);
    clic(q.Habilitado[4]);
    clic(tercera.Acepto);
    // 1 for the row in use, 8 + 16 for obligation at the entry and 2 for printing at the entry:
    // 27.
    EXPECT_EQ(General().UsoAuxiliar[1], 1 + 24 + 2);
}

TEST_F(CfgObliTest, LastTickedOfFreeEntryAndDirectValueStays) {
    CfgObli f;
    f.show();
    pestana(f, 2);
    PaginaReferencias& p = *f.Referencias;
    // Free entry and direct value exclude each other: ticking one unticks the other, whichever was
    // there first. Row 7 ends on free entry, so auxiliary 4 is saved as 7 + 32 = 39; row 8 ends on
    // direct value, so auxiliary 5 is 7 + 64 = 71.
    clic(p.EntraLib[7]);
    clic(p.EntraDir[7]);
    EXPECT_TRUE(p.EntraDir[7]->isChecked());
    EXPECT_FALSE(p.EntraLib[7]->isChecked());
    clic(p.EntraLib[7]);
    EXPECT_TRUE(p.EntraLib[7]->isChecked());
    EXPECT_FALSE(p.EntraDir[7]->isChecked());
    clic(p.EntraDir[8]);
    clic(f.Acepto);
    EXPECT_EQ(General().UsoAuxiliar[4], 7 + 32);
    EXPECT_EQ(General().UsoAuxiliar[5], 7 + 64);
}

TEST_F(CfgObliTest, SplitModeStoresItsPartnerObligatory) {
    // Mode 1 must leave the customer obligatory and mode 2 the supplier, stored as 21 = 1 + 4 +
    // 16, with the other at 0. The settings are not reset in between, so the second pass loads
    // what the first one saved.
    for (int16_t modo : {1, 2}) {
        General().Medianeria = modo;
        CfgObli f;
        f.show();
        pestana(f, 2);
        clic(f.Referencias->Habilitado[0]);
        clic(f.Referencias->Habilitado[1]);
        clic(f.Acepto);
        const auto k = general();
        EXPECT_EQ(k.value("UsoCliente"), modo == 1 ? "21" : "0") << modo;
        EXPECT_EQ(k.value("UsoProveedor"), modo == 2 ? "21" : "0") << modo;
    }
}

TEST_F(CfgObliTest, CancelAndCloseBoxChangeNothing) {
    const auto antes = general();
    {
        CfgObli f;
        f.show();
        pestana(f, 2);
        clic(f.Referencias->Habilitado[0]);
        clic(f.Abando);
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    {
        CfgObli f;
        f.show();
        pestana(f, 2);
        clic(f.Referencias->Habilitado[2]);
        // Closing the window by its box has to count as Cancel, so it gets an edit of its own to
        // throw away.
        f.close();
    }
    EXPECT_EQ(General().UsoCliente, 7);
    EXPECT_EQ(General().UsoProducto, 7);
    EXPECT_EQ(general(), antes);
}

TEST_F(CfgObliTest, FailedWriteIsToldAndTakesNothing) {
    RecordingMessages mensajes;
    // a folder where the main file should be: it cannot be replaced
    ASSERT_TRUE(QFile::remove(AlmacenIni::RutaFicheroPrincipal()));
    ASSERT_TRUE(QDir().mkpath(AlmacenIni::RutaFicheroPrincipal()));
    CfgObli f;
    f.show();
    pestana(f, 2);
    clic(f.Referencias->Habilitado[0]);
    clic(f.Acepto);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("Error al escribir fichero de texto"));
    // The form stays open with its edits, and the running settings still hold 7: they are taken
    // after the file has been written, not before.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(General().UsoCliente, 7);

    ASSERT_TRUE(QDir(AlmacenIni::RutaFicheroPrincipal()).removeRecursively());
    // The same form is accepted again without repeating the edit, which must still be there once
    // the write can succeed.
    clic(f.Acepto);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(General().UsoCliente, 0);
    EXPECT_EQ(general().value("UsoCliente"), "0");
}

TEST_F(CfgObliTest, DirectEntryParametersActAtOnceAndAcceptKeepsThem) {
    // Auxiliary 1 is the only one in use, so the parameters dialog should show row 1 and hide row
    // 2.
    General().UsoAuxiliar = {0, 7, 0, 0, 0, 0, 0};
    CfgObli f;
    f.show();
    pestana(f, 2);
    clic(f.Referencias->Habilitado[4]); // edited in the grid: the dialog still shows the loaded use
    alAbrirModal([](QWidget* w) {
        auto* d = qobject_cast<EdiParDir*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->frm[1]->isVisible());
        EXPECT_FALSE(d->frm[2]->isVisible());
        // The bar separates masks: this text becomes the list AAA, 999 in the settings and is
        // joined again in the file.
        d->txMsk[1]->setText("AAA|999");
        d->lstAju[1]->setCurrentIndex(1);
        d->Acepto->click();
    });
    clic(f.Referencias->ParmDir);
    // Alignment 1 is the second entry of the list, 20 is the length that was there already, and
    // the masks follow.
    const CfgEntradaDirecta esperado{1, 20, QStringList{"AAA", "999"}};
    EXPECT_EQ(General().UsoDirecto[1], esperado);
    // The form's copy must get the parameters too, or Accept would write the old ones back over
    // them.
    EXPECT_EQ(f.Copia().UsoDirecto[1], esperado);
    EXPECT_EQ(general().value("UsoDirecto1"), "0,20"); // not written yet

    clic(f.Acepto);
    EXPECT_EQ(General().UsoDirecto[1], esperado);
    // The row unticked before opening the dialog is still saved as 0; editing the parameters did
    // not undo it.
    EXPECT_EQ(General().UsoAuxiliar[1], 0);
    EXPECT_EQ(general().value("UsoDirecto1"), "1,20,AAA|999");
}

TEST_F(CfgObliTest, CancelledParametersChangeNothing) {
    CfgObli f;
    f.show();
    pestana(f, 2);
    alAbrirModal([](QWidget* w) {
        auto* d = qobject_cast<EdiParDir*>(w);
        ASSERT_NE(d, nullptr);
        // Typed and then cancelled, so entry 3 must stay equal to a default one.
        d->txLon[3]->setText("7");
        d->Cancelo->click();
    });
    clic(f.Referencias->ParmDir);
    EXPECT_EQ(General().UsoDirecto[3], CfgEntradaDirecta{});
}

TEST_F(CfgObliTest, NamesOfTheAuxiliariesActAtOnceOnTheCopyToo) {
    ConfigGeneral* editado = nullptr;
    // Stands in for the names dialog and edits the settings it is handed. Returning true reports
    // that the names were accepted, after which they must show in the grid and reach the running
    // settings.
    AbridoresOpciones::Registro().NombresAuxiliares = [&editado](QWidget*, ConfigGeneral& ajustes) {
        editado = &ajustes;
        ajustes.NombreAuxSingular[2] = "Obra";
        ajustes.NombreAuxPlural[2] = "Obras";
        return true;
    };
    CfgObli f;
    f.show();
    pestana(f, 2);
    ASSERT_TRUE(f.Referencias->NomRef->isEnabled());
    clic(f.Referencias->NomRef);
    // The hook was handed the form's own copy, not the running settings; the form passes the names
    // on afterwards.
    EXPECT_EQ(editado, &f.Copia());
    EXPECT_EQ(f.Referencias->Habilitado[5]->text(), "Obra");
    EXPECT_EQ(General().NombreAuxPlural[2], "Obras");
    clic(f.Abando);
    // Cancel does not take the names back, as they had already gone to the running settings.
    EXPECT_EQ(General().NombreAuxSingular[2], "Obra");

    AbridoresOpciones::Registro() = {};
    // With no opener registered the button has nothing to call, so the form disables it.
    CfgObli sin;
    EXPECT_FALSE(sin.Referencias->NomRef->isEnabled());
}

TEST_F(CfgObliTest, DatabaseUtilitiesOpenModallyOverTheOptions) {
    CfgObli f;
    f.show();
    pestana(f, 8);
    PaginaBaseDatos& p = *f.BaseDatos;
    EXPECT_EQ(p.ImportoZorb->text(), "Importación de datos del antiguo Zorb");
    EXPECT_EQ(p.LimpioYTal->text(), "Limpieza y compactado de la Base de Datos");
    saveScreenshot(&f, "cfgobli_basedatos");
    // Measured before the click, because the callback compares the utility's position with it:
    // centred on the screen's width and 32 pixels below this divider.
    const int raya = p.raya->mapTo(&f, QPoint(0, 0)).y();
    const int pantalla = f.screen()->geometry().width();
    bool visto = false;
    alAbrirModal([&](QWidget* w) {
        EXPECT_NE(qobject_cast<UtiliDB*>(w), nullptr);
        EXPECT_EQ(w->parentWidget(), &f);
        EXPECT_EQ(w->x(), (pantalla - w->width()) / 2);
        EXPECT_EQ(w->y(), f.geometry().top() + raya + 32);
        visto = true;
        static_cast<QDialog*>(w)->reject();
    });
    clic(p.LimpioYTal);
    // Proves that the callback ran; otherwise its checks would be skipped unnoticed.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(CfgObliTest, SeriesMadeByTheImportSurviveTheAccept) {
    CfgObli f;
    f.show();
    pestana(f, 2);
    clic(f.Referencias->Habilitado[3]); // an edit made before the utility
    pestana(f, 8);
    alAbrirModal([](QWidget* w) {
        EXPECT_NE(qobject_cast<UtiliDBx*>(w), nullptr);
        // the import rebuilds the work series in the running settings
        NuevoBloque();
        NuevoBloque();
        General().Partida = 40;
        static_cast<QDialog*>(w)->reject();
    });
    clic(f.BaseDatos->ImportoZorb);
    // On return from the utility the copy has to take in the new series, or Accept would put the
    // old numbers back.
    EXPECT_EQ(f.Copia().UltimoBloque, 2);
    clic(f.Acepto);
    EXPECT_EQ(General().UltimoBloque, 2);
    EXPECT_EQ(General().BloqueActivo, 2);
    EXPECT_EQ(General().TablaPesadas, "PESADA02");
    EXPECT_EQ(General().Partida, 40);
    // The edit made in the grid before the utility must also survive, so the copy cannot simply be
    // replaced by the running settings.
    EXPECT_EQ(General().UsoTransportista, 0);
    const auto k = general();
    EXPECT_EQ(k.value("UltimoBloque"), "2");
    EXPECT_EQ(k.value("BloqueActivo"), "2");
}

TEST_F(CfgObliTest, ReferencesTabPicture) {
    General().UsoAuxiliar[3] = 0;
    General().UsoMatricula = 31;
    General().Rendimiento = 1 + 4;
    CfgObli f;
    f.show();
    pestana(f, 2);
    EXPECT_FALSE(saveScreenshot(&f, "cfgobli_referencias").isEmpty());
}

// Works on a settings object handed to the dialog, so it needs neither the options form nor a
// database.
class EdiParDirTest : public AjustesTest {};

TEST_F(EdiParDirTest, DefaultsShowAndSaveTheSame) {
    ConfigGeneral g = General();
    // 5 is not an entry of the alignment list. It is shown as the first one and saved as 0.
    g.UsoDirecto[4].Alineacion = 5;
    // A length of 0 is shown as an empty box, and the empty box is read back as 0.
    g.UsoDirecto[4].Longitud = 0;
    EdiParDir d(g);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Parámetros para Entradas directas");
    EXPECT_EQ(d.lbN[1]->text(), "Orígenes");
    EXPECT_EQ(d.lstAju[1]->currentText(), "Izquierda");
    EXPECT_EQ(d.lstAju[1]->itemText(1), "Derecha");
    EXPECT_EQ(d.txLon[1]->text(), "20");
    EXPECT_EQ(d.txMsk[1]->text(), "");
    EXPECT_EQ(d.lstAju[4]->currentText(), "Izquierda");
    EXPECT_EQ(d.txLon[4]->text(), "");
    d.txLon[2]->clear();
    // The letter is refused and the box stops at two digits, so 1x23 leaves 12.
    QTest::keyClicks(d.txLon[2], "1x23");
    EXPECT_EQ(d.txLon[2]->text(), "12");
    saveScreenshot(&d, "edipardir");
    // Back to the default, so that row 2 can be compared with the untouched ones.
    d.txLon[2]->setText("20");
    d.Acepto->click();
    for (size_t i : {1, 2, 3, 5, 6})
        EXPECT_EQ(g.UsoDirecto[i], CfgEntradaDirecta{}) << i;
    EXPECT_EQ(g.UsoDirecto[4], (CfgEntradaDirecta{0, 0, std::nullopt}));
}

TEST_F(EdiParDirTest, NoReferenceInUseShowsNoRowAndChangesNothing) {
    ConfigGeneral g = General();
    g.UsoAuxiliar = {0, 0, 0, 0, 0, 0, 0};
    // A value unlike the default, so the test would notice if Accept stored the contents of a
    // hidden row.
    g.UsoDirecto[2] = {1, 9, QStringList{"X"}};
    const ConfigGeneral antes = g;
    EdiParDir d(g);
    d.show();
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_FALSE(d.frm[i]->isVisible()) << i;
    d.Acepto->click();
    EXPECT_EQ(g.UsoDirecto, antes.UsoDirecto);
}

} // namespace

namespace {

// The tabs of tickets, numbering, automatic weighing, operation, security and language.
class OpcionesTest : public CfgObliTest {
protected:
    static void ejecutar(const QString& sql) {
        // Opens and closes its own connection for each statement, on the database path that the
        // fixture left in the settings.
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        db.Execute(sql);
        db.Close();
    }
};

TEST_F(OpcionesTest, TicketOptionsArePutRightAtLoad) {
    // Neither number has a button. The page falls back to 0 for the entry ticket and 1 for the
    // type, and it corrects the running settings as it loads.
    General().TicketEntrada = 5;
    General().TipoSalida = 7;
    {
        CfgObli f;
        f.show();
        saveScreenshot(&f, "cfgobli_imprimir");
        EXPECT_TRUE(f.Imprimir->TkEnt[0]->isChecked());
        EXPECT_EQ(f.Imprimir->TkEnt[0]->text(), "Nunca");
        EXPECT_TRUE(f.Imprimir->TpoTk[1]->isChecked());
        clic(f.Abando);
    }
    // the corrections act at once, accepted or not
    EXPECT_EQ(General().TicketEntrada, 0);
    EXPECT_EQ(General().TipoSalida, 1);
    CfgObli f;
    f.show();
    // No tab is chosen first, because the ticket page is the one in front when the form opens.
    clic(f.Imprimir->TkSal[2]);
    clic(f.Acepto);
    const auto k = general();
    EXPECT_EQ(k.value("TicketEntrada"), "0");
    EXPECT_EQ(k.value("TicketSalida"), "2");
    EXPECT_EQ(k.value("TipoSalida"), "1");
}

TEST_F(OpcionesTest, CountersAreRaisedToTheHighestStored) {
    // The larger number goes in first, so the result must come from a maximum and not from the
    // last row.
    ejecutar("INSERT INTO TRANSITO (IDENTI) VALUES (57)");
    ejecutar("INSERT INTO TRANSITO (IDENTI) VALUES (12)");
    ejecutar("INSERT INTO PESADA (NUMPES) VALUES (450)");
    General().Entrada = 10;
    // Already above the stored 450, so it must stay at 900: counters are raised, not lowered.
    General().Partida = 900;
    {
        CfgObli f;
        f.show();
        pestana(f, 4);
        PaginaNumeradores& p = *f.Numeradores;
        EXPECT_EQ(p.NumEnt->text(), "000010");
        EXPECT_EQ(p.NumEnt->font().fixedPitch() || QFontInfo(p.NumEnt->font()).fixedPitch(), true);
        clic(p.AjusteEnt);
        EXPECT_EQ(p.NumEnt->text(), "000057");
        EXPECT_EQ(General().Entrada, 10); // the button only changes the box
        saveScreenshot(&f, "cfgobli_numeradores");
        clic(f.Abando);
    }
    CfgObli f;
    // Nothing is touched here, yet Accept raises the entry counter from 10 to 57 by itself.
    f.show();
    clic(f.Acepto);
    EXPECT_EQ(General().Entrada, 57);
    EXPECT_EQ(General().Partida, 900);
    EXPECT_EQ(general().value("Partida"), "900");

    ejecutar("DELETE FROM TRANSITO");
    CfgObli vacio;
    vacio.show();
    // With no rows in the table and nothing in the box there is no number to keep, so the counter
    // becomes 0 and not the 57 saved before.
    vacio.Numeradores->NumEnt->clear();
    clic(vacio.Acepto);
    EXPECT_EQ(General().Entrada, 0);
}

TEST_F(OpcionesTest, CounterAdjustmentTellsAnEngineErrorAndKeepsTheBox) {
    RecordingMessages mensajes;
    // A table that does not exist makes the query fail. One message is expected, and the 33 typed
    // in the box must not be replaced.
    General().TablaPesadas = "NOEXISTE";
    CfgObli f;
    f.show();
    pestana(f, 4);
    f.Numeradores->NumSal->setText("33");
    clic(f.Numeradores->AjusteSal);
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(f.Numeradores->NumSal->text(), "33");
}

TEST_F(OpcionesTest, AutomaticAndNumberingStoreAsTyped) {
    // No option button stands for 4, so none is ticked, and Accept saves 0.
    General().MemorizarVehiculos = 4;
    General().AsignarEnEntrada = true;
    General().MostrarEnEntrada = true;
    CfgObli f;
    f.show();
    pestana(f, 3);
    PaginaAutomatico& a = *f.Automatico;
    EXPECT_EQ(a.PesoMini->text(), "150");
    EXPECT_EQ(a.txMinMin->text(), "20");
    for (QRadioButton* o : a.opMmTar)
        EXPECT_FALSE(o->isChecked());
    // The minimum is larger than the maximum on purpose: the pair is stored as typed, without
    // being swapped or refused.
    a.txNtoMin->setText("5000");
    a.txNtoMax->setText("100");
    a.T_O_Est->clear();
    QTest::keyClicks(a.T_O_Est, "1a2");
    EXPECT_EQ(a.T_O_Est->text(), "12");
    saveScreenshot(&f, "cfgobli_automatico");
    pestana(f, 4);
    EXPECT_TRUE(f.Numeradores->Most->isVisible());
    // Moving the numbering to the exit hides the Most box but does not clear it, so
    // MostrarEnEntrada is still true after Accept.
    clic(f.Numeradores->AsgSal);
    EXPECT_FALSE(f.Numeradores->Most->isVisible());
    clic(f.Acepto);
    const ConfigGeneral& g = General();
    EXPECT_EQ(g.MemorizarVehiculos, 0);
    EXPECT_EQ(g.NetoMinimo, 5000);
    EXPECT_EQ(g.NetoMaximo, 100);
    EXPECT_EQ(g.TiempoEstablidad, 12);
    EXPECT_FALSE(g.AsignarEnEntrada);
    EXPECT_TRUE(g.MostrarEnEntrada);
}

TEST_F(OpcionesTest, OperationTabDependentBoxes) {
    ConfigGeneral& g = General();
    g.TouchScreen = g.TecladoVehiculos = g.TecladoTransitos = g.TecladoDatos = true;
    g.TransitosSiempreVisible = true;
    CfgObli f;
    f.show();
    pestana(f, 7);
    PaginaOperativa& p = *f.Operativa;
    saveScreenshot(&f, "cfgobli_operativa");
    EXPECT_TRUE(p.ckTecTra->isEnabled());
    // Turning transits off clears and disables what depends on them. Turning them on again enables
    // the boxes but does not bring the old ticks back.
    clic(p.ckUsoTrans);
    EXPECT_FALSE(p.ckSiemVisTra->isChecked());
    EXPECT_FALSE(p.ckTecTra->isChecked());
    EXPECT_FALSE(p.ckTecTra->isEnabled());
    EXPECT_FALSE(p.frTrans->isVisible());
    clic(p.ckUsoTrans);
    EXPECT_FALSE(p.ckSiemVisTra->isChecked());
    EXPECT_FALSE(p.ckTecTra->isChecked());
    EXPECT_TRUE(p.ckTecTra->isEnabled());
    clic(p.ckUsoVehic);
    clic(f.Acepto);
    const auto k = general();
    EXPECT_EQ(k.value("UsoTransitos"), "1");
    EXPECT_EQ(k.value("UsoVehiculos"), "0");
    // Turning vehicles off takes their on-screen keyboard with it, while the keyboard for data is
    // untouched.
    EXPECT_FALSE(g.TecladoVehiculos);
    EXPECT_TRUE(g.TecladoDatos);

    CfgObli otra;
    otra.show();
    pestana(otra, 7);
    clic(otra.Operativa->ckSiemVisTra);
    clic(otra.Operativa->chkTouch);
    EXPECT_FALSE(otra.Operativa->ckTecDat->isChecked());
    EXPECT_FALSE(otra.Operativa->frTouch->isVisible());
    clic(otra.Acepto);
    // UsoTransitos holds both boxes in one number: 1 was written with transits merely in use, 2
    // now that they are also always visible.
    EXPECT_EQ(general().value("UsoTransitos"), "2");
    EXPECT_FALSE(g.TouchScreen);
    EXPECT_FALSE(g.TecladoDatos);
}

TEST_F(OpcionesTest, PasswordMismatchStopsBeforeAnythingIsTaken) {
    ASSERT_TRUE(PonerPassword(General().Password1, "ZZ"));
    // 3 is 1 + 2, one bit for each operator box. Unticking ckSalOp further down leaves 2.
    General().PermisoSalidaOperador = 3;
    const auto antes = general();
    CfgObli f;
    f.show();
    f.activateWindow();
    pestana(f, 6);
    PaginaSeguridad& s = *f.Seguridad;
    EXPECT_EQ(s.lbEstado[1]->text(), "Hay una clave puesta");
    EXPECT_EQ(s.lbEstado[2]->text(), "No hay clave puesta");
    EXPECT_TRUE(s.ckSalOp->isChecked());
    EXPECT_TRUE(s.ckApaOp->isChecked());
    saveScreenshot(&f, "cfgobli_seguridad");
    pestana(f, 2);
    // An edit on another tab, to show that a password mismatch holds back the whole form and not
    // just its own page.
    clic(f.Referencias->Habilitado[0]);
    s.txClave[1]->setText("AAAA");
    s.txRepe[1]->setText("AAAB");
    // The second pair agrees, but it must not be stored while the first one fails.
    s.txClave[2]->setText("BB");
    s.txRepe[2]->setText("BB");
    clic(f.Acepto);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.SSTab->currentIndex(), 6);
    // Only the repeat that failed is emptied; the user is taken to its tab with the focus on it
    // and does not have to type the rest again.
    EXPECT_EQ(s.txRepe[1]->text(), "");
    EXPECT_EQ(s.txRepe[2]->text(), "BB");
    EXPECT_EQ(f.focusWidget(), s.txRepe[1]);
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ZZ"));
    EXPECT_TRUE(SinPassword(General().Password2));
    EXPECT_EQ(General().UsoCliente, 7);
    EXPECT_EQ(general(), antes);

    // typed keys are upper-cased; lower and upper case agree
    s.txRepe[1]->setFocus();
    QTest::keyClicks(s.txRepe[1], "aaaa");
    EXPECT_EQ(s.txRepe[1]->text(), "AAAA");
    // Set without typing, so it stays in lower case, and it still has to match the BB in the
    // repeat box.
    s.txClave[2]->setText("bb");
    clic(s.ckSalOp);
    clic(f.Acepto);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "AAAA"));
    EXPECT_TRUE(PasswordCorrecta(General().Password2, "BB"));
    EXPECT_EQ(General().PermisoSalidaOperador, 2);
    EXPECT_EQ(General().UsoCliente, 0);
}

TEST_F(OpcionesTest, EmptyPairsKeepPasswordsAndTheMasterOpensBothLevels) {
    ASSERT_TRUE(PonerPassword(General().Password1, "ZZ"));
    ASSERT_TRUE(PonerPassword(General().Password2, "YY"));
    CfgObli f;
    f.show();
    pestana(f, 6);
    PaginaSeguridad& s = *f.Seguridad;
    // The master key takes digits alone, so the letter is dropped.
    QTest::keyClicks(s.txClave[3], "12a34");
    EXPECT_EQ(s.txClave[3]->text(), "1234");
    s.txRepe[3]->setText("1234");
    // An empty pair means no change, so removing a password needs this box. It also disables the
    // entry for that level.
    clic(s.ckSinClave[2]);
    EXPECT_FALSE(s.txClave[2]->isEnabled());
    clic(f.Acepto);
    EXPECT_TRUE(PasswordCorrecta(General().Password1, "ZZ"));
    EXPECT_TRUE(SinPassword(General().Password2));
    EXPECT_TRUE(PasswordCorrecta(General().ClaveMaestra, "1234"));
    EXPECT_FALSE(general().value("ClaveMaestra").contains("1234"));
    EXPECT_TRUE(ClaveOperador::Abre(General().Password1, "1234"));
    // The second password was removed above, so one is set again to show that the master key opens
    // a level with a password of its own.
    ASSERT_TRUE(PonerPassword(General().Password2, "YY"));
    EXPECT_TRUE(ClaveOperador::Abre(General().Password2, "1234"));
}

TEST_F(OpcionesTest, LanguageActsAtOnceAndAcceptKeepsIt) {
    // The two names differ in the case of the extension and both must be listed; with the native
    // entry that makes three.
    escribir("a.lgj", "[CfgObli]\r\n0000:General options'\r\n");
    escribir("B.LGJ", "[CfgObli]\r\n0000:Options'\r\n");
    // A file that is not in the folder: nothing is selected in the list, but the label still shows
    // the name, and Accept keeps it.
    General().Idioma = "gone.lgj";
    {
        CfgObli f;
        f.show();
        pestana(f, 5);
        PaginaIdioma& p = *f.Idioma;
        saveScreenshot(&f, "cfgobli_idioma");
        ASSERT_EQ(p.LstIdio->count(), 3);
        EXPECT_EQ(p.LstIdio->itemText(0), "(nativo)");
        EXPECT_EQ(p.LstIdio->itemText(2), "B.LGJ");
        EXPECT_EQ(p.LstIdio->currentIndex(), -1);
        EXPECT_EQ(p.lbIdioAct->text(), "gone.lgj");
        clic(p.ActvIdio); // nothing selected: nothing changes
        clic(f.Acepto);
    }
    EXPECT_EQ(General().Idioma, "gone.lgj");
    {
        CfgObli f;
        f.show();
        pestana(f, 5);
        f.Idioma->LstIdio->setCurrentIndex(1);
        clic(f.Idioma->ActvIdio);
        EXPECT_EQ(General().Idioma, "a.lgj");
        EXPECT_EQ(f.Idioma->lbIdioAct->text(), "a.lgj");
        EXPECT_EQ(f.windowTitle(), "Opciones generales"); // open forms keep their captions
        // The language was applied by its button, so Cancel does not undo it, and the next form
        // opens with the new caption.
        clic(f.Abando);
    }
    EXPECT_EQ(General().Idioma, "a.lgj");
    CfgObli f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "General options");
    clic(f.Acepto);
    EXPECT_EQ(general().value("Idioma"), "a.lgj");
    // The loaded texts are shared by the whole program, so the base ones are put back for the
    // tests that follow.
    Literal::CargarTextosBase();
}

} // namespace
