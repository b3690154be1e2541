// A weighing saved or reprinted from the editor without a change, on a real database file, as the
// review does it: the row loaded into a buffer, shown, closed with F2 or F6, copied back and
// written. Every column must read as before; a share's net and the amounts move only when
// what they come from was edited.
#include "dialogs/edicionpesadaprueba.h"

#include "startup/general.h"

using trebuc::Variant;

namespace {

class GuardadoIntactoTest : public EdicionPesadaPrueba {
protected:
    // Every column of the row, by name, as text.
    std::string columnas() {
        QStringList out;
        dao::Recordset rs = fila();
        for (const dao::Field& f : rs.Fields())
            out << f.Name() + "=" + ver(rs.Value(f.Name()));
        rs.Close();
        return out.join("; ").toStdString();
    }
    QString columna(const char* c) {
        dao::Recordset rs = fila();
        const QString v = ver(rs.Value(QString::fromLatin1(c)));
        rs.Close();
        return v;
    }
    // Loads the row, lets the operator act, closes with the key and writes the row back.
    template <typename Fn> void cerrarCon(int tecla, Fn accion) {
        BuffPes b;
        cargar(b);
        ed = std::make_unique<EdicionPesada>(*servicio, &selector);
        ed->Cargar(b, false);
        accion();
        ASSERT_TRUE(ed->Tecla(tecla));
        ed->Guardar(b);
        escribirFila(b);
    }
    void cerrarCon(int tecla) {
        cerrarCon(tecla, [] {});
    }

    // A share of a split load: 12345 of a net of 40000, stored with 31 %.
    void parte() {
        pesada({{"ES_TARA", true},
                {"PES_ENT", 10000.0},
                {"PES_SAL", 50000.0},
                {"NETOM", 12345.0},
                {"PORCEN", 31},
                {"Precio", 2.5f},
                {"Importe", 30862.5f},
                {"Dinero", 30862.5f},
                {"IVA", 0.0f}});
    }
};

} // namespace

TEST_F(GuardadoIntactoTest, AnUntouchedSaveOrReprintChangesNoColumn) {
    struct Caso {
        const char* que;
        Valores fila;
    } casos[] = {
        {"10 % discount, no VAT, as the exit stores it",
         {{"MATRIC", "1234BCD"},
          {"Precio", 2.5f},
          {"Importe", 45000.0f},
          {"Descto", 4500.0f},
          {"DesctoPc", 10.0f},
          {"IVA", 0.0f},
          {"Dinero", 40500.0f},
          {"NETOM", 18000.0},
          {"PORCEN", 100}}},
        {"no discount, 21 % VAT",
         {{"Precio", 2.5f},
          {"Importe", 45000.0f},
          {"IVA", 9450.0f},
          {"IVAPc", 21.0f},
          {"Dinero", 54450.0f},
          {"NETOM", 18000.0},
          {"PORCEN", 100}}},
        {"discount and VAT of 0 as the upgrade leaves them",
         {{"Precio", 1.125f},
          {"Importe", 20250.0f},
          {"Descto", 0.0f},
          {"IVA", 0.0f},
          {"Dinero", 20250.0f},
          {"NETOM", 18000.0},
          {"PORCEN", 100}}},
        {"share of a split load",
         {{"ES_TARA", true}, {"PES_ENT", 10000.0}, {"PES_SAL", 50000.0}, {"NETOM", 12345.0}, {"PORCEN", 31}}},
        {"entry heavier although the first weighing was the tare",
         {{"ES_TARA", true},
          {"PES_ENT", 30000.0},
          {"PES_SAL", 12000.0},
          {"NETOM", 18000.0},
          {"PORCEN", 100}}},
        {"no shrinkage value", {{"MERMA", Variant::null()}, {"NETOM", 18000.0}, {"PORCEN", 100}}},
        {"no price", {{"NETOM", 18000.0}, {"PORCEN", 100}}},
    };
    struct Cierre {
        int16_t nivel;
        int tecla;
    } cierres[] = {{1, 113}, {2, 113}, {0, 117}, {1, 117}};
    for (const Caso& c : casos) {
        for (const Cierre& k : cierres) {
            General().AccesoPesadasAnteriores = k.nivel;
            db.Execute("DELETE FROM PESADA");
            pesada(c.fila);
            const std::string antes = columnas();
            cerrarCon(k.tecla);
            EXPECT_EQ(columnas(), antes) << c.que << ", level " << k.nivel << ", key " << k.tecla;
        }
    }
}

TEST_F(GuardadoIntactoTest, AShareKeepsItsNetUnlessItsWeightsOrShrinkageChange) {
    parte();
    General().AccesoPesadasAnteriores = 1;
    cerrarCon(113, [this] { ed->Escribir(EdicionPesada::txNAux(1), "OTRO"); });
    EXPECT_EQ(columna("NETOM"), "12345") << "a name changed";
    EXPECT_EQ(columna("Importe"), "s30862.5");

    General().AccesoPesadasAnteriores = 0;
    cerrarCon(117);
    EXPECT_EQ(columna("NETOM"), "12345") << "reprinted";

    // weights edited: the share is its percentage of the new net
    General().AccesoPesadasAnteriores = 2;
    cerrarCon(113, [this] { ed->Escribir(CampoEd::txSal, "46000"); });
    EXPECT_EQ(columna("PES_SAL"), "46000");
    EXPECT_EQ(columna("NETOM"), "11160"); // 36000 x 31 %

    db.Execute("DELETE FROM PESADA");
    parte();
    cerrarCon(113, [this] { ed->Escribir(CampoEd::txMer, "1000"); });
    EXPECT_EQ(columna("NETOM"), "12090"); // 39000 x 31 %
}

TEST_F(GuardadoIntactoTest, AnEditedPriceIsValuedAgainAndNoVatIsStoredAsTheExitStoresIt) {
    General().AccesoPesadasAnteriores = 1;
    pesada({{"Precio", 2.0f}, {"Importe", 36000.0f}, {"IVA", 0.0f}, {"Dinero", 36000.0f}});
    cerrarCon(113, [this] {
        ed->Escribir(CampoEd::txPre, "2.5");
        ed->Escribir(CampoEd::txDes, "10 %");
    });
    EXPECT_EQ(QStringList({columna("Precio"), columna("Importe"), columna("Descto"), columna("DesctoPc"),
                           columna("IVA"), columna("IVAPc"), columna("Dinero")}),
              QStringList({"s2.5", "s45000", "s4500", "s10", "s0", "Null", "s40500"}));
}

TEST_F(GuardadoIntactoTest, AShareIsValuedAgainOnItsOwnNet) {
    // 40 % of a load of 40,000, stored as the whole load's amount
    General().AccesoPesadasAnteriores = 1;
    pesada({{"PES_ENT", 14000.0},
            {"PES_SAL", 54000.0},
            {"NETOM", 16000.0},
            {"PORCEN", 40},
            {"Precio", 2.5f},
            {"Importe", 100000.0f},
            {"IVA", 0.0f},
            {"Dinero", 100000.0f}});
    cerrarCon(113, [this] {
        ed->Escribir(CampoEd::txPre, "3");
        ed->Escribir(CampoEd::txDes, "10 %");
        EXPECT_EQ(ed->Texto(CampoEd::txImp), "48,000.00");
        EXPECT_EQ(ed->Texto(CampoEd::TotalOficial), "43,200.00");
    });
    EXPECT_EQ(QStringList({columna("NETOM"), columna("Importe"), columna("Descto"), columna("Dinero")}),
              QStringList({"16000", "s48000", "s4800", "s43200"}));

    // weights edited: its percentage of the new net, valued on that
    General().AccesoPesadasAnteriores = 2;
    cerrarCon(113, [this] { ed->Escribir(CampoEd::txSal, "44000"); });
    EXPECT_EQ(QStringList({columna("NETOM"), columna("Importe"), columna("Dinero")}),
              QStringList({"12000", "s36000", "s32400"}));
}
