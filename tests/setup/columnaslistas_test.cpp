// The column choices of the operating screen's lists, as tables of cases.
#include "setup/columnaslistas.h"
#include "startup/general.h"

#include <gtest/gtest.h>

using namespace ColumnasListas;

namespace {

// Which setting switches a column off: a pointer to it, or null for "never".
struct Caso {
    Lista lista;
    // Columns expected to fall out of use together once the setting is 0; the others must stay
    // usable.
    QList<int> columnas;
    int16_t ConfigGeneral::*uso; // null: Valorar/auxiliary handled below
    // Read when uso is null. Auxiliary k covers two neighbouring columns, starting at 18 + 2(k -
    // 1) for weighings and 10 + 2(k - 1) for transits, so the cases for 1 and 6 test both ends.
    int auxiliar = 0;            // 1..6: UsoAuxiliar(auxiliar)
};

} // namespace

TEST(ColumnasListas, EachColumnIsOutOfUseExactlyWhenItsDatumIs) {
    const Caso casos[] = {
        {Lista::Pesadas, {1}, &ConfigGeneral::UsoMatricula},
        {Lista::Pesadas, {5, 6}, &ConfigGeneral::Valorar},
        {Lista::Pesadas, {10, 11}, &ConfigGeneral::UsoCliente},
        {Lista::Pesadas, {12, 13}, &ConfigGeneral::UsoProveedor},
        {Lista::Pesadas, {14, 15}, &ConfigGeneral::UsoProducto},
        {Lista::Pesadas, {16, 17}, &ConfigGeneral::UsoTransportista},
        {Lista::Pesadas, {18, 19}, nullptr, 1},
        {Lista::Pesadas, {28, 29}, nullptr, 6},
        {Lista::Transitos, {1}, &ConfigGeneral::UsoMatricula},
        {Lista::Transitos, {2, 3}, &ConfigGeneral::UsoCliente},
        {Lista::Transitos, {4, 5}, &ConfigGeneral::UsoProveedor},
        {Lista::Transitos, {6, 7}, &ConfigGeneral::UsoProducto},
        {Lista::Transitos, {8, 9}, &ConfigGeneral::UsoTransportista},
        {Lista::Transitos, {10, 11}, nullptr, 1},
        {Lista::Transitos, {20, 21}, nullptr, 6},
    };
    for (const Caso& c : casos) {
        ConfigGeneral g;
        // Auxiliaries count from 1, so index 0 is a filler. With 1 to 6 switched on, every column
        // must start out usable; otherwise a failure after the change could not be blamed on the
        // one setting.
        g.UsoAuxiliar = {0, 7, 7, 7, 7, 7, 7};
        const int n = Columnas(c.lista);
        for (int col = 0; col < n; ++col)
            ASSERT_TRUE(Usable(c.lista, col, g)) << col;
        if (c.uso)
            g.*(c.uso) = 0;
        else
            g.UsoAuxiliar[static_cast<size_t>(c.auxiliar)] = 0;
        // Going over all columns catches both errors: a column that stays usable and one that is
        // switched off by mistake.
        for (int col = 0; col < n; ++col)
            EXPECT_EQ(Usable(c.lista, col, g), !c.columnas.contains(col))
                << (c.lista == Lista::Pesadas ? "weighings " : "transits ") << col;
    }
    ConfigGeneral g;
    // Valid columns end at 29 for weighings and 24 for transits, so 30 and 25 are the first
    // indexes past the end.
    EXPECT_FALSE(Usable(Lista::Pesadas, 30, g));
    EXPECT_FALSE(Usable(Lista::Transitos, 25, g));
    EXPECT_FALSE(Usable(Lista::Transitos, -1, g));
}

TEST(ColumnasListas, AColumnOutOfUseOrOutOfRangeOpensUncheckedAndGoesOnAccept) {
    ConfigGeneral g;
    g.UsoCliente = 0;
    // Column 10 belongs to the customer, which is out of use, and 31 does not exist. Both are
    // dropped, and after ticking 7 the stored list comes back in column order as 0, 4, 7.
    g.PesadasVisible = QList<double>{0, 10, 31, 4};
    QList<bool> m = Marcadas(Lista::Pesadas, g);
    EXPECT_TRUE(m[0]);
    EXPECT_FALSE(m[10]);
    EXPECT_FALSE(m[11]);
    EXPECT_TRUE(m[4]);
    m[7] = true;
    Guardar(Lista::Pesadas, m, g);
    EXPECT_EQ(g.PesadasVisible, (QList<double>{0, 4, 7}));

    // "x" is no number and 30 is past the last transit column; the two valid ones are stored in
    // ascending order, not in the order read.
    g.TransitoVisible = QStringList{"24", "x", "1", "30"};
    m = Marcadas(Lista::Transitos, g);
    Guardar(Lista::Transitos, m, g);
    EXPECT_EQ(g.TransitoVisible, (QStringList{"1", "24"}));
}

TEST(ColumnasListas, NoBoxCheckedStoresEmpty) {
    ConfigGeneral g;
    // With no box checked the setting becomes nullopt, which differs from a list with no items.
    Guardar(Lista::Pesadas, QList<bool>(30, false), g);
    Guardar(Lista::Transitos, QList<bool>(25, false), g);
    GuardarTaras(0, 0, QList<bool>(6, false), g);
    EXPECT_FALSE(g.PesadasVisible.has_value());
    EXPECT_FALSE(g.TransitoVisible.has_value());
    EXPECT_FALSE(g.TarasMemVisible.has_value());
}

TEST(ColumnasListas, AuxiliaryCaptionsTakeTheSingularName) {
    ConfigGeneral g;
    g.NombreAuxSingular[1] = "Origen";
    // The flag chooses between the two columns of an auxiliary: false gives the first, true the
    // second. For auxiliary 6 of the weighings that is 18 + 2 * 5 + 1 = 29.
    EXPECT_EQ(CasillaPlantilla(Lista::Pesadas, false), 18);
    EXPECT_EQ(CasillaPlantilla(Lista::Transitos, true), 11);
    EXPECT_EQ(CasillaAuxiliar(Lista::Pesadas, 6, true), 29);
    EXPECT_EQ(CasillaAuxiliar(Lista::Transitos, 6, false), 20);
    // Just the @S mark is replaced by the name; the & of the caption stays where it was.
    EXPECT_EQ(TituloAuxiliar("Códig&o @S", 1, g), "Códig&o Origen");
}

TEST(ColumnasListas, TheMemorisedVehiclesTableAndSearchKey) {
    struct {
        int16_t tabla, acceso;
        int posicion, opcion;
    } casos[] = {{2, 0, 1, 0}, {4, 3, 3, 3}, {1, 2, 0, 2}, {0, -1, 1, 0}, {5, 4, 1, 0}};
    for (const auto& c : casos) {
        ConfigGeneral g;
        g.TablaTarasMem = c.tabla;
        g.AccesoTarasMem = c.acceso;
        EXPECT_EQ(PosicionTabla(g), c.posicion) << c.tabla;
        EXPECT_EQ(OpcionAcceso(g), c.opcion) << c.acceso;
    }
    EXPECT_EQ(TablasTaras().at(1), "PROVEEDORES");
    ConfigGeneral g;
    g.TarasMemVisible = QStringList{"5", "0", "9"};
    QList<bool> m = MarcadasTaras(g);
    EXPECT_EQ(m, (QList<bool>{true, false, false, false, false, true}));
    // Position 3 is stored as table 4, the reverse of PosicionTabla. The "9" read above is gone
    // because there are six boxes, 0 to 5.
    GuardarTaras(3, 1, m, g);
    EXPECT_EQ(g.TablaTarasMem, 4);
    EXPECT_EQ(g.AccesoTarasMem, 1);
    EXPECT_EQ(g.TarasMemVisible, (QStringList{"0", "5"}));
}
