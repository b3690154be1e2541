// Settings files with one very long line: the program's start (every section read) and end
// (every section written back) beside one read of the same file. Both should stay a small
// multiple of that read, whatever the line's length.
#include "benchmain.h"
#include "compat/trebuc/codec1252.h"
#include "startup/almacenini.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Carpeta {
    QTemporaryDir dir;
    explicit Carpeta(qsizetype largo) {
        QFile f(QDir(dir.path()).filePath("Mirvex.INI"));
        f.open(QIODevice::WriteOnly);
        f.write("[PLATAFORMA 1]\r\nRemotoUDP= R47813\r\n[NOTAS]\r\nX= ");
        f.write(QByteArray(largo, 'a'));
        f.write("\r\n");
        f.close();
        setCarpetaPrograma(dir.path());
        AlmacenIni::installForFicheroIni();
    }
};

void BM_LeerFicheroUnaVez(benchmark::State& state) {
    Carpeta c(state.range(0));
    for (auto _ : state) {
        QString texto;
        benchmark::DoNotOptimize(AlmacenIni::LeerFicheroPrincipal(texto));
    }
}

void BM_InicioLecturas(benchmark::State& state) {
    Carpeta c(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Arranque::SecuenciaInicio());
}

void BM_FinEscrituras(benchmark::State& state) {
    Carpeta c(state.range(0));
    Arranque::SecuenciaInicio();
    for (auto _ : state) benchmark::DoNotOptimize(Arranque::EscribirConfiguracion());
}

} // namespace

BENCHMARK(BM_LeerFicheroUnaVez)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InicioLecturas)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinEscrituras)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

MIRVEX_BENCHMARK_MAIN(QApplication)
