/*
 * Exercises a command channel over a local socket and a lock file that marks a folder as taken by
 * one copy of the program. send() runs a client against a server living in the same thread, so
 * both sides move while the test turns the event loop. Two of the lock tests need a real second
 * process: they start this test binary again with a filter for one probe test and hand it the
 * folder in an environment variable. A probe skips itself when that variable is unset.
 */
#include "compat/dde/canaldde.h"
#include "compat/dde/instanciaunica.h"
#include "support/tempfolder.h"
#include "support/usuariocorriente.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <cstdio>
#include <sys/stat.h>

namespace {
// Runs the event loop until the client answers.
std::optional<bool> send(const QString& folder, const QString& command) {
    dde::ClienteDde client;
    std::optional<bool> answer;
    // Connected before ejecutar(), so that an outcome signalled during that call is stored too.
    QObject::connect(&client, &dde::ClienteDde::terminado, [&](bool ok) { answer = ok; });
    client.ejecutar(folder, "Operativa", command, 5000);
    // If nothing is signalled within 10 seconds the result stays empty, which equals neither true
    // nor false, so silence cannot pass for a refusal.
    QElapsedTimer t;
    t.start();
    while (!answer && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer;
}
} // namespace

TEST(CanalDde, CommandsReachTheHandlerAndAreAnswered) {
    TempFolder dir;
    dde::ServidorDde server(dir.path(), "Operativa");
    QStringList seen;
    server.setManejador([&](const QString& c) {
        seen << c;
        return c == "SHOW";
    });
    ASSERT_TRUE(server.escuchar());
    // "SHOW x" shows that the text reaches the handler whole: it is compared with "SHOW", differs,
    // and the false goes back to the client.
    struct Case { const char* command; bool ok; } cases[] = {{"SHOW", true}, {"SHOW x", false}, {"FOO", false}};
    for (const auto& c : cases) EXPECT_EQ(send(dir.path(), c.command), std::optional<bool>(c.ok)) << c.command;
    // The refused commands are listed as well, so their false came from the handler and not from a
    // failed connection.
    EXPECT_EQ(seen, (QStringList{"SHOW", "SHOW x", "FOO"}));
}

TEST(CanalDde, NoServerIsARefusal) {
    TempFolder dir;
    EXPECT_EQ(send(dir.path(), "SHOW"), std::optional<bool>(false));
}

TEST(CanalDde, FoldersHaveTheirOwnChannels) {
    TempFolder a, b;
    EXPECT_NE(dde::nombreCanal(a.path(), "Operativa"), dde::nombreCanal(b.path(), "Operativa"));
    EXPECT_EQ(dde::nombreCanal(a.path(), "Operativa"), dde::nombreCanal(a.path() + "/.", "Operativa"));
    dde::ServidorDde server(a.path(), "Operativa");
    server.setManejador([](const QString&) { return true; });
    ASSERT_TRUE(server.escuchar());
    EXPECT_EQ(send(b.path(), "SHOW"), std::optional<bool>(false));
}

TEST(CanalDde, SocketIsForTheSameUserOnly) {
    TempFolder dir;
    dde::ServidorDde server(dir.path(), "Operativa");
    ASSERT_TRUE(server.escuchar());
    QLocalSocket probe;
    probe.connectToServer(server.nombre());
    ASSERT_TRUE(probe.waitForConnected(2000));
    const QString path = probe.fullServerName();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // 0077 masks the bits of group and others: a mode of 0700 leaves 0, while 0755 would leave
    // 0055 and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u) << std::oct << st.st_mode;
}

TEST(CanalDde, OverlongAndMalformedLinesAreRefused) {
    TempFolder dir;
    dde::ServidorDde server(dir.path(), "Operativa");
    bool called = false;
    // The handler would accept whatever it got, so a REFUSED line has to come from the server's
    // own check of the payload.
    server.setManejador([&](const QString&) { return called = true; });
    ASSERT_TRUE(server.escuchar());
    // not UTF-8: a lone continuation byte, a truncated sequence, an over-long encoding
    const QByteArray payloads[] = {QByteArray("SHOW\n"), QByteArray("EXECUTE ") + QByteArray(10000, 'A') + "\n",
                                   QByteArray("EXECUTE MATRICULA 12\x80" "34\n"), QByteArray("EXECUTE SHOW\xc3\n"),
                                   QByteArray("EXECUTE SH\xc0\xafOW\n")};
    for (const QByteArray& payload : payloads) {
        QLocalSocket s;
        s.connectToServer(server.nombre());
        ASSERT_TRUE(s.waitForConnected(2000));
        s.write(payload);
        QByteArray answer;
        QElapsedTimer t;
        t.start();
        // The server shares this thread: processEvents lets it read and reply, waitForReadyRead
        // fetches the reply for the client, and the pieces add up in answer until a newline or 5
        // seconds.
        while (!answer.contains('\n') && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            s.waitForReadyRead(10);
            answer += s.readAll();
        }
        EXPECT_EQ(answer, "REFUSED\n");
    }
    EXPECT_FALSE(called);
}

TEST(InstanciaUnicaTest, SecondCopyIsRefusedAndWritesNothing) {
    TempFolder dir;
    dde::InstanciaUnica first(dir.path());
    ASSERT_TRUE(first.primera());
    const QByteArray lock = dir.read(dde::InstanciaUnica::nombreFichero());
    // a second copy is another process
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=InstanciaUnicaTest.ChildProbe"});
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("MIRVEX_PROBE_FOLDER", dir.path());
    child.setProcessEnvironment(env);
    child.start();
    ASSERT_TRUE(child.waitForFinished(30000));
    // gtest returns 0 when ChildProbe's expectation holds, but a skipped test gives 0 as well, so
    // the variable set above must be the one the probe reads.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(dir.read(dde::InstanciaUnica::nombreFichero()), lock);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(InstanciaUnicaTest, ChildProbe) {
    const QString folder = qEnvironmentVariable("MIRVEX_PROBE_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "only run by SecondCopyIsRefusedAndWritesNothing";
    dde::InstanciaUnica second(folder);
    // The first copy still holds the folder here, because the parent waits for this process inside
    // the scope of its own InstanciaUnica.
    EXPECT_EQ(second.comprobar(), dde::InstanciaUnica::Estado::OtraCopia);
}

TEST(InstanciaUnicaTest, LockOfADeadCopyIsTakenOver) {
    TempFolder dir;
    // a lock file naming a process that does not exist
    dir.write(dde::InstanciaUnica::nombreFichero(), "999999999\nmirvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    dde::InstanciaUnica copy(dir.path());
    EXPECT_TRUE(copy.primera());
}

TEST(InstanciaUnicaTest, AFolderThatCannotBeWrittenIsNoSecondCopy) {
    const QByteArray deadLock = "999999999\nmirvex\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    const struct {
        const char* name;
        QByteArray lock; // empty: no lock file
    } cases[] = {{"no lock file", {}}, {"a dead copy's lock", deadLock}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        if (!c.lock.isEmpty()) dir.write(dde::InstanciaUnica::nombreFichero(), c.lock);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // 0555 still allows listing and entering the folder but not creating files in it.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
        AbrirCamino(dir.path());
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({"--gtest_filter=InstanciaUnicaTest.StateProbe"});
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("MIRVEX_PROBE_FOLDER", dir.path());
        child.setProcessEnvironment(env);
        // Has to come before start(), since a QProcess takes its settings at launch.
        ComoUsuarioCorriente(child);
        child.start();
        ASSERT_TRUE(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // The state arrives as the enumerator's number, so reordering Estado changes what must be
        // looked for here. A skipped probe prints no state and fails this check.
        EXPECT_TRUE(out.contains("state=2")) << out.toStdString(); // SinPermiso
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        if (!c.lock.isEmpty()) {
            EXPECT_EQ(dir.read(dde::InstanciaUnica::nombreFichero()), c.lock);
        }
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }
}

TEST(InstanciaUnicaTest, StateProbe) {
    const QString folder = qEnvironmentVariable("MIRVEX_PROBE_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "only run by AFolderThatCannotBeWrittenIsNoSecondCopy";
    dde::InstanciaUnica copy(folder);
    std::printf("state=%d\n", static_cast<int>(copy.comprobar()));
}
