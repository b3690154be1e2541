// Registering a weighing and a transit (number chosen, row inserted, counter written) on an
// empty database and on one holding 200,000 rows: the registration must cost about the same.
// Each registration is rolled back, so the table keeps its size.
#include "compat/dao/connection.h"
#include "compat/dao/objects.h"
#include "data/basedatos.h"
#include "data/bdredudav.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

struct Entorno {
    QTemporaryDir dir;
    dao::Database db;
    bdRedudav store;

    explicit Entorno(int filas) {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        IniciarBaseDatos();
        CambiarBloque();
        AbrirBaseDatos(db);
        sqlite3* s = db.state()->connection().db();
        const QByteArray n = QByteArray::number(filas);
        for (const char* t : {"PESADA (NUMPES)", "TRANSITO (IDENTI)"}) {
            const QByteArray sql = "WITH RECURSIVE n(x) AS (SELECT 1 WHERE " + n +
                                   " > 0 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ") INSERT INTO " +
                                   t + " SELECT x FROM n";
            sqlite3_exec(s, sql.constData(), nullptr, nullptr, nullptr);
        }
        General().Partida = filas;
        General().Entrada = filas;
        store.setBase(db);
    }
    ~Entorno() {
        db.Close();
        LiberarBaseDatos();
    }
};

// One database per size, kept for the whole run (one program folder at a time); closed
// before the program ends, while the engine layer's own statics still live.
std::map<int, std::unique_ptr<Entorno>>& entornos() {
    static std::map<int, std::unique_ptr<Entorno>> e;
    return e;
}

Entorno& entorno(int filas) {
    std::map<int, std::unique_ptr<Entorno>>& entornos = ::entornos();
    auto it = entornos.find(filas);
    if (it == entornos.end()) {
        entornos.clear();
        it = entornos.emplace(filas, std::make_unique<Entorno>(filas)).first;
    }
    return *it->second;
}

void BM_RegistroPesada(benchmark::State& state) {
    Entorno& e = entorno(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.store.InicioTransaccion();
        int32_t n = 0;
        const QString error = e.store.RegistroPesadasConIncremento(0, 0, n);
        e.store.AnuloTransaccion();
        if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    }
}

void BM_RegistroTransito(benchmark::State& state) {
    Entorno& e = entorno(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.store.InicioTransaccion();
        int32_t n = 0;
        const QString error = e.store.RegistroTransitoConIncremento(n);
        e.store.AnuloTransaccion();
        if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    }
}

} // namespace

BENCHMARK(BM_RegistroPesada)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroTransito)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    entornos().clear();
    return 0;
}
