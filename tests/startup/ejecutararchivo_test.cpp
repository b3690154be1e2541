/*
 * Runs EjecutarArchivo on real files in a temporary folder: a script that starts and leaves a file
 * as proof, documents that must go to the desktop's opener, and failures that come back as Spanish
 * messages. An empty result means success, whether a program was started or a document handed
 * over. Escritorio collects the file URLs given to QDesktopServices, so no application opens
 * during the test. Error texts and special folders are checked directly.
 */
#include "startup/apisvarias.h"
#include "startup/mshellexecute.h"
#include "support/tempfolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's handler of local files.
class Escritorio : public QObject {
    Q_OBJECT
public:
    // The registration is process-wide and refers to this object, so the destructor has to remove
    // it. Qt finds "abrir" by name, so renaming the slot means changing this string too.
    Escritorio() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    ~Escritorio() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> abiertos;
public Q_SLOTS:
    void abrir(const QUrl& url) { abiertos.append(url); }
};

void ejecutable(const TempFolder& dir, const QString& nombre, const QByteArray& contenido) {
    dir.write(nombre, contenido);
    // Replaces the whole permission set, leaving group and others without access. The file must
    // already exist, hence the write first.
    QFile::setPermissions(dir.file(nombre), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits (generously) for a file that a started program writes.
QByteArray esperarFichero(const QString& ruta) {
    QDeadlineTimer limite(20000);
    while (!limite.hasExpired()) {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray b = f.readAll();
            // The last line marks a complete file; anything shorter is read again on the next
            // round.
            if (b.endsWith("fin\n")) return b;
        }
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // After 20 seconds without the mark the result is empty, which fails the caller's comparison.
    return QByteArray();
}

TEST(EjecutarArchivo, ProgramGetsItsArgumentsWithoutAShell) {
    TempFolder dir;
    QDir().mkpath(dir.file("trabajo"));
    // The script writes under a temporary name and renames it at the end, so salida.txt appears
    // only when complete.
    ejecutable(dir, "programa.sh",
               "#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/salida.txt\"\n"
               "pwd > \"$out.tmp\"\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
               "echo fin >> \"$out.tmp\"\n"
               "mv \"$out.tmp\" \"$out\"\n");
    // Blanks separate arguments, and double quotes join "dos tres" into one and disappear. The
    // characters ; $ ` and | must arrive as typed, which they would not if a shell read the line.
    const QString r = EjecutarArchivo(dir.file("programa.sh"), 1, "uno \"dos tres\" ;touch $HOME `id` x|y",
                                      dir.file("trabajo"), "open");
    EXPECT_EQ(r, "");
    const QByteArray salida = esperarFichero(dir.file("salida.txt"));
    // The temporary folder may lie behind a symbolic link, so the expected path is resolved before
    // it is compared.
    const QString trabajo = QDir(dir.file("trabajo")).canonicalPath();
    EXPECT_EQ(QString::fromUtf8(salida), trabajo + "\nuno\ndos tres\n;touch\n$HOME\n`id`\nx|y\nfin\n");
}

TEST(EjecutarArchivo, DocumentsGoToTheDesktopHandler) {
    TempFolder dir;
    Escritorio escritorio;
    dir.write("ticket.MSK", "<COPIAS=1>\r\n");
    EXPECT_EQ(EjecutarArchivo(dir.file("ticket.MSK"), 1, "", "", "open"), "");
    // Permission bits (as on a Windows-formatted drive) do not make a document a program.
    ejecutable(dir, "nota.txt", "rm -rf /tmp/nada\n");
    EXPECT_EQ(EjecutarArchivo(dir.file("nota.txt"), 1, "", "", ""), "");
    // Editing a script opens it, it does not run it.
    ejecutable(dir, "script.sh", "#!/bin/sh\ntouch \"$(dirname \"$0\")/corrido\"\n");
    EXPECT_EQ(EjecutarArchivo(dir.file("script.sh"), 1, "", "", "edit"), "");
    // Stops the test if an entry is missing, since the indexes below would run past the end of the
    // list.
    ASSERT_EQ(escritorio.abiertos.size(), 3);
    EXPECT_EQ(escritorio.abiertos[0], QUrl::fromLocalFile(dir.file("ticket.MSK")));
    EXPECT_EQ(escritorio.abiertos[1], QUrl::fromLocalFile(dir.file("nota.txt")));
    EXPECT_EQ(escritorio.abiertos[2], QUrl::fromLocalFile(dir.file("script.sh")));
    EXPECT_FALSE(dir.exists("corrido"));
}

TEST(EjecutarArchivo, Failures) {
    TempFolder dir;
    Escritorio escritorio;
    dir.write("ticket.MSK", "x");
    const QString noEncontrado = "Archivo no encontrado", path = "Path no encontrado";
    EXPECT_EQ(EjecutarArchivo(dir.file("falta.MSK"), 1, "", "", "open"), noEncontrado);
    EXPECT_EQ(EjecutarArchivo(dir.file("no/hay/falta.MSK"), 1, "", "", "open"), path);
    EXPECT_EQ(EjecutarArchivo("", 1, "", "", "open"), noEncontrado);
    // A missing working folder is reported as a path error even though the file itself exists.
    EXPECT_EQ(EjecutarArchivo(dir.file("ticket.MSK"), 1, "", dir.file("no-hay"), "open"), path);
    EXPECT_EQ(EjecutarArchivo(dir.file("ticket.MSK"), 1, "", "", "print"),
              "Este tipo de archivo no tiene aplicación asociada");
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
}

TEST(EjecutarArchivo, FailureTexts) {
    // As with the result of ShellExecute on Windows, values above 32 mean success and have no
    // text.
    EXPECT_EQ(TextoErrorEjecucion(42), "");
    EXPECT_EQ(TextoErrorEjecucion(-1), "");
    EXPECT_EQ(TextoErrorEjecucion(0), "Memoria insuficiente");
    EXPECT_EQ(TextoErrorEjecucion(8), "Memoria insuficiente");
    EXPECT_EQ(TextoErrorEjecucion(26), QString::fromUtf8("Violación de acceso compartido"));
    EXPECT_EQ(TextoErrorEjecucion(32), QString::fromUtf8("No se encontró una librería DLL específica"));
    EXPECT_EQ(TextoErrorEjecucion(1), "Ocurrió un error intentando abrir o imprimir el archivo");
}

TEST(CarpetaEspecial, KnownAndUnknownFolders) {
    EXPECT_EQ(CarpetaEspecial(0, 40), QDir::homePath());
    EXPECT_EQ(CarpetaEspecial(0, 9999), "");
    EXPECT_EQ(CarpetaEspecial(0, 36), ""); // the Windows folder has no counterpart
    // The expected value depends on the machine, because /opt need not exist.
    const QString programas = CarpetaEspecial(0, 38);
    EXPECT_EQ(programas, QDir("/opt").exists() ? "/opt" : "");
}

} // namespace

#include "ejecutararchivo_test.moc"
