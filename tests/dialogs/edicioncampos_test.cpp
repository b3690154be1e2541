// The weighing editor's field rules without a window: code lookups and the picker, the product's
// price, name completion, leaving a box, the discount box and the key filters.
#include "dialogs/edicionpesadaprueba.h"

using trebuc::Variant;

// Checks how the editor's boxes react to typing, leaving, focus, key presses and pastes, with no
// window. Each test drives ed through Escribir and Salir, which stand for typing in a box and
// leaving it, and reads the result back with Texto. Selector plays the picker: it records each
// request in llamadas and answers from the respuestas queue. The access level and Valorar are set
// before abrir() so that the editor opens under them.
class EdicionCamposPrueba : public EdicionPesadaPrueba {
protected:
    void SetUp() override {
        EdicionPesadaPrueba::SetUp();
        General().AccesoPesadasAnteriores = 2;
        General().Valorar = 7 | 0x20;
        abrir();
        // Requests recorded while opening are dropped, so the tests count only their own.
        selector.llamadas.clear();
    }
};

TEST_F(EdicionCamposPrueba, TypingACodeLooksItsNameUp) {
    ed->Escribir(CampoEd::txCCli, "");
    // Emptying a code box can itself reach the picker, as the next test counts, so that request is
    // discarded before typing starts.
    selector.llamadas.clear();
    ed->Escribir(CampoEd::txCCli, "1");
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "UNO");
    // The lookup runs on every change, not on leaving: 1 gives UNO, then 12 replaces it with
    // GARCIA. Leaving only pads the code to six digits.
    ed->Escribir(CampoEd::txCCli, "12");
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "GARCIA");
    ed->Salir(CampoEd::txCCli);
    EXPECT_EQ(ed->Texto(CampoEd::txCCli), "000012");
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "GARCIA");
    // A code without a record blanks the name but keeps the typed digits, unpadded because the box
    // is not left here.
    for (const QString& codigo : {QString("99"), QString("0")}) {
        ed->Escribir(CampoEd::txCCli, codigo);
        EXPECT_EQ(ed->Texto(CampoEd::txNCli), "") << codigo.toStdString();
        EXPECT_EQ(ed->Texto(CampoEd::txCCli), codigo);
    }
    // Digits never open the picker, even when the code is not found.
    EXPECT_TRUE(selector.llamadas.isEmpty());
}

TEST_F(EdicionCamposPrueba, ALetterOpensThePickerOfThatKind) {
    // One accepted answer is queued; once it is used up, later requests count as cancelled.
    selector.respuestas.enqueue({true, 7, "ACME"});
    ed->Escribir(CampoEd::txCPrv, "a");
    // An assert, because the next lines index into the list.
    ASSERT_EQ(selector.llamadas.size(), 1);
    EXPECT_EQ(selector.llamadas[0].ref, 2);
    EXPECT_EQ(selector.llamadas[0].nom, "");
    EXPECT_EQ(ed->Texto(CampoEd::txCPrv), "000007");
    EXPECT_EQ(ed->Texto(CampoEd::txNPrv), "ACME");

    ed->Escribir(EdicionPesada::txCAux(3), "z"); // cancelled: the reference goes
    EXPECT_EQ(selector.llamadas.last().ref, 7);
    EXPECT_EQ(ed->Texto(EdicionPesada::txCAux(3)), "");
    EXPECT_EQ(ed->Texto(EdicionPesada::txNAux(3)), "");

    ed->Escribir(CampoEd::txCPrv, ""); // emptying the box removes the reference too
    // The emptying is itself a request: with those for "a" and "z" it makes 3.
    EXPECT_EQ(selector.llamadas.size(), 3);
    EXPECT_EQ(ed->Texto(CampoEd::txNPrv), "");
}

TEST_F(EdicionCamposPrueba, AProductCodeBringsItsPrice) {
    ed->Escribir(CampoEd::txCPrd, "5");
    EXPECT_EQ(ed->Texto(CampoEd::txNPrd), "ARENA");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), FormatoImporte(2.5));
    EXPECT_EQ(ed->Texto(CampoEd::txImp), "45,000.00"); // 18000 × 2.5

    // The failed lookup must also clear the price and amount left by product 5, or the weighing
    // would be valued with another product's price.
    ed->Escribir(CampoEd::txCPrd, "58");
    EXPECT_EQ(ed->Texto(CampoEd::txNPrd), "");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "");
    EXPECT_EQ(ed->Texto(CampoEd::txImp), "");

    // A code chosen in the picker brings its price just as a typed one does.
    selector.respuestas.enqueue({true, 5, "ARENA"});
    ed->Escribir(CampoEd::txCPrd, "q");
    EXPECT_EQ(ed->Texto(CampoEd::txCPrd), "000005");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "2.50");
    ed->Escribir(CampoEd::txCPrd, "");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "");
}

TEST_F(EdicionCamposPrueba, ANameCompletesFromTheMasterTable) {
    ed->Escribir(CampoEd::txNCli, "");
    ed->Escribir(CampoEd::txNCli, "G");
    ed->Escribir(CampoEd::txNCli, "GA");
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "GARCIA");
    // The typed "GA" stays and the added "RCIA" is selected, start 2 and length 4, so the next key
    // replaces the completion.
    EXPECT_EQ(ed->InicioSeleccion(CampoEd::txNCli), 2);
    EXPECT_EQ(ed->LargoSeleccion(CampoEd::txNCli), 4);
    EXPECT_EQ(ed->Texto(CampoEd::txCCli), "000012");
    EXPECT_TRUE(selector.llamadas.isEmpty()); // no second lookup

    const QString precio = ed->Texto(CampoEd::txPre);
    ed->Escribir(CampoEd::txNPrd, "");
    ed->Escribir(CampoEd::txNPrd, "AR");
    EXPECT_EQ(ed->Texto(CampoEd::txNPrd), "ARENA");
    EXPECT_EQ(ed->Texto(CampoEd::txCPrd), "000005");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), precio); // a completed name brings no price
}

TEST_F(EdicionCamposPrueba, LeavingNumberAndCodeBoxes) {
    struct Caso {
        CampoEd campo;
        // The customary six-digit padding does not reach the auxiliary code, which stays as typed.
        QString texto, queda;
    } casos[] = {
        {CampoEd::txCPrd, "42", "000042"},
        {CampoEd::txCTrp, "7", "000007"},
        {EdicionPesada::txCAux(2), "42", "42"},
        {CampoEd::txNum, "43", "000043"},
    };
    for (const Caso& c : casos) {
        ed->Escribir(c.campo, c.texto);
        ed->Salir(c.campo);
        EXPECT_EQ(ed->Texto(c.campo), c.queda) << EdicionPesada::Nombre(c.campo).toStdString();
    }
    EXPECT_TRUE(selector.llamadas.isEmpty());
}

TEST_F(EdicionCamposPrueba, PriceBoxOnLeaving) {
    // The decimal separator comes first, then the thousands one, so "2,5" is read as two and a
    // half.
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    ed->Escribir(CampoEd::txPre, "2,5");
    // Taken after typing, when the amount already follows the new price; leaving may only reformat
    // the price.
    const QString importe = ed->Texto(CampoEd::txImp);
    ed->Salir(CampoEd::txPre);
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "2,50");
    EXPECT_EQ(ed->Texto(CampoEd::txImp), importe);
    ed->Escribir(CampoEd::txPre, "abc");
    ed->Escribir(CampoEd::txImp, "x"); // a stale amount: leaving the price must not recompute
    ed->Salir(CampoEd::txPre);
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "");
    EXPECT_EQ(ed->Texto(CampoEd::txImp), "x");
}

TEST_F(EdicionCamposPrueba, DiscountBox) {
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    struct Caso {
        QString texto;
        // Start and length of the selection on entry. It stops before the percent sign and its
        // space, so "12,5 %" gives 0 and 4; a length of -1 means the whole text.
        std::pair<int, int> seleccion;
        // Two decimals, with the sign kept if typed. Empty or unreadable text becomes zero, unlike
        // the price box, which is blanked. In "% 3" the number follows the sign, so it counts as
        // 0.
        QString alSalir;
    } casos[] = {
        {"12,5 %", {0, 4}, "12,50 %"}, {"12,5%", {0, 4}, "12,50 %"}, {"5", {0, -1}, "5,00"},
        {"", {0, -1}, "0,00"},         {"abc", {0, -1}, "0,00"},     {"% 3", {0, 0}, "0,00 %"},
    };
    for (const Caso& c : casos) {
        ed->Escribir(CampoEd::txDes, c.texto);
        // Read before Salir, which rewrites the text the selection is measured on.
        EXPECT_EQ(ed->SeleccionAlEntrar(CampoEd::txDes), c.seleccion) << c.texto.toStdString();
        ed->Salir(CampoEd::txDes);
        EXPECT_EQ(ed->Texto(CampoEd::txDes), c.alSalir) << c.texto.toStdString();
    }
    // Only one percent sign fits: the key is refused when the text has one, and so is a paste
    // bringing two.
    EXPECT_FALSE(EdicionPesada::TeclaPermitida(CampoEd::txDes, QLatin1Char('%'), "12,5 %"));
    EXPECT_TRUE(EdicionPesada::TeclaPermitida(CampoEd::txDes, QLatin1Char('%'), "12,5"));
    EXPECT_TRUE(EdicionPesada::TeclaPermitida(CampoEd::txDes, QLatin1Char(' '), "12,5"));
    EXPECT_FALSE(EdicionPesada::PegadoPermitido(CampoEd::txDes, "5%%", ""));
}

TEST_F(EdicionCamposPrueba, FocusSelectsNumbersAndCodesNeverNames) {
    for (CampoEd c : {CampoEd::txNum, CampoEd::txPt, CampoEd::txEnt, CampoEd::txSal, CampoEd::txMer,
                      CampoEd::txCCli, EdicionPesada::txCAux(6), CampoEd::txPre, CampoEd::txImp})
        EXPECT_EQ(ed->SeleccionAlEntrar(c), std::pair(0, -1)) << EdicionPesada::Nombre(c).toStdString();
    // A start of -1 means no selection, so the length is not checked.
    for (CampoEd c : {CampoEd::txNCli, EdicionPesada::txNAux(1), CampoEd::txMat})
        EXPECT_EQ(ed->SeleccionAlEntrar(c).first, -1) << EdicionPesada::Nombre(c).toStdString();
}

TEST_F(EdicionCamposPrueba, KeyFilters) {
    const auto pasa = [](CampoEd c, QChar t) { return EdicionPesada::TeclaPermitida(c, t, QString()); };
    // The decimal point is accepted only while prices have decimals, and the discount box follows
    // the same setting.
    for (int decimales : {2, 0}) {
        General().DecimalesPrecio = static_cast<int16_t>(decimales);
        for (CampoEd c : {CampoEd::txPre, CampoEd::txImp, CampoEd::txDes}) {
            EXPECT_EQ(pasa(c, QLatin1Char('.')), decimales > 0) << EdicionPesada::Nombre(c).toStdString();
            EXPECT_TRUE(pasa(c, QLatin1Char('7')));
            EXPECT_FALSE(pasa(c, QLatin1Char('a')));
        }
    }
    for (CampoEd c : {CampoEd::txNum, CampoEd::txPt, CampoEd::txEnt, CampoEd::txSal, CampoEd::txMer}) {
        EXPECT_TRUE(pasa(c, QLatin1Char('4')));
        EXPECT_FALSE(pasa(c, QLatin1Char('.')));
        EXPECT_FALSE(pasa(c, QLatin1Char('-')));
        EXPECT_TRUE(pasa(c, QChar(8))); // Backspace keeps working
        // One bad character refuses the whole paste.
        EXPECT_FALSE(EdicionPesada::PegadoPermitido(c, "12a", ""));
        EXPECT_TRUE(EdicionPesada::PegadoPermitido(c, "120", "3"));
    }
    // Enter is refused, but letters pass even in the customer code box, since a letter there opens
    // the picker.
    for (CampoEd c :
         {CampoEd::txMat, CampoEd::txRem, CampoEd::txCCli, CampoEd::txNPrd, EdicionPesada::txNAux(4)}) {
        EXPECT_FALSE(pasa(c, QLatin1Char('\r'))) << EdicionPesada::Nombre(c).toStdString();
        EXPECT_TRUE(pasa(c, QLatin1Char('x')));
    }
}

TEST_F(EdicionCamposPrueba, NothingIsLookedUpWhileTheBoxesAreFilled) {
    db.Execute("DELETE FROM PESADA");
    // The stored price differs from the 2.50 of product 5, so a lookup during loading would show.
    pesada({{"CODPRD", 5}, {"Precio", 1.0}});
    BuffPes b;
    cargar(b);
    b.NmCli = "OLD NAME";
    b.Pre_E = 1.0;
    ed->Cargar(b, false);
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "OLD NAME");
    EXPECT_EQ(ed->Texto(CampoEd::txPre), "1.00"); // not the product's 2.50
    EXPECT_TRUE(selector.llamadas.isEmpty());
}
