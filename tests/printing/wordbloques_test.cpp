// Blocks of Word documents: cut from one document, pasted into another with their tokens
// filled, and the result saved under a new name.
#include "compat/word/paquetedocx.h"
#include "printing/wordmerge.h"
#include "startup/programa.h"
#include "support/docxprueba.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using docxprueba::Parrafo;
using docxprueba::Tramo;

// Gives each test a program folder of its own with two documents. origen.docx has a block between
// the paragraphs @@INICIO and @@FIN, with the tokens @07 and @20 inside; destino.docx has a single
// paragraph. Relative document names resolve against that folder.
class WordBloquesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is a setting shared by the whole process, so the old one is kept
        // before it is replaced and put back in TearDown, while the temporary folder still exists.
        anterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
        // The block carries a paragraph style, a bold run and a paragraph of two runs with
        // different formatting, so a paste that kept just the text would be noticed.
        ASSERT_TRUE(docxprueba::EscribirDocx(
            carpeta.file(QStringLiteral("origen.docx")),
            docxprueba::Cuerpo("<w:p><w:r><w:t>Cabecera</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>@@INICIO</w:t></w:r></w:p>"
                               "<w:p><w:pPr><w:pStyle w:val=\"Titulo\"/></w:pPr>"
                               "<w:r><w:rPr><w:b/></w:rPr><w:t>Cliente @07</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t xml:space=\"preserve\">Neto </w:t></w:r>"
                               "<w:r><w:rPr><w:b/></w:rPr><w:t>@20</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>@@FIN</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Pie</w:t></w:r></w:p>")));
        ASSERT_TRUE(docxprueba::EscribirDocx(carpeta.file(QStringLiteral("destino.docx")),
                                             docxprueba::Cuerpo("<w:p><w:r><w:t>Otro</w:t></w:r></w:p>")));
    }
    void TearDown() override { setCarpetaPrograma(anterior); }

    static QList<Parrafo> parrafos(const QString& docx) {
        bool ok = false;
        const QList<Parrafo> p =
            docxprueba::LeerParrafos(word::LeerEntrada(docx, QStringLiteral("word/document.xml")), &ok);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(ok) << docx.toStdString();
        return p;
    }
    static QStringList textos(const QString& docx) {
        QStringList t;
        for (const Parrafo& p : parrafos(docx))
            t << p.texto();
        return t;
    }
    // Builds by hand the kind of list that Pesada2PrintForWord returns, with codes as two-digit
    // texts. The number of copies keeps its default.
    static ListaCamposWord campos(std::initializer_list<std::pair<const char*, const char*>> l) {
        ListaCamposWord c;
        for (const auto& [codigo, valor] : l)
            c.campos.append({QString::fromUtf8(codigo), QString::fromUtf8(valor)});
        return c;
    }

    TempFolder carpeta;
    QString anterior;
};

} // namespace

TEST_F(WordBloquesTest, ABlockCutFromOneDocumentIsPastedIntoAnotherWithItsFormatting) {
    WordMerge origen;
    ASSERT_TRUE(origen.ConstruirDocumento(QStringLiteral("origen.docx"), {})) << origen.UltimoError().toStdString();
    // marker names are found whatever their case
    ASSERT_TRUE(origen.CortarBloqueDocumento(QStringLiteral("inicio"), QStringLiteral("Fin")));
    // The cut takes the two marker paragraphs along with what lies between them, and it shows in
    // the working copy that Copia() names.
    EXPECT_EQ(textos(origen.Copia()), (QStringList{"Cabecera", "Pie"}));

    WordMerge destino;
    ASSERT_TRUE(destino.ConstruirDocumento(QStringLiteral("destino.docx"), {}));
    // destino is never told about origen, so the cut block is kept outside both objects and one
    // can paste what the other cut.
    ASSERT_TRUE(destino.PegarBloqueDocumento(campos({{"07", "Áridos Pérez"}, {"20", "26.130"}})))
        << destino.UltimoError().toStdString();
    const QList<Parrafo> p = parrafos(destino.Copia());
    ASSERT_EQ(p.size(), 3) << textos(destino.Copia()).join('|').toStdString();
    EXPECT_EQ(p[0].estilo, "Titulo");
    // The value replaces the token within its run and takes on its bold. In the next paragraph the
    // two runs stay apart for the same reason.
    EXPECT_EQ(p[0].runs, (QList<Tramo>{{QString::fromUtf8("Cliente Áridos Pérez"), true}}));
    EXPECT_EQ(p[1].runs, (QList<Tramo>{{"Neto ", false}, {"26.130", true}}));
    // Nothing was cut from this document, so the block goes in before its existing paragraph.
    EXPECT_EQ(p[2].texto(), "Otro");

    // pasted again where the block was cut: the source gets it back between its paragraphs
    ASSERT_TRUE(origen.PegarBloqueDocumento(campos({{"07", "Otro cliente"}})));
    EXPECT_EQ(textos(origen.Copia()), (QStringList{"Cabecera", "Cliente Otro cliente", "Neto ", "Pie"}));
    // the documents themselves are never written
    EXPECT_EQ(textos(carpeta.file(QStringLiteral("destino.docx"))), QStringList{"Otro"});
}

TEST_F(WordBloquesTest, AMissingMarkerCutsNothing) {
    WordMerge w;
    EXPECT_FALSE(w.CortarBloqueDocumento(QStringLiteral("INICIO"), QStringLiteral("FIN"))) << "no document open";
    ASSERT_TRUE(w.ConstruirDocumento(QStringLiteral("origen.docx"), {}));
    const QStringList antes = textos(w.Copia());
    // Both markers must exist and the opening one must come first. The last pair has both names in
    // the wrong order and is refused like a missing one. The copy is compared after each attempt
    // so that a cut made halfway would show.
    for (const auto& [desde, hasta] : {std::pair{"INICIO", "OTRO"}, std::pair{"OTRO", "FIN"}, std::pair{"FIN", "INICIO"}}) {
        EXPECT_FALSE(w.CortarBloqueDocumento(QString::fromLatin1(desde), QString::fromLatin1(hasta)))
            << desde << " " << hasta;
        EXPECT_EQ(textos(w.Copia()), antes);
    }
}

TEST_F(WordBloquesTest, SavedUnderANewNameItOpensAsADocumentPackage) {
    WordMerge w;
    EXPECT_FALSE(w.GuardarDocumentoEn(carpeta.path(), QStringLiteral("nada"))) << "no document open";
    ASSERT_TRUE(w.ConstruirDocumento(QStringLiteral("destino.docx"), {}));
    // The folder has to be made beforehand, since saving does not create it, as the refusal at the
    // end of the test shows.
    QDir().mkpath(carpeta.file(QStringLiteral("salida")));
    const struct {
        const char* nombre;
        // ".docx" is added unless the name already ends in it, whatever its case. Another ending
        // counts as part of the name, so "ticket.doc" becomes "ticket.doc.docx".
        const char* fichero;
    } casos[] = {{"ticket", "ticket.docx"}, {"TICKET.DOCX", "TICKET.DOCX"}, {"ticket.doc", "ticket.doc.docx"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(w.GuardarDocumentoEn(carpeta.file(QStringLiteral("salida")), QString::fromLatin1(c.nombre)));
        const QString guardado = carpeta.file(QStringLiteral("salida/") + QString::fromLatin1(c.fichero));
        EXPECT_TRUE(word::ProblemaDocumento(guardado).isEmpty()) << word::ProblemaDocumento(guardado).toStdString();
        EXPECT_TRUE(word::Entradas(guardado).contains(QStringLiteral("[Content_Types].xml")));
        // Saving does not close the document or use it up: the same object is saved three times
        // with the same content.
        EXPECT_EQ(textos(guardado), QStringList{"Otro"});
        EXPECT_EQ(w.NombreGuardado(), QString::fromLatin1(c.fichero));
    }
    // a folder that is not there: refused, and the last place is still the one remembered
    EXPECT_FALSE(w.GuardarDocumentoEn(carpeta.file(QStringLiteral("no/hay")), QStringLiteral("x")));
    EXPECT_EQ(w.CarpetaGuardado(), carpeta.file(QStringLiteral("salida")));
}

TEST(WordDisponible, AnswersFromThePresenceOfLibreOffice) {
    const QByteArray path = qgetenv("PATH");
    TempFolder con, sin;
    QFile soffice(con.file(QStringLiteral("soffice")));
    ASSERT_TRUE(soffice.open(QIODevice::WriteOnly));
    soffice.write("#!/bin/sh\nexit 0\n");
    soffice.close();
    // Without permission to execute, the file would not count as a program in a search of PATH.
    soffice.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH is replaced, not extended, so that an soffice elsewhere in it cannot affect the result.
    // The ASSERT comes before this point, so an early return leaves PATH untouched.
    qputenv("PATH", con.path().toLocal8Bit());
    EXPECT_TRUE(WordMerge::WordDisponible());
    qputenv("PATH", sin.path().toLocal8Bit());
    EXPECT_FALSE(WordMerge::WordDisponible());
    // The environment belongs to the whole process; later tests look for programs through it too.
    qputenv("PATH", path);
}
