// The converter's turn-taking and results, with a script standing in for soffice first on PATH.
#include "compat/word/conversion.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Puts a shell script named soffice in front on PATH and gathers the results that the conversions
// report. The script writes its arguments to "args" and a start and an end line for each file to
// "log", so a test can check both the command line and the order of the runs.
class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        pathAnterior = qgetenv("PATH");
        // The system folders stay on PATH because the script itself needs basename and sleep.
        qputenv("PATH", carpeta.file(QStringLiteral("bin")).toLocal8Bit() + ":/usr/bin:/bin");
        // notes when each file starts and ends; a file named "vacio" gives no output
        carpeta.write(
            QStringLiteral("bin/soffice"),
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '%1'\n"
                           "prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; "
                           "[ \"$prev\" = --convert-to ] && fmt=\"$a\"; prev=\"$a\"; last=\"$a\"; done\n"
                           "b=$(basename \"$last\"); echo \"inicio $b\" >> '%2'\n"
                           "sleep 0.2\n"
                           "[ \"$b\" = vacio.doc ] || echo convertido > \"$out/${b%.*}.$fmt\"\n"
                           "echo \"fin $b\" >> '%2'\n")
                .arg(carpeta.file(QStringLiteral("args")), carpeta.file(QStringLiteral("log")))
                .toUtf8());
        // The script must be executable to be found and started as a program, and readable because
        // the shell reads it.
        QFile::setPermissions(carpeta.file(QStringLiteral("bin/soffice")),
                              QFile::ReadOwner | QFile::ExeOwner);
    }
    // PATH belongs to the whole process, so the old value is put back for later tests.
    void TearDown() override { qputenv("PATH", pathAnterior); }

    // Makes a callback that stores its result under a short name, which tells the conversions
    // apart when several are queued. It holds the fixture's address, so it must run while the
    // fixture exists.
    word::FinConversion guardar(const QString& nombre) {
        return [this, nombre](const word::ResultadoConversion& r) { resultados.append({nombre, r}); };
    }
    QStringList lineas(const char* fichero) const {
        QStringList l =
            QString::fromUtf8(carpeta.read(QString::fromLatin1(fichero))).split(QLatin1Char('\n'));
        // The final line break leaves an empty piece after the split, which would upset the counts
        // and comparisons.
        l.removeAll(QString());
        return l;
    }

    TempFolder carpeta;
    QByteArray pathAnterior;
    QList<std::pair<QString, word::ResultadoConversion>> resultados;
};

} // namespace

TEST_F(ConversionTest, LegacyDocumentBecomesADocxBesideItself) {
    carpeta.write(QStringLiteral("mascaras/ticket.doc"), "antiguo");
    const QString doc = carpeta.file(QStringLiteral("mascaras/ticket.doc"));
    word::ConvertirADocx(doc, guardar(QStringLiteral("t")));
    // A caller can rely on its callback coming later from the event loop, not before Convertir or
    // ConvertirADocx returns.
    EXPECT_TRUE(resultados.isEmpty()); // never inside the call
    ASSERT_TRUE(waitFor([&] { return !resultados.isEmpty(); }, 10000));
    EXPECT_TRUE(resultados[0].second.ok) << resultados[0].second.error.toStdString();
    EXPECT_EQ(resultados[0].second.fichero, carpeta.file(QStringLiteral("mascaras/ticket.docx")));
    const QStringList args = lineas("args");
    // One argument for each line. The second is counted here but its content is left unchecked;
    // the last five are compared below.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], QStringLiteral("--headless"));
    EXPECT_EQ(args.mid(2),
              (QStringList{QStringLiteral("--convert-to"), QStringLiteral("docx"), QStringLiteral("--outdir"),
                           carpeta.file(QStringLiteral("mascaras")), doc}));
}

// Four requests are queued at once and b is withdrawn while it waits behind a.
TEST_F(ConversionTest, OneConversionAtATimeAndACancelledOneNeverRuns) {
    for (const char* n : {"a.doc", "b.doc", "c.doc", "vacio.doc"})
        carpeta.write(QString::fromLatin1(n), "x");
    word::Convertir(carpeta.file(QStringLiteral("a.doc")), QStringLiteral("docx"), carpeta.path(),
                    guardar("a"));
    const uint64_t b = word::Convertir(carpeta.file(QStringLiteral("b.doc")), QStringLiteral("docx"),
                                       carpeta.path(), guardar("b"));
    word::Convertir(carpeta.file(QStringLiteral("vacio.doc")), QStringLiteral("pdf"), carpeta.path(),
                    guardar("v"));
    word::Convertir(carpeta.file(QStringLiteral("c.doc")), QStringLiteral("pdf"), carpeta.path(),
                    guardar("c"));
    word::CancelarConversion(b);
    // Three results for four requests, because a cancelled conversion doesn't report at all.
    ASSERT_TRUE(waitFor([&] { return resultados.size() == 3; }, 10000));
    // Longer than the 0.2 seconds the script sleeps, so a run of b that came late would still
    // reach the log.
    runFor(300);
    // Each start is followed by its own end; two runs at once would put two "inicio" lines
    // together.
    EXPECT_EQ(lineas("log"), (QStringList{"inicio a.doc", "fin a.doc", "inicio vacio.doc", "fin vacio.doc",
                                          "inicio c.doc", "fin c.doc"}));
    ASSERT_EQ(resultados.size(), 3);
    EXPECT_EQ(resultados[0].first, QStringLiteral("a"));
    EXPECT_TRUE(resultados[0].second.ok);
    // exit 0 with nothing written is no conversion
    EXPECT_EQ(resultados[1].first, QStringLiteral("v"));
    // The script ends normally for vacio.doc but writes no file, so success has to be judged by
    // the output file and not by the exit code alone. The error names the file that was expected.
    EXPECT_FALSE(resultados[1].second.ok);
    EXPECT_TRUE(resultados[1].second.error.contains(QStringLiteral("vacio.pdf")))
        << resultados[1].second.error.toStdString();
    EXPECT_EQ(resultados[2].first, QStringLiteral("c"));
    EXPECT_EQ(resultados[2].second.fichero, carpeta.file(QStringLiteral("c.pdf")));
}

TEST_F(ConversionTest, WithoutLibreOfficeTheConversionFailsLater) {
    // Points PATH at a folder that the test doesn't create, so no soffice can be found there;
    // TearDown restores it.
    qputenv("PATH", carpeta.file(QStringLiteral("nada")).toLocal8Bit());
    EXPECT_TRUE(word::ProgramaLibreOffice().isEmpty());
    word::Convertir(carpeta.file(QStringLiteral("a.docx")), QStringLiteral("pdf"), carpeta.path(),
                    guardar("a"));
    // Even a failure known from the start is reported through the event loop, so callers have one
    // path to handle.
    EXPECT_TRUE(resultados.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !resultados.isEmpty(); }, 5000));
    EXPECT_FALSE(resultados[0].second.ok);
    EXPECT_TRUE(resultados[0].second.error.contains(QStringLiteral("soffice")));
}
