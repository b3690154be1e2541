/*
 * Checks the list that clsGrilla3D shows in a table view: rows, highlight, scrolling, size, filter
 * and deletion. The browser takes a picture widget, a grid and an adapter, and only then is
 * Construir called, which asks the adapter for columns, widths and the query and lays out the
 * grid. Rows are counted from 1 in the browser and from 0 in its model, and 0 as current row means
 * there is none. Widths and heights cross the interface in twips, 15 to a pixel. The later tests
 * run the same browser over the real transit adapter, auxVtran.
 */
#include "compat/trebuc/utilidades.h"
#include "grillaprueba.h"
#include "mouse.h"
#include "ui/toolkit/auxvtran.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/gridmodel.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstdlib>

using trebuc::Variant;

namespace {

// Both are colour values for ColorVB and are converted with toQColor before being compared with a
// pixel.
constexpr quint32 kNormal = 0x00E0F0F0;
constexpr quint32 kSele = 0x00FFC080;
constexpr int kFila = clsGrilla3D::kAltoFilaPixeles;

// Rows of a table FILAS (ID, TXT, VAL) in order of ID; the test keeps a look at what the
// browser asked of it.
class AdaptadorPrueba : public AdaptadorGrilla {
public:
    // Kept outside the adapter because the browser owns and destroys that; the test can still read
    // liberado afterwards.
    struct Registro {
        QList<QPair<int16_t, int32_t>> anchosGrabados;
        int eliminaciones = 0;
        bool liberado = false;
    };
    AdaptadorPrueba(dao::Database db, Registro& r, std::optional<QList<int16_t>> ver)
        : m_db(std::move(db)), m_r(r), m_ver(std::move(ver)) {
        // An empty filter makes the pattern "*", which lets all rows through.
        setFiltro(QString());
    }
    ~AdaptadorPrueba() override { m_r.liberado = true; }

    std::optional<QList<int16_t>> Ver() const override { return m_ver; }
    QString Titulo(int16_t i) const override { return QStringLiteral("T%1").arg(i); }
    // A column without a stored width gets 1500 twips, which is 100 pixels.
    int32_t ancho(int16_t i) override { return m_anchos.value(i, 1500); }
    // Takes effect at once and is also logged, so a test can tell how often the browser stored a
    // width and for which field.
    void setAncho(int16_t i, int32_t a) override {
        m_anchos[i] = a;
        m_r.anchosGrabados.append({i, a});
    }
    // The index is that of the field in the query, not the place on screen. The blank in " @" is
    // part of the format, so "fila 1" shows as " fila 1".
    QString Formato(int16_t i) const override { return QStringList{"000000", " @", "0.00"}.value(i); }
    int16_t flxAlign(int16_t i) const override { return QList<int16_t>{4, 1, 7}.value(i); }
    // The star is appended to the filter, so it matches the beginning of TXT: "fila 1" finds fila
    // 1, 10, 11 and 12. It travels as a parameter, not as part of the SQL.
    RowQuery Consulta() override {
        return {m_db, "SELECT ID, TXT, VAL FROM FILAS WHERE TXT LIKE ?", {m_filtro + "*"}, "ID", "ID"};
    }
    QString NomIden() const override { return QStringLiteral("ID"); }
    // The attempt is counted before the database is asked, so failed ones count too. The answer is
    // true only if a record really went.
    bool Eliminar(Variant& id) override {
        ++m_r.eliminaciones;
        return m_db.Execute("DELETE FROM FILAS WHERE ID = ?", {id}) > 0;
    }
    void setFiltro(const QString& txt) override { m_filtro = txt; }

    // Public so that a test can preset a width before the browser takes the adapter.
    QMap<int16_t, int32_t> m_anchos;

private:
    dao::Database m_db;
    Registro& m_r;
    std::optional<QList<int16_t>> m_ver;
    QString m_filtro;
};

} // namespace

class GrillaTest : public GrillaPrueba {
protected:
    void SetUp() override {
        // Must run first: db, used right below, belongs to the base class.
        GrillaPrueba::SetUp();
        dao::TableDef td = db.CreateTableDef("FILAS");
        td.Fields().Append(td.CreateField("ID", dao::dbLong));
        td.Fields().Append(td.CreateField("TXT", dao::dbText, 20));
        td.Fields().Append(td.CreateField("VAL", dao::dbDouble));
        db.TableDefs().Append(td);

        // The form is as large as the screen, so the grid's position inside it can be compared
        // with the screen's width.
        form.resize(pantalla().width(), pantalla().height());
        grid = new QTableView(&form);
        grid->move(0, 50);
        // Supplies the normal row colour. It stays hidden, and the browser gives it the size of
        // one row.
        pintura = new QWidget(&form);
        pintura->hide();
        ColorVB::setBackColor(pintura, kNormal);
        form.show();
    }
    void TearDown() override {
        // The browser has to go here, not with the fixture's members. The adapter's destructor
        // writes to registro, which is declared after browser and would already be destroyed; the
        // adapter also holds a handle on the database.
        browser.reset();
        GrillaPrueba::TearDown();
    }
    static QRect pantalla() { return QGuiApplication::primaryScreen()->geometry(); }

    void filas(int n, int primera = 1) {
        // The identifiers are ten times the row number, so a mix-up of the two shows: row 2 has ID
        // 20.
        for (int i = primera; i < primera + n; ++i)
            agregar("FILAS", {{"ID", int32_t(i * 10)}, {"TXT", QStringLiteral("fila %1").arg(i)}, {"VAL", i * 1.5}});
    }
    // A browser over FILAS, built; visibles rows fit under the maximum height.
    clsGrilla3D& construir(int visibles = 20, std::optional<QList<int16_t>> ver = QList<int16_t>{0, 1, 2}) {
        browser = std::make_unique<clsGrilla3D>();
        browser->setColorSele(kSele);
        browser->setPicture(pintura);
        browser->setParrilla(grid);
        auto a = std::make_unique<AdaptadorPrueba>(db, registro, std::move(ver));
        // Taken before the move; it owns nothing and holds good only while the browser keeps the
        // adapter.
        adaptador = a.get();
        browser->setAuxiliar(std::move(a));
        // Half a row is added on purpose: the browser has to round down to whole rows. The factor
        // 15 turns pixels into twips.
        browser->setAltoMaximo(float((cabecera() + visibles * kFila + kFila / 2) * 15));
        browser->Construir();
        return *browser;
    }
    int cabecera() const { return grid->horizontalHeader()->height(); }
    // The colour a row is painted in (kNormal or kSele, whichever is nearer to the picture
    // below the gradient's top band); 0xFFFFFFFF for a row without a picture.
    quint32 colorFila(int r) const {
        // Rows count from 1 here and pictures from 0.
        const QImage img = browser->modelo()->rowPicture(r - 1);
        if (img.isNull()) return 0xFFFFFFFF;
        const QColor c = img.pixelColor(5, 35);
        // The distance is the sum of the differences in red, green and blue. An exact match is not
        // required of the painted pixel.
        auto distancia = [&c](quint32 ref) {
            const QColor q = ColorVB::toQColor(ref);
            return std::abs(c.red() - q.red()) + std::abs(c.green() - q.green()) + std::abs(c.blue() - q.blue());
        };
        return distancia(kSele) < distancia(kNormal) ? kSele : kNormal;
    }
    // Looks at all rows instead of the current one, so a highlight left behind on another row is
    // noticed.
    QList<int> filasSeleccionadas() const {
        QList<int> out;
        for (int r = 1; r <= browser->rowCount(); ++r)
            if (colorFila(r) == kSele) out << r;
        return out;
    }

    QWidget form;
    QTableView* grid = nullptr;
    QWidget* pintura = nullptr;
    std::unique_ptr<clsGrilla3D> browser;
    AdaptadorPrueba::Registro registro;
    AdaptadorPrueba* adaptador = nullptr;
};

TEST_F(GrillaTest, WithoutRecordsOnlyTheHeaderShowsAndNothingMoves) {
    clsGrilla3D& g = construir();
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The columns don't depend on records: the header is complete with an empty table.
    EXPECT_EQ(grid->model()->columnCount(), 3);
    EXPECT_TRUE(g.idActual().isNull());
    g.Mover(1);
    g.Mover(-1);
    EXPECT_EQ(g.filaActual(), 0);
    EXPECT_FALSE(g.EliminarActual());
    // With no current row the refusal comes from the browser, before the adapter is asked.
    EXPECT_EQ(registro.eliminaciones, 0);
    EXPECT_EQ(grid->height(), cabecera() + 1);
}

TEST_F(GrillaTest, OneRecordIsSelectedAndCanBeDeleted) {
    filas(1);
    clsGrilla3D& g = construir();
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(colorFila(1), kSele);
    EXPECT_EQ(g.idActual().toLong(), 10);
    // The only row is first and last at once, so both moves stop at an end of the list.
    g.Mover(1);
    g.Mover(-1);
    EXPECT_EQ(g.filaActual(), 1);
    EXPECT_TRUE(g.EliminarActual());
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_TRUE(g.idActual().isNull());
    EXPECT_FALSE(g.EliminarActual());
}

TEST_F(GrillaTest, RowsArePaintedWithAGradientOfTheirColour) {
    filas(2);
    clsGrilla3D& g = construir();
    EXPECT_EQ(g.ColorNormal(), kNormal);
    for (int r : {1, 2}) {
        const QImage img = g.modelo()->rowPicture(r - 1);
        ASSERT_EQ(img.height(), kFila);
        const QColor arriba = img.pixelColor(5, 0);
        const QColor medio = img.pixelColor(5, 30);
        EXPECT_GT(arriba.green(), medio.green()) << r; // a lighter band at the top
        // Below the band the colour is even across the width of the row.
        EXPECT_EQ(medio, img.pixelColor(img.width() - 1, 30)) << r;
    }
    EXPECT_EQ(colorFila(1), kSele);
    EXPECT_EQ(colorFila(2), kNormal);
}

TEST_F(GrillaTest, RowsShowTheFormattedValuesAndTheIdentifiers) {
    filas(2);
    // Done before the browser is built, so that the absent value is there when the row is read.
    db.Execute("UPDATE FILAS SET VAL = NULL WHERE ID = 20");
    clsGrilla3D& g = construir();
    const GridModel* m = g.modelo();
    EXPECT_EQ(m->text(0, 0), "000010");
    EXPECT_EQ(m->text(0, 1), " fila 1");
    EXPECT_EQ(m->text(0, 2), "1.50");
    EXPECT_EQ(m->text(1, 2), ""); // absent value: empty cell
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "T1");
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.idActual().toLong(), 10);
    g.Mover(1);
    EXPECT_EQ(g.idActual().toLong(), 20);
}

TEST_F(GrillaTest, DeletingTheLastOfSeveralRowsSelectsTheRowAbove) {
    filas(3);
    clsGrilla3D& g = construir();
    g.Mover(1);
    g.Mover(1);
    ASSERT_EQ(g.idActual().toLong(), 30);
    EXPECT_TRUE(g.EliminarActual());
    EXPECT_EQ(g.rowCount(), 2);
    // Row 3 no longer exists, so the selection falls back to row 2 instead of pointing past the
    // end.
    EXPECT_EQ(g.filaActual(), 2);
    EXPECT_EQ(g.idActual().toLong(), 20);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({2}));
    // the highlight leaves the row it was on
    g.Mover(-1);
    EXPECT_EQ(g.idActual().toLong(), 10);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({1}));
    // The deletion reached the table and took one record only.
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM FILAS").Value(0).toLong(), 2);
}

TEST_F(GrillaTest, DeletingARowInTheMiddleSelectsTheOneThatTakesItsPlace) {
    filas(3);
    clsGrilla3D& g = construir();
    g.Mover(1);
    EXPECT_TRUE(g.EliminarActual());
    // The row number stays at 2 while record 30 moves up into it.
    EXPECT_EQ(g.filaActual(), 2);
    EXPECT_EQ(g.idActual().toLong(), 30);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({2}));
}

TEST_F(GrillaTest, ARefusedDeletionChangesNothing) {
    filas(2);
    clsGrilla3D& g = construir();
    db.Execute("DELETE FROM FILAS WHERE ID = 10"); // gone behind the list's back
    EXPECT_FALSE(g.EliminarActual());
    // The adapter was asked and reported no record deleted. The browser must then keep its row,
    // otherwise the list and its count would drift from what it last read.
    EXPECT_EQ(registro.eliminaciones, 1);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.idActual().toLong(), 10);
}

TEST_F(GrillaTest, MovingByOtherAmountsDoesNothing) {
    filas(5);
    clsGrilla3D& g = construir(3);
    g.Mover(1);
    // Only 1 and -1 are steps. Any of these has to leave the row, the scroll position and the
    // highlight alone.
    for (int16_t d : {0, 2, -2, 100}) {
        g.Mover(d);
        EXPECT_EQ(g.filaActual(), 2) << d;
        EXPECT_EQ(g.filaSuperior(), 1) << d;
        EXPECT_EQ(filasSeleccionadas(), QList<int>({2})) << d;
    }
}

TEST_F(GrillaTest, AWholeNumberOfRowsShowsAndMovingScrollsOneRowAtATime) {
    filas(10);
    clsGrilla3D& g = construir(3);
    EXPECT_EQ(grid->height(), cabecera() + 3 * kFila + 1);
    EXPECT_EQ(g.filaSuperior(), 1);
    // Three rows fit. Rows 2 and 3 are still in view with row 1 on top; row 4 pushes the top to 2,
    // and so on to row 10 with 8 on top, since 10 - 3 + 1 = 8. The tenth call is already at the
    // end and changes nothing.
    const int superiorTrasBajar[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 8};
    for (int i = 0; i < 10; ++i) {
        g.Mover(1);
        EXPECT_EQ(g.filaActual(), std::min(i + 2, 10)) << i;
        EXPECT_EQ(g.filaSuperior(), superiorTrasBajar[i]) << i;
    }
    // Going up from row 10, rows 9 and 8 are still in view under top row 8. Row 7 is the first
    // that needs a scroll, and from there the current row is the top one.
    const int superiorTrasSubir[] = {8, 8, 7, 6};
    for (int i = 0; i < 4; ++i) {
        g.Mover(-1);
        EXPECT_EQ(g.filaSuperior(), superiorTrasSubir[i]) << i;
    }
    EXPECT_EQ(g.filaActual(), 6);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({6}));
}

TEST_F(GrillaTest, TooLittleRoomStillShowsOneRow) {
    filas(4);
    // The height allowed is the header and half a row, less than any row needs.
    clsGrilla3D& g = construir(0);
    EXPECT_EQ(grid->height(), cabecera() + kFila + 1);
    g.Mover(1);
    g.Mover(1);
    EXPECT_EQ(g.filaActual(), 3);
    // With a single row in view, the current row is also the top one.
    EXPECT_EQ(g.filaSuperior(), 3);
}

TEST_F(GrillaTest, TheGridSitsAtTheRightOfTheScreenAsWideAsItsColumns) {
    filas(2);
    construir();
    // Three columns of 1500 twips are 100 pixels each, and the width of the scroll bar is added to
    // them.
    const int ancho = 3 * 100 + clsGrilla3D::kBarraPixeles;
    EXPECT_EQ(grid->width(), ancho);
    EXPECT_EQ(grid->x(), pantalla().width() - ancho);
    EXPECT_EQ(grid->y(), 50);
    EXPECT_EQ(pintura->width(), ancho);
    EXPECT_EQ(pintura->height(), kFila);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 100);
}

TEST_F(GrillaTest, ColumnsWiderThanTheScreenStartAtTheLeftEdge) {
    filas(10);
    // Built by hand, because the wide column must be set in the adapter before Construir reads it.
    browser = std::make_unique<clsGrilla3D>();
    browser->setPicture(pintura);
    browser->setParrilla(grid);
    auto a = std::make_unique<AdaptadorPrueba>(db, registro, QList<int16_t>{0, 1, 2});
    // This column alone fills the screen, so with the other two the grid can't fit.
    a->m_anchos[1] = pantalla().width() * 15;
    browser->setAuxiliar(std::move(a));
    // Room is added for the horizontal scroll bar, which the expected height includes: the four
    // rows have to stay whole above it.
    browser->setAltoMaximo(float((cabecera() + 4 * kFila + clsGrilla3D::kBarraPixeles) * 15));
    browser->Construir();
    EXPECT_EQ(grid->x(), 0);
    EXPECT_EQ(grid->width(), pantalla().width());
    EXPECT_EQ(grid->height(), cabecera() + 4 * kFila + clsGrilla3D::kBarraPixeles + 1);
}

TEST_F(GrillaTest, AfterAFilterMovingDownHighlightsRowTwo) {
    filas(12);
    clsGrilla3D& g = construir();
    g.Mover(1);
    g.Mover(1);
    // Filtering builds the list again and starts from row 1. The highlight had been on row 3, so
    // the moves that follow show that no old row number is carried over.
    g.setEntradaFiltro("fila 1"); // fila 1, 10, 11, 12
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.filaActual(), 1);
    EXPECT_EQ(g.idActual().toLong(), 10);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({1}));
    g.Mover(1);
    // Ordered by ID, the second match is fila 10, whose identifier is 100.
    EXPECT_EQ(g.idActual().toLong(), 100);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({2}));
    EXPECT_EQ(colorFila(1), kNormal);
    g.setEntradaFiltro("nada");
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_TRUE(g.idActual().isNull());
    EXPECT_EQ(grid->model()->columnCount(), 3);
}

TEST_F(GrillaTest, TheGridsOwnKeysMoveTheHighlight) {
    filas(3);
    clsGrilla3D& g = construir();
    grid->setFocus();
    // The key goes to the view itself and not through Mover, so the browser has to follow the
    // view's own movement.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(g.filaActual(), 2);
    EXPECT_EQ(g.idActual().toLong(), 20);
    EXPECT_EQ(filasSeleccionadas(), QList<int>({2}));
}

TEST_F(GrillaTest, AnAdapterWithoutAColumnListShowsNothing) {
    filas(3);
    // No list at all means no columns and no rows, although the table has three records.
    clsGrilla3D& g = construir(20, std::nullopt);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_TRUE(g.idActual().isNull());
}

TEST_F(GrillaTest, ReleasingTheBrowserReleasesItsAdapter) {
    construir();
    // The grid belongs to the form and outlives the browser. It must let go of the model, or the
    // repaint below would reach destroyed data.
    browser.reset();
    EXPECT_TRUE(registro.liberado);
    EXPECT_EQ(grid->model(), nullptr); // the grid keeps nothing of it
    grid->repaint();
}

TEST_F(GrillaTest, DraggingAColumnBorderStoresThatColumnsWidthOnce) {
    filas(3);
    // The columns are shown in another order than the fields, so screen column 0 is field 2. The
    // stored width has to go to 2, not to 0.
    clsGrilla3D& g = construir(20, QList<int16_t>{2, 0, 1});
    QSignalSpy refrescar(&g, &clsGrilla3D::Refrescar);
    QHeaderView* h = grid->horizontalHeader();
    // The last pixel of the first header section, where the header takes a press as a resize.
    const int borde = h->sectionViewportPosition(0) + h->sectionSize(0) - 1;
    const int y = h->height() / 2;
    Mouse raton(&form);
    raton.move(QPoint(borde, y), h->viewport());
    EXPECT_EQ(refrescar.count(), 0); // hovering changes nothing
    raton.press(QPoint(borde, y), Qt::LeftButton, h->viewport());
    // Two moves within one drag: the width is stored on release, so the log below holds a single
    // entry.
    raton.move(QPoint(borde + 20, y), h->viewport());
    raton.move(QPoint(borde + 30, y), h->viewport());
    raton.release(QPoint(borde + 30, y), Qt::LeftButton, h->viewport());
    ASSERT_EQ(h->sectionSize(0), 130);
    EXPECT_EQ(registro.anchosGrabados, (QList<QPair<int16_t, int32_t>>{{2, 130 * 15}}));
    EXPECT_EQ(refrescar.count(), 1);
    // The grid grew with its column: 130 + 100 + 100 pixels and the scroll bar.
    EXPECT_EQ(grid->width(), 330 + clsGrilla3D::kBarraPixeles);
    raton.move(QPoint(borde + 31, y), h->viewport());
    EXPECT_EQ(refrescar.count(), 1);
}

// Adds nothing to the fixture; it only gives the transit tests a suite name of their own.
class GrillaTransitosTest : public GrillaTest {};

TEST_F(GrillaTransitosTest, TheTransitListShowsDeletesAndKeepsDraggedWidths) {
    transito(4, "1111-AAA", 23456);
    transito(9, "2222-BBB");
    // Field numbers as text, in the order shown. Field 22 is therefore the third column on screen.
    General().TransitoVisible = QStringList{"0", "1", "22", "23", "24"};
    // Shorter than the fields in use. By the time the grid is built the list has to have 25
    // entries, or there would be no place for the width of field 22.
    General().TransVisibAncho = QStringList{"1500"};
    browser = std::make_unique<clsGrilla3D>();
    browser->setPicture(pintura);
    browser->setParrilla(grid);
    browser->setAuxiliar(std::make_unique<auxVtran>());
    browser->setAltoMaximo(float(pantalla().height() * 15));
    browser->Construir();
    const GridModel* m = browser->modelo();
    ASSERT_EQ(browser->rowCount(), 2);
    EXPECT_EQ(m->text(0, 0), "000004");
    EXPECT_EQ(m->text(0, 1), " 1111-AAA");
    EXPECT_EQ(m->text(0, 2), "07/03/2026");
    EXPECT_EQ(m->text(0, 3), "09:05");
    EXPECT_EQ(m->text(0, 4), "23,456 ");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Fecha Ent");

    const QStringList antes = *General().TransVisibAncho;
    ASSERT_EQ(antes.size(), 25);
    QHeaderView* h = grid->horizontalHeader();
    const int borde = h->sectionViewportPosition(2) + h->sectionSize(2) - 1;
    const int y = h->height() / 2;
    Mouse raton(&form);
    raton.press(QPoint(borde, y), Qt::LeftButton, h->viewport());
    raton.move(QPoint(borde - 20, y), h->viewport());
    raton.release(QPoint(borde - 20, y), Qt::LeftButton, h->viewport());
    QStringList esperado = antes;
    // The column was 120 pixels wide and was dragged 20 to the left: 100 pixels, stored as 1500
    // twips. The other entries must stay as they were.
    esperado[22] = QString::number((120 - 20) * 15);
    EXPECT_EQ(*General().TransVisibAncho, esperado);

    EXPECT_EQ(browser->idActual().toLong(), 4);
    EXPECT_TRUE(browser->EliminarActual());
    EXPECT_EQ(browser->idActual().toLong(), 9);
    dao::Recordset rs = db.OpenRecordset("SELECT IDENTI FROM TRANSITO");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0).toLong(), 9);
}

// Another station deletes a transit while the list is open: its row stays where it was, shows
// empty, and deleting it answers false; the other rows keep their records.
TEST_F(GrillaTransitosTest, ATransitDeletedElsewhereShowsEmptyAndCannotBeDeletedAgain) {
    // More rows than are read for the first display, so row 140 has not been fetched when its
    // record disappears.
    for (int32_t id = 1; id <= 150; ++id) transito(id, QStringLiteral("%1AAA").arg(id));
    General().TransitoVisible = QStringList{"0", "1"};
    browser = std::make_unique<clsGrilla3D>();
    browser->setPicture(pintura);
    browser->setParrilla(grid);
    browser->setAuxiliar(std::make_unique<auxVtran>());
    browser->setAltoMaximo(float(pantalla().height() * 15));
    browser->Construir();
    ASSERT_EQ(browser->rowCount(), 150);
    db.Execute("DELETE FROM TRANSITO WHERE IDENTI IN (2, 140)");
    // Added after the list was built, so it must not show up until the list is built again.
    transito(151, "151AAA");
    const GridModel* m = browser->modelo();
    EXPECT_EQ(browser->rowCount(), 150);
    EXPECT_EQ(m->text(139, 0), "") << "not read before it went: an empty row";
    EXPECT_EQ(m->text(140, 0), "000141");
    browser->Mover(1);
    ASSERT_EQ(browser->idActual().toLong(), 2) << "the row keeps its record";
    // The identifier is still known but the record is gone, so nothing is deleted and the row
    // stays in the list.
    EXPECT_FALSE(browser->EliminarActual());
    EXPECT_EQ(browser->rowCount(), 150);
    browser->Mover(1);
    EXPECT_EQ(browser->idActual().toLong(), 3);
    EXPECT_TRUE(browser->EliminarActual());
    EXPECT_EQ(browser->rowCount(), 149);
    // Record 4 moves up into the place of record 3, and the model already shows it there.
    EXPECT_EQ(browser->idActual().toLong(), 4);
    EXPECT_EQ(m->text(browser->filaActual() - 1, 0), "000004");
    browser->setEntradaFiltro(QString()); // built again: what others did shows now
    // 150 at the start, less 2 and 140 deleted elsewhere and 3 deleted here, plus the new 151.
    EXPECT_EQ(browser->rowCount(), 148);
}
