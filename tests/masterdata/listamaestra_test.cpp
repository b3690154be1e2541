// The rows of a browse form on real database files: type-ahead in each kind of order, the row
// kept across orders and re-reads, and the delete with its questions, refusals and counts.
#include "maestrosprueba.h"

#include "masterdata/definicioneslistas.h"
#include "masterdata/listamaestra.h"
#include "startup/bloques.h"

using trebuc::Variant;

namespace {

class ListaMaestraTest : public ListasMaestrasPrueba {
protected:
    // Opens the list and selects the rows of these codes, in this order.
    void seleccionar(ListaMaestra& l, const QList<Variant>& codigos) {
        // Codes become bookmarks through the list itself, so it must be open and already hold
        // those rows.
        QList<qint64> sel;
        for (const Variant& c : codigos)
            sel << l.BookmarkDeCodigo(c);
        l.setSeleccion(sel);
    }
    // Passed to Borrar, which uses it as the title of its messages.
    const QString titulo = QStringLiteral("Proveedores");
    // Stands for the check that a record's window is open. Answering false for each code lets the
    // delete go on.
    const std::function<bool(const Variant&)> ninguno = [](const Variant&) { return false; };
};

TEST_F(ListaMaestraTest, ByCodeATypedNumberFindsTheFirstCodeAtOrAfterIt) {
    for (int c : {5, 10, 15})
        proveedor(c, QStringLiteral("P%1").arg(c));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    EXPECT_EQ(l.CodigoActual().toLong(), 5);

    // The cases run in turn on one list, so each starts from the row the previous one left. 12
    // lies between 10 and 15 and gives 15; 20 is past the end and leaves the last row; text that
    // is not a whole number, such as 1x, does not move from 10.
    struct Caso {
        const char* texto;
        int actual;
    } casos[] = {{"12", 15}, {"20", 15}, {"10", 10}, {"1x", 10}, {"abc", 10}, {"", 10}, {"7", 10}};
    for (const Caso& c : casos) {
        // Places the list on 10 before 7 is typed, whatever the empty text before it did.
        if (QString::fromLatin1(c.texto) == QLatin1String("7")) l.Buscar(QStringLiteral("10"));
        l.Buscar(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.CodigoActual().toLong(), c.actual) << c.texto;
    }
    // the row found is selected, and replaces the one the last search selected
    l.setSeleccion({});
    l.Buscar(QStringLiteral("12"));
    l.Buscar(QStringLiteral("5"));
    // Stops the test here if the selection is empty, because first() needs an element.
    ASSERT_EQ(l.Seleccion().size(), 1);
    EXPECT_EQ(l.CodigoDeBookmark(l.Seleccion().first()).toLong(), 5);
}

// Order 1 is by name. Sorted by raw character values, Álvarez would come after gómez and be the
// last row; ending on 3 for zz shows that the accent is ignored in the order as well as in the
// search.
TEST_F(ListaMaestraTest, ByNameTypedTextIgnoresCaseAndAccents) {
    proveedor(1, QString::fromUtf8("Álvarez"));
    proveedor(2, QString::fromUtf8("GARCÍA"));
    proveedor(3, QString::fromUtf8("gómez"));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    l.setOrden(1);
    l.Buscar(QStringLiteral("ga"));
    EXPECT_EQ(l.CodigoActual().toLong(), 2);
    l.Buscar(QStringLiteral("zz"));
    EXPECT_EQ(l.CodigoActual().toLong(), 3);
}

// By name the rows run 2, 1 being last and 3 in the middle: Alfa, Beta, Zeta. Keeping the row's
// position instead of its record would land on Zeta after the change of order.
TEST_F(ListaMaestraTest, ChangingOrderKeepsTheRecordAndAStoredRowBecomesCurrent) {
    proveedor(1, QStringLiteral("Zeta"));
    proveedor(2, QStringLiteral("Alfa"));
    proveedor(3, QStringLiteral("Beta"));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    l.Buscar(QStringLiteral("3"));
    l.setOrden(1);
    EXPECT_EQ(l.CodigoActual().toLong(), 3);
    // Going to the first row proves that the order really changed, since by code it would be 1.
    l.Registros().MoveFirst();
    EXPECT_EQ(l.CodigoActual().toLong(), 2) << "name order";

    // The row is stored behind the open list's back, so it has to be in the table before
    // RefrescoRemto is told its values and looks for it.
    proveedor(9, QStringLiteral("Gamma")); // stored by an editor
    l.RefrescoRemto({{"CODPRV", 9}, {"NOMPRV", QStringLiteral("Gamma")}});
    EXPECT_EQ(l.CodigoActual().toLong(), 9);
    l.setOrden(0);
    EXPECT_EQ(l.CodigoActual().toLong(), 9);
}

TEST_F(ListaMaestraTest, DeleteAsksWithTheCountAndCancelKeepsEverything) {
    for (int c : {1, 2, 3})
        proveedor(c, QStringLiteral("P%1").arg(c));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    // The count passed in decides the wording, UN for one and the figure for more; nothing needs
    // to be selected.
    EXPECT_EQ(l.TextoConfirmacion(1), QString::fromUtf8("Va a borrar UN registro de Proveedor: ¿SEGURO?"));

    seleccionar(l, {1, 2, 3});
    // The answer is queued before the call, as Borrar asks while it runs. Tests that queue none
    // get a reply that lets the delete go ahead.
    mensajes.answer(RespuestaMensaje::Cancelar);
    EXPECT_FALSE(l.Borrar(titulo, ninguno));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Va a borrar 3 registros de Proveedor: ¿SEGURO?"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 49);
    EXPECT_EQ(mensajes.last().titulo.toString(), titulo);
    // Counts in the table itself, so the result does not depend on what the list believes it
    // holds.
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"3"});
}

TEST_F(ListaMaestraTest, ARowWithAnOpenWindowRefusesTheWholeDelete) {
    for (int c : {1, 2, 3})
        proveedor(c, QStringLiteral("P%1").arg(c));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    seleccionar(l, {1, 2, 3});
    // Only code 2 counts as being edited, and it sits in the middle of the selection. Deleting row
    // by row until it was met would already have lost 1, so the table must still hold all three.
    EXPECT_FALSE(l.Borrar(titulo, [](const Variant& c) { return c.toLong() == 2; }));
    // The question comes first and the refusal after it.
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Alguno de los registros seleccionados está siendo "
                                                       "editado:  No es posible borrar."));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"3"});
    EXPECT_EQ(l.CodigoActual().toLong(), 1) << "the current row, which the grid shows, stays";
}

TEST_F(ListaMaestraTest, DeletingTheLastRowsLeavesTheNewLastRowAndThenAnEmptyList) {
    for (int c : {1, 2, 3})
        proveedor(c, QStringLiteral("P%1").arg(c));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    // With the last row gone there is no following row to move to, so the list falls back to 2.
    // The selection is emptied too, since its bookmark no longer leads to a row.
    seleccionar(l, {3});
    EXPECT_TRUE(l.Borrar(titulo, ninguno));
    EXPECT_EQ(l.CodigoActual().toLong(), 2);
    EXPECT_TRUE(l.Seleccion().isEmpty());

    seleccionar(l, {1, 2});
    EXPECT_TRUE(l.Borrar(titulo, ninguno));
    // On an empty list there is no current code to read, so the end mark is what is checked.
    EXPECT_TRUE(l.Fin());
    EXPECT_EQ(mensajes.count(), 2) << "only the two questions";
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"0"});
}

TEST_F(ListaMaestraTest, AProductsSpecialPricesGoWithIt) {
    producto(3, QStringLiteral("Grava"));
    producto(4, QStringLiteral("Arena"));
    agregar("CLIENTE", {{"CODCLI", 1}, {"NOMCLI", QStringLiteral("C1")}});
    agregar("CLIENTE", {{"CODCLI", 2}, {"NOMCLI", QStringLiteral("C2")}});
    // Product 3 has a price for two customers and product 4 for one. Only the price of 4 may
    // remain, which shows that all of the deleted product's prices go and no other's.
    for (int cli : {1, 2})
        agregar("PrecioCliente", {{"Cliente", cli}, {"Producto", 3}, {"Precio", 9.5}});
    agregar("PrecioCliente", {{"Cliente", 1}, {"Producto", 4}, {"Precio", 2.0}});
    ListaMaestra l(DefinicionProductos());
    l.Abrir(db);
    seleccionar(l, {3});
    EXPECT_TRUE(l.Borrar(QStringLiteral("Productos"), ninguno));
    EXPECT_EQ(columna("SELECT Producto FROM PrecioCliente"), QStringList{"4"});
}

TEST_F(ListaMaestraTest, TheQuestionCountsWeighingsOfEverySeriesTransitsAndVehicles) {
    proveedor(7, QStringLiteral("Siete"));
    proveedor(8, QStringLiteral("Ocho"));
    // The settings name the block's table before AsegurarTablaBloque is called, which receives
    // just the database. The table has to exist before the weighing of that block can be added
    // below.
    General().UltimoBloque = 1;
    General().TablaPesadas = TablaPesadasDeBloque(1);
    AsegurarTablaBloque(db);
    agregar("PESADA", {{"NUMPES", 1}, {"CODPRV", 7}});
    agregar("PESADA", {{"NUMPES", 2}, {"CODPRV", 7}});
    agregar("PESADA", {{"NUMPES", 3}, {"CODPRV", 8}});
    agregar(TablaPesadasDeBloque(1), {{"NUMPES", 1}, {"CODPRV", 7}});
    agregar("TRANSITO", {{"IDENTI", 1}, {"CODPRV", 7}});

    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    seleccionar(l, {7});
    EXPECT_TRUE(l.Borrar(titulo, ninguno));
    ASSERT_EQ(mensajes.count(), 1);
    const QString t = mensajes.last().texto;
    EXPECT_TRUE(t.startsWith(QString::fromUtf8("Va a borrar UN registro de Proveedor: ¿SEGURO?\n")))
        << qPrintable(t);
    // Two weighings in PESADA and one in the block's table make 3, although the block's weighing
    // repeats number 1. Weighing 3 belongs to supplier 8 and is left out.
    EXPECT_TRUE(t.contains(QString::fromUtf8("3 pesadas, 1 tránsitos y 0 vehículos"))) << qPrintable(t);
    // the weighings keep the code they hold
    EXPECT_EQ(columna("SELECT CODPRV FROM PESADA ORDER BY NUMPES"), (QStringList{"7", "7", "8"}));
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE WHERE CODPRV = 7"), QStringList{"0"});

    // a record named nowhere is asked about plainly
    mensajes.clear();
    // Weighing 3 still names supplier 8, so this question gives a count of 1. The queued cancel
    // keeps the record, as only the text is of interest.
    seleccionar(l, {8});
    mensajes.answer(RespuestaMensaje::Cancelar);
    l.Borrar(titulo, ninguno);
    EXPECT_TRUE(mensajes.last().texto.contains(QStringLiteral("1 pesadas")));
}

// Supplier 3 is last both in code order and in the selection, so 1 and 2 can be deleted before the
// trigger aborts. All three must still be there afterwards, which takes a rollback of the whole
// delete. TearDown then checks that no transaction was left open.
TEST_F(ListaMaestraTest, AnEngineRefusalInTheSecondPassDeletesNoRow) {
    for (int c : {1, 2, 3})
        proveedor(c, QStringLiteral("P%1").arg(c));
    // a row the database refuses to let go, as one another station holds
    db.Execute(QStringLiteral("CREATE TRIGGER retenida BEFORE DELETE ON PROVEE WHEN OLD.CODPRV = 3 "
                              "BEGIN SELECT RAISE(ABORT, 'retenida'); END"));
    ListaMaestra l(DefinicionProveedores());
    l.Abrir(db);
    seleccionar(l, {1, 2, 3});
    EXPECT_FALSE(l.Borrar(titulo, ninguno));
    EXPECT_EQ(mensajes.count(), 2) << "the question and the engine's error";
    EXPECT_EQ(columna("SELECT CODPRV FROM PROVEE ORDER BY CODPRV"), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(l.Fin());
}

// Four vehicles whose order differs by code and by customer. By code they run 007, 7A, AUTO0001,
// AUTO0002; by customer AUTO0001 (3), then the two of 12, then 7A (15).
class VehiculosTest : public ListaMaestraTest {
protected:
    void SetUp() override {
        ListaMaestraTest::SetUp();
        vehiculo(QStringLiteral("007"), QStringLiteral("B1"), {{"CODCLI", 12}});
        vehiculo(QStringLiteral("7A"), QStringLiteral("A1"), {{"CODCLI", 15}});
        vehiculo(QStringLiteral("AUTO0001"), QStringLiteral("C1"), {{"CODCLI", 3}});
        vehiculo(QStringLiteral("AUTO0002"), QStringLiteral("D1"), {{"CODCLI", 12}});
    }
};

TEST_F(VehiculosTest, ByCodeTheTypedTextIsSoughtAsItIs) {
    ListaMaestra l(DefinicionVehiculos());
    l.Abrir(db);
    // Codes are compared as text: 7 finds 7A, not 007, so it is neither padded nor read as a
    // number. Lower case finds the upper-case code, and Z, past the end, leaves the last row.
    struct Caso {
        const char* texto;
        const char* actual;
    } casos[] = {
        {"007", "007"}, {"AUTO", "AUTO0001"}, {"7", "7A"}, {"auto0002", "AUTO0002"}, {"Z", "AUTO0002"}};
    for (const Caso& c : casos) {
        l.Buscar(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.CodigoActual().toString(), QString::fromLatin1(c.actual)) << c.texto;
    }
}

TEST_F(VehiculosTest, ByCustomerANumberFindsTheFirstVehicleOfThatOrAHigherCustomer) {
    ListaMaestra l(DefinicionVehiculos());
    l.Abrir(db);
    l.setOrden(2);
    l.Buscar(QStringLiteral("12"));
    // Two vehicles share customer 12 and nothing here fixes which comes first, so either is
    // accepted and the customer is checked apart.
    const QString primero = l.CodigoActual().toString();
    EXPECT_TRUE(primero == QLatin1String("007") || primero == QLatin1String("AUTO0002"))
        << qPrintable(primero);
    EXPECT_EQ(l.ValorActual("CODCLI").toLong(), 12);
    l.Buscar(QStringLiteral("13"));
    EXPECT_EQ(l.CodigoActual().toString(), QStringLiteral("7A"));
    l.Buscar(QStringLiteral("99"));
    EXPECT_EQ(l.CodigoActual().toString(), QStringLiteral("7A")) << "the last row";
    // Moves away from the last row first, so that staying put on letters can be told from falling
    // to the end.
    l.Buscar(QStringLiteral("3"));
    l.Buscar(QStringLiteral("ab"));
    EXPECT_EQ(l.CodigoActual().toString(), QStringLiteral("AUTO0001")) << "letters move nothing";
}

TEST_F(VehiculosTest, TwoRowsAreAskedAboutAsVehicles) {
    ListaMaestra l(DefinicionVehiculos());
    l.Abrir(db);
    EXPECT_EQ(l.TextoConfirmacion(2), QString::fromUtf8("Va a borrar 2 registros de Vehículo: ¿SEGURO?"));
    // The two rows are not neighbours, so the delete must follow the selection and spare 7A
    // between them.
    seleccionar(l, {QStringLiteral("007"), QStringLiteral("AUTO0001")});
    EXPECT_TRUE(l.Borrar(QStringLiteral("Vehículos"), ninguno));
    EXPECT_EQ(columna("SELECT CODVEH FROM VEHICU ORDER BY CODVEH"), (QStringList{"7A", "AUTO0002"}));
}

} // namespace
