/*
 * Drives the member import window and its layout options dialog against a new database and text
 * files in a temporary folder. The import tests load the window, point it at the folder, pick a
 * row and start the run, then wait on the phase of the import object while the event loop works
 * through the lines. The options tests open the dialog modally and operate it from a callback,
 * then compare the shared settings returned by ImportarTexto(). Those settings and General() are
 * global, so the fixture resets both before each test.
 */
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "printing/forms/importsoc.h"
#include "printing/forms/opcimpsoc.h"
#include "printing/importacionsocios.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/importartexto.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "ui/toolkit/modalbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class ImportSocTest : public ::testing::Test {
protected:
    // The order matters: the program folder is set first, and BaseDatos is assigned after
    // ConfiguracionPorDefecto so that the defaults cannot replace the path in the temporary
    // folder. The database is then created at that same path and filled from the template.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ImportarTextoPorDefecto();
        General().BaseDatos = dir.file("MirvexBase.MDB");
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
    }
    // No event loop runs once the test body has returned, so objects waiting on deleteLater are
    // destroyed here by sending their DeferredDelete events by hand.
    void TearDown() override {
        db.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList lista(const ImportSoc& f) {
        QStringList out;
        for (int i = 0; i < f.ArxSoc->count(); ++i)
            out << f.ArxSoc->item(i)->text();
        return out;
    }

    // Declared before db, so it is destroyed after it: members go in reverse order, and the
    // database file lies in this folder.
    TempFolder dir;
    dao::Database db;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(ImportSocTest, PickingAFileAndImportingShowsThePhasesAndCounters) {
    // Two lines carry a six-digit code and a name, while "XX" is too short for that and must be
    // counted as an error.
    dir.write("datos/uno.txt", "000001ANA\r\n000002LUIS\r\nXX\r\n");
    dir.write("datos/DOS.TXT", "000003EVA\r\n");
    dir.write("datos/otro.csv", "000004PEPE\r\n");
    ImportSoc f(1);
    ASSERT_TRUE(f.Cargar());
    f.setCarpeta(dir.file("datos"));
    f.show();
    EXPECT_EQ(f.windowTitle(), "Importación de Clientes");
    // Rows come sorted, with DOS.TXT matched despite its capitals and otro.csv left out, so row 1
    // selected below is uno.txt.
    EXPECT_EQ(lista(f), QStringList({"DOS.TXT", "uno.txt"}));
    EXPECT_EQ(f.LbInf->text(), "Debe seleccionar un fichero texto para importar");
    EXPECT_FALSE(f.CmdImport->isEnabled());
    EXPECT_FALSE(f.Contador->isVisible());

    f.ArxSoc->setCurrentRow(1);
    EXPECT_EQ(f.LbInf->text(), "Listo para iniciar el proceso cuando desee");
    EXPECT_TRUE(f.CmdImport->isEnabled());
    EXPECT_EQ(f.CmdImport->text(), "Importación");

    // Starts as true so that the check after the run also fails if the signal never arrives during
    // the import phase.
    bool listasDuranteImportacion = true;
    QObject::connect(&f.Importacion(), &ImportacionSocios::contadoresCambiados, [&] {
        if (f.Importacion().Fase() == ImportacionSocios::Importando)
            listasDuranteImportacion =
                f.ArxSoc->isEnabled() || f.DirSoc->isEnabled() || f.CmdOpciones->isEnabled();
    });
    f.CmdImport->click();
    ASSERT_TRUE(waitFor([&] { return f.Importacion().Fase() == ImportacionSocios::Terminado; }, 10000));
    EXPECT_FALSE(listasDuranteImportacion);
    EXPECT_EQ(f.LbInf->text(), "Proceso de importación terminado");
    EXPECT_TRUE(f.Contador->isVisible());
    // The three lines of uno.txt give 2 new, 0 overwritten, 2 imported and 1 error, and the total
    // counts the bad line too: 2 + 1 = 3.
    EXPECT_EQ(f.nvos->text(), "2");
    EXPECT_EQ(f.over->text(), "0");
    EXPECT_EQ(f.impt->text(), "2");
    EXPECT_EQ(f.errs->text(), "1");
    EXPECT_EQ(f.ttim->text(), "3");
    saveScreenshot(&f, QStringLiteral("ImportSoc"));

    f.CmdImport->click(); // back to choosing a file
    EXPECT_EQ(f.Importacion().Fase(), ImportacionSocios::SinFichero);
    EXPECT_FALSE(f.Contador->isVisible());
    EXPECT_TRUE(f.ArxSoc->isEnabled());
}

TEST_F(ImportSocTest, TheCloseButtonDuringAnImportOnlyAsksToStop) {
    QByteArray contenido;
    // Codes are padded to six digits, from 000001SOCIO to 000020SOCIO, so the file holds 20
    // different members.
    for (int i = 1; i <= 20; ++i)
        contenido += QByteArray::number(i).rightJustified(6, '0') + "SOCIO\r\n";
    dir.write("datos/socios.txt", contenido);
    ImportSoc f(2);
    ASSERT_TRUE(f.Cargar());
    f.setCarpeta(dir.file("datos"));
    f.show();
    f.ArxSoc->setCurrentRow(0);
    // With one line per step the run needs many turns of the event loop, so the close click below
    // arrives while lines are still pending.
    f.Importacion().setLineasPorPaso(1);
    f.CmdImport->click();
    f.Salida->click();
    EXPECT_TRUE(f.isVisible());
    // The question is answered after click() has returned, so the close button does not wait for
    // the reply. Accepting it ends the run as Interrumpido with fewer than 20 new members, and the
    // window stays open until a second click.
    mensajes.answer(RespuestaMensaje::Aceptar);
    ASSERT_TRUE(waitFor([&] { return f.Importacion().Fase() != ImportacionSocios::Importando; }, 10000));
    EXPECT_EQ(f.Importacion().Fase(), ImportacionSocios::Interrumpido);
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_LT(f.Importacion().Nuevos(), 20);
    EXPECT_TRUE(f.isVisible());
    f.Salida->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(ImportSocTest, LayoutOptionsRefuseATickedColumnWithoutPositionAndStoreTheAcceptedOne) {
    ImportarTexto().Extension = QStringLiteral("dat");
    bool aceptado = false;
    ModalBox().run([&] { aceptado = OpcImpSoc::EdOpcImpSoc(); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<OpcImpSoc*>(w);
                       ASSERT_NE(f, nullptr);
                       EXPECT_EQ(f->windowTitle(), "Opciones Importación");
                       EXPECT_EQ(f->Exten->text(), "dat");
                       QCheckBox* uso = f->Uso[3];
                       EXPECT_EQ(uso->objectName(), "UsoAd2");
                       EXPECT_EQ(uso->text(), "Dirección &2");
                       EXPECT_FALSE(f->Pos[3]->isVisible());
                       uso->setChecked(true);
                       EXPECT_TRUE(f->Pos[3]->isVisible());
                       EXPECT_TRUE(f->Lon[3]->isVisible());
                       // Position 0 is refused because a ticked column needs a real position; the
                       // length of 10 alone is not enough. The dialog must stay open with one
                       // message.
                       f->Pos[3]->setText("0");
                       f->Lon[3]->setText("10");
                       f->Acepto->click();
                       ASSERT_EQ(mensajes.count(), 1);
                       EXPECT_EQ(mensajes.last().texto, "Los datos entrados son incorrectos");
                       EXPECT_TRUE(f->isVisible());
                       saveScreenshot(f, QStringLiteral("OpcImpSoc"));
                       // Unticking the column takes its bad position out of the check, so the same
                       // button now accepts.
                       uso->setChecked(false);
                       EXPECT_FALSE(f->Pos[3]->isVisible());
                       f->Lon[0]->setText("8");
                       f->Acepto->click();
                   });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(ImportarTexto().Codigo, (CfgColumnaTexto{true, 1, 8}));
    EXPECT_FALSE(ImportarTexto().Direccion2.Usada);

    const CfgImportarTexto guardado = ImportarTexto();
    ASSERT_TRUE(GrabarImportarTexto());
    // Memory is put back to the defaults between writing and reading, so the final comparison can
    // succeed only with values that came from storage.
    ImportarTextoPorDefecto();
    LeerImportarTexto();
    CfgImportarTexto esperado = guardado;
    esperado.Direccion2 = {false, 0, 0}; // a column not in use keeps only its Boolean
    EXPECT_EQ(ImportarTexto(), esperado);
}

TEST_F(ImportSocTest, CancelledOptionsChangeNothing) {
    const CfgImportarTexto antes = ImportarTexto();
    // Starts as true, so the check below needs EdOpcImpSoc to return false on cancel.
    bool aceptado = true;
    ModalBox().run([&] { aceptado = OpcImpSoc::EdOpcImpSoc(); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<OpcImpSoc*>(w);
                       ASSERT_NE(f, nullptr);
                       f->Exten->setText("CSV");
                       f->cancel->click();
                   });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(ImportarTexto(), antes);
}
