/*
 * Follows an entry weighing from the screen, or from a memorised vehicle, to its TRANSITO row.
 * PrepararEntrada and PrepararEntradaVehiculo insert a row to obtain the transit number and fill
 * the shared buffer, n().PesadaActual; GrabarTransito then writes that buffer into the row and
 * empties it. The tests therefore inspect the buffer between the two calls and the row after the
 * second. Others break one of the steps and check what is left in the table, the buffer and the
 * messages. The last test covers CampoTicketEntrada by itself, without the database.
 */
#include "operation/registroentrada.h"

#include "startup/serviciomensajes.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class RegistroEntradaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        // Built on n(), so the base fixture has to be set up first.
        registro = std::make_unique<RegistroEntrada>(n());
    }
    void TearDown() override {
        // Goes before the base teardown, the reverse of the setup order, so the recorder is gone
        // before the state it was built on.
        registro.reset();
        OperacionPrueba::TearDown();
    }

    BuffPes& b() { return n().PesadaActual; }
    void poner(Campo c, const QString& texto) { n().Pantalla.setTexto(c, texto); }
    // Reads one transit by its number. An unknown number gives a recordset at Eof, so a test that
    // is unsure of the row checks Eof before reading values.
    dao::Recordset fila(int32_t id) {
        return db.OpenRecordset(QStringLiteral("SELECT * FROM TRANSITO WHERE IDENTI = ?"),
                                dao::dbOpenSnapshot, {Variant(id)});
    }
    qint64 transitos() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSITO")); }
    static QString fecha(const Variant& v) {
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Entrada as the settings file holds it now.
    static int32_t entradaEnFichero() {
        // Defaults are put back first so that the value returned comes from the file and not from
        // what the test left in memory. This overwrites General(), so call it once the test no
        // longer needs its own settings.
        ConfiguracionPorDefecto();
        bool ok = false;
        LeerGeneral(ok);
        EXPECT_TRUE(ok);
        return General().Entrada;
    }
    // Samples the number, platform, weight, customer and plate fields, not the whole buffer. Both
    // halves of a field count: the status must be 0 and the value empty.
    bool bufferVacio() {
        const BuffPes& x = b();
        return x.stid == 0 && x.IDent.isEmpty() && x.stnb == 0 && x.stta == 0 && x.Tara.isEmpty() &&
               x.Bruto.isEmpty() && x.stcl == 0 && x.cdCli.isEmpty() && x.Matri.isEmpty() && !x.entradatara;
    }
    // A VEHICU row; unset columns stay Null.
    dao::Recordset vehiculo(const QString& codigo, const trebuc::VariantList& valores = {},
                            const QStringList& columnas = {}) {
        // Names, marks and values grow in step, so columnas and valores must have the same length
        // and order. With {"CODCLI"} the columns become "CODVEH, MATRIC, TARA, CODCLI" and the
        // marks "?, ?, ?, ?".
        QString cols = QStringLiteral("CODVEH, MATRIC, TARA");
        QString marcas = QStringLiteral("?, ?, ?");
        for (const QString& c : columnas) {
            cols += QStringLiteral(", ") + c;
            marcas += QStringLiteral(", ?");
        }
        trebuc::VariantList todos{Variant(codigo), Variant("1234BCD"), Variant(9800.0)};
        todos += valores;
        db.Execute(QStringLiteral("INSERT INTO VEHICU (%1) VALUES (%2)").arg(cols, marcas), todos);
        // Handed back open on the new row, because PrepararEntradaVehiculo takes the recordset and
        // not a vehicle code.
        return db.OpenRecordset(QStringLiteral("SELECT * FROM VEHICU WHERE CODVEH = ?"), dao::dbOpenDynaset,
                                {Variant(codigo)});
    }
    void cliente(int32_t codigo, const QString& nombre) {
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(codigo), Variant(nombre)});
    }

    std::unique_ptr<RegistroEntrada> registro;
};

TEST_F(RegistroEntradaTest, AnEntryAsTareBecomesAWholeTransitRow) {
    // The last number used, not the next one: the entry below gets 42, and 42 is what the settings
    // file must hold at the end.
    General().Entrada = 41;
    General().UsoCliente = 7;
    General().Valorar = 0;
    // 61000 ms is one minute and one second, which is what puts 08:01:01 in HOR_ENT.
    clock.advance(61000);
    empezar(TipoOperacion::EntradaTara);
    poner(Campo::Pes, "12340");
    poner(Campo::cdCli, "37");
    poner(Campo::LbCli, "ACME");

    ASSERT_TRUE(registro->PrepararEntrada(true, b()));
    // The screen text arrives as a double. Only the tare is filled, with status 7; the gross stays
    // empty with status 5.
    EXPECT_EQ(b().Tara, Variant(12340.0));
    EXPECT_EQ(b().stta, 7);
    EXPECT_TRUE(b().Bruto.isEmpty());
    EXPECT_EQ(b().stbr, 5);
    ASSERT_TRUE(registro->GrabarTransito(b()));
    EXPECT_TRUE(bufferVacio());
    EXPECT_EQ(mensajes.count(), 0);

    ASSERT_EQ(transitos(), 1);
    dao::Recordset r = fila(42);
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Value("NUMBAS").toLong(), 1);
    EXPECT_TRUE(r.Value("estara").toBool());
    EXPECT_EQ(r.Value("PES_ENT").toDouble(), 12340);
    EXPECT_EQ(r.Value("PE_ST").toLong(), 7);
    EXPECT_TRUE(r.Value("BtoEnt").isNull());
    EXPECT_EQ(r.Value("CODCLI").toLong(), 37);
    EXPECT_EQ(r.Value("NOMCLI").toString(), "ACME");
    EXPECT_EQ(r.Value("CLI_ST").toLong(), 7);
    // Boxes left blank on the screen are stored as Null, not as empty text.
    EXPECT_TRUE(r.Value("CODVEH").isNull());
    EXPECT_TRUE(r.Value("CODPRV").isNull());
    EXPECT_TRUE(r.Value("NOMPRV").isNull());
    EXPECT_TRUE(r.Value("MATRIC").isNull());
    EXPECT_TRUE(r.Value("fMATRI").isNull());
    EXPECT_EQ(r.Value("MAT_ST").toLong(), 0);
    EXPECT_EQ(r.Value("NETOFINAL").toDouble(), 0);
    // Checked apart from the value: with no dosing target the column holds a real 0, unlike the
    // blank fields above.
    EXPECT_FALSE(r.Value("NETOFINAL").isNull());
    // The day and the time are kept in two columns: FCH_ENT has the date at midnight, HOR_ENT the
    // date with its time.
    EXPECT_EQ(fecha(r.Value("FCH_ENT")), "2026-01-15 00:00:00");
    EXPECT_EQ(fecha(r.Value("HOR_ENT")), "2026-01-15 08:01:01");
    for (const char* c : {"NBA_ST", "VEH_ST", "FE_ST", "HE_ST"})
        EXPECT_EQ(r.Value(c).toLong(), 7) << c;
    // The auxiliaries are numbered from 1 to 6. Only the low three bits of the setting reach the
    // row, so a setting of 135 would be stored as 7.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(r.Value(QStringLiteral("AX%1_ST").arg(i)).toLong(), General().UsoAuxiliar[size_t(i)] & 7)
            << i;
    r.Close();
    // Confirming comes before finishing; the count below shows that finishing does not take a
    // confirmed row away.
    n().ConfirmarOperacion();
    n().TerminarOperacion();
    EXPECT_EQ(transitos(), 1);
    EXPECT_EQ(entradaEnFichero(), 42);
}

TEST_F(RegistroEntradaTest, ALoadedEntryStoresTheGrossAsEntryWeight) {
    n().PlataformaEnOperacion = 1;
    poner(Campo::Pes, "23450");
    ASSERT_TRUE(registro->PrepararEntrada(false, b()));
    // The number has to be taken now, because GrabarTransito empties the buffer and the row could
    // not be found afterwards.
    const int32_t id = b().IDent.toLong();
    EXPECT_EQ(b().Bruto, Variant(23450.0));
    EXPECT_EQ(b().stbr, 7);
    EXPECT_TRUE(b().Tara.isEmpty());
    EXPECT_EQ(b().stta, 5);
    EXPECT_FALSE(b().entradatara);
    // An entry from the screen leaves this Null, while one from a memorised vehicle sets it to 0
    // or 1.
    EXPECT_TRUE(b().invertir.isNull());
    EXPECT_TRUE(b().Hor_S.isEmpty());
    EXPECT_EQ(b().sths, 5);
    ASSERT_TRUE(registro->GrabarTransito(b()));
    dao::Recordset r = fila(id);
    // The row counts platforms from 1: platform 1 in operation gives 2, and the -1 used for a
    // memorised tare gives 0.
    EXPECT_EQ(r.Value("NUMBAS").toLong(), 2);
    EXPECT_FALSE(r.Value("estara").toBool());
    EXPECT_EQ(r.Value("PES_ENT").toDouble(), 23450);
    EXPECT_EQ(r.Value("PE_ST").toLong(), 7);
}

TEST_F(RegistroEntradaTest, StatusesFollowTheSettings) {
    // Each case changes one thing in ajustar, after the defaults and the screen texts are in
    // place, and comprobar looks at the buffer that the preparation filled.
    struct Caso {
        const char* nombre;
        std::function<void()> ajustar;
        std::function<void(const BuffPes&)> comprobar;
    };
    const Caso casos[] = {
        {"numbered at entry", [] { General().AsignarEnEntrada = true; },
         [](const BuffPes& x) {
             EXPECT_EQ(x.NmPes, x.IDent);
             EXPECT_EQ(x.stnp, 7);
         }},
        {"numbered at exit", [] { General().AsignarEnEntrada = false; },
         [](const BuffPes& x) {
             // A number left for the exit is a 16-bit zero, not an empty value.
             EXPECT_EQ(x.NmPes, Variant(int16_t(0)));
             EXPECT_EQ(x.stnp, 5);
         }},
        {"no valuation", [] { General().Valorar = 0; },
         [](const BuffPes& x) {
             EXPECT_EQ(x.stpe + x.stie + x.stdc + x.st2e, 0);
             EXPECT_TRUE(x.Pre_E.isEmpty());
         }},
        {"valuation 3", [] { General().Valorar = 3; },
         [](const BuffPes& x) {
             // Price and discount take the Valorar value itself, while the two amounts, stie and
             // st2e, get 5. With Valorar at 0 all four are 0.
             EXPECT_EQ(x.stpe, 3);
             EXPECT_EQ(x.stdc, 3);
             EXPECT_EQ(x.stie, 5);
             EXPECT_EQ(x.st2e, 5);
         }},
        {"shrinkage never on the entry ticket", [] { General().Rendimiento = 7; },
         [](const BuffPes& x) { EXPECT_EQ(x.stre, 5); }},
        {"product not in use", [] { General().UsoProducto = 0; },
         [](const BuffPes& x) {
             EXPECT_EQ(x.stpd, 0);
             EXPECT_TRUE(x.CdPrd.isEmpty());
             EXPECT_TRUE(x.NmPrd.isEmpty());
         }},
        {"customer without a name", [this] { poner(Campo::LbCli, ""); },
         [](const BuffPes& x) {
             // The status still comes from the setting, but a code without its name is dropped:
             // the 37 on the screen does not reach the buffer.
             EXPECT_EQ(x.stcl, 7);
             EXPECT_TRUE(x.cdCli.isEmpty());
             EXPECT_TRUE(x.NmCli.isEmpty());
         }},
        {"nets", [] {},
         [](const BuffPes& x) {
             EXPECT_EQ(x.stn1, 5);
             EXPECT_EQ(x.stn2, 4);
             EXPECT_EQ(x.stid, 7);
             EXPECT_EQ(x.stfe, 7);
             EXPECT_EQ(x.sthe, 7);
             EXPECT_EQ(x.stvh, 7);
             EXPECT_EQ(x.CdPrd, Variant(5.0));
             EXPECT_EQ(x.NmPrd, Variant("Trigo"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Settings and screen texts are put back in every round, since a case may change either
        // and would otherwise affect the ones after it.
        ConfiguracionPorDefecto();
        poner(Campo::cdCli, "37");
        poner(Campo::LbCli, "ACME");
        poner(Campo::CdPrd, "5");
        poner(Campo::LbPrd, "Trigo");
        c.ajustar();
        // Nothing is saved in this loop, so the buffer of the previous round has to be emptied by
        // hand.
        n().VaciarBuffer();
        ASSERT_TRUE(registro->PrepararEntrada(true, b()));
        c.comprobar(b());
    }
}

TEST_F(RegistroEntradaTest, PlatesAreStoredCompactAndRefusedOnesLeftEmpty) {
    // The first three fields are the setting and the two screen boxes. Then come the expected
    // plate status and the MATRIC, REMOLQ and fMATRI columns.
    struct Caso {
        bool normalizar;
        QString matri, remolque;
        int estado;
        Variant matricula, remolqueFila, normalizada;
    };
    const Variant nulo = Variant::null();
    // With normalising on, "1234 bcd" is stored as "1234BCD" and formatted as "1234-BCD", while
    // "ABCDEFG" is refused and leaves Null with status 0. A refused trailer does not affect the
    // plate. With normalising off, "ABCDEFG" is kept as typed in both plate columns.
    const Caso casos[] = {
        {true, "1234 bcd", "", 7, Variant("1234BCD"), nulo, Variant("1234-BCD")},
        {true, "", "R-1234-BB", 0, nulo, Variant("R1234BB"), nulo},
        {true, "ABCDEFG", "", 0, nulo, nulo, nulo},
        {true, "1234BCD", "ABCDEFG", 7, Variant("1234BCD"), nulo, Variant("1234-BCD")},
        {false, "ABCDEFG", "", 7, Variant("ABCDEFG"), nulo, Variant("ABCDEFG")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.matri + " / " + c.remolque).toStdString());
        General().NormalizarMatriculas = c.normalizar;
        poner(Campo::Matri, c.matri);
        poner(Campo::txRemq, c.remolque);
        ASSERT_TRUE(registro->PrepararEntrada(true, b()));
        const int32_t id = b().IDent.toLong();
        EXPECT_EQ(b().stma, c.estado);
        // A refused plate is empty in the buffer and Null in the row; the entry itself still goes
        // ahead.
        EXPECT_EQ(b().Matri.isEmpty(), c.matricula.isNull());
        ASSERT_TRUE(registro->GrabarTransito(b()));
        dao::Recordset r = fila(id);
        EXPECT_EQ(r.Value("MATRIC"), c.matricula);
        EXPECT_EQ(r.Value("REMOLQ"), c.remolqueFila);
        EXPECT_EQ(r.Value("fMATRI"), c.normalizada);
        EXPECT_EQ(r.Value("MAT_ST").toLong(), c.estado);
    }
}

TEST_F(RegistroEntradaTest, CodeBoxesAreReadFromTheirStartAndTheDosingTargetAsANumber) {
    // The number at the start of the text counts and the rest is ignored: "12abc" gives 12. Text
    // without a leading number gives a code of 0, not an empty one.
    const struct {
        const char* texto;
        double codigo;
    } codigos[] = {{"37", 37}, {"12abc", 12}, {"1.5", 1.5}, {"abc", 0}};
    General().UsoAuxiliar[3] = 7;
    for (const auto& c : codigos) {
        SCOPED_TRACE(c.texto);
        poner(Campo::cdCli, c.texto);
        poner(Campo::LbCli, "ACME");
        poner(DatosPantalla::txAux(3), c.texto);
        poner(DatosPantalla::lbAux(3), "Norte");
        ASSERT_TRUE(registro->PrepararEntrada(true, b()));
        EXPECT_EQ(b().cdCli, Variant(c.codigo));
        EXPECT_EQ(b().CdAux(3), Variant(c.codigo));
        EXPECT_EQ(b().NmAux(3), Variant("Norte"));
        n().VaciarBuffer();
    }
    // Text that is no number and an empty box both give 0, and the row stores that 0, not Null.
    for (const auto& [texto, neto] : {std::pair{"abc", 0.0}, std::pair{"1500", 1500.0}, std::pair{"", 0.0}}) {
        poner(Campo::DosfNeto, texto);
        ASSERT_TRUE(registro->PrepararEntrada(true, b()));
        const int32_t id = b().IDent.toLong();
        EXPECT_EQ(b().NetoDosf, neto) << texto;
        ASSERT_TRUE(registro->GrabarTransito(b()));
        EXPECT_EQ(fila(id).Value("NETOFINAL"), Variant(neto)) << texto;
    }
}

TEST_F(RegistroEntradaTest, AMemorisedTareMakesAWithdrawableTransit) {
    General().UsoCliente = 7;
    dao::Recordset v = vehiculo("V1");
    // With no platform in operation the weight cannot come from a scale: the 9800 is the TARA that
    // vehiculo() writes.
    ASSERT_EQ(n().PlataformaEnOperacion, -1);
    ASSERT_TRUE(registro->PrepararEntradaVehiculo(v, b()));
    const int32_t id = b().IDent.toLong();
    EXPECT_EQ(b().Tara, Variant(9800.0));
    EXPECT_EQ(b().stta, 7);
    EXPECT_TRUE(b().Bruto.isEmpty());
    EXPECT_EQ(b().stbr, 5);
    EXPECT_TRUE(b().entradatara);
    // The vehicle row leaves BtoEnt Null, yet both the buffer and the transit get a definite 0.
    EXPECT_EQ(b().invertir, Variant(int16_t(0)));
    EXPECT_EQ(b().NetoDosf, 0);
    EXPECT_EQ(b().NmBas, Variant(int16_t(0)));
    EXPECT_EQ(b().idVeh, Variant("V1"));
    // The customer is in use, hence status 7, but this vehicle has no CODCLI, so the code stays
    // empty.
    EXPECT_TRUE(b().cdCli.isEmpty());
    EXPECT_EQ(b().stcl, 7);
    ASSERT_TRUE(registro->GrabarTransito(b()));
    dao::Recordset r = fila(id);
    EXPECT_EQ(r.Value("PES_ENT").toDouble(), 9800);
    EXPECT_EQ(r.Value("PE_ST").toLong(), 7);
    EXPECT_EQ(r.Value("BtoEnt"), Variant(int16_t(0)));
    EXPECT_EQ(r.Value("CODVEH"), Variant("V1"));
    EXPECT_EQ(r.Value("MATRIC"), Variant("1234BCD"));
    EXPECT_EQ(r.Value("NUMBAS").toLong(), 0);
    r.Close();
    // Takes no number: it works on the transit the store remembers, and can still remove it after
    // GrabarTransito has written it.
    n().Almacen.RetiradaTransito();
    EXPECT_EQ(transitos(), 0);
}

TEST_F(RegistroEntradaTest, AMemorisedVehiclesCodesKeepTheirValueAndTakeTheMasterName) {
    cliente(37, "ACME");
    // codcli, btoEnt and netoFinal go into the VEHICU row; the fields after them are what the
    // buffer must hold.
    struct Caso {
        const char* codveh;
        Variant codcli, btoEnt, netoFinal;
        Variant codigo, nombre;
        int16_t invertir;
        double neto;
    };
    const Variant vacio;
    // Only 37 has a CLIENTE row. Code 99 is kept without a name, while 0 and -3 count as no
    // customer. A Null BtoEnt gives 0, as false does, and a Null NETOFINAL gives a target of 0.
    const Caso casos[] = {
        {"A", Variant(37), Variant(true), Variant(1200.0), Variant(37), Variant("ACME"), 1, 1200},
        {"B", Variant(99), Variant(false), Variant::null(), Variant(99), vacio, 0, 0},
        {"C", Variant(0), Variant::null(), Variant(0.0), vacio, vacio, 0, 0},
        {"D", Variant(-3), Variant::null(), Variant::null(), vacio, vacio, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codveh);
        dao::Recordset v =
            vehiculo(c.codveh, {c.codcli, c.btoEnt, c.netoFinal}, {"CODCLI", "BtoEnt", "NETOFINAL"});
        ASSERT_TRUE(registro->PrepararEntradaVehiculo(v, b()));
        EXPECT_EQ(b().cdCli.toDouble(), c.codigo.toDouble());
        // Checked beside the number so that a missing code cannot pass for a code of 0.
        EXPECT_EQ(b().cdCli.isEmpty(), c.codigo.isEmpty());
        EXPECT_EQ(b().NmCli, c.nombre);
        EXPECT_EQ(b().invertir, Variant(c.invertir));
        EXPECT_EQ(b().NetoDosf, c.neto);
        // These entries are prepared but not saved, so the row inserted for each number is
        // withdrawn here; the count after the loop proves that none stayed behind.
        n().Almacen.RetiradaTransito();
        n().VaciarBuffer();
    }
    EXPECT_EQ(transitos(), 0);
}

TEST_F(RegistroEntradaTest, ARefusedNumberLeavesOnlyTheTransitStatus) {
    // Makes every insert into TRANSITO fail, so the preparation is stopped at the point where it
    // asks for its number.
    db.Execute(
        "CREATE TRIGGER sinNumero BEFORE INSERT ON TRANSITO BEGIN SELECT RAISE(ABORT, 'cerrado'); END");
    poner(Campo::Pes, "12340");
    dao::Recordset v = vehiculo("V1");
    for (bool deVehiculo : {false, true}) {
        SCOPED_TRACE(deVehiculo);
        mensajes.clear();
        n().VaciarBuffer();
        EXPECT_FALSE(deVehiculo ? registro->PrepararEntradaVehiculo(v, b())
                                : registro->PrepararEntrada(true, b()));
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_FALSE(mensajes.last().texto.isEmpty());
        EXPECT_EQ(mensajes.last().botones, Variant(BotonesMensaje::Stop));
        EXPECT_EQ(mensajes.last().titulo, Variant(" "));
        // This status is set before the number is requested. The fields that follow are untouched:
        // the tare is empty although the screen or the vehicle supplies one.
        EXPECT_EQ(b().stid, 7);
        EXPECT_TRUE(b().IDent.isEmpty());
        EXPECT_EQ(b().stnb, 0);
        EXPECT_TRUE(b().Tara.isEmpty());
        EXPECT_EQ(transitos(), 0);
    }
}

TEST_F(RegistroEntradaTest, WithNoRememberedTransitNothingIsWritten) {
    // The buffer is filled by hand, without a preparation. A number in the buffer is not enough:
    // the store must remember a transit of its own.
    b().stid = 7;
    b().IDent = Variant(int32_t(5));
    b().Tara = Variant(100.0);
    for (int16_t peticion : {0, 1}) {
        mensajes.clear();
        n().PeticionExterna = peticion;
        EXPECT_FALSE(registro->GrabarTransito(b()));
        // An operator's entry, request 0, shows the failure; an outside request gets only the
        // false result.
        EXPECT_EQ(mensajes.count(), peticion == 0 ? 1 : 0);
        if (peticion == 0) {
            EXPECT_EQ(mensajes.last().texto, "AlgoVaMal");
            EXPECT_EQ(mensajes.last().botones, Variant(BotonesMensaje::Stop));
        }
        // The buffer is kept here, unlike after a save that the database refuses.
        EXPECT_EQ(b().IDent, Variant(int32_t(5)));
        EXPECT_EQ(b().Tara, Variant(100.0));
    }
    n().PeticionExterna = 0;
}

TEST_F(RegistroEntradaTest, ARefusedSaveLeavesNoRowAndAnEmptyBuffer) {
    db.Execute("CREATE UNIQUE INDEX MatriculaUnica ON TRANSITO (MATRIC)");
    // This row is the plate to collide with, and also the single row that must remain after each
    // failed save.
    db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC) VALUES (500, '1234BCD')");
    // Keeps the numbers handed out over the six rounds well below the 500 of the seeded row.
    General().Entrada = 10;
    struct Caso {
        const char* nombre;
        std::function<void()> antes;   // on the screen before the entry
        std::function<void()> despues; // between the entry and the save
        QString texto;                 // "" any text but 28
    };
    const QString largo(300, QChar('x'));
    const auto nada = [] {};
    // Each case passes the preparation and fails in the save. "1234-BCD" is compacted to "1234BCD"
    // and meets the unique index; the 300-character name does not fit its column; the last case
    // deletes the new row before it can be written.
    const Caso casos[] = {
        {"duplicate plate", [this] { poner(Campo::Matri, "1234-BCD"); }, nada, Literal::ObtenerTexto(28)},
        {"name too long",
         [this, largo] {
             poner(Campo::cdCli, "37");
             poner(Campo::LbCli, largo);
         },
         nada, QString()},
        {"row gone", nada, [this] { db.Execute("DELETE FROM TRANSITO WHERE IDENTI <> 500"); }, QString()},
    };
    // An empty text means "any text but 28" in the table above, so an empty text 28 would turn the
    // duplicate case into the wrong check.
    ASSERT_FALSE(Literal::ObtenerTexto(28).isEmpty());
    for (const Caso& c : casos) {
        for (int16_t peticion : {0, 3}) {
            SCOPED_TRACE(std::string(c.nombre) + (peticion ? " outside" : ""));
            mensajes.clear();
            // Clears what the previous round left before the case fills its own boxes; a plate
            // left over would make another case fail for the wrong reason.
            n().LimpiarDatos();
            c.antes();
            ASSERT_TRUE(registro->PrepararEntrada(true, b()));
            c.despues();
            // Set only around the save, so that the preparation runs the same way in both rounds.
            n().PeticionExterna = peticion;
            EXPECT_FALSE(registro->GrabarTransito(b()));
            n().PeticionExterna = 0;
            EXPECT_TRUE(bufferVacio());
            // Only the seeded row is left: the failed save also withdrew the row inserted for its
            // number.
            EXPECT_EQ(transitos(), 1);
            if (peticion) {
                EXPECT_EQ(mensajes.count(), 0);
                continue;
            }
            ASSERT_EQ(mensajes.count(), 1);
            EXPECT_EQ(mensajes.last().botones, Variant(BotonesMensaje::Stop));
            EXPECT_EQ(mensajes.last().titulo, Variant(" "));
            if (c.texto.isEmpty()) {
                EXPECT_FALSE(mensajes.last().texto.isEmpty());
                EXPECT_NE(mensajes.last().texto, Literal::ObtenerTexto(28));
            } else {
                EXPECT_EQ(mensajes.last().texto, c.texto);
            }
        }
    }
}

TEST(CampoTicketEntradaTest, OnlyAFieldTheEntryTicketCarriesIsMarked) {
    // Status 5 empties the field. With 7 or 2 the value is copied and 128 is added to the status:
    // 7 becomes 135 and 2 becomes 130. A status already at 135 stays there. An empty value leaves
    // the status unmarked, but Null and empty text count as values.
    const struct {
        uint8_t estado;
        Variant valor, campo;
        uint8_t despues;
    } casos[] = {
        {5, Variant(12.0), Variant(), 5},           {7, Variant(), Variant(), 7},
        {7, Variant(12.0), Variant(12.0), 135},     {135, Variant("A"), Variant("A"), 135},
        {7, Variant::null(), Variant::null(), 135}, {2, Variant(""), Variant(""), 130},
    };
    for (const auto& c : casos) {
        // Starts with a value so that the cases expecting an empty field prove it was cleared.
        Variant campo("previo");
        uint8_t estado = c.estado;
        CampoTicketEntrada(campo, estado, c.valor);
        EXPECT_EQ(campo, c.campo) << int(c.estado);
        // The type is compared too, so that empty, Null and an empty text are told apart.
        EXPECT_EQ(campo.type(), c.campo.type()) << int(c.estado);
        EXPECT_EQ(estado, c.despues) << int(c.estado);
    }
}

} // namespace
