// Requests that used to hold the station for nobody, under the real operating screen with the
// TRF1 beside the S400: a card for a kind of weighing the terminal may not run, an outside plate
// on a platform whose terminal rests, and an escape while the transit token still flies to its
// panel. Each time the platform is let go by itself and the next card weighs its vehicle.
#include "trf1pantallapty.h"

namespace {

class TRF1BloqueoPty : public TRF1PantallaPty {
protected:
    // Vehicle 0043 (plate 5678XYZ) came in with 30000 kg: its card asks for an exit.
    void conTransito() {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0043', '5678XYZ', '5678-XYZ')");
        db.Execute("INSERT INTO TRANSITO (IDENTI, MATRIC, CODVEH, PES_ENT, NUMBAS) "
                   "VALUES (900, '5678XYZ', '0043', 30000, 1)");
        db.Close();
    }
    // The card of a vehicle whose data are all known is weighed without a key pressed.
    void pasadaSinTeclas(const QByteArray& tarjeta, qint32 kg) {
        pesar(kg);
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(static_cast<float>(kg), true), "APROXIME TARJETA"))
            << qPrintable(vistas());
        trf1.state().card = tarjeta;
        ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
        pesar(0);
        ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        ASSERT_TRUE(libre());
    }
};

TEST_F(TRF1BloqueoPty, ACardForAKindTheTerminalMayNotRunShowsTheErrorAndFreesTheStation) {
    CfgIndicadores()[1].Desatendido = 2; // exits only
    CfgIndicadores()[1].AsignarCodigos = std::nullopt;
    conTransito();
    arrancar();
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    trf1.state().card = "0042"; // no tare, no transit: an entry
    ASSERT_TRUE(muestra("ERROR", "DATOS NO VALIDOS")) << qPrintable(vistas());
    ASSERT_TRUE(libre());
    // the driver takes the card and leaves
    trf1.state().card.clear();
    pesar(0);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD'"), 0);
    EXPECT_EQ(nivel(), 0);

    // an exit, which the terminal runs, weighs at once
    pasadaSinTeclas("0043", 14000);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE MATRIC = '5678XYZ' AND PES_ENT = 30000 AND "
                     "PES_SAL = 14000"),
              1);
    EXPECT_EQ(nivel(), 0);
    sinMensajesSalvoPerfil();
}

TEST_F(TRF1BloqueoPty, AnOutsidePlateOnAPlatformWhoseTerminalRestsIsRefusedAndTheCardWeighs) {
    arrancar();
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    // a plate reader asks for the vehicle standing there: nobody at the terminal allows it
    ASSERT_TRUE(op->LinkExecute(QStringLiteral("MATRICULA 1234BCD")));
    ASSERT_TRUE(libre());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(nivel(), 0);

    // the driver's card weighs the vehicle in
    trf1.state().card = "0042";
    ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    sinMensajesSalvoPerfil();
}

// The vehicle's tare is memorised: its card makes the transit and sends the token flying to the
// panel, and the terminal asks the product meanwhile. An escape before the token lands gives
// the exit up: the platform is let go, the transit withdrawn, the terminal told.
TEST_F(TRF1BloqueoPty, AnEscapeWhileTheTokenFliesGivesThePlatformBack) {
    General().Animacion = true;
    {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("UPDATE VEHICU SET TARA = 9000 WHERE CODVEH = '0042'");
        db.Close();
    }
    arrancar();
    op->resize(2560, 1440); // the token flies a long way
    struct Caso {
        const char* como;
        std::function<void()> escape;
    } casos[] = {
        {"the keypad's escape", [&] { trf1.state().keys = QByteArray(1, 27); }},
        {"an outside ESCAPE", [&] { EXPECT_TRUE(op->LinkExecute(QStringLiteral("ESCAPE"))); }},
        {"the card taken out", [&] { trf1.state().card.clear(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        pesar(14000);
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(14000, true), "APROXIME TARJETA")) << qPrintable(vistas());
        const int reseteos = trf1.state().keypadResets;
        trf1.state().card = "0042";
        // the card taken, the keypad emptied for the product: the token flies meanwhile
        ASSERT_TRUE(hasta([&] { return trf1.state().keypadResets > reseteos; }));
        ASSERT_TRUE(n().TestigoVisible && n().TestigoEnVuelo) << "the token landed already";
        ASSERT_EQ(n().PlataformaEnOperacion, 0);
        c.escape();
        ASSERT_TRUE(libre());
        EXPECT_FALSE(n().TestigoVisible);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0) << "the transit goes with the token";
        trf1.state().card.clear();
        pesar(0);
        ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        EXPECT_EQ(nivel(), 0);
    }

    // the same card weighs the vehicle out against its tare, the token landing this time
    pesar(14000);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(14000, true), "APROXIME TARJETA")) << qPrintable(vistas());
    trf1.state().card = "0042";
    ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
    trf1.state().keys = "7\r";
    ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
    pesar(0);
    ASSERT_TRUE(libre());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE MATRIC = '1234BCD' AND PES_SAL = 14000"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(nivel(), 0);
    sinMensajesSalvoPerfil();
}

} // namespace
