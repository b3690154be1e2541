/*
 * Checks the requests that reach the weighing operation from outside its normal steps: command
 * words, vehicles asked for by code, load orders, escape, exits begun by a terminal and codes
 * forced into a field. Whether a request is taken depends on shared state that the tests set up by
 * hand: the screen loaded, a platform selected for entry or exit, an operation or a step under
 * way. Refusals are checked as closely as successes, through the phase, the transaction level and
 * the progress notices. Requests that act on a platform need it selected first.
 */
#include "devices/eventosplataforma.h"
#include "operation/ordenexterna.h"
#include "support/dialogosprueba.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
using trebuc::VariantList;
namespace Fase = FaseOperacion;

namespace {

class PeticionesTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        n().Paneles.Cargada = true; // the screen is loaded
    }
    int64_t transitos() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSITO")); }
    // Stores a vehicle under the given code with the plate M- plus that code. Extra columns come
    // as one comma-separated text and need as many values: CODPRD, FASE with two values gives four
    // columns and four placeholders.
    void vehiculo(const QString& codigo, const QString& columnas = QString(),
                  const VariantList& valores = {}) {
        db.Execute(QStringLiteral("INSERT INTO VEHICU (CODVEH, MATRIC%1) VALUES (?, ?%2)")
                       .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas,
                            QString(", ?").repeated(static_cast<int>(valores.size()))),
                   VariantList{Variant(codigo), Variant(QStringLiteral("M-") + codigo)} + valores);
    }
    void producto(int32_t codigo, int16_t dosificar) {
        db.Execute(QStringLiteral("INSERT INTO PRODUC (CODPRD, NOMPRD, DOSIFICAR) VALUES (?, 'P', ?)"),
                   {Variant(codigo), Variant(dosificar)});
    }
    DialogosPrueba dialogos;
};

// ---- the command line -------------------------------------------------------------------------

TEST(OrdenExternaTest, TheWordIsSplitAtTheFirstBlankAndUpperCased) {
    using OrdenExterna::Orden;
    struct Caso {
        QString linea;
        Orden orden;
        QString palabra, argumento;
    };
    // The word ends at the first blank. The argument loses its outer blanks but keeps its case and
    // the inner ones, so 12 34 stays in two parts. Words match whole: MATRICULAS is unknown, yet
    // its text and argument are still returned.
    const Caso casos[] = {
        {"show", Orden::Mostrar, "SHOW", ""},
        {"WAKEUP", Orden::Mostrar, "WAKEUP", ""},
        {"SHOW x", Orden::Mostrar, "SHOW", "x"},
        {QStringLiteral("matrícula 1234BCD"), Orden::Matricula, QStringLiteral("MATRÍCULA"), "1234BCD"},
        {"MATRICULA   12 34  ", Orden::Matricula, "MATRICULA", "12 34"},
        {QStringLiteral("Vehículo abc'1"), Orden::Vehiculo, QStringLiteral("VEHÍCULO"), "abc'1"},
        {"escape", Orden::Escape, "ESCAPE", ""},
        {"MATRICULAS x", Orden::Desconocida, "MATRICULAS", "x"},
        {"FOO", Orden::Desconocida, "FOO", ""},
        {"", Orden::Desconocida, "", ""},
    };
    for (const Caso& c : casos) {
        const OrdenExterna::Partida p = OrdenExterna::Partir(c.linea);
        EXPECT_EQ(p.orden, c.orden) << c.linea.toStdString();
        EXPECT_EQ(p.palabra, c.palabra) << c.linea.toStdString();
        EXPECT_EQ(p.argumento, c.argumento) << c.linea.toStdString();
    }
}

TEST_F(PeticionesTest, CommandsWithAnArgumentWhereNoneBelongsAreRefusedAndDoNothing) {
    int mostrada = 0;
    const auto mostrar = [&] { ++mostrada; };
    // The visible box tells whether an escape took effect: it must survive the refused ESCAPE x
    // and close on the accepted one, so the refused commands run first.
    n().Pantalla.setVisible(Campo::Pes, true);
    EXPECT_FALSE(OrdenExterna::Atender("SHOW x", n(), mostrar));
    EXPECT_FALSE(OrdenExterna::Atender("ESCAPE x", n(), mostrar));
    EXPECT_FALSE(OrdenExterna::Atender("FOO", n(), mostrar));
    EXPECT_EQ(mostrada, 0);
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_TRUE(OrdenExterna::Atender("show", n(), mostrar));
    EXPECT_TRUE(OrdenExterna::Atender("ESCAPE", n(), mostrar));
    EXPECT_EQ(mostrada, 1);
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes)) << "the escape closed the manual box";
}

TEST_F(PeticionesTest, AnUnknownPlateOrVehicleRequestsNothing) {
    EXPECT_FALSE(OrdenExterna::Atender("MATRICULA 9999ZZZ", n(), {}));
    EXPECT_FALSE(OrdenExterna::Atender("VEHICULO 42", n(), {}));
    EXPECT_EQ(n().PeticionExterna, 0);
    EXPECT_EQ(nivel(), 0);
}

TEST(CodigoSeguroTest, KeepsOnlyPlainCharactersWithoutApostrophes) {
    // Blanks, letters, digits and ordinary signs stay, semicolons and dashes among them;
    // apostrophes, tabs, braces and accented letters are dropped, not replaced. In the fourth case
    // the ñ and the ú go, which leaves "and 7".
    const std::pair<QString, QString> casos[] = {
        {"abc'1", "abc1"},
        {"'; DROP TABLE VEHICU --", "; DROP TABLE VEHICU --"},
        {QStringLiteral("a\tb{c}~"), "abc"},
        {QStringLiteral("ñandú 7"), "and 7"},
        {"AZ az 09 !z", "AZ az 09 !z"},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(NucleoOperativa::CodigoSeguro(entrada), salida) << entrada.toStdString();
}

// ---- a vehicle asked for by code ----------------------------------------------------------------

TEST_F(PeticionesTest, AVehicleFoundHandsBackTheKindsItsRowHolds) {
    // The answer lists kinds, not codes: CODCLI, CODPRD and CODAX2 hold 5, 7 and 3 and give the
    // kinds 1, 3 and 6. CODPRV holds 0, which counts as no code and adds nothing.
    vehiculo("ABC1", "CODCLI, CODPRD, CODAX2, CODPRV", {Variant(5), Variant(7), Variant(3), Variant(0)});
    Variant msk(99);
    // the code is matched upper-cased, without the apostrophe
    const bool ok = n().ControlExterno(QStringLiteral("abc'1"), msk, 1);
    ASSERT_TRUE(msk.isArray());
    EXPECT_EQ(msk.list(), (VariantList{Variant(int16_t(1)), Variant(int16_t(3)), Variant(int16_t(6))}));
    EXPECT_NE(n().PeticionExterna, 10) << "the lookup mark does not stay";
    EXPECT_EQ(ok, n().PeticionExterna != 0);
}

TEST_F(PeticionesTest, AVehicleRequestDuringAnOperationLeavesEverythingAlone) {
    vehiculo("7", "CODCLI", {Variant(5)});
    empezar(TipoOperacion::EntradaTara);
    // Marks a request as already under way. The refused calls must not overwrite it, nor touch
    // msk, whose 99 is there to show any write.
    n().PeticionExterna = TipoOperacion::EntradaTara;
    Variant msk(99);
    EXPECT_FALSE(n().ControlExterno("7", msk, 0));
    EXPECT_EQ(msk, Variant(99));
    // The plate M-7 exists, stored by vehiculo, so an unknown plate cannot be the cause of the
    // refusal; the operation under way is.
    EXPECT_FALSE(n().UnaMatricula("M-7"));
    EXPECT_EQ(n().PeticionExterna, TipoOperacion::EntradaTara) << "the kind under way is kept";
    n().LiberarOperacion();
}

TEST_F(PeticionesTest, NothingIsTakenWhileTheScreenIsNotLoaded) {
    vehiculo("7", "CODCLI", {Variant(5)});
    // With a platform selected and the vehicle stored, the unloaded screen is the one reason left
    // for refusing.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    n().Paneles.Cargada = false;
    Variant msk(99);
    EXPECT_FALSE(n().ControlExterno("7", msk, 0));
    EXPECT_EQ(msk, Variant(99));
    n().ForzarReferente(1, 37);
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QString());
    n().Pantalla.setVisible(Campo::Pes, true);
    n().Escape();
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
    n().LiberarOperacion();
}

// ---- load orders --------------------------------------------------------------------------------

TEST_F(PeticionesTest, OnlyALoadOrderOfADosedProductMovesOn) {
    producto(1, 1); // dosed
    producto(2, 0);
    struct Caso {
        QString codigo;
        int16_t fase;
        bool respuesta;
        int64_t filas;
        int64_t fase0; // rows left in phase 0
    };
    // D1 orders a dosed product: phase 2 moves the row out of phase 0, phase 0 leaves it there and
    // phase 3 deletes it, and the three are answered true. N1, not dosed, and the unknown XX are
    // answered false and change nothing.
    const Caso casos[] = {
        {"D1", 2, true, 1, 0},  {"D1", 0, true, 1, 1},  {"D1", 3, true, 0, 0},
        {"N1", 3, false, 1, 1}, {"N1", 2, false, 1, 1}, {"XX", 1, false, 0, 0},
    };
    for (const Caso& c : casos) {
        db.Execute("DELETE FROM VEHICU");
        vehiculo("D1", "CODPRD, FASE", {Variant(1), Variant(int16_t(0))});
        vehiculo("N1", "CODPRD, FASE", {Variant(2), Variant(int16_t(0))});
        // Orders of the other codes still in phase 0: one when D1 or N1 is asked for, both when XX
        // matches neither.
        const int64_t otro = c.codigo == "D1" ? 1 : c.codigo == "N1" ? 1 : 2;
        EXPECT_EQ(n().FaseOrdenCarga(c.codigo, c.fase), c.respuesta) << c.codigo.toStdString() << c.fase;
        const QString donde = QStringLiteral(" WHERE CODVEH = '%1'").arg(c.codigo);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VEHICU" + donde), c.filas) << c.codigo.toStdString() << c.fase;
        EXPECT_EQ(
            cuenta("SELECT COUNT(*) FROM VEHICU WHERE FASE = 0" + QString(donde).replace("WHERE", "AND")),
            c.fase0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VEHICU WHERE FASE = 0 AND CODVEH <> '" + c.codigo + "'"), otro)
            << "the other order is untouched";
        EXPECT_EQ(nivel(), 0);
    }
}

// ---- escape -------------------------------------------------------------------------------------

TEST_F(PeticionesTest, EscapeWithdrawsTheTransitTheTokenCarries) {
    int32_t id = 0;
    // The call answers with an error text, so an empty one means the transit was stored. Escape
    // must then take that row out, because the token is showing.
    ASSERT_EQ(n().Almacen.RegistroTransitoConIncremento(id, true), QString());
    n().TestigoVisible = true;
    n().Escape();
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_EQ(transitos(), 0);
}

TEST_F(PeticionesTest, EscapeWhileWeighingCancelsAtOnceAndRollsBack) {
    empezar(TipoOperacion::EntradaTara);
    int32_t id = 0;
    // The row is inserted inside the transaction that empezar opened, so the rollback done by the
    // escape is what brings the count back to 0.
    ASSERT_EQ(n().Almacen.RegistroTransitoConIncremento(id), QString());
    n().FaseOperacion = Fase::EsperandoPeso;
    n().Escape();
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 7 "}));
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(transitos(), 0);
}

TEST_F(PeticionesTest, EscapeWithTheManualBoxOpenOnlyClosesIt) {
    empezar(TipoOperacion::EntradaTara);
    n().Pantalla.setVisible(Campo::Pes, true);
    n().Escape();
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    EXPECT_EQ(nivel(), 1);
    EXPECT_TRUE(eventos.progresos().isEmpty());
    n().LiberarOperacion();
}

TEST_F(PeticionesTest, EscapeWhileTheVehicleLeavesEndsAtTheNextStep) {
    empezar(TipoOperacion::EntradaCarga);
    // Confirmed first, the operation is past cancelling. Escape just moves it to Finalizando, even
    // with 20000 on the platform, and the next step reports 4, the normal end, instead of the 7 of
    // a cancelled one.
    n().ConfirmarOperacion();
    n().FaseOperacion = Fase::EsperandoDespeje;
    plataformas[0].pesar(20000);
    n().Escape();
    EXPECT_EQ(n().FaseOperacion, Fase::Finalizando);
    n().CicloOperacion();
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 4 "}));
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
}

TEST_F(PeticionesTest, AnEscapeDuringAStepWaitsForTheStepToReturn) {
    empezar(TipoOperacion::EntradaTara);
    plataformas[0].pesar(12000);
    int16_t faseDentro = -1;
    bool pedidaDentro = false;
    // a listener answers inside the step, as a dialog's loop would deliver a terminal's key
    eventos.alProgreso = [&](int16_t, int16_t, const QString&) {
        // Lets the first notice alone do the checks. It sets faseDentro, whose -1 also keeps the
        // loop below going; later notices, such as one caused by the escape itself, must not ask
        // again.
        if (faseDentro >= 0) return;
        n().Escape();
        // Called from inside a step, Escape just leaves its mark in EscapeAplazado. The phase read
        // here must still be that of a running operation, because the step has yet to finish its
        // work on it.
        faseDentro = n().FaseOperacion;
        pedidaDentro = n().EscapeAplazado;
        Variant msk;
        EXPECT_FALSE(n().ManiobraSalida());
        EXPECT_FALSE(n().ControlExterno("X", msk, 0));
    };
    for (int i = 0; i < 20 && faseDentro < 0; ++i)
        n().step();
    ASSERT_GE(faseDentro, 0) << "no step raised Progreso";
    EXPECT_TRUE(pedidaDentro);
    EXPECT_NE(faseDentro, Fase::SinPlataforma) << "nothing was torn down inside the step";
    EXPECT_FALSE(n().EscapeAplazado);
    // after the step the escape was carried out: the operation is over or is ending
    EXPECT_TRUE(n().PlataformaEnOperacion < 0 || n().FaseOperacion == Fase::Finalizando) << n().FaseOperacion;
    // The escape may have ended the operation or just brought it to Finalizando; a few more steps
    // cover the second. The limit keeps a failure from looping for ever.
    for (int i = 0; i < 5 && n().PlataformaEnOperacion >= 0; ++i)
        n().step();
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(nivel(), 0);
}

// ---- the exit asked for by a terminal -------------------------------------------------------------

TEST_F(PeticionesTest, TheExitBeginsAtOnceOnlyWhenSelectedForItWithItsDataIn) {
    // data in: the exit begins, nobody is told
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD"));
    // Nobody is asked about the ticket when a terminal starts the exit: with both settings at 1,
    // ImprimirTicket and TicketTotal come out true.
    General().TicketSalida = 1;
    General().TipoSalida = 1;
    EXPECT_TRUE(n().ManiobraSalida());
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::Salida);
    EXPECT_TRUE(n().ImprimirTicket);
    EXPECT_TRUE(n().TicketTotal);
    EXPECT_EQ(nivel(), 1);
    EXPECT_TRUE(eventos.progresos().isEmpty());
    // asked again during it: refused, the one transaction kept
    EXPECT_FALSE(n().ManiobraSalida());
    EXPECT_EQ(nivel(), 1);
    n().LiberarOperacion();

    // selected for an entry: refused, still selected
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    // The plate is present this time too, so the refusal is due to the platform being selected for
    // an entry. The selection is kept here, while a missing plate, tried next, gives the platform
    // back.
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD"));
    EXPECT_FALSE(n().ManiobraSalida());
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    n().LiberarOperacion();

    // the plate missing: refused, the platform let go, nothing shown
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    n().Pantalla.setTexto(Campo::Matri, QString());
    EXPECT_FALSE(n().ManiobraSalida());
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

// ---- the data handed to the terminals -------------------------------------------------------------

TEST_F(PeticionesTest, TheManoeuvreDataFollowTheSideOfTheScreen) {
    DatosPantalla& d = n().Pantalla;
    struct Caso {
        bool salida;
        QString identf, pesoE, idVeh;
        Variant transito, peso, vehiculo;
    };
    // On an exit the transit and its entry weight are handed over as numbers, and a weight that is
    // empty or not a number becomes 0. On an entry both come out empty, even with the same texts
    // on the screen.
    const Caso casos[] = {
        {true, "123", "15420", "AUTO0001", Variant(123.0), Variant(15420.0),
         Variant(QStringLiteral("AUTO0001"))},
        {true, "123", "", "", Variant(123.0), Variant(0.0), Variant()},
        {true, "123", "abc", "", Variant(123.0), Variant(0.0), Variant()},
        {false, "123", "15420", "V1", Variant(), Variant(), Variant(QStringLiteral("V1"))},
    };
    for (const Caso& c : casos) {
        n().ModoSalida = c.salida;
        d.setTexto(Campo::Identf, c.identf);
        d.setTexto(Campo::Peso_E, c.pesoE);
        d.setTexto(Campo::idVeh, c.idVeh);
        d.setTexto(Campo::lbDosifi, "2");
        d.setTexto(Campo::lbCola, "150");
        d.setTexto(Campo::lbTva, "3");
        d.setTexto(Campo::DosfNeto, "24000");
        const datManiobra dat = n().DatosManiobra();
        EXPECT_EQ(dat.IDTransito, c.transito) << c.salida << c.pesoE.toStdString();
        EXPECT_EQ(dat.PesoEntrada, c.peso) << c.salida << c.pesoE.toStdString();
        EXPECT_EQ(dat.IDVehiculo, c.vehiculo) << c.idVeh.toStdString();
        EXPECT_EQ(dat.DosifiModo, 2);
        EXPECT_EQ(dat.DosifiCola, Variant(150.0));
        EXPECT_EQ(dat.DosifiTolva, Variant(int16_t(3)));
        EXPECT_EQ(dat.DosifiNeto, Variant(24000.0));
    }
}

// ---- reference data keyed on a terminal -----------------------------------------------------------

TEST_F(PeticionesTest, AForcedCodeGoesIntoTheFieldOfItsKindWithTheFocus) {
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    struct Caso {
        int16_t tipo;
        int32_t codigo;
        Campo campo;
        int16_t posicion;
    };
    // The position in the focus ring is the kind plus one: kind 1 goes to position 2, 5 to 6 and
    // 10 to 11.
    const Caso casos[] = {{1, 37, Campo::cdCli, 2}, {5, 8, Campo::txAux1, 6}, {10, 9, Campo::txAux6, 11}};
    for (const Caso& c : casos) {
        vista.llamadas.clear();
        n().ForzarReferente(c.tipo, c.codigo);
        EXPECT_EQ(n().Pantalla.Texto(c.campo), QString::number(c.codigo)) << c.tipo;
        EXPECT_EQ(n().Pantalla.PosicionFoco, c.posicion);
        EXPECT_EQ(DatosPantalla::PosicionAnillo(c.campo), c.posicion);
        EXPECT_TRUE(vista.llamadas.contains(QStringLiteral("EnfocarCampo %1").arg(c.posicion)));
    }
    n().ForzarReferente(11, 5); // no such kind
    n().LiberarOperacion();
    // no platform selected: nothing
    n().Pantalla.setTexto(Campo::cdCli, QString());
    n().ForzarReferente(1, 37);
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QString());
}

TEST_F(PeticionesTest, ObligatoryFollowsTheUseWordAndTheSide) {
    struct Caso {
        int16_t uso;
        bool salida, obligatorio;
    };
    // Adding 8 to 7 makes the product obligatory on the entry side, and adding 16 makes it so on
    // the exit side: 15 and 23. The last case takes 1 away from 23, and 22 is no longer
    // obligatory.
    const Caso casos[] = {{7, false, false}, {7, true, false}, {15, false, true},
                          {15, true, false}, {23, true, true}, {22, true, false}};
    for (const Caso& c : casos) {
        General().UsoProducto = c.uso;
        n().ModoSalida = c.salida;
        EXPECT_EQ(n().Obligatorio(3), c.obligatorio) << c.uso << c.salida;
    }
    // Kind 6 reads element 2, so the index is the kind minus 4. Kinds 0 and 11 lie outside 1 to 10
    // and are not obligatory.
    General().UsoAuxiliar[2] = 15;
    n().ModoSalida = false;
    EXPECT_TRUE(n().Obligatorio(6));
    EXPECT_FALSE(n().Obligatorio(0));
    EXPECT_FALSE(n().Obligatorio(11));
}

TEST_F(PeticionesTest, AValidCodeIsAKnownOneEvenBeforeTheScreenLoads) {
    // A kind looks in its own table, CLIENTE for 1 and REFER2 for 6, so the code 37 stored here is
    // valid for kind 1 and not for 2.
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (37, 'C')");
    db.Execute("INSERT INTO REFER2 (CODAUX, NOMAUX) VALUES (4, 'A')");
    n().Paneles.Cargada = false;
    EXPECT_TRUE(n().DatoValido(1, "37"));
    EXPECT_TRUE(n().DatoValido(6, " 4 "));
    EXPECT_FALSE(n().DatoValido(1, "38"));
    EXPECT_FALSE(n().DatoValido(2, "37"));
    // An apostrophe makes the code invalid here; it is not stripped to leave 37, as CodigoSeguro
    // would do. Outer blanks, on the other hand, are accepted.
    EXPECT_FALSE(n().DatoValido(1, "3'7"));
    EXPECT_FALSE(n().DatoValido(1, ""));
    EXPECT_FALSE(n().DatoValido(11, "37"));
}

TEST_F(PeticionesTest, CompleteDataRegisterByThemselvesOnAPlatformThatSaysSo) {
    struct Caso {
        bool registrarYa;
        uint8_t usada;
        bool salida;
        bool datos;
        QString pregunta; // the start pressed, "" none
    };
    // A start needs both RegistrarYa and complete data; the last two cases lack one each. Which
    // start is pressed follows UsadaPara and the side: 6 gives 1, 4 gives 2, and 1 on an exit
    // gives 3.
    const Caso casos[] = {
        {true, 6, false, true, "DecidoImpr 1 0"},
        {true, 4, false, true, "DecidoImpr 2 0"},
        {true, 1, true, true, "DecidoImpr 3 1"},
        {false, 6, false, true, ""},
        {true, 6, false, false, ""},
    };
    for (const Caso& c : casos) {
        CfgPlataformas()[0].RegistrarYa = c.registrarYa;
        CfgPlataformas()[0].UsadaPara = c.usada;
        dialogos.preguntas.clear();
        ASSERT_TRUE(n().SeleccionarPlataforma(0, c.salida));
        n().Pantalla.setTexto(Campo::Matri, c.datos ? QStringLiteral("1234-BCD") : QString());
        n().RegistroAutomatico();
        EXPECT_EQ(dialogos.preguntas, c.pregunta.isEmpty() ? QStringList() : QStringList{c.pregunta})
            << c.registrarYa << int(c.usada) << c.salida;
        if (!c.pregunta.isEmpty()) {
            EXPECT_NE(n().OperacionEnCurso, 0);
        }
        if (n().PlataformaEnOperacion >= 0) n().LiberarOperacion();
    }
    EXPECT_EQ(nivel(), 0);
}

} // namespace
