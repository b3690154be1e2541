// What each model makes of its answers through the polling skeleton: invalid answers, failed
// exchanges, monitor lines, the software stability counts, the DLT-30's silence and the HBM
// command sequence.
#include "devices/catalogomodelos.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/hbmwe2108.h"
#include "devices/drivers/indicadorsimple.h"
#include "driverfixture.h"
#include "peer/peerscript.h"
#include "peer/simpleindicators.h"
#include "support/recordingmonitor.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// Numbers in braces stand for single bytes, so {13}{10} is CR LF.
QByteArray B(const char* texto) {
    return PeerScript::bytesFromText(QString::fromLatin1(texto));
}

// Tests talk to the driver through a fake line: FreeRun(true) queues the first question, and
// line().answer() answers the one at the head, upon which the driver reports to `owner` and, while
// running, asks again. Reports are kept as text. "E" lines end with the result code, 0 being a
// good exchange. "V" lines begin with the stable, no-weight and zero flags, followed by the
// weight.
class Modelos : public DriverTest {
protected:
    // The model has to be in the record before DefectosIndicador receives it. Canal is set after
    // that call, so it is 0 whatever the defaults wrote, and the driver is activated once the
    // record is complete.
    ControladorIndicador* start(const char* clase, int16_t modelo) {
        record().Modelo = modelo;
        CatalogoModelos::DefectosIndicador(record());
        record().Canal = 0;
        ControladorIndicador* d = activate(QString::fromLatin1(clase));
        d->FreeRun(true);
        return d;
    }
    // The stable flag of each reading of `pesos` fed in turn.
    QList<bool> estables(const char* clase, const QList<qint32>& pesos) {
        // The driver keeps its count between calls, so a second call in the same test carries on
        // from the last weight of the first.
        QList<bool> r;
        for (qint32 p : pesos) {
            owner.readings.clear();
            line().answer(SimpleIndicators::frame(QString::fromLatin1(clase), p));
            // False also covers an answer that gave no reading, or more than one.
            r << (owner.readings.size() == 1 && owner.readings[0].startsWith(QStringLiteral("V 1")));
        }
        return r;
    }
};

// Each model gets an invalid answer, then a failed exchange, then a good weight, to show that
// neither failure stops the polling or spoils the next reading.
TEST_F(Modelos, InvalidAnswersAndFailedExchanges) {
    struct Caso {
        const char* clase;
        int16_t modelo;
        QByteArray invalida;
        QStringList informeInvalida; // 7 in three models, nothing in the others
        bool monitor;
    };
    const QStringList siete{"E 0 7"};
    const QList<Caso> casos = {
        {"S400", 12, B("{2}00A2340{3}"), siete, false},
        {"RafelsDLT30", 16, B("{2}0012340{3}{13}{2}0012340{3}{13}{2}0012341{3}{13}"), siete, false},
        {"RafelsBCP1", 4, B("{2}00123401FF{3}{13}"), siete, false},
        {"VD310", 13, B("{2}*0012340{3}{13}"), {}, true},
        {"GI511P", 28, B("$  12340 kg     (00{10}{13}"), {}, true},
        {"Arpege", 24, B("{13}I012340x"), {}, false},
        {"D410", 23, B("    12340 kg G{13}"), {}, true},
        {"SSC20Digi", 22, B("+00A2340{13}"), {}, false},
        {"epel_BC060", 6, B("{2}{31}   12340{13}"), {}, true},
        {"ie21", 0, B("{2}567E0100011{3}"), {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        // Made anew for each model and before the driver starts, so its writes belong to this case
        // alone.
        RecordingMonitor monitor;
        start(c.clase, c.modelo);

        line().answer(c.invalida);
        EXPECT_EQ(owner.take(), c.informeInvalida);
        line().answer(QString(), CodigoResultado::NoTransmitido);
        EXPECT_EQ(owner.take(), QStringList{"E 0 23"});
        line().answer(SimpleIndicators::frame(QString::fromLatin1(c.clase), 500));
        // Just the first report is compared, because the reading after it differs between models;
        // value(0) gives an empty string if nothing was reported.
        EXPECT_EQ(owner.take().value(0), QStringLiteral("E 0 0"));

        QList<RecordingMonitor::Write> esperado;
        // Five writes for three answers: the invalid and the good one each write the heading and a
        // verdict, while the failed exchange writes a single "(error)" with no heading.
        if (c.monitor)
            esperado = {{"Display", "cabecera:", 0},
                        {"DisplayCrLf", "MAL", 0},
                        {"DisplayCrLf", "(error)", 0},
                        {"Display", "cabecera:", 0},
                        {"DisplayCrLf", "OK", 0}};
        EXPECT_EQ(monitor.writes, esperado);
        ASSERT_EQ(line().queue.size(), 1);
        driver.reset();
    }
}

// Silence becomes a good exchange with the no-weight flag set, whereas an incomplete send is still
// reported as code 5.
TEST_F(Modelos, RafelsDLT30SilenceIsNoWeightNotAFault) {
    start("RafelsDLT30", 16);
    line().answer(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(owner.take(), QStringList({"E 0 0", "V 0 1 0 0 0"}));
    line().answer(QString(), CodigoResultado::EnvioIncompleto);
    EXPECT_EQ(owner.take(), QStringList{"E 0 5"});
}

// Stable needs five repeats of the last weight. 100 is new on its first reading, so the sixth is
// the first stable one; the initial last weight is 0, so a run of zeros gets there on the fifth.
TEST_F(Modelos, S400CountsSixEqualReadingsBeforeStable) {
    start("S400", 12);
    // a first 0 already repeats the initial last weight
    EXPECT_EQ(estables("S400", {0, 0, 0, 0, 0}), QList<bool>({false, false, false, false, true}));
    EXPECT_EQ(estables("S400", {100, 100, 100, 100, 100, 100, 100, 120}),
              QList<bool>({false, false, false, false, false, true, true, false}));
}

TEST_F(Modelos, D410CountsFourEqualReadingsAndTellsZeroOnlyWhenStable) {
    start("D410", 23);
    // Three repeats are enough here: the fourth 100 is stable, and 90 breaks the run at once.
    EXPECT_EQ(estables("D410", {100, 100, 100, 100, 100, 90}),
              QList<bool>({false, false, false, true, true, false}));
    // Drops the reading of 90 left by the call above, so that the list holds the four zeros alone.
    owner.readings.clear();
    for (int i = 0; i < 4; ++i)
        line().answer(B("        0 kg N{13}"));
    EXPECT_EQ(owner.readings, QStringList({"V 0 0 0 0 0", "V 0 0 0 0 0", "V 0 0 0 0 0", "V 1 0 1 0 0"}));
}

TEST_F(Modelos, D410NeverTakesItsFirstReadingForARepeat) {
    start("D410", 23);
    // whatever the first weight, it is a new one: stable only from the fourth
    EXPECT_EQ(estables("D410", {0, 0, 0, 0}), QList<bool>({false, false, false, true}));
}

// The flag is decided before the new weight is compared, and needs four repeats among the readings
// already seen. So the first 520 still reports stable on the strength of the five 500s, and the
// change shows one reading later.
TEST_F(Modelos, SSC20DigiStabilityLooksAtTheReadingsBefore) {
    start("SSC20Digi", 22);
    EXPECT_EQ(estables("SSC20Digi", {500, 500, 500, 500, 500, 520, 520}),
              QList<bool>({false, false, false, false, false, true, false}));
    // a failed exchange starts the count again
    EXPECT_EQ(estables("SSC20Digi", {520, 520, 520, 520}), QList<bool>({false, false, false, true}));
    line().answer(QString(), CodigoResultado::SinRespuesta);
    // The failure clears the count but not the last weight: the first 520 here already counts as a
    // repeat, and the fifth reading is stable instead of the sixth.
    EXPECT_EQ(estables("SSC20Digi", {520, 520, 520, 520, 520, 520}),
              QList<bool>({false, false, false, false, true, true}));
}

TEST_F(Modelos, RequestsFollowTheRecord) {
    struct Caso {
        const char* clase;
        int16_t direccion;
        const char* caracteres;
        QByteArray peticion;
    };
    // Arpege adds its address in decimal and leaves out 0. RafelsBCP1 sends the low four bits, so
    // 0x13 goes out as 3, and ie21 sends a hex digit, so 11 is "B". That "B" is written \x42
    // because "\x02B" would be read as one escape. For epel_BC060 the request character may be a
    // decimal code, a quoted character or a hex code ending in H; an empty setting gives "$".
    const QList<Caso> casos = {
        {"Arpege", 0, "", "N"},
        {"Arpege", 12, "", "N12"},
        {"RafelsBCP1", 0x13, "", QByteArray("$\x03\r", 3)},
        {"ie21", 11, "", QByteArray("\x02\x42\x05\x03", 4)}, // STX "B" ENQ ETX
        {"epel_BC060", 0, "", "$"},
        {"epel_BC060", 0, "13", "\r"},
        {"epel_BC060", 0, "\"#\"", "#"},
        {"epel_BC060", 0, "23H", "#"},
    };
    for (const Caso& c : casos) {
        // A blank record for each case, without the model defaults that start() applies, so
        // nothing carries over from the case before.
        record() = CfgIndicador{};
        record().Direccion = c.direccion;
        record().CaracteresProtocolo = QString::fromLatin1(c.caracteres);
        activate(QString::fromLatin1(c.clase))->FreeRun(true);
        EXPECT_EQ(IndicadorSimple::Bytes(line().headText()), c.peticion) << c.clase << " " << c.caracteres;
        driver.reset();
    }
}

// The driver queues its next question before it reports. Stopping it from inside the report
// therefore neither holds back the reading nor withdraws that question; it takes effect when the
// answer arrives and no further question follows.
TEST_F(Modelos, TheOwnerMayStopTheDriverWhileItReports) {
    ControladorIndicador* d = start("VD310", 13);
    owner.onReport = [&] { d->FreeRun(false); };
    line().answer(B("{2}+0012340{3}{13}"));
    EXPECT_EQ(owner.take(), QStringList({"E 0 0", "V 1 0 0 12340 0"}));
    EXPECT_EQ(line().queue.size(), 1) << "the next question was already queued";
    line().answer(B("{2}+0012345{3}{13}"));
    EXPECT_TRUE(line().queue.isEmpty());
}

// Unlike FreeRun(false), letting go through WhoAmI cuts the report short: the result is out, but
// the reading is not sent. The object must outlive the callback, as a question is still pending
// and its answer has to be taken in silence.
TEST_F(Modelos, AnOwnerThatLetsTheDriverGoWhileItReportsGetsNoReading) {
    ControladorIndicador* d = start("VD310", 13);
    owner.onReport = [&] { d->WhoAmI(0, false); };
    line().answer(B("{2}+0012340{3}{13}"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 0"});
    line().answer(B("{2}+0012340{3}{13}"));
    EXPECT_TRUE(owner.events.isEmpty());
    EXPECT_TRUE(d->Zombi());
}

// ---- HBM WE2108 -----------------------------------------------------------------------------

class Hbm : public Modelos {
protected:
    void SetUp() override {
        Modelos::SetUp();
        d = dynamic_cast<HBMWE2108*>(start("HBMWE2108", 7));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `d`
        // without checking it.
        ASSERT_NE(d, nullptr);
    }
    // The question now at the head: text, length and terminator.
    QString cabeza() {
        // Anything but one pending question comes back as a count, which fails the comparison with
        // a readable message and avoids first() on an empty list.
        if (line().queue.size() != 1) return QStringLiteral("%1 questions").arg(line().queue.size());
        const QueueLine::Question& q = line().queue.first();
        return QStringLiteral("%1 %2 %3")
            .arg(q.text)
            .arg(q.length)
            .arg(q.end.isEmpty() ? -1 : q.end.toInteger());
    }
    // Expects the driver to be at its wake question: one answer passes the wake and the other
    // accepts the format. An ASSERT that fails here leaves this helper, not the test that called
    // it.
    void aLaMedida() {
        line().answer(QByteArray("0\r\n"));
        line().answer(QByteArray("0\r\n"));
        ASSERT_EQ(cabeza(), QStringLiteral("MSV?; 6 -1"));
    }
    HBMWE2108* d = nullptr;
};

TEST_F(Hbm, WakesSetsTheFormatThenReadsTheMeasure) {
    EXPECT_EQ(cabeza(), QStringLiteral("; 0 10"));
    line().answer(QByteArray("anything\r\n"));
    EXPECT_EQ(cabeza(), QStringLiteral("COF8; 0 10"));
    line().answer(QByteArray("0\r\n"));
    EXPECT_EQ(cabeza(), QStringLiteral("MSV?; 6 -1"));
    EXPECT_TRUE(owner.events.isEmpty()) << "the set-up steps are not reported";
    // The measure is binary: 0x00 0x30 0x34 is 0x3034 = 12340, and the 8 after it comes out as
    // stable. It is asked for by length, six bytes, since a weight byte could itself equal a line
    // end.
    line().answer(B("{0}04{8}{13}{10}"));
    EXPECT_EQ(cabeza(), QStringLiteral("MSV?; 6 -1"));
    EXPECT_EQ(owner.take(), QStringList({"E 0 0", "V 1 0 0 12340 0"}));
}

// A "?" is a good exchange that refuses the format, hence code 0. Both this and silence stay on
// the format step instead of going back to the wake.
TEST_F(Hbm, ARejectedFormatIsSentAgain) {
    line().answer(QByteArray("0\r\n"));
    line().answer(QByteArray("?\r\n"));
    EXPECT_EQ(cabeza(), QStringLiteral("COF8; 0 10"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 0"});
    line().answer(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(cabeza(), QStringLiteral("COF8; 0 10"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 6"});
}

TEST_F(Hbm, AFailedWakeOrMeasureStartsFromTheBeginning) {
    line().answer(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(cabeza(), QStringLiteral("; 0 10"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 6"});

    aLaMedida();
    // Seven bytes where six are due: the exchange counts as good, but there is no reading and the
    // sequence restarts. Being back at the wake is what lets aLaMedida() be called again.
    line().answer(B("{0}04{8}{13}{10}{10}"));
    EXPECT_EQ(cabeza(), QStringLiteral("; 0 10"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 0"});

    aLaMedida();
    line().answer(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(cabeza(), QStringLiteral("; 0 10"));
    EXPECT_EQ(owner.take(), QStringList{"E 0 6"});
}

TEST_F(Hbm, StartingAgainBeginsWithTheWake) {
    aLaMedida();
    d->FreeRun(false);
    // The question was still pending when the driver stopped; its answer is dropped, with no
    // report and no new question.
    line().answer(B("{0}04{8}{13}{10}"));
    EXPECT_TRUE(line().queue.isEmpty());
    EXPECT_TRUE(owner.events.isEmpty());
    d->FreeRun(true);
    // The step reached before the stop is forgotten, so the format is set again before any
    // measure.
    EXPECT_EQ(cabeza(), QStringLiteral("; 0 10"));
}

} // namespace
