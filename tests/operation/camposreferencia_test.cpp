/*
 * Checks how the reference boxes of the weighing screen react when their text changes. Digits look
 * the code up in its table and fill name, price and tax rate; other characters open a lookup,
 * played here by a scripted selector, whose answer is written back to the boxes or stored as a new
 * code. The fixture builds CamposReferencia over n() and connects the selector and the two focus
 * callbacks before a test writes to a box. Most tests then drive it only through d().setTexto and
 * read the result from the screen, the database or the recorded calls.
 */
#include "operation/camposreferencia.h"
#include "operation/selectorreferencia.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// The popup: records each call and answers as the test says.
class SelectorPrueba : public SelectorReferencia {
public:
    struct Llamada {
        int16_t ref;
        QString nom;
    };
    bool Accion(QWidget*, int16_t ref, int32_t& Cod, QString& Nom) override {
        // Nom brings the typed text in and takes the chosen name out, so it is recorded before
        // being overwritten.
        llamadas.append({ref, Nom});
        Cod = aceptar ? codigo : 0;
        Nom = aceptar ? nombre : QString();
        if (alAbrir) alAbrir();
        return aceptar;
    }
    QList<Llamada> llamadas;
    bool aceptar = true;
    int32_t codigo = 0;
    QString nombre;
    std::function<void()> alAbrir;
};

class CamposReferenciaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        hacer();
    }
    void TearDown() override {
        campos.reset();
        OperacionPrueba::TearDown();
    }
    void hacer() {
        // campos is built over n(), so the old one goes before crear() runs; TearDown keeps the
        // same order before the base class cleans up.
        campos.reset();
        crear();
        campos = std::make_unique<CamposReferencia>(n());
        campos->Selector = &selector;
        campos->Siguiente = [this] { ++siguientes; };
        campos->Reenfocar = [this] { ++reenfoques; };
    }
    DatosPantalla& d() { return n().Pantalla; }
    void cliente(int32_t c, const QString& nombre) {
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)", {Variant(c), Variant(nombre)});
    }
    // The last three columns are fixed so that tests can recognise them on the screen, such as the
    // 1 in lbDosifi and the 3 in lbTva. A product has no tax type unless one is given.
    void producto(int32_t c, const QString& nombre, double precio, const Variant& tipoIva = Variant::null()) {
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD, PRECIO1, TipoIVA, DOSIFICAR, NUM_TOLVA, PESO_COLA) "
                   "VALUES (?, ?, ?, ?, 1, 3, 40)",
                   {Variant(c), Variant(nombre), Variant(precio), tipoIva});
    }
    void precioEspecial(int32_t cli, int32_t prd, double precio) {
        db.Execute("INSERT INTO PrecioCliente (Cliente, Producto, Precio) VALUES (?, ?, ?)",
                   {Variant(cli), Variant(prd), Variant(precio)});
    }
    // Types texto into box c one character at a time, as the box's change does.
    void teclear(Campo c, const QString& texto) {
        // The box is read again for each character, so typing adds to whatever a handler has just
        // put there. "123" causes three changes: "1", "12" and "123".
        for (const QChar ch : texto)
            d().setTexto(c, d().Texto(c) + ch);
    }

    // Declared before campos, which holds its address, so that it is destroyed after it.
    SelectorPrueba selector;
    std::unique_ptr<CamposReferencia> campos;
    int siguientes = 0;
    int reenfoques = 0;
};

TEST_F(CamposReferenciaTest, EachDigitLooksTheCodeTypedSoFarUp) {
    cliente(1, "UNO");
    cliente(12, "DOCE");
    cliente(123, "CIENTOVEINTITRES");
    QStringList nombres;
    d().setObservador([&](Campo c) {
        if (c == Campo::LbCli) nombres << d().Texto(Campo::LbCli);
    });
    teclear(Campo::cdCli, "123");
    EXPECT_EQ(nombres, (QStringList{"UNO", "DOCE", "CIENTOVEINTITRES"}));
    // The box now holds 1234, which no customer has: the name is cleared, and an unknown number
    // does not open the lookup.
    teclear(Campo::cdCli, "4");
    EXPECT_EQ(d().Texto(Campo::LbCli), "");
    EXPECT_TRUE(selector.llamadas.isEmpty());
}

TEST_F(CamposReferenciaTest, ACodeTooLargeReadsAsNotFound) {
    cliente(1, "UNO");
    d().setTexto(Campo::cdCli, "1");
    // Twenty nines do not fit even in 64 bits. The name found first must disappear, so the
    // overflow can neither stop the lookup nor leave the old customer showing.
    d().setTexto(Campo::cdCli, "99999999999999999999");
    EXPECT_EQ(d().Texto(Campo::LbCli), "");
}

TEST_F(CamposReferenciaTest, ALetterOpensTheLookupAndTheChoiceMovesTheFocusOn) {
    cliente(123, "ACME");
    selector.codigo = 123;
    selector.nombre = "ACME";
    teclear(Campo::cdCli, "a");
    // An ASSERT, because the next lines index the first call. The lookup receives the typed text,
    // and the chosen code comes back padded to six digits.
    ASSERT_EQ(selector.llamadas.size(), 1);
    EXPECT_EQ(selector.llamadas[0].ref, 1);
    EXPECT_EQ(selector.llamadas[0].nom, "a");
    EXPECT_EQ(d().Texto(Campo::cdCli), "000123");
    EXPECT_EQ(d().Texto(Campo::LbCli), "ACME");
    EXPECT_EQ(siguientes, 1);
    EXPECT_EQ(reenfoques, 0);
}

TEST_F(CamposReferenciaTest, ACancelledLookupEmptiesTheBoxAndKeepsTheFocus) {
    cliente(5, "CINCO");
    producto(7, "ARENA", 12.5);
    precioEspecial(5, 7, 9);
    d().setTexto(Campo::CdPrd, "7");
    d().setTexto(Campo::cdCli, "5");
    // Makes sure the special price is in place, so that the 12.5 at the end proves a change. One
    // letter anywhere in the code, as in "5x", is enough to open the lookup.
    ASSERT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(9.0)));
    selector.aceptar = false;
    d().setTexto(Campo::cdCli, "5x");
    EXPECT_EQ(d().Texto(Campo::cdCli), "");
    EXPECT_EQ(d().Texto(Campo::LbCli), "");
    EXPECT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(12.5))); // the list price again
    EXPECT_EQ(reenfoques, 1);
    EXPECT_EQ(siguientes, 0);
}

TEST_F(CamposReferenciaTest, TheCustomersSpecialPriceAndTheListPriceBack) {
    cliente(5, "CINCO");
    cliente(6, "SEIS");
    producto(7, "ARENA", 12.5, Variant(int32_t(2)));
    precioEspecial(5, 7, 9);
    // The product stores an index, not a rate: its TipoIVA 2 picks this entry, and 21 is what the
    // screen shows.
    General().TiposDeIVA[2] = 21;
    d().setTexto(Campo::CdPrd, "7");
    EXPECT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(12.5)));
    EXPECT_EQ(d().Texto(Campo::lbPcIVA), "21");
    EXPECT_EQ(d().Texto(Campo::lbTva), "3");
    teclear(Campo::cdCli, "5");
    EXPECT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(9.0)));
    d().setTexto(Campo::cdCli, "");
    EXPECT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(12.5)));
    // a customer without a special price keeps the list price
    d().setTexto(Campo::cdCli, "6");
    EXPECT_EQ(d().Texto(Campo::Precio), FormatoPrecio(Variant(12.5)));
}

TEST_F(CamposReferenciaTest, AKnownCustomerWithNoProductEmptiesThePrice) {
    cliente(5, "CINCO");
    // A known customer makes the price be worked out again, and with no product there is none, so
    // the 3 typed before must not survive.
    d().setTexto(Campo::Precio, "3");
    d().setTexto(Campo::cdCli, "5");
    EXPECT_EQ(d().Texto(Campo::Precio), "");
}

TEST_F(CamposReferenciaTest, AProductWithoutVatTypeShowsRateZeroAndAnUnknownOneClearsItsData) {
    // A null tax type on a known product shows "0"; only an unknown product leaves the rate empty.
    // Code 9 replaces 8 so that there are old values to clear.
    producto(8, "GRAVA", 4, Variant::null());
    d().setTexto(Campo::CdPrd, "8");
    EXPECT_EQ(d().Texto(Campo::lbPcIVA), "0");
    EXPECT_EQ(d().Texto(Campo::lbDosifi), "1");
    d().setTexto(Campo::CdPrd, "9");
    for (Campo c :
         {Campo::lbPcIVA, Campo::lbDosifi, Campo::lbTva, Campo::lbCola, Campo::Precio, Campo::LbPrd})
        EXPECT_EQ(d().Texto(c), "") << DatosPantalla::Nombre(c).toStdString();
}

TEST_F(CamposReferenciaTest, WithoutValuationNoLookupWritesThePrice) {
    General().Valorar = 0;
    cliente(5, "CINCO");
    producto(7, "ARENA", 12.5);
    d().setTexto(Campo::Precio, "1");
    d().setTexto(Campo::CdPrd, "7");
    d().setTexto(Campo::cdCli, "5");
    EXPECT_EQ(d().Texto(Campo::Precio), "1");
}

TEST_F(CamposReferenciaTest, ADirectEntryAuxiliaryRepeatsWhatIsTyped) {
    // Without direct entry the letters and the hyphen would open the lookup; with it the text is
    // simply copied to the label.
    General().UsoAuxiliar[2] = 7 | 64;
    teclear(DatosPantalla::txAux(2), "AB-12");
    EXPECT_EQ(d().Texto(DatosPantalla::lbAux(2)), "AB-12");
    EXPECT_TRUE(selector.llamadas.isEmpty());
}

TEST_F(CamposReferenciaTest, ThePartnerOfTheOnlyShareTakesAHundredPerCentAndLocksWhenEmptied) {
    General().Medianeria = 1;
    cliente(5, "CINCO");
    // The exit mode must be on before the customer is written, since the code then also fills row
    // 0 of Media: code as typed, name and percentage in columns 0 to 2.
    n().ModoSalida = true;
    d().setTexto(Campo::cdCli, "5");
    EXPECT_EQ(d().Texto(Campo::PorCto), "100");
    EXPECT_EQ(n().Media(0, 0).toString(), "5");
    EXPECT_EQ(n().Media(0, 1).toString(), "CINCO");
    EXPECT_EQ(n().Media(0, 2).toDouble(), 100);
    EXPECT_FALSE(d().Bloqueado(Campo::PorCto));
    // Gives the weight box something to lose, so that its being empty afterwards shows it was
    // cleared as well as locked.
    d().setTexto(Campo::Parcial, "800");
    d().setTexto(Campo::cdCli, "");
    EXPECT_EQ(d().Texto(Campo::PorCto), "");
    EXPECT_EQ(d().Texto(Campo::Parcial), "");
    EXPECT_TRUE(d().Bloqueado(Campo::PorCto));
    EXPECT_TRUE(d().Bloqueado(Campo::Parcial));
}

TEST_F(CamposReferenciaTest, APendingPercentageIsOfferedInsteadOfAHundred) {
    General().Medianeria = 1;
    cliente(5, "CINCO");
    n().ModoSalida = true;
    n().PorcentajePendiente = Variant(40);
    n().PesoPendiente = Variant(600);
    d().setTexto(Campo::cdCli, "5");
    EXPECT_EQ(d().Texto(Campo::PorCto), "40");
    EXPECT_EQ(d().Texto(Campo::Parcial), "600");
    n().PorcentajePendiente = Variant();
    n().PesoPendiente = Variant();
}

// ---- new master codes ---------------------------------------------------------------------

TEST_F(CamposReferenciaTest, AFreeNameIsMemorisedByTheSetting) {
    // Setting 0 does not store the name, 1 asks first and stores it on answer 6 but not on 7, and
    // 2 stores it without asking.
    struct Caso {
        int16_t memorizar;
        int32_t respuesta; // to the question, when asked
        bool alta;
        int preguntas;
    } casos[] = {{0, 0, false, 0}, {1, 7, false, 1}, {1, 6, true, 1}, {2, 0, true, 0}};
    for (const Caso& c : casos) {
        db.Execute("DELETE FROM CLIENTE");
        General().MemorizarReferencias = c.memorizar;
        // An accepted choice with code 0 is a free name that no row has yet. Its apostrophe also
        // checks that the insert copes with quotes.
        selector.codigo = 0;
        selector.nombre = "O'Brien";
        mensajes.clear();
        if (c.preguntas) mensajes.answer(c.respuesta);
        EXPECT_TRUE(campos->BuscarReferencia(1, "o'"));
        EXPECT_EQ(mensajes.count(), c.preguntas) << c.memorizar;
        if (c.preguntas) {
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(277));
            EXPECT_EQ(mensajes.last().botones.toLong(), 36);
            EXPECT_EQ(mensajes.last().titulo.toString(), " ");
        }
        EXPECT_EQ(cuenta("SELECT Count(*) FROM CLIENTE WHERE NOMCLI = 'O''Brien' AND CODCLI = 1"),
                  c.alta ? 1 : 0);
        // The name stays on the screen in all four cases; the code is filled only when a row was
        // created.
        EXPECT_EQ(d().Texto(Campo::cdCli), c.alta ? "000001" : "") << c.memorizar;
        EXPECT_EQ(d().Texto(Campo::LbCli), "O'Brien");
    }
}

TEST_F(CamposReferenciaTest, ANewAuxiliaryGoesToItsTableWithTheNextCode) {
    General().MemorizarReferencias = 2;
    // Reference 7 works on REFER3 and on box txAux(3). The highest code there is 41, so the new
    // one must be 42.
    db.Execute("INSERT INTO REFER3 (CODAUX, NOMAUX) VALUES (41, 'OTRA')");
    selector.nombre = "NUEVA";
    EXPECT_TRUE(campos->BuscarReferencia(7, "nu"));
    EXPECT_EQ(cuenta("SELECT CODAUX FROM REFER3 WHERE NOMAUX = 'NUEVA'"), 42);
    EXPECT_EQ(d().Texto(DatosPantalla::txAux(3)), "000042");
}

TEST_F(CamposReferenciaTest, ChoosingAnExistingRowCreatesNothing) {
    General().MemorizarReferencias = 2;
    cliente(3, "TRES");
    // A code other than 0 means the row exists, so nothing is inserted even though the setting
    // stores names without asking.
    selector.codigo = 3;
    selector.nombre = "TRES";
    EXPECT_TRUE(campos->BuscarReferencia(1, "t"));
    EXPECT_EQ(cuenta("SELECT Count(*) FROM CLIENTE"), 1);
    EXPECT_EQ(d().Texto(Campo::cdCli), "000003");
}

TEST_F(CamposReferenciaTest, ACancelledPopupEmptiesTheCodeAndLeavesTheLabel) {
    d().setTexto(Campo::LbPrv, "ANTES");
    // Puts a code in first, so that the empty box at the end shows the cancelled lookup cleared
    // it.
    campos->PonerCodigo(9, 6, Campo::CdPrv);
    selector.aceptar = false;
    EXPECT_FALSE(campos->BuscarReferencia(2, "x"));
    EXPECT_EQ(d().Texto(Campo::CdPrv), "");
}

TEST_F(CamposReferenciaTest, ARefusedInsertLeavesNoRowAndAnEmptyCode) {
    General().MemorizarReferencias = 2;
    // The trigger makes the database refuse the insert. The choice itself still counts, so the
    // call returns true and the name stays, while the code is empty and the database's own text
    // reaches the user.
    db.Execute("CREATE TRIGGER rechazo BEFORE INSERT ON CLIENTE BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    selector.nombre = "NADIE";
    EXPECT_TRUE(campos->BuscarReferencia(1, "n"));
    EXPECT_EQ(cuenta("SELECT Count(*) FROM CLIENTE"), 0);
    EXPECT_EQ(d().Texto(Campo::cdCli), "");
    EXPECT_EQ(d().Texto(Campo::LbCli), "NADIE");
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains("rechazado")) << mensajes.last().texto.toStdString();
}

TEST_F(CamposReferenciaTest, TheNewCodeFollowsTheHighestAndEndsItsOwnTransaction) {
    cliente(3, "TRES");
    cliente(9, "NUEVE");
    int32_t codigo = 0;
    QString error;
    // The new code is created inside a transaction already open. The level must be back at 1
    // afterwards, with the inner one closed and the outer one untouched, and rolling that back
    // removes the new row too. The code is 10, one above the highest, although 4 is free.
    ws().BeginTrans(); // an operation under way
    EXPECT_TRUE(campos->NuevoCodigoReferencia(1, codigo, "DIEZ", error));
    EXPECT_EQ(codigo, 10);
    EXPECT_EQ(nivel(), 1);
    ws().Rollback();
    EXPECT_EQ(cuenta("SELECT Count(*) FROM CLIENTE"), 2);
}

TEST_F(CamposReferenciaTest, PonerCodigoLeavesTheCallersFlagAsItFoundIt) {
    cliente(4, "CUATRO");
    bool dentro = false;
    // The handler plays a caller that has raised flag 3 for its own use. PonerCodigo must leave
    // that one up and leave flag 0 down when it returns, or later changes would skip their lookup
    // or run one too many. dentro keeps the handler from entering itself.
    d().AlCambiar(Campo::CdTrp, [&] {
        if (dentro) return;
        dentro = true;
        d().SinBusqueda[3] = true;
        campos->PonerCodigo(4, 6, Campo::cdCli);
        EXPECT_TRUE(d().SinBusqueda[3]);
        EXPECT_FALSE(d().SinBusqueda[0]);
        d().SinBusqueda[3] = false;
    });
    d().setTexto(Campo::CdTrp, "1");
    EXPECT_EQ(d().Texto(Campo::cdCli), "000004");
    EXPECT_EQ(d().Texto(Campo::LbCli), ""); // written without its lookup
}

// ---- shrinkage ----------------------------------------------------------------------------

TEST_F(CamposReferenciaTest, TheShrinkageMovesTheNetAfterIt) {
    d().setTexto(Campo::Neto1, "1000");
    // 1000 less 12 gives 988. Emptying the shrinkage empties the second net instead of returning
    // it to 1000.
    d().setTexto(Campo::txMerma, "12");
    EXPECT_EQ(d().Texto(Campo::Neto2), FormatoPeso(Variant(988.0f)));
    d().setTexto(Campo::txMerma, "");
    EXPECT_EQ(d().Texto(Campo::Neto2), "");
}

TEST_F(CamposReferenciaTest, OnASharedExitTheShrinkageCopiesTheNetIntoTheShareUntilOneIsPending) {
    General().Medianeria = 1;
    n().ModoSalida = true;
    n().FilaMedianeria = 0;
    d().setTexto(Campo::Neto1, "1000");
    d().setTexto(Campo::txMerma, "5");
    // the whole net goes in first; the net after shrinkage, written next, has the last word
    EXPECT_EQ(d().Texto(Campo::Parcial), "995");
    EXPECT_EQ(n().Media(0, 3).toDouble(), 995);
    // Once a weight is pending, the share is no longer overwritten: a shrinkage of 6 would give
    // 994, but the 300 must stay.
    n().PesoPendiente = Variant(300);
    d().setTexto(Campo::Parcial, "300");
    d().setTexto(Campo::txMerma, "6");
    EXPECT_EQ(d().Texto(Campo::Parcial), "300");
    n().PesoPendiente = Variant();
}

} // namespace
