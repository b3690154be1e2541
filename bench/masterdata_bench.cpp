// The browse forms over long master tables: 50,000 suppliers, customers and vehicles on a real
// database file. Each figure is what the operator waits for after one action: opening the
// form, a key typed into the search box in each kind of order, a change of order and a page
// down in the grid; all should stay well below a tenth of a second.
//
// Release build, shared machine under load (wall / CPU):
//   open suppliers / vehicles / customers     53 / 36 / 24 ms
//   a key by code, by name (suppliers)        4.2 / 2.9 ms
//   a key by code, plate, customer (vehicles) 5.6 / 5.5 / 5.9 ms
//   a key by code, by name (customers)        3.6 / 3.6 ms
//   change of order suppliers / vehicles / customers 58 / 49 / 76 ms
//   page down suppliers / vehicles / customers 4.0 / 5.9 / 3.2 ms
// The viewer of every weighing over 50,000 weighings (list, column widths and totals), and a
// page down in its grid:
//   open all weighings                        71 ms / 71 ms
//   page down                                 6.9 ms
//
// Debug build with the sanitizers, same machine (wall / CPU):
//   open suppliers / vehicles                 380 / 510 ms  (280 / 390 ms)
//   open customers                            550 ms        (390 ms)
//   change of order suppliers / vehicles      360 / 450 ms  (290 / 370 ms)
//   open all weighings                        223 ms  (220 ms)
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/brwveh.h"
#include "masterdata/forms/visoruno.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFilas = 50000;

struct Banco {
    QTemporaryDir dir;
    dao::Database db;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().BaseDatos = dir.filePath("MirvexBase.MDB");
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
        dao::Transaction t;
        dao::Recordset pr = db.OpenRecordset("PROVEE", dao::dbOpenTable);
        for (int i = 1; i <= kFilas; ++i) {
            pr.AddNew();
            pr.setValue("CODPRV", int32_t(i * 2));
            pr.setValue("NOMPRV",
                        QStringLiteral("Proveedor %1").arg((i * 7919) % kFilas, 5, 10, QLatin1Char('0')));
            pr.Update();
        }
        pr.Close();
        dao::Recordset cl = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        for (int i = 1; i <= kFilas; ++i) {
            cl.AddNew();
            cl.setValue("CODCLI", int32_t(i * 3));
            cl.setValue("NOMCLI", QStringLiteral("Cliente %1").arg((i * 7919) % kFilas, 5, 10, QLatin1Char('0')));
            cl.setValue("NIFCLI", QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')));
            cl.Update();
        }
        cl.Close();
        dao::Recordset ve = db.OpenRecordset("VEHICU", dao::dbOpenTable);
        for (int i = 1; i <= kFilas; ++i) {
            ve.AddNew();
            ve.setValue("CODVEH", QStringLiteral("AUTO%1").arg(i, 5, 10, QLatin1Char('0')));
            const QString placa =
                QStringLiteral("%1%2").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(QChar('A' + i % 26));
            ve.setValue("MATRIC", placa);
            ve.setValue("fMATRI", placa);
            ve.setValue("TARA", 8000.0 + i % 5000);
            ve.setValue("CODCLI", int32_t(i % 500 + 1));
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

// The weighings of a year, each with its customer, product and transporter; added once.
void pesadas() {
    static bool hechas = false;
    if (hechas) return;
    hechas = true;
    dao::Database& db = banco().db;
    dao::Transaction t;
    dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
    const QDateTime inicio(QDate(2026, 1, 1), QTime(6, 0));
    for (int i = 1; i <= kFilas; ++i) {
        const QDateTime salida = inicio.addSecs(qint64(i) * 600);
        rs.AddNew();
        rs.setValue("NUMPES", int32_t(i));
        rs.setValue("FCH_ENT", salida.addSecs(-900));
        rs.setValue("FCH_SAL", salida);
        rs.setValue("PES_ENT", 14000.0 + (i * 37) % 26000);
        rs.setValue("PES_SAL", 9000.0 + (i * 11) % 5000);
        rs.setValue("MERMA", 0.0);
        rs.setValue("MATRIC", QStringLiteral("%1BCD").arg(i % 10000, 4, 10, QLatin1Char('0')));
        rs.setValue("CODCLI", int32_t((i % kFilas + 1) * 3));
        rs.setValue("CODPRD", int32_t(i % 40 + 1));
        rs.setValue("CODTRP", int32_t(i % 300 + 1));
        rs.setValue("Precio", 0.05);
        rs.setValue("Importe", 0.05 * ((i * 37) % 26000));
        rs.Update();
    }
    rs.Close();
    t.Commit();
}

VisorUno* visorTodas() {
    auto* v = new VisorUno();
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->Referente(trebuc::Variant(), QString(), 0);
    v->Mostrar();
    QCoreApplication::processEvents(); // the first screen painted
    return v;
}

template <class Forma> Forma* abrir() {
    auto* f = new Forma();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QCoreApplication::processEvents(); // the first screen painted
    return f;
}

void BM_AbrirProveedores(benchmark::State& state) {
    banco();
    for (auto _ : state) {
        BrwPrv* f = abrir<BrwPrv>();
        benchmark::DoNotOptimize(f->Modelo()->rowCount());
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
}

void BM_AbrirClientes(benchmark::State& state) {
    banco();
    for (auto _ : state) {
        BrwCli* f = abrir<BrwCli>();
        benchmark::DoNotOptimize(f->Modelo()->rowCount());
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
}

void BM_AbrirVehiculos(benchmark::State& state) {
    banco();
    for (auto _ : state) {
        BrwVeh* f = abrir<BrwVeh>();
        benchmark::DoNotOptimize(f->Modelo()->rowCount());
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
}

// Arg 0 suppliers, 1 vehicles, 2 customers.
BrwMaestro* forma(int64_t tabla) {
    if (tabla == 0) return abrir<BrwPrv>();
    if (tabla == 1) return abrir<BrwVeh>();
    return abrir<BrwCli>();
}

// One key typed: arg 0 suppliers by code, 1 by name; 2 vehicles by code, 3 by plate, 4 by
// customer; 5 customers by code, 6 by name.
void BM_Tecla(benchmark::State& state) {
    banco();
    const int caso = static_cast<int>(state.range(0));
    BrwMaestro* f = forma(caso < 2 ? 0 : caso < 5 ? 1 : 2);
    const int orden[] = {0, 1, 0, 1, 2, 0, 1};
    const char* textos[] = {"5000", "Proveedor 3", "AUTO4", "567", "25", "7500", "Cliente 3"};
    f->Ordenes[orden[caso]]->click();
    const QString texto = QString::fromLatin1(textos[caso]);
    for (auto _ : state) {
        state.PauseTiming();
        f->Buscon->setText(texto.left(texto.size() - 1));
        state.ResumeTiming();
        f->Buscon->setText(texto); // as the key typed changes it
        QCoreApplication::processEvents();
    }
    delete f;
}

void BM_CambioOrden(benchmark::State& state) {
    banco();
    BrwMaestro* f = forma(state.range(0));
    int i = 0;
    for (auto _ : state) {
        f->Ordenes[++i % 2]->click();
        QCoreApplication::processEvents();
    }
    delete f;
}

void BM_PaginaAbajo(benchmark::State& state) {
    banco();
    BrwMaestro* f = forma(state.range(0));
    f->Grid->setFocus();
    for (auto _ : state) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Grid, &tecla);
        QCoreApplication::processEvents();
    }
    delete f;
}

void BM_VisorTodas(benchmark::State& state) {
    pesadas();
    for (auto _ : state) {
        VisorUno* v = visorTodas();
        benchmark::DoNotOptimize(v->LblSum[SumN]->text());
        state.PauseTiming();
        delete v;
        state.ResumeTiming();
    }
}

void BM_VisorPaginaAbajo(benchmark::State& state) {
    pesadas();
    VisorUno* v = visorTodas();
    v->Grid->setFocus();
    v->Grid->scrollToTop();
    v->Grid->setCurrentIndex(v->Modelo()->index(0, 0));
    for (auto _ : state) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(v->Grid, &tecla);
        QCoreApplication::processEvents();
    }
    delete v;
}

} // namespace

BENCHMARK(BM_AbrirProveedores)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AbrirVehiculos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AbrirClientes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Tecla)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CambioOrden)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PaginaAbajo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_VisorTodas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisorPaginaAbajo)->Unit(benchmark::kMillisecond)->Iterations(50);

MIRVEX_BENCHMARK_MAIN(QApplication)
