// The general options and the direct-entry parameters, offscreen, on a program folder with a
// real database: what Accept writes to section GENERAL, what acts at once, and the utilities.
#include "../fixture.h"
#include "data/basedatos.h"
#include "data/forms/utilidb.h"
#include "data/forms/utilidbx.h"
#include "setup/abridoresopciones.h"
#include "setup/forms/cfgobli.h"
#include "setup/forms/edipardir.h"
#include "setup/forms/pagbasedatos.h"
#include "setup/forms/pagreferencias.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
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
    QTimer::singleShot(0, [accion] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        accion(modal);
    });
}

class CfgObliTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        ASSERT_TRUE(GrabarGeneral());
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(GrabarGeneral());
    }
    void TearDown() override {
        AbridoresOpciones::Registro() = {};
        LiberarBaseDatos();
        AjustesTest::TearDown();
    }

    // Section GENERAL of the main file, key by key.
    static QMap<QString, QString> general() {
        QString texto;
        EXPECT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, QStringLiteral("GENERAL"));
        QMap<QString, QString> claves;
        for (const QString& linea : cuerpo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype igual = linea.indexOf('=');
            if (igual > 0) claves.insert(linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed());
        }
        return claves;
    }

    static void clic(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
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
    EXPECT_EQ(despues.value("Valorar"), "5");
    despues.insert("Valorar", "7");
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(General().Valorar, 5);
}

TEST_F(CfgObliTest, GridShowsTheWordsAndReadsThemBack) {
    ConfigGeneral& g = General();
    g.UsoCliente = 9;              // obligation at the entry without its 16
    g.UsoProducto = 1 + 64 + 2;    // direct value where there is no box for it
    g.UsoAuxiliar[2] = 1 + 64 + 4; // direct value on an auxiliary row
    g.UsoTransportista = 1 + 32 + 16;
    g.Rendimiento = 1 + 16 + 4;
    g.NombreAuxSingular[3] = "Cantera";
    CfgObli f;
    f.show();
    pestana(f, 2);
    PaginaReferencias& p = *f.Referencias;
    EXPECT_EQ(p.Habilitado[0]->text(), "Cliente");
    EXPECT_EQ(p.Habilitado[6]->text(), "Cantera");
    EXPECT_TRUE(p.ObligEntr[0]->isChecked());
    EXPECT_TRUE(p.EntraDir[5]->isChecked());
    EXPECT_TRUE(p.EntraLib[3]->isChecked());
    EXPECT_TRUE(p.ObligSali[3]->isChecked());
    EXPECT_TRUE(p.ObligSali[12]->isChecked()); // MerObliga
    EXPECT_EQ(p.ObligSali[12]->objectName(), "MerObliga");
    EXPECT_TRUE(p.ImprSal[12]->isChecked());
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
    clic(otra.Abando);
    EXPECT_EQ(General().UsoAuxiliar[1], 0);

    // the boxes as they were left in the same form
    CfgObli tercera;
    tercera.show();
    pestana(tercera, 2);
    PaginaReferencias& q = *tercera.Referencias;
    q.ObligEntr[4]->setChecked(true);
    q.ImprEnt[4]->setChecked(true);
    clic(q.Habilitado[4]);
    clic(q.Habilitado[4]);
    clic(q.Habilitado[4]);
    clic(tercera.Acepto);
    EXPECT_EQ(General().UsoAuxiliar[1], 1 + 24 + 2);
}

TEST_F(CfgObliTest, LastTickedOfFreeEntryAndDirectValueStays) {
    CfgObli f;
    f.show();
    pestana(f, 2);
    PaginaReferencias& p = *f.Referencias;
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
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(General().UsoCliente, 7);

    ASSERT_TRUE(QDir(AlmacenIni::RutaFicheroPrincipal()).removeRecursively());
    clic(f.Acepto);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(General().UsoCliente, 0);
    EXPECT_EQ(general().value("UsoCliente"), "0");
}

TEST_F(CfgObliTest, DirectEntryParametersActAtOnceAndAcceptKeepsThem) {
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
        d->txMsk[1]->setText("AAA|999");
        d->lstAju[1]->setCurrentIndex(1);
        d->Acepto->click();
    });
    clic(f.Referencias->ParmDir);
    const CfgEntradaDirecta esperado{1, 20, QStringList{"AAA", "999"}};
    EXPECT_EQ(General().UsoDirecto[1], esperado);
    EXPECT_EQ(f.Copia().UsoDirecto[1], esperado);
    EXPECT_EQ(general().value("UsoDirecto1"), "0,20"); // not written yet

    clic(f.Acepto);
    EXPECT_EQ(General().UsoDirecto[1], esperado);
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
        d->txLon[3]->setText("7");
        d->Cancelo->click();
    });
    clic(f.Referencias->ParmDir);
    EXPECT_EQ(General().UsoDirecto[3], CfgEntradaDirecta{});
}

TEST_F(CfgObliTest, NamesOfTheAuxiliariesActAtOnceOnTheCopyToo) {
    ConfigGeneral* editado = nullptr;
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
    EXPECT_EQ(editado, &f.Copia());
    EXPECT_EQ(f.Referencias->Habilitado[5]->text(), "Obra");
    EXPECT_EQ(General().NombreAuxPlural[2], "Obras");
    clic(f.Abando);
    EXPECT_EQ(General().NombreAuxSingular[2], "Obra");

    AbridoresOpciones::Registro() = {};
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
    EXPECT_EQ(f.Copia().UltimoBloque, 2);
    clic(f.Acepto);
    EXPECT_EQ(General().UltimoBloque, 2);
    EXPECT_EQ(General().BloqueActivo, 2);
    EXPECT_EQ(General().TablaPesadas, "PESADA02");
    EXPECT_EQ(General().Partida, 40);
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

class EdiParDirTest : public AjustesTest {};

TEST_F(EdiParDirTest, DefaultsShowAndSaveTheSame) {
    ConfigGeneral g = General();
    g.UsoDirecto[4].Alineacion = 5;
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
    QTest::keyClicks(d.txLon[2], "1x23");
    EXPECT_EQ(d.txLon[2]->text(), "12");
    saveScreenshot(&d, "edipardir");
    d.txLon[2]->setText("20");
    d.Acepto->click();
    for (size_t i : {1, 2, 3, 5, 6})
        EXPECT_EQ(g.UsoDirecto[i], CfgEntradaDirecta{}) << i;
    EXPECT_EQ(g.UsoDirecto[4], (CfgEntradaDirecta{0, 0, std::nullopt}));
}

TEST_F(EdiParDirTest, NoReferenceInUseShowsNoRowAndChangesNothing) {
    ConfigGeneral g = General();
    g.UsoAuxiliar = {0, 0, 0, 0, 0, 0, 0};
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
