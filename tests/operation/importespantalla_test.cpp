/*
 * Checks how the amounts on the screen follow from what is written into its boxes. Writing the
 * price or the discount recomputes them at once, so the order in which valorar() fills the boxes
 * matters. Amounts need a price, a net and a platform in operation, which is why platform 0 is
 * selected before each test. Later tests add the shrinkage, the rounding and the weight box.
 */
#include "compat/trebuc/vbformat.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class ImportesPantallaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    }
    DatosPantalla& d() { return n().Pantalla; }
    // The net and the VAT go in before the price because writing the net alone recomputes nothing;
    // the price then finds them in place.
    void valorar(const char* neto, const char* descuento, const char* iva, const char* precio) {
        d().setTexto(Campo::Neto1, neto);
        d().setTexto(Campo::lbPcIVA, iva);
        // the price first: without it the discount box resets
        d().setTexto(Campo::Precio, precio);
        d().setTexto(Campo::Descuento, descuento);
    }
};

// With 10000 at 2.50 the amount is 25000. A discount of 10% leaves 22500, and 21% VAT on that
// makes 27225. A discount without the percent sign is a sum of money: 100 leaves 24900. The total
// has a box of its own only in the row with VAT.
TEST_F(ImportesPantallaTest, PriceTimesNetLessDiscountPlusVat) {
    struct Caso {
        const char *descuento, *iva;
        QString importe, total, oficial;
        bool visible;
    } casos[] = {
        {" %", "", "25,000.00", "25,000.00", "25,000.00", false},
        {"10%", "21", "25,000.00", "22,500.00", "27,225.00", true},
        {"100", "", "25,000.00", "24,900.00", "24,900.00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descuento);
        // Clearing the price resets the discount left by the case before, so each case starts
        // alike.
        d().setTexto(Campo::Precio, QString());
        valorar("10000", c.descuento, c.iva, "2.50");
        EXPECT_EQ(d().Texto(Campo::Importe), c.importe);
        EXPECT_EQ(d().Texto(Campo::Total), c.total);
        EXPECT_EQ(d().Texto(Campo::TotalOficial), c.oficial);
        EXPECT_EQ(d().Visible(Campo::Total), c.visible);
        EXPECT_EQ(d().Texto(Campo::Descuento), c.descuento); // kept as typed
    }
}

TEST_F(ImportesPantallaTest, WithoutPriceNetOrPlatformTheAmountsGoAndTheDiscountResets) {
    struct Caso {
        const char *precio, *neto;
        bool plataforma;
    } casos[] = {{"", "10000", true}, {"2.50", "", true}, {"2.50", "10000", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.precio) + "|" + c.neto);
        // Platform -1 means none in operation; the last line of the loop puts 0 back.
        if (!c.plataforma) n().PlataformaEnOperacion = -1;
        valorar(c.neto, "10%", "21", c.precio);
        n().CalcularImportes();
        for (Campo k : {Campo::Importe, Campo::Total, Campo::TotalOficial})
            EXPECT_EQ(d().Texto(k), "");
        EXPECT_EQ(d().Texto(Campo::Descuento), " %");
        EXPECT_FALSE(d().Visible(Campo::Total));
        // what is typed into the discount box goes at once
        d().setTexto(Campo::Descuento, "5");
        EXPECT_EQ(d().Texto(Campo::Descuento), " %");
        n().PlataformaEnOperacion = 0;
    }
}

// With the row in use, 10000 less 250 gives 9750, and at 2 that is 19500. Out of use, the 250 is
// ignored and the amount is 20000.
TEST_F(ImportesPantallaTest, TheShrinkageLowersTheNetOnlyWhenItsRowIsInUse) {
    for (int16_t rendimiento : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(rendimiento);
        General().Rendimiento = rendimiento;
        d().setTexto(Campo::Precio, QString());
        d().setTexto(Campo::Neto2, "10,000");
        d().setTexto(Campo::txMerma, "250");
        valorar("10000", " %", "", "2");
        EXPECT_EQ(d().Texto(Campo::Neto2), rendimiento ? "9,750" : "10,000");
        EXPECT_EQ(d().Texto(Campo::Importe), rendimiento ? "19,500.00" : "20,000.00");
    }
}

// 5 at 0.5 is 2.5, which must give 3; rounding halves to even would give 2.
TEST_F(ImportesPantallaTest, WholeAmountsRoundHalvesAwayFromZero) {
    General().DecimalesImporte = 0;
    valorar("5", " %", "", "0.5");
    EXPECT_EQ(d().Texto(Campo::Importe), "3");
}

// With the entry weighed at 5000, a weight of 25000 nets 20000, worth 40000 at 2. Outside an exit,
// 35000 still moves the net to 30000 but the amount stays at 40000.
TEST_F(ImportesPantallaTest, TheWeightBoxRecomputesOnlyDuringAnExit) {
    valorar("10000", " %", "", "2");
    d().EntradaCargada = false;
    d().setTexto(Campo::Peso_E, "5000");
    d().setTexto(Campo::Neto1, "20000"); // the net alone runs nothing
    EXPECT_EQ(d().Texto(Campo::Importe), "20,000.00");
    d().setTexto(Campo::Pes, "25000");
    EXPECT_EQ(d().Texto(Campo::Importe), "40,000.00");
    n().ModoSalida = false;
    d().setTexto(Campo::Pes, "35000");
    EXPECT_EQ(d().Texto(Campo::Neto1), "30,000");
    EXPECT_EQ(d().Texto(Campo::Importe), "40,000.00");
}

} // namespace
