// The touch picker over 50,000 customers: opening it on its first page (it opens on every focus
// change of a reference field in touch mode; aim: under 100 ms) and one scroll press, near the
// top and deep in the list (aim: under 20 ms each).
#include "benchmain.h"
#include "data/basedatos.h"
#include "data/svrdat.h"
#include "operation/forms/opstouch.h"
#include "operation/paginadotouch.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using trebuc::Variant;

namespace {

constexpr int kClientes = 50000;

struct Entorno {
    QTemporaryDir dir;
    Entorno() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        dao::Database db;
        AbrirBaseDatos(db);
        std::mt19937 rnd(7);
        static const char* silabas[] = {"GAR", "CIA", "LO", "PEZ", "MAR", "TIN", "SAN", "CHEZ", "RO", "DRI"};
        dao::Transaction tx;
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        for (int i = 1; i <= kClientes; ++i) {
            QString n;
            for (int j = 0, partes = 3 + static_cast<int>(rnd() % 4); j < partes; ++j)
                n += QString::fromLatin1(silabas[rnd() % 10]);
            rs.AddNew();
            rs.setValue("CODCLI", Variant(int32_t(i)));
            rs.setValue("NOMCLI", Variant(n));
            rs.Update();
        }
        rs.Close();
        tx.Commit();
        db.Close();
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

void BM_AbrirPrimeraPagina(benchmark::State& state) {
    entorno();
    QWidget amo;
    amo.show();
    for (auto _ : state) {
        opsTouch::Activar(&amo, 1, 100, 50);
        QCoreApplication::processEvents();
        state.PauseTiming();
        opsTouch::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// One press down from row Arg of the list.
void BM_BajarUnaFila(benchmark::State& state) {
    entorno();
    SvrDat servicio;
    PaginadoTouch p(servicio, 1);
    for (int64_t i = 0; i < state.range(0); ++i)
        p.Bajar();
    for (auto _ : state) {
        p.Bajar();
        state.PauseTiming();
        p.Subir();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_AbrirPrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BajarUnaFila)->Arg(0)->Arg(1000)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(20);

MIRVEX_BENCHMARK_MAIN(QApplication)
