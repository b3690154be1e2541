/*
 * Checks the two adapters that feed the grids, auxVvehi for the memorised vehicles and auxVtran
 * for the transits, against rows written into a test database. Both take their behaviour from
 * General(): the vehicle tests set access mode and reference kind before creating the adapter,
 * while column lists and widths can change afterwards and are picked up by the next call. The
 * filter is given after creation, and the rows are then read through Recordset(). An engine error
 * comes out of the constructor itself, so a failed adapter never exists.
 */
#include "compat/trebuc/utilidades.h"
#include "grillaprueba.h"
#include "startup/formatos.h"
#include "ui/toolkit/auxvtran.h"
#include "ui/toolkit/auxvvehi.h"

#include <QFileInfo>

using trebuc::Variant;

namespace {

// The identifiers of a record set from its current position to its end.
QStringList identificadores(dao::Recordset rs, const QString& campo) {
    // Values go through TextoDe, so numeric and text identifiers can be compared with the same
    // lists of strings.
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) out << Utilidades::TextoDe(rs.Value(campo));
    return out;
}

QStringList vehiculos(auxVvehi& a) { return identificadores(a.Recordset(), "CODVEH"); }

} // namespace

// The six vehicles are stored so that each order differs: 5 3 4 1 2 6 as stored, 5 3 4 1 6 2 by
// plate, 2 5 1 4 3 6 by supplier code. Codes 7 and 70 share a beginning, as do García and
// Garnacha.
class VehiculosTest : public GrillaPrueba {
protected:
    void SetUp() override {
        GrillaPrueba::SetUp();
        proveedor(7, QStringLiteral("Áridos Norte"));
        proveedor(70, QStringLiteral("García"));
        proveedor(8, QStringLiteral("Garnacha"));
        vehiculo("5", "12ABC", 7);
        vehiculo("3", "12ABD", 70);
        vehiculo("4", "12AC", 8);
        vehiculo("1", "312AB", 7);
        vehiculo("2", "9XYZ"); // no supplier
        vehiculo("6", "8XYZ", 99); // a supplier that does not exist
    }
};

TEST_F(VehiculosTest, TheAccessModeFiltersAndOrders) {
    // The mode chooses the field that is filtered and ordered by: 0 the plate, 1 the reference
    // code, 2 its name, 3 the vehicle's identifier. The expected lists hold CODVEH values in
    // order.
    struct Caso {
        int16_t modo;
        const char* tecleado;
        QStringList esperado;
    } casos[] = {
        {0, "", {"5", "3", "4", "1", "6", "2"}},  // by plate
        {0, "12-AB", {"5", "3"}},                 // separators removed, prefix only
        {0, "12ab", {"5", "3"}},                  // letter case does not matter
        {0, "AB", {}},                            // "312AB" does not begin with it
        {1, "7", {"5", "1"}},                     // exactly code 7, not 70
        {1, "6.6", {"5", "1"}},                   // to the nearest whole number
        {1, "7 trucks", {"5", "1"}},              // the number the text begins with
        {1, "0", {"2", "5", "1", "4", "3", "6"}}, // no filter: all, by code (Null first)
        {1, "abc", {"2", "5", "1", "4", "3", "6"}},
        {2, "gar", {"3", "4"}},                   // by name: García, Garnacha
        {2, "GARC", {"3"}},
        {3, "", {"1", "2", "3", "4", "5", "6"}},
        {3, "3", {"3"}},
        {4, "12", {"5", "3", "4", "1", "2", "6"}}, // unknown mode: all, as stored
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + " '" + c.tecleado + "'");
        General().AccesoTarasMem = c.modo;
        auxVvehi a;
        a.setFiltro(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(vehiculos(a), c.esperado);
    }
}

TEST_F(VehiculosTest, AtCreationNothingIsFiltered) {
    General().AccesoTarasMem = 3;
    auxVvehi a;
    EXPECT_EQ(vehiculos(a).size(), 6);
}

TEST_F(VehiculosTest, TypedWildcardsMatchThemselves) {
    // Read as a wildcard, "A_" would match all eight of these plates; taken literally it leaves
    // one. "A[1]" as a character class would find A11, so it has to find nothing.
    for (const char* m : {"A%1", "A_1", "AB1", "A*1", "A?1", "A#1", "A[1", "A11"}) vehiculo(m, m);
    General().AccesoTarasMem = 0;
    // With no separators set, none of the typed characters is taken out before the comparison.
    General().SeparadorMatriculas = "";
    struct Caso {
        const char* tecleado;
        QStringList esperado;
    } casos[] = {{"A%", {"A%1"}}, {"A_", {"A_1"}}, {"A*", {"A*1"}}, {"A?", {"A?1"}},
                 {"A#", {"A#1"}}, {"A[", {"A[1"}}, {"A[1]", {}}, {"A1", {"A11"}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        auxVvehi a;
        a.setFiltro(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(vehiculos(a), c.esperado);
    }
}

TEST_F(VehiculosTest, IdentifiersSortAsNumbersUntilOneIsNot) {
    db.Execute("DELETE FROM VEHICU");
    for (const char* id : {"100", "2", "10"}) vehiculo(id, QString("P") + id);
    General().AccesoTarasMem = 3;
    {
        auxVvehi a;
        // As text the order would be 10, 100, 2. The filter still works on the text: "1" finds the
        // identifiers that begin with it, not the number 1.
        EXPECT_EQ(vehiculos(a), QStringList({"2", "10", "100"}));
        a.setFiltro("1");
        EXPECT_EQ(vehiculos(a), QStringList({"10", "100"}));
    }
    // A single identifier with letters turns the order of all of them to text, so 2 now comes
    // after 100.
    vehiculo("AUTO0001", "PA");
    auxVvehi a;
    EXPECT_EQ(vehiculos(a), QStringList({"10", "100", "2", "AUTO0001"}));
}

TEST_F(VehiculosTest, AVehicleWithoutItsReferenceIsListedWithAnEmptyName) {
    General().AccesoTarasMem = 3;
    auxVvehi a;
    dao::Recordset rs = a.Recordset();
    QMap<QString, Variant> nombres;
    for (; !rs.Eof(); rs.MoveNext()) nombres[rs.Value("CODVEH").toString()] = rs.Value(5);
    // Vehicles without a supplier, or with one that does not exist, have to stay in the list;
    // their name is Null, not an empty text.
    ASSERT_EQ(nombres.size(), 6);
    EXPECT_EQ(nombres["1"].toString(), QStringLiteral("Áridos Norte"));
    EXPECT_TRUE(nombres["2"].isNull());
    EXPECT_TRUE(nombres["6"].isNull());
    EXPECT_EQ(rs.Fields().Count(), 6);
}

TEST_F(VehiculosTest, TheReferenceKindChoosesTheJoinedTable) {
    agregar("CLIENTE", {{"CODCLI", int32_t(4)}, {"NOMCLI", QStringLiteral("Cliente Cuatro")}});
    db.Execute("UPDATE VEHICU SET CODCLI = 4 WHERE CODVEH = ?", {QStringLiteral("2")});
    // Kind 1 joins the clients, so fields 4 and 5 now carry the client's code and name, and the
    // name filter of mode 2 works on them.
    General().TablaTarasMem = 1;
    General().AccesoTarasMem = 2;
    auxVvehi a;
    a.setFiltro("cliente");
    dao::Recordset rs = a.Recordset();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value("CODVEH").toString(), "2");
    EXPECT_EQ(rs.Value(4).toLong(), 4);
    EXPECT_EQ(rs.Value(5).toString(), "Cliente Cuatro");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(VehiculosTest, AReferenceKindWithoutATableIsAnEngineError) {
    for (int16_t tipo : {0, 5, -1}) {
        General().TablaTarasMem = tipo;
        EXPECT_THROW(auxVvehi(), dao::DaoError) << tipo;
    }
}

TEST_F(VehiculosTest, MemorisedVehiclesAreNeverDeletedHere) {
    auxVvehi a;
    // The identifier exists, so the False comes from the adapter's refusal and not from a row it
    // could not find.
    Variant id("5");
    EXPECT_FALSE(a.Eliminar(id));
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM VEHICU").Value(0).toLong(), 6);
}

TEST_F(VehiculosTest, ColumnsDescribeTheSixFields) {
    General().DecimalesPeso = 2;
    auxVvehi a;
    const char* titulos[] = {"ID. Veh", "Matrícula", "Observaciones", "Tara kg", "Cód.", "Nombre"};
    const char* formatos[] = {" 000000", " @", " @", "#,###,##0.00 ", " 000000;######;######", " @"};
    const int16_t alineaciones[] = {4, 1, 1, 7, 4, 1};
    for (int16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(a.Titulo(i), QString::fromUtf8(titulos[i])) << i;
        EXPECT_EQ(a.Formato(i), formatos[i]) << i;
        EXPECT_EQ(a.flxAlign(i), alineaciones[i]) << i;
    }
    // Indexes outside 0 to 5 give empty texts and zeros instead of an error.
    for (int16_t i : {-1, 6, 100}) {
        EXPECT_EQ(a.Titulo(i), "");
        EXPECT_EQ(a.Formato(i), "");
        EXPECT_EQ(a.flxAlign(i), 0);
        EXPECT_EQ(a.ancho(i), 0);
    }
    // The setting holds texts and its order is kept: "3", "0" gives 3, 0. Without a list, Ver()
    // has no value, which is not the same as an empty list.
    General().TarasMemVisible = QStringList{"3", "0"};
    EXPECT_EQ(a.Ver(), QList<int16_t>({3, 0}));
    General().TarasMemVisible.reset();
    EXPECT_FALSE(a.Ver().has_value());
}

TEST_F(VehiculosTest, AShortWidthListIsCompletedWithDefaults) {
    auxVvehi a;
    General().TarMeVisibAncho = QStringList{"3000"};
    EXPECT_EQ(a.ancho(0), 3000);
    EXPECT_EQ(a.ancho(5), 336 * 15);
    // Reading a width also writes: the one stored entry stays and the five missing ones are added
    // to the setting. The default 336 * 15 is stored as 5040.
    EXPECT_EQ(*General().TarMeVisibAncho, QStringList({"3000", "2940", "5040", "2100", "1470", "5040"}));

    General().TarMeVisibAncho.reset(); // not a list: starts empty, for the Let too
    a.setAncho(2, 999);
    EXPECT_EQ(*General().TarMeVisibAncho, QStringList({"2520", "2940", "999", "2100", "1470", "5040"}));
    a.setAncho(6, 5); // no such field: nothing stored
    EXPECT_EQ(General().TarMeVisibAncho->size(), 6);
}

class TransitosTest : public GrillaPrueba {};

TEST_F(TransitosTest, ListsEveryTransitAsTheQueryGivesIt) {
    // Stored out of numeric order, so a sort by identifier would show up as 7, 12, 30.
    transito(30, "1111AAA");
    transito(7, "2222BBB");
    transito(12, "3333CCC");
    auxVtran a;
    EXPECT_EQ(identificadores(a.Recordset(), "IDENTI"), QStringList({"30", "7", "12"}));
    EXPECT_EQ(a.NomIden(), "IDENTI");
}

TEST_F(TransitosTest, DeletesOnlyTheGivenTransit) {
    transito(1, "1111AAA");
    transito(2, "2222BBB");
    auxVtran a;
    Variant uno(int32_t(1));
    EXPECT_TRUE(a.Eliminar(uno));
    EXPECT_FALSE(a.Eliminar(uno)); // gone already
    Variant ninguno(int32_t(99));
    EXPECT_FALSE(a.Eliminar(ninguno));
    // Put into the statement as SQL, this text would delete every row. Transit 2 still being there
    // shows it was compared as a value.
    Variant texto(QStringLiteral("2 OR 1=1"));
    EXPECT_FALSE(a.Eliminar(texto)); // a value, never SQL
    dao::Recordset rs = db.OpenRecordset("SELECT IDENTI FROM TRANSITO");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0).toLong(), 2);
}

TEST_F(TransitosTest, WorksOnTheSharedConnectionInsideAnOpenTransaction) {
    // An operation's open transaction: a second connection would neither see its transit
    // nor be able to delete while it holds the write lock.
    dao::Transaction operacion;
    transito(5, "5555EEE");
    {
        auxVtran a;
        EXPECT_EQ(identificadores(a.Recordset(), "IDENTI"), QStringList({"5"}));
        transito(6, "6666FFF");
        Variant id(int32_t(6));
        EXPECT_TRUE(a.Eliminar(id));
    }
    // The adapter is gone by now. No rows left means that its deletion did not commit the
    // operation: transit 5 disappears with the rollback.
    operacion.Rollback();
    EXPECT_EQ(db.OpenRecordset("SELECT Count(*) FROM TRANSITO").Value(0).toLong(), 0);
}

TEST_F(TransitosTest, ColumnsDescribeTheTwentyFiveFields) {
    // The names at index 2 have to turn up in the titles of columns 12 and 13.
    General().NombreAuxSingular[2] = "Destino";
    General().NombreAuxAbrev[2] = "Dno.";
    auxVtran a;
    struct Caso {
        int16_t i;
        const char* titulo;
        const char* formato;
        int16_t alineacion;
        int ancho;
    } casos[] = {
        {0, "Iden.", "000000;######;######", 4, 100},
        {1, "Matrícula", " @", 1, 152},
        {2, "C.Cli.", "000000;######;######", 4, 100},
        {3, "Nom. Cliente", " @", 1, 200},
        {9, "Nom. Transport.", " @", 1, 200},
        {12, "C.Dno.", "000000;######;######", 4, 100},
        {13, "Nom. Destino", " @", 1, 200},
        {22, "Fecha Ent", "dd/mm/yyyy", 4, 120},
        {23, "Hora", "hh:nn", 4, 75},
        {24, "Peso kg", "#,###,##0 ", 7, 100},
        {25, "", "", 0, 0},
        {-1, "", "", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(a.Titulo(c.i), QString::fromUtf8(c.titulo));
        EXPECT_EQ(a.Formato(c.i), c.formato);
        EXPECT_EQ(a.flxAlign(c.i), c.alineacion);
        // The widths in the table are multiplied by 15 before comparing: 100 stands for 1500.
        EXPECT_EQ(a.ancho(c.i), c.ancho * 15);
    }
    EXPECT_EQ(General().TransVisibAncho->size(), 25);
    EXPECT_EQ(a.Ver(), QList<int16_t>({1, 2, 12, 14}));
}

TEST_F(TransitosTest, AMissingDatabaseIsAnEngineError) {
    General().BaseDatos = dir.file("nada.mdb");
    EXPECT_THROW(auxVtran(), dao::DaoError);
    // The failed opening must not leave an empty file behind under that name.
    EXPECT_FALSE(QFileInfo::exists(dir.file("nada.mdb")));
}
