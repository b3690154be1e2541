/*
 * Runs one PostgreSQL server per test program and hands out databases on it. shared() makes a
 * single start attempt and keeps the result in a function static, whose destructor stops the
 * server and removes its folder at program exit. start() finds the server programs, clears what
 * dead runs left, and makes the folder before initdb and pg_ctl run in it. The other methods rely
 * on the m_bin, m_root and m_dir it sets. Clients connect through a Unix socket in m_dir, with
 * kPort as part of the socket's name.
 */
#include "support/pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QVersionNumber>
#include <cstdlib>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

// names the socket file only (nothing listens on TCP); apart per program all the same
const int kPort = 20000 + static_cast<int>(::getpid() % 30000);
// Holds the pid of the program that made the folder, so that a later run can tell a leftover from
// a folder in use.
const char* kOwnerFile = "owner.pid";

// The server programs of the newest installed version ("/usr/lib/postgresql/15/bin").
QString serverBin() {
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber n = QVersionNumber::fromString(v);
        // Versions compare as numbers, so 15 beats 9.6, where a text comparison would choose 9.6.
        // A version folder without an executable initdb is passed over.
        if (QFileInfo(root.filePath(v + "/bin/initdb")).isExecutable() && n > bestVersion) {
            bestVersion = n;
            best = root.filePath(v + "/bin");
        }
    }
    return best;
}

// A quote inside s closes the string, adds an escaped quote and opens it again: a'b becomes
// 'a'\''b'.
QString quoteShell(const QString& s) { return '\'' + QString(s).replace('\'', "'\\''") + '\''; }

// Servers left by a test program that died before it could stop them.
void stopOrphans(const QString& bin, bool root) {
    QDir tmp(QDir::tempPath());
    for (const QString& d : tmp.entryList({"mirvex-pg-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = tmp.filePath(d);
        QFile f(dir + '/' + kOwnerFile);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const pid_t owner = f.readAll().trimmed().toInt();
        // Signal 0 delivers nothing and only asks whether the process exists. An empty or
        // unreadable pid converts to 0 and the folder is left alone.
        if (owner <= 0 || ::kill(owner, 0) == 0) continue;
        const QString stop = bin + "/pg_ctl -D " + quoteShell(dir + "/data") + " -m immediate stop >/dev/null 2>&1";
        std::system((root ? "runuser -u postgres -- " + stop : stop).toLocal8Bit().constData());
        QDir(dir).removeRecursively();
    }
}

std::unique_ptr<PgCluster>& instance() {
    static std::unique_ptr<PgCluster> c;
    return c;
}

} // namespace

PgCluster* PgCluster::shared(QString* why) {
    static bool tried = false;
    static QString reason;
    if (!tried) {
        // Set before the attempt, so that a failed start, which can take minutes, is not repeated
        // by each test; later calls return null at once with the same reason.
        tried = true;
        std::unique_ptr<PgCluster> c(new PgCluster);
        // After a failure c is destroyed at the end of this block, and its destructor removes the
        // folder if start() had made one.
        if (c->start(&reason)) instance() = std::move(c);
    }
    if (why) *why = reason;
    return instance().get();
}

bool PgCluster::start(QString* why) {
    m_bin = serverBin();
    if (m_bin.isEmpty()) {
        *why = "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)";
        return false;
    }
    m_root = ::geteuid() == 0;
    const passwd* pg = m_root ? ::getpwnam("postgres") : nullptr;
    if (m_root && !pg) {
        *why = "running as root and there is no postgres user to run the server as";
        return false;
    }
    stopOrphans(m_bin, m_root);
    // mkdtemp() replaces the X's in this buffer, so m_dir is read back from it afterwards. While
    // m_dir is empty the destructor has nothing to clear.
    QByteArray tmpl = QFile::encodeName(QDir::tempPath() + "/mirvex-pg-XXXXXX");
    if (!::mkdtemp(tmpl.data())) {
        *why = "cannot make a temporary folder";
        return false;
    }
    m_dir = QFile::decodeName(tmpl);
    QFile owner(m_dir + '/' + kOwnerFile);
    if (owner.open(QIODevice::WriteOnly)) owner.write(QByteArray::number(::getpid()));
    owner.close();
    // mkdtemp() opens the folder to its creator only, and initdb, running as postgres, has to
    // create the data folder inside it.
    if (m_root && ::chown(tmpl.constData(), pg->pw_uid, pg->pw_gid) != 0) {
        *why = "cannot give the temporary folder to the postgres user";
        return false;
    }
    QProcess init;
    QStringList args{"-D", m_dir + "/data", "-A", "trust", "-U", "mirvex", "-E", "UTF8", "--locale=C", "-N"};
    if (m_root) {
        init.start("runuser", QStringList{"-u", "postgres", "--", m_bin + "/initdb"} + args);
    } else {
        init.start(m_bin + "/initdb", args);
    }
    if (!init.waitForFinished(120000) || init.exitCode() != 0) {
        *why = "initdb failed: " + QString::fromLocal8Bit(init.readAllStandardError());
        return false;
    }
    // fsync=off saves time and still withstands a killed server process, because the system keeps
    // the writes already handed to it; only a crash of the machine would lose them.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(m_dir).arg(kPort);
    return pgctl({"-D", m_dir + "/data", "-l", m_dir + "/log", "-w", "-o", options, "start"}, why);
}

bool PgCluster::pgctl(const QStringList& args, QString* why) {
    QProcess p;
    if (m_root)
        p.start("runuser", QStringList{"-u", "postgres", "--", m_bin + "/pg_ctl"} + args);
    else
        p.start(m_bin + "/pg_ctl", args);
    const bool ok = p.waitForFinished(120000) && p.exitCode() == 0;
    if (!ok && why) *why = "pg_ctl failed: " + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return ok;
}

PgCluster::~PgCluster() {
    if (m_dir.isEmpty()) return;
    // at the program's end: plain processes, no event loop needed
    const QString stop = m_bin + "/pg_ctl -D " + quoteShell(m_dir + "/data") + " -m immediate -w stop >/dev/null 2>&1";
    std::system((m_root ? "runuser -u postgres -- " + stop : stop).toLocal8Bit().constData());
    QDir(m_dir).removeRecursively();
}

QString PgCluster::conninfo(const QString& database) const {
    return QStringLiteral("host=%1 port=%2 user=mirvex dbname=%3").arg(m_dir).arg(kPort).arg(database);
}

QString PgCluster::createDatabase(const QString& name) {
    QString db = name.toLower();
    db.replace(QRegularExpression("[^a-z0-9_]"), "_");
    // The counter keeps names unique even when two tests pass the same one: "Mi Base" as the first
    // database becomes t1_mi_base. Only lower-case letters, digits and underscores remain, so the
    // name goes into the SQL unquoted, and the cut at 40 keeps it within PostgreSQL's 63-byte
    // limit.
    db = QStringLiteral("t%1_%2").arg(++m_databases).arg(db.left(40));
    QProcess p;
    p.start(m_bin + "/psql", {"-X", "-q", "-h", m_dir, "-p", QString::number(kPort), "-U", "mirvex", "-d", "postgres",
                              "-v", "ON_ERROR_STOP=1", "-c",
                              QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(db)});
    // An empty string, not a connection string, tells the caller that the database was not
    // created.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return conninfo(db);
}

bool PgCluster::crashAndRestart() {
    if (!pgctl({"-D", m_dir + "/data", "-m", "immediate", "-w", "stop"})) return false;
    // Folder and port must be the ones start() used, or connection strings given out earlier would
    // no longer reach the server.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(m_dir).arg(kPort);
    return pgctl({"-D", m_dir + "/data", "-l", m_dir + "/log", "-w", "-o", options, "start"});
}
