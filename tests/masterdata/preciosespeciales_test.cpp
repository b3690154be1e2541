// The special prices of a customer without a window, over a real database: the rows read, the
// pairs handed back and what they leave stored, and the moves between rows.
#include "masterdata/maestrosprueba.h"

#include "compat/trebuc/vbformat.h"
#include "data/svrdat.h"
#include "masterdata/preciosespeciales.h"

#include <Qt>

using trebuc::Variant;

namespace {

// Every test starts with three products, two customers and one price of customer 6, which serves
// as a witness that saving customer 5 touches nobody else.
class PreciosEspecialesTest : public ListasMaestrasPrueba {
protected:
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        producto(1, QStringLiteral("Grava"));
        producto(2, QStringLiteral("Arena"));
        producto(3, QStringLiteral("Zahorra"));
        cliente(5, QStringLiteral("Cinco"));
        cliente(6, QStringLiteral("Seis"));
        precio(6, 1, 7);
    }
    // Each price comes as "product=price" in the database's own text form, where a whole real
    // keeps its decimal: 10 reads as "10.0".
    QStringList precios(int32_t cli) {
        return columna(
            "SELECT Producto || '=' || Precio FROM PrecioCliente WHERE Cliente = ? ORDER BY Producto", {cli});
    }
    // Reads customer cli, sets the cells of products 1 to 3 and stores them.
    void guardar(int32_t cli, const QStringList& celdas) {
        SvrDat s;
        PreciosEspeciales p;
        ASSERT_TRUE(p.Cargar(s, cli));
        // Rows are matched by product number, not by position; a cell missing from celdas comes
        // back as an empty text, which means no price.
        for (FilaPrecio& f : p.Filas())
            f.precio = celdas.value(f.producto - 1);
        p.Guardar(s);
    }
};

// All products appear, priced or not, and 12.5 is shown as "12.50". The texts are sorted first, so
// the order of the rows isn't part of what is checked. An unknown customer makes Cargar return
// false and leaves no rows.
TEST_F(PreciosEspecialesTest, EveryProductIsListedWithTheCustomersPriceOrEmpty) {
    precio(5, 2, 12.5);
    SvrDat s;
    PreciosEspeciales p;
    ASSERT_TRUE(p.Cargar(s, 5));
    EXPECT_EQ(p.Cliente(), 5);
    EXPECT_EQ(p.Nombre(), QStringLiteral("Cinco"));
    ASSERT_EQ(p.Filas().size(), 3);
    QStringList celdas;
    for (const FilaPrecio& f : p.Filas())
        celdas << QStringLiteral("%1 %2 [%3]").arg(f.producto).arg(f.nombre, f.precio);
    celdas.sort();
    EXPECT_EQ(celdas, (QStringList{"1 Grava []", "2 Arena [12.50]", "3 Zahorra []"}));

    PreciosEspeciales ninguno;
    EXPECT_FALSE(ninguno.Cargar(s, 77));
    EXPECT_TRUE(ninguno.Filas().isEmpty());
}

// The cases run in sequence over the same customer, each starting from what the one before left
// stored. A cleared cell, a zero or a text that isn't a number removes the price.
TEST_F(PreciosEspecialesTest, WhatTheCellsHoldAtCloseReplacesTheStoredPrices) {
    struct Caso {
        const char* que;
        QStringList celdas;
        QStringList quedan;
    } casos[] = {
        {"typed", {"10", "", "2.25"}, {"1=10.0", "3=2.25"}},
        {"one cleared, one kept", {"", "", "2.25"}, {"3=2.25"}},
        {"a zero is no price", {"0", "", "2.25"}, {"3=2.25"}},
        {"thousands as shown", {"1,234.50", "", ""}, {"1=1234.5"}},
        {"no number", {"abc", "", ""}, {}},
        {"every one cleared", {"", "", ""}, {}},
    };
    guardar(5, {"4", "5", "6"});
    for (const Caso& c : casos) {
        guardar(5, c.celdas);
        EXPECT_EQ(precios(5), c.quedan) << c.que;
        EXPECT_EQ(precios(6), QStringList{"1=7.0"}) << "another customer's stay";
    }
}

// Typed text is read with the separators in force: under these, "1.000,25" is 1000.25.
TEST_F(PreciosEspecialesTest, ACellTypedWithTheLocalesCommaIsStored) {
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    guardar(5, {"12,5", "1.000,25", ""});
    // The separators are global to the program, so they go back before the test ends; otherwise
    // later tests would read "2.25" differently.
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(precios(5), (QStringList{"1=12.5", "2=1000.25"}));
}

// Up, Down, Return and Enter give the row to go to, held within 0 and n - 1. Other keys give
// nullopt, which is different from staying on the same row.
TEST_F(PreciosEspecialesTest, TheKeysMoveBetweenRowsAndStopAtTheEnds) {
    struct Caso {
        int fila, n, tecla;
        std::optional<int> hasta;
    } casos[] = {
        {0, 3, Qt::Key_Up, 0},   {2, 3, Qt::Key_Up, 1},           {2, 3, Qt::Key_Down, 2},
        {0, 3, Qt::Key_Down, 1}, {1, 3, Qt::Key_Return, 2},       {1, 3, Qt::Key_Enter, 2},
        {0, 1, Qt::Key_Down, 0}, {0, 3, Qt::Key_A, std::nullopt}, {1, 3, Qt::Key_Left, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PreciosEspeciales::Mover(c.fila, c.n, c.tecla), c.hasta) << c.fila << " " << c.tecla;
}

} // namespace

// A stored 1.125 is shown with two decimals as 1.13. Saving must not write that shown text back
// over the finer price unless the operator typed in the cell.
TEST_F(PreciosEspecialesTest, AnUntouchedCellKeepsItsStoredPriceAndATypedOneIsRoundedAsShown) {
    precio(5, 1, 1.125);
    precio(5, 2, 2.5);
    SvrDat s;
    PreciosEspeciales p;
    ASSERT_TRUE(p.Cargar(s, 5));
    p.Guardar(s);
    EXPECT_EQ(precios(5), (QStringList{"1=1.125", "2=2.5"}));

    const auto filaDe = [&p](int32_t producto) {
        for (int i = 0; i < p.Filas().size(); ++i)
            if (p.Filas().at(i).producto == producto) return i;
        return -1;
    };
    ASSERT_TRUE(p.Cargar(s, 5));
    const int fila = filaDe(2);
    // Escribir marks the cell as edited and Dejar rewrites it as it will be shown, turning "1.125"
    // into "1.13".
    p.Escribir(fila, "1.125");
    EXPECT_TRUE(p.Filas().at(fila).Editada());
    p.Dejar(fila);
    EXPECT_EQ(p.Filas().at(fila).precio, "1.13");
    p.Guardar(s);
    EXPECT_EQ(precios(5), (QStringList{"1=1.125", "2=1.13"}));

    // typed back to the text it showed: still typed, so rounded
    ASSERT_TRUE(p.Cargar(s, 5));
    const int otra = filaDe(1);
    p.Escribir(otra, "1.13");
    // Saved without Dejar: the rounding happens in Guardar too, so it doesn't depend on leaving
    // the cell first.
    p.Guardar(s);
    EXPECT_EQ(precios(5), (QStringList{"1=1.13", "2=1.13"}));
}
