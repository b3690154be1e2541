// The protocol profile and the generic indicator that polls by it.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/indigen.h"
#include "devices/drivers/protocolo.h"

namespace {

// A quote closes each item. The lengths agree with one another: six weight digits from position 1,
// the stable flag at position 7 and the CR make the 8 characters of LON, as in "001234S\r".
const char* kPerfil = "PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'";

// A code is one to three digits between brackets and is taken modulo 256, so [300] gives character
// 44, the comma. Four digits, letters, a sign, nothing at all or a missing bracket leave the text
// untouched. In "[[65]" the first bracket stays and the search goes on from the second.
TEST(ProtocoloPerfil, EscapesGiveTheCharacterOfTheirCodeAndLeaveAnythingElse) {
    const struct {
        const char* texto;
        QString decodificado;
    } casos[] = {
        {"[65]", s("A")},
        {"[300]", s(",")},
        {"[5]", QString(QChar(5))},
        {"X[13][10]Y", s("X\r\nY")},
        {"[0065]", s("[0065]")},
        {"[AB]", s("[AB]")},
        {"[]", s("[]")},
        {"[6", s("[6")},
        {"[[65]", s("[A")},
        {"[-1]", s("[-1]")},
        {"PESO", s("PESO")},
    };
    for (const auto& c : casos) EXPECT_EQ(Protocolo::DecodificarEscapes(s(c.texto)), c.decodificado) << c.texto;
}

TEST(ProtocoloPerfil, TheItemsFillTheFieldsAndMissingOnesStayEmpty) {
    Protocolo p;
    p.TextoPerfil(s(kPerfil));
    EXPECT_EQ(p.TramaPeticion(), QString(QChar(5)));
    EXPECT_EQ(p.LonTrama(), 8);
    EXPECT_EQ(p.Terminador(), trebuc::Variant(s("\r")));
    EXPECT_EQ(p.PosPeso(), 1);
    EXPECT_EQ(p.LonPeso(), 6);
    EXPECT_EQ(p.TipoPeso(), Protocolo::Ascii);
    EXPECT_EQ(p.PosicionFlag(Protocolo::FlagEstable), 7);
    EXPECT_EQ(p.MascaraFlag(Protocolo::FlagEstable), 0);
    EXPECT_EQ(p.CaracterFlag(Protocolo::FlagEstable), 'S');
    // The three variables start at the opposite of what is expected, which proves that the call
    // writes them all, including those for flags the profile lacks. The order of the arguments is
    // stable, zero, negative.
    bool e = false, z = true, n = true;
    p.siGestionaFlags(e, z, n);
    EXPECT_TRUE(e);
    EXPECT_FALSE(z);
    EXPECT_FALSE(n);

    Protocolo vacio;
    vacio.TextoPerfil(QString());
    EXPECT_TRUE(vacio.TramaPeticion().isEmpty());
    EXPECT_EQ(vacio.LonTrama(), 0);
    EXPECT_TRUE(vacio.Terminador().isEmpty());
    EXPECT_EQ(vacio.PosPeso(), 1);
    EXPECT_EQ(vacio.TipoPeso(), Protocolo::Ninguna);
}

// A key's letters inside another item's value are not that key.
TEST(ProtocoloPerfil, AKeyIsOnlyFoundAtTheStartOfAnItem) {
    Protocolo p;
    // The request "TEST PESO" contains both EST and PES, yet neither may be taken for the flag or
    // weight item. Bad numbers fall back: position -3 becomes 1 and length "x" becomes 0. The
    // coding is accepted in lower case, and escapes work in the flag character, [65] being 'A'.
    p.TextoPerfil(s("PETTEST PESO[13]'LON0'TER[13]'PES-3,x,bcd'EST9,[1],[65]'ZER2,4,[4]'NEG0,1,N'"));
    EXPECT_EQ(p.TramaPeticion(), s("TEST PESO\r"));
    EXPECT_EQ(p.PosPeso(), 1);
    EXPECT_EQ(p.LonPeso(), 0);
    EXPECT_EQ(p.TipoPeso(), Protocolo::Bcd);
    EXPECT_EQ(p.PosicionFlag(Protocolo::FlagEstable), 9);
    EXPECT_EQ(p.MascaraFlag(Protocolo::FlagEstable), 0); // "[1]" is no number
    EXPECT_EQ(p.CaracterFlag(Protocolo::FlagEstable), 'A');
    EXPECT_EQ(p.CaracterFlag(Protocolo::FlagCero), 4);
    EXPECT_EQ(p.PosicionFlag(Protocolo::FlagNegativo), 0);
    // a type letter other than A, B or H keeps the coding there was
    p.TextoPerfil(s("PES1,2,XXX'"));
    EXPECT_EQ(p.TipoPeso(), Protocolo::Bcd);
}

// Positions count from 1 and a field length of 0 reaches to the end. BCD from position 3 reads
// 0x12 0x34 as 1234, and a half-byte above 9 (0x3A, 0xE3) refuses the reply. HEX "04D2" is 1024 +
// 208 + 2 = 1234. A flag with a mask compares the masked byte: 0xE0 holds 128, 64 and 32, so all
// three flags are set, while 0x80 holds only stable. With mask 0 the whole character is compared.
TEST(ProtocoloPerfil, RepliesAreAnalysedByLengthFieldCodingAndFlags) {
    const struct {
        const char* perfil;
        QString rx;
        bool valida;
        float peso;
        const char* flags; // stable, zero, negative as found
    } casos[] = {
        {kPerfil, s("001234S\r"), true, 1234, "e--"},
        {kPerfil, s("001234X\r"), true, 1234, "---"},
        {kPerfil, s("-012.5S\r"), true, -12.5f, "e--"},
        {kPerfil, s("0012,5S\r"), true, 12.5f, "e--"},
        {kPerfil, s("0001234S\r"), false, 0, "---"},
        {kPerfil, s("00x234S\r"), false, 0, "---"},
        {"PES3,0,BCD'", bytes({0x00, 0x00, 0x12, 0x34}), true, 1234, "---"},
        {"PES3,0,BCD'", bytes({0x00, 0x00, 0x12, 0x3A}), false, 0, "---"},
        {"PES3,0,BCD'", bytes({0x00, 0x00, 0x01, 0xE3}), false, 0, "---"},
        {"PES1,4,HEX'", s("04D2"), true, 1234, "---"},
        {"PES1,4,HEX'", s("04d2"), true, 1234, "---"},
        {"PES1,4,HEX'", s("04G2"), false, 0, "---"},
        {"PES1,4,HEX'", s("04D"), false, 0, "---"},
        {"PES5,0,ASC'", s("1234"), false, 0, "---"},
        {"PES2,3,ASC'EST1,128,[128]'ZER1,32,[32]'NEG1,64,[64]'", bytes({0xE0, '0', '0', '0'}), true, 0, "ezn"},
        {"PES2,3,ASC'EST1,128,[128]'ZER1,32,[32]'NEG1,64,[64]'", bytes({0x80, '0', '1', '0'}), true, 10, "e--"},
        {"PES1,3,ASC'EST9,0,S'", s("123"), false, 0, "---"}, // the flag lies past the end
    };
    for (const auto& c : casos) {
        Protocolo p;
        p.TextoPerfil(s(c.perfil));
        float peso = -1;
        bool e = false, z = false, n = false;
        EXPECT_EQ(p.AnalisisTramaPeso(c.rx, peso, e, z, n), c.valida) << c.perfil << " " << qPrintable(c.rx);
        // After a refusal neither the weight nor the flags are compared, so the values in those
        // rows are only fillers.
        if (!c.valida) continue;
        EXPECT_FLOAT_EQ(peso, c.peso) << c.perfil;
        // The letters here run stable, zero, negative, whereas the "visor" reports put negative
        // before zero.
        EXPECT_EQ(QStringLiteral("%1%2%3").arg(e ? 'e' : '-').arg(z ? 'z' : '-').arg(n ? 'n' : '-'), s(c.flags))
            << c.perfil;
    }
}

// Runs the generic driver, model 27, with a 300 wait; the profile is the only thing that varies
// between tests.
class Generico : public BancoDriver {
protected:
    void arrancar(const char* perfil) {
        CfgIndicador r = registro(27, 0, 300);
        r.CaracteresProtocolo = s(perfil);
        crear(r);
        driver->FreeRun(true);
    }
};

TEST_F(Generico, PollsWithTheProfileRequestLengthAndTerminator) {
    arrancar(kPerfil);
    const PreguntaVista* p = linea->cabeza(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texto, QString(QChar(5)));
    EXPECT_EQ(p->espera, 300);
    EXPECT_EQ(p->longitud, 8);
    EXPECT_EQ(p->fin, trebuc::Variant(s("\r")));

    linea->responder2(s("001234S\r"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor e-- 1234"}));
    amo.limpiar();
    // Nine characters against a LON of 8: the length check alone refuses it, although the text
    // ends in a flag and a CR like a good reply.
    linea->responder2(s("0001234S\r"));
    EXPECT_EQ(amo.informes, QStringList({"error 7"}));
    amo.limpiar();
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes, QStringList({"error 6"}));
    amo.limpiar();
    // This reply comes straight after a time-out and is still read, because LON can check it. The
    // profile has no zero or negative item, so those flags follow from the weight: "-00000" is
    // zero and not negative. The X in the flag position means not stable.
    linea->responder2(s("-00000X\r"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor --z 0"}));
}

TEST_F(Generico, WithoutAStableFlagTheTenthEqualReadingIsTheFirstStable) {
    arrancar("PET[5]'TER[13]'PES1,4,ASC'");
    QString estables;
    for (int i = 0; i < 12; ++i) {
        linea->responder2(s("0500\r"));
        // Index 6 is the first character after "visor ", the stable flag.
        estables += amo.informes.last().at(6);
    }
    // Readings one to nine are unstable and the tenth to twelfth stable. A different weight starts
    // the count again, which is why 501 is reported unstable straight away.
    EXPECT_EQ(estables, s("---------eee"));
    linea->responder2(s("0501\r"));
    EXPECT_EQ(amo.informes.last(), s("visor --- 501"));
    linea->responder2(s("-003\r"));
    EXPECT_EQ(amo.informes.last(), s("visor -n- -3"));
    // a weight that changes every reading is never stable
    for (int i = 0; i < 20; ++i) {
        // The number is padded to four digits to fill the weight field, so the readings go from
        // 0000 to 0019. Twenty of them is twice what stability needs, enough to show that changing
        // readings do not add to the count.
        linea->responder2(QStringLiteral("%1\r").arg(i, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(amo.informes.last().at(6), QLatin1Char('-'));
    }
}

// With no length to check a reply by, the one after an exchange that did not complete may
// begin with what was left of the cut one: it is not read.
TEST_F(Generico, TheReplyAfterAFailedExchangeIsNotReadWhenNoLengthChecksIt) {
    arrancar("PET[5]'TER[13]'PES1,4,ASC'");
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    amo.limpiar();
    // The weight field covers the first four characters, so reading this reply would report 1515,
    // a believable but false weight.
    linea->responder2(s("151520\r")); // "15" left over in front of "1520"
    EXPECT_TRUE(amo.informes.isEmpty());
    linea->responder2(s("1520\r"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor --- 1520"}));
}

} // namespace
