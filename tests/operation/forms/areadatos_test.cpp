/*
 * Works the data area of the operating screen with real clicks, key presses and focus changes, and
 * checks the texts, focus, rows and pop-up requests that result. The fixture ties together the
 * operation's field values, the reference fields with their look-up, and the area; an observer
 * carries each change of a field value to its widget. Messages are recorded and the look-up's
 * selector is a fake with a fixed answer, so no test waits for an operator. The window must be
 * exposed and active before a test moves the focus, and teardown undoes the ties in the reverse
 * order.
 */
#include "operation/camposreferencia.h"
#include "operation/forms/areadatos.h"
#include "operation/selectorreferencia.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// Stands in for the look-up's selection window and answers at once with codigo and nombre. A
// codigo of 0 acts as a cancelled choice: the name comes back empty and the result is false.
class SelectorFijo : public SelectorReferencia {
public:
    bool Accion(QWidget*, int16_t, int32_t& Cod, QString& Nom) override {
        ++llamadas;
        Cod = codigo;
        Nom = codigo ? nombre : QString();
        return codigo != 0;
    }
    int llamadas = 0;
    int32_t codigo = 0;
    QString nombre;
};

class AreaDatosTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        // The price and discount tests type "12,5", so the comma has to be the decimal separator.
        General().SeparadorDecimal = ",";
        campos = std::make_unique<CamposReferencia>(n());
        campos->Selector = &selector;
        area = std::make_unique<AreaDatos>(n(), *campos);
        // Moving on is an Enter (13) handed to the focus chain, so a choice made in the look-up
        // leaves the field the same way as the key does.
        campos->Siguiente = [this] {
            int16_t t = 13;
            area->foco().SaltoFoco(t);
        };
        n().Pantalla.setObservador([this](Campo c) { area->Refrescar(c); });
        area->DisponerDatos(false, 0);
        area->show();
        // Qt delivers focus changes to the boxes of an active window only, so the tests that rely
        // on focus need both waits.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }
    void TearDown() override {
        // The observer calls into area, so it goes before area does. campos follows, because area
        // was given a reference to it, and the base comes last, because both were built on its
        // n().
        n().Pantalla.setObservador(nullptr);
        area.reset();
        campos.reset();
        OperacionPrueba::TearDown();
    }
    QLineEdit* caja(Campo c) { return area->Caja(c); }
    QString etiqueta(Campo c) { return static_cast<QLabel*>(area->Control(c))->text(); }
    void enfocar(Campo c) {
        caja(c)->setFocus();
        // Runs the work queued by the focus change before the caller checks its effects.
        QCoreApplication::processEvents();
    }

    SelectorFijo selector;
    std::unique_ptr<CamposReferencia> campos;
    std::unique_ptr<AreaDatos> area;
};

TEST_F(AreaDatosTest, TypedDigitsLookTheCustomerUpAndEnterMovesOn) {
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (123, 'ACME')");
    enfocar(Campo::cdCli);
    QTest::keyClicks(caja(Campo::cdCli), "123");
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), "123");
    // The name is there before Enter is pressed: the digits alone look the customer up.
    EXPECT_EQ(etiqueta(Campo::LbCli), "ACME");
    QTest::keyClick(caja(Campo::cdCli), Qt::Key_Return);
    EXPECT_EQ(caja(Campo::cdCli)->text(), "123"); // Enter never reaches the box
    EXPECT_TRUE(caja(Campo::CdPrv)->hasFocus());
}

TEST_F(AreaDatosTest, ALetterChoosesFromTheLookupAndMovesOn) {
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (123, 'ACME')");
    selector.codigo = 123;
    selector.nombre = "ACME";
    enfocar(Campo::cdCli);
    QTest::keyClicks(caja(Campo::cdCli), "a");
    // The letter itself never shows: the selector's 123 replaces it, padded to six digits, whereas
    // typed digits stay as typed until then.
    EXPECT_EQ(caja(Campo::cdCli)->text(), "000123");
    EXPECT_EQ(etiqueta(Campo::LbCli), "ACME");
    EXPECT_TRUE(caja(Campo::CdPrv)->hasFocus());
}

TEST_F(AreaDatosTest, ThePriceAndDiscountBoxesFilterTypedAndPastedText) {
    General().Valorar = 7 | 32;
    General().Rendimiento = 1;
    area->DisponerDatos(true, 0);
    General().DecimalesPrecio = 0;
    enfocar(Campo::Precio);
    QTest::keyClicks(caja(Campo::Precio), "12,5x");
    // With no decimals allowed the comma is dropped as well as the letter, so "12,5x" leaves 125.
    // With two decimals, below, the comma is kept.
    EXPECT_EQ(caja(Campo::Precio)->text(), "125");
    General().DecimalesPrecio = 2;
    caja(Campo::Precio)->clear();
    QTest::keyClicks(caja(Campo::Precio), "12,5");
    EXPECT_EQ(caja(Campo::Precio)->text(), "12,5");
    // a paste passes the same filter
    caja(Campo::Precio)->selectAll();
    // Everything is selected, so an accepted paste would replace the whole price. "7a" is refused
    // as a whole, not cut down to "7", and the old text stays.
    caja(Campo::Precio)->insert("7a");
    EXPECT_EQ(caja(Campo::Precio)->text(), "12,5");

    // a valuation under way, or the discount goes back to " %"
    n().PlataformaEnOperacion = 0;
    n().Pantalla.setTexto(Campo::Neto1, "1000");
    n().Pantalla.setTexto(Campo::Precio, "2");
    n().Pantalla.setTexto(Campo::Descuento, " %");
    enfocar(Campo::Descuento);
    // " %" is a discount with no figure yet. The cursor goes to the front with nothing selected,
    // so typing 5 gives "5 %" and the sign stays at the end.
    EXPECT_FALSE(caja(Campo::Descuento)->hasSelectedText());
    EXPECT_EQ(caja(Campo::Descuento)->cursorPosition(), 0);
    QTest::keyClicks(caja(Campo::Descuento), "5");
    EXPECT_EQ(caja(Campo::Descuento)->text(), "5 %");
    QTest::keyClicks(caja(Campo::Descuento), "%");
    EXPECT_EQ(caja(Campo::Descuento)->text(), "5 %");
    n().Pantalla.setTexto(Campo::Descuento, "12,5 %");
    // The selection is made on entering the box, so the focus has to leave and come back. It
    // covers "12,5" without the " %", so a new figure replaces only the old one.
    enfocar(Campo::Precio);
    enfocar(Campo::Descuento);
    EXPECT_EQ(caja(Campo::Descuento)->selectedText(), "12,5");
    n().PlataformaEnOperacion = -1;
}

TEST_F(AreaDatosTest, ABadTrailerIsRefusedOnceAndKeepsTheFocus) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    enfocar(Campo::txRemq);
    QTest::keyClicks(caja(Campo::txRemq), "ZZ");
    enfocar(Campo::Matri);
    // The refusal sends the focus back to the trailer box, which is one more focus change. A count
    // of 1 shows that it does not set off a second message.
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(14));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_TRUE(caja(Campo::txRemq)->hasFocus());
    EXPECT_EQ(caja(Campo::txRemq)->text(), "ZZ");
    caja(Campo::txRemq)->setText(QString());
    QTest::keyClicks(caja(Campo::txRemq), "1234abc");
    enfocar(Campo::Matri);
    // "1234abc" fits the mask, so the count stays at 1, the text is rewritten as "1234-ABC" and
    // the focus is free to move on.
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(caja(Campo::txRemq)->text(), "1234-ABC");
    EXPECT_TRUE(caja(Campo::Matri)->hasFocus());
}

TEST_F(AreaDatosTest, APressOnThePlateFrameRightOfThePlateFocusesTheTrailer) {
    QFrame* fila = area->Fila(ReglasCampos::FilaMatricula);
    // Three pixels past the plate box the press lands on the frame, which chooses the box by the x
    // of the press; at x 20, below, it chooses the plate.
    QTest::mouseClick(fila, Qt::LeftButton, {}, QPoint(caja(Campo::Matri)->geometry().right() + 3, 2));
    EXPECT_EQ(area->foco().ControlEnfocado(), caja(Campo::txRemq));
    QTest::mouseClick(fila, Qt::LeftButton, {}, QPoint(20, 2));
    EXPECT_EQ(area->foco().ControlEnfocado(), caja(Campo::Matri));
}

TEST_F(AreaDatosTest, ARepeatedPressReopensThePickerOnlyInTouchMode) {
    QList<int16_t> repetidas;
    area->FocoRepetido = [&](int16_t ix) { repetidas << ix; };
    QWidget* titulo = area->Fila(ReglasCampos::FilaProveedor)->findChild<QLabel*>("TtPrv");
    ASSERT_NE(titulo, nullptr);
    QTest::mouseClick(titulo, Qt::LeftButton);
    QTest::mouseClick(titulo, Qt::LeftButton);
    EXPECT_TRUE(repetidas.isEmpty());
    General().TouchScreen = true;
    // The supplier still has the focus from the two presses above, so this single press already
    // counts as a repeated one.
    QTest::mouseClick(titulo, Qt::LeftButton);
    EXPECT_EQ(repetidas, QList<int16_t>{3});
    General().TouchScreen = false;
}

TEST_F(AreaDatosTest, FocusInTouchModeOpensThePickerOrTheKeyboard) {
    // One list shared by the three hooks records the order of the calls as well as the calls
    // themselves.
    QStringList hechos;
    area->DescargarSelector = [&] { hechos << "descargar"; };
    area->MostrarTeclado = [&] { hechos << "teclado"; };
    area->AbrirSelector = [&](int16_t tipo, int x, int y) {
        hechos << QStringLiteral("selector %1 %2 %3").arg(tipo).arg(x).arg(y);
    };
    enfocar(Campo::CdPrv);
    EXPECT_TRUE(hechos.isEmpty()); // not in touch mode
    General().TouchScreen = true;
    // The supplier box already has the focus, and focusing it again would raise no event, so the
    // focus goes to the plate first.
    enfocar(Campo::Matri);
    enfocar(Campo::CdPrv);
    // kind 2, right of the customer row
    ASSERT_EQ(hechos.size(), 4);
    // Each focus change unloads the open picker first. The plate then asks for the keyboard, and
    // the supplier for a picker.
    EXPECT_EQ(hechos.mid(0, 3), (QStringList{"descargar", "teclado", "descargar"}));
    const int derecha = area->Fila(ReglasCampos::FilaCliente)->geometry().right() + 1;
    // The trailing space ends the x value; the y after it is left unchecked.
    EXPECT_TRUE(hechos[3].startsWith(QStringLiteral("selector 2 %1 ").arg(derecha)))
        << hechos[3].toStdString();
    hechos.clear();
    General().TecladoDatos = true;
    enfocar(Campo::CdPrd);
    // With TecladoDatos on, this box asks for the keyboard and for no picker.
    EXPECT_EQ(hechos, (QStringList{"descargar", "teclado"}));
    General().TouchScreen = false;
    General().TecladoDatos = false;
}

TEST_F(AreaDatosTest, TheRowsFollowTheUseWordsAndTheSelection) {
    ConfigGeneral& g = General();
    g.UsoCliente = 0;
    g.Rendimiento = 1;
    g.Valorar = 7;
    g.UsoAuxiliar = {0, 7, 7 | 64, 0, 0, 0, 0};
    // Auxiliary 2 is set for direct entry: its box takes the limit of 12 characters from here,
    // aligns right and has its description hidden.
    g.UsoDirecto[2] = {1, 12, std::nullopt};
    area->DisponerDatos(false, 0);
    EXPECT_FALSE(area->Fila(ReglasCampos::FilaCliente)->isVisible());
    // the supplier takes the customer's place
    const QFrame* matricula = area->Fila(ReglasCampos::FilaMatricula);
    EXPECT_EQ(area->Fila(ReglasCampos::FilaProveedor)->y(), matricula->y() + matricula->height());
    EXPECT_FALSE(area->Fila(ReglasCampos::FilaMerma)->isVisible());
    EXPECT_TRUE(n().Pantalla.Bloqueado(Campo::Precio));
    QLineEdit* directa = caja(DatosPantalla::txAux(2));
    EXPECT_EQ(directa->maxLength(), 12);
    EXPECT_EQ(directa->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(area->Control(DatosPantalla::lbAux(2))->isVisible());
    saveScreenshot(area.get(), "areadatos-entrada-directa");
    // The same settings laid out for an exit bring in the two rows checked next; the first of them
    // was hidden for the entry.
    area->DisponerDatos(true, 0);
    EXPECT_TRUE(area->Fila(ReglasCampos::FilaMerma)->isVisible());
    EXPECT_TRUE(area->Fila(ReglasCampos::FilaValor)->isVisible());
    // The area's height follows its visible rows and ends one pixel below the top of the closing
    // line.
    EXPECT_EQ(area->height(), area->Linea()->y() + 1);
    saveScreenshot(area.get(), "areadatos-salida");
}

TEST_F(AreaDatosTest, EveryRowOfAnEntry) {
    // Index 0 belongs to no row. Auxiliaries 1 to 6 are all in use, which is why the loop runs up
    // to FilaAux1 + 5.
    General().UsoAuxiliar = {0, 7, 7, 7, 7, 7, 7};
    area->DisponerDatos(false, 0);
    for (int f = ReglasCampos::FilaMatricula; f <= ReglasCampos::FilaAux1 + 5; ++f)
        EXPECT_TRUE(area->Fila(static_cast<ReglasCampos::Fila>(f))->isVisible()) << f;
    saveScreenshot(area.get(), "areadatos-entrada");
}

} // namespace

TEST_F(AreaDatosTest, TheKeyboardTypesIntoTheWeightBoxWhileItShowsElseIntoTheFocusedField) {
    QLineEdit pes;
    area->CajaPeso = [&]() -> QWidget* { return &pes; };
    QList<bool> teclaTactil;
    area->TeclaTactil = [&](bool visible) { teclaTactil << visible; };
    enfocar(Campo::cdCli);
    EXPECT_EQ(area->hWndCpo(), caja(Campo::cdCli));
    n().Pantalla.setVisible(Campo::Pes, true);
    kyB::EnviarCaracter(area->hWndCpo(), '5');
    EXPECT_EQ(pes.text(), "5");
    // The customer box still has the focus, yet the character went to the weight box because that
    // one is showing.
    EXPECT_EQ(caja(Campo::cdCli)->text(), "");
    n().Pantalla.setVisible(Campo::Pes, false);
    // the lookup popup's box wins until it is cleared
    QLineEdit popup;
    area->sethWndCpo(&popup);
    EXPECT_EQ(area->hWndCpo(), &popup);
    area->sethWndCpo(nullptr);
    EXPECT_EQ(area->hWndCpo(), caja(Campo::cdCli));
    // the touch key hides while the keyboard shows, in touch mode only
    General().TouchScreen = true;
    area->setConTeclado(true);
    area->setConTeclado(false);
    General().TouchScreen = false;
    area->setConTeclado(false);
    // The three calls in turn: keyboard shown, so the key hides (false); keyboard gone, so it
    // returns (true); keyboard gone outside touch mode, so it stays hidden (false).
    EXPECT_EQ(teclaTactil, (QList<bool>{false, true, false}));
}
