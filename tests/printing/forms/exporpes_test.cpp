// The export window over a real database file, offscreen.
#include "data/svrdat/maestrosprueba.h"

#include "printing/exportacionpesadas.h"
#include "printing/forms/exporpes.h"
#include "printing/opcionesexportacion.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/waitfor.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Adds three weighings, numbered 1 to 3, to the database the base class prepares, so the expected
// totals are 3 for the whole set and less for a selection.
class ExporPesTest : public MaestrosPrueba {
protected:
    void SetUp() override {
        // The base goes first because the workspace and the database used below come from it.
        MaestrosPrueba::SetUp();
        ws().BeginTrans();
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        for (int n = 1; n <= 3; ++n) {
            rs.AddNew();
            rs.setValue("NUMPES", n);
            rs.setValue("PES_ENT", 20000.0 + n);
            rs.Update();
        }
        rs.Close();
        ws().CommitTrans();
    }
    void TearDown() override {
        // The registry is shared by the whole process, and a test's lambda in it captures the
        // fixture, so it must be emptied before the fixture goes away.
        OpcionesExportacion::Registro().Editar = nullptr;
        MaestrosPrueba::TearDown();
    }

    RecordingMessages mensajes;
};

} // namespace

TEST_F(ExporPesTest, WithoutExportOptionsTheChangeButtonIsOff) {
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES", dao::dbOpenDynaset);
    // An empty selection means the whole recordset is exported.
    ExporPes w(rs, {});
    EXPECT_FALSE(w.Cambiar->isEnabled());
    EXPECT_EQ(w.windowTitle(), "Exportación de pesadas a texto ASCII");
    // the count is made by the window's ticks once it shows, not while it opens
    EXPECT_EQ(w.lbTot->text(), "");
    w.show();
    ASSERT_TRUE(waitFor([&] { return w.lbTot->text() == "Se exportarán 3 pesadas"; }, 5000));
    EXPECT_EQ(w.termo->maximum(), 3);
    rs.Close();
}

TEST_F(ExporPesTest, ASelectionIsCountedAsTheWindowOpens) {
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES", dao::dbOpenDynaset);
    // The bookmarks are passed in the reverse of the recordset's order. Their number is known at
    // once, so the total is there before the window is shown.
    const qint64 primera = rs.Bookmark();
    rs.MoveNext();
    ExporPes w(rs, {rs.Bookmark(), primera});
    EXPECT_EQ(w.lbTot->text(), "Se exportarán 2 pesadas");
    EXPECT_EQ(w.termo->maximum(), 2);
    rs.Close();
}

TEST_F(ExporPesTest, ABadFileIsToldThenTheOptionsChooseAnotherAndTheExportEndsTheWindow) {
    // The folder falta does not exist, so the file cannot be created when the export starts.
    General().NombreTexto = dir.file("falta/x.txt");
    OpcionesExportacion::Registro().Editar = [this](QWidget*) {
        General().NombreTexto = dir.file("bueno.txt");
        return true;
    };
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES", dao::dbOpenDynaset);
    ExporPes w(rs, {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.NomAx->text(), dir.file("falta/x.txt"));
    saveScreenshot(&w, QStringLiteral("exporpes"));

    QTest::mouseClick(w.Haz, Qt::LeftButton);
    // The export advances by ticks of the window, so its message arrives some time after the
    // click.
    ASSERT_TRUE(waitFor([&] { return mensajes.count() == 1; }, 5000));
    EXPECT_EQ(mensajes.last().texto,
              "'" + dir.file("falta/x.txt") + "' no es una ruta válida para un fichero de texto.");
    EXPECT_TRUE(w.isVisible());
    // A bad file sends the export back to its resting phase with the window still open, which
    // allows a second try.
    EXPECT_EQ(w.Exportacion().Fase(), ExportacionPesadas::Parada);

    ASSERT_TRUE(w.Cambiar->isEnabled());
    QTest::mouseClick(w.Cambiar, Qt::LeftButton);
    EXPECT_EQ(w.NomAx->text(), dir.file("bueno.txt"));
    QTest::mouseClick(w.Haz, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // One line ending for each of the three records.
    EXPECT_EQ(dir.read("bueno.txt").count("\r\n"), 3);
    EXPECT_EQ(w.termo->value(), 3);
    rs.Close();
}

TEST_F(ExporPesTest, CancelClosesTheFileAndTheWindow) {
    General().NombreTexto = dir.file("x.txt");
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES", dao::dbOpenDynaset);
    ExporPes w(rs, {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The export is stepped by hand to stop it at a known phase: Haz starts it and one Paso opens
    // the file. Left to the ticks, three records might be finished before the click.
    w.Exportacion().Haz();
    w.Exportacion().Paso(); // the file is open now
    ASSERT_EQ(w.Exportacion().Fase(), ExportacionPesadas::Escribiendo);
    QTest::mouseClick(w.Cancelo, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Exportacion().Fase(), ExportacionPesadas::Parada);
    // Cancelling closes the file but does not delete it.
    EXPECT_TRUE(dir.exists("x.txt"));
    rs.Close();
}
