// The weights on the window as a simulated S400 on a pseudo-terminal sends them: the exit of a
// transit shows its net, its net after shrinkage and its amounts; an indicator that falls
// silent leaves its panel showing the error and no weight, never the last stable one.
#include "controls/roundbutton/boton.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/panelplataforma.h"
#include "operation/forms/pesospantalla.h"
#include "pantallapty.h"
#include "startup/formatos.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using trebuc::Variant;

namespace {

// Drives a real window from simulated indicator bytes and checks the weights it paints. The first
// test writes an entry of 14000, puts that transit back on the screen as an exit and follows nets
// and amounts while the weight changes. The second makes the indicator stop answering and then
// answer again. Readings arrive through the terminal at their own pace, so each change of weight
// is followed by a wait with hasta() before the widgets are read. Both tests set a first weight
// before pantalla() opens the window.
class PesosPty : public PantallaPty {
protected:
    // Found by object name through op, so the window must exist first; the result is null when no
    // child has that name.
    PanelPlataforma* panel0() const { return op->findChild<PanelPlataforma*>(QStringLiteral("Plata0")); }
    // The indicator answers nothing from now on.
    void callar() {
        // The peer stops before its script is replaced by an empty one. A later pesar() makes it
        // answer again, as the second test relies on.
        pty.peer().stop();
        pty.peer().setScript(PeerScript{});
    }
};

TEST_F(PesosPty, AnExitShowsItsNetsAndItsAmounts) {
    General().Rendimiento = 1;
    General().Valorar = 7 | 32;
    General().DecimalesImporte = 2;
    pesar(0);
    pantalla();
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    // The entry starts only once the platform holds a current, stable zero.
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));

    // the entry, weighed and written
    n().PedirPlataforma(0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("4321CDF"));
    clic(op->EntraTara);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    pesar(14000);
    // In this phase the platform waits for the truck to leave; going back to 0 is what frees it,
    // and a negative platform number means none is in operation.
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }));
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    // the loaded truck back for its exit: the live net follows the weight
    const int32_t id = static_cast<int32_t>(cuenta("SELECT IDENTI FROM TRANSITO WHERE MATRIC = '4321CDF'"));
    // The query gives an id instead of a count. Activating that transit comes before its recordset
    // is read.
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    pesar(54000);
    PesosPantalla& g = *op->Galleta2;
    // 54000 on the platform less the 14000 of the entry gives 40000.
    ASSERT_TRUE(hasta([&] { return g.Neto1->text() == FormatoPeso(Variant(40000.0)); }))
        << qPrintable(g.Neto1->text());
    QWidget* ventana = op.get();
    EXPECT_TRUE(g.Neto1->isVisibleTo(ventana));
    EXPECT_TRUE(g.lbNeto->isVisibleTo(ventana));
    EXPECT_TRUE(g.lbBru->isVisibleTo(ventana) && g.lbTar->isVisibleTo(ventana));
    EXPECT_EQ(g.Peso_E->text(), FormatoPeso(Variant(14000.0)));
    EXPECT_EQ(g.Peso_A->text(), FormatoPeso(Variant(54000.0)));

    auto* area = op->findChild<AreaDatos*>();
    QLineEdit* merma = area->Caja(Campo::txMerma);
    merma->setFocus();
    QTest::keyClicks(merma, QStringLiteral("250"));
    EXPECT_TRUE(g.Neto2->isVisibleTo(ventana) && g.lbNeto2->isVisibleTo(ventana));
    // The 250 typed as shrinkage comes off the first net: 40000 - 250 = 39750.
    EXPECT_EQ(g.Neto2->text(), FormatoPeso(Variant(39750.0)));
    n().Pantalla.setTexto(Campo::Precio, QStringLiteral("2"));
    // The cast gives null for a field whose control is not a label, so use this only with label
    // fields.
    auto texto = [area](Campo c) { return qobject_cast<QLabel*>(area->Control(c))->text(); };
    // The price applies to the net after shrinkage: 39750 x 2 = 79500, where the first net would
    // give 80000.
    EXPECT_EQ(texto(Campo::Importe), FormatoImporte(Variant(79500.0)));
    EXPECT_EQ(texto(Campo::TotalOficial), FormatoImporte(Variant(79500.0)));
    for (const char* rotulo : {"lbImporte", "lbTotal"})
        EXPECT_TRUE(op->findChild<QLabel*>(QString::fromLatin1(rotulo))->isVisibleTo(ventana)) << rotulo;
    EXPECT_TRUE(area->Control(Campo::Identf)->isVisibleTo(ventana)) << "the transit's number";
    // Padded with zeros to six digits, so id 1 reads 000001.
    EXPECT_EQ(texto(Campo::Identf), QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')));
    saveScreenshot(op.get(), QStringLiteral("operativa_salida_netos"));

    // the next weight moves the nets
    pesar(50000);
    ASSERT_TRUE(hasta([&] { return g.Neto1->text() == FormatoPeso(Variant(36000.0)); }));
    // 36000 - 250 = 35750. It is read without a wait of its own, so both nets must change in the
    // same update.
    EXPECT_EQ(g.Neto2->text(), FormatoPeso(Variant(35750.0)));
    n().LiberarPlataforma(true);
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

TEST_F(PesosPty, ASilentIndicatorsPanelShowsItsErrorAndNoWeight) {
    pesar(5000);
    pantalla();
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    PanelPlataforma* p = panel0();
    ASSERT_NE(p, nullptr);
    const QString cinco = FormatoPeso(Variant(5000.0));
    // Weight and stable mark must both be showing first, or their absence later would prove
    // nothing.
    ASSERT_TRUE(hasta([&] { return p->LblPes()->text() == cinco && !p->Esta()->isHidden(); }));
    n().PedirPlataforma(0);
    ASSERT_TRUE(hasta([&] { return op->Galleta2->Peso_A->text() == cinco; }));

    callar();
    // Only the error is waited for. The panel checks that follow are immediate, so the panel must
    // already be cleared when the error code can be seen.
    ASSERT_TRUE(hasta([&] { return pl->cdEr() != 0; })) << "the error is latched";
    EXPECT_TRUE(p->Esta()->isHidden()) << "no stale stable mark";
    EXPECT_NE(p->LblPes()->text(), cinco) << "no stale weight";
    // The trailing space belongs to the text. The panel shows dashes while the weight of the
    // operation is left empty.
    EXPECT_EQ(p->LblPes()->text(), QStringLiteral("---.--- "));
    EXPECT_TRUE(op->Galleta2->Peso_A->text().isEmpty()) << "nor on the weight of the operation";
    EXPECT_TRUE(p->errCnt()->isVisible());
    // The alarm colours come and go, so a single read could fall in the normal half of the blink.
    ASSERT_TRUE(hasta([&] { return p->EnAlarma(); })) << "the panel blinks in the alarm colours";
    saveScreenshot(op.get(), QStringLiteral("operativa_indicador_mudo"));

    // it speaks again: the weight and its mark come back
    pesar(6000);
    // A weight other than 5000, so the old text put back could not pass for a new reading.
    const QString seis = FormatoPeso(Variant(6000.0));
    ASSERT_TRUE(hasta([&] { return p->LblPes()->text() == seis && !p->Esta()->isHidden(); }));
    EXPECT_FALSE(p->errCnt()->isVisible());
    EXPECT_EQ(pl->cdEr(), 0);
    n().LiberarPlataforma(true);
}

} // namespace
