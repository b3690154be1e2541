// The reference lookup popup over 50,000 customers on a real database file: what the operator
// waits for when it opens (the first screen painted, with and without a name typed before) and
// after each key typed in its name box (the list narrowed, the code and the completion). Each
// should stay below 50 ms.
//
// The list shows its first 256 names at once and reads the rest a slice at a time on the
// following passes of the event loop ("longest_pass_ms", the longest of those passes).
//
// Release build, shared 8-core machine at a load of about 9 (wall, two runs):
//   open, every customer listed (50,000)       5.8 ms, 5.9 ms; longest pass 8.8 ms, 6.8 ms
//   open with "Cliente 3" typed (10,000 rows)  16.8 ms, 16.8 ms; longest pass 13 ms, 20 ms
//   a key: "Cliente 3" to "Cliente 35"          18.8 ms, 18.8 ms
//   a key leaving one name (completed)        17.9 ms, 19.9 ms
//   a key leaving none                        18.9 ms, 18.3 ms
//   Backspace: "Cliente 31" to "Cliente 3"     16.0 ms, 15.6 ms
// Before the list read its keys in slices, opening on every customer took 49-57 ms: the name
// index gives the order, and each code is a lookup of its record. A name typed is matched by
// a scan of the names (Jet's text order cannot serve a LIKE from the index), which is most of a
// key's time.
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "masterdata/forms/mnuref.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/querymodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kFilas = 50000;

struct Banco {
    QTemporaryDir dir;
    dao::Database db;
    QWidget amo;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().BaseDatos = dir.filePath("MirvexBase.MDB");
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
        dao::Transaction t;
        dao::Recordset cl = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        for (int i = 1; i <= kFilas; ++i) {
            cl.AddNew();
            cl.setValue("CODCLI", int32_t(i * 3));
            cl.setValue("NOMCLI", QStringLiteral("Cliente %1").arg((i * 7919) % kFilas, 5, 10, QLatin1Char('0')));
            cl.setValue("NIFCLI", QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')));
            cl.Update();
        }
        cl.Close();
        t.Commit();
        amo.resize(300, 100);
        amo.show();
    }
};

// Made on first use and gone before the application, whose widgets it holds.
std::unique_ptr<Banco> g_banco;
Banco& banco() {
    if (!g_banco) g_banco = std::make_unique<Banco>();
    return *g_banco;
}

// Runs paso inside the open popup of customers that came with nombre, then cancels it.
void conPopup(const QString& nombre, const std::function<void(MnuRef&)>& paso) {
    QTimer::singleShot(0, [paso] {
        MnuRef* f = MnuRef::Abierta();
        if (!f) return;
        paso(*f);
        f->Cancelar();
    });
    int32_t cod = 0;
    QString nom = nombre;
    MnuRef::Accion(&banco().amo, 1, cod, nom);
}

void tecla(QWidget* w, int key, const QString& texto) {
    QKeyEvent p(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &p);
    QKeyEvent s(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &s);
}

// Notes when the list's grid is first painted.
class PrimeraPintura : public QObject {
public:
    explicit PrimeraPintura(const QElapsedTimer& reloj) : m_reloj(reloj) { qApp->installEventFilter(this); }
    ~PrimeraPintura() override { qApp->removeEventFilter(this); }
    qint64 ns = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (ns == 0 && e->type() == QEvent::Paint && o->parent() && o->parent()->objectName() == QLatin1String("grd"))
            ns = m_reloj.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer& m_reloj;
};

// Opening to the first screen of the list painted: arg 0 with an empty name (every customer
// listed), 1 with the beginning of a name typed in the caller's field. Then the rest of the
// list is read on the following passes of the event loop: "longest_pass_ms" is the longest.
void BM_Abrir(benchmark::State& state) {
    banco();
    const QString nombre = state.range(0) == 0 ? QString() : QStringLiteral("Cliente 3");
    qint64 pasoMasLargo = 0;
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        PrimeraPintura pintura(reloj);
        conPopup(nombre, [&](MnuRef& f) {
            while (pintura.ns == 0 && reloj.elapsed() < 10000) QCoreApplication::processEvents();
            while (!f.Lista()->allKeysRead()) {
                QElapsedTimer paso;
                paso.start();
                QCoreApplication::processEvents();
                pasoMasLargo = std::max(pasoMasLargo, paso.nsecsElapsed());
            }
            filas = f.Lista()->rowCount();
        });
        if (pintura.ns == 0) state.SkipWithError("the list was never painted");
        state.SetIterationTime(double(pintura.ns) / 1e9);
    }
    state.counters["rows"] = filas;
    state.counters["longest_pass_ms"] = double(pasoMasLargo) / 1e6;
}

// One key typed at the end of the name box: arg 0 narrows 10,000 names to 1,000, 1 leaves one name
// (completed, its code shown), 2 leaves none, 3 a Backspace that widens 1,000 names to 10,000.
void BM_Tecla(benchmark::State& state) {
    banco();
    const int caso = int(state.range(0));
    const char* antes[] = {"Cliente 3", "Cliente 3141", "Cliente 3", "Cliente 31"};
    const QString previo = QString::fromLatin1(antes[caso]);
    conPopup(QString(), [&](MnuRef& f) {
        for (auto _ : state) {
            state.PauseTiming();
            f.txEnt->setText(previo);
            f.txEnt->end(false);
            QCoreApplication::processEvents();
            state.ResumeTiming();
            if (caso == 3)
                tecla(f.txEnt, Qt::Key_Backspace, QString());
            else
                tecla(f.txEnt, caso == 2 ? Qt::Key_X : Qt::Key_5, caso == 2 ? QStringLiteral("x") : QStringLiteral("5"));
            QCoreApplication::processEvents();
        }
        if (caso == 1 && f.lbEnt->text().isEmpty()) state.SkipWithError("no code shown");
    });
}

} // namespace

BENCHMARK(BM_Abrir)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tecla)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv, [] { g_banco.reset(); });
}
