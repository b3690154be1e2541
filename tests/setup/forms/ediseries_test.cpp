// The work-series dialog on a program folder with a real database, offscreen.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "setup/forms/ediseries.h"
#include "setup/seriestrabajo.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a program folder with its own settings and database in a temporary directory, then runs
// the series dialog against it. Series are numbered from 0, which is series A; General() holds the
// last and the active number, and the tests compare these with the list and with the tables in the
// database. Messages are recorded and answered in advance, so no box waits for a user.
class EdiSeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        // A fatal failure here skips the test body, so no test runs without its database.
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
    }
    // Runs before the temporary folder member is destroyed, so the database is released while its
    // file still exists.
    void TearDown() override { LiberarBaseDatos(); }

    // Series 0 to n with series activa active.
    static void series(int n, int activa = 0) {
        for (int i = 0; i < n; ++i)
            NuevoBloque();
        CambiarBloque(static_cast<int16_t>(activa));
    }
    // Opens the database file on its own connection, so the answer comes from what is stored and
    // not from the dialog.
    static bool hayTabla(const QString& tabla) {
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        const bool hay = db.TableDefs().Contains(tabla);
        db.Close();
        return hay;
    }
    static void pesada(const QString& tabla) {
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("NUMPES", 1);
        // Until Update() the new row is only in the edit buffer; closing first would drop it.
        rs.Update();
        rs.Close();
        db.Close();
    }
    static QStringList lineas(const EdiSeries& d) {
        QStringList out;
        for (int i = 0; i < d.lstSer->count(); ++i)
            out << d.lstSer->item(i)->text();
        return out;
    }

    TempFolder dir;
    RecordingMessages mensajes;
};

} // namespace

// Series A always remains: the click is ignored without even a question.
TEST_F(EdiSeriesTest, WithOnlySeriesAThereIsNothingToDelete) {
    EdiSeries d;
    EXPECT_EQ(d.windowTitle(), "Series de Albarán");
    EXPECT_EQ(lineas(d), QStringList{"SERIE A"});
    QTest::mouseClick(d.Eliminar, Qt::LeftButton);
    EXPECT_EQ(lineas(d), QStringList{"SERIE A"});
    EXPECT_EQ(General().UltimoBloque, 0);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(EdiSeriesTest, AddingMakesTheNewSeriesActiveAtOnce) {
    series(1);
    EdiSeries d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.Anadir, Qt::LeftButton);
    EXPECT_EQ(lineas(d), (QStringList{"SERIE A", "SERIE B", "SERIE C"}));
    EXPECT_EQ(d.lstSer->currentRow(), 2);
    // Adding switches series without waiting for the dialog to close, unlike a choice in the list.
    EXPECT_EQ(General().BloqueActivo, 2);
    EXPECT_TRUE(hayTabla("PESADA02"));
    saveScreenshot(&d, QStringLiteral("ediseries"));
    d.close();
}

TEST_F(EdiSeriesTest, DeletingTheLastSeriesLeavesTheOneBeforeActiveUnlessRefused) {
    // Three series with A active: Eliminar takes the last one, C, whichever is active.
    series(2, 0);
    pesada("PESADA02");
    EdiSeries d;
    // The answer is set before the click, because the question is asked and answered inside it.
    mensajes.answer(RespuestaMensaje::No);
    QTest::mouseClick(d.Eliminar, Qt::LeftButton);
    ASSERT_EQ(mensajes.count(), 1);
    // refused: the list still matches the three series
    EXPECT_EQ(lineas(d), (QStringList{"SERIE A", "SERIE B", "SERIE C"}));
    EXPECT_TRUE(hayTabla("PESADA02"));
    EXPECT_EQ(General().UltimoBloque, 2);

    mensajes.answer(RespuestaMensaje::Si);
    QTest::mouseClick(d.Eliminar, Qt::LeftButton);
    EXPECT_EQ(lineas(d), (QStringList{"SERIE A", "SERIE B"}));
    EXPECT_FALSE(hayTabla("PESADA02"));
    // The active series moves to B, the new last one, although A was active before the delete.
    EXPECT_EQ(General().BloqueActivo, 1);
    EXPECT_EQ(d.lstSer->currentRow(), 1);
}

TEST_F(EdiSeriesTest, TheSeriesChosenBecomesActiveHoweverTheDialogCloses) {
    for (bool cajaCierre : {true, false}) {
        SCOPED_TRACE(cajaCierre);
        // The database lasts through both passes, so B is created in the first and reused in the
        // second.
        if (General().UltimoBloque == 0) series(1);
        // The previous pass left A active; without this the second pass would prove nothing.
        CambiarBloque(1);
        EdiSeries d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.lstSer->setCurrentRow(0);
        EXPECT_EQ(General().BloqueActivo, 1); // nothing changes before it closes
        if (cajaCierre)
            d.close();
        else
            QTest::mouseClick(d.cerrar, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(General().BloqueActivo, 0);
        EXPECT_EQ(General().TablaPesadas, "PESADA");
    }
}

TEST_F(EdiSeriesTest, NoSeriesIsMadePastZ) {
    // Only the number is raised, with no tables made. The list text is built from it, and the
    // refusal comes with one message and leaves it unchanged.
    General().UltimoBloque = SeriesTrabajo::kUltimaSerie;
    EXPECT_EQ(SeriesTrabajo::Lineas().last(), "SERIE Z");
    EXPECT_FALSE(SeriesTrabajo::Anadir());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, "No se pueden crear más series: la última es la Z.");
    EXPECT_EQ(General().UltimoBloque, SeriesTrabajo::kUltimaSerie);
}
