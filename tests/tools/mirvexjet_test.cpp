// The collation as a loadable extension: a plain SQLite connection, or the sqlite3 shell, that
// loads it checks a database the program made, writes into its tables and orders names as the
// program does.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const char* const kExtension = MIRVEX_BUILD_DIR "/mirvexjet.so";

// The names cover what is hard to order: accents, capitals, a leading digit or space, ligatures.
// The position in the list becomes CODCLI, from 1 for Zapata to 15 for Ørsted.
const char* const kNombres[] = {"Zapata", "Ñandú",    "Nuño",     "Nuno",   "ábaco",
                                "Abad",   "garcía",   "GARCIAS",  "Garcia", "Oso",
                                "1 Mayo", " Espacio", "Æbeltoft", "AE",     "Ørsted"};

// Owns one SQLite handle from constructor to destructor and registers no collation on it, so what
// it can do with the file depends on what the test loads.
class PlainConnection {
public:
    explicit PlainConnection(const QString& path) {
        // Without SQLITE_OPEN_CREATE a wrong path gives an error instead of a new, empty database.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~PlainConnection() { sqlite3_close(m_db); }
    sqlite3* db() const { return m_db; }
    // The first column of every row; the error text instead when the statement fails.
    QStringList column(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        // A failed prepare leaves s null, so there is nothing to finalize; the message travels
        // back as a one-item list.
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) return {sqlite3_errmsg(m_db)};
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        // Rows read before an error are dropped, so a partial result cannot pass for a full one.
        // The message is read before sqlite3_finalize.
        if (rc != SQLITE_DONE) out = QStringList{sqlite3_errmsg(m_db)};
        sqlite3_finalize(s);
        return out;
    }
    bool exec(const char* sql) const {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db = nullptr;
};

class MirvexJetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ASSERT_TRUE(IniciarBaseDatos());
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        int32_t codigo = 0;
        for (const char* n : kNombres) {
            rs.AddNew();
            rs.setValue("CODCLI", ++codigo);
            rs.setValue("NOMCLI", QString::fromUtf8(n));
            rs.Update();
        }
        rs.Close();
        // The expected order is asked of the program's own connection. CODCLI settles names that
        // compare equal, so there is just one right order to compare with.
        for (dao::Recordset r =
                 db.OpenRecordset("SELECT NOMCLI FROM CLIENTE ORDER BY NOMCLI, CODCLI", dao::dbOpenSnapshot);
             !r.Eof(); r.MoveNext())
            ordenPrograma << r.Value(0).toString();
        db.Close();
        LiberarBaseDatos();
    }

    TempFolder dir;
    RecordingMessages mensajes;
    QStringList ordenPrograma;
};

} // namespace

TEST_F(MirvexJetTest, APlainConnectionThatLoadsItChecksWritesAndOrdersAsTheProgram) {
    // Without this check, two lists that are both empty or short could still compare equal.
    ASSERT_EQ(ordenPrograma.size(), static_cast<qsizetype>(std::size(kNombres)));
    PlainConnection c(General().BaseDatos);
    // without it, SQLite cannot even check the file
    EXPECT_TRUE(c.column("PRAGMA integrity_check").join(' ').contains("no such collation sequence: JET"));

    // SQLite refuses sqlite3_load_extension with its default settings, so it is enabled on this
    // connection first.
    ASSERT_EQ(sqlite3_enable_load_extension(c.db(), 1), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_load_extension(c.db(), kExtension, nullptr, &error), SQLITE_OK) << (error ? error : "");
    EXPECT_EQ(c.column("PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(c.column("SELECT NOMCLI FROM CLIENTE ORDER BY NOMCLI, CODCLI"), ordenPrograma);
    // the index on the names gives the same order
    EXPECT_EQ(c.column("SELECT NOMCLI FROM CLIENTE WHERE NOMCLI >= '' ORDER BY NOMCLI, CODCLI"),
              ordenPrograma);
    // a repair writes rows: a weighing goes in, the file stays sound
    EXPECT_TRUE(c.exec("INSERT INTO PESADA (NUMPES, MATRIC) VALUES (7, 'M-1234-AB')"));
    // Typed in lower case, found in upper case: the comparison goes through the column's
    // collation, as a byte comparison would find no row.
    EXPECT_EQ(c.column("SELECT MATRIC FROM PESADA WHERE MATRIC = 'm-1234-ab'"), QStringList{"M-1234-AB"});
    EXPECT_EQ(c.column("PRAGMA integrity_check"), QStringList{"ok"});
}

TEST_F(MirvexJetTest, TheSqliteShellLoadsIt) {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell on this machine";
    QProcess p;
    // The shell runs -cmd before the SQL argument, so the collation is registered by the time the
    // first statement needs it.
    p.start(shell, {"-cmd", QStringLiteral(".load %1").arg(kExtension), General().BaseDatos,
                    "PRAGMA integrity_check; SELECT NOMCLI FROM CLIENTE ORDER BY NOMCLI, CODCLI;"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The integrity check prints its line first, then come the names. Only empty lines are
    // dropped; lines are not trimmed, so the leading space of " Espacio" still counts.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList{"ok"} + ordenPrograma);
}
