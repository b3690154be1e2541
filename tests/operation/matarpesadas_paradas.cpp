/*
 * Stops the child process at one chosen point of its database or settings writes. A hook on each
 * new SQLite connection routes the start and end of its statements to Traza, which turns them into
 * point letters; Progreso adds the one inside a compaction, and the settings file layer the one
 * after a write. They end in Parada, which counts the chosen letter and, at the wanted occurrence,
 * writes the journal, signals and waits forever. The globals hold the shared state, so
 * InstalarParadas must run before the first connection is opened.
 */
#include "matarpesadas_paradas.h"

#include "startup/almacenini.h"
#include "support/procesohijo.h"

#include <QFile>
#include <QList>
#include <QPair>

#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace matar {

namespace {

// What the child reports, one line per fact, appended whole.
class Diario {
public:
    void abrir(const QString& ruta) {
        m_fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    }
    // One unbuffered write per line: what the kernel has taken survives the SIGKILL that follows,
    // while text held in a buffer of this process would be lost.
    void anotar(const QString& linea) {
        const QByteArray b = linea.toUtf8() + '\n';
        (void)!::write(m_fd, b.constData(), static_cast<size_t>(b.size()));
    }

private:
    int m_fd = -1;
};

// ---- the child's stops ----------------------------------------------------------------------

Diario g_diario;
int g_fd = -1;
char g_punto = 0;
int g_vez = 0;
int g_vistas = 0;
bool g_arranque = true;
sqlite3* g_conexion = nullptr;                 // the last connection traced
bool g_compactando = false;                    // a VACUUM runs
QList<QPair<QString, qint64>> g_filasAbiertas; // rows added since the transaction began
bool g_borradoBandeja = false;                 // an outbox row deleted inside a transaction not yet committed
bool g_escribePesada = false;                  // the open transaction adds a weighing row

// Calls for other letters return before g_vistas is raised, so only the chosen point is counted.
// With g_vez 3 the first two calls return and the third stops.
void Parada(char punto) {
    if (punto != g_punto || ++g_vistas != g_vez) return;
    const bool abierta = g_conexion && !sqlite3_get_autocommit(g_conexion);
    g_diario.anotar(
        QStringLiteral("K %1 %2 %3").arg(QLatin1Char(punto)).arg(abierta ? 1 : 0).arg(g_arranque ? 1 : 0));
    if (abierta)
        for (const auto& [tabla, fila] : g_filasAbiertas)
            g_diario.anotar(QStringLiteral("U %1 %2").arg(tabla).arg(fila));
    // Sent last, because the parent may kill as soon as it reads the signal, and the K and U lines
    // must be in the journal by then.
    SenalAlPadre(g_fd, 'M');
    for (;;)
        ::pause(); // killed here
}

// The table an INSERT writes, without brackets or quotes.
QString tablaInsertada(const QByteArray& sql) {
    const int into = sql.indexOf("INTO");
    if (into < 0) return QString();
    QByteArray resto = sql.mid(into + 4).trimmed();
    int fin = 0;
    while (fin < resto.size() && resto[fin] != ' ' && resto[fin] != '(')
        ++fin;
    resto.truncate(fin);
    QString t = QString::fromLatin1(resto);
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"')).remove(QLatin1Char('`'));
    return t;
}

// The STMT event comes before a statement runs and carries its text in x; the PROFILE event comes
// when it has finished, with the statement in p. So c, p and X are raised on the first event and
// the other letters here on the second.
int Traza(unsigned tipo, void* ctx, void* p, void* x) {
    auto* db = static_cast<sqlite3*>(ctx);
    const char* sql =
        tipo == SQLITE_TRACE_STMT ? static_cast<const char*>(x) : sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (!sql || std::strncmp(sql, "--", 2) == 0) return 0; // trigger bodies
    const QByteArray s = QByteArray(sql).trimmed().toUpper();
    if (s.startsWith("VACUUM")) {
        g_compactando = tipo == SQLITE_TRACE_STMT;
        return 0;
    }
    if (g_compactando) return 0; // the compaction's own statements
    g_conexion = db;
    if (tipo == SQLITE_TRACE_STMT) {
        if (s.startsWith("COMMIT")) {
            Parada('c');
            if (g_escribePesada) Parada('p');
        }
        if (s.startsWith("DELETE") && s.contains("EXPORTACIONPENDIENTE")) Parada('X');
        return 0;
    }
    if (s.startsWith("BEGIN")) {
        g_filasAbiertas.clear();
        g_borradoBandeja = g_escribePesada = false;
        Parada('B');
    }
    if (s.startsWith("INSERT")) {
        const QString tabla = tablaInsertada(s);
        if (!sqlite3_get_autocommit(db)) g_filasAbiertas.append({tabla, sqlite3_last_insert_rowid(db)});
        if (tabla == QLatin1String("PESADA")) g_escribePesada = true;
        Parada('I');
    }
    if (s.startsWith("UPDATE") && s.contains("DESPLAZAMIENTO")) Parada('D');
    if (s.startsWith("DELETE") && s.contains("EXPORTACIONPENDIENTE")) {
        // the stop is after the delete is for good
        if (sqlite3_get_autocommit(db))
            Parada('Y');
        else
            g_borradoBandeja = true;
    }
    if (s.startsWith("COMMIT")) {
        g_filasAbiertas.clear();
        Parada('C');
        if (g_escribePesada) {
            g_escribePesada = false;
            Parada('P');
        }
        if (g_borradoBandeja) {
            g_borradoBandeja = false;
            Parada('Y');
        }
    }
    // A ROLLBACK TO a savepoint leaves the transaction open and autocommit off, so the rows noted
    // so far are kept.
    if (s.startsWith("ROLLBACK") && sqlite3_get_autocommit(db)) {
        g_filasAbiertas.clear();
        g_borradoBandeja = g_escribePesada = false;
    }
    return 0;
}

// Called every few hundred steps of the engine: a stop inside the compaction.
int Progreso(void*) {
    if (g_compactando) Parada('V');
    return 0;
}

int ConTraza(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, Traza, db);
    sqlite3_progress_handler(db, 200, Progreso, nullptr);
    return SQLITE_OK;
}

class CapaConParada : public AlmacenIni::FileLayer {
public:
    qint64 write(QIODevice& file, const QByteArray& bytes) override {
        const qint64 n = FileLayer::write(file, bytes);
        Parada('G');
        return n;
    }
};

} // namespace

void InstalarParadas(int fd, char punto, int vez, const QString& carpeta) {
    g_fd = fd;
    g_punto = punto;
    g_vez = vez;
    g_diario.abrir(carpeta + QStringLiteral("/diario.txt"));
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ConTraza));
    // Static, so that the address handed over stays valid after this function returns.
    static CapaConParada capa;
    AlmacenIni::setFileLayer(&capa);
}

void ArranqueHecho() {
    g_arranque = false;
}

void Anotar(const QString& linea) {
    g_diario.anotar(linea);
}

void Esperar(char senal) {
    SenalAlPadre(g_fd, senal);
    for (;;)
        ::pause();
}

} // namespace matar
