// Gravitón G1: opening, status and weight commands, the prompt, absorbed time-outs.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/gravitong1.h"

namespace {

// The bar splits a profile into opening, status and weight command, in that order. Only an empty
// profile brings in the built-in status and weight commands: once there is text, a missing part
// stays empty, so "OPEN" gives an opening and two empty commands.
TEST(GravitonTramas, TheProfileGivesTheThreeCommandsWithEscapes) {
    EXPECT_EQ(GravitonG1::ComandosPerfil(QString()), QStringList({QString(), s("LEDS\r"), s("NETO\r")}));
    EXPECT_EQ(GravitonG1::ComandosPerfil(s("[27]A|S|P")), QStringList({s("\x1b" "A"), s("S"), s("P")}));
    EXPECT_EQ(GravitonG1::ComandosPerfil(s("|ST[13]|GN[13]")), QStringList({QString(), s("ST\r"), s("GN\r")}));
    EXPECT_EQ(GravitonG1::ComandosPerfil(s("OPEN")), QStringList({s("OPEN"), QString(), QString()}));
}

// What precedes the closing CR, ':' and '>' has to be one number. A missing CR or colon, a
// character after the prompt, or a second CR inside ("15\r1520") makes the whole reply invalid, so
// no part of it is taken as a weight.
TEST(GravitonTramas, AWeightReplyIsTheWeightCrAndThePrompt) {
    const struct {
        const char* rx;
        bool valida;
        float peso;
    } casos[] = {
        {"1520\r:>", true, 1520},   {"  -35\r:>", true, -35}, {"12.5\r:>", true, 12.5f},
        {"1520\r>", false, 0},      {"1520:>", false, 0},     {"1520\r:>x", false, 0},
        {"\r:>", false, 0},         {"ERR\r:>", false, 0},    {"15\r1520\r:>", false, 0},
    };
    for (const auto& c : casos) {
        float peso = -1;
        EXPECT_EQ(GravitonG1::LeerPeso(s(c.rx), peso), c.valida) << c.rx;
        if (c.valida) {
            EXPECT_FLOAT_EQ(peso, c.peso) << c.rx;
        }
    }
}

// The bits are independent: 0xC0 is 0x80 (stable) plus 0x40 (negative), and 0x20 alone is zero.
// 0x1F sets the five low bits and none of the flags, so those bits must not influence the result.
TEST(GravitonTramas, TheStatusCharacterCarriesStableNegativeAndZero) {
    const struct {
        int codigo;
        bool e, n, z;
    } casos[] = {{0xC0, true, true, false}, {0x20, false, false, true}, {0x80, true, false, false}, {0x1F, false, false, false}};
    for (const auto& c : casos) {
        bool e, n, z;
        GravitonG1::LeerEstado(bytes({c.codigo}), e, n, z);
        EXPECT_EQ(e, c.e) << c.codigo;
        EXPECT_EQ(n, c.n) << c.codigo;
        EXPECT_EQ(z, c.z) << c.codigo;
    }
}

class Graviton : public BancoDriver {
protected:
    // FreeRun queues the first question, so a test can look at the head of the queue as soon as
    // this returns. An ASSERT here ends only this helper, not the test that called it.
    void arrancar(const char* perfil = "") {
        CfgIndicador r = registro(26, 0, 800);
        r.CaracteresProtocolo = s(perfil);
        crear(r);
        g = dynamic_cast<GravitonG1*>(driver.get());
        ASSERT_TRUE(g);
        driver->FreeRun(true);
    }
    // Borrowed from driver, which owns the object; it is valid only while driver is.
    GravitonG1* g = nullptr;
};

TEST_F(Graviton, AnEmptyProfileAlternatesStatusAndWeightCommands) {
    arrancar();
    const PreguntaVista* p = linea->cabeza(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texto, s("LEDS\r"));
    // A status reply is one bare character, so it is awaited by length with no terminator. The
    // weight has no fixed length, so its question asks for length 0 and ends at character 62, the
    // '>' of the prompt.
    EXPECT_EQ(p->longitud, 1);
    EXPECT_TRUE(p->fin.isEmpty());
    EXPECT_EQ(p->espera, 800);

    // The flags are kept until the weight arrives: 0xC0 here becomes the "en-" of the report two
    // answers later.
    linea->responder2(bytes({0xC0}));
    p = linea->cabeza(2);
    EXPECT_EQ(p->texto, s("NETO\r"));
    EXPECT_EQ(p->longitud, 0);
    EXPECT_EQ(p->fin, trebuc::Variant(int16_t(62)));
    EXPECT_TRUE(amo.informes.isEmpty()); // status replies report nothing

    linea->responder2(s("1520\r:>"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor en- 1520"}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("LEDS\r"));

    linea->responder2(bytes({0x20}));
    linea->responder2(s("1520\r>")); // not a weight reply: dropped
    EXPECT_EQ(amo.informes.size(), 2);
    // Dropping the bad weight did not repeat the weight command: the cycle went back to status, so
    // this byte answers a status question.
    linea->responder2(bytes({0x20}));
    linea->responder2(s("0\r:>"));
    EXPECT_EQ(amo.informes.last(), s("visor --z 0"));
}

// The opening has to be answered before the cycle starts, and any text up to '>' will do, as "ok>"
// shows. A NoTransmitido is not absorbed like a time-out: it is reported at once as 23 and the
// sequence returns to the opening, even from the weight step.
TEST_F(Graviton, AnOpeningCommandGoesFirstAndAfterEveryError) {
    arrancar("[27]A|S|P");
    EXPECT_EQ(linea->cabeza(2)->texto, s("\x1b" "A"));
    EXPECT_EQ(linea->cabeza(2)->fin, trebuc::Variant(int16_t(62)));
    linea->responder2(s("ok>"));
    EXPECT_EQ(linea->cabeza(2)->texto, s("S"));
    linea->responder2(bytes({0x80}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("P"));
    linea->responder2(QString(), CodigoResultado::NoTransmitido);
    EXPECT_EQ(amo.informes, QStringList({"error 23"}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("\x1b" "A"));
    EXPECT_EQ(g->PasoActual(), GravitonG1::Apertura);
}

TEST_F(Graviton, FourTimeOutsInARowGiveThreeSilentRepeatsThenSixAndARestart) {
    arrancar("[27]A|S|P");
    linea->responder2(s(">"));
    linea->responder2(bytes({0x80}));
    ASSERT_EQ(g->PasoActual(), GravitonG1::Peso);
    // An absorbed time-out repeats the same command and stays in the same step, with nothing
    // reported. Only the fourth in a row gives error 6 and goes back to the opening.
    for (int i = 0; i < 3; ++i) {
        linea->responder2(QString(), CodigoResultado::SinRespuesta);
        EXPECT_EQ(linea->cabeza(2)->texto, s("P")) << i;
    }
    EXPECT_TRUE(amo.informes.isEmpty());
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes, QStringList({"error 6"}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("\x1b" "A"));
    // a good answer in between starts the count again
    amo.limpiar();
    // Six time-outs pass here without a report, because the '>' after the first three clears the
    // count. That '>' answers the opening in the first round and the status command in the second.
    for (int ronda = 0; ronda < 2; ++ronda) {
        for (int i = 0; i < 3; ++i) linea->responder2(QString(), CodigoResultado::SinRespuesta);
        linea->responder2(s(">"));
    }
    EXPECT_TRUE(amo.informes.isEmpty());
}

// A weight reply after an exchange that did not complete may begin with what was left of the
// cut one ("15" in front of "1520"): it is not read, the next one is.
TEST_F(Graviton, TheWeightReplyAfterACutOneIsNotRead) {
    arrancar();
    linea->responder2(bytes({0x80}));
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    // This text is well formed and would read as 151520, so its shape cannot give it away; only
    // the time-out before it tells the driver to skip it.
    linea->responder2(s("151520\r:>"));
    EXPECT_TRUE(amo.informes.isEmpty());
    linea->responder2(bytes({0x80}));
    linea->responder2(s("1520\r:>"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor e-- 1520"}));
}

TEST_F(Graviton, MermarSendsNothing) {
    arrancar();
    // Starting the driver has already put questions in the history, so the test compares sizes and
    // does not expect an empty one.
    const auto antes = linea->historial.size();
    dynamic_cast<MermaEnIndicador*>(driver.get())->Mermar(25);
    EXPECT_EQ(linea->historial.size(), antes);
}

} // namespace
