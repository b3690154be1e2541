// One tick of the operating screen's main timer with animated trucks: eight platforms publish
// a new weight, the core moves the eight panels a step (one of them sliding to the operating
// place or back) and the panels are painted offscreen. A tick is 50 ms; the screen keeps up
// when one costs well under a fifth of that (10 ms).
//
// Debug build with sanitizers, shared machine at load 40 (wall / CPU):
//   painted, 1280 x 700 grabbed whole      90 ms / 38 ms
//   core and widget updates alone          0.84 ms / 0.32 ms
// Nearly all of a tick is the paint; a grab paints the whole area where the screen repaints
// only what moved. Read the figure from a release build.
//
// Release build, same machine (wall / CPU):
//   painted, 1280 x 700 grabbed whole      0.57 / 0.56 ms, 0.61 / 0.59 ms (load 19);
//                                          6.9 / 1.1 ms (load 42)
//   core and widget updates alone          0.050 / 0.050 ms (load 19); 0.54 / 0.07 ms (load 42)
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "operation/forms/panelespantalla.h"
#include "operation/nucleooperativa.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "vistanula.h"

#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

class PlataformaBanco : public PlataformaOperativa {
public:
    float Peso() const override { return peso; }
    bool Esta() const override { return true; }
    bool PesoVigente() const override { return true; }
    int16_t cdEr() const override { return 0; }
    int16_t ResultImp() const override { return 0; }
    bool TicketEntrada(const trebuc::VariantList&, int16_t) override { return true; }
    bool TicketSalida(const trebuc::VariantList&, int16_t) override { return true; }
    void Activa(bool) override {}
    void Tic() override {}
    int16_t errCnt() const override { return 0; }
    void MermaActiva(int16_t) override {}
    void Mermar(int16_t) override {}
    float peso = 0;
};

class PlataformasBanco : public PlataformasOperativa {
public:
    PlataformaOperativa* ObjetoPlataforma(int16_t p) override { return p >= 0 && p < 8 ? &m_p[p] : nullptr; }
    PlataformaOperativa* CrearPlataforma(int16_t p, AmoPlataforma&) override { return &m_p[p]; }
    void QuitarPlataforma(int16_t) override {}
    std::array<PlataformaBanco, 8> m_p;
};

class EventosBanco : public EventosOperativa {
public:
    void Progreso(int16_t, int16_t, const QString&) override {}
    void PermisoParaVerificar(int16_t, int16_t&, int16_t) override {}
    void PermisoManiobra(int16_t, datManiobra&, int16_t&, int16_t) override {}
    bool ConTerminales(int16_t) const override { return true; }
};

struct Banco {
    QTemporaryDir dir;
    dao::Database db;
    PlataformasBanco plataformas;
    EventosBanco eventos;
    VistaNula vista;
    std::unique_ptr<NucleoOperativa> nucleo;
    QWidget zona;
    std::unique_ptr<PanelesPantalla> paneles;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().Animacion = true;
        General().VerVarias = true;
        General().PesoDetectar = 1e9f; // no detection in the measure
        General().BaseDatos = dir.filePath("MirvexBase.MDB");
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
        CfgPlataforma p;
        p.UsadaPara = 7;
        CfgPlataformas().assign(8, p);
        nucleo = std::make_unique<NucleoOperativa>(db, plataformas, eventos, vista);
        zona.resize(1280, 700);
        paneles = std::make_unique<PanelesPantalla>(*nucleo, &zona);
        nucleo->Paneles.Cargada = true;
        for (int16_t i = 0; i < 8; ++i)
            nucleo->CrearPanel(i);
    }
    ~Banco() {
        paneles.reset();
        nucleo.reset();
        db.Close();
    }
};

void BM_TicAnimado(benchmark::State& state) {
    const bool pintar = state.range(0) != 0;
    Banco b;
    NucleoOperativa& n = *b.nucleo;
    int tic = 0;
    for (auto _ : state) {
        // every 20 ticks a platform is taken or let go, so the panels keep sliding
        if (tic % 20 == 0) {
            if (n.PlataformaEnOperacion >= 0)
                n.LiberarPlataforma(true);
            else
                n.SeleccionarPlataforma(static_cast<int16_t>((tic / 40) % 8), false);
        }
        for (int16_t p = 0; p < 8; ++p)
            n.RefresPlataforma(true, false, false, static_cast<float>(1000 * p + tic % 500), p);
        n.step();
        if (pintar) benchmark::DoNotOptimize(b.zona.grab());
        ++tic;
    }
}

} // namespace

// Arg 1: painted offscreen as the screen would be; 0: the core and the widgets' updates alone.
BENCHMARK(BM_TicAnimado)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

MIRVEX_BENCHMARK_MAIN(QApplication)
