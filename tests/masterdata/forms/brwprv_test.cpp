// The supplier and product browse forms offscreen: placement, the portal's panel, editors and
// viewers opened, refused and brought forward, the list request and closing everything.
#include "formasprueba.h"

#include "compat/dao/jetcollation.h"
#include "masterdata/forms/brwprd.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/editprv.h"
#include "masterdata/listadomaestro.h"
#include "startup/programa.h"
#include "support/screenshot.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sqlite3.h>

using trebuc::Variant;

namespace {

class BrwPrvTest : public FormasPrueba {
protected:
    BrwPrv* abrir() {
        BrwPrv::Mostrar(portal);
        return BrwPrv::Instancia();
    }
    static QRect pantalla() { return QGuiApplication::primaryScreen()->geometry(); }
};

// The form starts at (2, 2) and takes the screen's height less the panel's and 4 pixels: a screen
// of 600 with a panel of 100 would give 496. Afterwards only the height can be changed, and the
// panel stays disabled until the form closes.
TEST_F(BrwPrvTest, OpensBelowThePortalsPanelAndOnlyItsHeightFollows) {
    for (int c : {5, 10, 15})
        proveedor(c, QStringLiteral("Proveedor %1").arg(c));
    BrwPrv* b = abrir();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Proveedores"));
    EXPECT_EQ(b->geometry().topLeft(), QPoint(2, 2));
    EXPECT_EQ(b->height(), pantalla().height() - panel->height() - 4);
    EXPECT_FALSE(panel->isEnabled());
    const int ancho = b->width();
    b->resize(ancho + 100, 300);
    EXPECT_EQ(b->width(), ancho);
    EXPECT_EQ(b->height(), 300);

    EXPECT_EQ(b->Modelo()->rowCount(), 3);
    // Codes are shown filled with zeros to six digits, though the table holds plain numbers.
    EXPECT_EQ(b->Modelo()->text(0, 0), QStringLiteral("000005"));
    EXPECT_EQ(b->Modelo()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    // typing: the row found is current and selected in the grid
    QTest::keyClicks(b->Buscon, QStringLiteral("12"));
    // No supplier has code 12, so the search stops at the next one, 15, in the third row.
    EXPECT_EQ(b->Grid->currentIndex().row(), 2);
    // The first key, 1, led to code 5 and the second to 15. The row passed on the way must not
    // stay selected, or a delete would take it too.
    EXPECT_EQ(b->Grid->selectionModel()->selectedRows().size(), 1);
    saveScreenshot(b, QStringLiteral("brwprv"));
    b->close();
    EXPECT_TRUE(panel->isEnabled());
}

// An existing row has one editor at most, while each request for a new record opens another, 32
// pixels further on. Once all are closed the cascade starts again from the centre.
TEST_F(BrwPrvTest, OneEditorPerRowAndNewRowEditorsInACascade) {
    proveedor(5, QStringLiteral("Cinco"));
    BrwPrv* b = abrir();
    b->EditarActual();
    b->EditarActual();
    ASSERT_EQ(b->Editores().Cuenta(), 1) << "brought forward, not opened again";

    b->Editores().Ventanas().first()->Cerrar();
    borrarCerradas();
    ASSERT_TRUE(b->Editores().Vacio());
    b->NuevoRegistro();
    b->NuevoRegistro();
    const QList<EditPrv*> ed = hijos<EditPrv>(b->Editores());
    ASSERT_EQ(ed.size(), 2);
    const QPoint centro = PosicionCentrada(ed[0]->Tamano(), pantalla());
    EXPECT_EQ(ed[0]->pos(), centro);
    EXPECT_EQ(ed[1]->pos(), centro + QPoint(32, 32));
    ed[0]->close();
    b->NuevoRegistro();
    // The place is counted from the window still open at 32, not from how many are open, so the
    // new editor does not cover it.
    EXPECT_EQ(hijos<EditPrv>(b->Editores()).last()->pos(), centro + QPoint(64, 64));
    for (HijoBrowse* h : b->Editores().Ventanas())
        h->Cerrar();
    b->NuevoRegistro();
    EXPECT_EQ(hijos<EditPrv>(b->Editores()).first()->pos(), centro);
    b->MeElimino(2, b->Editores().Ventanas().first()); // no such list
    EXPECT_EQ(b->Editores().Cuenta(), 1);
}

// For suppliers the refusal works both ways: row 5 is viewed and cannot be edited, row 6 is edited
// and cannot be viewed. Each refusal gives one message and opens no window.
TEST_F(BrwPrvTest, AnEditorAndAViewerOfOneRowExcludeEachOther) {
    proveedor(5, QStringLiteral("Cinco"));
    proveedor(6, QStringLiteral("Seis"));
    BrwPrv* b = abrir();
    b->VerActual();
    ASSERT_EQ(visores.size(), 1);
    EXPECT_EQ(visores[0]->codigo.toLong(), 5);
    EXPECT_EQ(visores[0]->nombre, QStringLiteral("Cinco"));
    EXPECT_EQ(visores[0]->tipo, 2);
    b->EditarActual();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Se están visualizando datos de este registro"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_TRUE(b->Editores().Vacio());

    // Moving to another row is enough to edit again: the open viewer blocks its own record and not
    // the form.
    b->Lista().Buscar(QStringLiteral("6"));
    b->EditarActual();
    b->VerActual();
    EXPECT_EQ(mensajes.count(), 2);
    EXPECT_EQ(visores.size(), 1);
}

// Products differ from suppliers in one direction. Editing a viewed row brings the viewer forward
// with no message and opens no editor, while viewing an edited row is still refused.
TEST_F(BrwPrvTest, ProductsBringTheOpenWindowForwardButRefuseAViewOfAnEditedRow) {
    producto(3, QStringLiteral("Grava"));
    producto(4, QStringLiteral("Arena"));
    BrwPrd::Mostrar(portal);
    BrwPrd* b = BrwPrd::Instancia();
    b->VerActual();
    b->EditarActual();
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(visores[0]->traido, 1);
    EXPECT_TRUE(b->Editores().Vacio());

    b->Lista().Buscar(QStringLiteral("4"));
    b->EditarActual();
    b->VerActual();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(62));
    b->close();
}

// Closing discards what was typed in an editor: Cinco remains in the table although its open
// editor says Cambiado. The editors of an existing and of a new record and the viewer are all
// destroyed with the form.
TEST_F(BrwPrvTest, ClosingClosesEveryWindowAndStoresNothing) {
    proveedor(5, QStringLiteral("Cinco"));
    proveedor(6, QStringLiteral("Seis"));
    BrwPrv* b = abrir();
    b->EditarActual();
    b->NuevoRegistro();
    hijos<EditPrv>(b->Editores()).first()->Nom->setText(QStringLiteral("Cambiado"));
    b->Lista().Buscar(QStringLiteral("6"));
    b->VerActual();
    // The pointers are taken before the close, while the list still has its editors, and turn null
    // when the windows are destroyed.
    QPointer<EditPrv> e0 = hijos<EditPrv>(b->Editores()).first();
    QPointer<EditPrv> e1 = hijos<EditPrv>(b->Editores()).last();
    b->Salir->click();
    borrarCerradas();
    EXPECT_FALSE(e0);
    EXPECT_FALSE(e1);
    EXPECT_FALSE(visores[0]);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(BrwPrv::Instancia());
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE ORDER BY CODPRV"), (QStringList{"Cinco", "Seis"}));
}

// The keys are sent to the search box, yet the form acts on them: F2 edits the current row, F1
// opens a new record and F8 asks about deleting the marked ones.
TEST_F(BrwPrvTest, KeysReachTheFormBeforeTheControls) {
    proveedor(5, QStringLiteral("Cinco"));
    BrwPrv* b = abrir();
    b->Buscon->setFocus();
    QTest::keyClick(b->Buscon, Qt::Key_F2);
    EXPECT_EQ(b->Editores().Cuenta(), 1);
    QTest::keyClick(b->Buscon, Qt::Key_F1);
    EXPECT_EQ(b->Editores().Cuenta(), 2);
    // The cancel lets the question be counted without the supplier being deleted.
    mensajes.answer(RespuestaMensaje::Cancelar);
    b->Lista().AgregarActualASeleccion();
    QTest::keyClick(b->Buscon, Qt::Key_F8);
    EXPECT_EQ(mensajes.count(), 1);
}

// Clicks in the grid feed the same selection that the delete reads. Rows 3 and 1 hold codes 4 and
// 2, so 1 and 3 are the suppliers left.
TEST_F(BrwPrvTest, RowsPickedInTheGridAreTheOnesDeleted) {
    for (int c : {1, 2, 3, 4})
        proveedor(c, QStringLiteral("P%1").arg(c));
    BrwPrv* b = abrir();
    b->Grid->setFocus();
    QTest::mouseClick(b->Grid->viewport(), Qt::LeftButton, {},
                      b->Grid->visualRect(b->Modelo()->index(3, 0)).center());
    // Control adds this row to the one picked before; a plain click would have dropped it. The row
    // clicked last becomes the current one.
    QTest::mouseClick(b->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      b->Grid->visualRect(b->Modelo()->index(1, 0)).center());
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 2);
    ASSERT_EQ(b->Lista().Seleccion().size(), 2);
    // Sorted by code the first would be 2; finding 4 shows that the order of the clicks is kept.
    EXPECT_EQ(b->Lista().CodigoDeBookmark(b->Lista().Seleccion().first()).toLong(), 4)
        << "in the order picked";
    b->Borrar->click();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Va a borrar 2 registros de Proveedor: ¿SEGURO?"));
    EXPECT_EQ(columna("SELECT CODPRV FROM PROVEE ORDER BY CODPRV"), (QStringList{"1", "3"}));
    EXPECT_EQ(b->Modelo()->rowCount(), 2);
    // After the delete the grid's current row and the list's must name the same supplier, as Enter
    // below acts on it.
    EXPECT_EQ(b->Modelo()->key(b->Grid->currentIndex().row()).toLong(), b->Lista().CodigoActual().toLong());
    // Enter on the grid edits its row; Enter elsewhere gives the grid the focus
    QTest::keyClick(b->Grid, Qt::Key_Return);
    EXPECT_EQ(b->Editores().Cuenta(), 1);
}

// The selection names records, not row numbers: a supplier another station deleted is not
// there to delete, even when the supplier it added next took its row number.
TEST_F(BrwPrvTest, ASelectedRowAnotherStationDeletedTakesNoOtherRowWithIt) {
    for (int c : {1, 2})
        proveedor(c, QStringLiteral("P%1").arg(c));
    BrwPrv* b = abrir();
    b->Grid->setFocus();
    QTest::mouseClick(b->Grid->viewport(), Qt::LeftButton, {},
                      b->Grid->visualRect(b->Modelo()->index(1, 0)).center());
    ASSERT_EQ(b->Lista().CodigoActual().toLong(), 2);
    ASSERT_EQ(b->Lista().Seleccion().size(), 1);

    // A second connection to the same file plays the other station, so the form learns nothing of
    // the change.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(General().BaseDatos).constData(), &otra), SQLITE_OK);
    // SQLite knows a collation only on the connection where it was registered, so this one needs
    // it before it runs statements that may use it.
    dao::JetCollation::install(otra);
    // The order matters: SQLite normally gives a new row the highest number in use plus one, so
    // row number 2 is free for supplier 7 only once supplier 2 is gone. Inserted first, it would
    // have got 3.
    for (const char* sql : {"DELETE FROM PROVEE WHERE CODPRV = 2", "INSERT INTO PROVEE (CODPRV, NOMPRV) VALUES (7, 'P7')"})
        EXPECT_EQ(sqlite3_exec(otra, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(otra);
    sqlite3_close(otra);

    b->Borrar->click();
    // The selection still pointed at supplier 2. Deleting by row number would have taken 7 in its
    // place.
    EXPECT_EQ(columna("SELECT CODPRV FROM PROVEE ORDER BY CODPRV"), (QStringList{"1", "7"}));
    EXPECT_EQ(b->Modelo()->rowCount(), 2);
    EXPECT_EQ(b->Modelo()->rowOfKey(Variant(int32_t(7))), 1) << "the list shows the rows as they are";
}

TEST_F(BrwPrvTest, F4ImportsSuppliersAndShowsThemAfterwards) {
    proveedor(1, QStringLiteral("Uno"));
    BrwPrv* b = abrir();
    QString ventana;
    // Set before the key, since the import window is modal and keyClick returns only after it
    // closes.
    QTimer::singleShot(200, [&ventana] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ventana = w->objectName();
            w->close();
        }
    });
    // Added after the form has read its list, so the count goes from 1 to 2 only if the form reads
    // again after the import.
    proveedor(2, QStringLiteral("Dos")); // as the import would store it
    b->Buscon->setFocus();
    QTest::keyClick(b->Buscon, Qt::Key_F4);
    EXPECT_EQ(ventana, QStringLiteral("ImportSoc"));
    EXPECT_EQ(b->Modelo()->rowCount(), 2);
}

TEST_F(BrwPrvTest, TheListGoesToTheReportLayer) {
    QList<PeticionInforme> pedidas;
    // Set before the form opens, so that the list button is enabled, and cleared after the click
    // because it refers to a local list.
    EjecutorInformesActual() = [&pedidas](const PeticionInforme& p) { pedidas << p; };
    BrwPrv* b = abrir();
    ASSERT_TRUE(b->Listar->isEnabled());
    b->Listar->click();
    EjecutorInformesActual() = nullptr;
    ASSERT_EQ(pedidas.size(), 1);
    EXPECT_EQ(pedidas[0].fichero, RutaPrograma(QStringLiteral("LSTREF2.RPT")));
    EXPECT_EQ(pedidas[0].datos, General().BaseDatos);
    EXPECT_EQ(pedidas[0].destino, 0);
    EXPECT_EQ(pedidas[0].accion, 1);
    // The check stops the test if the count is wrong, as reading index 4 of a shorter list would
    // be out of range. Each formula names its own place: TXT00 is at 0 and TXT04 at 4.
    ASSERT_EQ(pedidas[0].formulas.size(), 5);
    EXPECT_EQ(pedidas[0].formulas[0], QString::fromUtf8("TXT00= \"PESAJE DE VEHÍCULOS\""));
    EXPECT_EQ(pedidas[0].formulas[4], QStringLiteral("TXT04= \"NIF\""));
}

} // namespace
