/*
 * Exercises the ways a vehicle is brought into operation: a platform chosen automatically, a
 * memorised vehicle given by its row, or a plate. Tests set what the two platforms may be used
 * for, write VEHICU, TRANSITO or PESADA rows, call the core and read back the result, the platform
 * in operation and the screen. An open transit leads to an exit, a memorised tare first creates a
 * transit and then gets its exit, and a vehicle with neither is an entry. A platform stays taken
 * until it is freed, so tests that make several calls release it between them.
 */
#include "compat/trebuc/utilidades.h"
#include "operation/transitoenpantalla.h"
#include "startup/formatos.h"
#include "support/dialogosprueba.h"
#include "support/listasprueba.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
using trebuc::VariantList;
namespace Fase = FaseOperacion;

namespace {

// The weighing editor answers with respuesta after applying cambio to the buffer.
class EditorPrueba : public DialogosPrueba {
public:
    int16_t EditarPesada(BuffPes& bff, bool Entrada) override {
        preguntas << QStringLiteral("EditarPesada %1").arg(Entrada);
        if (cambio) cambio(bff);
        return respuesta;
    }
    int16_t respuesta = 0;
    std::function<void(BuffPes&)> cambio;
};

class VehiculosTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        // Without animation the token lands on its platform within the same call, so tests can
        // check the platform straight after OperarVehiculo.
        General().Animacion = false;
        General().VerVarias = true;
        General().TiempoImprimir = 5;
        crear();
    }
    void crear() {
        OperacionPrueba::crear();
        n().setListas(&listas);
        PanelesOperativa& pa = n().Paneles;
        // Panels stand side by side in one row: panel 0 starts at 30, panel 1 at 2460 and panel 7
        // at 17040.
        for (size_t p = 0; p < 8; ++p) {
            pa.IzquierdaPanel[p] = 30 + static_cast<float>(p) * 2430;
            pa.ArribaPanel[p] = 1620;
        }
        // Far from the 1620 of the panel row, so the parked position cannot be mistaken for a
        // panel's.
        pa.ArribaAparcado = 20000;
    }
    void TearDown() override {
        // Withdrawn before the base tear-down, since this call still needs the core behind n().
        n().Almacen.RetiradaTransito();
        OperacionPrueba::TearDown();
    }
    DatosPantalla& d() { return n().Pantalla; }
    PlataformaPrueba& pl(int16_t p = 0) { return plataformas[p]; }
    // As the cases below show, 1 makes a platform able for exits but not entries, 6 for entries
    // but not exits, and 7 for both.
    void usos(uint8_t p0, uint8_t p1) {
        CfgPlataformas()[0].UsadaPara = p0;
        CfgPlataformas()[1].UsadaPara = p1;
    }

    // A memorised vehicle; tara Null for one without a tare.
    void vehiculo(const QString& codigo, const QString& matricula, const Variant& tara,
                  const QList<QPair<QString, Variant>>& mas = {}) {
        dao::Recordset rs = db.OpenRecordset("VEHICU", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODVEH", Variant(codigo));
        rs.setValue("MATRIC", Variant(matricula));
        rs.setValue("TARA", tara);
        // Extra columns come after the fixed ones, so a test adds only the codes or the BtoEnt
        // value it is about; columns not named are left unset.
        for (const auto& [c, v] : mas)
            rs.setValue(c, v);
        rs.Update();
    }
    dao::Recordset filaVehiculo(const QString& codigo) {
        // The code is bound as a parameter; tests use one row per code, so the recordset opens on
        // the vehicle wanted.
        return db.OpenRecordset("SELECT * FROM VEHICU WHERE CODVEH = ?", dao::dbOpenDynaset,
                                {Variant(codigo)});
    }
    // A transit row as an entry leaves it.
    void transito(int32_t id, const QString& matricula, const QList<QPair<QString, Variant>>& mas = {}) {
        dao::Recordset rs = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("IDENTI", Variant(id));
        rs.setValue("MATRIC", Variant(matricula));
        rs.setValue("PES_ENT", Variant(9000.0));
        rs.setValue("NUMBAS", Variant(int16_t(1)));
        rs.setValue("estara", Variant(true));
        // Set last, so a test can replace the entry weight, NUMBAS or estara as well as add codes.
        for (const auto& [c, v] : mas)
            rs.setValue(c, v);
        rs.Update();
    }
    qint64 transitos() { return cuenta("SELECT COUNT(*) FROM TRANSITO"); }
    qint64 pesadas() { return cuenta("SELECT COUNT(*) FROM PESADA"); }
    // A weighing row that left at fecha.
    void pesada(int32_t id, const QString& codveh, const QString& fecha) {
        db.Execute("INSERT INTO PESADA (ID, CODVEH, FCH_SAL) VALUES (?, ?, ?)",
                   {Variant(id), Variant(codveh), Variant(fecha)});
    }
    // The selected platform weighs w until the exit is written and the truck drives off.
    void pesarSalida(float w) {
        ASSERT_TRUE(n().ArranqueManual(TipoOperacion::Salida));
        ciclos(1);
        pl(n().PlataformaEnOperacion).pesar(w);
        for (int i = 0; i < 6 && n().FaseOperacion != Fase::EsperandoDespeje; ++i)
            ciclos(1);
        ASSERT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
        pl(n().PlataformaEnOperacion).pesar(0);
        ciclos(2);
        EXPECT_EQ(n().PlataformaEnOperacion, -1);
    }

    ListasPrueba listas;
    EditorPrueba dialogos;
};

// ---- small pieces ----------------------------------------------------------------------------

TEST(InsertarOrdenadoTest, AKindGoesInOrderAndOnlyOnce) {
    auto lista = [](std::initializer_list<int> l) {
        VariantList v;
        for (int x : l)
            v << Variant(int16_t(x));
        return Variant(v);
    };
    auto numeros = [](const Variant& v) {
        QList<int> l;
        for (const Variant& x : v.list())
            l << static_cast<int>(x.toLong());
        return l;
    };
    // An empty Variant and a null both start a new list, 3 into {1, 2, 3} changes nothing, and the
    // others cover insertion in the middle, at the end and at the front.
    const struct {
        Variant lista;
        int16_t valor;
        QList<int> esperada;
    } casos[] = {{Variant(), 5, {5}},           {Variant::null(), 5, {5}},
                 {lista({1, 3}), 2, {1, 2, 3}}, {lista({1, 2, 3}), 3, {1, 2, 3}},
                 {lista({1, 3}), 9, {1, 3, 9}}, {lista({4, 7}), 1, {1, 4, 7}}};
    for (const auto& c : casos) {
        const Variant r = NucleoOperativa::InsertarOrdenado(c.lista, c.valor);
        // Checked fatally because numeros reads the result as a list.
        ASSERT_TRUE(r.isArray());
        EXPECT_EQ(numeros(r), c.esperada) << c.valor;
    }
}

TEST_F(VehiculosTest, TheKnownKindsAreThoseWithACodeAboveZero) {
    vehiculo("V1", "1234BCD", Variant::null(),
             {{"CODCLI", Variant(int32_t(42))},
              {"CODPRD", Variant(int32_t(0))},
              {"CODTRP", Variant(int32_t(7))},
              {"CODAX2", Variant(int32_t(3))}});
    // The list starts with 4 and 9 and must be extended, not replaced. Three codes in the row are
    // above zero, but one of their kinds is already listed, so just 1 and 6 are added; the product
    // code 0 adds nothing.
    Variant lista(VariantList{Variant(int16_t(4)), Variant(int16_t(9))});
    NucleoOperativa::ReferentesConocidos(lista, filaVehiculo("V1"));
    QList<long> kinds;
    for (const Variant& v : lista.list())
        kinds << v.toLong();
    EXPECT_EQ(kinds, (QList<long>{1, 4, 6, 9}));
}

TEST_F(VehiculosTest, TheLastVehicleWeighedIsThatOfTheLatestExit) {
    // With no weighing written yet the answer is null rather than an empty code.
    EXPECT_TRUE(n().UltimoVehiculoPesado().isNull());
    pesada(1, "V1", "2026-12-17 10:00:00");
    pesada(2, "V2", "2026-12-17 12:00:00");
    // V3 has the highest ID but left the day before, so the choice must follow FCH_SAL and not the
    // order of the rows: V2, out at 12:00, wins.
    pesada(3, "V3", "2026-12-16 23:00:00");
    EXPECT_EQ(n().UltimoVehiculoPesado().toString(), "V2");
}

TEST_F(VehiculosTest, AMemorisedVehicleIsShownWithItsCodesForAnEntry) {
    vehiculo("V1", "1234BCD", Variant::null(),
             {{"REMOLQ", Variant("R-9")},
              {"CODCLI", Variant(int32_t(42))},
              {"CODPRV", Variant::null()},
              {"CODPRD", Variant(int32_t(0))},
              {"CODAX1", Variant(int32_t(1234567))},
              {"NETOFINAL", Variant::null()}});
    // An identifier left from an earlier operation; showing a vehicle for an entry must blank it,
    // as no transit exists yet.
    d().setTexto(Campo::Identf, "000099");
    dao::Recordset rs = filaVehiculo("V1");
    n().VehiculoAPantalla(rs);
    EXPECT_EQ(d().Texto(Campo::Identf), "");
    EXPECT_EQ(d().Texto(Campo::Matri), "1234BCD");
    EXPECT_EQ(d().Texto(Campo::txRemq), "R-9");
    EXPECT_EQ(d().Texto(Campo::idVeh), "V1");
    EXPECT_EQ(d().Texto(Campo::cdCli), "000042");
    EXPECT_EQ(d().Texto(Campo::CdPrv), "");
    EXPECT_EQ(d().Texto(Campo::CdPrd), "");
    EXPECT_EQ(d().Texto(DatosPantalla::txAux(1)), "1234567");
    // A null NETOFINAL shows as a formatted zero, unlike a null code, which shows as nothing.
    EXPECT_EQ(d().Texto(Campo::DosfNeto), FormatoPeso(Variant(0.0)));
    EXPECT_TRUE(vista.llamadas.contains("HabilitarBotonera 1"));
}

// ---- automatic platform -----------------------------------------------------------------------

TEST_F(VehiculosTest, TheAutomaticPlatformIsTheOnlyAbleOneOrTheOnlyOneWithAPanel) {
    // Use decides first and panels break the tie: with uses 1 and 6 an exit can go to platform 0
    // alone, while with 7 and 7 the one that has a panel is taken. Two panels or none leave the
    // tie open, and a panel does not help a platform that is not able, as the last case shows.
    const struct {
        const char* nombre;
        uint8_t uso0, uso1;
        bool panel0, panel1;
        bool salida;
        int16_t elegida; // -1 none
    } casos[] = {
        {"one able for exits", 1, 6, false, false, true, 0},
        {"one able for entries", 1, 6, false, false, false, 1},
        {"two able, one with a panel", 7, 7, false, true, true, 1},
        {"two able, both with panels", 7, 7, true, true, true, -1},
        {"two able, none with a panel", 7, 7, false, false, false, -1},
        {"none able", 6, 6, true, true, true, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        usos(c.uso0, c.uso1);
        // Panels outlive a case, so both are removed before the case puts up its own.
        for (int16_t p : {0, 1})
            n().QuitarPanel(p);
        if (c.panel0) n().CrearPanel(0);
        if (c.panel1) n().CrearPanel(1);
        // Starts true so that a failed choice has to clear it.
        bool ok = true;
        n().PlataformaAutomatica(c.salida, ok);
        EXPECT_EQ(ok, c.elegida >= 0);
        EXPECT_EQ(n().PlataformaEnOperacion, c.elegida);
        if (c.elegida >= 0) {
            EXPECT_EQ(n().ModoSalida, c.salida);
            n().LiberarPlataforma(true);
        } else {
            // A failed exit goes straight to no platform, while a failed entry first waits in the
            // choosing phase.
            EXPECT_EQ(n().FaseOperacion, c.salida ? Fase::SinPlataforma : Fase::EligiendoPlataforma);
        }
        // One second is enough both for a freed platform and for the waiting choice to end in no
        // platform, which also gives the next case a clean start.
        segundos(1);
        EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
    }
}

// ---- a vehicle by code -----------------------------------------------------------------------

TEST_F(VehiculosTest, TheVehicleOfTheLastWeighingIsRefusedUnlessRepeatingIsAllowed) {
    usos(6, 1);
    vehiculo("V1", "1234BCD", Variant::null());
    pesada(1, "V1", "2026-12-17 10:00:00");
    // The refusal runs first, so its blank plate and platform -1 are not leftovers of an accepted
    // vehicle. Once repeating is allowed, the same row becomes an entry on platform 0, the one
    // able for entries.
    for (bool repetir : {false, true}) {
        SCOPED_TRACE(repetir);
        General().RepetirVehiculo = repetir;
        dao::Recordset rs = filaVehiculo("V1");
        Variant lista;
        EXPECT_EQ(n().OperarVehiculo(rs, lista), repetir ? TipoOperacion::EntradaTara : 0);
        EXPECT_EQ(d().Texto(Campo::Matri), repetir ? "1234BCD" : "");
        EXPECT_EQ(n().PlataformaEnOperacion, repetir ? 0 : -1);
    }
    // Frees the platform taken in the second round.
    n().LiberarPlataforma(true);
}

TEST_F(VehiculosTest, AVehicleWithoutATareIsAnEntryOfItsKindOnThePlatformAsked) {
    // A null or false BtoEnt gives entry kind 1 and true gives 2. kSinPlataforma asks for the
    // automatic choice, which is platform 1 under uses 1 and 6. A given number must be an existing
    // platform able for entries, so 0, 9 and -7 are refused with result 0 and no platform.
    const struct {
        const char* nombre;
        Variant bto;
        int16_t ptf;
        int16_t resultado;
        int16_t plataforma;
    } casos[] = {
        {"empty, automatic platform", Variant::null(), NucleoOperativa::kSinPlataforma, 1, 1},
        {"loaded, automatic platform", Variant(true), NucleoOperativa::kSinPlataforma, 2, 1},
        {"platform given", Variant(false), 1, 1, 1},
        {"a platform for exits only", Variant(false), 0, 0, -1},
        {"no platform at all", Variant(false), 9, 0, -1},
        {"a negative number", Variant(false), -7, 0, -1},
    };
    usos(1, 6);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case reuses code V1 with another BtoEnt, so the earlier row has to go or the query
        // could find it.
        db.Execute("DELETE FROM VEHICU");
        vehiculo("V1", "1234BCD", Variant::null(), {{"BtoEnt", c.bto}, {"CODCLI", Variant(int32_t(42))}});
        dao::Recordset rs = filaVehiculo("V1");
        Variant lista;
        EXPECT_EQ(n().OperarVehiculo(rs, lista, c.ptf), c.resultado);
        EXPECT_EQ(n().PlataformaEnOperacion, c.plataforma);
        // A refused vehicle leaves no customer on the screen, even after a case that showed
        // 000042.
        EXPECT_EQ(d().Texto(Campo::cdCli), c.resultado ? "000042" : "");
        EXPECT_TRUE(lista.isEmpty());
        EXPECT_FALSE(n().TestigoVisible);
        if (c.plataforma >= 0) n().LiberarPlataforma(true);
    }
    // Entries without a tare must not write a transit at this point.
    EXPECT_EQ(transitos(), 0);
}

TEST_F(VehiculosTest, AVehicleInTransitIsGivenItsExitAndItsKindsAreKnown) {
    usos(1, 6);
    // The plate is in lower case here and in upper case in the transit, and the vehicle row
    // carries no codes.
    vehiculo("V1", "1234bcd", Variant::null());
    transito(7, "1234BCD",
             {{"CODVEH", Variant("V1")}, {"CODCLI", Variant(int32_t(5))}, {"CODAX6", Variant(int32_t(2))}});
    dao::Recordset rs = filaVehiculo("V1");
    // Kinds are read from the transit row: its customer code adds 1 and its CODAX6 adds 10, merged
    // in order around the 3 already present.
    Variant lista(VariantList{Variant(int16_t(3))});
    EXPECT_EQ(n().OperarVehiculo(rs, lista), TipoOperacion::Salida);
    QList<long> kinds;
    for (const Variant& v : lista.list())
        kinds << v.toLong();
    EXPECT_EQ(kinds, (QList<long>{1, 3, 10}));
    // without animation the token lands on the exit platform at once
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_TRUE(n().ModoSalida);
    EXPECT_EQ(d().Texto(Campo::Identf), "000007");
    EXPECT_EQ(n().CuentaArranque, 2);
    // Releasing the operation keeps a transit left by a real entry, in contrast to Cancela with
    // one made from a tare.
    n().LiberarOperacion();
    EXPECT_EQ(transitos(), 1);
}

TEST_F(VehiculosTest, AVehicleWithATareBecomesAWithdrawableTransitGivenItsExit) {
    usos(1, 6);
    // The tare of 8000 serves as the entry weight of the new transit, so the vehicle goes directly
    // to an exit and shows 8000 as its entry weight.
    vehiculo("V1", "1234BCD", Variant(8000.0));
    dao::Recordset rs = filaVehiculo("V1");
    Variant lista;
    EXPECT_EQ(n().OperarVehiculo(rs, lista), TipoOperacion::Salida);
    ASSERT_EQ(transitos(), 1);
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_EQ(d().Texto(Campo::Peso_E), FormatoPeso(Variant(8000.0)));
    // given up before weighing: the transit made from the tare goes again
    n().Cancela();
    EXPECT_EQ(transitos(), 0);
}

TEST_F(VehiculosTest, AFailedTransitWriteRefusesTheVehicle) {
    usos(1, 6);
    vehiculo("V1", "1234BCD", Variant(8000.0));
    // The trigger aborts any insert into TRANSITO, so creating the transit from the tare fails in
    // the database itself. The vehicle must then be refused with no platform taken and no token in
    // view.
    db.Execute("CREATE TRIGGER cerrado BEFORE INSERT ON TRANSITO BEGIN SELECT RAISE(ABORT, 'cerrado'); END");
    dao::Recordset rs = filaVehiculo("V1");
    Variant lista;
    EXPECT_EQ(n().OperarVehiculo(rs, lista), 0);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_EQ(transitos(), 0);
}

// ---- a vehicle by plate ------------------------------------------------------------------------

TEST_F(VehiculosTest, APlateGivesTheKindItPrepared) {
    usos(1, 6);
    vehiculo("V1", "5555XYZ", Variant::null(), {{"BtoEnt", Variant(true)}});
    vehiculo("V2", "6666XYZ", Variant::null());
    transito(7, "1234BCD");
    // The transit is looked for whatever the case of the plate and gives an exit on platform 0. A
    // memorised vehicle gives an entry of the kind its BtoEnt says, on platform 1. A plate found
    // nowhere still takes platform 1, with kSoloMatricula as the result.
    const struct {
        const char* matricula;
        int16_t resultado;
        int16_t plataforma;
        const char* enMatri;
    } casos[] = {
        {"1234bcd", TipoOperacion::Salida, 0, "1234-BCD"},
        {"9999AAA", NucleoOperativa::kSoloMatricula, 1, "9999AAA"},
        {"5555xyz", TipoOperacion::EntradaCarga, 1, "5555XYZ"},
        {"6666XYZ", TipoOperacion::EntradaTara, 1, "6666XYZ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.matricula);
        EXPECT_EQ(n().OperarMatricula(c.matricula), c.resultado);
        EXPECT_EQ(n().PlataformaEnOperacion, c.plataforma);
        EXPECT_EQ(d().Texto(Campo::Matri), c.enMatri);
        // Without this release the next plate would be refused as busy.
        n().LiberarOperacion();
    }
}

TEST_F(VehiculosTest, APlateIsRefusedWhileBusy) {
    usos(1, 6);
    transito(7, "1234BCD");
    // An entry already holds platform 1, so even a plate with an open transit gets 0 and the
    // platform in operation does not change.
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    EXPECT_EQ(n().OperarMatricula("1234BCD"), 0);
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    EXPECT_FALSE(n().TestigoVisible);
    n().LiberarPlataforma(true);
    // an unknown plate with no platform to choose places nothing
    usos(7, 7);
    // With both platforms able, one that alone had a panel would be chosen; panel 1 has to go for
    // the choice to fail.
    n().QuitarPanel(1);
    EXPECT_EQ(n().OperarMatricula("9999AAA"), 0);
    EXPECT_EQ(d().Texto(Campo::Matri), "");
    // Lets the unanswered platform choice run out before the fixture is torn down.
    segundos(1);
}

} // namespace
