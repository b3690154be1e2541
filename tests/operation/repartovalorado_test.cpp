// Split loads through the operation core on a real database file: every share is valued on its
// own net and the shares add up to the load, never more; an exit asked for from outside never
// waits on the split editor, and the editor's tick lasts one operation.
#include "operation/valornumerico.h"
#include "support/operacionprueba.h"

#include <cmath>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

class RepartoValoradoTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().Medianeria = 1;
        General().Valorar = 7;
        General().DecimalesImporte = 2;
    }
    PlataformaPrueba& pl() { return plataformas[0]; }
    DatosPantalla& d() { return n().Pantalla; }

    // The exit of transit id begun; the screen shows the live net and the valuation typed
    // (price, discount, VAT rate) before the truck's weight bruto is taken.
    void salida(int32_t id, float bruto, const QString& precio, const QString& descuento,
                const QString& iva) {
        ASSERT_TRUE(n().Almacen.ActivarTransito(id));
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        n().TransitoAPantalla(rs);
        rs.Close();
        empezar(TipoOperacion::Salida);
        n().ImprimirTicket = false;
        d().setTexto(Campo::Neto1, QString::number(bruto - ValorNumerico(d().Texto(Campo::Peso_E))));
        d().setTexto(Campo::lbPcIVA, iva);
        d().setTexto(Campo::Precio, precio);
        d().setTexto(Campo::Descuento, descuento);
        ASSERT_EQ(d().Texto(Campo::Descuento), descuento) << "the screen took the discount";
        ciclos(1);
        pl().pesar(bruto);
        ciclos(1);
    }
    // Carries the exit to its end, one share a step.
    void registrar() {
        for (int i = 0;
             i < 12 && n().FaseOperacion != Fase::EsperandoDespeje && n().FaseOperacion != Fase::Finalizando;
             ++i)
            ciclos(1);
        EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
        vaciar();
    }

    struct Fila {
        double netom, importe, descto, iva, dinero;
    };
    std::vector<Fila> filas() {
        std::vector<Fila> f;
        dao::Recordset r = db.OpenRecordset(
            QStringLiteral("SELECT NETOM, Importe, Descto, IVA, Dinero FROM PESADA ORDER BY ID"),
            dao::dbOpenSnapshot);
        for (; !r.Eof(); r.MoveNext()) {
            auto v = [&r](int i) { return r.Value(i).isNull() ? 0.0 : r.Value(i).toDouble(); };
            f.push_back({v(0), v(1), v(2), v(3), v(4)});
        }
        r.Close();
        return f;
    }
};

TEST_F(RepartoValoradoTest, EachShareOfAValuedSplitLoadIsValuedOnItsOwnNet) {
    // 40,000 kg at 2.5 shared 60/40: 60,000 and 40,000, never the load's 100,000 twice
    struct Caso {
        const char *descuento, *iva;
        std::vector<Fila> esperadas;
    } casos[] = {
        {" %", "", {{24000, 60000, 0, 0, 60000}, {16000, 40000, 0, 0, 40000}}},
        {"10%", "21", {{24000, 60000, 6000, 11340, 65340}, {16000, 40000, 4000, 7560, 43560}}},
        {"1000", "", {{24000, 60000, 600, 0, 59400}, {16000, 40000, 400, 0, 39600}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descuento);
        db.Execute("DELETE FROM PESADA");
        const int32_t id = entrada("1234BCD", 14000);
        socios({{1, 60, 24000}, {2, 40, 16000}});
        d().OpMed = true;
        salida(id, 54000, "2.5", QString::fromLatin1(c.descuento), QString::fromLatin1(c.iva));
        registrar();
        const std::vector<Fila> f = filas();
        ASSERT_EQ(f.size(), c.esperadas.size());
        for (size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(f[i].netom, c.esperadas[i].netom) << i;
            EXPECT_EQ(f[i].importe, c.esperadas[i].importe) << i;
            EXPECT_EQ(f[i].descto, c.esperadas[i].descto) << i;
            EXPECT_EQ(f[i].iva, c.esperadas[i].iva) << i;
            EXPECT_EQ(f[i].dinero, c.esperadas[i].dinero) << i;
        }
    }
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(RepartoValoradoTest, SharesThatRoundAddUpToTheAmountsShownForTheLoad) {
    // 24,263 kg at 1.37 less 100 with 21 % VAT, shown on the screen as 33,240.31, 33,140.31 and
    // 40,099.78; shared 50/30/20 as the split editor gives it, 12,132 + 7,279 + 4,852
    const int32_t id = entrada("1234BCD", 10000);
    socios({{1, 50, 12132}, {2, 30, 7279}, {3, 20, 4852}});
    d().OpMed = true;
    salida(id, 34263, "1.37", "100", "21");
    registrar();
    const std::vector<Fila> f = filas();
    ASSERT_EQ(f.size(), 3u);
    Fila suma{};
    for (const Fila& x : f) {
        // each share within a cent of its own net's amount
        EXPECT_NEAR(x.importe, 1.37 * x.netom, 0.0101) << x.netom;
        EXPECT_NEAR(x.importe - x.descto, 1.37 * x.netom - 100 * x.netom / 24263, 0.0101) << x.netom;
        EXPECT_NEAR(x.iva, (x.importe - x.descto) * 0.21, 0.005) << x.netom;
        suma = {suma.netom + x.netom, suma.importe + x.importe, suma.descto + x.descto, suma.iva + x.iva,
                suma.dinero + x.dinero};
    }
    EXPECT_EQ(suma.netom, 24263);
    EXPECT_NEAR(suma.importe, 33240.31, 0.005);
    EXPECT_NEAR(suma.importe - suma.descto, 33140.31, 0.005);
    EXPECT_NEAR(suma.dinero, 40099.78, 0.005);
    EXPECT_NEAR(suma.iva, 33140.31 * 0.21, 0.005);
}

TEST_F(RepartoValoradoTest, AShareNeverTakesMoreThanIsPendingAndTheLastTakesWhatIsLeft) {
    // an editor that gives 12,132 + 7,279 + 4,853 of 24,263: one unit too many
    const int32_t id = entrada("1234BCD", 10000);
    socios({{1, 50, 12132}, {2, 30, 7279}, {3, 20, 4853}});
    d().OpMed = true;
    salida(id, 34263, "2", " %", "");
    registrar();
    const std::vector<Fila> f = filas();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[2].netom, 4852);
    EXPECT_EQ(f[2].importe, 9704);
    EXPECT_EQ(cuenta("SELECT SUM(NETOM) FROM PESADA"), 24263);
    EXPECT_EQ(cuenta("SELECT SUM(PORCEN) FROM PESADA"), 100);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
}

TEST_F(RepartoValoradoTest, AnExitAskedFromOutsideNeverWaitsOnTheSplitEditor) {
    const int32_t id = entrada("1234BCD", 14000);
    socios({{1, 60, 24000}, {2, 40, 16000}});
    // the tick of an earlier split by the operator; the boxes hold a share of 10,000
    d().OpMed = true;
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    empezar(TipoOperacion::Salida);
    n().PeticionExterna = TipoOperacion::Salida; // as a plate asked through the topic records it
    n().ImprimirTicket = false;
    ciclos(1);
    pl().pesar(54000);
    ciclos(1);
    ASSERT_EQ(n().FaseOperacion, Fase::RegistrandoSalida);
    d().setTexto(Campo::cdCli, "000001");
    d().setTexto(Campo::LbCli, "Socio 1");
    int16_t j = 0;
    n().setMedia(j, 0, Variant("000001"));
    n().setMedia(j, 1, Variant("Socio 1"));
    n().setMedia(j, 2, Variant(25.0));
    n().setMedia(j, 3, Variant(10000.0));
    n().FilaMedianeria = 0;
    d().setTexto(Campo::Parcial, "10000");
    for (int i = 0;
         i < 6 && n().FaseOperacion != Fase::Finalizando && n().FaseOperacion != Fase::EsperandoDespeje; ++i)
        ciclos(1);
    EXPECT_TRUE(vista.llamadas.filter("EditarMedias").isEmpty()) << "the editor opened";
    EXPECT_EQ(nivel(), 0);
    // the share in the boxes stored, the rest kept with the transit for a later exit
    EXPECT_EQ(cuenta("SELECT SUM(NETOM) FROM PESADA"), 10000);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FALTAKG FROM TRANSITO WHERE IDENTI = %1").arg(id)), 30000);
    ciclos(2);
    vaciar();
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(RepartoValoradoTest, TheSplitEditorsTickLastsOneOperation) {
    const int32_t id = entrada("1234BCD", 14000);
    const int32_t otro = entrada("5678XYZ", 14000);
    socios({{1, 60, 24000}, {2, 40, 16000}});
    d().OpMed = true;
    salida(id, 54000, "2", " %", "");
    registrar();
    EXPECT_FALSE(d().OpMed) << "cleared with the operation's data";
    vista.llamadas.clear();
    salida(otro, 54000, "2", " %", "");
    registrar();
    EXPECT_TRUE(vista.llamadas.filter("EditarMedias").isEmpty());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 3);
}

} // namespace
