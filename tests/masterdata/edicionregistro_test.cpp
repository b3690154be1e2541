// The record editors' copy, checks and store on real database files: codes as typed, rows
// mapped to boxes and back, and a store that never overwrites what another station changed.
#include "maestrosprueba.h"

#include "compat/trebuc/vbformat.h"
#include "masterdata/edicionregistro.h"
#include "masterdata/fichaproducto.h"
#include "masterdata/fichasocio.h"

using trebuc::Variant;

namespace {

TEST(ValidarCodigoNombre, ChecksInTheirOrder) {
    struct Caso {
        const char* codigo;
        const char* nombre;
        // 0 accepts, 1 is a code that is not a number, 2 a code out of range and 3 a blank name.
        // The code is judged first, so "abc" with an empty name gives 1.
        int resultado;
    } casos[] = {
        {"000000", "Uno", 2},   {"abc", "Uno", 1}, {"-5", "Uno", 2},  {"0", "Uno", 2}, {"7", "   ", 3},
        {"abc", "", 1},         {"12.5", "A", 0},  {"9E+99", "A", 2}, {"0.4", "A", 2}, {"2147483647", "A", 0},
        {"2147483648", "A", 2}, {"1e3", "A", 0},   {" 7 ", " x", 0},
    };
    // The range is checked after rounding: "0.4" becomes 0 and is refused, while 2147483647, the
    // largest 32-bit value, passes and the next number does not. Spaces around the code are
    // ignored, but a name made only of spaces counts as blank.
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarCodigoNombre(QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre)),
                  c.resultado)
            << c.codigo << " / " << c.nombre;
}

// A plain round-half-up would turn 12.5 into 13 and store a different code. A number too large for
// a code gives no value instead of overflowing.
TEST(CodigoDeTexto, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(CodigoDeTexto("12.5"), 12);
    EXPECT_EQ(CodigoDeTexto("13.5"), 14);
    EXPECT_EQ(CodigoDeTexto("000007"), 7);
    EXPECT_EQ(CodigoDeTexto("9E+99"), std::nullopt);
}

TEST(NumeroDeCaja, ReadsBackWhatTheFormatsShow) {
    // The decimal separator comes first and the thousands separator second. The same characters
    // swap roles below, so "1,234" here and "1.234" there both read as 1234.
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(NumeroDeCaja("1,234"), 1234);
    EXPECT_EQ(NumeroDeCaja("1,234.50"), 1234.5);
    EXPECT_EQ(NumeroDeCaja(""), std::nullopt);
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(NumeroDeCaja("1.234"), 1234);
    EXPECT_EQ(NumeroDeCaja("12,5"), 12.5);
    EXPECT_EQ(NumeroDeCaja("x"), std::nullopt);
    // The separators are global, and the product case further down expects its stock as "1,234",
    // so they go back to the point and comma.
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
}

class EdicionTest : public ListasMaestrasPrueba {
protected:
    // Seek needs a table-type recordset with its index already chosen, hence the order. An empty
    // code skips the search, which suits a new row that has nothing to find.
    dao::Recordset tabla(const QString& nombre, const QString& indice, const Variant& codigo) {
        dao::Recordset rs = db.OpenRecordset(nombre, dao::dbOpenTable);
        rs.setIndex(indice);
        if (!codigo.isEmpty()) rs.Seek("=", codigo);
        return rs;
    }
    // Gives the number of the DAO error raised, or 0 when the call succeeds. Other exceptions pass
    // through and fail the test.
    static int numeroError(const std::function<void()>& f) {
        try {
            f();
        } catch (const dao::DaoError& e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_F(EdicionTest, ASupplierWithNullAddressesOpensEmptyAndStoresTextsAsTyped) {
    proveedor(7, QStringLiteral("Siete"));
    dao::Recordset rs = tabla("PROVEE", "CODPRV", 7);
    EdicionRegistro e;
    // The first argument tells a new row (true) from the stored one the recordset stands on
    // (false).
    e.Iniciar(false, rs, FichaSocio::Columnas("PRV"));
    FichaSocio f = FichaSocio::DeFila(e, "PRV");
    EXPECT_EQ(f.Cod, QStringLiteral("000007"));
    EXPECT_EQ(f.Dir[0], QString());
    // The spaces at both ends must reach the table: the name is stored as typed, not trimmed.
    f.Nom = QStringLiteral("  Siete bis ");
    e.Guardar(f.AFila("PRV"));
    EXPECT_TRUE(e.Guardado());
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE"), QStringList{"  Siete bis "});
    EXPECT_EQ(columna("SELECT DIRPRV1 & '|' & NIFPRV FROM PROVEE"), QStringList{"|"});
    // Level 0 shows that the store left no transaction open.
    EXPECT_EQ(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
}

TEST_F(EdicionTest, ADuplicateCodeKeepsTheRowPendingUntilTheCodeIsCorrected) {
    proveedor(5, QStringLiteral("Cinco"));
    dao::Recordset rs = tabla("PROVEE", "CODPRV", 5);
    EdicionRegistro e;
    e.Iniciar(true, rs, FichaSocio::Columnas("PRV"));
    FichaSocio f;
    f.Cod = QStringLiteral("5");
    f.Nom = QStringLiteral("Otro");
    // The refused store must keep the new row pending, so that the same object can store it once
    // the code is corrected.
    EXPECT_EQ(numeroError([&] { e.Guardar(f.AFila("PRV")); }), dao::errDuplicateKey);
    EXPECT_FALSE(e.Guardado());
    f.Cod = QStringLiteral("6");
    e.Guardar(f.AFila("PRV"));
    // After a success another Guardar does nothing; a second insert of code 6 would raise the
    // duplicate error.
    e.Guardar(f.AFila("PRV")); // stored once
    EXPECT_EQ(columna("SELECT CODPRV FROM PROVEE ORDER BY CODPRV"), (QStringList{"5", "6"}));
}

TEST_F(EdicionTest, ARowChangedOrDeletedElsewhereIsNotOverwritten) {
    proveedor(5, QStringLiteral("Cinco"));
    proveedor(6, QStringLiteral("Seis"));
    EdicionRegistro e;
    // The copy is taken here, before the UPDATE that plays the other station, so the store can
    // notice that the row has changed since.
    e.Iniciar(false, tabla("PROVEE", "CODPRV", 5), FichaSocio::Columnas("PRV"));
    db.Execute("UPDATE PROVEE SET NOMPRV = ? WHERE CODPRV = 5", {QStringLiteral("De la otra estación")});
    FichaSocio f = FichaSocio::DeFila(e, "PRV");
    f.Nom = QStringLiteral("Mío");
    EXPECT_EQ(numeroError([&] { e.Guardar(f.AFila("PRV")); }), dao::errLockedByUser);
    // A refusal must not refresh the copy. If it did, accepting a second time would overwrite the
    // other station's name.
    EXPECT_EQ(numeroError([&] { e.Guardar(f.AFila("PRV")); }), dao::errLockedByUser) << "accepted again";
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE WHERE CODPRV = 5"), QStringList{"De la otra estación"});

    EdicionRegistro g;
    g.Iniciar(false, tabla("PROVEE", "CODPRV", 6), FichaSocio::Columnas("PRV"));
    db.Execute("DELETE FROM PROVEE WHERE CODPRV = 6");
    // A deleted row has its own error number, distinct from a changed one, and the count below
    // shows that the store did not insert it again.
    EXPECT_EQ(numeroError([&] { g.Guardar(FichaSocio::DeFila(g, "PRV").AFila("PRV")); }),
              dao::errRecordDeleted);
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"1"});
    EXPECT_EQ(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
}

TEST_F(EdicionTest, ClosingAnUnstoredNewRowStoresNothing) {
    EdicionRegistro e;
    e.Iniciar(true, tabla("PROVEE", "CODPRV", Variant()), FichaSocio::Columnas("PRV"));
    e.Cerrar();
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PROVEE"), QStringList{"0"});
}

TEST_F(EdicionTest, AProductRowAndItsBoxes) {
    // The position in this list is the VAT type stored in the product: type 3 selects entry 3, the
    // 21 rate. Position 0 is the blank entry.
    General().TiposDeIVA = {0, 4, 10, 21, 5};
    producto(3, QStringLiteral("Grava"),
             {{"DOSIFICAR", int16_t(2)},
              {"NUM_TOLVA", int16_t(4)},
              {"PESO_COLA", 120.0},
              {"TipoIVA", 3},
              {"PRECIO1", 1234.5},
              {"STOCK", 1234.0}});
    EdicionRegistro e;
    e.Iniciar(false, tabla("PRODUC", "CODPRD", 3), FichaProducto::Columnas());
    FichaProducto f = FichaProducto::DeFila(e);
    // The single column DOSIFICAR feeds two boxes: a value of 2 opens with both of them set.
    EXPECT_TRUE(f.chkDosf);
    EXPECT_TRUE(f.chkEnPlata);
    EXPECT_EQ(f.txTva, QStringLiteral("4"));
    EXPECT_EQ(f.lstIVA, 3);
    EXPECT_EQ(f.stk, QStringLiteral("1,234"));

    // untouched formatted boxes store what they show; no dosing clears its three columns
    f.chkDosf = false;
    // The blank VAT entry is stored as Null, whereas the emptied price box is stored as 0.
    f.lstIVA = 0;
    f.pre = QString();
    e.Guardar(f.AFila());
    EXPECT_EQ(columna("SELECT DOSIFICAR & '|' & PESO_COLA & '|' & NUM_TOLVA FROM PRODUC"),
              QStringList{"0|0.0|0"});
    EXPECT_EQ(columna("SELECT STOCK FROM PRODUC"), QStringList{"1234"});
    EXPECT_EQ(columna("SELECT PRECIO1 FROM PRODUC"), QStringList{"0"});
    EXPECT_EQ(columna("SELECT TipoIVA FROM PRODUC"), QStringList{"<null>"});
}

TEST_F(EdicionTest, ProductDosingAndVatEntries) {
    // Type 9 has no entry in the list, so none is chosen. The store below must still write 9 back,
    // or opening and accepting the product would lose its type.
    producto(4, QString(), {{"TipoIVA", 9}}); // a type outside the four rates, and no name
    EdicionRegistro e;
    e.Iniciar(false, tabla("PRODUC", "CODPRD", 4), FichaProducto::Columnas());
    FichaProducto f = FichaProducto::DeFila(e);
    EXPECT_EQ(f.lstIVA, -1) << "no entry chosen";
    EXPECT_EQ(f.Nom, QString());
    EXPECT_EQ(f.txTva, QStringLiteral("0"));
    f.Nom = QStringLiteral("Cuatro");
    f.chkDosf = true;
    f.txPesCol = QString();
    f.txTva = QStringLiteral("12");
    e.Guardar(f.AFila());
    EXPECT_EQ(columna("SELECT TipoIVA & '|' & DOSIFICAR & '|' & PESO_COLA & '|' & NUM_TOLVA FROM PRODUC"),
              QStringList{"9|1|0.0|12"});

    FichaProducto n;
    n.Cod = QStringLiteral("5");
    n.Nom = QStringLiteral("Cinco");
    n.lstIVA = 3;
    // Position 5 is the VAT column in the row as built, so a change in the column order breaks
    // this check.
    EXPECT_EQ(n.AFila().at(5).second.toLong(), 3);
}

TEST_F(EdicionTest, VatEntriesFollowTheLocale) {
    General().TiposDeIVA = {0, 4, 10, 21, 5.5};
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    // The blank entry comes first and the rates keep one decimal, so 4 reads "4,0 %" under a comma
    // locale.
    EXPECT_EQ(FichaProducto::EntradasIVA(), (QStringList{"", "4,0 %", "10,0 %", "21,0 %", "5,5 %"}));
    trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
    // With no price decimals there is no separator to offer, so the result is empty; with two it
    // is the configured one.
    General().DecimalesPrecio = 0;
    EXPECT_EQ(FichaProducto::ExtraPrecio(), QString());
    General().DecimalesPrecio = 2;
    EXPECT_EQ(FichaProducto::ExtraPrecio(), General().SeparadorDecimal);
}

} // namespace
