// An exit with a split load whose shares the operator types into the split editor, as the
// operating screen's view opens it for the core.
#include "dialogs/forms/mediane.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// The screen's view: the shares go to the real editor over the screen.
class VistaConEditor : public VistaPrueba {
public:
    // The base view is called first so that the request is recorded in llamadas. Its answer is
    // dropped, and the one the core gets is the real editor's.
    bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const Variant& pc,
                      int32_t neto) override {
        VistaPrueba::EditarMedias(tabla, ix, falta, pc, neto);
        return Mediane::EditarMedias(pantalla, tabla, ix, falta, pc, neto);
    }
    // Borrowed, not owned. The test sets it before the core is built, so the editor has its owner
    // when it opens.
    QWidget* pantalla = nullptr;
};

// Adds to the core's fixture two customers, the split setting and a shown window that stands for
// the operating screen.
class MedianeOperativaTest : public OperacionPruebaDe<> {
protected:
    void SetUp() override {
        // The base goes first, since the inserts below use the database it provides.
        OperacionPruebaDe<>::SetUp();
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(7), Variant("ACME")});
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(8), Variant("OCHO")});
        General().Medianeria = 1;
        pantalla.resize(800, 600);
        pantalla.show();
        pantalla.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
    }

    // Runs one step of the core with mientras run on the editor it opens.
    void pasoConEditor(const std::function<void(Mediane*)>& mientras) {
        bool visto = false;
        QTimer buscar;
        buscar.setInterval(5);
        // The editor opens inside ciclos(1) and holds it until closed, so the timer reaches it
        // from the editor's own event loop. visto and the stop keep mientras from running twice.
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            Mediane* f = Mediane::Abierto();
            if (!f || !f->isVisible() || visto) return;
            visto = true;
            buscar.stop();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            mientras(f);
            // An editor left open would keep ciclos from returning. The open pointer is compared
            // first because mientras may have closed f.
            if (Mediane::Abierto() == f && f->isVisible()) f->Cancelar();
        });
        buscar.start();
        ciclos(1);
        EXPECT_TRUE(visto);
    }
    // Needs a text of at least one character: the first opens the cell's editor and the rest goes
    // into it. The ASSERT leaves just this helper, so the caller goes on with the cell untyped.
    static void teclear(Mediane* f, int fila, int col, const QString& texto) {
        f->Rejilla->setFocus();
        f->Rejilla->setCurrentIndex(f->Rejilla->model()->index(fila, col));
        QTest::keyClick(f->Rejilla, texto.at(0).toLatin1());
        QWidget* editor = f->Rejilla->indexWidget(f->Rejilla->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QWidget pantalla;
};

TEST_F(MedianeOperativaTest, TheSharesTypedInTheEditorAreWrittenOneWeighingEach) {
    VistaConEditor vistaEditor;
    vistaEditor.pantalla = &pantalla;
    // The fixture's core is destroyed before the new one is built. Assigning alone would construct
    // the second while the first still held the same platforms and events.
    nucleo.reset();
    nucleo = std::make_unique<NucleoOperativa>(db, plataformas, eventos, vistaEditor, &clock);

    // the entry: a tare of 14000
    empezar(TipoOperacion::EntradaTara);
    n().ImprimirTicket = false;
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    ciclos(1);
    plataformas[0].pesar(14000);
    ciclos(1);
    ASSERT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    // The vehicle leaves the platform. After these cycles the entry is in TRANSITO, where its ID
    // is read for the exit.
    plataformas[0].pesar(0);
    ciclos(2);
    const int32_t id = db.OpenRecordset("SELECT IDENTI FROM TRANSITO", dao::dbOpenSnapshot).Value(0).toLong();

    // the exit at 54000: a net of 40000 to share
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    // Set before the exit starts, and together with General().Medianeria it leads this weighing to
    // the split editor.
    n().Pantalla.OpMed = true;
    empezar(TipoOperacion::Salida);
    n().ImprimirTicket = false;
    ciclos(1);
    plataformas[0].pesar(54000);
    ciclos(1);
    // The weighing only reaches the editing phase here. The editor itself opens in the next cycle,
    // which is why that one runs in pasoConEditor.
    ASSERT_EQ(n().FaseOperacion, Fase::EditandoMedianerias);

    pasoConEditor([&](Mediane* f) {
        EXPECT_FALSE(pantalla.isEnabled());
        EXPECT_EQ(f->PesoTot->text(), FormatoPeso(Variant(40000)));
        teclear(f, 0, 0, QStringLiteral("7"));
        // Lets the cursor move that follows a taken code finish before the next cell is chosen.
        QApplication::processEvents();
        teclear(f, 0, 2, QStringLiteral("60"));
        teclear(f, 1, 0, QStringLiteral("8"));
        // the second share's percentage and weight are left for accept to fill
        QTest::keyClick(f->Rejilla, Qt::Key_F4);
    });
    EXPECT_TRUE(pantalla.isEnabled());
    ASSERT_EQ(n().FaseOperacion, Fase::RegistrandoSalida);
    // One request only. After the table the arguments are index 0, 40000 still to share, 100 % and
    // a net of 40000.
    EXPECT_EQ(vistaEditor.llamadas.filter("EditarMedias"), QStringList{"EditarMedias 0 40000 100 40000"});
    ciclos(2);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    EXPECT_EQ(mensajes.count(), 0);

    // Ordered by ID, so the weighings are compared in the order they were written.
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT CODCLI, NETOM, PORCEN FROM PESADA ORDER BY ID"), dao::dbOpenSnapshot);
    std::vector<std::array<double, 3>> filas;
    for (; !r.Eof(); r.MoveNext())
        filas.push_back({r.Value(0).toDouble(), r.Value(1).toDouble(), r.Value(2).toDouble()});
    r.Close();
    ASSERT_EQ(filas.size(), 2u);
    // 60 % of 40000 is 24000. The second row gets the other 40 %, 16000, which nobody typed. Whole
    // numbers like these compare exactly as doubles.
    EXPECT_EQ(filas[0], (std::array<double, 3>{7, 24000, 60}));
    EXPECT_EQ(filas[1], (std::array<double, 3>{8, 16000, 40}));
    // Once the exit is registered its transit record must be gone.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    plataformas[0].pesar(0);
    ciclos(2);
    // The core uses vistaEditor, a local of this test, so it has to be destroyed before that view
    // goes out of scope.
    nucleo.reset();
}

} // namespace
