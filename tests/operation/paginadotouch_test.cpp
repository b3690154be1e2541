/*
 * Checks how PaginadoTouch moves a nine-row window over the customers one row at a time, and which
 * action DecidirFoco picks for a field. The fixture fills CLIENTE first, then each test builds a
 * PaginadoTouch on the core's Servicio and compares the codes of its rows.
 */
#include "operation/paginadotouch.h"
#include "support/operacionprueba.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

class PaginadoTouchTest : public OperacionPrueba {
protected:
    // n customers whose names sort as their codes do.
    void clientes(int n) {
        // The two-digit padding keeps name order equal to code order: without it C10 would sort
        // before C2.
        for (int i = 1; i <= n; ++i)
            db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)",
                       {Variant(int32_t(i)), Variant(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')))});
    }
    static QList<int32_t> codigos(const PaginadoTouch& p) {
        QList<int32_t> c;
        for (const auto& r : p.Filas())
            c << r.codigo;
        return c;
    }
};

TEST_F(PaginadoTouchTest, TwelveRowsPageOneRowPerPress) {
    clientes(12);
    PaginadoTouch p(n().Servicio, 1);
    EXPECT_EQ(codigos(p), (QList<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(p.PuedeSubir());
    EXPECT_TRUE(p.PuedeBajar());
    p.Bajar();
    EXPECT_EQ(codigos(p), (QList<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(p.PuedeSubir());
    EXPECT_TRUE(p.PuedeBajar());
    p.Bajar();
    p.Bajar();
    EXPECT_EQ(codigos(p).first(), 4);
    EXPECT_EQ(codigos(p).last(), 12);
    EXPECT_FALSE(p.PuedeBajar());
    p.Bajar(); // past the end: nothing
    // Primera counts from zero: with code 4 on top it is 3, and the refused press left it there.
    EXPECT_EQ(p.Primera(), 3);
    p.Subir();
    EXPECT_EQ(codigos(p).first(), 3);
}

TEST_F(PaginadoTouchTest, AShortListAndAnEmptyOne) {
    clientes(3);
    PaginadoTouch p(n().Servicio, 1);
    EXPECT_EQ(codigos(p), (QList<int32_t>{1, 2, 3}));
    EXPECT_FALSE(p.PuedeSubir());
    EXPECT_FALSE(p.PuedeBajar());
    // The customers just inserted must not show up with 2 as the second argument.
    PaginadoTouch vacia(n().Servicio, 2);
    EXPECT_TRUE(vacia.Filas().isEmpty());
    EXPECT_FALSE(vacia.PuedeBajar());
    EXPECT_EQ(PaginadoTouch::Codigo6(42), "000042");
}

TEST(DecidirFoco, TouchModeOpensThePickerOnReferencesAndTheKeyboardElsewhere) {
    // Without touch nothing opens; with it 3 and 11 give the picker, 0 and 12 the keyboard, and
    // teclado turns 3 into a keyboard too.
    struct Caso {
        int16_t ix;
        bool touch, teclado;
        AccionFoco esperada;
    } casos[] = {{3, false, false, AccionFoco::Nada},    {0, false, false, AccionFoco::Nada},
                 {3, true, false, AccionFoco::Selector}, {11, true, false, AccionFoco::Selector},
                 {0, true, false, AccionFoco::Teclado},  {12, true, false, AccionFoco::Teclado},
                 {3, true, true, AccionFoco::Teclado}};
    for (const Caso& c : casos)
        EXPECT_EQ(DecidirFoco(c.ix, c.touch, c.teclado), c.esperada) << c.ix << c.touch << c.teclado;
}

} // namespace
