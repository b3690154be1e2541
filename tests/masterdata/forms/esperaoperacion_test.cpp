// Master-data windows over a real database, offscreen, while a terminal's weighing holds its
// transaction open: a store or a deletion waits for the operation's end with the window open
// and saying so, and the operation's cancel takes none of it.
#include "formasprueba.h"

#include "data/writequeue.h"
#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/editcli.h"
#include "masterdata/forms/editprv.h"
#include "masterdata/forms/precios.h"
#include "masterdata/forms/visoruno.h"
#include "support/operacionabierta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using trebuc::Variant;

namespace {

// Fixture whose operacion is built on the same database as the forms. A test opens its windows
// first and only then calls empezar(), so that their rows are loaded before the operation holds
// its transaction. cancelar() then ends the operation, and the checks after it run without pumping
// events, so a waiting store must have been run by the time it returns.
class EsperaOperacionTest : public FormasPrueba {
protected:
    void SetUp() override {
        FormasPrueba::SetUp();
        operacion = std::make_unique<OperacionAbierta>(db);
    }
    void TearDown() override {
        // The operation goes first: a prices window closed while one is open stays up waiting, as
        // the special prices test shows.
        operacion.reset();
        if (Precios* p = Precios::Instancia()) p->close();
        FormasPrueba::TearDown();
        // The queue is a single instance shared by every test, so a store left waiting here would
        // run against the next test's data. It is counted after the base class has closed the
        // remaining windows.
        EXPECT_EQ(WriteQueue::instance().Count(), 0);
    }
    // Relies on the newest window being last in the list, which is how two editors open at once
    // are told apart. The cast inside hijos gives null if the form opened another type of editor.
    template <class Editor> Editor* editor(BrwMaestro* b, bool nuevo) {
        if (nuevo)
            b->NuevoRegistro();
        else
            b->EditarActual();
        return hijos<Editor>(b->Editores()).last();
    }
    // The editor waits, with its boxes as typed and its message shown.
    static void esperando(EditorMaestro* e) {
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->Espera->isVisible());
        EXPECT_EQ(e->Espera->text(), WriteQueue::WaitingText());
        // A disabled button ignores clicks, so the same editor cannot queue its row a second time.
        EXPECT_FALSE(e->Acepto->isEnabled());
        EXPECT_TRUE(e->Abando->isEnabled()) << "the operator may still give the store up";
    }

    std::unique_ptr<OperacionAbierta> operacion;
};

TEST_F(EsperaOperacionTest, ASuppliersNewNameIsStoredAfterTheOperationAndOutlivesItsCancel) {
    proveedor(3, QStringLiteral("Tres"));
    BrwPrv::Mostrar(portal);
    BrwPrv* b = BrwPrv::Instancia();
    EditPrv* e = editor<EditPrv>(b, false);
    operacion->empezar();
    e->Nom->setText(QStringLiteral("Tres Nuevo"));
    e->Acepto->click();
    esperando(e);
    EXPECT_FALSE(e->Nom->isEnabled());
    // The old name proves that the update has not run yet. Run inside the operation's transaction,
    // it would be rolled back by the cancel.
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE"), QStringList{"Tres"}) << "nothing inside the operation";

    operacion->cancelar();
    EXPECT_EQ(operacion->transitos(), 0);
    EXPECT_EQ(columna("SELECT NOMPRV FROM PROVEE"), QStringList{"Tres Nuevo"});
    // No event loop runs here, so deletions pending from closed windows have to be delivered by
    // hand.
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio()) << "the editor closes once the row is stored";
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(EsperaOperacionTest, ANewCustomerIsStoredAfterTheOperationAndAGivenUpOneNever) {
    BrwCli::Mostrar(portal);
    BrwCli* b = BrwCli::Instancia();
    EditCli* e = editor<EditCli>(b, true);
    // A second new-record editor beside the first, so that giving up one store can be seen to
    // leave the other alone.
    EditCli* dejado = editor<EditCli>(b, true);
    operacion->empezar();
    e->Cod->setText(QStringLiteral("12"));
    e->Nom->setText(QStringLiteral("Doce"));
    e->Acepto->click();
    esperando(e);
    dejado->Cod->setText(QStringLiteral("13"));
    dejado->Nom->setText(QStringLiteral("Trece"));
    dejado->Acepto->click();
    esperando(dejado);
    dejado->Abando->click();
    // Two stores were waiting, 12 and 13; Abando withdrew the second, so one is left and customer
    // 13 never reaches the table.
    EXPECT_EQ(WriteQueue::instance().Count(), 1);

    operacion->cancelar();
    EXPECT_EQ(columna("SELECT CODCLI || '|' || NOMCLI FROM CLIENTE"), QStringList{"12|Doce"});
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 12) << "the list moves to the row stored";
}

TEST_F(EsperaOperacionTest, SpecialPricesWaitWithTheWindowOpenAndOutliveTheCancel) {
    cliente(5, QStringLiteral("Cinco"));
    producto(1, QStringLiteral("Uno"));
    producto(2, QStringLiteral("Dos"));
    precio(5, 2, 9);
    Precios::Editar(5, portal);
    Precios* p = Precios::Instancia();
    ASSERT_TRUE(p);
    // The typed 3 becomes the price of product 1, which had none, while product 2 keeps its seeded
    // 9. Hence the final rows "1=3.0" and "2=9.0".
    QTest::keyClicks(p->txEd, QStringLiteral("3"));
    operacion->empezar();
    // Closing is what stores the prices. While the operation is open the close is held back and
    // the same instance stays visible.
    p->close();
    EXPECT_EQ(Precios::Instancia(), p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->lbEspera->isVisible());
    EXPECT_EQ(p->lbEspera->text(), WriteQueue::WaitingText());
    EXPECT_FALSE(p->grd->isEnabled());
    p->close(); // closed again: still one store
    EXPECT_EQ(WriteQueue::instance().Count(), 1);
    EXPECT_EQ(columna("SELECT Producto || '=' || Precio FROM PrecioCliente"), QStringList{"2=9.0"});

    operacion->cancelar();
    EXPECT_EQ(columna("SELECT Producto || '=' || Precio FROM PrecioCliente ORDER BY Producto"),
              (QStringList{"1=3.0", "2=9.0"}));
    borrarCerradas();
    EXPECT_FALSE(Precios::Instancia()) << "the window closes once the prices are stored";
}

TEST_F(EsperaOperacionTest, PricesOfAWindowTakenWithItsOwnerAreStoredAfterTheOperation) {
    cliente(5, QStringLiteral("Cinco"));
    producto(1, QStringLiteral("Uno"));
    auto* amo = new QWidget(nullptr, Qt::Window);
    amo->show();
    Precios::Editar(5, amo);
    QTest::keyClicks(Precios::Instancia()->txEd, QStringLiteral("4"));
    operacion->empezar();
    // A window destroyed with its owner cannot stay open to wait. Its store has to outlive it in
    // the queue, holding the prices itself instead of reading them from the boxes later.
    delete amo;
    EXPECT_FALSE(Precios::Instancia());
    EXPECT_TRUE(columna("SELECT Precio FROM PrecioCliente").isEmpty());
    operacion->cancelar();
    EXPECT_EQ(columna("SELECT Producto || '=' || Precio FROM PrecioCliente"), QStringList{"1=4.0"});
}

TEST_F(EsperaOperacionTest, WeighingsDeletedInTheViewerStayDeletedAfterTheCancel) {
    for (int i = 1; i <= 2; ++i)
        agregar("PESADA", Valores{{"NUMPES", i}, {"FCH_SAL", QDateTime(QDate(2026, 12, i), QTime(12, 0))}});
    auto* v = new VisorUno(portal);
    v->Referente(Variant(), QString(), 0);
    v->Mostrar();
    ASSERT_EQ(v->Modelo()->rowCount(), 2);
    // The number is taken from the row shown first, so the test does not depend on the order in
    // which the viewer lists the two weighings.
    const QString borrada = v->Modelo()->text(0, ColNumero);
    v->Grid->selectRow(0);
    operacion->empezar();
    // Set before the click because click() returns only once the button's handler has finished,
    // confirmation included.
    mensajes.answer(RespuestaMensaje::Aceptar);
    v->BorrarTodo->click();
    EXPECT_TRUE(v->lbEspera->isVisible());
    EXPECT_EQ(v->lbEspera->text(), WriteQueue::WaitingText());
    EXPECT_FALSE(v->BorrarTodo->isEnabled());
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PESADA"), QStringList{"2"});

    operacion->cancelar();
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PESADA"), QStringList{"1"});
    // The viewer's text may carry leading zeros; passing it through toInt() gives the plain form
    // in which NUMPES is read back.
    EXPECT_FALSE(columna("SELECT NUMPES FROM PESADA").contains(QString::number(borrada.toInt())));
    EXPECT_FALSE(v->lbEspera->isVisible());
    EXPECT_TRUE(v->BorrarTodo->isEnabled());
    EXPECT_EQ(v->Modelo()->rowCount(), 1);
    v->close();
}

} // namespace
