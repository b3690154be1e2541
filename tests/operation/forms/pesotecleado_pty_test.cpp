// A weight typed into the manual weight box of the operating screen, with a simulated S400 on a
// pseudo-terminal as platform 0: one too large for the weighing is refused at the box, and the
// weighing goes on with the weight the operator types instead.
#include "controls/roundbutton/boton.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/pesospantalla.h"
#include "pantallapty.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Adds access to the manual weight box. The indicator stays at 0 while a weight is typed, so a
// stored entry weight can only have come from the box.
class PesoTecleado : public PantallaPty {
protected:
    PesosPantalla& pesos() { return *op->Galleta2; }
    // Control+Shift+F5, the keys that open the box.
    void abrirCaja() {
        // The keys are sent straight to the screen, so the box opens even though the plate field
        // has the focus.
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(op.get(), &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(op.get(), &suelta);
    }
};

TEST_F(PesoTecleado, AWeightTooLargeIsRefusedAtTheBoxAndTheWeighingTakesTheOneTypedAfter) {
    pesar(0);
    pantalla();
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));
    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    QLineEdit* matricula = op->findChild<AreaDatos*>()->Caja(Campo::Matri);
    matricula->setFocus();
    QTest::keyClicks(matricula, QStringLiteral("5678XYZ"));

    abrirCaja();
    QLineEdit* pes = pesos().Pes;
    ASSERT_TRUE(pes->isVisible());
    // The first six digits make 999999, which is accepted. The seventh would make 9999999 and is
    // refused with a message, and the eighth meets the same end, hence two messages.
    QTest::keyClicks(pes, QStringLiteral("99999999"));
    ASSERT_EQ(mensajes.count(), 2) << "the seventh and the eighth digit";
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("El peso bruto está fuera de límites"));
    EXPECT_EQ(pes->text(), QStringLiteral("999999"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), QStringLiteral("999999"));
    // pasted whole
    pes->selectAll();
    // The insertion replaces the selection in a single change, so it is refused once and the whole
    // previous text comes back.
    pes->insert(QStringLiteral("1000000"));
    EXPECT_EQ(mensajes.count(), 3);
    EXPECT_EQ(pes->text(), QStringLiteral("999999"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), QStringLiteral("999999"));

    pes->selectAll();
    QTest::keyClicks(pes, QStringLiteral("14000"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), QStringLiteral("14000"));
    // No new weight is given to the indicator before this press. The platform already reads empty,
    // so the operation can run through clearing to the release without a further step.
    clic(op->EntraTara);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; })) << "phase " << n().FaseOperacion;
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '5678XYZ' AND PES_ENT = 14000"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE PES_ENT > 999999"), 0);

    // the exit is weighed as usual
    const int32_t id = static_cast<int32_t>(cuenta("SELECT IDENTI FROM TRANSITO WHERE MATRIC = '5678XYZ'"));
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    clic(op->Salida);
    // This time the weight comes from the indicator: the 14000 typed for the entry must not be
    // used again for the exit.
    pesar(30000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE PES_ENT = 14000 AND PES_SAL = 30000"), 1);
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    // Still the three refusals from the box; neither weighing added a message.
    EXPECT_EQ(mensajes.count(), 3);
}

} // namespace
