// The review path end to end: the operation core on a real database with the screen's own
// windows, driven by keys as the operator would.
#include "devices/plataforma.h"
#include "dialogs/forms/revisar.h"
#include "dialogs/forms/unapesada.h"
#include "operation/dialogosoperativa.h"
#include "support/operacionprueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using trebuc::Variant;

namespace {

// RevisarPesada runs against the two real windows opened by the overrides in dialogos, while
// timers queued beforehand press the keys. SetUp leaves one finished weighing, number 42, and the
// tests judge the outcome by its exit weight.
class RevisionExtremoTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().AccesoPesadasAnteriores = 2;
        General().TiempoImprimir = 5;
        setDialogos(&dialogos);
        db.Execute(
            QStringLiteral("INSERT INTO PESADA (NUMPES, NUMBAS, MATRIC, FCH_ENT, FCH_SAL, PES_ENT, PES_SAL, "
                           "MERMA) VALUES (42, 1, '1234BCD', ?, ?, 40000, 12000, 0)"),
            {Variant(QDateTime(QDate(2026, 3, 2), QTime(9, 30))),
             Variant(QDateTime(QDate(2026, 3, 2), QTime(14, 5)))});
    }
    void TearDown() override {
        // The core holds a pointer to dialogos, a member of this fixture, so it is cleared before
        // the object dies.
        setDialogos(nullptr);
        // Objects released with deleteLater wait for the event loop; sending the event by hand
        // destroys them before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OperacionPrueba::TearDown();
    }
    // Runs each step on the window it waits for, as soon as that window shows.
    void conVentanas(QList<std::function<bool()>> pasos, const std::function<void()>& abrir) {
        // The timers are bound to this object, so a shot still pending on return is dropped
        // instead of calling siguiente after its captured locals are gone.
        QObject contexto;
        int intentos = 0;
        std::function<void()> siguiente = [&] {
            if (pasos.isEmpty()) return;
            // A step returning false is tried again 10 ms later. The failures of the whole list
            // share one counter, so polling gives up after about 1000 × 10 ms, some ten seconds.
            if (pasos.first()())
                pasos.removeFirst();
            else if (++intentos > 1000)
                return;
            QTimer::singleShot(10, &contexto, siguiente);
        };
        // Queued before abrir, because abrir returns only when its windows are done; the steps run
        // inside their event loop.
        QTimer::singleShot(0, &contexto, siguiente);
        abrir();
        EXPECT_TRUE(pasos.isEmpty());
    }
    static std::function<bool()> enLista(Qt::Key k) {
        return [k] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<Revisar*>(w); r && r->isVisible()) {
                    QTest::keyClick(r->Grilla(), k);
                    return true;
                }
            return false;
        };
    }
    // No WHERE is needed: the table has the single row inserted by SetUp.
    int32_t salida() {
        return db.OpenRecordset("SELECT PES_SAL FROM PESADA", dao::dbOpenSnapshot).Value(0).toLong();
    }
    // the screen's dialogs on their windows
    struct : SinDialogos {
        int16_t EditarPesada(BuffPes& bff, bool Entrada) override { return UnaPesada::Editar(bff, Entrada, nullptr); }
        int32_t SeleccionRevision(int16_t& m) override { return Revisar::Seleccion(m, nullptr); }
    } dialogos;
};

TEST_F(RevisionExtremoTest, ReviewCorrectAndSave) {
    auto editor = [] {
        UnaPesada* f = UnaPesada::Actual();
        if (!f || !f->isVisible()) return false;
        QLineEdit* sal = f->Caja(CampoEd::txSal);
        sal->setFocus();
        // The typed digits must replace the 12000 shown, not be added to it.
        sal->selectAll();
        QTest::keyClicks(sal, "10000");
        QTest::keyClick(sal, Qt::Key_F2);
        return true;
    };
    conVentanas({enLista(Qt::Key_Return), editor}, [this] { n().RevisarPesada(); });
    EXPECT_EQ(salida(), 10000);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(RevisionExtremoTest, ReviewAndPrintAgain) {
    conVentanas({enLista(Qt::Key_R)}, [this] { n().RevisarPesada(); });
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::ReimpresionSalida);
    EXPECT_EQ(n().PlataformaReimpresion, 0);
    // The reprint goes on after the window has closed, one CicloOperacion at a time: the first
    // cycle issues the ticket, and the second sees Impreso and ends the operation, with the
    // platform back at -1.
    plataformas[0].resultImp = FaseImpresion::ImprimiendoSalida;
    n().CicloOperacion();
    ASSERT_FALSE(plataformas[0].tickets.empty());
    EXPECT_EQ(plataformas[0].tickets.back().tipo, 2);
    plataformas[0].resultImp = FaseImpresion::Impreso;
    n().CicloOperacion();
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaReimpresion, -1);
    EXPECT_EQ(salida(), 12000);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

} // namespace
