// New Word documents for the mask editor: from the program's template, or from a blank one of
// our own when the template is not there.
#include "compat/word/conversion.h"
#include "compat/word/paquetedocx.h"
#include "printing/wordmerge.h"
#include "startup/programa.h"
#include "support/docxprueba.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Points the program folder at an empty temporary one, so each test decides which templates exist
// there. The previous folder is put back afterwards, because the setting is shared by the process.
class NuevoDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
    }
    void TearDown() override { setCarpetaPrograma(anterior); }
    // Reads the part of the package that declares the type of each of its parts. That is where a
    // template and a document differ, even when their text is the same.
    QByteArray tipos(const char* doc) const {
        return word::LeerEntrada(carpeta.file(QString::fromLatin1(doc)),
                                 QStringLiteral("[Content_Types].xml"));
    }
    // Joins the paragraphs without a separator, which is enough here because the templates have
    // one paragraph each.
    QString texto(const char* doc) const {
        QString t;
        for (const auto& p : docxprueba::LeerParrafos(word::LeerEntrada(
                 carpeta.file(QString::fromLatin1(doc)), QStringLiteral("word/document.xml"))))
            t += p.texto();
        return t;
    }

    TempFolder carpeta;
    QString anterior;
};

// Part of the content type that marks the main part of an ordinary document; in a template that
// type has "template" in place of "document".
const char* const kDocumento = "wordprocessingml.document.main+xml";

} // namespace

TEST_F(NuevoDocumentoTest, FromTheProgramsTemplateAsADocument) {
    // The last argument makes the file a template, which the check on BaseFmt.dotx below confirms.
    ASSERT_TRUE(docxprueba::EscribirDocx(carpeta.file(QStringLiteral("BaseFmt.dotx")),
                                         docxprueba::Cuerpo("<w:p><w:r><w:t>Membrete $01</w:t></w:r></w:p>"),
                                         {}, true));
    WordMerge w;
    // a relative name is a file of the program folder
    ASSERT_TRUE(w.NuevoDocumento(QStringLiteral("entrada.docx"))) << w.UltimoError().toStdString();
    // A plain copy of the template would still declare itself as one. The new file must have its
    // declared type changed while the template keeps its own, so all three are checked.
    EXPECT_TRUE(tipos("entrada.docx").contains(kDocumento));
    EXPECT_FALSE(tipos("entrada.docx").contains("template"));
    EXPECT_EQ(texto("entrada.docx"), QStringLiteral("Membrete $01"));
    EXPECT_TRUE(tipos("BaseFmt.dotx").contains("template"));

    // Skips just the conversion: the checks above have already run and count even where
    // LibreOffice is missing.
    if (word::ProgramaLibreOffice().isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const docxprueba::CacheLibreOfficePropia cache;
    word::ResultadoConversion r;
    bool hecho = false;
    // The result arrives later through the callback, which writes to r and hecho by reference.
    // Hence the wait before r is read.
    word::Convertir(carpeta.file(QStringLiteral("entrada.docx")), QStringLiteral("pdf"), carpeta.file("pdf"),
                    [&](const word::ResultadoConversion& res) {
                        r = res;
                        hecho = true;
                    });
    ASSERT_TRUE(waitFor([&] { return hecho; }, 120000));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // The PDF keeps the base name of the document and goes into the folder given, which the test
    // has not created.
    EXPECT_EQ(r.fichero, carpeta.file(QStringLiteral("pdf/entrada.pdf")));
}

TEST_F(NuevoDocumentoTest, WithoutTheTemplateABlankOneOfOurOwn) {
    WordMerge w;
    // A full path is used as it is, outside the program folder itself. No template was written for
    // this test, so the blank document is the one used.
    const QString doc = carpeta.file(QStringLiteral("sub/nuevo.docx"));
    QDir().mkpath(carpeta.file(QStringLiteral("sub")));
    ASSERT_TRUE(w.NuevoDocumento(doc)) << w.UltimoError().toStdString();
    EXPECT_TRUE(tipos("sub/nuevo.docx").contains(kDocumento));
    EXPECT_TRUE(word::ProblemaDocumento(doc).isEmpty());
    // The listing must hold the new document alone, so no working file may be left beside it.
    EXPECT_EQ(QDir(carpeta.file(QStringLiteral("sub"))).entryList(QDir::Files),
              QStringList{QStringLiteral("nuevo.docx")});
}

// Both templates exist, with different texts, so the text of the new document tells which one was
// used: the named one goes before BaseFmt.dotx.
TEST_F(NuevoDocumentoTest, AGivenTemplateWinsAndAFailureSaysWhy) {
    ASSERT_TRUE(docxprueba::EscribirDocx(carpeta.file(QStringLiteral("BaseFmt.dotx")),
                                         docxprueba::Cuerpo("<w:p><w:r><w:t>Base</w:t></w:r></w:p>"), {},
                                         true));
    ASSERT_TRUE(docxprueba::EscribirDocx(carpeta.file(QStringLiteral("otra.dotx")),
                                         docxprueba::Cuerpo("<w:p><w:r><w:t>Otra</w:t></w:r></w:p>"), {},
                                         true));
    WordMerge w;
    ASSERT_TRUE(w.NuevoDocumento(QStringLiteral("a.docx"), QStringLiteral("otra.dotx")));
    EXPECT_EQ(texto("a.docx"), QStringLiteral("Otra"));

    // A template asked for by name has no substitute: although BaseFmt.dotx is there, the call
    // fails, names the missing file in its error and leaves no b.docx behind.
    EXPECT_FALSE(w.NuevoDocumento(QStringLiteral("b.docx"), QStringLiteral("falta.dotx")));
    EXPECT_TRUE(w.UltimoError().contains(QStringLiteral("falta.dotx"))) << w.UltimoError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(carpeta.file(QStringLiteral("b.docx"))));
}
