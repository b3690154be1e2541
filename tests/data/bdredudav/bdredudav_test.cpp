#include "compat/dao/connection.h"
#include "compat/dao/dao.h"
#include "compat/dao/jetfunctions.h"
#include "compat/dao/objects.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/bdredudav.h"
#include "data/dialogoincrement.h"
#include "data/esquema.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/procesohijo.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using trebuc::Variant;

namespace {

// The entry-numbers dialog: answers what it is told and notes the counter it was shown.
class DialogoPrueba : public DialogoIncremEnt {
public:
    explicit DialogoPrueba(int16_t respuesta) : m_respuesta(respuesta) { setDialogoIncremEnt(this); }
    ~DialogoPrueba() override { setDialogoIncremEnt(nullptr); }
    int16_t Gap() override {
        ++veces;
        entradaVista = General().Entrada;
        return m_respuesta;
    }
    int veces = 0;
    int32_t entradaVista = -1;

private:
    int16_t m_respuesta;
};

// Another station on the same database file: its own SQLite connection.
class OtraEstacion {
public:
    explicit OtraEstacion(const QString& ruta) {
        sqlite3_open(QFile::encodeName(ruta).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 2000);
        dao::JetCollation::install(m_db);
        dao::JetFunctions::install(m_db);
    }
    ~OtraEstacion() { sqlite3_close(m_db); }
    bool sql(const char* texto) { return sqlite3_exec(m_db, texto, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};

// Another station on the same database file, in a process of its own with its own program
// folder (so its own counters), as a second computer would be. Orders: p registers a
// weighing, e a transit, m 200 of each in turn, T makes its lock timeout 10 s. It answers
// w when it starts an order, then k when every registration worked, else E.
class EstacionHija {
public:
    EstacionHija(const QString& carpeta, const QString& base)
        : m_hijo(LanzarHijo(QStringLiteral("BdRedudavOtraEstacion.*"), carpeta, base)) {}
    ~EstacionHija() { MatarHijo(m_hijo); }
    EstacionHija(const EstacionHija&) = delete;
    EstacionHija& operator=(const EstacionHija&) = delete;

    bool lanzada() const { return m_hijo.pid > 0; }
    // Gives the order and waits until the station has started it.
    bool empezar(char orden) {
        OrdenAlHijo(m_hijo, orden);
        return EsperarSenalHijo(m_hijo.fd, "w") == 'w';
    }
    char resultado() { return EsperarSenalHijo(m_hijo.fd, "kE"); }
    char orden(char c) { return empezar(c) ? resultado() : 0; }

private:
    ProcesoHijo m_hijo;
};

class BdRedudavTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        store.setBase(db);
    }
    void TearDown() override {
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0)
            ws().Rollback();
        db.Close();
        LiberarBaseDatos();
        dao::DBEngine::setLockTimeout(1000);
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    qint64 agregar(const QString& tabla, const QList<QPair<QString, Variant>>& valores) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        for (const auto& [campo, valor] : valores)
            rs.setValue(campo, valor);
        const qint64 id = rs.Update();
        rs.Close();
        return id;
    }
    void transitos(const QList<int32_t>& numeros) {
        for (int32_t n : numeros)
            agregar("TRANSITO", {{"IDENTI", n}});
    }
    void pesadas(const QList<int32_t>& numeros) {
        for (int32_t n : numeros)
            agregar("PESADA", {{"NUMPES", n}});
    }
    // Values of one column in stored order.
    QList<int32_t> columna(const QString& sql) {
        QList<int32_t> out;
        for (dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).toLong();
        return out;
    }
    qint64 cuenta(const QString& sql, const trebuc::VariantList& params = {}) {
        return db.OpenRecordset(sql, dao::dbOpenSnapshot, params).Value(0).toLong();
    }
    // A key of section GENERAL as the file on disk holds it, "" when it is not there.
    QString clave(const QString& fichero, const QString& nombre) const {
        QString texto = trebuc::Cp1252::decode(dir.read(fichero));
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, "GENERAL");
        while (!cuerpo.isEmpty()) {
            QString valor;
            if (AlmacenIni::LeerClave(Utilidades::CortaHasta(cuerpo, "\r\n"), nombre, valor)) return valor.trimmed();
        }
        return QString();
    }
    // The program starting again: every setting as the files hold it.
    static void releerAjustes() {
        ConfiguracionPorDefecto();
        bool ok = false;
        LeerGeneral(ok);
        ASSERT_TRUE(ok);
    }
    int32_t pesada() {
        int32_t n = -1;
        EXPECT_EQ(store.RegistroPesadasConIncremento(0, 0, n), "");
        return n;
    }
    int32_t transito(bool tMem = false) {
        int32_t n = -1;
        EXPECT_EQ(store.RegistroTransitoConIncremento(n, tMem), "");
        return n;
    }

    TempFolder dir;
    RecordingMessages mensajes;
    dao::Database db;
    bdRedudav store;
};

// ---- entry numbers ----------------------------------------------------------------------------

struct CasoEntrada {
    int32_t entrada;
    QList<int32_t> guardados;
    int32_t esperado;
};

TEST_F(BdRedudavTest, TransitsTakeTheNextFreeEntryNumber) {
    const CasoEntrada casos[] = {
        {41, {}, 42},                 // empty table: from the counter
        {10, {57}, 58},               // the counter catches up with the stored numbers
        {41, {42, 43}, 44},           // from the highest, first attempt
        {999999, {0, 1}, 2},          // after the wrap, past the numbers still in transit
        {999998, {}, 999999},         // the last number of the round
        {999999, {}, 0},              // the wrap
        {5, {999998, 3}, 6},          // a vehicle parked since before the wrap does not pull it back
        {3, {999990, 7, 5, 4}, 6},    // numbers still in transit are skipped
        {3, {999990, 4, 5, 7}, 8},    // the counter follows the transit stored last
        {10, {900000}, 900001},       // a lost settings file: the numbers go on from the last transit
        {999999, {5, 999998}, 0},     // the last transit is behind the counter: the wrap as ever
        {2000000, {}, 0},             // a counter out of range starts again at 0
    };
    for (const CasoEntrada& c : casos) {
        SCOPED_TRACE(QString("Entrada %1").arg(c.entrada).toStdString());
        db.Execute("DELETE FROM TRANSITO");
        transitos(c.guardados);
        General().Entrada = c.entrada;
        const int32_t id = transito();
        EXPECT_EQ(id, c.esperado);
        EXPECT_EQ(General().Entrada, c.esperado);
        EXPECT_EQ(clave("Mirvex.INI", "Entrada"), QString::number(c.esperado));
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE IDENTI = ?", {id}), 1);
        // the new transit is the current one, 0 included
        dao::Recordset rs = store.RecordsetTransito();
        ASSERT_FALSE(rs.isNothing());
        EXPECT_EQ(rs.Value("IDENTI").toLong(), c.esperado);
    }
}

TEST_F(BdRedudavTest, EntryNumbersGoOnAcrossTheWrapAndARestart) {
    transitos({999997, 500000});
    General().Entrada = 999998;
    EXPECT_EQ(transito(), 999999);
    EXPECT_EQ(transito(), 0);
    releerAjustes();
    EXPECT_EQ(General().Entrada, 0);
    EXPECT_EQ(transito(), 1);
    EXPECT_EQ(columna("SELECT IDENTI FROM TRANSITO ORDER BY IDENTI"), (QList<int32_t>{0, 1, 500000, 999997, 999999}));
}

TEST_F(BdRedudavTest, TheEntryNumbersDialogReservesNumbersForTheShares) {
    General().AsignarEnEntrada = true;
    General().MostrarEnEntrada = true;
    General().IncrementarPartida = true;
    General().Entrada = 99;
    DialogoPrueba dialogo(2); // three numbers
    EXPECT_EQ(transito(), 100);
    EXPECT_EQ(dialogo.veces, 1);
    EXPECT_EQ(dialogo.entradaVista, 100); // it lists from the transit's own number
    EXPECT_EQ(General().Entrada, 102);
    EXPECT_EQ(clave("Mirvex.INI", "Entrada"), "102");
    // the shares of its split load
    QList<int32_t> numeros;
    for (int16_t ixM = 0; ixM < 3; ++ixM) {
        int32_t n = -1;
        EXPECT_EQ(store.RegistroPesadasConIncremento(100, ixM, n), "");
        numeros << n;
    }
    EXPECT_EQ(numeros, (QList<int32_t>{100, 101, 102}));
    EXPECT_EQ(transito(), 103);
}

// Transit 999999 keeping three numbers: its shares are 999999, 0 and 1, and the next transit,
// before or after a restart and whether or not the first is still in transit (a vehicle parked
// since 999998 stays), takes 2.
TEST_F(BdRedudavTest, NumbersKeptForTheSharesWrapAndStayFree) {
    General().AsignarEnEntrada = true;
    General().MostrarEnEntrada = true;
    General().IncrementarPartida = true;
    for (bool reiniciar : {false, true}) {
        for (bool sigueEnTransito : {true, false}) {
            SCOPED_TRACE(
                QString("restart %1, still in transit %2").arg(reiniciar).arg(sigueEnTransito).toStdString());
            db.Execute("DELETE FROM TRANSITO");
            db.Execute("DELETE FROM PESADA");
            transitos({999998});
            General().Entrada = 999998;
            DialogoPrueba dialogo(2);
            ASSERT_EQ(transito(), 999999);
            EXPECT_EQ(General().Entrada, 1);
            EXPECT_EQ(clave("Mirvex.INI", "Entrada"), "1");
            QList<int32_t> numeros;
            for (int16_t ixM = 0; ixM < 3; ++ixM) {
                int32_t n = -1;
                EXPECT_EQ(store.RegistroPesadasConIncremento(999999, ixM, n), "");
                numeros << n;
            }
            EXPECT_EQ(numeros, (QList<int32_t>{999999, 0, 1}));
            if (!sigueEnTransito) db.Execute("DELETE FROM TRANSITO WHERE IDENTI = 999999");
            if (reiniciar) releerAjustes();
            EXPECT_EQ(transito(), 2);
            EXPECT_EQ(General().Entrada, 4);
        }
    }
}

TEST_F(BdRedudavTest, TheDialogIsAskedOnlyWhenBothSettingsAreSetAndItsAnswerIsBounded) {
    struct Caso {
        bool asignar, mostrar;
        int16_t respuesta;
        int veces;
        int32_t entrada;
    };
    const Caso casos[] = {
        {true, false, 3, 0, 11}, {false, true, 3, 0, 11}, {true, true, 0, 1, 11},
        {true, true, -4, 1, 11}, // never back onto numbers already given
        {true, true, 40, 1, 18},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("answer %1").arg(c.respuesta).toStdString());
        db.Execute("DELETE FROM TRANSITO");
        General().AsignarEnEntrada = c.asignar;
        General().MostrarEnEntrada = c.mostrar;
        General().Entrada = 10;
        DialogoPrueba dialogo(c.respuesta);
        EXPECT_EQ(transito(), 11);
        EXPECT_EQ(dialogo.veces, c.veces);
        EXPECT_EQ(General().Entrada, c.entrada);
        EXPECT_EQ(clave("Mirvex.INI", "Entrada"), QString::number(c.entrada));
    }
}

TEST_F(BdRedudavTest, ARefusedTransitIsRetriedABoundedNumberOfTimesAndLeavesNoRow) {
    // Every new row would repeat VEH_ST's default under a unique index: each attempt is a
    // duplicate whatever its number.
    transitos({5});
    {
        dao::TableDef td = db.TableDefs()["TRANSITO"];
        CrearIndiceAscendente(td, "VEH_ST", false, true, true);
    }
    General().Entrada = 5;
    int32_t id = -1;
    const QString error = store.RegistroTransitoConIncremento(id, true);
    EXPECT_EQ(error, dao::DaoError::make(dao::errDuplicateKey).Description());
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(store.RecordsetTransito().isNothing());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    // the counter moved past the numbers tried, not written yet
    EXPECT_GT(General().Entrada, 6);
    EXPECT_EQ(clave("Mirvex.INI", "Entrada"), "0");
}

// ---- weighing numbers -------------------------------------------------------------------------

struct CasoPartida {
    int32_t partida;
    QList<int32_t> guardados;
    int32_t esperado;
};

TEST_F(BdRedudavTest, WeighingsTakeTheNextFreeWeighingNumber) {
    const CasoPartida casos[] = {
        {41, {}, 42},
        {10, {57, 57}, 58},
        {999999, {}, 0},                       // the wrap
        {999999, {999999, 500000}, 0},
        {0, {999998, 999999, 0}, 1},           // after the wrap: from the counter, not the highest
        {5, {999999, 4, 5, 6, 6, 7}, 8},       // stored numbers skipped, shares included
        {0, {1, 2, 3, 30}, 31},                // a counter set back by hand catches up
        {3, {1, 2, 3, 4, 4, 5, 9}, 10},        // never below the highest number ahead
        {10, {899999, 900000}, 900001},        // a lost settings file: the numbers go on from the last weighing
        {10, {900000, 12}, 13},                // the weighing stored last decides, not the highest number
        {2000000, {41}, 42},                   // a counter out of range follows the last weighing
    };
    for (const CasoPartida& c : casos) {
        SCOPED_TRACE(QString("Partida %1").arg(c.partida).toStdString());
        db.Execute("DELETE FROM PESADA");
        pesadas(c.guardados);
        General().Partida = c.partida;
        const int32_t n = pesada();
        EXPECT_EQ(n, c.esperado);
        EXPECT_EQ(General().Partida, c.esperado);
        EXPECT_EQ(clave("BQACTV00.INI", "Partida"), QString::number(c.esperado));
        dao::Recordset rs = store.RecordsetPesadas();
        ASSERT_FALSE(rs.isNothing());
        EXPECT_EQ(rs.Value("NUMPES").toLong(), c.esperado);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE NUMPES = ?", {n}), 1);
    }
}

TEST_F(BdRedudavTest, WeighingNumbersRunPastTheWrapWithoutRepeating) {
    pesadas({999000, 999997});
    General().Partida = 999998;
    EXPECT_EQ(pesada(), 999999);
    EXPECT_EQ(pesada(), 0);
    EXPECT_EQ(pesada(), 1);
    releerAjustes();
    EXPECT_EQ(General().Partida, 1);
    EXPECT_EQ(pesada(), 2);
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY ID"), (QList<int32_t>{999000, 999997, 999999, 0, 1, 2}));
}

// The settings file lost (or an old copy restored) after the numbers wrapped: the next numbers
// follow the last ones stored, not the highest, and a restart goes on from there.
TEST_F(BdRedudavTest, AfterALostSettingsFileTheNumbersGoOnFromTheLastStored) {
    pesadas({999998, 999999, 0, 1});
    transitos({999999, 0});
    General().Partida = 0;
    General().Entrada = 0;
    EXPECT_EQ(pesada(), 2);
    EXPECT_EQ(transito(), 1);
    releerAjustes();
    EXPECT_EQ(pesada(), 3);
    EXPECT_EQ(transito(), 2);

    db.Execute("DELETE FROM PESADA");
    db.Execute("DELETE FROM TRANSITO");
    pesadas({899999, 900000});
    transitos({1234});
    ConfiguracionPorDefecto(); // no settings file at all
    EXPECT_EQ(pesada(), 900001);
    EXPECT_EQ(transito(), 1235);
    releerAjustes();
    EXPECT_EQ(General().Partida, 900001);
    EXPECT_EQ(General().Entrada, 1235);
}

// Rows stored after the last numbered one without a number of their own are passed over.
TEST_F(BdRedudavTest, TheLastStoredNumberPassesOverRowsWithoutOne) {
    pesadas({999999, 0, 1});
    transitos({999999, 0});
    for (int i = 0; i < 3; ++i) {
        db.Execute("INSERT INTO PESADA (NUMBAS) VALUES (1)");
        db.Execute("INSERT INTO TRANSITO (PES_ENT) VALUES (100)");
    }
    General().Partida = 0;
    General().Entrada = 0;
    EXPECT_EQ(pesada(), 2);
    EXPECT_EQ(transito(), 1);
}

TEST_F(BdRedudavTest, ANumberTakenByACancelledOperationIsNeverGivenAgain) {
    General().Partida = 0;
    General().Entrada = 999999;
    store.InicioTransaccion();
    EXPECT_EQ(transito(), 0);
    EXPECT_EQ(pesada(), 1);
    ASSERT_TRUE(store.depurarRegistro());
    store.AnuloTransaccion();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
    EXPECT_EQ(transito(), 1);
    EXPECT_EQ(pesada(), 2);
    // and not after a restart either
    releerAjustes();
    EXPECT_EQ(transito(), 2);
    EXPECT_EQ(pesada(), 3);
}

TEST_F(BdRedudavTest, NumberingAtEntryUsesTheEntryNumberAndLeavesTheCounter) {
    struct Caso {
        bool incrementar;
        int16_t ixM;
        int32_t esperado;
    };
    General().AsignarEnEntrada = true;
    General().Partida = 7;
    for (const Caso& c : {Caso{false, 2, 100}, Caso{true, 0, 100}, Caso{true, 2, 102}}) {
        db.Execute("DELETE FROM PESADA");
        General().IncrementarPartida = c.incrementar;
        int32_t n = -1;
        EXPECT_EQ(store.RegistroPesadasConIncremento(100, c.ixM, n), "");
        EXPECT_EQ(n, c.esperado);
        EXPECT_EQ(store.RecordsetPesadas().Value("NUMPES").toLong(), c.esperado);
    }
    EXPECT_EQ(General().Partida, 7);
    EXPECT_EQ(clave("BQACTV00.INI", "Partida"), "7");
}

TEST_F(BdRedudavTest, AShareNumberedAtEntryWhoseNumberAnEarlierShareHoldsTakesTheNextFreeOne) {
    General().AsignarEnEntrada = true;
    General().IncrementarPartida = true;
    General().Partida = 7;
    std::vector<int32_t> numeros;
    // a resumed exit starts again at the first share's position
    for (int16_t ixM : {0, 0, 1}) {
        int32_t n = -1;
        EXPECT_EQ(store.RegistroPesadasConIncremento(100, ixM, n), "");
        numeros.push_back(n);
    }
    EXPECT_EQ(numeros, (std::vector<int32_t>{100, 101, 102}));
    EXPECT_EQ(General().Partida, 7);
}

TEST_F(BdRedudavTest, ADuplicateWhenNumberingAtEntryFailsWithoutTryingAnotherNumber) {
    {
        dao::TableDef td = db.TableDefs()["PESADA"];
        td.Indexes().Delete("NUMPES");
        CrearIndiceAscendente(td, "NUMPES", false, true, true);
    }
    const qint64 fila = agregar("PESADA", {{"NUMPES", 100}});
    General().AsignarEnEntrada = true;
    General().Partida = 3;
    ASSERT_TRUE(store.ActivarPesadas(static_cast<int32_t>(fila)));
    int32_t n = -1;
    EXPECT_EQ(store.RegistroPesadasConIncremento(100, 0, n), dao::DaoError::make(dao::errDuplicateKey).Description());
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(store.RecordsetPesadas().isNothing()); // no current row after a failure
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA"), (QList<int32_t>{100}));
    EXPECT_EQ(General().Partida, 3);
}

TEST_F(BdRedudavTest, FurtherSharesKeepTheNumberAlreadyGiven) {
    General().Partida = 40;
    EXPECT_EQ(pesada(), 41);
    const QByteArray serie = dir.read("BQACTV00.INI");
    for (int i = 0; i < 2; ++i) {
        int32_t n = -1;
        EXPECT_EQ(store.RegistroPesadasSinIncremento(0, n), "");
        EXPECT_EQ(n, 41);
    }
    EXPECT_EQ(General().Partida, 41);
    EXPECT_EQ(dir.read("BQACTV00.INI"), serie);
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY ID"), (QList<int32_t>{41, 41, 41}));
    EXPECT_EQ(pesada(), 42);
    // numbering at entry: the transit's number
    General().AsignarEnEntrada = true;
    int32_t n = -1;
    EXPECT_EQ(store.RegistroPesadasSinIncremento(300, n), "");
    EXPECT_EQ(n, 300);
}

TEST_F(BdRedudavTest, WeighingsGoToTheActiveSeriesTable) {
    General().Partida = 9;
    NuevoBloque();
    ASSERT_EQ(General().TablaPesadas, "PESADA01");
    EXPECT_EQ(pesada(), 10);
    EXPECT_EQ(clave("BQACTV01.INI", "Partida"), "10");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA01"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
}

TEST_F(BdRedudavTest, WithEveryNumberTakenTheWeighingFailsInsteadOfSearchingForever) {
    {
        OtraEstacion otra(General().BaseDatos);
        ASSERT_TRUE(otra.sql("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 999999) "
                             "INSERT INTO PESADA (NUMPES) SELECT x FROM n"));
    }
    General().Partida = 41;
    int32_t n = -1;
    EXPECT_EQ(store.RegistroPesadasConIncremento(0, 0, n), dao::DaoError::make(dao::errDuplicateKey).Description());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(General().Partida, 41);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 1000000);
}

// ---- two stations on one file ------------------------------------------------------------------

TEST_F(BdRedudavTest, AStationWaitingForAnotherStationsWeighingFailsInsteadOfRepeatingItsNumber) {
    dao::DBEngine::setLockTimeout(50);
    pesadas({5});
    General().Partida = 5;
    OtraEstacion otra(General().BaseDatos);
    ASSERT_TRUE(otra.sql("BEGIN IMMEDIATE"));
    ASSERT_TRUE(otra.sql("INSERT INTO PESADA (NUMPES) VALUES (6)"));
    int32_t n = -1;
    EXPECT_EQ(store.RegistroPesadasConIncremento(0, 0, n), dao::DaoError::make(dao::errLockedByUser).Description());
    EXPECT_EQ(n, 0);
    EXPECT_EQ(General().Partida, 5);
    ASSERT_TRUE(otra.sql("COMMIT"));
    EXPECT_EQ(pesada(), 7);
}

// The child of the tests below: registers what its parent orders through a store of its own.
TEST(BdRedudavOtraEstacion, RegistraLoQueSeLePide) {
    const EncargoHijo encargo = EncargoDelHijo();
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the other station of the two-station tests";
    setCarpetaPrograma(encargo.carpeta);
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    General().BaseDatos = encargo.modo;
    RecordingMessages mensajes;
    CambiarBloque();
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    bdRedudav store;
    store.setBase(db);
    auto pesada = [&] {
        int32_t n = 0;
        return store.RegistroPesadasConIncremento(0, 0, n).isEmpty() && n > 0;
    };
    auto transito = [&] {
        int32_t n = 0;
        return store.RegistroTransitoConIncremento(n, false).isEmpty() && n > 0;
    };
    for (;;) {
        const char c = EsperarSenalHijo(encargo.fdOrden, "pemT");
        if (c == 0) return; // the parent has gone
        SenalAlPadre(encargo.fd, 'w');
        bool bien = true;
        switch (c) {
        case 'p': bien = pesada(); break;
        case 'e': bien = transito(); break;
        case 'm':
            for (int i = 0; i < 200; ++i) {
                bien = transito() && bien;
                bien = pesada() && bien;
            }
            break;
        case 'T': dao::DBEngine::setLockTimeout(10000); break;
        default: break;
        }
        SenalAlPadre(encargo.fd, bien ? 'k' : 'E');
    }
}

TEST_F(BdRedudavTest, ANumberAnotherStationTookDuringTheOperationIsNotGivenAgain) {
    pesadas({5});
    transitos({20});
    General().Partida = 5;
    ASSERT_TRUE(QDir(dir.path()).mkdir("otra"));
    EstacionHija otra(dir.file("otra"), General().BaseDatos);
    ASSERT_TRUE(otra.lanzada());
    store.InicioTransaccion();
    ASSERT_TRUE(store.ActivarTransito(20)); // the exit reads its transit
    // the open operation has only read: the other station does not wait for it
    EXPECT_EQ(otra.orden('p'), 'k');
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QList<int32_t>{5, 6}));
    EXPECT_EQ(pesada(), 7);
    store.CompletoTransaccion();
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QList<int32_t>{5, 6, 7}));
}

// The operation reads the highest entry number inside its open transaction, another station
// registers a transit, then the operation registers its own: it takes the next number.
TEST_F(BdRedudavTest, ATransitAnotherStationRegisteredAfterTheOperationReadDoesNotFailIt) {
    transitos({20});
    ASSERT_TRUE(QDir(dir.path()).mkdir("otra"));
    EstacionHija otra(dir.file("otra"), General().BaseDatos);
    ASSERT_TRUE(otra.lanzada());
    store.InicioTransaccion();
    EXPECT_EQ(cuenta("SELECT MAX(IDENTI) FROM TRANSITO"), 20);
    EXPECT_EQ(otra.orden('e'), 'k') << "the operation has only read: nothing to wait for";
    const int32_t n = transito();
    store.CompletoTransaccion();
    EXPECT_GT(n, 20);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (SELECT DISTINCT IDENTI FROM TRANSITO)"), 3);
}

// The other station asks for a number the moment this station's insert starts: it waits for
// this station's transaction and then takes the next free number.
TEST_F(BdRedudavTest, ChoosingTheNumberAndInsertingItAreOneTransaction) {
    pesadas({5});
    General().Partida = 5;
    ASSERT_TRUE(QDir(dir.path()).mkdir("otra"));
    EstacionHija otra(dir.file("otra"), General().BaseDatos);
    ASSERT_TRUE(otra.lanzada());
    ASSERT_EQ(otra.orden('T'), 'k');
    struct Gancho {
        EstacionHija* otra;
        bool hecho = false;
        bool empezada = false;
    } gancho{&otra};
    sqlite3* propia = db.state()->connection().db();
    sqlite3_trace_v2(
        propia, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* stmt, void*) -> int {
            auto* g = static_cast<Gancho*>(ctx);
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (!g->hecho && sql && QByteArray(sql).trimmed().toUpper().startsWith("INSERT")) {
                g->hecho = true;
                g->empezada = g->otra->empezar('p');
                ::usleep(200000); // time for it to reach the wait for this station's lock
            }
            return 0;
        },
        &gancho);
    int32_t n = -1;
    const QString resultado = store.RegistroPesadasConIncremento(0, 0, n);
    sqlite3_trace_v2(propia, 0, nullptr, nullptr);
    ASSERT_TRUE(gancho.empezada);
    EXPECT_EQ(resultado, "");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(otra.resultado(), 'k');
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA ORDER BY NUMPES"), (QList<int32_t>{5, 6, 7}));
    EXPECT_EQ(pesada(), 8);
}

TEST_F(BdRedudavTest, TwoStationsRegisteringAtOnceNeverShareANumber) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("otra"));
    EstacionHija otra(dir.file("otra"), General().BaseDatos);
    ASSERT_TRUE(otra.lanzada());
    ASSERT_TRUE(otra.empezar('m'));
    int fallos = 0;
    for (int i = 0; i < 200; ++i) {
        int32_t n = 0;
        if (!store.RegistroTransitoConIncremento(n, false).isEmpty()) ++fallos;
        if (!store.RegistroPesadasConIncremento(0, 0, n).isEmpty()) ++fallos;
    }
    EXPECT_EQ(fallos, 0);
    EXPECT_EQ(otra.resultado(), 'k') << "the other station failed a registration";
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 400);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (SELECT DISTINCT IDENTI FROM TRANSITO)"), 400);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 400);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (SELECT DISTINCT NUMPES FROM PESADA)"), 400);
}

// Steps of SQLite's virtual machine that the statements of one connection make while a piece
// of work runs: a registration must find its number with a few seeks, whatever the size of the
// table. Reading a whole index, even without a full scan, costs steps for each of its rows.
class PasosDeMaquina {
public:
    explicit PasosDeMaquina(sqlite3* db) : m_db(db) {
        for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
            sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
        // statements that end while the work runs are counted as they end
        sqlite3_trace_v2(
            m_db, SQLITE_TRACE_PROFILE,
            [](unsigned, void* ctx, void* stmt, void*) -> int {
                static_cast<PasosDeMaquina*>(ctx)->m_pasos +=
                    sqlite3_stmt_status(static_cast<sqlite3_stmt*>(stmt), SQLITE_STMTSTATUS_VM_STEP, 1);
                return 0;
            },
            this);
    }
    ~PasosDeMaquina() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int64_t total() {
        for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
            m_pasos += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
        return m_pasos;
    }

private:
    sqlite3* m_db;
    int64_t m_pasos = 0;
};

TEST_F(BdRedudavTest, RegisteringDoesNotReadTheWholeTable) {
    // what one registration of each kind costs on an empty table
    General().Partida = 0;
    General().Entrada = 0;
    int64_t vacia[2] = {};
    {
        PasosDeMaquina pasos(db.state()->connection().db());
        EXPECT_EQ(this->pesada(), 1);
        vacia[0] = pasos.total();
    }
    {
        PasosDeMaquina pasos(db.state()->connection().db());
        EXPECT_EQ(this->transito(), 1);
        vacia[1] = pasos.total();
    }
    {
        OtraEstacion otra(General().BaseDatos);
        ASSERT_TRUE(otra.sql("WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
                             "INSERT INTO PESADA (NUMPES) SELECT x FROM n"));
        ASSERT_TRUE(otra.sql("WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
                             "INSERT INTO TRANSITO (IDENTI) SELECT x FROM n"));
    }
    General().Partida = 20000;
    General().Entrada = 20000;
    // at 20,000 rows reading an index through costs some 200,000 steps
    {
        PasosDeMaquina pasos(db.state()->connection().db());
        EXPECT_EQ(this->pesada(), 20001);
        EXPECT_LT(pasos.total(), vacia[0] + 200) << "on an empty table: " << vacia[0];
    }
    {
        PasosDeMaquina pasos(db.state()->connection().db());
        EXPECT_EQ(this->transito(), 20001);
        EXPECT_LT(pasos.total(), vacia[1] + 200) << "on an empty table: " << vacia[1];
    }
}

// ---- transactions ------------------------------------------------------------------------------

TEST_F(BdRedudavTest, TransactionsNestAndCountLevels) {
    store.InicioTransaccion();
    store.InicioTransaccion();
    EXPECT_EQ(store.NivelTransaccion(), 2);
    EXPECT_EQ(ws().TransactionLevel(), 2);
    store.CompletoTransaccion();
    store.AnuloTransaccion();
    EXPECT_EQ(store.NivelTransaccion(), 0);
    try {
        store.CompletoTransaccion();
        ADD_FAILURE() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::errCommitWithoutBegin);
    }
    EXPECT_EQ(store.NivelTransaccion(), 0);
    store.InicioTransaccion();
    store.setBase(db); // a new database resets the count
    EXPECT_EQ(store.NivelTransaccion(), 0);
    ws().Rollback();
}

TEST_F(BdRedudavTest, WhatAnotherConnectionWritesInsideTheOperationGoesWithIt) {
    for (bool completar : {false, true}) {
        SCOPED_TRACE(completar ? "committed" : "rolled back");
        db.Execute("DELETE FROM CLIENTE");
        db.Execute("DELETE FROM TRANSITO");
        store.InicioTransaccion();
        const int32_t id = transito();
        // the master data written through a connection of its own, as its service does
        dao::Database maestros;
        ASSERT_TRUE(AbrirBaseDatos(maestros));
        dao::Recordset rs = maestros.OpenRecordset("CLIENTE", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODCLI", 77);
        rs.setValue("NOMCLI", "GRAVAS DEL NORTE");
        rs.Update();
        rs.Close();
        maestros.Close();
        if (completar) store.CompletoTransaccion();
        else store.AnuloTransaccion();
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CLIENTE WHERE CODCLI = 77"), completar ? 1 : 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE IDENTI = ?", {id}), completar ? 1 : 0);
    }
}

TEST_F(BdRedudavTest, AnEntryAndAnExitAsTheOperatingScreenRunsThem) {
    General().Entrada = 12;
    General().Partida = 300;
    store.InicioTransaccion();
    int32_t id = -1;
    ASSERT_EQ(store.RegistroTransitoConIncremento(id), "");
    dao::Recordset t = store.RecordsetTransito();
    t.Edit();
    t.setValue("MATRIC", "1234BCD");
    t.setValue("PES_ENT", 14200.0);
    t.Update();
    t.Close();
    store.CompletoTransaccion();
    store.RetiradaTransito(); // an ordinary entry's transit stays

    store.InicioTransaccion();
    ASSERT_TRUE(store.MatriculaEnTransito("1234bcd"));
    dao::Recordset entrada = store.RecordsetTransito();
    int32_t nPar = -1;
    ASSERT_EQ(store.RegistroPesadasConIncremento(id, 0, nPar), "");
    dao::Recordset p = store.RecordsetPesadas();
    p.Edit();
    p.setValue("MATRIC", entrada.Value("MATRIC"));
    p.setValue("PES_ENT", entrada.Value("PES_ENT"));
    p.setValue("PES_SAL", 5100.0);
    p.Update();
    p.Close();
    entrada.Close();
    db.Execute("DELETE FROM TRANSITO WHERE IDENTI = ?", {id});
    store.CompletoTransaccion();
    store.CerrarPesadas();
    store.RetiradaTransito();

    db.Close();
    ASSERT_TRUE(AbrirBaseDatos(db));
    dao::Recordset r = db.OpenRecordset("SELECT NUMPES, MATRIC, PES_ENT, PES_SAL FROM PESADA", dao::dbOpenSnapshot);
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.Value("NUMPES").toLong(), 301);
    EXPECT_EQ(r.Value("MATRIC").toString(), "1234BCD");
    EXPECT_EQ(r.Value("PES_ENT").toDouble(), 14200.0);
    EXPECT_EQ(r.Value("PES_SAL").toDouble(), 5100.0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
}

// ---- current rows ------------------------------------------------------------------------------

TEST_F(BdRedudavTest, TheCurrentWeighingRow) {
    const qint64 otra = agregar("PESADA", {{"NUMPES", 1}, {"MATRIC", "OTRA"}});
    const int32_t n = pesada();
    dao::Recordset rs = store.RecordsetPesadas();
    const int32_t fila = rs.Value("ID").toLong();
    EXPECT_NE(fila, otra);
    rs.Edit();
    rs.setValue("MATRIC", "9876ZZZ");
    rs.Update();
    rs.Close();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA WHERE NUMPES = ? AND MATRIC = ?", {n, "9876ZZZ"}), 1);

    store.CerrarPesadas();
    EXPECT_TRUE(store.RecordsetPesadas().isNothing());
    EXPECT_FALSE(store.depurarRegistro());
    EXPECT_FALSE(store.ActivarPesadas(fila + 100));
    EXPECT_TRUE(store.RecordsetPesadas().isNothing());
    ASSERT_TRUE(store.ActivarPesadas(static_cast<int32_t>(otra)));
    EXPECT_EQ(store.RecordsetPesadas().Value("MATRIC").toString(), "OTRA");
    EXPECT_FALSE(store.ActivarPesadas(fila + 100)); // a miss keeps the current row
    EXPECT_EQ(store.RecordsetPesadas().Value("MATRIC").toString(), "OTRA");
    // a row found rather than registered is stored for good: a cancel never deletes it
    EXPECT_FALSE(store.depurarRegistro());
    EXPECT_EQ(columna("SELECT ID FROM PESADA ORDER BY ID"),
              (QList<int32_t>{static_cast<int32_t>(otra), fila}));
}

TEST_F(BdRedudavTest, OnlyARowRegisteredInsideTheTransactionStillOpenIsDeleted) {
    pesada(); // registered with no transaction open: committed at once
    EXPECT_FALSE(store.depurarRegistro());
    store.InicioTransaccion();
    EXPECT_FALSE(store.depurarRegistro()); // registered before this transaction
    pesada();
    store.CompletoTransaccion();
    store.InicioTransaccion();
    EXPECT_FALSE(store.depurarRegistro()); // its transaction was committed
    pesada();
    EXPECT_TRUE(store.depurarRegistro());
    store.CompletoTransaccion();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 2);
}

TEST_F(BdRedudavTest, TransitLookups) {
    agregar("TRANSITO", {{"IDENTI", 30}, {"MATRIC", "1234BCD"}, {"CODVEH", "V1"}});
    agregar("TRANSITO", {{"IDENTI", 31}, {"MATRIC", "ÑA5555"}, {"CODVEH", "V2"}});
    struct Caso {
        const char* como;
        std::function<bool(bdRedudav&)> buscar;
        int32_t encontrado; // -1: not found
    };
    const Caso casos[] = {
        {"number", [](bdRedudav& s) { return s.ActivarTransito(31); }, 31},
        {"unknown number", [](bdRedudav& s) { return s.ActivarTransito(32); }, -1},
        {"vehicle", [](bdRedudav& s) { return s.VehiculoEnTransito("V2"); }, 31},
        {"unknown vehicle", [](bdRedudav& s) { return s.VehiculoEnTransito("V9"); }, -1},
        {"plate", [](bdRedudav& s) { return s.MatriculaEnTransito("1234BCD"); }, 30},
        {"plate in other case", [](bdRedudav& s) { return s.MatriculaEnTransito("1234bcd"); }, 30},
        {"accented plate in other case", [](bdRedudav& s) { return s.MatriculaEnTransito("ña5555"); }, 31},
        {"unknown plate", [](bdRedudav& s) { return s.MatriculaEnTransito("1234BCE"); }, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        bdRedudav s;
        s.setBase(db);
        ASSERT_TRUE(s.ActivarTransito(30));
        EXPECT_EQ(c.buscar(s), c.encontrado >= 0);
        // a miss leaves the current transit as it was
        EXPECT_EQ(s.RecordsetTransito().Value("IDENTI").toLong(), c.encontrado >= 0 ? c.encontrado : 30);
    }
}

TEST_F(BdRedudavTest, RetiringDeletesOnlyARemovableTransit) {
    struct Caso {
        const char* como;
        bool tMem;
        bool activarDespues;
        bool borrado;
    };
    const Caso casos[] = {
        {"registered for memory", true, false, true},
        {"an ordinary entry", false, false, false},
        {"registered for memory, then looked up", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        const int32_t id = transito(c.tMem);
        if (c.activarDespues) {
            ASSERT_TRUE(store.ActivarTransito(id));
        }
        EXPECT_FALSE(store.RetiradaTransito());
        EXPECT_TRUE(store.RecordsetTransito().isNothing());
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE IDENTI = ?", {id}), c.borrado ? 0 : 1);
        EXPECT_FALSE(store.RetiradaTransito()); // nothing current: nothing happens
    }
}

// ---- counters ----------------------------------------------------------------------------------

TEST_F(BdRedudavTest, CountsTransitsAndVehicles) {
    EXPECT_EQ(store.ContadorTransitos(), 0);
    transitos({1, 2, 3});
    EXPECT_EQ(store.ContadorTransitos(), 3);
    agregar("VEHICU", {{"CODVEH", "A"}, {"TARA", 8000.0}});
    agregar("VEHICU", {{"CODVEH", "B"}, {"TARA", 0.0}});
    agregar("VEHICU", {{"CODVEH", "C"}});
    struct Caso {
        Variant conTara;
        int32_t cuenta;
    };
    for (const Caso& c : {Caso{Variant(), 3}, Caso{Variant(true), 2}, Caso{Variant(false), 1}}) {
        SCOPED_TRACE(c.conTara.toString().toStdString());
        EXPECT_EQ(store.ContadorVehiculos(c.conTara), c.cuenta);
    }
    EXPECT_EQ(store.ContadorVehiculos(), 3);
}

TEST_F(BdRedudavTest, WithoutADatabaseEveryCallIsAnEngineError) {
    bdRedudav sinBase;
    int32_t n = -1;
    for (const auto& llamada : std::vector<std::function<void()>>{
             [&] { sinBase.RegistroPesadasConIncremento(0, 0, n); },
             [&] { sinBase.RegistroTransitoConIncremento(n); },
             [&] { sinBase.ContadorTransitos(); },
             [&] { sinBase.MatriculaEnTransito("X"); },
         }) {
        EXPECT_THROW(llamada(), dao::DaoError);
        EXPECT_EQ(ws().TransactionLevel(), 0);
    }
}

} // namespace
