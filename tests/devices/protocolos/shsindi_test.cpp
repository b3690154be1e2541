// SHS 43xx: byte frames with an XOR check, fixed 13-byte replies, relay outputs.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/shsindi.h"
#include "startup/configcanales.h"
#include "support/recordingowner.h"

namespace {

// ACK SOH 07 address CB status(2) n STX weight(2) ETX check
QString respuesta(int direccion, int s1, int s2, int w1, int w2, int tipo = 0x07) {
    // The 0x55 in the check position is a constant, not an XOR of the twelve bytes before it.
    // Tests that break one byte can therefore leave the check alone: the refusal comes from the
    // broken byte.
    return bytes({0x06, 0x01, tipo, direccion, 0xCB, s1, s2, 0x02, 0x02, w1, w2, 0x03, 0x55});
}

TEST(ShsTramas, RequestAndOutputOrderCarryTheAddressAndTheirXorCheck) {
    // The last byte is the XOR of all those before it: 01 ^ F8 = F9, ^ 05 = FC, ^ 4B = B7.
    EXPECT_EQ(shsIndi::TramaPeticion(5), bytes({0x01, 0xF8, 0x05, 0x4B, 0xB7}));
    EXPECT_EQ(shsIndi::TramaSalidas(5, 3), bytes({0x01, 0x7A, 0x05, 0x4C, 0x01, 0x03, 0x30}));
    // An address and an output value above 127 must each still travel as one unsigned byte. The
    // check here comes to 01.
    EXPECT_EQ(shsIndi::TramaSalidas(200, 255), bytes({0x01, 0x7A, 200, 0x4C, 0x01, 0xFF, 0x01 ^ 0x7A ^ 200 ^ 0x4C ^ 0x01 ^ 0xFF}));
}

TEST(ShsTramas, AReplyGivesItsWeightAsAMagnitudeWithItsDecimalsAndFlags) {
    // The weight is an unsigned 16-bit number, high byte first: 30 39 is 12345, and 02 in the
    // second status byte makes it 123.45. In that byte 0x81 joins the negative flag 0x80 with one
    // decimal. In the first status byte 0x20 goes with stable and 0x08 with zero.
    const struct {
        QString rx;
        const char* lectura;
    } casos[] = {
        {respuesta(5, 0x20, 0x02, 0x30, 0x39), "visor e-- 123.45"},
        {respuesta(5, 0x20, 0x02, 0x30, 0x39, 0x17), "visor e-- 123.45"},
        {respuesta(5, 0x08, 0x00, 0x00, 0x00), "visor --z 0"},
        {respuesta(5, 0x00, 0x81, 0x04, 0xD2), "visor -n- 123.4"}, // 1234, one decimal, negative flag
        {respuesta(5, 0x00, 0x00, 0xFF, 0xFF), "visor --- 65535"},
    };
    for (const auto& c : casos) {
        LecturaPeso l;
        ASSERT_TRUE(shsIndi::LeerRespuesta(c.rx, 5, l)) << c.lectura;
        EXPECT_EQ(visor(l.Estable, l.Negativo, l.Cero, l.Peso), s(c.lectura));
    }
}

TEST(ShsTramas, WhatIsNotAReplyOfThatAddressIsRefused) {
    const QString buena = respuesta(5, 0x20, 0x02, 0x30, 0x39);
    QStringList malas = {respuesta(6, 0x20, 0x02, 0x30, 0x39), respuesta(5, 0x20, 0x02, 0x30, 0x39, 0x08),
                         buena.left(12), buena + QChar(0), QString()};
    // These are the fixed bytes of the frame: ACK, SOH, CB, STX and ETX. Each is spoilt on its own
    // copy, so every refusal has a single cause.
    for (int i : {0, 1, 4, 8, 11}) {
        QString m = buena;
        m[i] = QChar(0x15);
        malas << m;
    }
    QString sinDos = buena;
    sinDos[7] = QChar(3); // n must be 2 or 4
    malas << sinDos;
    for (const QString& m : malas) {
        LecturaPeso l;
        EXPECT_FALSE(shsIndi::LeerRespuesta(m, 5, l)) << qPrintable(m.toLatin1().toHex(' '));
    }
    // the check byte is not verified
    QString otraComprobacion = buena;
    otraComprobacion[12] = QChar(0x77);
    LecturaPeso l;
    EXPECT_TRUE(shsIndi::LeerRespuesta(otraComprobacion, 5, l));
}

class Shs : public BancoDriver {};

TEST_F(Shs, PollsWithItsRequestAndReportsEachReplyOnce) {
    crear(registro(25, 5, 400));
    driver->FreeRun(true);
    ASSERT_TRUE(linea->cabeza(2));
    EXPECT_EQ(linea->cabeza(2)->texto, bytes({0x01, 0xF8, 0x05, 0x4B, 0xB7}));
    EXPECT_EQ(linea->cabeza(2)->espera, 400);
    // The reply is closed by its length and not by an end character, because the binary weight
    // bytes may take any value.
    EXPECT_EQ(linea->cabeza(2)->longitud, 13);
    EXPECT_TRUE(linea->cabeza(2)->fin.isEmpty());

    linea->responder2(respuesta(5, 0x20, 0x02, 0x30, 0x39));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor e-- 123.45"}));
    EXPECT_EQ(linea->pendientes(2), 1); // re-armed before the report
    amo.limpiar();

    // This reply is dropped without a report, but the poll is armed again. The silence that
    // follows is then the only thing reported, as error 6.
    linea->responder2(respuesta(9, 0x20, 0x02, 0x30, 0x39)); // another address
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes, QStringList({"error 6"}));
    EXPECT_EQ(linea->pendientes(2), 1);
}

TEST_F(Shs, AnOutputOrderGoesToQueueOneAndItsResultBackToWhoAsked) {
    crear(registro(25, 5, 400));
    driver->FreeRun(true);
    auto* salidas = dynamic_cast<SalidasEnIndicador*>(driver.get());
    ASSERT_TRUE(salidas);
    RecordingOwner maniobra;
    salidas->EnvioOrdenManiobra(3, &maniobra);
    ASSERT_TRUE(linea->cabeza(1));
    EXPECT_EQ(linea->cabeza(1)->texto, bytes({0x01, 0x7A, 0x05, 0x4C, 0x01, 0x03, 0x30}));
    EXPECT_EQ(linea->cabeza(1)->longitud, 13);
    // The text of the answer is not examined: the result of the line alone decides, and the asker
    // gets 0 with an empty text. The weight owner hears nothing of it.
    linea->responder(1, s("anything at all"), 0);
    EXPECT_EQ(linea->pendientes(1), 0);
    ASSERT_EQ(maniobra.answers.size(), 1);
    EXPECT_EQ(maniobra.answers[0].res, 0);
    EXPECT_TRUE(maniobra.answers[0].rx.isEmpty());
    EXPECT_TRUE(amo.informes.isEmpty());

    salidas->EnvioOrdenManiobra(0, &maniobra);
    linea->responder(1, QString(), CodigoResultado::SinRespuesta);
    ASSERT_EQ(maniobra.answers.size(), 2);
    EXPECT_EQ(maniobra.answers[1].res, 6);
}

TEST_F(Shs, AnOrderWithoutALineIsAnsweredNotAvailableALittleLater) {
    CfgCanales()[1].UsoCanal = 4; // reserved: no line
    crear(registro(25, 5));
    EXPECT_EQ(linea, nullptr);
    EXPECT_EQ(driver->ResultOpn(), CodigoResultado::CanalNoDisponible);
    driver->FreeRun(true); // nothing to poll on, nothing fails
    RecordingOwner maniobra;
    dynamic_cast<SalidasEnIndicador*>(driver.get())->EnvioOrdenManiobra(1, &maniobra);
    // The answer must not arrive inside the call itself. It waits for the clock, so the asker has
    // already returned from EnvioOrdenManiobra when it comes.
    EXPECT_TRUE(maniobra.answers.isEmpty());
    reloj.runDue();
    ASSERT_EQ(maniobra.answers.size(), 1);
    EXPECT_EQ(maniobra.answers[0].res, CodigoResultado::CanalNoDisponible);
    // Without a line there is no exchange to wait for, so losing its owner ends the driver at
    // once.
    driver->WhoAmI(0, false);
    EXPECT_TRUE(driver->Zombi());
}

} // namespace
