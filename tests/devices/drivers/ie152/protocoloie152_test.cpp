// The IE-152 frames on bytes alone: building, reading, numbering, weight data and the escape
// of ticket text. Received frames are built by the simulated indicator's own code, so the two
// sides check each other.
#include "compat/trebuc/codec1252.h"
#include "devices/drivers/protocoloie152.h"
#include "peer/simulatedie152.h"

#include <gtest/gtest.h>

namespace {

// Bytes go through the Windows-1252 table, so a received frame compares character by character
// with the text that ProtocoloIE152 builds.
QString txt(const QByteArray& bytes) { return trebuc::Cp1252::decode(bytes); }
// Stops at the first NUL, so a literal given here cannot carry a zero byte. The literals in these
// tests stay within ASCII, where Latin-1 and Windows-1252 agree.
QString txt(const char* s) { return QString::fromLatin1(s); }

// The literals are cut after \x02 and around \x03 because a C++ hex escape takes in every hex
// digit that follows it: "\x0200" would be one number, not STX and two zeros.
TEST(ProtocoloIE152Test, BuildsTheFrameByteForByte) {
    // 0x00 + 0x01 + 0x05 + 0x30 = 54; 256 - 54 = 202 = CA
    EXPECT_EQ(ProtocoloIE152::Componer(0x00, 0x01, 0x05, 0x30, QString()), txt("\x02" "00010530" "\x03" "CA\r"));
    // data count: "03AB" adds 0x30 + 0x33 + 0x41 + 0x42 = 230; 0x10 + 0x01 + 0xFE + 0x33 = 322; 552 % 256 = 40
    EXPECT_EQ(ProtocoloIE152::Componer(0x10, 0x01, 0xFE, 0x33, txt("03AB")),
              txt("\x02" "1001FE33" "03AB" "\x03" "D8\r"));
}

TEST(ProtocoloIE152Test, FramesReadBackWithTheirFields) {
    // The cases include field values above 0x7F, which must come back as 128 to 255 and not as
    // negative numbers. The last one holds an escaped character: Analizar hands back the backslash
    // and digits as they travelled, without undoing the escape.
    const struct {
        int origen, destino, secuencia, comando;
        const char* datos;
    } casos[] = {{0, 1, 0, 6, ""},          {0x10, 0x01, 0xFF, 48, ""},    {1, 0x10, 0x7F, 53, "000001 12000"},
                 {0xFF, 0xFE, 0x80, 59, "00012000000020001"}, {2, 3, 9, 51, "03A\\209O"}};
    for (const auto& c : casos) {
        const QString t = ProtocoloIE152::Componer(c.origen, c.destino, c.secuencia, c.comando, txt(c.datos));
        const auto leida = ProtocoloIE152::Analizar(t);
        // Must stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(leida) << qPrintable(t);
        EXPECT_EQ(leida->origen, c.origen);
        EXPECT_EQ(leida->destino, c.destino);
        EXPECT_EQ(leida->secuencia, c.secuencia);
        EXPECT_EQ(leida->comando, c.comando);
        EXPECT_EQ(leida->datos, txt(c.datos));
        // and the simulated indicator builds the very same frame
        EXPECT_EQ(t, txt(SimulatedIE152::frame(c.origen, c.destino, c.secuencia, c.comando, c.datos)));
    }
}

// The check is 256 minus the sum modulo 256. With a remainder of 0 that gives 256, which does not
// fit in two hex digits, so it has to wrap to 00.
TEST(ProtocoloIE152Test, ASumThatIsAMultipleOf256GoesOutAs00AndIsAccepted) {
    // 0x10 + 0x01 + 0xC9 + 0x26 = 256
    ProtocoloIE152 p;
    p.setDirecciones(0x10, 0x01);
    // This is the number last used, not the next one: Construir adds one first, so the frame
    // carries C9.
    p.setSecuencia(0xC8);
    const QString t = p.Construir(0x26);
    EXPECT_EQ(t, txt("\x02" "1001C926" "\x03" "00\r"));
    const auto leida = ProtocoloIE152::Analizar(t);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->control, 0);
}

TEST(ProtocoloIE152Test, RejectsWhatIsNotACompleteCorrectFrame) {
    // The sum is 0x01 + 0x10 + 0x05 + 0x30 = 70, plus 65 + 66 + 67 = 198 for "ABC". 268 % 256 = 12
    // and 256 - 12 = 244 = F4. The edits below count from the end, where CR is last and the two
    // check digits stand before it.
    const QString buena = ProtocoloIE152::Componer(0x01, 0x10, 0x05, 0x30, txt("ABC")); // check "F4"
    ASSERT_TRUE(ProtocoloIE152::Analizar(buena));
    QString minusculas = buena;
    minusculas[minusculas.size() - 3] = minusculas[minusculas.size() - 3].toLower();
    minusculas[minusculas.size() - 2] = minusculas[minusculas.size() - 2].toLower();
    // toLower leaves digits alone, so a check without letters would make this case equal to the
    // good frame.
    ASSERT_NE(minusculas, buena) << "the check must hold a letter for this case";
    QString otroControl = buena;
    otroControl[otroControl.size() - 2] = QLatin1Char(otroControl[otroControl.size() - 2] == QLatin1Char('0') ? '1' : '0');
    QString otroDato = buena;
    // Index 0 is the STX and 1 to 8 the header, so 10 is the "B" of "ABC".
    otroDato[10] = QLatin1Char('X');

    const QString rechazadas[] = {
        minusculas,                             // lower-case check digits
        otroControl,                            // wrong check
        otroDato,                               // a data character changed
        buena.left(buena.size() - 1),           // no CR
        txt("x") + buena,                       // something before the STX
        buena + txt("\r"),                      // something after the CR
        txt("\x02" "0110" "\x03" "EF\r"),       // the first ETX before the header ends
        txt("\x02" "01G00530" "\x03" "00\r"),   // a header field that is not hex
        txt("\x02\x03" "00\r"),
        QString(),
    };
    // Shown as hex because the frames hold control characters.
    for (const QString& r : rechazadas) EXPECT_FALSE(ProtocoloIE152::Analizar(r)) << qPrintable(r.toUtf8().toHex());
}

// The first address given to setDirecciones is our own and the second the peer's. A frame is ours
// when its origin is the peer and its destination is us; the first two frames each break one half
// of that.
TEST(ProtocoloIE152Test, TellsFramesForOthersRepetitionsAndNewOnes) {
    ProtocoloIE152 p;
    p.setDirecciones(0x10, 0x01);
    int comando = 0;
    QString datos;
    EXPECT_EQ(p.Leer(txt(SimulatedIE152::frame(0x02, 0x10, 7, 6)), comando, datos), ProtocoloIE152::Ajena);
    EXPECT_EQ(p.Leer(txt(SimulatedIE152::frame(0x01, 0x11, 7, 6)), comando, datos), ProtocoloIE152::Ajena);
    // -1 means nothing accepted yet; it lies outside 0 to 255, as 0 is a valid number. Frames for
    // others must not move it, or the real frame 7 below would pass for a repetition.
    EXPECT_EQ(p.UltimaAceptada(), -1);
    EXPECT_EQ(p.Leer(txt(SimulatedIE152::frame(0x01, 0x10, 7, 48, "x")), comando, datos), ProtocoloIE152::Nueva);
    EXPECT_EQ(comando, 48);
    EXPECT_EQ(datos, txt("x"));
    EXPECT_EQ(p.UltimaAceptada(), 7);
    EXPECT_EQ(p.Leer(txt(SimulatedIE152::frame(0x01, 0x10, 7, 48, "x")), comando, datos), ProtocoloIE152::Repetida);
    EXPECT_EQ(p.Leer(txt(SimulatedIE152::frame(0x01, 0x10, 8, 6)), comando, datos), ProtocoloIE152::Nueva);
    EXPECT_EQ(p.Leer(txt("\x02" "garbage\r"), comando, datos), ProtocoloIE152::Invalida);
    // The unreadable frame leaves the last accepted number as it was.
    EXPECT_EQ(p.UltimaAceptada(), 8);
}

TEST(ProtocoloIE152Test, EveryFrameTakesTheNextNumberAnd255IsFollowedBy0) {
    ProtocoloIE152 p;
    p.setDirecciones(0, 1);
    p.setSecuencia(253);
    QList<int> numeros;
    // Commands 48 and 6 alternate to show that they share one count.
    for (int i = 0; i < 4; ++i) numeros << ProtocoloIE152::Analizar(p.Construir(i % 2 ? 6 : 48))->secuencia;
    EXPECT_EQ(numeros, (QList<int>{254, 255, 0, 1}));
}

// The 17 characters act as two figures of 8 and a status digit. The second figure is taken off the
// first and the result divided by 1000: 00012000 - 00002000 = 10000 gives 10.0. In the status
// digit 1 marks stable, 2 zero and 8 negative, so 9 is stable and negative. That flag does not
// change the sign of the weight, and a weight below zero does not set it.
TEST(ProtocoloIE152Test, ReadsTheWeightFromTheLast17Characters) {
    const struct {
        const char* datos;
        float peso;
        bool estable, cero, negativo;
    } casos[] = {
        {"00012000000020001", 10.0f, true, false, false},
        {"00012000000020000", 10.0f, false, false, false},
        {"00000000000000003", 0.0f, true, true, false},
        {"00005250000000009", 5.25f, true, false, true},
        {"ABC00012000000020001", 10.0f, true, false, false}, // more data in front
        {"00002000000120001", -10.0f, true, false, false},
        {"  12 500     0001", 12.5f, true, false, false},     // blanks count for nothing
    };
    for (const auto& c : casos) {
        const auto l = ProtocoloIE152::LeerPeso(txt(c.datos));
        ASSERT_TRUE(l) << c.datos;
        EXPECT_FLOAT_EQ(l->peso, c.peso) << c.datos;
        EXPECT_EQ(l->estable, c.estable) << c.datos;
        EXPECT_EQ(l->cero, c.cero) << c.datos;
        EXPECT_EQ(l->negativo, c.negativo) << c.datos;
    }
    // One character short of 17 gives no reading at all, rather than a weight of 0.
    EXPECT_FALSE(ProtocoloIE152::LeerPeso(txt("0001200000002000")));
    EXPECT_FALSE(ProtocoloIE152::LeerPeso(QString()));
}

// Blanks are skipped even between digits, so " 1 2.5x7" gives 12.5 and stops at the x. A second
// point also ends the number, an "E" is not an exponent, and text without digits gives 0.
TEST(ProtocoloIE152Test, NumberFieldsReadUpToTheFirstOtherCharacter) {
    EXPECT_DOUBLE_EQ(ProtocoloIE152::ValorNumerico(txt("-0001000")), -1000);
    EXPECT_DOUBLE_EQ(ProtocoloIE152::ValorNumerico(txt(" 1 2.5x7")), 12.5);
    EXPECT_DOUBLE_EQ(ProtocoloIE152::ValorNumerico(txt("12.3.4")), 12.3);
    EXPECT_DOUBLE_EQ(ProtocoloIE152::ValorNumerico(txt("1E300000")), 1);
    EXPECT_DOUBLE_EQ(ProtocoloIE152::ValorNumerico(txt("--------")), 0);
}

// The three digits are the Windows-1252 code, not the Unicode one: the euro sign goes out as 128.
// A backslash already in the text is not doubled, and a character outside the code page becomes a
// single "?".
TEST(ProtocoloIE152Test, TicketTextAbove127TravelsAsBackslashAndThreeDigits) {
    EXPECT_EQ(ProtocoloIE152::EscaparTexto(QStringLiteral("AÑO 1")), txt("A\\209O 1"));
    EXPECT_EQ(ProtocoloIE152::EscaparTexto(QStringLiteral("€ü")), txt("\\128\\252"));
    EXPECT_EQ(ProtocoloIE152::EscaparTexto(txt("plain \\ text\x1b")), txt("plain \\ text\x1b"));
    EXPECT_EQ(ProtocoloIE152::EscaparTexto(QStringLiteral("a\u4e2db")), txt("a?b"));
}

} // namespace
