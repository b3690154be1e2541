// The device pool: one object per slot shared by use count, activation by the first user,
// deactivation by the last, reaping of finished objects, and the line kinds, printer ids,
// display types and models that give nothing or the null driver.
#include "devices/catalogomodelos.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/indinulo.h"
#include "devices/reservadispositivos.h"
#include "falsos.h"
#include "startup/arranque.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// Every class the catalogue names for a model, which the fixture registers as a fake driver.
QStringList clasesDelCatalogo() {
    QStringList clases;
    // Several models share a class, as 0 and 20 share ie21, so the list drops repeats and each
    // class is registered once. The null class is left out because the pool makes that driver
    // itself.
    for (int16_t m = 0; m <= 30; ++m) {
        const QString c = CatalogoModelos::ClaseControlador(m);
        if (c != CatalogoModelos::ClaseNula() && !clases.contains(c)) clases << c;
    }
    return clases;
}

class ReservaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal lives as long as the program, so it starts empty here; the fakes of this
        // test write to it from now on.
        diario() = Diario{};
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[1].UsoCanal = 0;
        // Kinds are looked up at the moment of use, which lets a test change a line while it is in
        // use.
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // The real line classes are replaced for the five kinds that accept one; kind 4 is missing
        // because Registrar refuses it.
        for (int16_t uso : {int16_t(0), int16_t(1), int16_t(2), int16_t(3), int16_t(5)})
            FabricaCanales::Registrar(uso, [](int16_t n) { return std::make_unique<LineaFalsa>(n); });

        // Eight records set the valid numbers to 0 to 7. Model 12 gives class S400 unless a test
        // chooses another.
        CfgIndicadores().assign(8, CfgIndicador{});
        for (CfgIndicador& r : CfgIndicadores())
            r.Modelo = 12;
        CfgImpresoras().assign(8, CfgImpresora{});
        CfgManiobras().assign(8, CfgManiobra{});
        CfgRepetidores().assign(8, CfgRepetidor{});

        // The name is captured by value because the factory is called long after the loop variable
        // is gone.
        for (const QString& clase : clasesDelCatalogo())
            FabricaDispositivos::RegistrarIndicador(clase, [clase](ReservaDispositivos& r) {
                return std::make_unique<IndicadorFalso>(r, clase);
            });
        for (const char* clase : {"SensoRepX", "DibalRD3", "Shs5312", "NullRep"}) {
            const QString c = QString::fromLatin1(clase);
            FabricaDispositivos::RegistrarRepetidor(
                c, [c](ReservaDispositivos&) { return std::make_unique<RepetidorFalso>(c); });
        }
        FabricaDispositivos::RegistrarManiobra(
            [](ReservaDispositivos& r) { return std::make_unique<ManiobraFalsa>(r); });
        FabricaDispositivos::RegistrarImpresora(
            [](ReservaDispositivos& r) { return std::make_unique<ImpresoraFalsa>(r); });

        // The position in this list is the printer's index: Oficina is 1, Bascula 2, and P3 to P9
        // sit at the number in their name.
        setListaImpresorasSistema([] {
            return QStringList{"PDF", "Oficina", "Bascula", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
        });
        ReservaDispositivos::setImpresoraPredeterminada([] { return QStringLiteral("Oficina"); });
        // Built last, when tables, classes and printer sources are in place.
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        // The pool goes first, because its devices still use the fake classes and the journal as
        // they end. After that a living line can only be a use that was not returned. The static
        // registrations are put back afterwards, for the tests that follow.
        reserva.reset();
        EXPECT_EQ(diario().lineasVivas, 0) << "a line outlived the pool";
        FabricaCanales::Restablecer();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        setListaImpresorasSistema({});
        ReservaDispositivos::setImpresoraPredeterminada({});
    }

    // Gives null for any driver that is not a fake, such as the null driver.
    IndicadorFalso* falso(const std::shared_ptr<ControladorIndicador>& d) {
        return dynamic_cast<IndicadorFalso*>(d.get());
    }

    std::unique_ptr<ReservaDispositivos> reserva;
};

// Follows one driver through its life: two gets give one object and one activation, the first
// release changes just the count, the second deactivates. The object then waits in its slot until
// it reports Zombi, and a reaping pass removes it.
TEST_F(ReservaTest, TwoUsersShareOneIndicatorUntilTheLastLetsItGo) {
    CfgIndicadores()[2].Modelo = 1;
    // A weak pointer shows when the driver is destroyed without itself keeping it alive.
    std::weak_ptr<ControladorIndicador> vigia;
    {
        auto primero = reserva->ObtenerIndicador(2);
        auto segundo = reserva->ObtenerIndicador(2);
        ASSERT_NE(primero, nullptr);
        EXPECT_EQ(primero, segundo);
        EXPECT_EQ(reserva->UsosIndicador(2), 2);
        EXPECT_EQ(diario().eventos.count("ie152 WhoAmI 2 1"), 1);
        vigia = primero;

        reserva->LiberarIndicador(2);
        EXPECT_EQ(reserva->UsosIndicador(2), 1);
        EXPECT_FALSE(falso(primero)->terminado);

        reserva->LiberarIndicador(2);
        EXPECT_EQ(reserva->UsosIndicador(2), 0);
        EXPECT_TRUE(diario().eventos.contains("ie152 WhoAmI 2 0"));
        // Set after the deactivation, so Zombi stays false although the driver has been told to
        // stop.
        falso(primero)->enCurso = true; // its last answer has not come yet
    }
    EXPECT_TRUE(reserva->HayDispositivosVivos());
    reserva->RecogerDispositivosZombi();
    ASSERT_FALSE(vigia.expired()) << "reaped before it reported Zombi";
    EXPECT_EQ(reserva->ObjetoIndicador(2), vigia.lock());

    // The temporary from lock ends with this statement, leaving the pool as the sole holder; the
    // next pass can therefore destroy the driver.
    dynamic_cast<IndicadorFalso*>(vigia.lock().get())->enCurso = false;
    reserva->RecogerDispositivosZombi();
    EXPECT_TRUE(vigia.expired());
    EXPECT_EQ(reserva->ObjetoIndicador(2), nullptr);
    EXPECT_FALSE(reserva->HayDispositivosVivos());
    // the driver gave its line back as it ended
    EXPECT_EQ(reserva->UsosCanal(0), 0);
    EXPECT_EQ(diario().lineasVivas, 0);
}

// A surplus release must neither take a count below zero, which would spoil the next get, nor
// deactivate anything.
TEST_F(ReservaTest, ReleasingAnUnusedSlotChangesNothing) {
    reserva->LiberarIndicador(3);
    reserva->LiberarRepetidor(3);
    reserva->LiberarManiobra(3);
    reserva->LiberarImpresora(Variant(int16_t(3)));
    reserva->LiberarCanal(0);
    EXPECT_EQ(reserva->UsosIndicador(3), 0);
    EXPECT_EQ(reserva->UsosCanal(0), 0);
    EXPECT_TRUE(diario().eventos.isEmpty());
}

// A driver told to stop is not brought back to life, even if it is still in the slot. The next
// user gets a fresh object and the count starts again at 1.
TEST_F(ReservaTest, AGetWhileTheFinishedDriverWaitsMakesANewOne) {
    auto viejo = reserva->ObtenerIndicador(4);
    reserva->LiberarIndicador(4);
    falso(viejo)->enCurso = true;
    auto nuevo = reserva->ObtenerIndicador(4);
    EXPECT_NE(nuevo, viejo);
    EXPECT_EQ(reserva->ObjetoIndicador(4), nuevo);
    EXPECT_EQ(reserva->UsosIndicador(4), 1);
    EXPECT_FALSE(falso(nuevo)->terminado);
    // the line stayed open from one driver to the next
    EXPECT_EQ(diario().lineasCreadas, 1);
    viejo.reset();
    EXPECT_EQ(reserva->UsosCanal(0), 1);
}

TEST_F(ReservaTest, AnIndicatorAndAPrinterShareTheirLine) {
    CfgIndicadores()[0].Canal = 1;
    CfgImpresoras()[5].Canal = 1;
    auto driver = reserva->ObtenerIndicador(0);
    auto impresora = reserva->ObtenerImpresora(Variant(int16_t(5)));
    ASSERT_NE(impresora, nullptr);
    EXPECT_EQ(falso(driver)->linea, dynamic_cast<ImpresoraFalsa*>(impresora.get())->linea);
    EXPECT_EQ(reserva->UsosCanal(1), 2);
    EXPECT_EQ(diario().lineasCreadas, 1);

    reserva->LiberarImpresora(Variant(int16_t(5)));
    EXPECT_EQ(reserva->UsosCanal(1), 1);
    EXPECT_EQ(diario().lineasVivas, 1);

    reserva->LiberarIndicador(0);
    driver.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(1), 0);
    EXPECT_EQ(reserva->ObjetoCanal(1), nullptr);
    EXPECT_EQ(diario().lineasVivas, 0);
}

// Runs without the fixture, so it looks at the classes the factory has by itself after
// Restablecer, not at the fakes.
TEST(FabricaCanalesTest, EveryLineKindHasItsClass) {
    FabricaCanales::Restablecer();
    for (int16_t uso : {0, 1, 2, 3, 5}) EXPECT_TRUE(FabricaCanales::Registrado(uso)) << uso;
    for (int16_t uso : {4, 6, -1}) EXPECT_FALSE(FabricaCanales::Registrado(uso)) << uso;
}

TEST_F(ReservaTest, LineKindsWithoutALineClassGiveNothing) {
    // Kind 4 is refused at registration, so no class can be put behind it.
    EXPECT_FALSE(FabricaCanales::Registrar(4, [](int16_t n) { return std::make_unique<LineaFalsa>(n); }));
    const std::pair<int16_t, bool> casos[] = {{0, true},  {1, true},  {2, true},  {3, true},
                                              {4, false}, {5, true}, {6, false}, {-1, false}};
    // Each round ends with the line destroyed, so the next get has to create one from the new
    // kind. The release also runs where nothing was given and must leave the count at 0.
    for (const auto& [uso, hayLinea] : casos) {
        CfgCanales()[2].UsoCanal = uso;
        CanalComunicacion* linea = reserva->ObtenerCanal(2);
        EXPECT_EQ(linea != nullptr, hayLinea) << uso;
        EXPECT_EQ(reserva->UsosCanal(2), hayLinea ? 1 : 0) << uso;
        if (linea) {
            EXPECT_EQ(linea->CanalUso(), 2);
        }
        reserva->LiberarCanal(2);
        EXPECT_EQ(reserva->UsosCanal(2), 0) << uso;
    }
    EXPECT_EQ(diario().lineasVivas, 0);
}

// The kind is checked on each get, before an existing object is shared. The refused get adds no
// use, so the first user's single release still closes the line.
TEST_F(ReservaTest, ALineThatTurnsReservedWhileInUseIsNotHandedOut) {
    ASSERT_NE(reserva->ObtenerCanal(0), nullptr);
    CfgCanales()[0].UsoCanal = 4;
    EXPECT_EQ(reserva->ObtenerCanal(0), nullptr);
    EXPECT_EQ(reserva->UsosCanal(0), 1);
    reserva->LiberarCanal(0);
    EXPECT_EQ(diario().lineasVivas, 0);
}

// The missing line does not stop the driver from being given. As it holds none, it also returns
// none at its end, and the count stays at 0 throughout.
TEST_F(ReservaTest, ADriverOnAReservedLineStillComesButHoldsNoLine) {
    CfgIndicadores()[1].Canal = 2; // line 2 is reserved by default
    auto driver = reserva->ObtenerIndicador(1);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(falso(driver)->linea, nullptr);
    EXPECT_EQ(reserva->UsosCanal(2), 0);
    reserva->LiberarIndicador(1);
    driver.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(2), 0);
}

// Text, both integer widths and a double all lead to slot 3, so a user may get the printer by one
// form and release it by another. Three gets and one activation mean that the deactivation comes
// with the third release.
TEST_F(ReservaTest, PrinterThreeByTextAndByNumberIsOneSlot) {
    auto a = reserva->ObtenerImpresora(Variant("3"));
    auto b = reserva->ObtenerImpresora(Variant(int16_t(3)));
    auto c = reserva->ObtenerImpresora(Variant(int32_t(3)));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(reserva->UsosImpresora(3), 3);
    EXPECT_EQ(diario().eventos.count("impresora WhoAmI 3 1"), 1);
    EXPECT_TRUE(reserva->HayDispositivosVivos());

    reserva->LiberarImpresora(Variant(int16_t(3)));
    reserva->LiberarImpresora(Variant("3"));
    EXPECT_EQ(reserva->UsosImpresora(3), 1);
    reserva->LiberarImpresora(Variant(3.0));
    EXPECT_TRUE(diario().eventos.contains("impresora WhoAmI 3 0"));
    // a printer leaves its slot at once, without waiting for a reaping pass
    EXPECT_EQ(reserva->ObjetoImpresora(3), nullptr);
    EXPECT_FALSE(reserva->HayDispositivosVivos());
}

// The digit is not a position: W1 and W7 both give 1, where the default printer Oficina stands. A
// name has to match in case, and two digits no longer fit the pattern, so W12 is searched as a
// name and not found.
TEST_F(ReservaTest, ThePatternWAndADigitMeansTheDefaultPrinter) {
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("W1"), 1);
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("W7"), 1);
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("Bascula"), 2);
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("bascula"), -1);
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("w1"), -1);
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("W12"), -1);
    // An empty default name stands for a system without a default printer, which leaves the
    // pattern with nothing to point to.
    ReservaDispositivos::setImpresoraPredeterminada([] { return QString(); });
    EXPECT_EQ(ReservaDispositivos::IndiceImpresoraWindows("W1"), -1);
}

// W1 and Oficina lead to position 1 and share one object, kept in a table apart from the numbered
// printers. Binding goes through IAmFromWindows, but the end comes through WhoAmI with false.
TEST_F(ReservaTest, WindowsPrintersByName) {
    auto a = reserva->ObtenerImpresora(Variant("W1"));
    auto b = reserva->ObtenerImpresora(Variant("Oficina"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(reserva->UsosImpresoraWindows(1), 2);
    EXPECT_EQ(diario().eventos, QStringList({"impresora Windows 1"}));
    // Windows printers keep no one waiting at the exit
    EXPECT_FALSE(reserva->HayDispositivosVivos());

    // An unknown name gives nothing, and releasing it must not touch the uses of another printer.
    EXPECT_EQ(reserva->ObtenerImpresora(Variant("Plotter")), nullptr);
    reserva->LiberarImpresora(Variant("Plotter"));

    // W3 was not used to get the printer, yet it releases a use of position 1, because any digit
    // after W means the default printer.
    reserva->LiberarImpresora(Variant("W3"));
    reserva->LiberarImpresora(Variant("Oficina"));
    EXPECT_EQ(reserva->UsosImpresoraWindows(1), 0);
    EXPECT_EQ(reserva->ObjetoImpresoraWindows(1), nullptr);
    EXPECT_TRUE(diario().eventos.contains("impresora WhoAmI 1 0"));
}

// The tables begin with 8 positions and grow to 10 so that index 9 fits. Objects and counts
// already in them have to survive the growth.
TEST_F(ReservaTest, APrinterAtPositionNineGrowsTheTables) {
    auto oficina = reserva->ObtenerImpresora(Variant("Oficina"));
    EXPECT_EQ(reserva->PosicionesImpresoraWindows(), 8);
    auto p9 = reserva->ObtenerImpresora(Variant("P9"));
    ASSERT_NE(p9, nullptr);
    EXPECT_EQ(reserva->PosicionesImpresoraWindows(), 10);
    EXPECT_EQ(reserva->UsosImpresoraWindows(9), 1);
    EXPECT_EQ(reserva->ObjetoImpresoraWindows(1), oficina);
    EXPECT_EQ(reserva->UsosImpresoraWindows(1), 1);
}

// Numbers outside 0 to 7 are refused, also when written as text, and so are an empty value, a null
// and a boolean. The matching releases must leave each count at zero.
TEST_F(ReservaTest, IdsThatNameNoPrinterGiveNothing) {
    const Variant ids[] = {Variant(int16_t(8)), Variant(int16_t(-1)), Variant("9"),
                           Variant(),           Variant::null(),      Variant(true)};
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(reserva->ObtenerImpresora(ids[i]), nullptr) << i;
        reserva->LiberarImpresora(ids[i]);
    }
    for (int16_t k = 0; k < 8; ++k)
        EXPECT_EQ(reserva->UsosImpresora(k), 0);
    EXPECT_TRUE(diario().eventos.isEmpty());
}

// Case, spaces and dashes all count in the type text: one space more at the end of "DIBAL RD-3 "
// already gives no display. An empty type is valid and gives NullRep.
TEST_F(ReservaTest, RemoteDisplayTypesMatchExactly) {
    const std::pair<const char*, const char*> casos[] = {
        {"Sensocar REP/xxx", "SensoRepX"}, {"DIBAL RD-3", "DibalRD3"},
        {"SHS - 5312", "Shs5312"},         {"", "NullRep"},
        {"Dibal RD-3", nullptr},           {"SHS 5312", nullptr},
        {"DIBAL RD-3 ", nullptr},          {"sensocar REP/xxx", nullptr},
    };
    for (const auto& [tipo, clase] : casos) {
        CfgRepetidores()[6].Tipo = QString::fromUtf8(tipo);
        auto r = reserva->ObtenerRepetidor(6);
        // A type that is not known leaves no use behind, so there is nothing to release before the
        // next round.
        if (!clase) {
            EXPECT_EQ(r, nullptr) << tipo;
            EXPECT_EQ(reserva->UsosRepetidor(6), 0) << tipo;
            continue;
        }
        ASSERT_NE(r, nullptr) << tipo;
        EXPECT_EQ(dynamic_cast<RepetidorFalso*>(r.get())->clase, QString::fromLatin1(clase));
        EXPECT_EQ(reserva->UsosRepetidor(6), 1);
        reserva->LiberarRepetidor(6);
        // The pass empties the slot although r still holds the object, so the next round cannot
        // meet the old display.
        reserva->RecogerDispositivosZombi();
        EXPECT_EQ(reserva->ObjetoRepetidor(6), nullptr);
    }
}

// A display in use does not delay the exit, unlike an indicator, a manoeuvre adapter or a numbered
// printer.
TEST_F(ReservaTest, RemoteDisplaysAreNotLookedAtByTheWaitLoop) {
    CfgRepetidores()[0].Tipo = QStringLiteral("DIBAL RD-3");
    auto r = reserva->ObtenerRepetidor(0);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(reserva->HayDispositivosVivos());
}

// An indicator in the table gets a driver whatever its model: unknown numbers, models without a
// class and a class that is not registered all end in the null driver. Callers then need no
// special case, and ResultOpn reports 0.
TEST_F(ReservaTest, ModelsWithoutADriverGetTheNullDriver) {
    // An empty factory removes the registration that SetUp made for S400.
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("S400"), {}); // model 12 not built
    // Registering a class under the null name has no effect: the casts below still find a real
    // IndiNulo and not this fake.
    FabricaDispositivos::RegistrarIndicador(CatalogoModelos::ClaseNula(), [](ReservaDispositivos& r) {
        return std::make_unique<IndicadorFalso>(r, QStringLiteral("registrado"));
    });
    const int16_t modelos[] = {14, 15, 31, -1, 12};
    for (int16_t n = 0; n < 5; ++n) {
        CfgIndicadores()[static_cast<size_t>(n)].Modelo = modelos[n];
        auto d = reserva->ObtenerIndicador(n);
        auto* nulo = dynamic_cast<IndiNulo*>(d.get());
        ASSERT_NE(nulo, nullptr) << modelos[n];
        EXPECT_EQ(nulo->Numero(), n);
        EXPECT_EQ(d->ResultOpn(), 0);
    }
    // an indicator beyond the table has no record: it is no known model either
    CfgIndicadores().resize(6);
    EXPECT_NE(dynamic_cast<IndiNulo*>(reserva->ObtenerIndicador(7).get()), nullptr);
    // The null driver asks the pool for no line, so seven slots' worth of settings open nothing.
    EXPECT_EQ(diario().lineasCreadas, 0);
}

// The settings depend on the model and, for model 1, on the protocol: 0 gives NwProto 0, while 1
// and 2 give NwProto 1. Models 2 and 21 give NwProto 1 even with protocol 0. Models 0 and 20 share
// class ie21 but get 3 and 10 divisions.
TEST_F(ReservaTest, SettingsMadeRightAfterCreation) {
    const std::tuple<int16_t, int16_t, const char*> casos[] = {
        {0, 0, "ie21 divisiones 3"}, {20, 0, "ie21 divisiones 10"}, {1, 0, "ie152 NwProto 0"},
        {1, 1, "ie152 NwProto 1"},   {1, 2, "ie152 NwProto 1"},     {2, 0, "ie152 NwProto 1"},
        {21, 0, "ie152 NwProto 1"},
    };
    for (const auto& [modelo, protocolo, ajuste] : casos) {
        diario().eventos.clear();
        CfgIndicadores()[3].Modelo = modelo;
        CfgIndicadores()[3].Protocolo = protocolo;
        auto d = reserva->ObtenerIndicador(3);
        const QString clase = falso(d)->clase;
        // The first two entries are compared in order, because the setting has to reach the driver
        // before it is activated.
        EXPECT_EQ(diario().eventos.mid(0, 2),
                  QStringList({QString::fromLatin1(ajuste), clase + " WhoAmI 3 1"}))
            << modelo << " " << protocolo;
        reserva->LiberarIndicador(3);
        // The driver has to be gone before the next round, so that a new one is made from the
        // changed model.
        d.reset();
        reserva->RecogerDispositivosZombi();
    }
    // Model 9 needs no setting, so its activation is the very first entry.
    diario().eventos.clear();
    CfgIndicadores()[3].Modelo = 9;
    auto d = reserva->ObtenerIndicador(3);
    EXPECT_EQ(diario().eventos.first(), QStringLiteral("ev22 WhoAmI 3 1"));
    EXPECT_TRUE(diario().eventos.filter("divisiones").isEmpty());
    EXPECT_TRUE(diario().eventos.filter("NwProto").isEmpty());
}

// Unlike a printer, an adapter stays in its slot after the last release. The pool alone holds it
// then, and it keeps the exit waiting until a pass removes it.
TEST_F(ReservaTest, AManoeuvreAdapterLingersUntilReaped) {
    auto a = reserva->ObtenerManiobra(2);
    auto b = reserva->ObtenerManiobra(2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(reserva->UsosManiobra(2), 2);
    reserva->LiberarManiobra(2);
    reserva->LiberarManiobra(2);
    a.reset();
    b.reset();
    EXPECT_TRUE(diario().eventos.contains("maniobra WhoAmI 2 0"));
    EXPECT_NE(reserva->ObjetoManiobra(2), nullptr);
    EXPECT_TRUE(reserva->HayDispositivosVivos());
    reserva->RecogerDispositivosZombi();
    EXPECT_FALSE(reserva->HayDispositivosVivos());
}

// Ending the adapter releases indicator 5, which deactivates that driver and makes it ready for
// reaping. The pass must therefore handle adapters before indicators; in the other order the
// driver and its line would remain until a further pass.
TEST_F(ReservaTest, AnAdapterOnAnIndicatorFreesItInTheSamePass) {
    CfgManiobras()[1].Indicador = 5;
    auto m = reserva->ObtenerManiobra(1);
    // This one use belongs to the adapter, which took the indicator during its own activation.
    EXPECT_EQ(reserva->UsosIndicador(5), 1);
    reserva->LiberarManiobra(1);
    m.reset();
    reserva->RecogerDispositivosZombi();
    // the adapter ended, let the indicator go, and the indicator was reaped after it
    EXPECT_EQ(reserva->ObjetoManiobra(1), nullptr);
    EXPECT_EQ(reserva->ObjetoIndicador(5), nullptr);
    EXPECT_FALSE(reserva->HayDispositivosVivos());
    EXPECT_EQ(diario().lineasVivas, 0);
}

// Restablecer drops the fakes from SetUp. A get that finds no class must not count a use, since
// the caller has no device to release.
TEST_F(ReservaTest, WithoutAClassRegisteredNothingIsGivenOrCounted) {
    FabricaDispositivos::Restablecer();
    EXPECT_EQ(reserva->ObtenerManiobra(0), nullptr);
    EXPECT_EQ(reserva->ObtenerImpresora(Variant(int16_t(0))), nullptr);
    CfgRepetidores()[0].Tipo = QStringLiteral("DIBAL RD-3");
    EXPECT_EQ(reserva->ObtenerRepetidor(0), nullptr);
    EXPECT_EQ(reserva->UsosManiobra(0) + reserva->UsosImpresora(0) + reserva->UsosRepetidor(0), 0);
    EXPECT_FALSE(reserva->HayDispositivosVivos());
}

// The numbers lie just below, just above and far beyond the eight slots. Here even an indicator
// gives nothing, whereas a number within the slots but without a record gets the null driver. For
// lines the first number outside is 4.
TEST_F(ReservaTest, NumbersOutsideTheTablesGiveNothing) {
    for (int16_t n : {int16_t(-1), int16_t(8), int16_t(300)}) {
        EXPECT_EQ(reserva->ObtenerIndicador(n), nullptr);
        EXPECT_EQ(reserva->ObtenerManiobra(n), nullptr);
        EXPECT_EQ(reserva->ObtenerRepetidor(n), nullptr);
        reserva->LiberarIndicador(n);
        reserva->LiberarManiobra(n);
        reserva->LiberarRepetidor(n);
    }
    EXPECT_EQ(reserva->ObtenerCanal(4), nullptr);
    reserva->LiberarCanal(4);
    reserva->LiberarCanal(-1);
    EXPECT_TRUE(diario().eventos.isEmpty());
}

TEST_F(ReservaTest, ThePoolEndsEveryDeviceItStillHolds) {
    CfgImpresoras()[0].Canal = 1;
    reserva->ObtenerIndicador(0);
    reserva->ObtenerImpresora(Variant(int16_t(0)));
    reserva->ObtenerManiobra(0);
    EXPECT_EQ(diario().lineasVivas, 2);
    reserva.reset();
    EXPECT_TRUE(diario().eventos.contains("S400 WhoAmI 0 0"));
    EXPECT_TRUE(diario().eventos.contains("impresora WhoAmI 0 0"));
    EXPECT_TRUE(diario().eventos.contains("maniobra WhoAmI 0 0"));
    EXPECT_EQ(diario().lineasVivas, 0);
}

TEST_F(ReservaTest, TheWaitLoopGoesOnWhileADeviceLives) {
    DispositivosVivos::setInstancia(reserva.get());
    // The loop's own condition is false throughout, so a true from Seguir can come only from the
    // devices in the pool.
    BucleEspera bucle([] { return false; });
    EXPECT_FALSE(bucle.Seguir());
    auto d = reserva->ObtenerIndicador(0);
    EXPECT_TRUE(bucle.Seguir());
    reserva->LiberarIndicador(0);
    d.reset();
    // The driver has stopped and nobody uses it, but it still sits in its slot; leaving the loop
    // now would skip its removal.
    EXPECT_TRUE(bucle.Seguir()) << "finished but not reaped yet";
    reserva->RecogerDispositivosZombi();
    EXPECT_FALSE(bucle.Seguir());
    // Cleared before TearDown destroys the pool, so the static pointer does not refer to a dead
    // object.
    DispositivosVivos::setInstancia(nullptr);
}

} // namespace
