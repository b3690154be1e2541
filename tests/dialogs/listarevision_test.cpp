/*
 * Checks how the review grid's columns come out of the configuration and how the grid and its form
 * are then fitted to a screen. ColumnasRevision reads General() and the loaded texts, so both must
 * be ready before it is called. MedirRevision works on the list it returns, together with the
 * screen's size, the row height and the height kept free of the grid.
 */
#include "dialogs/listarevision.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <gtest/gtest.h>

namespace {

class ListaRevisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        General() = ConfigGeneral();
    }
    void TearDown() override { General() = ConfigGeneral(); }
};

TEST_F(ListaRevisionTest, TheDefaultShowsNumberPlateNetAndExitTimeInA392PixelGridOnTheRight) {
    const QList<ColumnaRevision> c = ColumnasRevision();
    ASSERT_EQ(c.size(), kCamposRevision);
    QStringList vistos;
    for (const ColumnaRevision& col : c)
        if (col.visible) vistos << col.titulo;
    EXPECT_EQ(vistos, (QStringList{"Núm.", "Matrícula", "Neto", "H.Sal"}));
    EXPECT_EQ(c[0].formato, "000000;######;######");
    EXPECT_EQ(c[9].formato, "hh:nn");

    // The 728 pixels left hold 36 whole rows of 20, so the grid is 720 high, the form 762 and its
    // top at 6.
    const MedidasRevision m = MedirRevision(c, 1024, 768, 20, 40);
    EXPECT_EQ(m.anchoGrilla, 392);
    EXPECT_EQ(m.izquierdaGrilla, 1024 - 392);
    EXPECT_FALSE(m.barraHorizontal);
    EXPECT_EQ(m.altoGrilla, 20 * ((768 - 40) / 20));
    EXPECT_EQ(m.altoForma, m.altoGrilla + 40 + 2);
    EXPECT_EQ(m.arribaForma, 768 - m.altoForma);
}

TEST_F(ListaRevisionTest, EveryColumnVisibleTakesTheScreensWidthAndRoomForTheScrollBar) {
    QList<double> todas;
    for (int i = 0; i < kCamposRevision; ++i)
        todas << i;
    General().PesadasVisible = todas;
    const QList<ColumnaRevision> c = ColumnasRevision();
    for (int i = 0; i < kCamposRevision; ++i)
        EXPECT_EQ(c[i].visible, i < 30) << i; // the date, ID and vehicle never show
    const MedidasRevision m = MedirRevision(c, 1024, 768, 20, 40);
    EXPECT_TRUE(m.barraHorizontal);
    EXPECT_EQ(m.anchoGrilla, 1024);
    EXPECT_EQ(m.izquierdaGrilla, 0);
    // The same 720 of rows plus 18 for the scroll bar.
    EXPECT_EQ(m.altoGrilla, 20 * ((768 - 40) / 20) + 18);
    EXPECT_EQ(m.arribaForma + m.altoForma, 768);
}

TEST_F(ListaRevisionTest, AuxiliaryColumnsCarryTheirReferencesNames) {
    General().NombreAuxSingular[1] = QStringLiteral("Finca");
    General().NombreAuxSingular[2] = QStringLiteral("Variedad");
    const QList<ColumnaRevision> c = ColumnasRevision();
    // These columns go in pairs, a narrow one and then a wide one. The odd column of each pair
    // carries the reference's name: 19 the first, 21 the second. No title may keep its @ mark.
    for (int i = 18; i < 30; ++i) {
        EXPECT_EQ(c[i].ancho, i % 2 == 0 ? 75 : 192) << i;
        EXPECT_FALSE(c[i].titulo.contains('@')) << i;
    }
    EXPECT_TRUE(c[19].titulo.contains("Finca")) << c[19].titulo.toStdString();
    EXPECT_TRUE(c[21].titulo.contains("Variedad")) << c[21].titulo.toStdString();
}

} // namespace
