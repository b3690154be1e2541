// Load orders: vehicles of dosed products, their codes, and their rows.
#include "maestrosprueba.h"

#include "data/ordenescarga.h"
#include "data/svrdat.h"
#include "startup/procedimientos.h"

using trebuc::Variant;

// Each test starts with product 1 marked for dosing, product 2 not marked, and customer 12. That
// is enough to tell vehicles that count as load orders from those that do not.
class OrdenesCargaTest : public MaestrosPrueba {
protected:
    void SetUp() override {
        MaestrosPrueba::SetUp();
        producto(1, "HORMIGON", {{"DOSIFICAR", 1}});
        producto(2, "GRAVA", {{"DOSIFICAR", 0}});
        cliente(12, "GARCIA");
    }
    // Writes a vehicle row straight into the table, past the service. The plate is "M" plus the
    // last five characters of the code, so "OC0007" gets "MC0007". Without prd the vehicle carries
    // the dosed product and so counts as an order.
    void orden(const QString& codigo, int32_t prd = 1) {
        agregar("VEHICU", {{"CODVEH", codigo}, {"MATRIC", "M" + codigo.right(5)}, {"CODPRD", prd}, {"CODCLI", 12}});
    }
};

// A stored code counts only if it is the prefix, exactly lon digits and the suffix, in any letter
// case; the result is the highest such number plus one. In the third case only OC0007 fits, which
// gives OC0008. Once the highest number is all nines the first free number is taken, and when 1 to
// 9 are all in use with one digit the answer is an empty text.
TEST_F(OrdenesCargaTest, SiguienteOrdenCargaFollowsTheHighestCodeOfItsForm) {
    struct Caso {
        QStringList ordenes;
        QString pfx;
        int16_t lon;
        QString sfx;
        QString esperado;
    } casos[] = {
        {{"OC0007", "OC0012"}, "OC", 4, "", "OC0013"},
        {{}, "OC", 4, "", "OC0001"},
        {{"OC0007", "OC00123", "OC012", "XOC0050", "OC00A9"}, "OC", 4, "", "OC0008"},
        {{"oc0030"}, "OC", 4, "", "OC0031"},
        {{"OC0007/B", "OC0009"}, "OC", 4, "/B", "OC0008/B"},
        {{"O_0004", "OX0009"}, "O_", 4, "", "O_0005"}, // "_" is no wildcard
        {{"5%0002", "5X0010"}, "5%", 4, "", "5%0003"},
        {{"O*0002", "OX0010"}, "O*", 4, "", "O*0003"}, // nor the engine's own
        {{"#[0004", "1[0010", "#x0011"}, "#[", 4, "", "#[0005"},
        {{"OC99"}, "OC", 2, "", "OC01"},   // nines: the first free number
        {{"OC99", "OC01"}, "OC", 2, "", "OC02"},
        {{"OC9", "OC1", "OC2", "OC3", "OC4", "OC5", "OC6", "OC7", "OC8"}, "OC", 1, "", ""},
    };
    // One service object answers every case while the rows change under it, so each answer has to
    // come from the table as it is at the call.
    SvrDat s;
    for (const Caso& c : casos) {
        // Without this, the codes of an earlier case would still count: OC0012 from the first
        // would turn the second case's OC0001 into OC0013.
        db.Execute("DELETE FROM VEHICU");
        for (const QString& o : c.ordenes) orden(o);
        EXPECT_EQ(s.SiguienteOrdenCarga(c.pfx, c.lon, c.sfx, false), c.esperado) << c.ordenes.join(",").toStdString();
    }
}

// OC0020 carries product 2, which is not dosed. Were it counted, the next code would be OC0021
// instead of OC0008, and it would also turn up in the look-up and in the list.
TEST_F(OrdenesCargaTest, NonDosedVehiclesAreNoOrders) {
    orden("OC0007");
    orden("OC0020", 2);
    SvrDat s;
    EXPECT_EQ(s.SiguienteOrdenCarga("OC", 4, "", false), "OC0008");
    EXPECT_FALSE(s.ConsultarOrden("OC0020").has_value());
    dao::Recordset rs = s.OrdenesCarga();
    QStringList codigos;
    for (; !rs.Eof(); rs.MoveNext()) codigos << rs.Value("CODVEH").toString() + "/" + rs.Value("NOMCLI").toString();
    EXPECT_EQ(codigos, QStringList{"OC0007/GARCIA"});
}

// Prefix 84 and ten digits make 12 characters, and the check digit brings the code to 13.
TEST_F(OrdenesCargaTest, EanCodesCarryTheirCheckDigit) {
    SvrDat s;
    const QString primero = s.SiguienteOrdenCarga("84", 10, "", true);
    EXPECT_EQ(primero, AgregarDigitoEAN13("840000000001"));
    EXPECT_EQ(primero.size(), 13);
    orden(primero);
    orden("840000000009"); // 12 digits: not of the form
    // The number is read back from the 13-character code without its check digit, so 1 is followed
    // by 2. The 12-digit row, had it counted, would have led to 10.
    EXPECT_EQ(s.SiguienteOrdenCarga("84", 10, "", true), AgregarDigitoEAN13("840000000002"));
    // not 12 characters: no check digit even when asked for
    EXPECT_EQ(s.SiguienteOrdenCarga("84", 4, "", true), "840001");
}

TEST_F(OrdenesCargaTest, OrdersAreAddedReadChangedAndDeleted) {
    // Under this mask 1234BCD is formatted as 1234-BCD, while the plate "9" used further down does
    // not fit and leaves fMATRI empty.
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    SvrDat s;
    KeyedCollection dat;
    dat.Add("codveh", "OC0001");
    dat.Add("MATRIC", "1234BCD");
    dat.Add("CLI", "12");
    dat.Add("PRD", 1.0);
    dat.Add("TRP", "x");
    dat.Add("NETOFINAL", "25000,5");
    ASSERT_TRUE(s.NuevaOrdenCarga(dat));
    EXPECT_EQ(columna("SELECT fMATRI FROM VEHICU WHERE CODVEH = 'OC0001'"), QStringList{"1234-BCD"});

    // The code is found in another letter case. The values come back typed: the text "12" as a
    // number, "25000,5" as 25000.5, and "x", which is no code, as Null.
    std::optional<KeyedCollection> o = s.ConsultarOrden("oc0001");
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->Keys(), QStringList({"CODVEH", "MATRIC", "CLI", "PRD", "TRP", "NETOFINAL", "FASE"}));
    EXPECT_EQ(o->Item("CLI"), Variant(int32_t(12)));
    EXPECT_TRUE(o->Item("TRP").isNull());
    EXPECT_EQ(o->Item("NETOFINAL"), Variant(25000.5));
    EXPECT_EQ(o->Item("FASE"), Variant(int16_t(0)));

    // The change carries no CLI, and CODCLI ends up Null: an update replaces the order's fields
    // and does not keep those left out. CODVEH in the collection also renames the row.
    KeyedCollection cambio;
    cambio.Add("CODVEH", "OC0002");
    cambio.Add("MATRIC", "9");
    cambio.Add("PRD", 1);
    EXPECT_TRUE(s.ActualizarOrden("OC0001", cambio));
    EXPECT_FALSE(s.ActualizarOrden("OC0001", cambio)); // no such row any more
    EXPECT_EQ(columna("SELECT CODVEH & '|' & fMATRI & '|' & Nz(CODCLI, 'null') FROM VEHICU"),
              QStringList{"OC0002||null"});

    EXPECT_FALSE(s.EliminarOrden("OC0001"));
    EXPECT_TRUE(s.EliminarOrden("OC0002"));
    EXPECT_EQ(columna("SELECT COUNT(*) FROM VEHICU"), QStringList{"0"});
}

// False does not mean that nothing was deleted: with two rows for OC0001 both are gone and the
// answer is still false.
TEST_F(OrdenesCargaTest, EliminarTransitoIsTrueOnlyForExactlyOneRow) {
    agregar("TRANSITO", {{"IDENTI", 1}, {"CODVEH", "OC0001"}});
    agregar("TRANSITO", {{"IDENTI", 2}, {"CODVEH", "OC0001"}});
    agregar("TRANSITO", {{"IDENTI", 3}, {"CODVEH", "OC0002"}});
    SvrDat s;
    EXPECT_FALSE(s.EliminarTransito("OC0001")); // both went
    EXPECT_TRUE(s.EliminarTransito("OC0002"));
    EXPECT_EQ(columna("SELECT COUNT(*) FROM TRANSITO"), QStringList{"0"});
}

// With the last argument true one more character must follow the number, and it must be a digit:
// OC00135 gives 13, OC0013X gives -1. A length of 0 never matches.
TEST(NumeroOrdenCargaTest, ReadsOnlyCodesOfTheExactForm) {
    EXPECT_EQ(NumeroOrdenCarga("OC0013", "OC", 4, "", false), 13);
    EXPECT_EQ(NumeroOrdenCarga("OC00135", "OC", 4, "", true), 13);
    EXPECT_EQ(NumeroOrdenCarga("OC0013X", "OC", 4, "", true), -1);
    EXPECT_EQ(NumeroOrdenCarga("OC001", "OC", 4, "", false), -1);
    EXPECT_EQ(NumeroOrdenCarga("OC0013", "OC", 0, "", false), -1);
    // The characters *, ?, # and [ are each put in brackets so that they stand for themselves; _,
    // % and a lone ] stay as they are.
    EXPECT_EQ(EscaparPatron("a_b%c*?#[d]"), "a_b%c[*][?][#][[]d]");
}
