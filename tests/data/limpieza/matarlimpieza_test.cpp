// A process running the clean-up is killed (SIGKILL) at every step; at the next start every
// weighing must still be in the database, and a new run must finish the work.
#include "pesadasprueba.h"
#include "procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <cstring>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PasoLimpieza pasoDe(const QString& nombre) {
    static const QMap<QString, PasoLimpieza> pasos = {{"Copia", PasoLimpieza::Copia},
                                                      {"Sobrante", PasoLimpieza::Sobrante},
                                                      {"Borrado", PasoLimpieza::Borrado},
                                                      {"Creacion", PasoLimpieza::Creacion},
                                                      {"Traspaso", PasoLimpieza::Traspaso},
                                                      {"Eliminacion", PasoLimpieza::Eliminacion},
                                                      {"Renombre", PasoLimpieza::Renombre},
                                                      {"Confirmada", PasoLimpieza::Confirmada},
                                                      {"Compactacion", PasoLimpieza::Compactacion}};
    return pasos.value(nombre);
}

// The weighings of one table: numbers 1..n with exit dates going back in time, every tenth one
// with both weights zero and every tenth from the fifth without a platform.
QList<Pesada> pesadas(int desde, int n) {
    QList<Pesada> out;
    for (int i = 0; i < n; ++i) {
        const int numero = desde + i;
        const QDateTime salida = QDateTime(QDate(2024, 6, 1), QTime(12, 0)).addSecs(-60LL * numero);
        Pesada p{numero, 1, Variant(salida), 24000.0, 9000.0};
        if (numero % 10 == 0) p.pesEnt = p.pesSal = 0.0;
        if (numero % 10 == 5) p.numbas = Variant();
        out << p;
    }
    return out;
}

// The valid ones in ascending exit date: highest number first.
QList<int> validas(const QList<Pesada>& p) {
    QList<int> out;
    for (const Pesada& x : p)
        if (x.numpes % 10 != 0 && x.numpes % 10 != 5) out.prepend(x.numpes);
    return out;
}

} // namespace

// The child: cleans the database of the folder it is given and stops where it is told.
TEST(LimpiezaHijo, LimpiaHastaQueLoMatan) {
    const EncargoHijo encargo = EncargoDelHijo();
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill tests";
    const int fd = encargo.fd;
    const QString& modo = encargo.modo;
    setCarpetaPrograma(encargo.carpeta);
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    RecordingMessages mensajes;
    const bool sigue = modo.startsWith('+');
    const PasoLimpieza parada = pasoDe(sigue ? modo.mid(1) : modo.section(':', 0, 0));
    const int vez = sigue ? 1 : modo.section(':', 1, 1).toInt();
    int vistas = 0;
    setObservadorLimpieza([=](PasoLimpieza paso, const QString&) mutable {
        if (paso != parada || ++vistas != vez) return;
        SenalAlPadre(fd, 'M');
        if (sigue) return;
        for (;;)
            ::pause(); // killed here
    });
    SenalAlPadre(fd, LimpiarBaseDatos().hecha() ? 'E' : 'F');
    for (;;)
        ::pause();
}

class MatarLimpiezaTest : public PesadasPrueba {
protected:
    void SetUp() override {
        PesadasPrueba::SetUp();
        escribirEnUna("PESADA", pesadas(1, 400));
        escribirEnUna("PESADA01", pesadas(1, 60));
        // a copy an older run left behind after its table was deleted
        escribirEnUna("nwPESADA02", pesadas(100, 40));
    }
    static void escribirEnUna(const QString& tabla, const QList<Pesada>& p) {
        dao::Database db = abrir();
        dao::Transaction tx;
        CrearTablaPesadas(db, tabla);
        escribir(db, tabla, p);
        tx.Commit();
        db.Close();
    }
    // Every valid weighing of each table is found, under its name or its copy's, and none twice.
    void comprobarQueNadaFalta() {
        const QStringList t = tablas();
        for (const QString& tabla : {QString("PESADA"), QString("PESADA01"), QString("PESADA02")}) {
            SCOPED_TRACE(tabla.toStdString());
            const QList<Pesada> origen = tabla == "PESADA"     ? pesadas(1, 400)
                                         : tabla == "PESADA01" ? pesadas(1, 60)
                                                               : pesadas(100, 40);
            QList<int> hay;
            if (t.contains(tabla)) hay += numeros(tabla);
            if (t.contains("nw" + tabla)) hay += numeros("nw" + tabla);
            const QSet<int> unicos(hay.begin(), hay.end());
            EXPECT_EQ(unicos.size(), hay.size()) << "a weighing is there twice";
            for (int n : validas(origen))
                if (!unicos.contains(n)) {
                    ADD_FAILURE() << "weighing " << n << " is missing";
                    break;
                }
        }
        EXPECT_TRUE(t.contains("PESADA"));
    }
    void comprobarTerminada() {
        EXPECT_EQ(numeros("PESADA"), validas(pesadas(1, 400)));
        EXPECT_EQ(numeros("PESADA01"), validas(pesadas(1, 60)));
        EXPECT_EQ(numeros("PESADA02"), validas(pesadas(100, 40)));
        for (const QString& n : tablas())
            EXPECT_FALSE(n.startsWith("nw")) << n.toStdString();
    }
    // The next start, then a run that finishes.
    void arrancarYTerminar() {
        ASSERT_TRUE(IniciarBaseDatos()) << (mensajes.count() ? mensajes.last().texto.toStdString() : "");
        EXPECT_EQ(mensajes.count(), 0);
        comprobarQueNadaFalta();
        const InformeLimpieza r = LimpiarBaseDatos();
        ASSERT_TRUE(r.hecha()) << TextoInformeLimpieza(r).toStdString();
        comprobarTerminada();
        LiberarBaseDatos();
    }
};

// One process per case, each its own test: "<step>:<occurrence>" is killed there; "+Compactacion"
// plus a delay in microseconds is killed that long after the compaction started.
struct Parada {
    const char* modo;
    int retrasoUs;
};

void PrintTo(const Parada& p, std::ostream* os) {
    *os << p.modo << " after " << p.retrasoUs << " us";
}

class MatarLimpiezaEn : public MatarLimpiezaTest, public ::testing::WithParamInterface<Parada> {};

TEST_P(MatarLimpiezaEn, LosesNoWeighing) {
    const Parada p = GetParam();
    ProcesoHijo h = LanzarHijo(QStringLiteral("LimpiezaHijo.*"), dir.path(), p.modo);
    ASSERT_GT(h.pid, 0);
    const char c = EsperarSenalHijo(h.fd, "MEF");
    MatarHijo(h, p.retrasoUs);
    ASSERT_EQ(c, 'M') << "the child did not reach the step";
    arrancarYTerminar();
}

INSTANTIATE_TEST_SUITE_P(Pasos, MatarLimpiezaEn,
                         ::testing::Values(Parada{"Copia:1", 0}, Parada{"Sobrante:1", 0},
                                           Parada{"Borrado:1", 0}, Parada{"Creacion:1", 0},
                                           Parada{"Traspaso:1", 0}, Parada{"Eliminacion:1", 0},
                                           Parada{"Renombre:1", 0}, Parada{"Confirmada:1", 0},
                                           Parada{"Traspaso:2", 0}, Parada{"Eliminacion:2", 0},
                                           Parada{"Renombre:2", 0}, Parada{"Eliminacion:3", 0},
                                           Parada{"Compactacion:1", 0}, Parada{"+Compactacion", 0},
                                           Parada{"+Compactacion", 2000}, Parada{"+Compactacion", 20000}),
                         [](const ::testing::TestParamInfo<Parada>& info) {
                             QString n = QString::fromLatin1(info.param.modo);
                             n.replace(':', '_').replace('+', "Durante");
                             return (n + "_" + QString::number(info.index)).toStdString();
                         });
