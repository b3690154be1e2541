#include "compat/trebuc/codec1252.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/dispositivosvivos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/ventanasabiertas.h"
#include "support/tempfolder.h"
#include "support/usuariocorriente.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

QString program() { return QStringLiteral(MIRVEX_BUILD_DIR "/mirvex"); }
QString ddeTool() { return QStringLiteral(MIRVEX_BUILD_DIR "/mirvex-dde"); }

// With Qt's offscreen platform the program can open its windows on a machine without a display.
QProcessEnvironment offscreen() {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Handles this process's own events between checks, since that is how a QProcess notices that its
// child has ended. The time is looked at after cond has returned, so a slow condition, such as one
// that runs the client tool, can go past the limit.
bool waitFor(const std::function<bool()>& cond, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// Runs the DDE client tool against a folder: its printed answer and exit code.
std::pair<QString, int> dde(const QString& folder, const QString& command) {
    QProcess p;
    p.start(ddeTool(), {"--folder", folder, command});
    p.waitForFinished(20000);
    return {QString::fromUtf8(p.readAllStandardOutput()).trimmed(), p.exitCode()};
}

// Starts the program without waiting for it. It is declared after the TempFolder in each test, so
// it is destroyed first and the process is gone before the folder object is.
struct Running {
    QProcess process;
    explicit Running(const QString& folder) {
        process.setProcessEnvironment(offscreen());
        process.start(program(), {"--folder", folder});
    }
    // Reached with the program still running in tests that never stop it, or when an ASSERT leaves
    // early. Without the kill a copy would outlive its test.
    ~Running() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// Section headers of an INI file, in order.
QStringList sections(const QByteArray& bytes) {
    QStringList out;
    for (const QString& line : trebuc::Cp1252::decode(bytes).split("\r\n"))
        if (line.startsWith('[')) out << line;
    return out;
}

// An installation whose platform takes its weight over UDP: the operating screen starts (with
// nothing installed the service portal's first configuration would open instead).
void instalar(const TempFolder& dir) { dir.write("Mirvex.INI", "[PLATAFORMA 1]\r\nRemotoUDP= R47813\r\n"); }

} // namespace

// Follows one run from an empty folder to an orderly end. The settings must be there soon after
// the start, and SIGTERM must lead to the normal exit, where the remaining sections are written,
// and not to a death by signal.
TEST(ProgramaTest, FirstStartWritesTheSettingsAndSigtermEndsInOrder) {
    TempFolder dir;
    Running first(dir.path());
    ASSERT_TRUE(first.process.waitForStarted(10000));
    // nothing is installed: the portal opens, and the operating screen's channel with it does
    // not; the signal is taken once the program waits for events
    ASSERT_TRUE(waitFor([&] { return dir.exists("BQACTV00.INI"); }));
    EXPECT_TRUE(sections(dir.read("Mirvex.INI")).contains("[GENERAL]"));
    EXPECT_EQ(sections(dir.read("BQACTV00.INI")), QStringList{"[GENERAL]"});

    ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
    ASSERT_TRUE(first.process.waitForFinished(20000));
    EXPECT_EQ(first.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process.exitCode(), 0) << first.process.readAllStandardError().toStdString();
    // every section in the order of the exit writers
    const QStringList order{"[GENERAL]", "[CANAL 1]", "[CANAL 2]", "[CANAL 3]", "[CANAL 4]", "[INDICADOR 1]",
                            "[IMPRESORA 1]", "[MANIOBRA 1]", "[REPETIDOR 1]", "[PLATAFORMA 1]", "[IMPORTAR_TEXTO]"};
    const QStringList written = sections(dir.read("Mirvex.INI"));
    int last = -1;
    for (const QString& s : written) {
        // Each header must stand later in the list than the one before it. A repeated header gives
        // the same position again and an unknown one gives -1, so both fail the comparison as
        // well.
        const int at = order.indexOf(s);
        EXPECT_GT(at, last) << s.toStdString();
        last = std::max(last, at);
    }
    // These five must be present. The other names in the list may be missing and are checked just
    // for their place.
    for (const char* s : {"[GENERAL]", "[CANAL 1]", "[INDICADOR 1]", "[PLATAFORMA 1]", "[IMPORTAR_TEXTO]"})
        EXPECT_TRUE(written.contains(s)) << s;
}

TEST(ProgramaTest, SecondCopyHandsOverAndTouchesNoFile) {
    TempFolder dir, other;
    instalar(dir);
    instalar(other);
    Running first(dir.path());
    // An answer to SHOW means the first copy is up and owns the folder's channel. A second copy
    // started earlier might find nobody to hand over to.
    ASSERT_TRUE(waitFor([&] { return dde(dir.path(), "SHOW").second == 0; }));

    QMap<QString, std::pair<QByteArray, QDateTime>> before;
    // The time of last change is kept next to the bytes, so that a file rewritten with the same
    // content is noticed too.
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
        before[f.fileName()] = {dir.read(f.fileName()), f.lastModified()};

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.start(program(), {"--folder", dir.path()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);

    QMap<QString, std::pair<QByteArray, QDateTime>> after;
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
        after[f.fileName()] = {dir.read(f.fileName()), f.lastModified()};
    EXPECT_EQ(before.keys(), after.keys());
    EXPECT_TRUE(before == after);

    // on another folder a copy runs on its own
    Running independent(other.path());
    ASSERT_TRUE(waitFor([&] { return dde(other.path(), "SHOW").second == 0; }));
    EXPECT_EQ(independent.process.state(), QProcess::Running);
}

TEST(ProgramaTest, TwoCopiesStartedTogetherLeaveOneWithItsChannel) {
    // Which copy wins depends on timing, so the race is run four times, each in a new folder.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        TempFolder dir;
        instalar(dir);
        Running a(dir.path()), b(dir.path());
        ASSERT_TRUE(waitFor([&] {
            return a.process.state() == QProcess::NotRunning || b.process.state() == QProcess::NotRunning;
        }));
        // If both copies had ended, a would be seen as gone and b taken for the one left, and the
        // check of its state at the end of the round would fail.
        Running& left = a.process.state() == QProcess::NotRunning ? b : a;
        Running& gone = &left == &a ? b : a;
        EXPECT_EQ(gone.process.exitCode(), 0);
        // whichever copy stays answers on the folder's channel
        EXPECT_TRUE(waitFor([&] { return dde(dir.path(), "SHOW").second == 0; }, 30000));
        EXPECT_EQ(left.process.state(), QProcess::Running);
    }
}

TEST(ProgramaTest, AFolderItCannotWriteEndsItWithAMessageAndWritesNothing) {
    TempFolder dir;
    // Mode 0555 takes away the right to write. Root passes over such bits, so the test means
    // something only if the program runs without root's rights.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    AbrirCamino(dir.path());
    QProcess p;
    p.setProcessEnvironment(offscreen());
    ComoUsuarioCorriente(p);
    p.start(program(), {"--folder", dir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(err.contains(dir.path())) << err.toStdString();
    EXPECT_TRUE(err.contains("write permission")) << err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

TEST(ProgramaTest, DdeClientAnswers) {
    TempFolder dir;
    instalar(dir);
    Running first(dir.path());
    ASSERT_TRUE(waitFor([&] { return dde(dir.path(), "SHOW").second == 0; }));
    // Commands match without regard to case, and SHOW or ESCAPE followed by another word is
    // refused. The tool's exit code goes with the answer, 0 for OK and 1 for REFUSED.
    struct Case { const char* command; const char* answer; int code; } cases[] = {
        {"SHOW", "OK", 0}, {"WAKEUP", "OK", 0}, {"show", "OK", 0}, {"SHOW x", "REFUSED", 1}, {"FOO", "REFUSED", 1},
        {"ESCAPE x", "REFUSED", 1}, {"ESCAPE", "OK", 0}, {"MATRÍCULA 1234BCD", "REFUSED", 1}};
    for (const auto& c : cases) {
        const auto [answer, code] = dde(dir.path(), c.command);
        EXPECT_EQ(answer, c.answer) << c.command;
        EXPECT_EQ(code, c.code) << c.command;
    }
}

namespace {
// A device that stays alive through any number of sweeps until zombie is set. The next sweep then
// removes it, so the loop can end only if it keeps sweeping.
class FakePool : public DispositivosVivos {
public:
    bool alive = true;
    bool zombie = false;
    int sweeps = 0;
    bool HayDispositivosVivos() override { return alive; }
    void RecogerDispositivosZombi() override {
        ++sweeps;
        if (zombie) alive = false;
    }
};
} // namespace

TEST(BucleEsperaTest, GoesOnWhileADeviceLivesAndEndsWhenItIsSwept) {
    FakePool pool;
    DispositivosVivos::setInstancia(&pool);
    BucleEspera bucle([] { return false; }, 10);
    EXPECT_TRUE(bucle.Seguir()); // no window, screen unloaded, but a device lives
    // Set up beforehand because Ejecutar does not return until the loop ends. The timer fires
    // inside it after 200 ms.
    QTimer::singleShot(200, [&] { pool.zombie = true; });
    bool ended = false;
    QObject::connect(&bucle, &BucleEspera::terminado, [&] { ended = true; });
    bucle.Ejecutar();
    EXPECT_TRUE(ended);
    // A single sweep at the start would not do: the loop has to go on sweeping while it waits.
    EXPECT_GE(pool.sweeps, 2);
    EXPECT_FALSE(bucle.Seguir());
    // The pool is a local object, so its address must not stay installed after the test.
    DispositivosVivos::setInstancia(nullptr);
}

TEST(BucleEsperaTest, AnOpenWindowOrTheScreenKeepsItGoing) {
    BucleEspera screen([] { return true; });
    EXPECT_TRUE(screen.Seguir());
    BucleEspera none([] { return false; });
    EXPECT_FALSE(none.Seguir());
    // A shown widget is enough to keep the loop going, and closing it is enough to let it end. No
    // screen or device takes part here.
    QWidget w;
    w.show();
    EXPECT_TRUE(none.Seguir());
    w.close();
    EXPECT_FALSE(none.Seguir());
}

TEST(BucleEsperaTest, AsksTheWindowsThroughTheInstalledAnswerOnly) {
    struct Answer : VentanasAbiertas {
        bool open = false;
        // Member initialisers run before the constructor's body, so this takes the answer
        // installed until now before setInstancia replaces it. The destructor puts it back for the
        // tests that follow.
        VentanasAbiertas* before = VentanasAbiertas::instancia();
        Answer() { VentanasAbiertas::setInstancia(this); }
        ~Answer() override { VentanasAbiertas::setInstancia(before); }
        bool HayVentanasAbiertas() const override { return open; }
    } answer;
    BucleEspera bucle([] { return false; });
    EXPECT_FALSE(bucle.Seguir());
    answer.open = true;
    EXPECT_TRUE(bucle.Seguir());
    answer.open = false;
    QWidget w;
    w.show();
    EXPECT_FALSE(bucle.Seguir()) << "the loop itself never looks at widgets";
}

TEST(IdiomaTest, FrenchLocaleLoadsFrancaisWithoutKeepingIt) {
    TempFolder dir;
    setCarpetaPrograma(dir.path());
    // Text 3 of section Operativa. The apostrophe at the end of the line is not part of the text,
    // as the check for plain POIDS shows.
    dir.write("francais.lgj", "[Operativa]\r\n0003:POIDS'\r\n");
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    GrabarGeneral(); // Idioma= empty in the file
    Arranque::ElegirIdioma(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Literal::ObtenerTexto(3, "Operativa"), "POIDS");
    // The language taken from the locale holds for the running program only. Were it stored in
    // Idioma, the next save would fix it in the file, and a later change of locale would have no
    // effect.
    EXPECT_EQ(General().Idioma, "");
    GrabarGeneral();
    EXPECT_TRUE(dir.read("Mirvex.INI").contains("\r\nIdioma= \r\n"));

    // Loads the base texts again, since the French ones are still in memory and would make the
    // Spanish check fail.
    Literal::CargarTextosBase();
    Arranque::ElegirIdioma(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_NE(Literal::ObtenerTexto(3, "Operativa"), "POIDS");
}
