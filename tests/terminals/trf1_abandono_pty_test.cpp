// A driver who walks away from the TRF1 in the middle of the keyed entry, under the real
// operating screen: the card accepted, the platform held for it, then the card taken out or the
// vehicle driven off, with or without a refused product code first. Each time the screen lets the
// platform go by itself, nothing is stored, and the next card weighs its vehicle unattended.
#include "trf1pantallapty.h"

namespace {

class TRF1AbandonoPty : public TRF1PantallaPty {};

TEST_F(TRF1AbandonoPty, ADriverWhoLeavesTheKeyedEntryFreesTheStationForTheNextCard) {
    arrancar();
    struct Caso {
        const char* como;
        bool codigoRechazado; // a product code that does not exist was keyed first
        bool seVaElVehiculo;  // else only the card is taken out
    } casos[] = {
        {"refused code, card taken out", true, false},
        {"refused code, vehicle driven off", true, true},
        {"card taken out while keying", false, false},
        {"vehicle driven off while keying", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        hastaElTeclado(1520);
        if (c.codigoRechazado) {
            trf1.state().keys = "99\r";
            ASSERT_TRUE(muestra("ERROR", "DATOS NO VALIDOS")) << qPrintable(vistas());
        }
        // the screen holds the platform and waits for the terminal's leave to start
        EXPECT_EQ(n().PlataformaEnOperacion, 0);
        EXPECT_NE(n().PeticionExterna, 0);
        if (c.seVaElVehiculo) {
            pesar(0);
            ASSERT_TRUE(libre());
            ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
            // the card left in the reader is forgotten before the next vehicle
            trf1.state().card.clear();
        } else {
            trf1.state().card.clear();
            ASSERT_TRUE(libre());
            ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA"))
                << qPrintable(vistas());
            pesar(0);
            ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        }
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
    }

    // the next driver weighs in with nobody at the office
    hastaElTeclado(1520);
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
    EXPECT_EQ(nivel(), 0);
    for (const RecordingMessages::Message& m : mensajes.messages())
        ADD_FAILURE() << qPrintable(m.texto);
}

TEST_F(TRF1AbandonoPty, AfterARefusedCodeAndTheCardTakenOutTheSameVehicleGoesOnWithItsCard) {
    arrancar();
    hastaElTeclado(1520);
    trf1.state().keys = "99\r";
    ASSERT_TRUE(muestra("ERROR", "DATOS NO VALIDOS")) << qPrintable(vistas());
    trf1.state().card.clear();
    ASSERT_TRUE(libre());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    trf1.state().card = "0042";
    ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
}

} // namespace
