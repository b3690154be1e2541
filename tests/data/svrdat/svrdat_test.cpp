// The master-data service on a real database file: look-ups, rows under generic keys,
// type-ahead, memorised vehicles and special prices.
#include "maestrosprueba.h"

#include "data/buffpes.h"
#include "data/svrdat.h"

#include <functional>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// A text box that calls back on every change of its text, as a line edit's change event does.
struct Caja : TextBox {
    QString texto;
    int inicio = 0, largo = 0;
    std::function<void()> alCambiar;
    QString Text() const override { return texto; }
    // The text is stored before the call back, so a handler that runs inside this call already
    // sees the new text. The selection stays as it was until setSelection is called.
    void setText(const QString& t) override {
        texto = t;
        if (alCambiar) alCambiar();
    }
    void setSelection(int start, int length) override {
        inicio = start;
        largo = length;
    }
    // Typing: the character replaces the selection.
    void teclear(QChar c) {
        // Everything from the start of the selection is dropped, not just the selected part, which
        // is right for a completion because its selection reaches the end. With "Obra Norte"
        // selected from 1, typing b leaves "Ob".
        texto = texto.left(inicio) + c;
        inicio = static_cast<int>(texto.size());
        largo = 0;
        if (alCambiar) alCambiar();
    }
    QString seleccion() const { return texto.mid(inicio, largo); }
};

// Gives Empty and Null names of their own, so that a table of cases can tell them from each other
// and from an empty text.
QString tipoDe(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return "Empty";
    case Variant::Type::Null: return "Null";
    default: return v.toString();
    }
}

} // namespace

class SvrDatTest : public MaestrosPrueba {};

// Three answers are kept apart: Empty for a code that cannot be used (0, letters, no value), an
// empty text for a usable code without a row or without a name, and otherwise the name. The code
// 12.5 is rounded to 12 and finds GARCIA.
TEST_F(SvrDatTest, ServicioNombreTellsNotSetFromMissingFromNamed) {
    cliente(12, "GARCIA");
    cliente(13, Variant::null());
    agregar("REFER3", {{"CODAUX", 4}, {"NOMAUX", "ARIDOS"}});
    SvrDat s;
    ASSERT_TRUE(s.Abierta());
    struct Caso {
        int16_t tipo;
        Variant codigo;
        QString esperado;
    } casos[] = {
        {1, 12, "GARCIA"},      {1, "12", "GARCIA"},  {1, 12.5, "GARCIA"}, // halves to even
        {1, 0, "Empty"},        {1, "abc", "Empty"},  {1, Variant(), "Empty"},
        {1, Variant::null(), "Empty"}, {1, 999, ""}, {1, 13, ""}, // a name without value reads as ""
        {7, 4, "ARIDOS"},       {5, 4, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tipoDe(s.ServicioNombre(c.tipo, c.codigo)), c.esperado) << c.tipo << " " << tipoDe(c.codigo).toStdString();
}

// With an open connection the answer is Null for a product without price, for an unknown code and
// for a code that cannot be used. Empty is kept for a service without connection, as the next test
// shows.
TEST_F(SvrDatTest, ServicioPrecioIsNullForUnknownOrUnusableCodes) {
    producto(3, "GRAVA", {{"PRECIO1", 2.5}});
    producto(4, "ARENA");
    SvrDat s;
    EXPECT_EQ(s.ServicioPrecio(3), Variant(2.5));
    EXPECT_TRUE(s.ServicioPrecio(4).isNull());
    EXPECT_TRUE(s.ServicioPrecio(5).isNull());
    EXPECT_TRUE(s.ServicioPrecio(0).isNull());
    EXPECT_TRUE(s.ServicioPrecio("x").isNull());
}

TEST_F(SvrDatTest, WithoutConnectionEveryCheckedLookupIsEmpty) {
    // The path has to change before the service is constructed. The fixture's own db was opened
    // earlier on the real file and is not touched by this.
    General().BaseDatos = dir.file("no-such.mdb");
    SvrDat s;
    EXPECT_FALSE(s.Abierta());
    EXPECT_TRUE(s.ServicioNombre(1, 12).isEmpty());
    EXPECT_TRUE(s.ServicioPrecio(3).isEmpty());
    EXPECT_FALSE(s.BuscaLosDatos(1, 12).has_value());
    EXPECT_TRUE(s.ListaReferentes(1).isNothing());
    EXPECT_FALSE(s.IniciarServicioAutoescritura(1));
    EXPECT_FALSE(s.TerminarServicioAutoescritura(1));
    // The boxes hold a code and a typed letter beforehand, so any write by the closed service
    // would show; neither the code nor sv may change.
    Caja lb, tx;
    lb.texto = "000001";
    tx.texto = "g";
    int16_t sv = 0;
    s.Autoescritura(1, sv, lb, tx);
    EXPECT_EQ(lb.texto, "000001");
    EXPECT_EQ(sv, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.file("no-such.mdb"))); // no file is made
}

// TipoIVA is a position in the configured list, counted from 0: type 2 gives 10 and type 0 gives
// 0. Type 9 lies beyond the five entries, so the 9 itself is given as the rate.
TEST_F(SvrDatTest, BuscaLosDatosGivesGenericKeysAndTheConfiguredVatRate) {
    General().TiposDeIVA = {0, 4, 10, 21, 0};
    producto(3, "GRAVA", {{"PRECIO1", 2.5}, {"TipoIVA", 2}, {"DOSIFICAR", 1}, {"AUXILIAR", "X"}});
    producto(4, "ARENA", {{"TipoIVA", 0}});
    producto(5, "CAL", {{"TipoIVA", 9}});
    agregar("CLIENTE", {{"CODCLI", 12}, {"NOMCLI", "GARCIA"}, {"DIRCLI1", "CALLE 1"}, {"DIRCLI4", "LEON"}, {"NIFCLI", "B1"}});
    SvrDat s;

    std::optional<KeyedCollection> p = s.BuscaLosDatos(3, 3);
    ASSERT_TRUE(p.has_value());
    // Callers see the same key names whatever the table's own columns are called, so the names and
    // their order are part of what is checked. A look-up by key ignores letter case, as "nom"
    // shows on the next line.
    EXPECT_EQ(p->Keys(), QStringList({"NOM", "AUXILIAR", "PRECIO", "NUM_TOLVA", "PESO_COLA", "DOSIFICAR", "IVAPc"}));
    EXPECT_EQ(p->Item("nom"), Variant("GRAVA"));
    EXPECT_EQ(p->Item("PRECIO"), Variant(2.5));
    EXPECT_EQ(p->Item("IVAPc").toDouble(), 10);
    EXPECT_EQ(s.BuscaLosDatos(3, 4)->Item("IVAPc").toDouble(), 0);
    EXPECT_EQ(s.BuscaLosDatos(3, 5)->Item("IVAPc").toDouble(), 9); // no configured type: its own value

    std::optional<KeyedCollection> c = s.BuscaLosDatos(1, 12);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Keys(), QStringList({"NOM", "DIR1", "DIR2", "DIR3", "DIR4", "NIF"}));
    EXPECT_EQ(c->Item("DIR4"), Variant("LEON"));
    EXPECT_TRUE(c->Item("DIR2").isNull()); // no value stays no value
    EXPECT_FALSE(s.BuscaLosDatos(1, 99).has_value());
    EXPECT_FALSE(s.BuscaLosDatos(1, 0).has_value());
}

// Codes are ordered as numbers: 3, 7, 12. Ordered as text, 12 would come first.
TEST_F(SvrDatTest, ListaReferentesOrdersByNameOrByCode) {
    cliente(3, "ZAPATA");
    cliente(12, "GARCIA");
    cliente(7, "ARIAS");
    SvrDat s;
    dao::Recordset porCodigo = s.ListaReferentes(1);
    EXPECT_EQ(porCodigo.Fields(0).Name(), "Codigo");
    EXPECT_EQ(porCodigo.Fields(1).Name(), "Nombre");
    QStringList codigos, nombres;
    for (; !porCodigo.Eof(); porCodigo.MoveNext()) codigos << porCodigo.Value("Codigo").toString();
    dao::Recordset porNombre = s.ListaReferentes(1, true);
    for (; !porNombre.Eof(); porNombre.MoveNext()) nombres << porNombre.Value("Nombre").toString();
    EXPECT_EQ(codigos, QStringList({"3", "7", "12"}));
    EXPECT_EQ(nombres, QStringList({"ARIAS", "GARCIA", "ZAPATA"}));
}

// The name box calls the service on every change, and the service sets that same box, so each
// completion calls it a second time from inside the first call. The customer NORTE SA is there as
// a row of a kind that is never started.
TEST_F(SvrDatTest, AutoescrituraCompletesOnlyStartedKindsAndIgnoresItsOwnEcho) {
    agregar("REFER2", {{"CODAUX", 31}, {"NOMAUX", "Obra Norte"}});
    cliente(12, "NORTE SA");
    SvrDat s;
    Caja lb, tx;
    int16_t sv = 0;
    int llamadas = 0;
    // The handler counts every call, echoes included, which is what makes the number of calls
    // below meaningful.
    tx.alCambiar = [&] {
        ++llamadas;
        s.Autoescritura(6, sv, lb, tx);
    };
    tx.teclear('o'); // kind 6 not started yet: nothing
    EXPECT_EQ(tx.texto, "o");
    EXPECT_EQ(sv, 0);

    ASSERT_TRUE(s.IniciarServicioAutoescritura(6)); // only auxiliary reference 2
    // The field is cleared directly and not through setText, so no call back runs and the count is
    // not disturbed. The typing position has to go back to 0 with it.
    tx.texto.clear();
    tx.inicio = 0;
    tx.teclear('o');
    EXPECT_EQ(tx.texto, "Obra Norte");
    EXPECT_EQ(tx.seleccion(), "bra Norte");
    EXPECT_EQ(lb.texto, "000031");
    EXPECT_EQ(sv, 1);
    // One call came from the letter typed before the start, one from the second letter, and one
    // from the service setting the full name. A fourth would mean that the echo had been completed
    // again.
    EXPECT_EQ(llamadas, 3); // the echo of setting the text did nothing

    // Starts are counted: this is the second for kind 6, so it takes two ends before completion
    // stops.
    ASSERT_TRUE(s.IniciarServicioAutoescritura(6));
    ASSERT_TRUE(s.TerminarServicioAutoescritura(6)); // one user left: still open
    // The b replaces the selected rest, and "Ob" is completed to the same name again. The
    // selection now starts at 2, so the r typed after the last end gives "Obr".
    tx.teclear('b');
    EXPECT_EQ(lb.texto, "000031");
    ASSERT_TRUE(s.TerminarServicioAutoescritura(6));
    tx.teclear('r');
    EXPECT_EQ(tx.texto, "Obr"); // closed: no completion
    // sv keeps the typed length of the last completion, 2 for "Ob"; the third letter came after
    // the service was closed and did not move it.
    EXPECT_EQ(sv, 2);
}

// ---- memorised vehicles -----------------------------------------------------------------

class MemorizarTest : public SvrDatTest {
protected:
    // Unless told otherwise the trailer is written as an empty text, not left without value. The
    // matching test below relies on having both kinds of row.
    void vehiculo(const QString& codigo, const QString& matricula, const Variant& remolque = "") {
        agregar("VEHICU", {{"CODVEH", codigo}, {"MATRIC", matricula}, {"REMOLQ", remolque}});
    }
    QStringList codigos() { return columna("SELECT CODVEH FROM VEHICU ORDER BY CODVEH"); }
};

// The next code follows the highest number behind AUTO, compared as a number: with AUTO10000 and
// AUTO0003 the result is AUTO10001. Four digits are the least width, not a limit, so AUTO9999 is
// followed by AUTO10000.
TEST_F(MemorizarTest, NewVehiclesTakeTheNextAutomaticCode) {
    struct Caso {
        QStringList existentes;
        QString nuevo;
    } casos[] = {
        {{}, "AUTO0001"},
        {{"AUTO0041", "AUTO9"}, "AUTO0042"},
        {{"AUTO0041", "AUTO12X", "AUTOMATA", "XAUTO0099"}, "AUTO0042"}, // other forms do not count
        {{"AUTO9999"}, "AUTO10000"},                                    // past four digits
        {{"AUTO10000", "AUTO0003"}, "AUTO10001"},
        {{"auto0007"}, "AUTO0008"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        db.Execute("DELETE FROM VEHICU");
        // The running number keeps the plates apart from each other and from 1234BCD. A row with
        // that plate would be updated, and no new code would be given.
        for (const QString& e : c.existentes) vehiculo(e, "X" + QString::number(++n));
        SvrDat s;
        BuffPes b;
        b.Matri = "1234BCD";
        s.MemorizarVehiculo(b);
        EXPECT_EQ(columna("SELECT CODVEH FROM VEHICU WHERE MATRIC = ?", {Variant("1234BCD")}), QStringList{c.nuevo})
            << c.existentes.join(",").toStdString();
    }
}

// A vehicle is known by plate and trailer together, both in any letter case. V1 has the same plate
// in small letters and an empty trailer, so the values must land there and not in V2, which has a
// trailer.
TEST_F(MemorizarTest, TheSameVehicleInOtherLetterCaseIsUpdated) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    vehiculo("V1", "1234abc");
    vehiculo("V2", "1234ABC", "R999"); // a trailer: another vehicle
    agregar("VEHICU", {{"CODVEH", "V3"}, {"MATRIC", "1234ABC"}, {"OBSVEH", "keep"}});
    // The row above was added without a trailer; this makes the column Null whatever its default
    // is.
    db.Execute("UPDATE VEHICU SET REMOLQ = NULL WHERE CODVEH = 'V3'");
    SvrDat s;
    BuffPes b;
    b.Matri = "1234ABC";
    b.Tara = "8000,5"; // a decimal comma reads as the decimal point
    // The codes arrive as a decimal number, a text, Null and a whole number, and CODAX1 is not
    // given at all. Each is stored as a whole number or as Null.
    b.cdCli = 12.0;
    b.CdPrd = "7";
    b.CdTrp = Variant::null();
    b.setCdAux(2, 4);
    s.MemorizarVehiculo(b);
    // No AUTO code has appeared, so the call changed a row and added none.
    EXPECT_EQ(codigos(), QStringList({"V1", "V2", "V3"}));
    dao::Recordset v = db.OpenRecordset("SELECT * FROM VEHICU WHERE CODVEH = 'V1'", dao::dbOpenSnapshot);
    EXPECT_EQ(v.Value("MATRIC"), Variant("1234ABC"));
    EXPECT_EQ(v.Value("fMATRI"), Variant("1234-ABC"));
    EXPECT_EQ(v.Value("TARA"), Variant(8000.5));
    EXPECT_EQ(v.Value("CODCLI"), Variant(int32_t(12)));
    EXPECT_EQ(v.Value("CODPRD"), Variant(int32_t(7)));
    EXPECT_TRUE(v.Value("CODTRP").isNull());
    EXPECT_TRUE(v.Value("CODAX1").isNull());
    EXPECT_EQ(v.Value("CODAX2"), Variant(int32_t(4)));
    v.Close();

    // a plate with a trailer matches only that trailer; a new plate is a new vehicle
    BuffPes r;
    r.Matri = "1234ABC";
    r.Remol = "r999";
    r.Tara = 9000;
    s.MemorizarVehiculo(r);
    EXPECT_EQ(columna("SELECT TARA FROM VEHICU WHERE CODVEH = 'V2'"), QStringList{"9000"});
    BuffPes x;
    x.Matri = "ZZ";
    s.MemorizarVehiculo(x);
    EXPECT_EQ(columna("SELECT fMATRI FROM VEHICU WHERE CODVEH = 'AUTO0001'"), QStringList{""}); // not a valid plate
}

// ---- special prices ---------------------------------------------------------------------

class PreciosTest : public SvrDatTest {
protected:
    // Prices are stored only for products that exist, so products 5 to 8 are made here; the
    // rollback test uses 99 as one that does not exist.
    void SetUp() override {
        SvrDatTest::SetUp();
        cliente(1, "GARCIA");
        for (int p = 5; p <= 8; ++p) producto(p, "P" + QString::number(p));
    }
    // Reads the table through the fixture's own connection, so the checks do not depend on the
    // service reading back what it wrote.
    QStringList precios() {
        QStringList out;
        dao::Recordset rs = db.OpenRecordset("SELECT Producto, Precio FROM PrecioCliente WHERE Cliente = 1 ORDER BY Producto",
                                             dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) out << rs.Value(0).toString() + "=" + rs.Value(1).toString();
        rs.Close();
        return out;
    }
    static Variant lista(const VariantList& l) { return Variant(l); }
};

// An element is a pair of product and price or a triple of product, name and price. Prices of zero
// or below are neither stored nor counted: of 12.5, 0 and 3 two remain.
TEST_F(PreciosTest, ReplacesTheCustomersPricesAndCountsThem) {
    SvrDat s;
    const Variant dat = lista({lista({5, 12.5}), lista({6, 0}), lista({7, 3})});
    EXPECT_EQ(s.setPreciosCliente(1, dat), 2);
    EXPECT_EQ(precios(), QStringList({"5=12.5", "7=3"}));

    // triples as getPreciosCliente gives them, elements that are no list skipped
    const Variant triples = lista({lista({8, "P8", "4,5"}), Variant(3), lista({5, "P5", -1})});
    // The call replaces the whole set: 5 and 7 from the first call are gone although this list
    // gives them no valid price. Product 8 is the only one stored, its "4,5" read as 4.5.
    EXPECT_EQ(s.setPreciosCliente(1, triples), 1);
    EXPECT_EQ(precios(), QStringList({"8=4.5"}));
    EXPECT_EQ(s.UnPrecioCliente(1, 8), Variant(4.5));
    EXPECT_TRUE(s.UnPrecioCliente(1, 5).isNull());

    // The list names every product, with 0 where the customer has no special price. Given back to
    // setPreciosCliente, those zeros would store nothing.
    const Variant todos = s.getPreciosCliente(1);
    ASSERT_TRUE(todos.isArray());
    QStringList filas;
    for (const Variant& e : todos.list())
        filas << e.list()[0].toString() + "/" + e.list()[1].toString() + "/" + e.list()[2].toString();
    // Sorted here, so the test does not depend on the order in which the products arrive.
    filas.sort();
    EXPECT_EQ(filas, QStringList({"5/P5/0", "6/P6/0", "7/P7/0", "8/P8/4.5"}));
}

TEST_F(PreciosTest, AMalformedElementOrAFailureRollsEverythingBack) {
    SvrDat s;
    ASSERT_EQ(s.setPreciosCliente(1, lista({lista({5, 12.5}), lista({7, 3})})), 2);
    // The pair for product 6 is good and comes first, but the element of four values after it
    // makes the whole call return 0, and the earlier prices stay.
    EXPECT_EQ(s.setPreciosCliente(1, lista({lista({6, 1}), lista({5, 1, 2, 3})})), 0);
    EXPECT_EQ(s.setPreciosCliente(1, Variant(5)), 0);
    EXPECT_EQ(precios(), QStringList({"5=12.5", "7=3"}));

    // an engine error (no such product) and a conversion error, inside the store's transaction
    ws().BeginTrans();
    EXPECT_THROW(s.setPreciosCliente(1, lista({lista({6, 1}), lista({99, 1})})), dao::DaoError);
    EXPECT_EQ(ws().TransactionLevel(), 1);
    EXPECT_THROW(s.setPreciosCliente(1, lista({lista({6, 1}), lista({"x", 1})})), trebuc::VbError);
    EXPECT_EQ(ws().TransactionLevel(), 1);
    // Checked before and after the commit: the failed calls' rows must be gone already inside the
    // outer transaction, and committing it must not bring any of them back.
    EXPECT_EQ(precios(), QStringList({"5=12.5", "7=3"}));
    ws().CommitTrans();
    EXPECT_EQ(precios(), QStringList({"5=12.5", "7=3"}));
}

// Without products the answer is Empty, not a list of length zero, so a caller has to test for it
// before asking for the list.
TEST_F(PreciosTest, NoProductsGiveNoList) {
    db.Execute("DELETE FROM PRODUC");
    SvrDat s;
    EXPECT_TRUE(s.getPreciosCliente(1).isEmpty());
}
