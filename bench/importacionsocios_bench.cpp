// The customer text import: 50,000 lines into an empty customer table, then the same file
// again (every line a rewrite), in ticks as the window runs them. Targets: under 60 s for each
// run on the CI machine and no tick over 20 ms (counter "longest_tick_ms").
//
// Release build, shared 8-core machine (wall / CPU, longest tick), two runs each:
//   load 2-7:  new 1.65 s / 1.59 s, 11 ms; 1.67 s / 1.59 s, 10 ms
//              rewritten 0.88 s / 0.86 s, 10 ms; 0.88 s / 0.86 s, 11 ms
// Each tick commits without waiting for the disk; the log goes to the disk in ticks of their own
// (at most 128 pages, about 11 ms) and at the end. When every tick waited for the disk and
// the engine copied its log into the file at 1000 pages inside a tick, the longest tick was
// 13-97 ms at load 6 and 27-75 ms at load 20: the disk's wait, shared with the other
// programs on the machine, and 35 ms for each copy of the log.
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "printing/importacionsocios.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/importartexto.h"
#include "startup/programa.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLineas = 50000;

struct Entorno {
    QTemporaryDir dir;
    QString fichero;
    Entorno() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ImportarTextoPorDefecto();
        dao::Database db;
        AbrirBaseDatos(db);
        db.Close();
        fichero = dir.filePath(QStringLiteral("clientes.txt"));
        QFile f(fichero);
        f.open(QIODevice::WriteOnly);
        for (int i = 1; i <= kLineas; ++i) {
            const QByteArray codigo = QByteArray::number(i).rightJustified(6, '0');
            f.write(codigo + QByteArray("CLIENTE " + codigo).leftJustified(30, ' ') +
                    QByteArray("CALLE " + QByteArray::number(i % 500)).leftJustified(30, ' ') + "B" + codigo +
                    "\r\n");
        }
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

void importar(benchmark::State& state, bool vaciar) {
    Entorno& e = entorno();
    qint64 pasoMasLargo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (vaciar) {
            dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
            db.Execute(QStringLiteral("DELETE FROM CLIENTE"));
            db.Close();
        }
        ImportacionSocios imp(1);
        imp.Abrir();
        imp.setFichero(e.fichero);
        state.ResumeTiming();
        imp.Importar();
        while (imp.Fase() == ImportacionSocios::Importando)
            imp.Paso();
        pasoMasLargo = std::max(pasoMasLargo, imp.PasoMasLargo());
        if (imp.Importados() != kLineas) state.SkipWithError("lines were lost");
    }
    state.counters["longest_tick_ms"] = static_cast<double>(pasoMasLargo);
}

void BM_Importar50000Nuevos(benchmark::State& state) {
    importar(state, true);
}
void BM_Importar50000Reescritos(benchmark::State& state) {
    importar(state, false);
}

} // namespace

BENCHMARK(BM_Importar50000Nuevos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Importar50000Reescritos)->Unit(benchmark::kMillisecond)->Iterations(1);

MIRVEX_BENCHMARK_MAIN(QCoreApplication)
