// The special-prices window offscreen over a real database: what it lists, the box laid over
// the price cell driven by real keys, and the prices stored whatever closes the window.
#include "formasprueba.h"

#include "compat/trebuc/vbformat.h"
#include "masterdata/forms/precios.h"
#include "support/screenshot.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

// Customers 5 and 6 exist in each test, while products and prices are left to the tests. The
// window is a single instance reached through Precios::Instancia(), so a window left open would
// still be the current one in the next test.
class VentanaPreciosTest : public FormasPrueba {
protected:
    void SetUp() override {
        FormasPrueba::SetUp();
        cliente(5, QStringLiteral("Cinco"));
        cliente(6, QStringLiteral("Seis"));
    }
    // Closing writes prices to the database, so a window still open is closed and disposed of
    // before the base fixture takes down what it set up. Instancia() is null when the test has
    // already closed its window.
    void TearDown() override {
        if (Precios* p = Precios::Instancia()) p->close();
        borrarCerradas();
        FormasPrueba::TearDown();
    }
    void productos(int n) {
        for (int i = 1; i <= n; ++i)
            producto(i, QStringLiteral("Producto %1").arg(i));
    }
    // Returns null when the customer does not exist, and the window already open when there is
    // one, whatever cli says.
    Precios* abrir(int32_t cli) {
        Precios::Editar(cli, portal);
        return Precios::Instancia();
    }
    // p must not be used after this; tests that go on take a new pointer from abrir.
    static void cerrar(Precios* p) {
        p->close();
        borrarCerradas();
    }
    // Gives each stored price as "product=price" in product order. SQLite turns the number into
    // text, so the point is the decimal sign in any locale and a whole price of 8 reads "8.0".
    QStringList precios(int32_t cli) {
        return columna(
            "SELECT Producto || '=' || Precio FROM PrecioCliente WHERE Cliente = ? ORDER BY Producto", {cli});
    }
    // Every row must hold an item in the column, as the pointer is used unchecked; a product
    // without a price has an item with empty text.
    static QStringList celdas(Precios* p, int columna) {
        QStringList out;
        for (int r = 0; r < p->grd->rowCount(); ++r)
            out << p->grd->item(r, columna)->text();
        return out;
    }
};

TEST_F(VentanaPreciosTest, ListsEveryProductAndOpensOnceForAKnownCustomer) {
    productos(3);
    // The only price belongs to customer 6, so the three blank price cells expected for customer 5
    // show that prices are read per customer.
    precio(6, 2, 9);
    EXPECT_FALSE(abrir(77)) << "no such customer";
    Precios* p = abrir(5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Precios especiales por cliente"));
    EXPECT_EQ(p->lbCodCli->text(), QStringLiteral("000005"));
    EXPECT_EQ(p->lbNomCli->text(), QStringLiteral("Cinco"));
    EXPECT_EQ(p->grd->rowCount(), 3);
    EXPECT_EQ(celdas(p, 0).first(), QStringLiteral("000001"));
    EXPECT_EQ(celdas(p, 2), (QStringList{"", "", ""}));
    EXPECT_EQ(p->grd->horizontalHeaderItem(1)->text(), QStringLiteral("PRODUCTO"));
    EXPECT_EQ(p->grd->width(), 50 + 200 + 64 + 18);
    // Counted in header heights instead of pixels, so the expectation follows the font in use.
    EXPECT_EQ(p->grd->height(), 13 * p->grd->horizontalHeader()->height());
    EXPECT_EQ(p->FilaActual(), 0);
    EXPECT_TRUE(p->txEd->isVisible());
    // Asking for customer 6 while the window is open gives back the same window, still on customer
    // 5.
    Precios::Editar(6, portal);
    EXPECT_EQ(Precios::Instancia(), p);
    EXPECT_EQ(p->lbCodCli->text(), QStringLiteral("000005")) << "a second call changes nothing";
    saveScreenshot(p, QStringLiteral("precios"));
}

TEST_F(VentanaPreciosTest, TypedPricesAreStoredWhenTheCloseBoxCloses) {
    productos(3);
    precio(5, 1, 4);
    precio(5, 3, 6);
    Precios* p = abrir(5);
    ASSERT_EQ(p->txEd->text(), QStringLiteral("4.00"));
    QTest::keyClick(p->txEd, Qt::Key_Backspace); // the whole text is selected
    // Of the six keys, "a" and "b" are dropped and "12.5" is left. The cell under the box takes
    // the text as typed, without the two decimals it will show later.
    QTest::keyClicks(p->txEd, QStringLiteral("1a2b.5"));
    EXPECT_EQ(p->txEd->text(), QStringLiteral("12.5")) << "letters refused";
    EXPECT_EQ(p->grd->item(0, 2)->text(), QStringLiteral("12.5"));
    // Return steps to the next row as Down does. Row 1 gets a zero, and on row 2 one Backspace
    // clears the 6.00 because arriving at a row selects its whole text.
    QTest::keyClick(p->txEd, Qt::Key_Return);
    EXPECT_EQ(p->FilaActual(), 1);
    QTest::keyClicks(p->txEd, QStringLiteral("0"));
    QTest::keyClick(p->txEd, Qt::Key_Down);
    QTest::keyClick(p->txEd, Qt::Key_Backspace);
    cerrar(p);
    // Customer 5 had prices for products 1 and 3; emptying the cell of product 3 removes its
    // stored 6.
    EXPECT_EQ(precios(5), QStringList{"1=12.5"}) << "a zero and a cleared cell hold no price";

    p = abrir(5);
    EXPECT_EQ(celdas(p, 2), (QStringList{"12.50", "", ""}));
}

TEST_F(VentanaPreciosTest, PricesLeftAloneStayAsStoredAndATypedOneIsStoredAsShown) {
    productos(3);
    // 1.125 is exact in binary and shows as 1.13 with two decimals, so a cell written back from
    // its own text would change the stored value.
    precio(5, 1, 1.125);
    precio(5, 2, 2.5);
    const QStringList antes{"1=1.125", "2=2.5"};
    Precios* p = abrir(5);
    EXPECT_EQ(celdas(p, 2), (QStringList{"1.13", "2.50", ""}));
    // Leaves rows 0 and 1 without typing. Leaving a cell must not count as editing it, or product
    // 1 would end as 1.13.
    QTest::keyClick(p->txEd, Qt::Key_Down);
    QTest::keyClick(p->txEd, Qt::Key_Up);
    cerrar(p);
    EXPECT_EQ(precios(5), antes) << "opened, moved about and closed";

    p = abrir(5);
    // Only row 1 is retyped. Its text stays "1.125" while the box is on it and is rounded when the
    // box moves on, whereas row 0 keeps its three decimals though this session does store a price.
    QTest::keyClick(p->txEd, Qt::Key_Down);
    QTest::keyClick(p->txEd, Qt::Key_Backspace);
    QTest::keyClicks(p->txEd, QStringLiteral("1.125"));
    EXPECT_EQ(p->grd->item(1, 2)->text(), QStringLiteral("1.125"));
    QTest::keyClick(p->txEd, Qt::Key_Down);
    EXPECT_EQ(p->grd->item(1, 2)->text(), QStringLiteral("1.13")) << "shown as it will be stored";
    cerrar(p);
    EXPECT_EQ(precios(5), (QStringList{"1=1.125", "2=1.13"}));
}

// A price the window itself stored with more decimals than the cells show now (typed under
// three decimals, then two) stays whole through sessions left alone, as one stored by other
// means does, with either decimal separator.
TEST_F(VentanaPreciosTest, APriceTheWindowStoredKeepsItsDecimalsThroughUntouchedSessions) {
    productos(2);
    for (const QChar coma : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(QString(coma).toStdString());
        // The pass before left prices for the same customer and products, so each separator starts
        // from an empty table.
        db.Execute("DELETE FROM PrecioCliente");
        // The formatting layer and the general settings each hold the decimal sign, so both are
        // switched. The thousands sign takes the other character, which keeps the two distinct.
        trebuc::Vb::setSeparadores(coma, coma == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        General().SeparadorDecimal = QString(coma);
        precio(5, 2, 2.5);
        General().DecimalesPrecio = 3;
        Precios* p = abrir(5);
        QTest::keyClicks(p->txEd, QStringLiteral("1") + coma + QStringLiteral("125"));
        cerrar(p);
        EXPECT_EQ(precios(5), (QStringList{"1=1.125", "2=2.5"}));

        General().DecimalesPrecio = 2;
        // The second session starts from what the first one saved, so a loss that needs two saves
        // would show too.
        for (int vez = 0; vez < 2; ++vez) {
            p = abrir(5);
            EXPECT_EQ(celdas(p, 2).first(), QStringLiteral("1") + coma + QStringLiteral("13"));
            QTest::keyClick(p->txEd, Qt::Key_Down);
            QTest::keyClick(p->txEd, Qt::Key_Up);
            cerrar(p);
            EXPECT_EQ(precios(5), (QStringList{"1=1.125", "2=2.5"})) << "session " << vez;
        }
    }
    // These settings outlive the test and would change how later tests read and show numbers.
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    General().SeparadorDecimal = QStringLiteral(".");
}

TEST_F(VentanaPreciosTest, ClearingEveryPriceLeavesTheCustomerWithNone) {
    productos(2);
    precio(5, 1, 4);
    precio(5, 2, 5);
    // Customer 6 has a price for product 1 too, which must survive the clearing of customer 5.
    precio(6, 1, 8);
    Precios* p = abrir(5);
    QTest::keyClick(p->txEd, Qt::Key_Delete);
    QTest::keyClick(p->txEd, Qt::Key_Down);
    QTest::keyClick(p->txEd, Qt::Key_Delete);
    cerrar(p);
    EXPECT_TRUE(precios(5).isEmpty());
    EXPECT_EQ(precios(6), QStringList{"1=8.0"});
}

TEST_F(VentanaPreciosTest, TheLocalesDecimalCommaIsTaken) {
    productos(1);
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    General().SeparadorDecimal = QStringLiteral(",");
    Precios* p = abrir(5);
    QTest::keyClicks(p->txEd, QStringLiteral("12,5"));
    EXPECT_EQ(p->txEd->text(), QStringLiteral("12,5"));
    cerrar(p);
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    General().SeparadorDecimal = QStringLiteral(".");
    EXPECT_EQ(precios(5), QStringList{"1=12.5"});
}

TEST_F(VentanaPreciosTest, TheBoxFollowsTheCurrentRowAndHidesOutOfSight) {
    productos(30);
    Precios* p = abrir(5);
    QTest::keyClick(p->txEd, Qt::Key_Up);
    EXPECT_EQ(p->FilaActual(), 0);
    // Forty presses over thirty rows: the row stops at index 29 and does not wrap round, just as
    // Up stays on row 0.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(p->txEd, Qt::Key_Down);
    EXPECT_EQ(p->FilaActual(), 29);
    EXPECT_TRUE(p->txEd->isVisible());
    // The box lies inside the cell, one pixel in from its left and top: a cell 64 wide and 20 high
    // would give a box of 62 by 17.
    const QRect celda = p->grd->visualRect(p->grd->model()->index(29, 2));
    EXPECT_EQ(p->txEd->geometry(),
              QRect(celda.x() + 1, celda.y() + 1, celda.width() - 2, celda.height() - 3));
    EXPECT_EQ(p->grd->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(p->txEd, Qt::Key_Up);
    EXPECT_EQ(p->FilaActual(), 28);

    // Scrolling leaves row 28 current but out of view, so the box hides. A click on the name
    // column is enough to make row 3 current and bring the box back over its price.
    p->grd->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(p->txEd->isVisible());
    QTest::mouseClick(p->grd->viewport(), Qt::LeftButton, {},
                      p->grd->visualRect(p->grd->model()->index(3, 1)).center());
    EXPECT_EQ(p->FilaActual(), 3);
    EXPECT_TRUE(p->txEd->isVisible());
    QTest::keyClicks(p->txEd, QStringLiteral("7"));
    EXPECT_EQ(p->grd->item(3, 2)->text(), QStringLiteral("7"));
    saveScreenshot(p, QStringLiteral("precios_fila"));
}

TEST_F(VentanaPreciosTest, AnOwnerThatGoesStillStoresThePrices) {
    productos(1);
    // A separate owner is used so that it can be deleted without touching the portal the fixture
    // holds.
    auto* amo = new QWidget(nullptr, Qt::Window);
    amo->show();
    Precios::Editar(5, amo);
    Precios* p = Precios::Instancia();
    ASSERT_TRUE(p);
    QTest::keyClicks(p->txEd, QStringLiteral("3"));
    // The owner is destroyed without being closed and takes the window with it, so storing must
    // also work on this path.
    delete amo;
    EXPECT_FALSE(Precios::Instancia());
    EXPECT_EQ(precios(5), QStringList{"1=3.0"});
}

} // namespace
