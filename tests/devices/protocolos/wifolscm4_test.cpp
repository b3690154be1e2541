// Fidens-Wifols CM4: two reply formats, the check character of format 1, absorbed time-outs and
// the deduction command.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/wifolscm4.h"

namespace {

const QChar kSTX(2), kETX(3);

// With a 12-character body the frame has 17 characters: start at 0, body from 1 to 12, end at 13,
// check at 14, LF at 15 and CR at 16. Tests that cut or alter a frame by index count on these
// positions.
QString formato1(const char* cuerpo, int comprobacion, QChar inicio = kSTX, QChar fin = kETX) {
    return QString(inicio) + s(cuerpo) + fin + QChar(comprobacion) + s("\n\r");
}

// This format has no check character. The fixed B and T figures differ by 12345, the net of
// several cases, but the reading comes from the N field: with a net of 0000120 it is 120, whatever
// B and T say.
QString formato2(char estable, const char* signo, const char* neto) {
    return QString(kSTX) + QChar(estable) + s(" B ") + s("0015000") + s(" T ") + s("0002655") + s(" N ") + s(signo) +
           s(neto) + kETX + s("\r");
}

TEST(Cm4Tramas, TheCheckOfFormatOneIsTheXorOfTheBodyWithOne) {
    // The plain XOR of these twelve characters is 1B, and the final XOR with 01 gives 1A. With the
    // minus sign and 120 it is 1F, which becomes 1E.
    EXPECT_EQ(WifolsCM4::Comprobacion(s("1 0 +0012345")), QChar(0x1A));
    EXPECT_EQ(WifolsCM4::Comprobacion(s("1 0 -0000120")), QChar(0x1E));
}

TEST(Cm4Tramas, RepliesOfBothFormatsAreReadFromTheirFirstCrBackwards) {
    // In the format 1 rows the n flag goes with the second digit and the sign stays in the weight:
    // "1 0 -0000120" reads -120 without n, while D and a minus in format 2 give both. When the
    // weight is no number, stable is cleared even if the frame says 1 or E, and the weight is 0
    // without the zero flag.
    const struct {
        QString rx;
        WifolsCM4::Respuesta formato;
        const char* lectura;
    } casos[] = {
        {formato1("1 0 +0012345", 0x1A), WifolsCM4::Respuesta::Formato1, "visor e-- 12345"},
        {formato1("1 0 -0000120", 0x1E), WifolsCM4::Respuesta::Formato1, "visor e-- -120"},
        {formato1("0 1 +0000000", WifolsCM4::Comprobacion(s("0 1 +0000000")).unicode()),
         WifolsCM4::Respuesta::Formato1, "visor -nz 0"},
        {formato1("1 0 +  12.45", WifolsCM4::Comprobacion(s("1 0 +  12.45")).unicode()),
         WifolsCM4::Respuesta::Formato1, "visor e-- 12.45"},
        // leftovers of a cut reply in front, a second frame after the first CR
        {s("\x02" "1 0 +00") + formato1("1 0 +0012345", 0x1A) + s("junk\r"), WifolsCM4::Respuesta::Formato1,
         "visor e-- 12345"},
        {formato2('E', "+", "0012345"), WifolsCM4::Respuesta::Formato2, "visor e-- 12345"},
        {formato2('D', "-", "0000120"), WifolsCM4::Respuesta::Formato2, "visor -n- -120"},
        {s("xx") + formato2('E', " ", "0000000"), WifolsCM4::Respuesta::Formato2, "visor e-z 0"},
        // a weight that is no number shows dashes, never a made-up value
        {formato1("1 0 +00-----", WifolsCM4::Comprobacion(s("1 0 +00-----")).unicode()),
         WifolsCM4::Respuesta::Formato1, "visor -n- 0"},
        {formato2('E', "+", "OVERLD "), WifolsCM4::Respuesta::Formato2, "visor -n- 0"},
    };
    for (const auto& c : casos) {
        LecturaPeso l;
        EXPECT_EQ(WifolsCM4::LeerRespuesta(c.rx, kSTX, kETX, l), c.formato) << c.lectura;
        EXPECT_EQ(visor(l.Estable, l.Negativo, l.Cero, l.Peso), s(c.lectura));
    }
}

TEST(Cm4Tramas, AWrongCheckOrLayoutIsInvalidAndFormatTwoIsNotTriedAfterAFormatOneMatch) {
    QString sinLf = formato1("1 0 +0012345", 0x1A);
    // Position 15 holds the LF, which has to stand right before the CR.
    sinLf[15] = QLatin1Char(' ');
    // The check 1B is the XOR of the body without the final 01. The body starting with 2 carries
    // its correct check, 19, so it is refused for that digit alone. Cutting to 16 characters takes
    // away the CR, without which there is no place to read back from.
    const QString casos[] = {
        formato1("1 0 +0012345", 0x1B),
        formato1("1 0 +0012345", 0x1A).left(16),
        formato1("2 0 +0012345", 0x19),
        formato1("1 0 *0012345", 0x1A),
        sinLf,
        formato1("1 0 +0012345", 0x1A, QChar(1)),
        formato2('X', "+", "0012345"),
        formato2('E', "+", "0012345").mid(1),
        s("\r") + formato1("1 0 +0012345", 0x1A), // the first CR is too early
        QString(),
    };
    for (const QString& rx : casos) {
        LecturaPeso l;
        EXPECT_EQ(WifolsCM4::LeerRespuesta(rx, kSTX, kETX, l), WifolsCM4::Respuesta::Invalida)
            << qPrintable(rx.toLatin1().toHex(' '));
    }
    // other start and end characters keep the constant 01 of the check
    LecturaPeso l;
    // The check covers the body alone, so changing the characters around it leaves 1A valid.
    EXPECT_EQ(WifolsCM4::LeerRespuesta(formato1("1 0 +0012345", 0x1A, QChar('<'), QChar('>')), QChar('<'),
                                        QChar('>'), l),
              WifolsCM4::Respuesta::Formato1);
}

TEST(Cm4Tramas, TheDeductionCarriesAddressSignStartThreeDigitsEnd) {
    // The sign chooses the letter, N below zero and M from zero up, and the digits carry the
    // magnitude padded to three: -25 gives N and 025. A magnitude over 999 does not fit, and the
    // result is then an empty frame.
    EXPECT_EQ(WifolsCM4::TramaMerma(1, -25, kSTX, kETX), QChar(1) + s("N") + kSTX + s("025") + kETX);
    EXPECT_EQ(WifolsCM4::TramaMerma(7, 0, kSTX, kETX), QChar(7) + s("M") + kSTX + s("000") + kETX);
    EXPECT_EQ(WifolsCM4::TramaMerma(1, 999, kSTX, kETX), QChar(1) + s("M") + kSTX + s("999") + kETX);
    EXPECT_TRUE(WifolsCM4::TramaMerma(1, 1000, kSTX, kETX).isEmpty());
    EXPECT_TRUE(WifolsCM4::TramaMerma(1, -1000, kSTX, kETX).isEmpty());
}

class Cm4 : public BancoDriver {};

TEST_F(Cm4, TheProtocolCharactersChooseCommandStartAndEnd) {
    // An item may be quoted text, a decimal code, a hexadecimal code ending in H (3CH is the
    // character <) or a bare letter. The order is command, start, end.
    const struct {
        const char* caracteres;
        QString comando;
        QChar inicio, fin;
    } casos[] = {
        {"", s("P"), kSTX, kETX},
        {"\"P\",2,3", s("P"), kSTX, kETX},
        {"6,2,3", QString(QChar(6)), kSTX, kETX},
        {"\"Q\",3CH,\">\"", s("Q"), QChar('<'), QChar('>')},
        {"W", s("W"), kSTX, kETX}, // missing items keep their defaults
    };
    for (const auto& c : casos) {
        CfgIndicador r = registro(3, 1);
        r.CaracteresProtocolo = s(c.caracteres);
        crear(r);
        auto* cm4 = dynamic_cast<WifolsCM4*>(driver.get());
        ASSERT_TRUE(cm4);
        EXPECT_EQ(cm4->Comando(), c.comando) << c.caracteres;
        EXPECT_EQ(cm4->Inicio(), c.inicio) << c.caracteres;
        EXPECT_EQ(cm4->Fin(), c.fin) << c.caracteres;
        // The test drops its own reference, gives back its use and has the ended driver collected,
        // so that the next row gets a new driver built from its own characters.
        driver.reset();
        reserva->LiberarIndicador(0);
        reserva->RecogerDispositivosZombi();
    }
}

TEST_F(Cm4, ThreeSilentPollsAreAskedAgainAndTheFourthIsReported) {
    crear(registro(11, 1, 700));
    driver->FreeRun(true);
    const PreguntaVista* p = linea->cabeza(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texto, s("P"));
    EXPECT_EQ(p->espera, 150);
    // Length 0 means that no fixed length is expected. The two formats differ in length, so the CR
    // is what closes a reply.
    EXPECT_EQ(p->longitud, 0);
    EXPECT_EQ(p->fin, trebuc::Variant(int16_t(13)));

    // Each entry is the wait of the question armed after that silence. The first three questions
    // wait 150 and the fourth gets the full 700. Only when that one fails too is the error
    // reported, and the next round starts at 150 again.
    QList<int> esperas;
    for (int i = 0; i < 4; ++i) {
        linea->responder2(QString(), CodigoResultado::SinRespuesta);
        esperas << linea->cabeza(2)->espera;
        if (i < 3) {
            EXPECT_TRUE(amo.informes.isEmpty()) << i;
        }
    }
    EXPECT_EQ(esperas, QList<int>({150, 150, 700, 150}));
    EXPECT_EQ(amo.informes, QStringList({"error 6"}));

    // a good reply in between starts the count again
    amo.limpiar();
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    linea->responder2(formato1("1 0 +0012345", 0x1A));
    // There have now been four silences in all, but the good reply came after the first, so these
    // three are still absorbed. The next one is the fourth in a row.
    for (int i = 0; i < 3; ++i) linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor e-- 12345"}));
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes.last(), s("error 6"));
}

TEST_F(Cm4, OtherLineErrorsAreReportedAndWaitTheTimeOut) {
    crear(registro(11, 1, 700));
    driver->FreeRun(true);
    // Only silence is absorbed. Any such line failure is reported the first time, and the next
    // question waits the full 700, which spaces out the attempts.
    linea->responder2(QString(), CodigoResultado::NoTransmitido);
    EXPECT_EQ(amo.informes, QStringList({"error 23"}));
    EXPECT_EQ(linea->cabeza(2)->espera, 700);
    linea->responder2(formato1("1 0 +0012345", 0x1B)); // wrong check: nothing at all
    EXPECT_EQ(amo.informes, QStringList({"error 23"}));
    EXPECT_EQ(linea->cabeza(2)->espera, 150);
}

TEST_F(Cm4, ADeductionIsAOneShotQuestionAwaitingAckWithTheCharacterPause) {
    CfgIndicador r = registro(3, 1, 600);
    // This number reappears below as the pause of the deduction question.
    r.Protocolo = 20;
    crear(r);
    driver->FreeRun(true);
    auto* merma = dynamic_cast<MermaEnIndicador*>(driver.get());
    ASSERT_TRUE(merma);
    merma->Mermar(-25);
    const PreguntaVista* p = linea->cabeza(1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texto, QChar(1) + s("N") + kSTX + s("025") + kETX);
    EXPECT_EQ(p->espera, 600);
    EXPECT_EQ(p->fin, trebuc::Variant(int16_t(6)));
    EXPECT_EQ(p->pausa, 20);
    // The ACK closes the question: it is not armed again, as a poll would be, and the weight owner
    // gets no report.
    linea->responder(1, s("\x06"), 0);
    EXPECT_EQ(linea->pendientes(1), 0);
    EXPECT_TRUE(amo.informes.isEmpty());

    const int antes = static_cast<int>(linea->historial.size());
    // 1000 has no three-digit form, so the frame is empty and no question reaches the line.
    merma->Mermar(1000);
    EXPECT_EQ(linea->historial.size(), antes);
}

} // namespace
