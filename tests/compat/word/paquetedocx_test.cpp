// Word-processing packages on disk: the filled copy of a document, new documents from a template,
// and the files that are no document.
#include "compat/word/paquetedocx.h"
#include "compat/word/rellenoxml.h"
#include "support/docxprueba.h"
#include "support/tempfolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using namespace docxprueba;

namespace {

// Fingerprint of a file, used to show that a source document was not changed. A file that can't be
// opened gives an empty array.
QByteArray Hash(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The position in the list is the number in the token: Valores(7, "ACME") supplies the text for
// $07 and leaves the other codes blank. The code must be below kCodigosCampo.
QStringList Valores(int codigo, const QString& valor) {
    QStringList out(word::kCodigosCampo);
    out[codigo] = valor;
    return out;
}

// The PNG signature followed by 3000 bytes that run 0, 138, 25 and so on up to 250. Zeros and
// bytes above 127 are among them, so any handling of the picture as text would show.
QByteArray Imagen() {
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 3000; ++i)
        b.append(static_cast<char>((i * 7919) % 251));
    return b;
}

// Gives each test its own folder and a common set of extra package entries.
class PaqueteDocx : public ::testing::Test {
protected:
    QString ruta(const char* n) const { return carpeta.file(QString::fromLatin1(n)); }
    TempFolder carpeta;
    // The header, the footer and the styles all contain $07, but only the first two may be filled.
    // The order counts, since other tests take the picture alone as mas[2].
    const Entradas mas{
        {QStringLiteral("word/header1.xml"), Cabecera("<w:p><w:r><w:t>Cab $07</w:t></w:r></w:p>")},
        {QStringLiteral("word/footer2.xml"), Cabecera("<w:p><w:r><w:t>Pie $07</w:t></w:r></w:p>", "ftr")},
        {QStringLiteral("word/media/image1.png"), Imagen()},
        {QStringLiteral("word/styles.xml"), kCabeceraW + "<w:styles " + kEspacios + ">$07</w:styles>"}};
};

} // namespace

TEST_F(PaqueteDocx, FillsBodyHeadersAndFootersAndCopiesTheRestUntouched) {
    const QString doc = ruta("ticket.DOCX.bak"); // recognised by its content, not its name
    ASSERT_TRUE(EscribirDocx(doc, Cuerpo("<w:p><w:r><w:t>Cliente $07</w:t></w:r></w:p>"), mas));
    // Taken before filling and compared afterwards, since the original must serve again for the
    // next ticket.
    const QByteArray antes = Hash(doc);
    QString error;
    ASSERT_TRUE(word::RellenarDocumento(doc, ruta("copia.docx"), Valores(7, QStringLiteral("ACME")), error))
        << error.toStdString();
    EXPECT_EQ(Hash(doc), antes);

    // The copy must list the same entries in the same order, with none added or lost.
    EXPECT_EQ(word::Entradas(ruta("copia.docx")), word::Entradas(doc));
    EXPECT_EQ(
        LeerParrafos(word::LeerEntrada(ruta("copia.docx"), QStringLiteral("word/document.xml")))[0].texto(),
        QStringLiteral("Cliente ACME"));
    EXPECT_EQ(
        LeerParrafos(word::LeerEntrada(ruta("copia.docx"), QStringLiteral("word/header1.xml")))[0].texto(),
        QStringLiteral("Cab ACME"));
    EXPECT_EQ(
        LeerParrafos(word::LeerEntrada(ruta("copia.docx"), QStringLiteral("word/footer2.xml")))[0].texto(),
        QStringLiteral("Pie ACME"));
    // the styles carry no ticket text; the picture is copied as stored
    for (const char* e : {"word/styles.xml", "word/media/image1.png", "[Content_Types].xml", "_rels/.rels"})
        EXPECT_EQ(word::LeerEntrada(ruta("copia.docx"), QString::fromLatin1(e)),
                  word::LeerEntrada(doc, QString::fromLatin1(e)))
            << e;
}

TEST_F(PaqueteDocx, DocumentWithoutTokensGivesEveryEntryUnchanged) {
    const QString doc = ruta("sin.docx");
    // Neither text is a token to fill: $7 lacks its second digit, although code 7 has a value
    // here, and $99 must stay as written.
    ASSERT_TRUE(EscribirDocx(doc, Cuerpo("<w:p><w:r><w:t>Sin campos $7 $99</w:t></w:r></w:p>"), {mas[2]}));
    QString error;
    ASSERT_TRUE(word::RellenarDocumento(doc, ruta("copia.docx"), Valores(7, QStringLiteral("ACME")), error));
    const QStringList entradas = word::Entradas(doc);
    ASSERT_EQ(word::Entradas(ruta("copia.docx")), entradas);
    // Compares the unpacked content of each entry, including the body, which is expected to come
    // through byte for byte.
    for (const QString& e : entradas)
        EXPECT_EQ(word::LeerEntrada(ruta("copia.docx"), e), word::LeerEntrada(doc, e)) << e.toStdString();
}

TEST_F(PaqueteDocx, FilesThatAreNoDocumentAreRefusedNamingThem) {
    carpeta.write(QStringLiteral("antiguo.doc"),
                  QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0'));
    // Begins like a zip file but has no zip structure behind it. The space after \x04 also ends
    // the escape, which would otherwise take in the e of "esto" as a hex digit.
    carpeta.write(QStringLiteral("roto.docx"), QByteArray("PK\x03\x04 esto no es un zip"));
    // A sound zip file that lacks word/document.xml, so the error must name that entry.
    ASSERT_TRUE(EscribirZip(ruta("otro.zip"), {{QStringLiteral("content.xml"), QByteArray("<x/>")}}));
    // a package whose body is cut short
    ASSERT_TRUE(EscribirDocx(ruta("cortado.docx"), Cuerpo("<w:p><w:r><w:t>$07</w:t></w:r>")));
    // Written whole only to be cut below.
    ASSERT_TRUE(EscribirDocx(ruta("entero.docx"), Cuerpo("<w:p/>"), mas));
    QFile entero(ruta("entero.docx"));
    ASSERT_TRUE(entero.open(QIODevice::ReadOnly));
    // A zip file keeps its directory at the end, so the first 300 bytes alone can't be opened.
    // This differs from cortado.docx, where the zip is whole and only the XML inside is broken.
    carpeta.write(QStringLiteral("truncado.docx"), entero.readAll().left(300));

    struct Caso {
        const char* fichero;
        const char* dice;
    };
    for (const Caso c : {Caso{"no-existe.docx", "no existe"}, Caso{"antiguo.doc", ".docx"},
                         Caso{"roto.docx", "no es un documento"}, Caso{"otro.zip", "word/document.xml"},
                         Caso{"truncado.docx", "no es un documento"}, Caso{"cortado.docx", "no es XML"}}) {
        SCOPED_TRACE(c.fichero);
        QString error;
        EXPECT_FALSE(word::RellenarDocumento(ruta(c.fichero), ruta("copia.docx"),
                                             Valores(7, QStringLiteral("A")), error));
        // The message must name the file at fault as well as the reason, so that the user knows
        // which document to look at.
        EXPECT_TRUE(error.contains(ruta(c.fichero))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.dice))) << error.toStdString();
        // A refused document leaves no copy behind. All cases share this target name, so one
        // leftover file would make the later cases fail too.
        EXPECT_FALSE(QFile::exists(ruta("copia.docx")));
    }
}

TEST_F(PaqueteDocx, NewDocumentFromATemplateIsADocument) {
    const QString plantilla = ruta("BaseFmt.dotx");
    // The last argument writes the package as a template, whose main content type differs from
    // that of a document.
    ASSERT_TRUE(EscribirDocx(plantilla, Cuerpo("<w:p><w:r><w:t>Membrete</w:t></w:r></w:p>"), {mas[2]}, true));
    const QByteArray antes = Hash(plantilla);
    QString error;
    ASSERT_TRUE(word::CrearDocumento(ruta("nuevo.docx"), plantilla, error)) << error.toStdString();
    EXPECT_EQ(Hash(plantilla), antes);
    const QByteArray tipos = word::LeerEntrada(ruta("nuevo.docx"), QStringLiteral("[Content_Types].xml"));
    // A template copied byte for byte would still declare itself a template, so the content type
    // has to be rewritten while the other entries stay the same.
    EXPECT_TRUE(tipos.contains("wordprocessingml.document.main+xml")) << tipos.toStdString();
    EXPECT_FALSE(tipos.contains("template"));
    for (const char* e : {"word/document.xml", "word/media/image1.png", "_rels/.rels"})
        EXPECT_EQ(word::LeerEntrada(ruta("nuevo.docx"), QString::fromLatin1(e)),
                  word::LeerEntrada(plantilla, QString::fromLatin1(e)));
    EXPECT_EQ(carpeta.path(), QFileInfo(ruta("nuevo.docx")).absolutePath());
    // Just the template and the new document, so whatever was written on the way must be gone.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST_F(PaqueteDocx, NewBlankDocumentAndFailuresThatLeaveTheOldFile) {
    QString error;
    // An empty template path asks for a blank document.
    ASSERT_TRUE(word::CrearDocumento(ruta("blanco.docx"), QString(), error)) << error.toStdString();
    // An empty text means that no problem was found, so the blank document passes the program's
    // own check.
    EXPECT_TRUE(word::ProblemaDocumento(ruta("blanco.docx")).isEmpty());
    bool ok = false;
    // The blank body holds one paragraph, and ok confirms that the XML could be parsed.
    EXPECT_EQ(
        LeerParrafos(word::LeerEntrada(ruta("blanco.docx"), QStringLiteral("word/document.xml")), &ok).size(),
        1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(word::LeerEntrada(ruta("blanco.docx"), QStringLiteral("[Content_Types].xml"))
                    .contains("wordprocessingml.document.main+xml"));

    // a template that is no document: the existing file stays as it was
    carpeta.write(QStringLiteral("existente.docx"), "contenido anterior");
    carpeta.write(QStringLiteral("mala.dotx"), "no soy un zip");
    EXPECT_FALSE(word::CrearDocumento(ruta("existente.docx"), ruta("mala.dotx"), error));
    // The template is at fault, so its path appears in the message and not that of the target.
    EXPECT_TRUE(error.contains(ruta("mala.dotx"))) << error.toStdString();
    EXPECT_EQ(carpeta.read(QStringLiteral("existente.docx")), QByteArray("contenido anterior"));
    // The target folder doesn't exist and is not created for the caller.
    EXPECT_FALSE(word::CrearDocumento(ruta("no/hay/carpeta.docx"), QString(), error));
    // blanco.docx, existente.docx and mala.dotx: the two failed calls left no partial or temporary
    // files.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 3);
}
