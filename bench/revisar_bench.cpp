// The review list over 100,000 weighings of the active series: the list built and its first
// screen painted, and moving from the first row to the last. Rows are read as shown, so both
// should stay well under a tenth of a second (targets: 100 ms and 50 ms, Release), the first
// opening in a new process as well as the warm ones.
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "dialogs/forms/revisar.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/querymodel.h"

#include <QApplication>
#include <QDateTime>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using trebuc::Variant;

namespace {

constexpr int kPesadas = 100000;

struct Banco {
    QTemporaryDir dir;
    dao::Database db;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        IniciarBaseDatos();
        CambiarBloque();
        AbrirBaseDatos(db);
        dao::Transaction t;
        dao::Recordset rs = db.OpenRecordset(General().TablaPesadas, dao::dbOpenTable);
        const QDateTime base(QDate(2026, 1, 1), QTime(6, 0));
        for (int i = 1; i <= kPesadas; ++i) {
            rs.AddNew();
            rs.setValue("NUMPES", int32_t(i));
            rs.setValue("NUMBAS", int16_t(1));
            rs.setValue("MATRIC", QStringLiteral("%1B").arg(i % 10000, 4, 10, QLatin1Char('0')));
            rs.setValue("FCH_ENT", base.addSecs(i * 60));
            rs.setValue("FCH_SAL", base.addSecs(i * 60 + 1800));
            rs.setValue("PES_ENT", 40000.0 - i % 20000);
            rs.setValue("PES_SAL", 12000.0);
            rs.setValue("MERMA", 0.0);
            rs.Update();
        }
        rs.Close();
        t.Commit();
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

void construirRevision(benchmark::State& state) {
    for (auto _ : state) {
        Revisar f;
        f.ConstruirLista(banco().db);
        f.show();
        QCoreApplication::processEvents(); // the first screen painted
        benchmark::DoNotOptimize(f.Modelo()->rowCount());
    }
    state.counters["rows"] = kPesadas;
}

// The first opening in this process (run first, alone in its process for a figure of its
// own): no window built before it and the database opened afresh, as when the operator opens
// the list for the first time after the program starts.
void BM_PrimeraRevision(benchmark::State& state) {
    banco().db.Close();
    AbrirBaseDatos(banco().db);
    construirRevision(state);
}

// Warm: the same opening again.
void BM_ConstruirRevision(benchmark::State& state) {
    banco();
    construirRevision(state);
}

void BM_HastaLaUltimaRevision(benchmark::State& state) {
    banco();
    Revisar f;
    f.ConstruirLista(banco().db);
    f.show();
    QCoreApplication::processEvents();
    QAbstractItemModel* m = f.Grilla()->model();
    for (auto _ : state) {
        f.Grilla()->setCurrentIndex(m->index(m->rowCount() - 1, 0));
        f.Grilla()->scrollToBottom();
        QCoreApplication::processEvents();
        state.PauseTiming();
        f.Grilla()->setCurrentIndex(m->index(0, 0));
        f.Grilla()->scrollToTop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PrimeraRevision)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConstruirRevision)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HastaLaUltimaRevision)->Unit(benchmark::kMillisecond)->Iterations(20);

MIRVEX_BENCHMARK_MAIN(QApplication)
