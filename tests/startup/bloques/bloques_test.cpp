/*
 * Exercises the numbered weighing series against a real database and real settings files: making a
 * series, switching between them, and deleting the last one. Each series has a BQACTVnn.INI file
 * and a table, PESADA for series 0 and PESADA01 onwards for the rest, and the active series
 * decides which table the QPESA query reads. The same facts are therefore held in memory by
 * General(), in the files and in the database, and the tests compare all three. The fixture builds
 * a fresh installation with series 0 active before each test.
 */
#include "compat/dao/dao.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/esquema.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

class BloquesTest : public ::testing::Test {
protected:
    // The folder is set first because the settings are saved into it. The closing CambiarBloque,
    // called without a number, makes the active series' table and query, which the tests take as
    // given.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
    }
    void TearDown() override { LiberarBaseDatos(); }

    // Each helper opens the database anew and closes it again, so it sees what is stored and
    // leaves no connection open in the way of the code under test.
    static dao::Database abrir() { return dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos); }
    // Table names of the database, as stored.
    static QStringList tablas() {
        dao::Database db = abrir();
        QStringList out;
        for (const dao::TableDef& td : db.TableDefs())
            out << td.Name();
        db.Close();
        return out;
    }
    static QString consulta() {
        dao::Database db = abrir();
        const QString sql = db.QueryDefs()["QPESA"].SQL();
        db.Close();
        return sql;
    }
    static int filas(const QString& tabla) {
        dao::Database db = abrir();
        const int n = db.TableDefs()[tabla].RecordCount();
        db.Close();
        return n;
    }
    static void pesada(const QString& tabla, int numero) {
        dao::Database db = abrir();
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("NUMPES", numero);
        rs.Update();
        rs.Close();
        db.Close();
    }
    // The value of a key of section GENERAL of a settings file, "" when it is not there.
    QString clave(const QString& fichero, const QString& nombre) const {
        QString texto = trebuc::Cp1252::decode(dir.read(fichero));
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, "GENERAL");
        while (!cuerpo.isEmpty()) {
            QString valor;
            // The line is cut off the front of cuerpo as it is read, so the search ends either at
            // the key or with an empty body.
            if (AlmacenIni::LeerClave(Utilidades::CortaHasta(cuerpo, "\r\n"), nombre, valor)) return valor;
        }
        return QString();
    }
    // Every settings file of the folder with its bytes.
    QMap<QString, QByteArray> ficheros() const {
        QMap<QString, QByteArray> out;
        for (const QString& f : QDir(dir.path()).entryList({"*.INI"}, QDir::Files))
            out.insert(f, dir.read(f));
        return out;
    }
    // Series 0 to n with series 0 active.
    void series(int n) {
        for (int i = 0; i < n; ++i)
            NuevoBloque();
        CambiarBloque(0);
    }

    TempFolder dir;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(BloquesTest, ANewSeriesContinuesTheCounterOnItsOwnTable) {
    // Set in memory alone. The new series takes over this number, so its weighings go on from 1234
    // instead of starting again.
    General().Partida = 1234;
    NuevoBloque();
    EXPECT_EQ(General().UltimoBloque, 1);
    EXPECT_EQ(General().BloqueActivo, 1);
    EXPECT_EQ(General().TablaPesadas, "PESADA01");
    EXPECT_EQ(clave("BQACTV01.INI", "Partida"), "1234");
    EXPECT_EQ(clave("BQACTV01.INI", "TablaPesadas"), "PESADA01");
    EXPECT_EQ(clave("Mirvex.INI", "UltimoBloque"), "1");
    EXPECT_EQ(clave("Mirvex.INI", "BloqueActivo"), "1");
    EXPECT_TRUE(tablas().contains("PESADA01"));
    EXPECT_TRUE(consulta().contains("PESADA01"));
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(BloquesTest, SwitchingToTheActiveSeriesOrOneAboveTheLastDoesNothing) {
    series(1);
    CambiarBloque(1);
    {
        dao::Database db = abrir();
        // Removes the table behind the program's back. If one of the calls below did check the
        // table, it would be made again and the test would see it.
        BorrarTabla(db, "PESADA01");
        db.Close();
    }
    const auto antes = ficheros();
    // Series 1 is already active, and 2 and 7 lie above the last one, so none of the three is a
    // real switch.
    for (int16_t b : {1, 2, 7}) {
        CambiarBloque(b);
        EXPECT_EQ(General().BloqueActivo, 1);
        EXPECT_EQ(ficheros(), antes);
        EXPECT_FALSE(tablas().contains("PESADA01")); // not even the table is checked
    }
    // without a series, only the table and the query
    CambiarBloque();
    EXPECT_TRUE(tablas().contains("PESADA01"));
    EXPECT_EQ(ficheros(), antes);
}

TEST_F(BloquesTest, SwitchingReadsEachSeriesOwnSettings) {
    series(2);
    // Never saved by the test. It comes back as 500 further down because switching away writes the
    // old series' settings to its file before the new ones are read.
    General().Partida = 500;
    CambiarBloque(2);
    General().Partida = 900;
    CambiarBloque(0);
    EXPECT_EQ(General().Partida, 500);
    EXPECT_EQ(General().TablaPesadas, "PESADA");
    // Looks for the start of the join because PESADA alone is also found inside PESADA02.
    EXPECT_TRUE(consulta().contains("FROM (((PESADA LEFT JOIN"));
    CambiarBloque(2);
    EXPECT_EQ(General().Partida, 900);
    EXPECT_EQ(General().TablaPesadas, "PESADA02");
    EXPECT_TRUE(consulta().contains("PESADA02"));
}

TEST_F(BloquesTest, DeletingTheLastSeriesGoesToTheNewLastOne) {
    series(2);
    // Deletes the last series, 2, although series 0 is active, and then makes the new last one, 1,
    // active.
    EXPECT_TRUE(BorrarUltimoBloque());
    EXPECT_EQ(mensajes.count(), 0); // nothing in its table: no question
    EXPECT_FALSE(tablas().contains("PESADA02"));
    EXPECT_EQ(General().UltimoBloque, 1);
    EXPECT_EQ(General().BloqueActivo, 1);
    EXPECT_EQ(General().TablaPesadas, "PESADA01");
    EXPECT_TRUE(consulta().contains("PESADA01"));
    // The table goes but the settings file stays. UltimoBloque in the main file is what says which
    // series exist.
    EXPECT_TRUE(dir.exists("BQACTV02.INI"));
    EXPECT_EQ(clave("Mirvex.INI", "UltimoBloque"), "1");
    // down to series 0, which is never deleted
    EXPECT_TRUE(BorrarUltimoBloque());
    EXPECT_EQ(General().UltimoBloque, 0);
    EXPECT_EQ(General().TablaPesadas, "PESADA");
    const auto antes = ficheros();
    EXPECT_FALSE(BorrarUltimoBloque());
    EXPECT_EQ(ficheros(), antes);
    EXPECT_TRUE(tablas().contains("PESADA"));
}

TEST_F(BloquesTest, DeletingASeriesWithWeighingsAsksFirstAndARefusalChangesNothing) {
    series(1);
    pesada("PESADA01", 1);
    pesada("PESADA01", 2);
    const auto antes = ficheros();
    mensajes.answer(RespuestaMensaje::No);
    EXPECT_FALSE(BorrarUltimoBloque());
    ASSERT_EQ(mensajes.count(), 1);
    // Series 1 is shown as B, and the 2 is the number of rows in its table.
    EXPECT_EQ(mensajes.last().texto, "SERIE B: Va a borrar 2 pesadas de la Base de Datos ¿ESTÁ SEGURO?");
    EXPECT_EQ(mensajes.last().botones.toLong(), BotonesMensaje::SiNo + BotonesMensaje::Exclamacion);
    EXPECT_EQ(ficheros(), antes);
    EXPECT_EQ(filas("PESADA01"), 2);
    EXPECT_EQ(General().UltimoBloque, 1);
    // A refusal must also leave the active series alone, not just the data.
    EXPECT_EQ(General().BloqueActivo, 0);

    mensajes.answer(RespuestaMensaje::Si);
    EXPECT_TRUE(BorrarUltimoBloque());
    EXPECT_FALSE(tablas().contains("PESADA01"));
    EXPECT_EQ(General().UltimoBloque, 0);
}

TEST_F(BloquesTest, ASeriesWithoutItsFileWorksOnItsOwnTable) {
    series(1);
    pesada("PESADA", 7);
    QFile::remove(dir.file("BQACTV01.INI"));
    CambiarBloque(1);
    // The name has to come from the series number. Were the value in memory kept, series 1 would
    // go on with PESADA, and deleting it would take series 0's weighings.
    EXPECT_EQ(General().TablaPesadas, "PESADA01");
    EXPECT_EQ(clave("BQACTV01.INI", "TablaPesadas"), "PESADA01");
    EXPECT_TRUE(consulta().contains("PESADA01"));
    // and deleting it never takes series 0's weighings along
    EXPECT_TRUE(BorrarUltimoBloque());
    EXPECT_EQ(filas("PESADA"), 1);
    // series 0 without its file works on PESADA
    QFile::remove(dir.file("BQACTV00.INI"));
    NuevoBloque();
    CambiarBloque(0);
    EXPECT_EQ(General().TablaPesadas, "PESADA");
}

TEST_F(BloquesTest, ATableAnotherSeriesUsesIsNeverDeleted) {
    series(1);
    pesada("PESADA", 3);
    // a file written by the older program, naming series 0's table
    const QString texto = trebuc::Cp1252::decode(dir.read("BQACTV01.INI")).replace("PESADA01", "PESADA");
    dir.write("BQACTV01.INI", trebuc::Cp1252::encode(texto));
    EXPECT_TRUE(BorrarUltimoBloque());
    // The row in PESADA does not lead to a question, because that table is not going to be
    // deleted.
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(filas("PESADA"), 1);
    EXPECT_EQ(General().UltimoBloque, 0);
}

TEST_F(BloquesTest, TheTableCheckIgnoresLetterCase) {
    {
        dao::Database db = abrir();
        CrearTablaPesadas(db, "pesada01");
        db.Close();
    }
    const int antes = static_cast<int>(tablas().size());
    NuevoBloque();
    // A comparison by case would miss the lower-case name and try to make a second table.
    EXPECT_EQ(tablas().size(), antes);
    EXPECT_TRUE(tablas().contains("pesada01"));
    EXPECT_TRUE(consulta().contains("PESADA01"));
}

TEST_F(BloquesTest, ASeriesWithAnEmptyTableNameTakesItsOwn) {
    NuevoBloque();
    General().TablaPesadas = "";
    CambiarBloque();
    EXPECT_EQ(General().TablaPesadas, "PESADA01");
    EXPECT_TRUE(consulta().contains("PESADA01"));
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(BloquesTest, AnEngineErrorAtStartReachesTheOperator) {
    General().BaseDatos = dir.file("ausente.MDB");
    // CambiarBloque lets the engine's error out to its caller. AbrirBloqueActivo turns the same
    // error into false and one message that starts with the error number in brackets.
    EXPECT_THROW(CambiarBloque(), dao::DaoError);
    EXPECT_FALSE(AbrirBloqueActivo());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("(3024)-"));
    EXPECT_EQ(mensajes.last().botones.toLong(), BotonesMensaje::Stop);
}

TEST(LetraBloqueTest, SeriesLettersAndTables) {
    struct Caso {
        int16_t bloque;
        const char* letra;
        const char* tabla;
    } casos[] = {{0, "A", "PESADA"}, {1, "B", "PESADA01"}, {25, "Z", "PESADA25"}, {26, "[", "PESADA26"}};
    // The letter is the character 65 plus the series number: 0 gives A, 25 gives Z, and 26 gives
    // code 91, the bracket. Series 63 gives 128, which is why the result goes through
    // Windows-1252. The table has no digits for series 0 and at least two for the others.
    for (const Caso& c : casos) {
        EXPECT_EQ(LetraBloque(c.bloque), c.letra);
        EXPECT_EQ(TablaPesadasDeBloque(c.bloque), c.tabla);
    }
    EXPECT_EQ(LetraBloque(63), QString(QChar(0x20AC))); // code 128 of Windows-1252
}
