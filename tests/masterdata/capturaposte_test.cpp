// The capture of a card and a tare from a post, without a window: which indicators are offered
// and how each entry reads, the rule of a tick, and the use of the post's driver taken from the
// device pool and given back, on a virtual clock.
#include "compat/trebuc/vbformat.h"
#include "devices/reservadispositivos.h"
#include "driverposteprueba.h"
#include "masterdata/capturaposte.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "support/virtualclock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// General(), both configuration tables, the texts and the driver factory are shared by the whole
// process. Each case therefore starts from values set here, and TearDown puts the configuration
// back.
class CapturaPosteTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        // The copy has to be taken before the weight settings below are changed, or TearDown would
        // restore the test's own values.
        general = General();
        Literal::CargarTextosBase();
        trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        CfgIndicadores().assign(3, CfgIndicador{});
        CfgPlataformas().assign(2, CfgPlataforma{});
        FabricaDispositivos::Restablecer();
    }
    void TearDown() override {
        reserva.RecogerDispositivosZombi();
        FabricaDispositivos::Restablecer();
        DispositivosPorDefecto();
        PlataformasPorDefecto(false);
        General() = general;
    }
    // The index n and the channel count from zero while the entry texts count from one, so
    // indicador(0, 5, 0, 3) reads "Nº 1, en canal 1, RS485: 3". The address is shown as given. n
    // must stay below the three entries made in SetUp, since operator[] does not check it.
    static void indicador(int16_t n, int16_t modelo, int16_t canal, int16_t direccion) {
        CfgIndicador& c = CfgIndicadores()[static_cast<size_t>(n)];
        c.Modelo = modelo;
        c.Canal = canal;
        c.Direccion = direccion;
    }

    VirtualClock clock;
    ConfigGeneral general;
    ReservaDispositivos reserva;
};

TEST_F(CapturaPosteTest, OnlyPostsWithACardReaderAreOfferedEachWithItsLineAddressAndPlatform) {
    indicador(0, 5, 0, 3);
    indicador(1, 29, 1, 4); // the VN1 terminal is not offered
    indicador(2, 17, 2, 12);
    // Both platforms sum indicator 0, and its entry must name the first one. Indicator 2 is summed
    // by the second alone.
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({1, 0});
    CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({0, 2});
    const QList<CapturaPoste::Poste> l = CapturaPoste::PostesDisponibles();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].indicador, 0);
    EXPECT_EQ(l[0].texto, QString::fromUtf8("Nº 1, en canal 1, RS485: 3, (Platf. 1)"));
    EXPECT_EQ(l[1].indicador, 2);
    EXPECT_EQ(l[1].texto, QString::fromUtf8("Nº 3, en canal 3, RS485: 12, (Platf. 2)"))
        << "the first platform that sums it";

    // Indicator 2 now belongs to no platform, yet its entry is still built and says so.
    CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({0});
    EXPECT_EQ(CapturaPoste::TextoEntrada(2), QString::fromUtf8("Nº 3, en canal 3, RS485: 12, (sin Platf.)"));

    // the dosing post too; other models and an empty table offer nothing
    indicador(1, 8, 1, 4);
    // Models 5, 8 and 17 are offered now that 8 has replaced 29.
    EXPECT_EQ(CapturaPoste::PostesDisponibles().size(), 3);
    for (int16_t n = 0; n < 3; ++n)
        indicador(n, 12, 0, 1);
    EXPECT_TRUE(CapturaPoste::PostesDisponibles().isEmpty());
}

// The number after "Nº" less one is the indicator, with or without a space before it. A channel
// number alone must not be taken for it, so "en canal 1" gives -1, not 0.
TEST_F(CapturaPosteTest, AnEntryNamesItsIndicator) {
    struct Caso {
        const char* entrada;
        int16_t indicador;
    } casos[] = {
        {"Nº 1, en canal 1, RS485: 3, (Platf. 1)", 0},
        {"Nº 8, en canal 4, RS485: 31, (sin Platf.)", 7},
        {"Nº12, en canal 1", 11},
        {"en canal 1", -1},
        {"Nº , en canal 1", -1},
        {"", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CapturaPoste::IndicadorDeEntrada(QString::fromUtf8(c.entrada)), c.indicador) << c.entrada;
}

TEST_F(CapturaPosteTest, ATickTakesTheCardWhenThePostReadsAndTheTareFromTheMinimumWeight) {
    const Variant nulo = Variant::null();
    struct Caso {
        const char* que;
        Variant tarjeta, peso;
        // For the code, nothing means the post gave no reading, while an empty string means it
        // read and found no card. For the tare, nothing means no usable weight.
        std::optional<QString> codigo, tara;
        bool sinLectura;
    } casos[] = {
        {"no reading", nulo, nulo, std::nullopt, std::nullopt, true},
        {"no card", Variant(QString()), Variant(0.0f), QString(), std::nullopt, false},
        {"a card", Variant(QStringLiteral("0042")), Variant(120.0f), QStringLiteral("0042"), std::nullopt,
         false},
        {"a tare", Variant(QStringLiteral("0042")), Variant(2480.0f), QStringLiteral("0042"),
         FormatoPeso(2480.0), false},
        {"the minimum itself", Variant(QString()), Variant(150.0f), QString(), FormatoPeso(150.0), false},
        {"a weight and no card read", nulo, Variant(2480.0f), std::nullopt, FormatoPeso(2480.0), true},
    };
    // Card and weight are judged apart: in the last row the Null card counts as no reading, yet
    // 2480 still gives a tare. The minimum is inclusive, so 150 passes and 120 does not.
    for (const Caso& c : casos) {
        const CapturaPoste::Lectura l = CapturaPoste::Leer(c.tarjeta, c.peso);
        EXPECT_EQ(l.codigo, c.codigo) << c.que;
        EXPECT_EQ(l.tara, c.tara) << c.que;
        EXPECT_EQ(l.sinLectura, c.sinLectura) << c.que;
    }
    EXPECT_EQ(FormatoPeso(2480.0), QStringLiteral("2.480")) << "in the weight format";
    // a terminal that reports 0 gives no tare while a minimum is set
    EXPECT_FALSE(CapturaPoste::Leer(Variant(QStringLiteral("7")), Variant(0.0f)).tara);
    // With the minimum at 0 a weight of 0 reaches it, so the same reading that gave no tare above
    // now gives "0".
    General().PesoMinimo = 0;
    EXPECT_EQ(CapturaPoste::Leer(Variant(QStringLiteral("7")), Variant(0.0f)).tara, QStringLiteral("0"));
}

TEST_F(CapturaPosteTest, ACaptureHoldsOneUseOfThePostAndTicksEvery300ms) {
    indicador(1, 5, 0, 1);
    DriverPostePrueba::Registrar();
    // a platform already uses the post: the capture shares its driver
    const std::shared_ptr<ControladorIndicador> plataforma = reserva.ObtenerIndicador(1);
    // This plain pointer stays valid to the end of the case because plataforma holds a share of
    // the driver. That is what lets the resets be counted after the capture has ended.
    DriverPostePrueba* d = DriverPostePrueba::De(reserva, 1);
    ASSERT_NE(d, nullptr);
    d->tarjeta = Variant(QStringLiteral("0042"));
    d->peso = Variant(2480.0f);

    CapturaPoste c;
    QSignalSpy tics(&c, &CapturaPoste::tic);
    EXPECT_FALSE(c.IniciarCaptura(nullptr, 1)) << "no pool, no capture";
    EXPECT_FALSE(c.Capturando());
    ASSERT_TRUE(c.IniciarCaptura(&reserva, 1));
    EXPECT_TRUE(c.Capturando());
    EXPECT_EQ(c.IndicadorPoste(), 1);
    EXPECT_EQ(c.PosteCaptura(), d);
    EXPECT_EQ(reserva.UsosIndicador(1), 2);
    // One start for two uses: sharing the driver must not start it again.
    EXPECT_EQ(d->arranques, QList<bool>{true});
    // The first tick comes at 300 ms, not at once: none at 299, one at 300, then two more by 900.
    clock.advance(299);
    EXPECT_EQ(tics.count(), 0);
    clock.advance(1);
    EXPECT_EQ(tics.count(), 1);
    clock.advance(600);
    EXPECT_EQ(tics.count(), 3);
    EXPECT_EQ(c.LeerPoste().codigo, QStringLiteral("0042"));
    EXPECT_EQ(c.LeerPoste().tara, FormatoPeso(2480.0));

    c.TerminarCaptura();
    EXPECT_FALSE(c.Capturando());
    EXPECT_FALSE(c.TimActivo());
    EXPECT_EQ(c.PosteCaptura(), nullptr);
    EXPECT_EQ(d->resets, 1) << "the card is forgotten";
    EXPECT_EQ(reserva.UsosIndicador(1), 1) << "the platform keeps its use";
    clock.advance(900);
    EXPECT_EQ(tics.count(), 3);
    // A second end must not release again, or the count would fall from 1 to 0 and take away the
    // platform's use.
    c.TerminarCaptura();
    EXPECT_EQ(reserva.UsosIndicador(1), 1) << "ended once only";
    // Gives back the use taken directly from the pool at the start of the case.
    reserva.LiberarIndicador(1);
}

TEST_F(CapturaPosteTest, AHolderThatGoesGivesThePostBack) {
    indicador(0, 5, 0, 1);
    DriverPostePrueba::Registrar();
    {
        // The block ends without TerminarCaptura, so the destructor has to give the use back.
        CapturaPoste c;
        ASSERT_TRUE(c.IniciarCaptura(&reserva, 0));
        EXPECT_EQ(reserva.UsosIndicador(0), 1);
    }
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    // At zero uses the driver has been told to end and reports itself as Zombi; the pool lets go
    // of it by this collection.
    reserva.RecogerDispositivosZombi();
    EXPECT_FALSE(reserva.ObjetoIndicador(0)) << "its last use ends the driver";
}

TEST_F(CapturaPosteTest, ADriverWithoutACardReaderGivesNoReading) {
    indicador(0, 5, 0, 1); // nothing registered: the pool's null driver
    CapturaPoste c;
    // The capture starts even though the driver can read no card; the lack shows only in the
    // reading, which has neither code nor tare.
    ASSERT_TRUE(c.IniciarCaptura(&reserva, 0));
    const CapturaPoste::Lectura l = c.LeerPoste();
    EXPECT_TRUE(l.sinLectura);
    EXPECT_FALSE(l.codigo);
    EXPECT_FALSE(l.tara);
    c.TerminarCaptura();
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

} // namespace
