// Type-ahead over 100,000 customers: the time of one keystroke in a name box (one seek on the
// open name index, the completion written back), typing whole names letter by letter and
// deleting the completion between names.
#include "data/basedatos.h"
#include "data/svrdat.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using trebuc::Variant;

namespace {

constexpr int kClientes = 100000;

struct Caja : TextBox {
    QString texto;
    int inicio = 0;
    QString Text() const override { return texto; }
    void setText(const QString& t) override { texto = t; }
    void setSelection(int start, int) override { inicio = start; }
};

// A customer name made of syllables, so that names share long beginnings.
QString nombre(std::mt19937& rnd) {
    static const char* silabas[] = {"GAR", "CIA", "LO", "PEZ", "MAR", "TIN", "SAN", "CHEZ", "RO", "DRI", "GUEZ", "FER"};
    QString n;
    const int partes = 3 + static_cast<int>(rnd() % 4);
    for (int i = 0; i < partes; ++i) n += QString::fromLatin1(silabas[rnd() % 12]);
    return n;
}

struct Entorno {
    QTemporaryDir dir;
    QStringList nombres;
    Entorno() {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        dao::Database db;
        AbrirBaseDatos(db);
        std::mt19937 rnd(7);
        dao::Transaction tx;
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        for (int i = 1; i <= kClientes; ++i) {
            const QString n = nombre(rnd);
            if (i % 100 == 0) nombres << n;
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

void BM_Autoescritura100kClientes(benchmark::State& state) {
    static Entorno entorno;
    SvrDat s;
    s.IniciarServicioAutoescritura(1);
    Caja lb, tx;
    int16_t sv = 0;
    qsizetype nombreActual = 0, letra = 0;
    int64_t teclas = 0;
    for (auto _ : state) {
        const QString& objetivo = entorno.nombres[nombreActual];
        if (letra >= objetivo.size()) {
            // the next name starts on an empty box
            tx.texto.clear();
            tx.inicio = 0;
            s.Autoescritura(1, sv, lb, tx);
            nombreActual = (nombreActual + 1) % entorno.nombres.size();
            letra = 0;
            continue;
        }
        tx.texto = tx.texto.left(tx.inicio) + objetivo[letra++];
        tx.inicio = static_cast<int>(tx.texto.size());
        s.Autoescritura(1, sv, lb, tx);
        ++teclas;
    }
    state.counters["keystrokes"] = static_cast<double>(teclas);
    s.TerminarServicioAutoescritura(1);
}

} // namespace

BENCHMARK(BM_Autoescritura100kClientes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
