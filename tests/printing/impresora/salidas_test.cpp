// The outputs that print a whole ticket at once: a parallel port (a file standing in for the
// device) and a system printer (a test catalogue whose printers write PDF files, read back with
// pdftotext).
#include "compat/ports/portmap.h"
#include "devices/codigoresultado.h"
#include "fixture.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"
#include "startup/general.h"
#include "support/textopdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// One copy of a ticket whose only line is "A". Its four parts are four separate writes to the
// port, ending in a form feed.
const QByteArray kCopiaA = Bytes({27, 64, 13}) + "I" + "A\r\n" + "\x0c";


qsizetype LineaCon(const QStringList& lineas, const QString& texto) {
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(texto)) return i;
    return -1;
}

// Replaces the system's printer list and the maker of print documents with ones the test controls.
// Both read the fixture's members at the moment they are called, so a test can change the list or
// the target folder between two tickets.
class SalidasTest : public ImpresoraTest {
protected:
    void SetUp() override {
        ImpresoraTest::SetUp();
        // General() is shared by the whole process, so TearDown puts these values back for the
        // tests that follow.
        fuenteAnterior = General().FontLPT;
        tamAnterior = General().FontLPTTam;
        negritaAnterior = General().FontLPTNegrita;
        carpetaPdfAnterior = General().CarpetaPDF;
        General().FontLPT = QStringLiteral("DejaVu Sans Mono");
        General().FontLPTTam = 10;
        setListaImpresorasSistema([this] { return sistema; });
        impresora::setCreadorDocumento([this](const QString& nombre) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // The number is one more than the documents begun so far, which keeps two copies from
            // the same printer in two files: "Almacén-1.pdf", then "Almacén-2.pdf".
            const QString fichero = carpetaDocumentos + QStringLiteral("/%1-%2.pdf").arg(nombre).arg(documentos.size() + 1);
            p->setOutputFileName(fichero);
            // Listed before anything is painted, so a document whose file cannot be opened is
            // counted too.
            documentos << fichero;
            return p;
        });
        carpetaDocumentos = carpeta.path();
    }
    void TearDown() override {
        General().FontLPT = fuenteAnterior;
        General().FontLPTTam = tamAnterior;
        General().FontLPTNegrita = negritaAnterior;
        General().CarpetaPDF = carpetaPdfAnterior;
        ImpresoraTest::TearDown();
    }
    // The channel counts from 0 and the parallel port from 1: channel 1 prints on port 2.
    std::shared_ptr<ControladorImpresora> impresoraParalelo(int16_t canal) {
        CfgImpresora c;
        c.Tipo = QStringLiteral("Linea");
        c.TablaCaracteres = QStringLiteral("ASCIIBASE");
        c.Canal = canal;
        c.Paralelo = true;
        return impresoraConfigurada(c);
    }

    // The order matters: "Almacén" is expected at position 1, and removing the last entry takes it
    // away.
    QStringList sistema{QStringLiteral("Oficina"), QString::fromUtf8("Almacén")};
    QStringList documentos; // every document begun, in order
    QString carpetaDocumentos;
    QString fuenteAnterior;
    int16_t tamAnterior = 0;
    bool negritaAnterior = false;
    QString carpetaPdfAnterior;
};

} // namespace

// ---- parallel port ---------------------------------------------------------------------------

TEST_F(SalidasTest, ParallelTicketIsWrittenWholeOnceForEachCopy) {
    // The file has to exist beforehand, since printing does not create a missing device.
    carpeta.write(QStringLiteral("lpt2"), QByteArray());
    ports::PortMap::setParallelDevice(2, carpeta.file(QStringLiteral("lpt2")));
    auto p = impresoraParalelo(1);
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(p->ResultOpn(), 0);
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nA:LF020\r\nñ"), Bloque({}));
    // answered before InicioTicket returned
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    // The first line end closes "A" and the second is the empty line that LF020 adds. The ñ
    // becomes byte 164, its place in code pages 437 and 850.
    const QByteArray copia = Bytes({27, 64, 13}) + "I" + "A\r\n" + "\r\n" + Bytes({164}) + "\r\n" + "\x0c";
    EXPECT_EQ(carpeta.read(QStringLiteral("lpt2")), copia + copia);

    // the port, opened again after the ticket, takes the next one
    p->InicioTicket(&a, Mascara("<COPIAS=0>\r\nA"), Bloque({}));
    // Results accumulate in the same object, so the second ticket adds a second 0. Asking for 0
    // copies still prints one, written after the bytes already there.
    EXPECT_EQ(a.resultados, (QList<int16_t>{0, 0}));
    EXPECT_EQ(carpeta.read(QStringLiteral("lpt2")), copia + copia + kCopiaA);
}

TEST_F(SalidasTest, MissingParallelDeviceWarnsAndFailsItsTickets) {
    // The port is mapped, but to a file that does not exist yet.
    ports::PortMap::setParallelDevice(1, carpeta.file(QStringLiteral("lpt1")));
    auto p = impresoraParalelo(0);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("La impresora 1 (paralelo) no está definida en el Sistema\n"
                                                       "No se obtendrán documentos impresos"));
    EXPECT_EQ(mensajes.last().botones.toInteger(), 16);
    // The missing device does not show in the opening result: the user is warned once, when the
    // printer is configured, and the failure is then reported ticket by ticket.
    EXPECT_EQ(p->ResultOpn(), 0);

    AmoPrueba a;
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{CodigoResultado::EscrituraParalelo});
    // The failed attempt must not leave a file behind, or the next ticket would seem to find a
    // printer.
    EXPECT_FALSE(carpeta.exists(QStringLiteral("lpt1")));

    // the printer appears: its next ticket finds it
    carpeta.write(QStringLiteral("lpt1"), QByteArray());
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    // 26 is the EscrituraParalelo of the first ticket, still in the list. The second succeeds with
    // the same printer object, without configuring it again and without another warning.
    EXPECT_EQ(a.resultados, (QList<int16_t>{26, 0}));
    EXPECT_EQ(carpeta.read(QStringLiteral("lpt1")), kCopiaA);
    EXPECT_EQ(mensajes.count(), 1);
}

TEST_F(SalidasTest, RefusedParallelWritesDoNotStopTheTicket) {
    // Only an observer: the unique_ptr handed over by the creator owns the port, so this pointer
    // is good for as long as the printer keeps it.
    PuertoPrueba* puerto = nullptr;
    // Has to be in place before the printer is configured, because that is when the port is made;
    // the assertion below checks that it was made here.
    impresora::setCreadorPuertoParalelo([&] {
        auto p = std::make_unique<PuertoPrueba>();
        puerto = p.get();
        return p;
    });
    auto p = impresoraParalelo(0);
    ASSERT_NE(puerto, nullptr);
    // the second copy's writes are refused
    puerto->fallos = {4, 5, 6, 7};
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("<COPIAS=3>\r\nA"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{26});
    // With four writes to a copy, counted from 0, the copies take writes 0 to 3, 4 to 7 and 8 to
    // 11, so the refused numbers are exactly the second copy.
    const QList<QByteArray> copia{Bytes({27, 64, 13}), "I", "A\r\n", "\x0c"};
    // The port records refused writes as well: all twelve were tried, and the third copy followed
    // the failed one.
    EXPECT_EQ(puerto->escritos, copia + copia + copia);
    // Opened when configured, then closed and opened again after the ticket. That leaves the port
    // ready for the next one even though writes had failed.
    EXPECT_EQ(puerto->registro, (QStringList{"Abrir 1", "cerrar", "Abrir 1"}));

    puerto->fallos.clear();
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    EXPECT_EQ(a.resultados, (QList<int16_t>{26, 0}));
}

// ---- system printer --------------------------------------------------------------------------

TEST_F(SalidasTest, SystemPrinterPrintsEachCopyAsItsOwnDocument) {
    // A printer asked for by name is one of the system's; the configured ones are released by
    // number.
    auto p = reserva->ObtenerImpresora(Variant(QString::fromUtf8("Almacén")));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(propia(p).EsWindows());
    EXPECT_EQ(propia(p).Posicion(), 1);
    EXPECT_EQ(p->ResultOpn(), 0);

    AmoPrueba a;
    // $01XXX takes up six characters, so 57 prints as 000057. The pairs in the block are place and
    // value.
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nTICKET $01XXX\r\nMatrícula: $03XXXXX\r\nNeto: $20XXXXX"),
                    Bloque({{1, 57}, {3, QString::fromUtf8("1234ÑBC")}, {20, 26130}}));
    // One result for the ticket, although it makes two documents.
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(documentos.size(), 2);
    for (const QString& d : documentos) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_TRUE(d.contains(QString::fromUtf8("Almacén")));
        const QStringList texto = LineasPdf(d);
        const qsizetype t = LineaCon(texto, QStringLiteral("TICKET 000057"));
        ASSERT_GE(t, 0) << texto.join('|').toStdString();
        // value() gives an empty string past the end, so a document that is too short fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(texto.value(t + 1), QString::fromUtf8("Matrícula: 1234ÑBC"));
        EXPECT_EQ(texto.value(t + 2), QStringLiteral("Neto:   26,130"));
    }
    p.reset();
    reserva->LiberarImpresora(Variant(QString::fromUtf8("Almacén")));
}

TEST_F(SalidasTest, SystemPrinterEndsLinesByTheAdvance) {
    auto p = reserva->ObtenerImpresora(Variant(QStringLiteral("Oficina")));
    AmoPrueba a;
    // The advance decides how many line ends follow: none for LF000, three for LF030 and one for
    // LF015. CD, with no advance given, gets one.
    p->InicioTicket(&a, Mascara("AB:LF000\r\nCD\r\nEF:LF030\r\nGH:LF015\r\nIJ"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(documentos.size(), 1);
    const QStringList texto = LineasPdf(documentos.first());
    const qsizetype ab = LineaCon(texto, QStringLiteral("AB"));
    ASSERT_GE(ab, 0) << texto.join('|').toStdString();
    // no line end after AB: CD follows on the same printed line
    EXPECT_EQ(texto[ab], QStringLiteral("ABCD"));
    EXPECT_EQ(LineaCon(texto, QStringLiteral("EF")), ab + 1);
    // Three line ends after EF leave two empty lines, so GH is three lines further down.
    EXPECT_EQ(LineaCon(texto, QStringLiteral("GH")), ab + 4);
    EXPECT_EQ(LineaCon(texto, QStringLiteral("IJ")), ab + 5);
}

// Three different causes, one after another on the same printer object, give the same answer, 14.
TEST_F(SalidasTest, SystemPrinterThatCannotPrintAnswersNotAvailable) {
    auto p = reserva->ObtenerImpresora(Variant(QString::fromUtf8("Almacén")));
    AmoPrueba a;
    // a Word mask whose document is not there
    p->InicioTicket(&a, Mascara("<WORD=C:\\tickets\\entrada.doc>\r\n$01XXX"), Bloque({{1, 5}}));
    // the printer left the system's list
    sistema.removeLast();
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    // a document that cannot begin
    sistema << QString::fromUtf8("Almacén");
    // The folder does not exist, so the PDF file cannot be created and painting cannot begin.
    carpetaDocumentos = carpeta.file(QStringLiteral("no/existe"));
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    EXPECT_EQ(a.resultados, (QList<int16_t>{14, 14, 14}));
    EXPECT_LE(documentos.size(), 1);
    for (const QString& d : documentos) EXPECT_FALSE(QFile::exists(d));

    sistema.clear();
    // The opening result follows the present list rather than the one at the time the printer was
    // obtained: it changes to 14 as soon as the list is empty.
    EXPECT_EQ(p->ResultOpn(), 14);
    p.reset();
}

TEST_F(SalidasTest, SystemPrinterWithNoCopiesAskedPrintsOne) {
    auto p = reserva->ObtenerImpresora(Variant(QStringLiteral("Oficina")));
    AmoPrueba a;
    // Same rule as on the parallel port: zero copies count as one.
    p->InicioTicket(&a, Mascara("<COPIAS=0>\r\nUNA"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(documentos.size(), 1);
    EXPECT_GE(LineaCon(LineasPdf(documentos.first()), QStringLiteral("UNA")), 0);
}

TEST_F(SalidasTest, TicketFontTakesWhatThePrinterAccepts) {
    QPrinter doc(QPrinter::HighResolution);
    doc.setOutputFormat(QPrinter::PdfFormat);
    doc.setOutputFileName(carpeta.file(QStringLiteral("fuente.pdf")));
    // The painter has to be active on the printer, because the font is resolved for the device it
    // paints on.
    QPainter pintor(&doc);

    General().FontLPT = QStringLiteral("DejaVu Sans Mono");
    General().FontLPTTam = 14;
    General().FontLPTNegrita = true;
    EXPECT_TRUE(impresora::AplicarFuente(pintor));
    // fontInfo() describes the font really in use, while font() would only repeat what was asked
    // for.
    EXPECT_EQ(pintor.fontInfo().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(pintor.fontInfo().pointSize(), 14);
    EXPECT_TRUE(pintor.fontInfo().bold());

    // a family the system does not have is refused: a fixed-pitch font stands in, and the size
    // and style still apply
    General().FontLPT = QStringLiteral("Nowhere Sans");
    General().FontLPTTam = 20;
    General().FontLPTNegrita = false;
    EXPECT_FALSE(impresora::AplicarFuente(pintor));
    EXPECT_TRUE(pintor.fontInfo().fixedPitch()) << pintor.fontInfo().family().toStdString();
    EXPECT_EQ(pintor.fontInfo().pointSize(), 20);
    // The bold set for the first font must not linger when the setting is turned off.
    EXPECT_FALSE(pintor.fontInfo().bold());
    pintor.end();
}

// Courier New is a Windows font: on this station its metric twin prints the ticket, so every
// character takes 0.6 of the size and the columns stay where the mask put them.
TEST_F(SalidasTest, TicketInCourierNewKeepsItsColumnsWithoutTheFont) {
    General().FontLPT = QStringLiteral("Courier New");
    General().FontLPTTam = 12;
    auto p = reserva->ObtenerImpresora(Variant(QStringLiteral("Oficina")));
    AmoPrueba a;
    // Narrow and wide letters in equal numbers: in a proportional font the three rows would differ
    // in width and the numbers would not line up.
    p->InicioTicket(&a, Mascara("iiiiiiiiii 1\r\nWWWWWWWWWW 22\r\n.......... 333"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    ASSERT_EQ(documentos.size(), 1);
    EXPECT_TRUE(FuentesPdf(documentos.first()).contains(QStringLiteral("LiberationMono")))
        << FuentesPdf(documentos.first()).join(' ').toStdString();
    const QList<PalabraPdf> palabras = PalabrasPdf(documentos.first());
    ASSERT_EQ(palabras.size(), 6);
    // In points: 0.6 x 12 = 7.2 for each character, so a ten-letter word is 72 wide and the
    // numbers start 79.2 from the left edge of the letters.
    const double avance = 0.6 * 12;
    // Two words to a line: even indexes are the letters, odd ones the numbers. i % 2 picks the
    // word of the first line in the same column, so "22" (index 3) is compared with "1" (index 1).
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        const PalabraPdf& w = palabras[i];
        SCOPED_TRACE(w.texto.toStdString());
        EXPECT_NEAR(w.xMax - w.xMin, avance * w.texto.size(), 0.05);
        // the numbers start in one column, eleven characters from the left margin
        EXPECT_NEAR(w.xMin, palabras[i % 2].xMin, 0.05);
        if (i % 2 == 1) {
            EXPECT_NEAR(w.xMin - palabras[i - 1].xMin, 11 * avance, 0.05);
        }
    }
}

// A family the station lacks, on whatever fonts it has: the ticket on the PDF printer prints in a
// fixed-pitch stand-in, in the ticket's size and style.
TEST_F(SalidasTest, TicketInAMissingFamilyPrintsFixedPitchInItsSizeAndStyle) {
    General().FontLPT = QStringLiteral("Nowhere Sans");
    General().FontLPTTam = 14;
    General().FontLPTNegrita = true;
    sistema << ImpresoraPdf();
    General().CarpetaPDF = carpeta.file(QStringLiteral("tickets"));
    auto p = reserva->ObtenerImpresora(Variant(ImpresoraPdf()));
    ASSERT_NE(p, nullptr);
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("iiiiiiiiii 1\r\nWWWWWWWWWW 22\r\n::::::::::"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    // Read from the folder itself, because the PDF printer does not go through the fixture's
    // document maker and documentos stays empty.
    const QFileInfoList ficheros = QDir(General().CarpetaPDF).entryInfoList(QDir::Files);
    ASSERT_EQ(ficheros.size(), 1);
    const QString pdf = ficheros.first().filePath();
    const QStringList fuentes = FuentesPdf(pdf);
    ASSERT_EQ(fuentes.size(), 1) << fuentes.join(' ').toStdString();
    EXPECT_TRUE(fuentes.first().contains(QStringLiteral("Bold"))) << fuentes.first().toStdString();
    const QList<PalabraPdf> palabras = PalabrasPdf(pdf);
    ASSERT_EQ(palabras.size(), 5);
    // every character takes one advance, and that advance is the one of a 14-point face (fixed-pitch
    // faces are 0.6 of their size wide, give or take a little)
    const double avance = (palabras[0].xMax - palabras[0].xMin) / 10;
    EXPECT_NEAR(avance, 0.6 * 14, 0.1);
    for (const PalabraPdf& w : palabras) {
        SCOPED_TRACE(w.texto.toStdString());
        EXPECT_NEAR(w.xMax - w.xMin, avance * w.texto.size(), 0.05);
    }
    // Ten letters and a space put the second column eleven advances to the right. Words 0 and 1
    // are the first line, 2 and 3 the second; the colons stand alone as word 4.
    EXPECT_NEAR(palabras[1].xMin - palabras[0].xMin, 11 * avance, 0.05);
    EXPECT_NEAR(palabras[3].xMin - palabras[2].xMin, 11 * avance, 0.05);
}

// A station without a print queue still has the PDF printer: each ticket is a file of its own in
// the chosen folder, named by when it printed, the platform and the weighing.
TEST_F(SalidasTest, PdfPrinterWritesEachTicketAsAFileNamedByDatePlatformAndNumber) {
    // An empty function takes the fixture's list away, so the names below do not come from
    // sistema.
    setListaImpresorasSistema({});
    ASSERT_FALSE(ImpresorasSistema().isEmpty());
    EXPECT_EQ(ImpresorasSistema().last(), ImpresoraPdf());

    sistema << ImpresoraPdf();
    const QString destino = carpeta.file(QStringLiteral("tickets"));
    const QString carpetaAnterior = General().CarpetaPDF;
    General().CarpetaPDF = destino;
    auto p = reserva->ObtenerImpresora(Variant(ImpresoraPdf()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ResultOpn(), 0);
    AmoPrueba a;
    const QString mascara = QString::fromUtf8("Ticket $01XXX\r\nNeto   $20XXXXX");
    // Place 0 gives the platform in the file name, 3 becoming P03, and place 1 the weighing, 57
    // becoming 000057.
    p->InicioTicket(&a, mascara, Bloque({{0, 3}, {1, 57}, {20, 26130}}));
    p->InicioTicket(&a, QStringLiteral("<COPIAS=2>\r\n") + mascara, Bloque({{0, 3}, {1, 58}, {20, 100}}));
    EXPECT_EQ(a.resultados, (QList<int16_t>{0, 0}));
    EXPECT_TRUE(documentos.isEmpty()) << "the PDF printer is no queue of the system";

    const QStringList ficheros = QDir(destino).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(ficheros.size(), 3) << ficheros.join(' ').toStdString();
    // The first group is the weighing number. The second is there only for the second copy, so the
    // first copy has no suffix.
    const QRegularExpression nombre(QStringLiteral(R"(^\d{8}-\d{6}-P03-(\d{6})(-copia2)?\.pdf$)"));
    QStringList numeros;
    for (const QString& f : ficheros) {
        const auto m = nombre.match(f);
        ASSERT_TRUE(m.hasMatch()) << f.toStdString();
        numeros << m.captured(1) + m.captured(2);
        const QStringList texto = LineasPdf(QDir(destino).filePath(f));
        // Ties each file to its content: the number in the name must be the one printed on the
        // ticket.
        EXPECT_GE(LineaCon(texto, QStringLiteral("Ticket ") + m.captured(1)), 0) << texto.join('|').toStdString();
    }
    // File names begin with the time and, within one second, "-copia2" sorts before ".pdf".
    // Sorting the numbers makes the comparison independent of both.
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"000057", "000058", "000058-copia2"}));
    p.reset();
    reserva->LiberarImpresora(Variant(ImpresoraPdf()));
    General().CarpetaPDF = carpetaAnterior;
}
