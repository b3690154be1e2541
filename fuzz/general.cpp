// The general settings read from the main INI file (the input) and written back. Property: what
// the program writes after reading a file reads back as the same settings, so writing those
// again gives the same sections (the first write may normalise what the file said, never the
// second).
#include "startup/general.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/configregistros.h"
#include "startup/programa.h"
#include "support/fuzzsupport.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

void setUp() {
    static const bool done = [] {
        setListaImpresorasSistema([] { return QStringList(); });
        setCarpetaPrograma(fuzz::folder());
        Literal::CargarTextosBase();
        return true;
    }();
    (void)done;
}

// The lines of section GENERAL of the main file and of the active series' file, as written
// (a section replaced keeps a line break after it that an appended one has not: empty lines
// are left out).
QString written() {
    QString main, block;
    FUZZ_CHECK(AlmacenIni::LeerFicheroPrincipal(main));
    FUZZ_CHECK(AlmacenIni::LeerFicheroBloque(block));
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines =
        AlmacenIni::ExtraerSeccion(main, QStringLiteral("GENERAL")).split(crlf, Qt::SkipEmptyParts);
    lines << QStringLiteral("----");
    lines << AlmacenIni::ExtraerSeccion(block, QStringLiteral("GENERAL")).split(crlf, Qt::SkipEmptyParts);
    return lines.join(crlf);
}

// "No password" is written as a fresh hash of the empty password; hashing takes thousands of
// rounds, so the writer gets one made beforehand, as it would after its first write.
const QString& emptyPassword() {
    static const QString hash = [] {
        QString stored;
        bool ok = false;
        Utilidades::CodificaClave(QString(), stored, ok);
        FUZZ_CHECK(ok && Utilidades::EsClaveVacia(stored));
        return stored;
    }();
    return hash;
}

QString readAndWrite() {
    ConfiguracionPorDefecto();
    bool ok = false;
    LeerGeneral(ok);
    for (QString* password : {&General().Password1, &General().Password2})
        if (password->isEmpty()) *password = emptyPassword();
    FUZZ_CHECK(GrabarGeneral());
    return written();
}

// Values that the writer puts down empty and the reader takes as "keep what you have" (the
// defaults, in a fresh start): the rules of those keys, not a loss.
//   PesadasVisible= ,1,2     a first empty part gives no element; an empty list is written ""
//   ControlManual= AA|5      every letter counts, so "AA" gives mask 8, which has no letter
QString keptValues(const QString& first, QString second) {
    static const struct {
        QRegularExpression written, reread;
    } rules[] = {
        {QRegularExpression(QStringLiteral("\r\nPesadasVisible= \r\n")),
         QRegularExpression(QStringLiteral("(\r\nPesadasVisible= )[^\r]*(\r\n)"))},
        {QRegularExpression(QStringLiteral("\r\nControlManual= \\|")),
         QRegularExpression(QStringLiteral("(\r\nControlManual= )[^|\r]*(\\|)"))},
    };
    for (const auto& r : rules)
        if (r.written.match(first).hasMatch()) second.replace(r.reread, QStringLiteral("\\1\\2"));
    return second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzz::clearFolder();
    fuzz::writeFile(QString::fromLatin1(AlmacenIni::NombreFicheroPrincipal), fuzz::bytes(data, size));

    const QString first = readAndWrite();
    const QString second = keptValues(first, readAndWrite());
    FUZZ_CHECK_MSG(first == second,
                   QStringLiteral("first write | second write, ") + fuzz::firstDifference(first, second));
    return 0;
}
