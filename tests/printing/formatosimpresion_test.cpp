/*
 * Checks the helpers behind the mask manager: listing mask files in a folder, building their
 * paths, cleaning a typed name, validating copies and composing the text of a mask that points to
 * a Word document. The helpers are called directly with literal input and share no state. Two
 * tests need setting up: the listing works on a temporary folder, and the delete question needs
 * the base texts loaded first.
 */
#include "printing/formatosimpresion.h"
#include "startup/catalogotextos.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace FormatosImpresion;

TEST(FormatosImpresion, MasksAreListedWhateverTheirLetterCase) {
    TempFolder d;
    // Only the first two names and A.B.MSK qualify: MSK has no dot before it, and x.MSK.bak ends
    // in another extension.
    for (const char* f : {"ENTRADA.MSK", "salida.msk", "notas.txt", "A.B.MSK", "MSK", "x.MSK.bak"})
        d.write(QString::fromLatin1(f), "A");
    // A folder whose own name ends in .MSK is not a mask, and the file inside it is not listed
    // either, so the search stays on one level.
    d.write(QStringLiteral("carpeta.MSK/dentro.MSK"), "A");
    EXPECT_EQ(ListaMascaras(d.path()), (QStringList{QStringLiteral("A.B.MSK"), QStringLiteral("ENTRADA.MSK"),
                                                    QStringLiteral("salida.msk")}));
    EXPECT_TRUE(ListaMascaras(d.file(QStringLiteral("no-existe"))).isEmpty());
}

TEST(FormatosImpresion, AMaskKeepsItsOwnName) {
    EXPECT_EQ(RutaSeleccionada(QStringLiteral("/m"), QStringLiteral("A.B.MSK")),
              QStringLiteral("/m/A.B.MSK"));
    EXPECT_EQ(RutaSeleccionada(QStringLiteral("/m/"), QStringLiteral("salida.msk")),
              QStringLiteral("/m/salida.msk"));
    // A new name is typed without its extension, so .MSK is added here, while a selected file
    // keeps the exact name and case it has on disk.
    EXPECT_EQ(RutaNuevaMascara(QStringLiteral("/m"), QStringLiteral("SALIDA2")),
              QStringLiteral("/m/SALIDA2.MSK"));
}

TEST(FormatosImpresion, DeleteQuestion) {
    Literal::CargarTextosBase();
    EXPECT_EQ(PreguntaBorrar(QStringLiteral("ENTRADA.MSK")),
              QString::fromUtf8("Borrar fichero 'ENTRADA.MSK' ¿SEGURO?"));
}

TEST(FormatosImpresion, TheNameLosesItsDotAndTheCaretStays) {
    struct Caso {
        const char* texto;
        int cursor;
        const char* queda;
        int cursorQueda;
    } casos[] = {
        {"SAL.", 4, "SAL", 3},       // typed at the end
        {"SAL.IDA", 4, "SALIDA", 3}, // typed in the middle: the caret was after the dot
        {"SAL.IDA", 2, "SALIDA", 2}, // pasted in front of the caret
        {".SAL", 1, "SAL", 0},       {"SALIDA", 3, "SALIDA", 3}, {"A.B.C", 2, "AB.C", 1}, // one at a time
    };
    for (const Caso& c : casos) {
        // Only the first dot goes, and the caret steps back only if that dot was before it. In
        // A.B.C with the caret at 2, the dot at index 1 goes, leaving AB.C and caret 1.
        const NombreEditado n = QuitarPunto(QString::fromLatin1(c.texto), c.cursor);
        EXPECT_EQ(n.texto, QString::fromLatin1(c.queda)) << c.texto;
        EXPECT_EQ(n.cursor, c.cursorQueda) << c.texto;
    }
}

TEST(FormatosImpresion, CopiesAreOneToNinetyNine) {
    // One or two digits with a value above zero pass, so 09 is valid but 00 is not.
    for (const char* s : {"1", "2", "09", "99"})
        EXPECT_TRUE(CopiasValidas(QString::fromLatin1(s))) << s;
    for (const char* s : {"", "0", "00", "100", "1a", " 1", "-1"})
        EXPECT_FALSE(CopiasValidas(QString::fromLatin1(s))) << s;
}

TEST(FormatosImpresion, WordMaskText) {
    const ServiciosMascara s;
    const QString peso = s.MascaraPeso();
    const QString doc = QStringLiteral("/tmp/t/salida.docx");
    // Values equal to the defaults write no tag, which leaves the document alone. Below, two
    // copies and the short year each add a tag, joined by CRLF with none at the end.
    EXPECT_EQ(TextoMascaraWord(1, "000000", peso, "dd/mm/yyyy", "hh:nn:ss", doc, s),
              "<WORD=/tmp/t/salida.docx>");
    EXPECT_EQ(TextoMascaraWord(2, "000000", peso, "dd/mm/yy", "hh:nn:ss", doc, s),
              "<COPIAS=2>\r\n<FECHAS=dd/mm/yy>\r\n<WORD=/tmp/t/salida.docx>");
    // a path in Windows-1252 comes back as it was written
    const QString acento = QString::fromUtf8("/tmp/Básculas/año.docx");
    QByteArray txt = TextoMascaraWord(1, "000000", peso, "dd/mm/yyyy", "hh:nn:ss", acento, s);
    EXPECT_EQ(txt, QByteArray("<WORD=/tmp/B\xE1sculas/a\xF1o.docx>"));
}

TEST(FormatosImpresion, DocumentPathsAMaskCanHold) {
    EXPECT_TRUE(DocumentoValido(QString::fromUtf8("/tmp/Básculas/año.docx")));
    // A > would close the WORD tag early, and the next path has characters that Windows-1252
    // cannot hold.
    EXPECT_FALSE(DocumentoValido(QStringLiteral("/tmp/a>b.docx")));
    EXPECT_FALSE(DocumentoValido(QString::fromUtf8("/tmp/日本.docx")));
    EXPECT_FALSE(DocumentoValido(QString()));
    EXPECT_TRUE(EsDocumentoAntiguo(QStringLiteral("/x/Viejo.DOC")));
    EXPECT_FALSE(EsDocumentoAntiguo(QStringLiteral("/x/nuevo.docx")));
    EXPECT_EQ(RutaDocx(QStringLiteral("/x/y/Viejo.DOC")), QStringLiteral("/x/y/Viejo.docx"));
}
