/*
 * Checks two ways of handing out codes. The first places four labels on rows, where a row holds
 * one label at most and -1 means the label is at home. The second moves reference kinds between an
 * assigned and an available list. Both sets of functions change the Filas or Teclado passed in,
 * and the stored form is an optional list of strings, so the tests go from stored text to moves
 * and back to text.
 */
#include "fixture.h"
#include "setup/asignacioncodigos.h"
#include "startup/palabrauso.h"

namespace {

using namespace AsignacionCodigos;
using AsignacionCodigosTest = AjustesTest;

TEST(FilasCodigo, AStoredListPlacesTheLabelsAndSavesBackTheSame) {
    Filas f = FilasLibres();
    // The position in the list is the label and its value is the row: "2" at position 1 puts label
    // 1 on row 2.
    CargarFilas(f, QStringList{"0", "2", "1", "-1"});
    EXPECT_EQ(f, (Filas{0, 2, 1, -1}));
    EXPECT_EQ(ListaFilas(f), (QStringList{"0", "2", "1", "-1"}));
}

TEST(FilasCodigo, ALabelDroppedOnATakenRowSendsTheOtherHome) {
    Filas f = FilasLibres();
    CargarFilas(f, QStringList{"0", "2", "1", "-1"});
    AsignarEtiqueta(f, 2, 0); // the product on the customer's row
    EXPECT_EQ(f, (Filas{-1, 2, 0, -1}));
    AsignarEtiqueta(f, 2, 3); // moving on frees its old row
    EXPECT_EQ(f, (Filas{-1, 2, 3, -1}));
    DevolverEtiqueta(f, 1);
    EXPECT_EQ(ListaFilas(f), (QStringList{"-1", "-1", "3", "-1"}));
}

TEST(FilasCodigo, NegativeShortOrOutOfRangeItemsLeaveLabelsWhereTheyAre) {
    Filas f{3, 2, 1, 0};
    CargarFilas(f, QStringList{"-1", "7"});
    EXPECT_EQ(f, (Filas{3, 2, 1, 0}));
    CargarFilas(f, std::nullopt);
    EXPECT_EQ(f, (Filas{3, 2, 1, 0}));
    // Label 0 takes row 1, which label 2 held, so label 2 goes home with -1. Labels 1 and 3 have
    // no item in the list and keep rows 2 and 0.
    CargarFilas(f, QStringList{"1"}); // the product's row taken by the customer
    EXPECT_EQ(f, (Filas{1, 2, -1, 0}));
}

TEST(FilasCodigo, ADropPicksTheRowByHeightOrHomeRightOfItsEdge) {
    // These are the lower limits of rows 0 to 2, and a limit itself belongs to the next row: y 99
    // gives row 0, y 100 gives row 1, and 300 or more gives row 3. An x of 500 still counts as on
    // the rows, while 501 gives -1.
    const std::array<int, 3> topes{100, 200, 300};
    const struct {
        int x, y, fila;
    } casos[] = {{10, 0, 0},   {10, 99, 0},  {10, 100, 1}, {10, 199, 1},  {10, 299, 2},
                 {10, 300, 3}, {10, 900, 3}, {501, 0, -1}, {500, 150, 1}, {900, 300, -1}};
    for (const auto& c : casos)
        EXPECT_EQ(FilaSoltada(c.x, c.y, 500, topes), c.fila) << c.x << "," << c.y;
}

TEST_F(AsignacionCodigosTest, KindsNotInUseAreInNeitherListAndDroppedOnSave) {
    General().UsoProveedor = 6; // printed but not active
    General().UsoAuxiliar[2] = 0;
    // Of the eight items just 3 and 1 survive: 2 and 6 are not in use, 11 and 0 are outside the
    // kinds 1 to 10, "x" is no number and the second 3 is a duplicate.
    const Teclado t = CargarAsignacion(QStringList{"2", "3", "1", "6", "11", "0", "x", "3"});
    EXPECT_EQ(t.asignadas, (QList<int16_t>{3, 1}));
    EXPECT_EQ(t.disponibles, (QList<int16_t>{4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(ListaAsignada({2, 3, 1}), (QStringList{"3", "1"}));
    // With nothing usable left the result is nullopt, not an empty list.
    EXPECT_EQ(ListaAsignada({2, 6}), std::nullopt);
    EXPECT_EQ(ListaAsignada({}), std::nullopt);
}

TEST_F(AsignacionCodigosTest, AnAuxiliaryNamedLikeABasicKindIsSavedAsItself) {
    General().NombreAuxSingular[1] = NombreReferencia(1); // "Cliente"
    Teclado t = CargarAsignacion(std::nullopt);
    // Kind 5 is auxiliary 1 and sits at index 4 of the available list. Its name equals that of
    // kind 1, so a lookup by name would save "1" instead of "5".
    ASSERT_EQ(t.disponibles.indexOf(5), 4);
    EXPECT_EQ(NombreReferencia(5), NombreReferencia(1));
    EXPECT_EQ(PasarAAsignadas(t, 4), 0);
    EXPECT_EQ(ListaAsignada(t.asignadas), QStringList{"5"});
}

TEST_F(AsignacionCodigosTest, MovesChangeNothingOutsideTheirRange) {
    Teclado t = CargarAsignacion(QStringList{"1", "2", "3"});
    EXPECT_EQ(SubirAsignada(t, 0), 0);
    EXPECT_EQ(BajarAsignada(t, 2), 2);
    EXPECT_EQ(SubirAsignada(t, -1), -1);
    EXPECT_EQ(BajarAsignada(t, -1), -1);
    EXPECT_EQ(PasarAAsignadas(t, -1), -1);
    EXPECT_EQ(QuitarAsignada(t, -1), -1);
    EXPECT_EQ(QuitarAsignada(t, 3), -1);
    EXPECT_EQ(t.asignadas, (QList<int16_t>{1, 2, 3}));
    EXPECT_EQ(t.disponibles.size(), 7);

    // A move returns the item's new index, so the caller can keep it selected; a refused move
    // returns the index it was given.
    EXPECT_EQ(BajarAsignada(t, 0), 1);
    EXPECT_EQ(t.asignadas, (QList<int16_t>{2, 1, 3}));
    EXPECT_EQ(SubirAsignada(t, 2), 1);
    EXPECT_EQ(t.asignadas, (QList<int16_t>{2, 3, 1}));
}

TEST_F(AsignacionCodigosTest, TakingOutKeepsTheSelectionInPlaceOrOnTheLast) {
    Teclado t = CargarAsignacion(QStringList{"4", "1", "2"});
    // The result is the index to select next: 1 while something still stands there, 0 once the
    // last item is taken out, and -1 when the list is empty.
    EXPECT_EQ(QuitarAsignada(t, 1), 1);
    EXPECT_EQ(t.asignadas, (QList<int16_t>{4, 2}));
    EXPECT_EQ(t.disponibles.first(), 1); // back in kind order
    EXPECT_EQ(QuitarAsignada(t, 1), 0);
    EXPECT_EQ(QuitarAsignada(t, 0), -1);
    EXPECT_TRUE(t.asignadas.isEmpty());
    EXPECT_EQ(t.disponibles.size(), 10);
}

} // namespace
