// Every state of the TRF1's dialogue met by each thing that happens at a station nobody
// watches, under the real operating screen with the S400 beside it: the vehicle leaving, the
// card taken out, the keypad's escape, an outside ESCAPE, plate or vehicle, the terminal switched
// off and on, the indicator silent, the ticket printer failing, a card for a kind the terminal
// may not run. Whatever happened, once the driver has gone the terminal rests within a bounded
// time with nothing held for it, and the next card weighs its vehicle.
#include "trf1pantallapty.h"

#include <functional>

namespace {

// The values index the name table in nombre, so the two must keep the same order. A new state also
// needs a case in llevar and an entry in the Values list at the end, without which it is not
// tested.
enum class Estado {
    Reposo,
    Insuficiente,
    EsperaTarjeta,
    Error,
    Interrumpido,
    Registrando,
    Completado,
    Teclado,
    DatosInvalidos,
};
// Bound in the same way to its own name table, to aplicar and to the second Values list.
enum class Evento {
    SeVaElVehiculo,
    SacaLaTarjeta,
    EscTeclado,
    EscapeFuera,
    MatriculaFuera,
    VehiculoFuera,
    Apagado,
    IndicadorMudo,
    ImpresoraFalla,
    TipoNoPermitido,
};

// The enum's number picks the text: Interrumpido is 4 and takes the fifth entry. The result
// becomes part of a test name, so an entry may hold only letters, digits and underscores.
const char* nombre(Estado e) {
    static const char* const n[] = {"Reposo",      "Insuficiente", "EsperaTarjeta", "Error",         "Interrumpido",
                                    "Registrando", "Completado",   "Teclado",       "DatosInvalidos"};
    return n[static_cast<int>(e)];
}
const char* nombre(Evento e) {
    static const char* const n[] = {"SeVaElVehiculo", "SacaLaTarjeta", "EscTeclado",    "EscapeFuera",
                                    "MatriculaFuera", "VehiculoFuera", "Apagado",       "IndicadorMudo",
                                    "ImpresoraFalla", "TipoNoPermitido"};
    return n[static_cast<int>(e)];
}

// Each test instance takes one pair: llevar brings the dialogue to the state, aplicar makes the
// event happen there, and the test body then checks the recovery, which is the same for all pairs.
class TRF1EstadosPty : public TRF1PantallaPty, public ::testing::WithParamInterface<std::tuple<Estado, Evento>> {
protected:
    // Measured on the program's clock, from the moment the driver goes until the terminal rests
    // and the platform is let go.
    static constexpr qint64 kPlazoReposoMs = 60000;

    void SetUp() override {
        TRF1PantallaPty::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the setup would go on over a half-built station.
        if (HasFatalFailure()) return;
        CfgIndicadores()[1].Desatendido = 1; // entries only: an exit is a kind it may not run
        General().TiempoEstablidad = 10;
        General().TiempoImprimir = 10;
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        // 0043 has an open transit, so its card asks for an exit. 0044 has none and is kept for
        // the closing weighing, because 0042 may already have been weighed in by llevar.
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0043', '5678XYZ', '5678-XYZ')");
        db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC, CODVEH, PES_ENT, NUMBAS) "
                   "VALUES (900, '5678XYZ', '0043', 30000, 1)");
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0044', '9999ABC', '9999-ABC')");
        db.Close();
    }
    // The reference is valid only once arrancar has checked that indicator 1 really is a WifTRF1.
    WifTRF1& terminalTRF1() { return *dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get()); }
    // What the screen and the platform hold, for a failure's message.
    std::string sostenido() {
        Plataforma* pl = op->ObjetoPlataforma(0);
        return QStringLiteral("platform %1 (state %2), request %3, operation %4, phase %5, dialogue %6: %7")
            .arg(n().PlataformaEnOperacion)
            .arg(pl ? pl->Estado() : -1)
            .arg(n().PeticionExterna)
            .arg(n().OperacionEnCurso)
            .arg(n().FaseOperacion)
            .arg(terminalTRF1().EstadoDialogo())
            .arg(vistas())
            .toStdString();
    }
    // Follows the driver's own dialogue state instead of the lines on the display.
    bool enEstado(int16_t e) {
        return hasta([&] { return terminalTRF1().EstadoDialogo() == e; });
    }
    // The script is changed with the peer stopped. The weight can stay the same as before, so that
    // only its stability changes.
    void inestable(qint32 kg) {
        pty.peer().stop();
        pty.peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), kg, false));
        pty.peer().start();
    }
    // Virtual time passes with the bytes.
    void esperar(qint64 ms) {
        const qint64 fin = clock.nowMs() + ms;
        ASSERT_TRUE(hasta([&] { return clock.nowMs() >= fin; }));
    }

    // Starts from the rest that arrancar leaves, and leaves vehicle and card in place for the
    // event to act on. A failed ASSERT ends only this function, so the caller must look at
    // HasFatalFailure afterwards.
    void llevar(Estado e) {
        switch (e) {
        case Estado::Reposo:
            break;
        case Estado::Insuficiente:
            pesar(100);
            ASSERT_TRUE(enEstado(DialogoTRF1::Insuficiente));
            break;
        case Estado::EsperaTarjeta:
            pesar(1520);
            ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
            break;
        case Estado::Error:
            pesar(1520);
            ASSERT_TRUE(enEstado(DialogoTRF1::EsperaTarjeta));
            // 9999 is not the code of any vehicle here: the plate 9999ABC belongs to code 0044.
            trf1.state().card = "9999"; // no such vehicle
            ASSERT_TRUE(muestra("ERROR", "DATOS NO VALIDOS")) << qPrintable(vistas());
            break;
        case Estado::Interrumpido:
            hastaElTeclado(1520);
            ASSERT_TRUE(op->LinkExecute(QStringLiteral("ESCAPE")));
            ASSERT_TRUE(enEstado(DialogoTRF1::Interrumpido));
            break;
        case Estado::Registrando:
            hastaElTeclado(1520);
            // This has to come before the product is keyed: with a stable weight the entry could
            // run on to its end, as in Completado, and Registrando might never be seen.
            inestable(1520); // the weighing waits for a stable weight
            trf1.state().keys = "7\r";
            ASSERT_TRUE(enEstado(DialogoTRF1::Registrando));
            break;
        case Estado::Completado:
            hastaElTeclado(1520);
            trf1.state().keys = "7\r";
            ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
            break;
        case Estado::Teclado:
            hastaElTeclado(1520);
            break;
        case Estado::DatosInvalidos:
            hastaElTeclado(1520);
            // Product 99 is not in PRODUC, so the code is refused while the card and the vehicle
            // stay.
            trf1.state().keys = "99\r";
            ASSERT_TRUE(enEstado(DialogoTRF1::DatosInvalidos));
            break;
        }
    }

    // Nothing is asserted about the event's own effect, since in some states it changes nothing:
    // at Reposo, for instance, there is no card to take out.
    void aplicar(Evento e) {
        switch (e) {
        case Evento::SeVaElVehiculo:
            pesar(0);
            break;
        case Evento::SacaLaTarjeta:
            trf1.state().card.clear();
            break;
        case Evento::EscTeclado:
            // One byte of value 27, the ASCII escape.
            trf1.state().keys = QByteArray(1, 27);
            break;
        case Evento::EscapeFuera:
            // The answer is ignored here, unlike in llevar, because whether the request is
            // accepted may depend on the state it meets.
            op->LinkExecute(QStringLiteral("ESCAPE"));
            break;
        case Evento::MatriculaFuera:
            op->LinkExecute(QStringLiteral("MATRICULA 1234BCD"));
            break;
        case Evento::VehiculoFuera:
            op->LinkExecute(QStringLiteral("VEHICULO 0042"));
            break;
        case Evento::Apagado:
            trf1.power(false);
            esperar(10000);
            trf1.power(true);
            break;
        case Evento::IndicadorMudo:
            pty.peer().stop();
            esperar(10000);
            pty.peer().start();
            break;
        case Evento::ImpresoraFalla:
            // Stays so until the test body gives the paper back, so it also meets a ticket that
            // starts during the wait after the event.
            trf1.state().paperOk = false;
            break;
        case Evento::TipoNoPermitido:
            trf1.state().card = "0043"; // in transit: an exit
            break;
        }
    }
};

TEST_P(TRF1EstadosPty, AfterTheDriverHasGoneTheTerminalRestsAndTheNextCardWeighs) {
    const auto [estado, evento] = GetParam();
    arrancar();
    llevar(estado);
    // Without a return here the event would be applied in some other state than the one the test
    // is named after.
    if (HasFatalFailure()) return;
    aplicar(evento);
    // Gives the event time to work before the lines below undo it; otherwise the paper, for
    // example, would be back at once.
    esperar(3000);

    // the driver goes away; the devices are as before
    const qint64 desde = clock.nowMs();
    // Everything an event may have changed on the terminal is put back whichever event it was, so
    // one ending serves all pairs.
    trf1.state().card.clear();
    trf1.state().paperOk = true;
    trf1.power(true);
    pesar(0);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << sostenido();
    ASSERT_TRUE(libre()) << sostenido();
    // The time covers both waits above, for the rest lines and for the platform's release.
    EXPECT_LE(clock.nowMs() - desde, kPlazoReposoMs);
    EXPECT_EQ(nivel(), 0) << "no transaction open";

    // the next driver weighs in with nobody at the office
    pesar(2000);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(2000, true), "APROXIME TARJETA")) << qPrintable(vistas());
    trf1.state().card = "0044";
    ASSERT_TRUE(muestra(producto(), "")) << sostenido();
    trf1.state().keys = "7\r";
    ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << sostenido();
    // The plate is part of the condition because other rows may be there: the transit of 0043 from
    // SetUp, and that of 0042 when the state was Completado.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '9999ABC' AND PES_ENT = 2000 AND CODPRD = 7"),
              1);
    trf1.state().card.clear();
    pesar(0);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(libre());
    EXPECT_EQ(nivel(), 0);
}

// Reposo with Apagado gives "Reposo_Apagado". Each pair must give a different name, as GoogleTest
// refuses duplicates.
std::string nombrePar(const ::testing::TestParamInfo<std::tuple<Estado, Evento>>& i) {
    return std::string(nombre(std::get<0>(i.param))) + "_" + nombre(std::get<1>(i.param));
}

// Nine states by ten events make 90 tests, each with its own fixture, so nothing held in the
// fixture passes from one pair to the next.
INSTANTIATE_TEST_SUITE_P(
    Pares, TRF1EstadosPty,
    ::testing::Combine(::testing::Values(Estado::Reposo, Estado::Insuficiente, Estado::EsperaTarjeta, Estado::Error,
                                         Estado::Interrumpido, Estado::Registrando, Estado::Completado,
                                         Estado::Teclado, Estado::DatosInvalidos),
                       ::testing::Values(Evento::SeVaElVehiculo, Evento::SacaLaTarjeta, Evento::EscTeclado,
                                         Evento::EscapeFuera, Evento::MatriculaFuera, Evento::VehiculoFuera,
                                         Evento::Apagado, Evento::IndicadorMudo, Evento::ImpresoraFalla,
                                         Evento::TipoNoPermitido)),
    nombrePar);

} // namespace
