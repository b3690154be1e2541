/*
 * Checks how weighings are appended to the export text file and what becomes of a line that cannot
 * be written. ExportarPesada lays the weighing out with the mask in General() and appends it
 * through a FicheroExportacion. A failed line goes to a pending file, or stays in memory if that
 * cannot be written either, and must go out before any newer line. The failures are real ones:
 * missing folders, a folder in place of a file, a size limit, a full device and a pipe.
 * AnexarLineaExportacion, tested last, keeps nothing when it fails.
 */
#include "printing/ficheroexportacion.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

using trebuc::Variant;

namespace {

// Fills just the fields the fixture's mask prints. Weighing 1 gives "000001 1234ABC  00024560":
// six digits, eight characters padded with blanks, eight digits.
DatosExportacion Pesada(int32_t numero, const QString& matricula = QStringLiteral("1234ABC")) {
    DatosExportacion d;
    d.NUMPES = Variant(numero);
    d.MATRIC = Variant(matricula);
    d.Bruto = Variant(24560.0);
    return d;
}

// Files beyond limite bytes cannot grow while this lives (writes fail with EFBIG).
class LimiteTamano {
public:
    explicit LimiteTamano(rlim_t limite) {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        // The signal has to be ignored: by default SIGXFSZ ends the process, and the write would
        // never get to return its error.
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without privileges.
        r.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteTamano() {
        // The limit goes back before the signal handler, so there is no moment when a long write
        // could end the process.
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }

private:
    rlimit m_antes{};
    void (*m_senal)(int) = nullptr;
};

class FicheroExportacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is the test's own, so pending lines are kept apart from those of
        // other tests.
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        // Comes before the settings below, which it would otherwise reset to their defaults.
        ConfiguracionPorDefecto();
        General().FicheroTexto = true;
        General().MascaraTexto = QStringLiteral("NNNNNN MMMMMMMM BBBBBBBB");
        General().NombreTexto = dir.file("export/pesadas.txt");
        QDir().mkpath(dir.file("export"));
    }
    // General() outlives the fixture, so the export settings are put back for whatever test runs
    // next.
    void TearDown() override { ConfiguracionPorDefecto(); }

    QByteArray pendientes() const { return dir.read(FicheroExportacion::NombrePendientes()); }

    TempFolder dir;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(FicheroExportacionTest, LinesAreAppendedInOrderInTheCodePageWithCrLf) {
    EXPECT_FALSE(dir.exists("export/pesadas.txt"));
    EXPECT_TRUE(ExportarPesada(Pesada(1), false));
    EXPECT_TRUE(ExportarPesada(Pesada(2, QString::fromUtf8("ÑÜ€")), false));
    // The three letters become the single bytes D1, DC and 80. The padding to eight counts
    // characters, so the weight still begins in the same column.
    EXPECT_EQ(dir.read("export/pesadas.txt"), QByteArray("000001 1234ABC  00024560\r\n"
                                                         "000002 \xD1\xDC\x80      00024560\r\n"));
    EXPECT_FALSE(dir.exists(FicheroExportacion::NombrePendientes()));
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(FicheroExportacionTest, AnExistingFileIsOnlyAppendedTo) {
    dir.write("export/pesadas.txt", "old line\r\n");
    EXPECT_TRUE(ExportarPesada(Pesada(3), false));
    EXPECT_EQ(dir.read("export/pesadas.txt"), QByteArray("old line\r\n000003 1234ABC  00024560\r\n"));
}

TEST_F(FicheroExportacionTest, AnEmptyMaskAppendsOnlyTheLineEnd) {
    General().MascaraTexto.clear();
    EXPECT_TRUE(ExportarPesada(Pesada(1), false));
    EXPECT_EQ(dir.read("export/pesadas.txt"), QByteArray("\r\n"));
}

TEST_F(FicheroExportacionTest, NothingIsWrittenWhenTheExportIsOff) {
    General().FicheroTexto = false;
    // True means that nothing failed, not that a line was written: an export switched off or
    // without a file name also returns it.
    EXPECT_TRUE(ExportarPesada(Pesada(1), false));
    General().FicheroTexto = true;
    General().NombreTexto.clear();
    EXPECT_TRUE(ExportarPesada(Pesada(1), false));
    EXPECT_FALSE(dir.exists("export/pesadas.txt"));
    EXPECT_FALSE(dir.exists(FicheroExportacion::NombrePendientes()));
    EXPECT_EQ(mensajes.count(), 0);
}

// The export folder is missing: the line waits and goes out, first, with the next one.
TEST_F(FicheroExportacionTest, AFailedLineIsKeptAndWrittenBeforeTheNextOne) {
    QDir(dir.file("export")).removeRecursively();
    EXPECT_FALSE(ExportarPesada(Pesada(1), false));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Error al escribir fichero de texto"));
    EXPECT_EQ(mensajes.last().botones, Variant(int32_t(16)));
    EXPECT_EQ(pendientes(), QByteArray("000001 1234ABC  00024560\r\n"));

    // A second failure adds its line after the first in the pending file, so the order of the
    // weighings is kept.
    EXPECT_FALSE(ExportarPesada(Pesada(2), false));
    EXPECT_EQ(pendientes(), QByteArray("000001 1234ABC  00024560\r\n000002 1234ABC  00024560\r\n"));

    QDir().mkpath(dir.file("export"));
    EXPECT_TRUE(ExportarPesada(Pesada(3), false));
    EXPECT_EQ(dir.read("export/pesadas.txt"), QByteArray("000001 1234ABC  00024560\r\n"
                                                         "000002 1234ABC  00024560\r\n"
                                                         "000003 1234ABC  00024560\r\n"));
    // Once its lines are out, the pending file is deleted; left behind, they would be exported
    // again.
    EXPECT_FALSE(dir.exists(FicheroExportacion::NombrePendientes()));
    EXPECT_EQ(mensajes.count(), 2);
}

TEST_F(FicheroExportacionTest, AnUnattendedWeighingFailsSilentlyButKeepsItsLine) {
    General().NombreTexto = dir.path(); // a folder where the file should be
    // The second argument marks an unattended weighing. It silences the message, but the result is
    // still false and the line is kept.
    EXPECT_FALSE(ExportarPesada(Pesada(1), true));
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(pendientes(), QByteArray("000001 1234ABC  00024560\r\n"));
}

// The pending lines survive the program: a new appender (after a restart) finds them.
TEST_F(FicheroExportacionTest, PendingLinesOutliveTheAppender) {
    {
        // This appender is destroyed before the next one is made, so "uno" can only come back from
        // the pending file.
        FicheroExportacion antes;
        EXPECT_FALSE(antes.Anexar(dir.file("missing/x.txt"), QStringLiteral("uno")));
    }
    FicheroExportacion despues;
    EXPECT_EQ(despues.Pendientes(), QByteArray("uno\r\n"));
    EXPECT_TRUE(despues.Anexar(dir.file("export/x.txt"), QStringLiteral("dos")));
    EXPECT_EQ(dir.read("export/x.txt"), QByteArray("uno\r\ndos\r\n"));
    EXPECT_EQ(despues.Pendientes(), QByteArray());
}

// The disk fills up in the middle of the line: no half line stays in the file.
TEST_F(FicheroExportacionTest, AWriteThatFailsHalfWayLeavesNoPartOfTheLine) {
    const QByteArray previo(200, 'x');
    dir.write("export/pesadas.txt", previo);
    {
        // The limit leaves room for 10 of the line's 26 bytes, so part of it can reach the file
        // and must be cut off again.
        LimiteTamano limite(static_cast<rlim_t>(previo.size() + 10));
        EXPECT_FALSE(ExportarPesada(Pesada(1), true));
    }
    EXPECT_EQ(dir.read("export/pesadas.txt"), previo);
    // With the limit gone, the line that failed goes out ahead of the new one.
    EXPECT_TRUE(ExportarPesada(Pesada(2), true));
    EXPECT_EQ(dir.read("export/pesadas.txt"), previo + "000001 1234ABC  00024560\r\n000002 1234ABC  00024560\r\n");
}

TEST_F(FicheroExportacionTest, AFullDeviceKeepsTheLine) {
    FicheroExportacion exportacion(dir.file("pendientes.txt"));
    // On Linux this device opens normally and refuses the data for lack of space, so the failure
    // comes from the write and not from the open.
    EXPECT_FALSE(exportacion.Anexar(QStringLiteral("/dev/full"), QStringLiteral("uno")));
    EXPECT_EQ(dir.read("pendientes.txt"), QByteArray("uno\r\n"));
}

// A pipe nobody reads in place of the file: the screen must not hang on it.
TEST_F(FicheroExportacionTest, APipeWithoutReaderFailsAtOnce) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("export/pesadas.txt")).constData(), 0600), 0);
    // A plain open for writing waits until some reader opens the pipe. If the appender did that,
    // this call would hang instead of returning false.
    EXPECT_FALSE(ExportarPesada(Pesada(1), true));
    EXPECT_EQ(pendientes(), QByteArray("000001 1234ABC  00024560\r\n"));
}

// Neither the export file nor the pending file can be written: the lines wait in memory.
TEST_F(FicheroExportacionTest, LinesWaitInMemoryWhenThePendingFileCannotBeWritten) {
    // The folder is missing, so the pending file cannot be made. The same object must be used to
    // the end, since the lines exist only in its memory.
    FicheroExportacion exportacion(dir.file("no-folder/pendientes.txt"));
    EXPECT_FALSE(exportacion.Anexar(dir.file("missing/x.txt"), QStringLiteral("uno")));
    EXPECT_FALSE(exportacion.Anexar(dir.file("missing/x.txt"), QStringLiteral("dos")));
    EXPECT_EQ(exportacion.Pendientes(), QByteArray("uno\r\ndos\r\n"));
    EXPECT_TRUE(exportacion.Anexar(dir.file("export/x.txt"), QStringLiteral("tres")));
    EXPECT_EQ(dir.read("export/x.txt"), QByteArray("uno\r\ndos\r\ntres\r\n"));
    EXPECT_EQ(exportacion.Pendientes(), QByteArray());
}

// Earlier lines that cannot be read must not be overtaken by a new one.
TEST_F(FicheroExportacionTest, AnUnreadablePendingFileHoldsBackNewLines) {
    // A folder with the pending file's name makes it unreadable, so the appender cannot know
    // whether older lines are waiting.
    QDir().mkpath(dir.file("pendientes.txt"));
    FicheroExportacion exportacion(dir.file("pendientes.txt"));
    EXPECT_FALSE(exportacion.Anexar(dir.file("export/x.txt"), QStringLiteral("uno")));
    // The export file could have been written, yet it must not exist: the new line waits until the
    // earlier ones can be read.
    EXPECT_FALSE(dir.exists("export/x.txt"));
    QDir(dir.file("pendientes.txt")).removeRecursively();
    // With the obstacle gone, "uno", held back until now, is written before "dos".
    EXPECT_TRUE(exportacion.Anexar(dir.file("export/x.txt"), QStringLiteral("dos")));
    EXPECT_EQ(dir.read("export/x.txt"), QByteArray("uno\r\ndos\r\n"));
}

// The outbox keeps a line that fails: the one-line append keeps nothing and leaves no part.
TEST_F(FicheroExportacionTest, TheOneLineAppendIsWholeOrNothingAndKeepsNothing) {
    const QString f = dir.file("export/una.txt");
    EXPECT_TRUE(AnexarLineaExportacion(f, QString::fromUtf8("uno €")));
    EXPECT_FALSE(AnexarLineaExportacion(dir.file("missing/x.txt"), QStringLiteral("dos")));
    {
        // The file already holds 7 bytes, so at most 5 of the new line's 16 fit, and those must
        // not remain.
        LimiteTamano limite(12);
        EXPECT_FALSE(AnexarLineaExportacion(f, QStringLiteral("tres tres tres")));
    }
    EXPECT_EQ(dir.read("export/una.txt"), QByteArray("uno \x80\r\n"));
    EXPECT_FALSE(dir.exists(FicheroExportacion::NombrePendientes()));
    // The program's shared appender is asked as well, since a line could be waiting in its memory
    // without a pending file.
    EXPECT_TRUE(ExportacionPrograma().Pendientes().isEmpty());
    EXPECT_EQ(mensajes.count(), 0);
}
