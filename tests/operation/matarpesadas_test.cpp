// A station weighing trucks in and out is killed (SIGKILL) at named points of its writes and
// after random delays, in its start-up as well as while it weighs; the next station started on
// the same folder recovers (the outbox delivered, the database compacted) and may be killed in
// turn. Right after every kill nothing of the transaction it cut may be stored; after every
// start that recovered, no weighing reported committed may be missing or doubled, no transit
// half written, no net unaccounted for, no number given to two vehicles, and the export file
// must hold one line per weighing row.
//
// MIRVEX_MATAR_INSTANTES and MIRVEX_MATAR_SEMILLA give a longer run (bench/matar-pesadas.sh).
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "matarpesadas_comprobacion.h"
#include "matarpesadas_estacion.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/procesohijo.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using matar::Numeracion;

// The child: a station started as the program starts, weighing until it is killed.
TEST(MatarPesadasHijo, PesaHastaQueLoMatan) {
    const EncargoHijo encargo = EncargoDelHijo();
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill tests";
    matar::PesarHastaQueLoMaten(encargo);
}

namespace {

// number, plate, partner, share net
const QString kMascara = QStringLiteral("NNNNNN MMMMMMMMMMMM CCCCC KKKKKKK");

int EnvEntero(const char* nombre, int defecto) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nombre, &ok);
    return ok ? v : defecto;
}

class MatarPesadasTest : public ::testing::TestWithParam<Numeracion> {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ConfigGeneral& g = General();
        g.Medianeria = 1;
        g.Valorar = 1; // every exit valued, each share on its own net
        // the terminal's platform keeps its panel beside the operator's
        g.VerVarias = true;
        g.IncrementarPartida = GetParam() != Numeracion::NumeroCompartido;
        g.AsignarEnEntrada = GetParam() == Numeracion::AsignarEnEntrada;
        g.MostrarEnEntrada = g.AsignarEnEntrada;
        g.TiempoImprimir = 3;
        g.FicheroTexto = true;
        g.NombreTexto = dir.file("export.txt");
        g.MascaraTexto = kMascara;
        ASSERT_TRUE(GrabarGeneral());
        ASSERT_TRUE(IniciarBaseDatos());
        LiberarBaseDatos();
    }

    // What a station's start-up left, checked while it waits to weigh.
    QString comprobarTrasArranque() {
        RecordingMessages mensajes;
        dao::Database db;
        if (!AbrirBaseDatos(db)) return QStringLiteral("the database does not open");
        const QString fallo = matar::Comprobar(db, dir.path(), General().IncrementarPartida, cifras);
        db.Close();
        return fallo;
    }

    TempFolder dir;
    matar::Cifras cifras;
};

TEST_P(MatarPesadasTest, NoWeighingIsLostOrDoubledWhereverTheStationIsKilled) {
    const int instantes = EnvEntero("MIRVEX_MATAR_INSTANTES", 40);
    const quint32 semilla =
        static_cast<quint32>(EnvEntero("MIRVEX_MATAR_SEMILLA", 20261217)) + static_cast<quint32>(GetParam());
    std::printf("kill instants %d, seed %u, numbering %d\n", instantes, semilla,
                static_cast<int>(GetParam()));
    QRandomGenerator rng(semilla);
    const int nPuntos = static_cast<int>(std::strlen(matar::kPuntos));
    int muertes = 0, terminadas = 0, arranques = 0, pendientes = 0;
    qint64 desde = 0;
    qint64 arranqueMs = 200;       // the longest start-up seen, for delays that land in one
    std::string anterior = "none"; // the kill whose aftermath a start-up checks
    for (int i = 0; i < instantes; ++i) {
        // every named point at its first and at its second occurrence first, then points and
        // delays at random; after a kill that left lines in the outbox, often a kill while the
        // next start-up delivers them
        char punto = '-';
        int vez = 0, retrasoUs = 0;
        bool enArranque = false;
        const int primeras = 2 * nPuntos;
        if (i < primeras) {
            punto = matar::kPuntos[i % nPuntos];
            vez = 1 + i / nPuntos;
        } else if (pendientes > 0 && rng.bounded(2) == 0) {
            punto = "DXY"[rng.bounded(3u)];
            vez = 1 + static_cast<int>(rng.bounded(static_cast<quint32>(std::min(pendientes, 3))));
        } else if (rng.bounded(100) < 60) {
            punto = matar::kPuntos[rng.bounded(static_cast<quint32>(nPuntos))];
            vez = 1 + static_cast<int>(rng.bounded(8u));
        } else {
            enArranque = rng.bounded(4) == 0;
            retrasoUs =
                static_cast<int>(rng.bounded(enArranque ? static_cast<quint32>(arranqueMs * 1000) : 120000u));
        }
        const QString modo =
            QStringLiteral("%1:%2:%3:%4").arg(semilla).arg(i).arg(QLatin1Char(punto)).arg(vez);
        const std::string muerte =
            modo.toStdString() + " delay " + std::to_string(retrasoUs) + (enArranque ? " from launch" : "");
        SCOPED_TRACE("this kill " + muerte + ", the one before " + anterior);
        QElapsedTimer reloj;
        reloj.start();
        ProcesoHijo h = LanzarHijo(QStringLiteral("MatarPesadasHijo.*"), dir.path(), modo);
        ASSERT_GT(h.pid, 0);
        char c = 'M';
        if (enArranque) {
            MatarHijo(h, retrasoUs);
        } else {
            c = EsperarSenalHijo(h.fd, "RMF");
            if (c == 'R') {
                arranqueMs = std::max(arranqueMs, reloj.elapsed());
                ++arranques;
                const QString fallo = comprobarTrasArranque();
                if (!fallo.isEmpty()) MatarHijo(h);
                ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
                OrdenAlHijo(h, 'G');
                if (punto == '-') {
                    MatarHijo(h, retrasoUs);
                    c = 'M';
                } else {
                    c = EsperarSenalHijo(h.fd, "MEF");
                    MatarHijo(h);
                }
            } else {
                MatarHijo(h);
            }
        }
        ASSERT_NE(c, 'F') << "the station failed";
        ASSERT_NE(c, 0) << "the station did not answer";
        (c == 'M' ? muertes : terminadas)++;
        const QString fallo = matar::ComprobarTrasMuerte(dir.path(), desde, cifras, pendientes);
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
        anterior = muerte;
    }
    // a last run to its end, and a start after it
    for (const char fin : {'E', 'R'}) {
        ProcesoHijo h = LanzarHijo(QStringLiteral("MatarPesadasHijo.*"), dir.path(),
                                   QStringLiteral("%1:%2:-:0").arg(semilla).arg(instantes));
        ASSERT_GT(h.pid, 0);
        char c = EsperarSenalHijo(h.fd, "RF");
        QString fallo = c == 'R' ? comprobarTrasArranque() : QStringLiteral("the station did not start");
        if (fallo.isEmpty() && fin == 'E') {
            OrdenAlHijo(h, 'G');
            c = EsperarSenalHijo(h.fd, "EF");
            if (c != 'E') fallo = QStringLiteral("the last run did not end");
        }
        MatarHijo(h);
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    }
    // what the last run noted
    ASSERT_TRUE(matar::ComprobarTrasMuerte(dir.path(), desde, cifras, pendientes).isEmpty());
    std::printf("reviews with a terminal's operation %d, tickets failed and retried %d, deliveries that met "
                "an engine error %d\n",
                cifras.caminos.value("review"), cifras.caminos.value("retry"),
                cifras.caminos.value("outbox"));
    std::printf("other windows' work during an operation: supplier saves %d, downloads stored %d\n",
                cifras.caminos.value("supplier"), cifras.caminos.value("download"));
    std::printf("killed %d times (%d in a start-up, %d with a transaction open, %d rows found rolled back), "
                "%d runs ended on their own, %d starts checked\n",
                muertes, cifras.muertesEnArranque, cifras.muertesEnTransaccion, cifras.filasDeshechas,
                terminadas, arranques + 2);
    std::printf("%d weighing rows, %d vehicles out with their nets and amounts accounted for, %d of them in "
                "one whole row, %d in two or more shares of a split; 0 lost, 0 doubled\n",
                cifras.filas, cifras.netosCuadrados, cifras.salidasEnteras, cifras.salidasRepartidas);
    EXPECT_GT(muertes, instantes / 2);
    EXPECT_GT(cifras.filas, 0);
    EXPECT_GT(cifras.salidasEnteras, 0) << "no plain exit stored one whole row";
    EXPECT_GT(cifras.salidasRepartidas, 0) << "no split exit stored two or more shares";
    EXPECT_GT(cifras.muertesEnArranque, 0) << "no kill landed in a start-up";
    EXPECT_GT(cifras.muertesEnTransaccion, 0);
    for (const char* camino : {"review", "retry", "outbox", "supplier", "download"})
        EXPECT_GT(cifras.caminos.value(QString::fromLatin1(camino)), 0) << camino << " never taken";
}

INSTANTIATE_TEST_SUITE_P(Numeracion, MatarPesadasTest,
                         ::testing::Values(Numeracion::NumeroCompartido, Numeracion::IncrementarPartida,
                                           Numeracion::AsignarEnEntrada),
                         [](const ::testing::TestParamInfo<Numeracion>& info) {
                             switch (info.param) {
                             case Numeracion::NumeroCompartido:
                                 return std::string("SharedNumber");
                             case Numeracion::IncrementarPartida:
                                 return std::string("IncrementarPartida");
                             case Numeracion::AsignarEnEntrada:
                                 return std::string("AsignarEnEntrada");
                             }
                             return std::string();
                         });

} // namespace
