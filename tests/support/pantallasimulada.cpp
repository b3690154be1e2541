/*
 * Runs a test again in child processes, each with an offscreen screen of a chosen size. The parent
 * passes the size in an environment variable; the child reads it back, writes a screen description
 * and points Qt's platform setting at it. That preparation has to come before the application
 * object is created, because Qt reads the setting then.
 */
#include "support/pantallasimulada.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
constexpr char kVariable[] = "MIRVEX_PANTALLA";
} // namespace

// An unset or malformed variable gives an invalid size, which marks a process as not being such a
// child.
QSize PantallaPedida() {
    static const QRegularExpression patron(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto m = patron.match(qEnvironmentVariable(kVariable));
    if (!m.hasMatch()) return {};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

void PrepararPantallaPedida() {
    const QSize s = PantallaPedida();
    if (!s.isValid() || !qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        return;
    // The size is part of the file name, so children with different sizes do not overwrite each
    // other's description.
    const QString ruta =
        QDir::temp().filePath(QStringLiteral("mirvex-pantalla-%1x%2.json").arg(s.width()).arg(s.height()));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(
        QStringLiteral("{\"screens\": [{\"name\": \"OffscreenScreen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
            .arg(s.width())
            .arg(s.height())
            .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ruta.toLocal8Bit());
}

bool CorrerConPantalla(const QSize& tamano, QString& salida) {
    // Must be called from inside a running test, whose suite and name become the child's filter.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable),
               QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=%1.%2")
                    .arg(QString::fromLatin1(t->test_suite_name()), QString::fromLatin1(t->name()))});
    const bool fin = hijo.waitForFinished(240000);
    salida = QString::fromLocal8Bit(hijo.readAll());
    // After four minutes the child is killed and waited for again, so that it has ended before its
    // QProcess is destroyed.
    if (!fin) {
        hijo.kill();
        hijo.waitForFinished();
        return false;
    }
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also ends with
    // 0, so the summary must count one passed test.
    return hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0 &&
           salida.contains(QLatin1String("[  PASSED  ] 1 test"));
}

bool EnCadaPantalla() {
    // False tells the child to go on with the test's own checks, and also stops it from starting
    // children in turn.
    if (PantallaPedida().isValid()) return false;
    for (const QSize s : {QSize(1024, 768), QSize(1920, 1080)}) {
        QString salida;
        EXPECT_TRUE(CorrerConPantalla(s, salida)) << "at " << s.width() << "x" << s.height() << ":\n"
                                                  << qPrintable(salida);
    }
    return true;
}
