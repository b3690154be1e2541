// Bilanciai EV22: formats C, B and A, the detection and extended steps, and the requests.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/ev22.h"
#include "startup/configcanales.h"

namespace {

using F = ev22::Formato;

// Format C: nine characters of weight, the unit, four status digits and a carriage return, 18
// characters in all.
QString formatoC(const char* peso = "000012340", const char* estado = "0200") {
    return s(peso) + s(" kg ") + s(estado) + s("\r");
}
// Format B: a dollar sign, the weight, a second nine-digit field, the unit and the status, 29
// characters with the carriage return.
QString formatoB(const char* peso = "000012340", const char* estado = "0200") {
    return s("$") + s(peso) + s("  000000000 kg") + s(estado) + s("\r");
}
// Format A: a dollar sign, one status digit and five of weight, with no unit.
QString formatoA(char digito = '0', const char* peso = "01234") {
    return s("$") + QChar(digito) + s(peso) + s("\r");
}

TEST(Ev22Tramas, TheWeightRequestCarriesTheAddressOnlyOnABusLine) {
    EXPECT_EQ(ev22::PeticionPeso(5, false), s("Xn\r"));
    EXPECT_EQ(ev22::PeticionPeso(5, true), s("Xn05\r"));
    EXPECT_EQ(ev22::PeticionPeso(12, true), s("Xn12\r"));
}

TEST(Ev22Tramas, FormatsAreTriedInTheOrderCBA) {
    // The status is read as hexadecimal bits: 0200 is stable, and 0600 in format B adds 0400,
    // negative; 0040 marks negative too. The flag does not change the weight, so 12340 with 0040
    // stays positive, while the minus sign in -00000120 gives both the flag and -120. In format A
    // 0 is stable and 1 is not.
    const struct {
        QString rx;
        F formato;
        const char* lectura;
    } casos[] = {
        {formatoC(), F::C, "visor e-- 12340"},
        {formatoC("000000000", "8200"), F::C, "visor e-z 0"},
        {formatoC("-00000120", "0000"), F::C, "visor -n- -120"},
        {formatoC(" 00012,34", "0000"), F::C, "visor --- 12.34"},
        {formatoC("000012340", "0040"), F::C, "visor -n- 12340"},
        {formatoC("000012340", "0x00"), F::C, "visor --- 12340"}, // not a hex digit reads as 0
        // begins with nine numeric characters and also holds a "$": still format C
        {s("000012340 $  0200\r"), F::C, "visor e-- 12340"},
        {formatoB(), F::B, "visor e-- 12340"},
        {formatoB("000012340", "0600"), F::B, "visor en- 12340"},
        {formatoB("000000000", "8200"), F::B, "visor e-z 0"},
        {formatoB("000012340", "0040"), F::B, "visor -n- 12340"},
        {s("xx") + formatoB(), F::B, "visor e-- 12340"},
        {formatoA('0'), F::A, "visor e-- 1234"},
        {formatoA('1'), F::A, "visor --- 1234"},
        {formatoA('3', "00000"), F::A, "visor -nz 0"},
    };
    for (const auto& c : casos) {
        LecturaPeso l;
        EXPECT_EQ(ev22::Reconocer(c.rx, l), c.formato) << qPrintable(c.rx);
        EXPECT_EQ(visor(l.Estable, l.Negativo, l.Cero, l.Peso), s(c.lectura)) << qPrintable(c.rx);
    }
}

TEST(Ev22Tramas, AnswersThatFitNoFormatGiveNoWeight) {
    // The first and third rows lose one status digit: format C is cut from 18 characters to 17,
    // format B from 29 to 28. Further rows fail on a letter in the weight, a digit too many, a
    // status that is not a digit, a misplaced sign or a doubled dollar sign.
    const QString casos[] = {
        formatoC().left(16) + s("\r"),
        s("00001234X kg 0200\r"),
        formatoB().left(27) + s("\r"),
        formatoB("0000A2340"),
        formatoA('0', "012345"),
        formatoA('x'),
        formatoA('0', "01-34"),
        s("$$001234\r"),
        s("OK\r"),
        s("??\r"),
        QString(),
        // what was left of a cut reply in front of a whole one is never read as digits of it
        s("00001") + formatoC(),
        s("0") + formatoC(),
    };
    for (const QString& rx : casos) {
        LecturaPeso l;
        EXPECT_EQ(ev22::Reconocer(rx, l), F::Ninguno) << qPrintable(rx);
    }
}

class Ev22 : public BancoDriver {
protected:
    // The line's use has to be set before crear makes the line. The record's wait of 700 differs
    // from the 500 of the brief listen, so the wait alone shows which one was queued.
    void arrancar(int16_t uso = 1, int16_t direccion = 5) {
        CfgCanales()[1].UsoCanal = uso;
        crear(registro(9, direccion, 700));
        d = dynamic_cast<ev22*>(driver.get());
        ASSERT_TRUE(d);
        driver->FreeRun(true);
    }
    // The next question: its text and wait.
    QString siguiente() const {
        // Only looks at the head of the queue, without answering it; a question with no text,
        // which just waits for what the indicator sends, shows as listen.
        const PreguntaVista* p = linea->cabeza(2);
        return p ? QStringLiteral("%1/%2").arg(p->texto.isEmpty() ? s("listen") : p->texto.trimmed()).arg(p->espera)
                 : s("none");
    }
    ev22* d = nullptr;
};

TEST_F(Ev22, TheWeightRequestFollowsTheKindOfLine) {
    const struct {
        int16_t uso;
        const char* peticion;
    } casos[] = {{0, "Xn05\r"}, {1, "Xn\r"}, {2, "Xn05\r"}, {3, "Xn\r"}};
    for (const auto& c : casos) {
        arrancar(c.uso);
        EXPECT_EQ(d->PeticionPeso(), s(c.peticion)) << c.uso;
        linea->responder2(QString(), CodigoResultado::SinRespuesta);
        EXPECT_EQ(linea->cabeza(2)->texto, s(c.peticion));
        // Ends this driver so that the next round gets a new one on a line of another use: after
        // the release one more answer is needed, since a polling driver finishes only when its
        // outstanding question comes back.
        driver.reset();
        reserva->LiberarIndicador(0);
        linea->responder2(QString(), CodigoResultado::SinRespuesta);
        reserva->RecogerDispositivosZombi();
    }
}

TEST_F(Ev22, DetectionStepFollowsItsTable) {
    struct Paso {
        QString rx;
        int16_t res;
        const char* siguiente;
        ev22::Paso paso;
        QStringList informes;
    };
    arrancar();
    EXPECT_EQ(siguiente(), s("listen/500"));
    // The rows run on one driver, each from where the last left it. Result 6 leads to a request,
    // format C keeps the requests going, and format A only listens, now for 700. Format B comes
    // last because it leaves detection for the extended step.
    const Paso pasos[] = {
        {QString(), 6, "Xn/700", ev22::Deteccion, {"error 6"}},
        {formatoC(), 0, "Xn/700", ev22::Deteccion, {"error 0", "visor e-- 12340"}},
        {s("rubbish\r"), 0, "listen/500", ev22::Deteccion, {}},
        {formatoA(), 0, "listen/700", ev22::Deteccion, {"error 0", "visor e-- 1234"}},
        {QString(), 23, "listen/700", ev22::Deteccion, {"error 23"}},
        {QString(), 5, "listen/500", ev22::Deteccion, {}},
        {formatoB(), 0, "EX/700", ev22::Extendido, {"error 0", "visor e-- 12340"}},
    };
    for (const Paso& p : pasos) {
        amo.limpiar();
        linea->responder2(p.rx, p.res);
        EXPECT_EQ(siguiente(), s(p.siguiente)) << qPrintable(p.rx) << p.res;
        EXPECT_EQ(d->PasoActual(), p.paso) << qPrintable(p.rx) << p.res;
        EXPECT_EQ(amo.informes, p.informes) << qPrintable(p.rx) << p.res;
    }
}

TEST_F(Ev22, ExtendedStepFollowsItsTable) {
    struct Paso {
        QString rx;
        int16_t res;
        const char* siguiente;
        ev22::Paso paso;
        QStringList informes;
    };
    // Here each row starts a new driver in the extended step. Unlike in detection, results 6 and
    // 23 are not reported. Format B returns to detection yet still queues EX.
    const Paso pasos[] = {
        {s("OK\r"), 0, "Xn/700", ev22::Deteccion, {}},
        {s("??\r"), 0, "listen/500", ev22::Deteccion, {}},
        {formatoC(), 0, "Xn/700", ev22::Deteccion, {"error 0", "visor e-- 12340"}},
        {formatoB(), 0, "EX/700", ev22::Deteccion, {"error 0", "visor e-- 12340"}},
        {formatoA(), 0, "listen/700", ev22::Deteccion, {"error 0", "visor e-- 1234"}},
        {s("rubbish\r"), 0, "EX/700", ev22::Extendido, {}},
        {QString(), 6, "Xn/700", ev22::Deteccion, {}},
        {QString(), 23, "EX/700", ev22::Extendido, {}},
    };
    for (const Paso& p : pasos) {
        arrancar();
        linea->responder2(formatoB(), 0); // into the extended step
        ASSERT_EQ(d->PasoActual(), ev22::Extendido);
        amo.limpiar();
        linea->responder2(p.rx, p.res);
        EXPECT_EQ(siguiente(), s(p.siguiente)) << qPrintable(p.rx) << p.res;
        EXPECT_EQ(d->PasoActual(), p.paso) << qPrintable(p.rx) << p.res;
        EXPECT_EQ(amo.informes, p.informes) << qPrintable(p.rx) << p.res;
        driver.reset();
        reserva->LiberarIndicador(0);
        linea->responder2(QString(), 6);
        reserva->RecogerDispositivosZombi();
    }
}

TEST_F(Ev22, AnIndicatorThatKeepsAnsweringBAlternatesStepsAndKeepsAskingExtended) {
    arrancar();
    QList<int> pasos;
    for (int i = 0; i < 4; ++i) {
        linea->responder2(formatoB(), 0);
        pasos << d->PasoActual();
        EXPECT_EQ(siguiente(), s("EX/700"));
    }
    // 2 is Extendido and 1 Deteccion: the step flips with each B answer while the question stays
    // EX.
    EXPECT_EQ(pasos, QList<int>({2, 1, 2, 1}));
}

TEST_F(Ev22, TheLastAnswerOfAStoppingDriverIsNotReported) {
    arrancar();
    driver->FreeRun(false);
    // A valid weight, yet the stop is already pending, so it is dropped and nothing new is queued.
    linea->responder2(formatoC(), 0);
    EXPECT_TRUE(amo.informes.isEmpty());
    EXPECT_EQ(linea->pendientes(2), 0);
    driver->FreeRun(true); // starts again with the brief listen
    EXPECT_EQ(siguiente(), s("listen/500"));
    EXPECT_EQ(d->PasoActual(), ev22::Deteccion);
}

} // namespace
