// The vehicle editor's boxes and row without a window, over a real VEHICU table: references
// shown and settled, plates, tare, the load direction and the checks.
#include "maestrosprueba.h"

#include "masterdata/fichavehiculo.h"

using trebuc::Variant;

namespace {

class FichaVehiculoTest : public ListasMaestrasPrueba {
protected:
    // The stored row read into the boxes.
    FichaVehiculo leer(const QString& codigo) {
        // The recordset and the editor are members because both must outlive this call: the
        // returned boxes are stored later through edicion.
        rs = db.OpenRecordset("VEHICU", dao::dbOpenTable);
        rs.setIndex("CODVEH");
        rs.Seek("=", codigo);
        edicion.Iniciar(false, rs, FichaVehiculo::Columnas());
        return FichaVehiculo::DeFila(edicion);
    }
    // The editor closes before the recordset it was started on, and both before the base class
    // tears down. Cases that never call leer have no recordset to close.
    void TearDown() override {
        edicion.Cerrar();
        if (!rs.isNothing()) rs.Close();
        ListasMaestrasPrueba::TearDown();
    }
    // A column missing from the row comes back as Empty, which is not Null, so the isNull checks
    // below also prove that the column is there.
    static Variant valor(const ValoresColumnas& fila, const QString& columna) {
        for (const auto& [c, v] : fila)
            if (c == columna) return v;
        return Variant();
    }
    dao::Recordset rs;
    EdicionRegistro edicion;
};

TEST_F(FichaVehiculoTest, ReferenceFieldsShowSettleAndStoreByTheirLeadingNumber) {
    using namespace CamposVehiculo;
    // Only a positive stored number is shown, padded to six digits. Null, zero, negative and text
    // values all open as an empty box.
    struct {
        Variant guardado;
        const char* campo;
    } mostrar[] = {{Variant::null(), ""},
                   {Variant(int32_t(12)), "000012"},
                   {Variant(int32_t(0)), ""},
                   {Variant(int32_t(-4)), ""},
                   {Variant(QStringLiteral("x")), ""}};
    for (const auto& c : mostrar)
        EXPECT_EQ(PonerReferencia(c.guardado), QString::fromLatin1(c.campo)) << c.campo;

    // The text shown on leaving the box and the code to store are both worked out from what was
    // typed. They can differ: "1.5" leaves the box empty but its leading number is 1, and
    // "1234567" is too long for the six digits yet gives its full code.
    struct {
        const char* tecleado;
        const char* alSalir;
        int32_t guardado;
    } casos[] = {{"12", "000012", 12}, {"0", "000000", 0}, {"", "", 0},    {"abc", "", 0},
                 {"-5", "", 0},        {"1.5", "", 1},     {"1E3", "", 1}, {"1234567", "", 1234567},
                 {" 7 ", "000007", 7}};
    for (const auto& c : casos) {
        EXPECT_EQ(FormatearReferencia(QString::fromLatin1(c.tecleado)), QString::fromLatin1(c.alSalir))
            << c.tecleado;
        EXPECT_EQ(CodigoDeReferencia(QString::fromLatin1(c.tecleado)), c.guardado) << c.tecleado;
    }
    EXPECT_TRUE(EsNumero(QStringLiteral("12")));
    EXPECT_FALSE(EsNumero(QStringLiteral("a")));
}

TEST_F(FichaVehiculoTest, TheChainOfFieldsAndTheKeyboardTarget) {
    using CamposVehiculo::Siguiente;
    // The chain stops at its ends instead of wrapping round: 10 forward stays at 10 and 1 backward
    // stays at 1.
    EXPECT_EQ(Siguiente(4, true), 5) << "transporter to the first auxiliary";
    EXPECT_EQ(Siguiente(5, false), 4);
    EXPECT_EQ(Siguiente(10, true), 10);
    EXPECT_EQ(Siguiente(1, false), 1);
    // A target of its own, such as 9, wins. Without one the fallback 77 is used only when the flag
    // is true, and otherwise the result is 0.
    EXPECT_EQ(CamposVehiculo::ObjetivoTeclado(0, 77, true), 77u);
    EXPECT_EQ(CamposVehiculo::ObjetivoTeclado(0, 77, false), 0u);
    EXPECT_EQ(CamposVehiculo::ObjetivoTeclado(9, 77, true), 9u);
}

TEST_F(FichaVehiculoTest, PlatesCodesAndTheChecksInTheirOrder) {
    FichaVehiculo f;
    ValoresColumnas fila;
    EXPECT_EQ(f.Validar(fila), 1);
    f.Cod = QStringLiteral("v1");
    f.mat = QStringLiteral("1234 abc");
    ASSERT_EQ(f.Validar(fila), 0);
    // Code and plate go to upper case. The plate is stored twice, compact in MATRIC and with its
    // hyphen in fMATRI.
    EXPECT_EQ(valor(fila, "CODVEH").toString(), QStringLiteral("V1"));
    EXPECT_EQ(valor(fila, "MATRIC").toString(), QStringLiteral("1234ABC"));
    EXPECT_EQ(valor(fila, "fMATRI").toString(), QStringLiteral("1234-ABC"));
    EXPECT_TRUE(valor(fila, "REMOLQ").isNull());
    EXPECT_TRUE(valor(fila, "TARA").isNull()) << "an empty tare";
    // An empty reference is stored as 0, unlike the empty trailer and tare above, which are stored
    // as Null.
    EXPECT_EQ(valor(fila, "CODCLI").toLong(), 0);
    EXPECT_EQ(f.MatriculaCompacta(), QStringLiteral("1234ABC"));

    f.rmq = QStringLiteral("12");
    // fila still holds the row from the successful call, and a refusal must empty it so that no
    // stale values can be stored.
    EXPECT_EQ(f.Validar(fila), 3);
    EXPECT_TRUE(fila.isEmpty());
    f.rmq.clear();
    // Seventeen characters are one too many; the sixteen tried below are accepted.
    f.Cod = QStringLiteral("12345678901234567");
    EXPECT_EQ(f.Validar(fila), 2) << "a long card number is refused, not cut";
    EXPECT_EQ(FichaVehiculo::TextoResultado(2), 91);
    f.Cod = QStringLiteral("1234567890123456");
    EXPECT_EQ(f.Validar(fila), 0);
}

TEST_F(FichaVehiculoTest, TareDirectionAndTargetNetThroughTheirStore) {
    vehiculo(QStringLiteral("V1"), QStringLiteral("1234BCD"), {{"TARA", 12500.0}, {"CODPRD", 3}});
    db.Execute("UPDATE VEHICU SET BtoEnt = NULL, NETOFINAL = NULL");
    FichaVehiculo f = leer("V1");
    EXPECT_FALSE(f.BtoEnt) << "Null opens for loaded exits";
    EXPECT_FALSE(f.opNoTara);
    EXPECT_EQ(f.refs[3], QStringLiteral("000003"));
    EXPECT_EQ(f.mat, QStringLiteral("1234-BCD"));

    f.opNoTara = true;
    // The text is built with the configured separator so that it reads as 12.5 whichever one is
    // set.
    f.txNtoF = QStringLiteral("12") + General().SeparadorDecimal + QStringLiteral("5");
    ValoresColumnas fila;
    ASSERT_EQ(f.Validar(fila), 0);
    EXPECT_TRUE(valor(fila, "TARA").isNull()) << "unused even with a weight";
    EXPECT_DOUBLE_EQ(valor(fila, "NETOFINAL").toDouble(), 12.5);
    EXPECT_EQ(valor(fila, "BtoEnt").toBool(), false);
    f.opNoTara = false;
    // Text that is no number ends differently in the two boxes: the tare becomes Null, the target
    // net 0.
    f.tar = QStringLiteral("abc");
    f.txNtoF = QStringLiteral("x");
    ASSERT_EQ(f.Validar(fila), 0);
    EXPECT_TRUE(valor(fila, "TARA").isNull());
    EXPECT_DOUBLE_EQ(valor(fila, "NETOFINAL").toDouble(), 0);
    f.tar = QStringLiteral("2480");
    ASSERT_EQ(f.Validar(fila), 0);
    edicion.Guardar(fila);
    EXPECT_EQ(columna("SELECT TARA FROM VEHICU"), QStringList{"2480"});
}

TEST_F(FichaVehiculoTest, AStoredPlateTheMasksNoLongerTakeIsKeptUnlessEdited) {
    vehiculo(QStringLiteral("V1"), QStringLiteral("OLD1"), {{"REMOLQ", QStringLiteral("RR")}});
    FichaVehiculo f = leer("V1");
    EXPECT_EQ(f.mat, QStringLiteral("OLD1"));
    EXPECT_EQ(f.rmq, QStringLiteral("RR"));
    ValoresColumnas fila;
    // The plate and trailer are unchanged since they were read, so they are not checked against
    // the masks and go back exactly as they were.
    ASSERT_EQ(f.Validar(fila), 0);
    edicion.Guardar(fila);
    EXPECT_EQ(columna("SELECT MATRIC || '|' || fMATRI || '|' || REMOLQ FROM VEHICU"),
              QStringList{"OLD1|OLD1|RR"});

    FichaVehiculo g = leer("V1");
    // One changed character is enough to bring the check back.
    g.mat = QStringLiteral("OLD2");
    EXPECT_EQ(g.Validar(fila), 3) << "an edited plate is checked";
}

} // namespace
