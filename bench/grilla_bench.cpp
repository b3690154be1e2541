// The grid browser over long lists: 50,000 transits read, painted and laid out into the
// transit list, moving through it a page at a time and deleting from it, and 50,000
// memorised vehicles filtered by a typed plate. Each figure is what the operator waits for
// after one action; anything well below a tenth of a second shows no stall.
//
// Release, shared machine under load (wall / CPU), rows read as shown:
//   transit list built and first screen painted   45 ms / 44 ms   (all rows read: 1206 / 893)
//   first row to the last, scrolled and painted   2.6 ms / 2.5 ms
//   a screen down                                  16 ms / 15 ms   (27 ms)
//   delete                                         0.58 ms         (0.68 ms)
//   vehicles unfiltered, "12", "1234-B"            30 / 10.5 / 9.8 ms (97 / 9.9 / 8.7 ms)
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/auxvtran.h"
#include "ui/toolkit/auxvvehi.h"
#include "ui/toolkit/clsgrilla3d.h"

#include <QApplication>
#include <QDateTime>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using trebuc::Variant;

namespace {

constexpr int kTransitos = 50000;
constexpr int kVehiculos = 50000;

struct Banco {
    QTemporaryDir dir;
    dao::Database db;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().BaseDatos = dir.filePath("MirvexBase.MDB");
        General().TransitoVisible = QStringList{"0", "1", "2", "3", "22", "23", "24"};
        General().AccesoTarasMem = 0;
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
        dao::Transaction t;
        dao::Recordset tr = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
        const QDateTime base(QDate(2026, 1, 1), QTime(6, 0), Qt::UTC);
        for (int i = 1; i <= kTransitos; ++i) {
            tr.AddNew();
            tr.setValue("IDENTI", int32_t(i));
            const QString placa = QStringLiteral("%1%2").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(QChar('A' + i % 26));
            tr.setValue("MATRIC", placa);
            tr.setValue("fMATRI", placa);
            tr.setValue("CODCLI", int32_t(i % 500 + 1));
            tr.setValue("NOMCLI", QStringLiteral("Cliente %1").arg(i % 500 + 1));
            tr.setValue("FCH_ENT", QDateTime(base.addSecs(i * 60).date(), QTime(0, 0), Qt::UTC));
            tr.setValue("HOR_ENT", base.addSecs(i * 60));
            tr.setValue("PES_ENT", 10000.0 + i % 30000);
            tr.Update();
        }
        tr.Close();
        dao::Recordset ve = db.OpenRecordset("VEHICU", dao::dbOpenTable);
        for (int i = 1; i <= kVehiculos; ++i) {
            ve.AddNew();
            ve.setValue("CODVEH", QString::number(i));
            const QString placa = QStringLiteral("%1%2").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(QChar('A' + i % 26));
            ve.setValue("MATRIC", placa);
            ve.setValue("fMATRI", placa);
            ve.setValue("TARA", 8000.0 + i % 5000);
            ve.setValue("CODPRV", int32_t(i % 300 + 1));
            ve.Update();
        }
        ve.Close();
        t.Commit();
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

// A form holding the grid as a picker would.
struct Lista {
    QWidget form;
    QTableView* grid;
    std::unique_ptr<clsGrilla3D> browser;
    explicit Lista(std::unique_ptr<AdaptadorGrilla> a) {
        form.resize(1024, 768);
        grid = new QTableView(&form);
        form.show();
        browser = std::make_unique<clsGrilla3D>();
        browser->setParrilla(grid);
        browser->setAuxiliar(std::move(a));
        browser->setAltoMaximo(600 * 15);
        browser->Construir();
    }
};

void construirTransitos(benchmark::State& state) {
    for (auto _ : state) {
        Lista l(std::make_unique<auxVtran>());
        QCoreApplication::processEvents(); // the first screen painted
        benchmark::DoNotOptimize(l.browser->rowCount());
    }
    state.counters["rows"] = kTransitos;
}

// The first opening in this process (run first): no window built before it and the database
// opened afresh, as when the operator opens the list for the first time after the start.
void BM_PrimeraTransitos(benchmark::State& state) {
    banco().db.Close();
    banco().db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
    construirTransitos(state);
}

// Warm: the same opening again.
void BM_ConstruirTransitos(benchmark::State& state) {
    banco();
    construirTransitos(state);
}

// From the first row to the last one, scrolled there and painted, and back.
void BM_HastaLaUltimaTransitos(benchmark::State& state) {
    banco();
    Lista l(std::make_unique<auxVtran>());
    QCoreApplication::processEvents();
    QAbstractItemModel* m = l.grid->model();
    for (auto _ : state) {
        l.grid->setCurrentIndex(m->index(m->rowCount() - 1, 0));
        l.grid->scrollToBottom();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(l.browser->idActual());
        state.PauseTiming();
        l.grid->setCurrentIndex(m->index(0, 0));
        l.grid->scrollToTop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_PaginaAbajoTransitos(benchmark::State& state) {
    banco();
    Lista l(std::make_unique<auxVtran>());
    for (auto _ : state) {
        for (int i = 0; i < 13; ++i) l.browser->Mover(1); // one screen of rows
        if (l.browser->filaActual() > kTransitos - 20) {
            state.PauseTiming();
            while (l.browser->filaActual() > 1) l.browser->Mover(-1);
            state.ResumeTiming();
        }
        QCoreApplication::processEvents(); // the repaint it causes
    }
}

void BM_EliminarTransito(benchmark::State& state) {
    banco();
    dao::Transaction t; // rolled back at the end: the list keeps its 50,000 rows for others
    Lista l(std::make_unique<auxVtran>());
    for (int i = 0; i < 5; ++i) l.browser->Mover(1);
    for (auto _ : state) benchmark::DoNotOptimize(l.browser->EliminarActual());
    t.Rollback();
}

void BM_FiltrarVehiculos(benchmark::State& state) {
    banco();
    Lista l(std::make_unique<auxVvehi>());
    const QString tecleado = QString::fromLatin1(state.range(0) == 0 ? "" : state.range(0) == 1 ? "12" : "1234-B");
    for (auto _ : state) {
        l.browser->setEntradaFiltro(tecleado);
        benchmark::DoNotOptimize(l.browser->rowCount());
    }
    state.counters["rows"] = l.browser->rowCount();
}

} // namespace

BENCHMARK(BM_PrimeraTransitos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConstruirTransitos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HastaLaUltimaTransitos)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PaginaAbajoTransitos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EliminarTransito)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FiltrarVehiculos)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

MIRVEX_BENCHMARK_MAIN(QApplication)
