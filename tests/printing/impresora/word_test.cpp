// Word tickets on a system printer: the mask's document filled, converted by LibreOffice (a stub
// script standing in for it first on PATH, or the real one where installed) and handed to the
// print service (captured, or a stub lp).
#include "compat/trebuc/codec1252.h"
#include "compat/word/conversion.h"
#include "devices/codigoresultado.h"
#include "fixture.h"
#include "startup/configregistros.h"
#include "startup/general.h"
#include "support/textopdf.h"
#include "support/docxprueba.h"
#include "support/waitfor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {


// A file that cannot be opened gives an empty array, which never equals the 32-byte digest of a
// file that was read.
QByteArray Hash(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// The Ñ, the accents and the space inside the printer's name make a lost encoding or an argument
// split at a blank show up in the comparisons below.
const QString kNombre = QString::fromUtf8("TRANSPORTES PEÑA");
const QString kImpresora = QString::fromUtf8("Almacén Central");

// One request as the print service received it. The bytes are kept beside the path because the
// tests expect the PDF's folder to be gone once the ticket has ended.
struct Envio {
    QString nombre;
    int copias = 0;
    QString pdf;
    QByteArray contenido;
};

// Fixture that closes the Word path at both ends: a stub soffice found through PATH produces the
// PDF, and a capturing function takes it in place of the print service. Plain tickets go to PDF
// files listed in planos, so a test can tell by which way a ticket left. The hooks capture this
// fixture and PATH belongs to the whole process, so TearDown has to undo both.
class WordTest : public ImpresoraTest {
protected:
    void SetUp() override {
        ImpresoraTest::SetUp();
        // Saved before it is replaced: TearDown restores it, and the test with the real
        // LibreOffice puts it back for itself. The system folders stay behind bin because the stub
        // script needs sleep and basename.
        pathAnterior = qgetenv("PATH");
        bin = carpeta.file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
        escribirSoffice(0);
        // The list is read from the member at each call, so a test adds or removes a printer just
        // by changing sistema, even after a controller was obtained.
        setListaImpresorasSistema([this] { return sistema; });
        impresora::setCreadorDocumento([this](const QString&) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // The number is the size of the list before this file joins it, so the first is
            // plano-0.pdf and the second plano-1.pdf.
            p->setOutputFileName(carpeta.file(QStringLiteral("plano-%1.pdf").arg(planos.size())));
            planos << p->outputFileName();
            return p;
        });
        // the print service takes every PDF, answering later as lp does
        impresora::setEnvioWord([this](const QString& nombre, int copias, const QString& pdf,
                                       word::FinEnvio fin) {
            // The content must be read here, before fin runs, as the file does not outlive the
            // ticket.
            QFile f(pdf);
            envios.append({nombre, copias, pdf, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()});
            // The zero timer makes fin run from the event loop and not inside this call, so the
            // code under test has to cope with an answer that comes later.
            QTimer::singleShot(0, [fin] { fin(true, QString()); });
        });
        // The $07 mark stands in three paragraphs, and in the second it is split over two runs, a
        // bold $0 and a plain 7. A filler that looked at each run by itself would miss that one,
        // and the count of three names in the real conversion test would fail.
        ASSERT_TRUE(docxprueba::EscribirDocx(
            carpeta.file(QStringLiteral("ticket.docx")),
            docxprueba::Cuerpo("<w:p><w:r><w:t>Cliente: $07</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t xml:space=\"preserve\">Otra vez </w:t></w:r>"
                               "<w:r><w:rPr><w:b/></w:rPr><w:t>$0</w:t></w:r><w:r><w:t>7</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Y $07 fin</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Dir: $28</w:t></w:r></w:p>")));
    }
    void TearDown() override {
        p.reset();
        // An empty function replaces the one that captured this fixture, which is about to be
        // destroyed.
        impresora::setEnvioWord({});
        // The limit outlives a test, so it is put back here for the test that lowers it.
        word::setLimiteConversion(60000);
        qputenv("PATH", pathAnterior);
        ImpresoraTest::TearDown();
    }

    // A stand-in for soffice: notes its arguments, takes its time, writes a small PDF where
    // LibreOffice would.
    void escribirSoffice(double segundos) {
        // The arguments are written before the sleep, so a test can tell that a conversion has
        // started while it is still running. The loop remembers the previous argument to catch the
        // one after --outdir, and ends with the document in last: for "--outdir /t /t/x.docx" the
        // PDF is /t/x.pdf. The doubled percent sign is for the shell's printf, which writes a
        // single one.
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '%1'\n"
                           "prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; "
                           "prev=\"$a\"; last=\"$a\"; done\n"
                           "sleep %2\n"
                           "b=$(basename \"$last\"); printf '%%PDF-1.4 stub\\n' > \"$out/${b%.*}.pdf\"\n")
                .arg(carpeta.file(QStringLiteral("soffice.args")))
                .arg(segundos);
        instalar(QStringLiteral("soffice"), script);
    }
    // Puts an executable script on the tests' PATH under the given name, replacing one already
    // there.
    void instalar(const QString& nombre, const QString& script) {
        // a new file renamed over the old one: a copy that is running keeps reading its own
        const QString nuevo = bin + QLatin1Char('/') + nombre + QStringLiteral(".nuevo");
        carpeta.write(QStringLiteral("bin/") + nombre + QStringLiteral(".nuevo"), script.toUtf8());
        // The execute permission is set before the rename, so the final name never stands for a
        // script that cannot be run.
        QFile::setPermissions(nuevo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::rename(QFile::encodeName(nuevo).constData(),
                 QFile::encodeName(bin + QLatin1Char('/') + nombre).constData());
    }
    // Arguments of the last soffice run, one per line in the file, or an empty list if the stub
    // has not run. The final line end is cut first, since split would otherwise add an empty
    // argument: "a\nb\n" must give two entries, not three.
    QStringList argumentosSoffice() const {
        QString t = QString::fromUtf8(carpeta.read(QStringLiteral("soffice.args")));
        t.chop(1);
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }

    // The fixture keeps the controller in p, so a test can go on using p after the first ticket.
    // While p is set the controller stays alive, whatever the reserve does with its own.
    std::shared_ptr<ControladorImpresora> impresoraWord(const QString& nombre = kImpresora) {
        p = reserva->ObtenerImpresora(Variant(nombre));
        return p;
    }
    // With "ticket.docx" and 3 this gives a <COPIAS=3> line and then <WORD=ticket.docx>.
    static QString MascaraWord(const QString& documento, int copias = 1) {
        return QStringLiteral("<COPIAS=%1>\r\n<WORD=%2>").arg(copias).arg(documento);
    }
    // The keys are the numbers of the marks: 7 fills $07 and 28 fills $28. The address holds a
    // line break, which has to come out as two lines on paper.
    static trebuc::VariantList Valores() {
        return Bloque({{7, kNombre}, {28, QStringLiteral("CALLE MAYOR 1\r\n28001 MADRID")}});
    }

    QByteArray pathAnterior;
    QString bin;
    // kImpresora stays last, because the test with a vanished printer takes it away with
    // removeLast.
    QStringList sistema{QStringLiteral("Oficina"), kImpresora};
    QStringList planos;
    QList<Envio> envios;
    std::shared_ptr<ControladorImpresora> p;
};

} // namespace

TEST_F(WordTest, TicketIsConvertedByLibreOfficeAndSubmittedOnceWithItsCopies) {
    // With the saved PATH back the stub is no longer found, so this test runs a real LibreOffice
    // or is skipped.
    qputenv("PATH", pathAnterior);
    if (word::ProgramaLibreOffice().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const docxprueba::CacheLibreOfficePropia cache;
    const QByteArray antes = Hash(carpeta.file(QStringLiteral("ticket.docx")));
    AmoPrueba a;
    impresoraWord()->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx"), 3), Valores());
    // InicioTicket returns before the conversion ends; the answer arrives only while waitFor runs
    // the event loop.
    EXPECT_TRUE(a.resultados.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, 120000));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].nombre, kImpresora);
    EXPECT_EQ(envios[0].copias, 3);

    carpeta.write(QStringLiteral("impreso.pdf"), envios[0].contenido);
    const QStringList texto = LineasPdf(carpeta.file(QStringLiteral("impreso.pdf")));
    EXPECT_EQ(texto.join(QLatin1Char('\n')).count(kNombre), 3) << texto.join('|').toStdString();
    // The whole line has to match, so the address was broken exactly at its CRLF and the postcode
    // is the next line.
    const qsizetype dir = texto.indexOf(QStringLiteral("Dir: CALLE MAYOR 1"));
    ASSERT_GE(dir, 0) << texto.join('|').toStdString();
    EXPECT_EQ(texto.value(dir + 1), QStringLiteral("28001 MADRID"));

    EXPECT_EQ(Hash(carpeta.file(QStringLiteral("ticket.docx"))), antes);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(envios[0].pdf).absolutePath())) << "the ticket's files stay";
}

TEST_F(WordTest, NoCopiesAskedPrintsOneAndLeavesTheDocumentAsItWas) {
    const QString doc = carpeta.file(QStringLiteral("ticket.docx"));
    const QByteArray antes = Hash(doc);
    AmoPrueba a;
    // The document is named by its full path here, where other tests give a bare name, and the
    // mask asks for 0 copies, which reach the print service as 1.
    impresoraWord()->InicioTicket(&a, MascaraWord(doc, 0), Valores());
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, 20000));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].copias, 1);
    EXPECT_TRUE(envios[0].contenido.startsWith("%PDF"));

    const QStringList args = argumentosSoffice();
    // The seven are --headless, the profile folder, --convert-to, pdf, --outdir, the output folder
    // and the document.
    ASSERT_EQ(args.size(), 7) << args.join(' ').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--headless"));
    EXPECT_TRUE(args[1].startsWith(QStringLiteral("-env:UserInstallation=file:///")))
        << args[1].toStdString();
    EXPECT_EQ(args.mid(2, 2), (QStringList{QStringLiteral("--convert-to"), QStringLiteral("pdf")}));
    EXPECT_EQ(args[4], QStringLiteral("--outdir"));
    // LibreOffice is given a copy that lies in the output folder, not the shop's own document, so
    // one folder holds all the ticket's files and removing it removes them.
    EXPECT_EQ(QFileInfo(args[6]).absolutePath(), args[5]);
    EXPECT_NE(args[6], doc);
    EXPECT_EQ(Hash(doc), antes);
    EXPECT_FALSE(QFileInfo::exists(args[5])) << "the ticket's files stay";
}

TEST_F(WordTest, DocumentsThatCannotBeUsedOrAPrinterGoneEndWithoutConverting) {
    carpeta.write(QStringLiteral("antiguo.doc"),
                  QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0'));
    // It begins with the two letters of a zip file but is no archive, so a check of the first
    // bytes alone would let it through.
    carpeta.write(QStringLiteral("roto.docx"), "PK no zip");
    AmoPrueba a;
    impresoraWord();
    for (const char* doc : {"no-existe.docx", "antiguo.doc", "roto.docx"})
        p->InicioTicket(&a, MascaraWord(QString::fromLatin1(doc)), Valores());
    // The controller already exists when its printer leaves the system, so the printer has to be
    // looked up again for each ticket.
    sistema.removeLast();
    p->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    // all answered at once
    EXPECT_EQ(a.resultados, (QList<int16_t>{14, 14, 14, 14}));
    // Leaves time for a conversion or a submission started by mistake to show itself before the
    // lists are checked for being empty.
    runFor(50);
    EXPECT_TRUE(envios.isEmpty());
    EXPECT_TRUE(argumentosSoffice().isEmpty());
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(WordTest, WithoutLibreOfficeWordTicketsFailAndTheOperatorIsToldOnce) {
    // PATH names just this one folder, so neither the stub nor an installed soffice can be found.
    qputenv("PATH", carpeta.file(QStringLiteral("vacia")).toLocal8Bit());
    AmoPrueba a;
    impresoraWord();
    p->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    p->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    // The plain ticket still prints, and its 0 is there without running the event loop: failed
    // Word tickets leave nothing in the queue for it to wait behind.
    p->InicioTicket(&a, Mascara("PLANO"), Bloque({}));
    EXPECT_EQ(a.resultados, (QList<int16_t>{14, 14, 0}));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              QStringLiteral("No se encuentra LibreOffice: no se pueden imprimir los tickets de Word"));
    EXPECT_EQ(mensajes.last().botones.toInteger(), 16);
    EXPECT_EQ(planos.size(), 1);
    EXPECT_TRUE(envios.isEmpty());
}

TEST_F(WordTest, LpGetsTheRequestAsSeparateArgumentsAndItsFailureFailsTheTicket) {
    // With no function set, the ticket goes to the lp program, which is the path tested here.
    impresora::setEnvioWord({});
    const QString registro = carpeta.file(QStringLiteral("lp.args"));
    // The stub notes its arguments and exits with 2 if the fifth is not a file with content,
    // otherwise with the code asked for. A PDF removed before lp had read it would therefore fail
    // the ticket.
    const auto lp = [&](int salida) {
        instalar(QStringLiteral("lp"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"
                                                      "[ -s \"$5\" ] || exit 2\nexit %2\n")
                                           .arg(registro)
                                           .arg(salida));
    };
    lp(0);
    AmoPrueba a;
    impresoraWord()->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx"), 3), Valores());
    ASSERT_TRUE(waitFor([&] { return a.resultados.size() == 1; }, 20000));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    QStringList args = QString::fromUtf8(carpeta.read(QStringLiteral("lp.args"))).split(QLatin1Char('\n'));
    // The text ends in a line end, so split leaves an empty last entry that is no argument.
    args.removeLast();
    // The printer's name must arrive as one argument in spite of its blank; split there, the count
    // would be 6.
    ASSERT_EQ(args.size(), 5) << args.join('|').toStdString();
    EXPECT_EQ(args.mid(0, 4),
              (QStringList{QStringLiteral("-d"), kImpresora, QStringLiteral("-n"), QStringLiteral("3")}));
    EXPECT_TRUE(QFileInfo(args[4]).isAbsolute());
    EXPECT_TRUE(args[4].endsWith(QStringLiteral(".pdf")));

    lp(1);
    p->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    ASSERT_TRUE(waitFor([&] { return a.resultados.size() == 2; }, 20000));
    EXPECT_EQ(a.resultados, (QList<int16_t>{0, 14}));
}

TEST_F(WordTest, TicketsOfOnePrinterKeepTheirOrderWhileTheProgramRuns) {
    escribirSoffice(0.3);
    QStringList orden;
    AmoPrueba a, b, c;
    // Each ticket adds its letter and its result, so A0 means the first one ended well and the
    // list shows the order of the answers.
    a.alTerminar = [&](int16_t r) { orden << QStringLiteral("A%1").arg(r); };
    b.alTerminar = [&](int16_t r) { orden << QStringLiteral("B%1").arg(r); };
    c.alTerminar = [&](int16_t r) { orden << QStringLiteral("C%1").arg(r); };
    int tics = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
    reloj.start(10);

    impresoraWord();
    p->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    p->InicioTicket(&b, Mascara("PLANO"), Bloque({}));
    p->InicioTicket(&c, MascaraWord(QStringLiteral("ticket.docx"), 2), Valores());
    // the plain ticket waits behind the first Word ticket
    EXPECT_TRUE(orden.isEmpty());
    // Nothing has been printed either, so the plain ticket is really held back and not just
    // answered late.
    EXPECT_TRUE(planos.isEmpty());
    EXPECT_TRUE(propia(p).WordEnCurso());
    ASSERT_TRUE(waitFor([&] { return orden.size() == 3; }, 20000));
    // A ticket answered twice would add a fourth entry in this time.
    runFor(50);
    EXPECT_EQ(orden, (QStringList{QStringLiteral("A0"), QStringLiteral("B0"), QStringLiteral("C0")}));
    // Two conversions of 0.3 seconds one after the other leave room for about 60 ticks of 10 ms. A
    // wait that blocked the event loop would give hardly any.
    EXPECT_GT(tics, 20);
    // Only A and C pass through here, so the second entry is C with its 2 copies.
    ASSERT_EQ(envios.size(), 2);
    EXPECT_EQ(envios[1].copias, 2);
}

TEST_F(WordTest, ReleasingThePrinterMidConversionAnswersNobodyAndFreesTheConverter) {
    // Longer than any wait in this test, so the conversion cannot end by itself and hide a missing
    // kill.
    escribirSoffice(30);
    AmoPrueba a;
    impresoraWord()->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    // The stub writes its arguments before it sleeps, so all seven being there means the
    // conversion is under way.
    ASSERT_TRUE(waitFor([&] { return argumentosSoffice().size() == 7; }, 20000));
    const QString temporal = argumentosSoffice()[5];
    EXPECT_TRUE(QFileInfo::exists(temporal));
    // The fixture's own pointer has to go first, as it would keep the controller alive after
    // LiberarImpresora.
    p.reset();
    reserva->LiberarImpresora(Variant(kImpresora));
    // Checked without running the event loop, so the release itself removes the folder.
    EXPECT_FALSE(QFileInfo::exists(temporal));

    // the killed conversion no longer holds the converter
    escribirSoffice(0);
    AmoPrueba b;
    impresoraWord(QStringLiteral("Oficina"))
        ->InicioTicket(&b, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    // The wait is shorter than the 30 seconds of the first script, so this ticket could not end in
    // time if it had to queue behind it.
    ASSERT_TRUE(waitFor([&] { return !b.resultados.isEmpty(); }, 10000));
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
    EXPECT_TRUE(a.resultados.isEmpty());
}

TEST_F(WordTest, ConversionOverItsLimitIsKilledAndFails) {
    escribirSoffice(30);
    // Far below the script's 30 seconds, so the ticket can only end through the limit.
    word::setLimiteConversion(300);
    AmoPrueba a;
    impresoraWord()->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Valores());
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, 10000));
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    EXPECT_TRUE(envios.isEmpty());
}

// On the PDF printer a Word ticket is converted and kept as a file; no print service is asked.
TEST_F(WordTest, OnThePdfPrinterTheConvertedTicketIsKeptAsItsFile) {
    sistema << ImpresoraPdf();
    const QString carpetaAnterior = General().CarpetaPDF;
    General().CarpetaPDF = carpeta.file(QStringLiteral("tickets"));
    AmoPrueba a;
    // Values 0 and 1 form the end of the file's name: 2 is padded to two digits and 41 to six,
    // giving P02-000041.
    impresoraWord(ImpresoraPdf())
        ->InicioTicket(&a, MascaraWord(QStringLiteral("ticket.docx")), Bloque({{0, 2}, {1, 41}, {7, kNombre}}));
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, 60000));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    EXPECT_TRUE(envios.isEmpty());
    const QStringList ficheros = QDir(General().CarpetaPDF).entryList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    EXPECT_TRUE(ficheros[0].endsWith(QStringLiteral("-P02-000041.pdf"))) << ficheros[0].toStdString();
    EXPECT_TRUE(carpeta.read(QStringLiteral("tickets/") + ficheros[0]).startsWith("%PDF"));
    // The controller is released while the folder setting is still the test's own, and the
    // setting, which the whole program shares, is put back last.
    p.reset();
    reserva->LiberarImpresora(Variant(ImpresoraPdf()));
    General().CarpetaPDF = carpetaAnterior;
}
