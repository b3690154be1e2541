// The export of browsed weighings: 50,000 weighings of a real database file to the export
// file, in ticks as the window runs them. Targets: under 60 s on the CI machine and no tick
// over 20 ms (counter "longest_tick_ms").
//
// The window's opening over the same 50,000 weighings: built, shown and painted, which must
// not wait for the count (well under a tenth of a second), and then the ticks that count
// them ("longest_tick_ms" under 20 ms, "count_ms" the ticks' work, "count_ticks").
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "printing/exportacionpesadas.h"
#include "printing/forms/exporpes.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPesadas = 50000;

struct Entorno {
    QTemporaryDir dir;
    dao::Database db;
    Entorno() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        AbrirBaseDatos(db);
        dao::Workspace& ws = dao::DBEngine::Workspaces(0);
        ws.BeginTrans();
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("PESADA"), dao::dbOpenTable);
        const QDateTime dia(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        for (int n = 1; n <= kPesadas; ++n) {
            rs.AddNew();
            rs.setValue(QStringLiteral("NUMPES"), n);
            rs.setValue(QStringLiteral("NUMBAS"), 1);
            rs.setValue(QStringLiteral("MATRIC"), QStringLiteral("%1BCD").arg(n % 10000, 4, 10, QChar('0')));
            rs.setValue(QStringLiteral("CODPRV"), n % 50 + 1);
            rs.setValue(QStringLiteral("CODPRD"), n % 20 + 1);
            rs.setValue(QStringLiteral("FCH_ENT"), dia.addSecs(n * 60));
            rs.setValue(QStringLiteral("FCH_SAL"), dia.addSecs(n * 60 + 600));
            rs.setValue(QStringLiteral("PES_ENT"), 30000.0 + n % 1000);
            rs.setValue(QStringLiteral("PES_SAL"), 12000.0);
            rs.Update();
        }
        rs.Close();
        ws.CommitTrans();
        General().NombreTexto = dir.filePath(QStringLiteral("export.txt"));
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

void BM_Exportar50000(benchmark::State& state) {
    Entorno& e = entorno();
    qint64 pasoMasLargo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(General().NombreTexto);
        dao::Recordset rs = e.db.OpenRecordset(QStringLiteral("SELECT * FROM PESADA ORDER BY NUMPES DESC"),
                                               dao::dbOpenDynaset);
        state.ResumeTiming();
        {
            ExportacionPesadas exportacion(rs, {});
            exportacion.Haz();
            while (exportacion.Fase() != ExportacionPesadas::Terminada &&
                   exportacion.Fase() != ExportacionPesadas::Parada)
                exportacion.Paso();
            pasoMasLargo = std::max(pasoMasLargo, exportacion.PasoMasLargo());
            if (exportacion.Hechas() != kPesadas) state.SkipWithError("weighings were not written");
        }
        rs.Close();
    }
    state.counters["longest_tick_ms"] = static_cast<double>(pasoMasLargo);
}

void BM_AbrirVentana50000(benchmark::State& state) {
    Entorno& e = entorno();
    qint64 pasoMasLargo = 0;
    qint64 cuenta = 0;
    int pasos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dao::Recordset rs = e.db.OpenRecordset(QStringLiteral("SELECT * FROM PESADA ORDER BY NUMPES DESC"),
                                               dao::dbOpenDynaset);
        state.ResumeTiming();
        {
            ExporPes ventana(rs, {});
            ventana.show();
            QCoreApplication::processEvents(); // painted
            state.PauseTiming();
            // the ticks the window's timer would run, one after the other
            QElapsedTimer reloj;
            reloj.start();
            for (pasos = 0; !ventana.Exportacion().Contado(); ++pasos) ventana.Exportacion().Paso();
            cuenta = reloj.elapsed();
            pasoMasLargo = std::max(pasoMasLargo, ventana.Exportacion().PasoMasLargo());
            if (ventana.Exportacion().Total() != kPesadas) state.SkipWithError("weighings were not counted");
            ventana.close();
            state.ResumeTiming();
        }
        state.PauseTiming();
        rs.Close();
        state.ResumeTiming();
    }
    state.counters["longest_tick_ms"] = static_cast<double>(pasoMasLargo);
    state.counters["count_ms"] = static_cast<double>(cuenta);
    state.counters["count_ticks"] = pasos;
}

} // namespace

BENCHMARK(BM_Exportar50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AbrirVentana50000)->Unit(benchmark::kMillisecond)->Iterations(5);

MIRVEX_BENCHMARK_MAIN(QApplication)
