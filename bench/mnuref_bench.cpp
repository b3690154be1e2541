// The reference lookup popup over 50,000 customers on a real database file: what the operator
// waits for when it opens (the first screen painted, with and without a name typed before) and
// after each key typed in its name box (the list narrowed, the code and the completion). Each
// should stay below 50 ms.
//
// Release build, shared 8-core machine at a load of about 19 (wall / CPU, two runs):
//   open, every customer listed               57 / 51 ms, 53 / 49 ms
//   open with "Cliente 3" typed (5,000 rows)  24 / 22 ms, 24 / 23 ms
//   a key: 5,000 names to 500                 15 / 14 ms, 17 / 15 ms
//   a key leaving one name (completed)        22 / 20 ms, 21 / 20 ms
//   a key leaving none                        21 / 21 ms, 26 / 21 ms
//   Backspace: 500 names to 5,000             25 / 23 ms, 28 / 21 ms
// Opening on every customer is the list model reading the 50,000 codes in name order: the
// name index gives the order, and each code is a lookup of its record (nearly all of the time
// is in the engine). The customer browse form opens on the same read in the same time.
#include "benchmain.h"
#include "compat/dao/dao.h"
#include "data/plantilla.h"
#include "masterdata/forms/mnuref.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "ui/toolkit/querymodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

constexpr int kFilas = 50000;

struct Banco {
    QTemporaryDir dir;
    dao::Database db;
    QWidget amo;

    Banco() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().BaseDatos = dir.filePath("MirvexBase.MDB");
        db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
        dao::Transaction t;
        dao::Recordset cl = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        for (int i = 1; i <= kFilas; ++i) {
            cl.AddNew();
            cl.setValue("CODCLI", int32_t(i * 3));
            cl.setValue("NOMCLI", QStringLiteral("Cliente %1").arg((i * 7919) % kFilas, 5, 10, QLatin1Char('0')));
            cl.setValue("NIFCLI", QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')));
            cl.Update();
        }
        cl.Close();
        t.Commit();
        amo.resize(300, 100);
        amo.show();
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

// Runs paso inside the open popup of customers that came with nombre, then cancels it.
void conPopup(const QString& nombre, const std::function<void(MnuRef&)>& paso) {
    QTimer::singleShot(0, [paso] {
        MnuRef* f = MnuRef::Abierta();
        if (!f) return;
        paso(*f);
        f->Cancelar();
    });
    int32_t cod = 0;
    QString nom = nombre;
    MnuRef::Accion(&banco().amo, 1, cod, nom);
}

void tecla(QWidget* w, int key, const QString& texto) {
    QKeyEvent p(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &p);
    QKeyEvent s(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &s);
}

// Opening to the first screen painted: arg 0 with an empty name (every customer listed), 1 with
// the beginning of a name typed in the caller's field.
void BM_Abrir(benchmark::State& state) {
    banco();
    const QString nombre = state.range(0) == 0 ? QString() : QStringLiteral("Cliente 3");
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        qint64 ns = 0;
        conPopup(nombre, [&](MnuRef& f) {
            QCoreApplication::processEvents(); // the first screen painted
            ns = reloj.nsecsElapsed();
            benchmark::DoNotOptimize(f.Lista()->rowCount());
        });
        state.SetIterationTime(double(ns) / 1e9);
    }
}

// One key typed at the end of the name box: arg 0 narrows 5,000 names to 500, 1 leaves one name
// (completed, its code shown), 2 leaves none, 3 a Backspace that widens 500 names to 5,000.
void BM_Tecla(benchmark::State& state) {
    banco();
    const int caso = int(state.range(0));
    const char* antes[] = {"Cliente 3", "Cliente 3141", "Cliente 3", "Cliente 31"};
    const QString previo = QString::fromLatin1(antes[caso]);
    conPopup(QString(), [&](MnuRef& f) {
        for (auto _ : state) {
            state.PauseTiming();
            f.txEnt->setText(previo);
            f.txEnt->end(false);
            QCoreApplication::processEvents();
            state.ResumeTiming();
            if (caso == 3)
                tecla(f.txEnt, Qt::Key_Backspace, QString());
            else
                tecla(f.txEnt, caso == 2 ? Qt::Key_X : Qt::Key_5, caso == 2 ? QStringLiteral("x") : QStringLiteral("5"));
            QCoreApplication::processEvents();
        }
        if (caso == 1 && f.lbEnt->text().isEmpty()) state.SkipWithError("no code shown");
    });
}

} // namespace

BENCHMARK(BM_Abrir)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tecla)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

MIRVEX_BENCHMARK_MAIN(QApplication)
