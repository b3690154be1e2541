#pragma once
// A throwaway PostgreSQL server for the tests of one program: initdb in a temporary folder (as
// the "postgres" user when the tests run as root, since initdb refuses root), a Unix socket in
// that folder and no TCP listener, stopped and removed when the program ends. Each test takes
// a database of its own.
#include <QString>
#include <memory>

class PgCluster {
public:
    // The program's server, started at the first call; null when this machine cannot run one
    // (why says what is missing).
    static PgCluster* shared(QString* why = nullptr);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // A new, empty UTF-8 database and libpq's connection string for it. The name is made unique.
    QString createDatabase(const QString& name);
    QString conninfo(const QString& database) const;
    // Kills the server as a crash would (immediate stop) and starts it again.
    bool crashAndRestart();
    const QString& folder() const { return m_dir; }

private:
    PgCluster() = default;
    bool start(QString* why);
    bool pgctl(const QStringList& args, QString* why = nullptr);
    QString m_dir;
    QString m_bin;
    bool m_root = false;
    int m_databases = 0;
};

// In a test: the shared server, or the test is skipped saying why.
#define PG_CLUSTER_OR_SKIP(var)                                                                    \
    QString var##_why;                                                                            \
    PgCluster* var = PgCluster::shared(&var##_why);                                                \
    if (!var) GTEST_SKIP() << var##_why.toStdString()
