// One vehicle detection on an exit platform with automatic activation, on a database holding
// 50,000 memorised vehicles (half with a tare) and 5,000 transits: the three counts it takes
// run after every weight above the detection threshold, so one must stay under 5 ms. Arg 1:
// half the vehicles have a tare; arg 0: none has, so the look-up for one reads them all.
#include "compat/dao/connection.h"
#include "compat/dao/objects.h"
#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "vistanula.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace {

class SinPlataformas : public PlataformasOperativa {
public:
    PlataformaOperativa* ObjetoPlataforma(int16_t) override { return nullptr; }
    PlataformaOperativa* CrearPlataforma(int16_t, AmoPlataforma&) override { return nullptr; }
    void QuitarPlataforma(int16_t) override {}
};

class SinEventos : public EventosOperativa {
public:
    void Progreso(int16_t, int16_t, const QString&) override {}
    void PermisoParaVerificar(int16_t, int16_t&, int16_t) override {}
    void PermisoManiobra(int16_t, datManiobra&, int16_t&, int16_t) override {}
    bool ConTerminales(int16_t) const override { return true; }
};

struct Entorno {
    QTemporaryDir dir;
    dao::Database db;
    SinPlataformas plataformas;
    SinEventos eventos;
    VistaNula vista;
    std::unique_ptr<NucleoOperativa> nucleo;

    explicit Entorno(bool conTaras) {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        IniciarBaseDatos();
        CambiarBloque();
        AbrirBaseDatos(db);
        sqlite3* s = db.state()->connection().db();
        const char* sql[] = {
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50000) "
            "INSERT INTO VEHICU (CODVEH, MATRIC, TARA) SELECT printf('%06d', x), printf('%04dBCD', x % "
            "10000), "
            "CASE WHEN x % 2 = 0 THEN 9000 ELSE NULL END FROM n",
            "UPDATE VEHICU SET TARA = NULL",
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
            "INSERT INTO TRANSITO (IDENTI, MATRIC, PES_ENT) SELECT x, printf('%04dXYZ', x), 12000 FROM n"};
        for (const char* q : sql)
            if (!conTaras || std::strncmp(q, "UPDATE", 6) != 0) sqlite3_exec(s, q, nullptr, nullptr, nullptr);
        CfgPlataforma p;
        p.UsadaPara = 1;
        p.ActivacionAutomatica = true;
        CfgPlataformas().assign(1, p);
        nucleo = std::make_unique<NucleoOperativa>(db, plataformas, eventos, vista);
    }
    ~Entorno() {
        nucleo.reset();
        db.Close();
        LiberarBaseDatos();
    }
};

void BM_DetectarVehiculo(benchmark::State& state) {
    static std::unique_ptr<Entorno> e;
    e.reset();
    e = std::make_unique<Entorno>(state.range(0) != 0);
    for (auto _ : state)
        e->nucleo->DetectarVehiculo(0);
    e.reset();
}

} // namespace

BENCHMARK(BM_DetectarVehiculo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
