// Filling the field tokens of a part's XML: tokens split over runs, values that look like markup
// or like tokens, line breaks in a value, and parts that must come out untouched.
#include "compat/word/rellenoxml.h"
#include "support/docxprueba.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using docxprueba::Cuerpo;
using docxprueba::LeerParrafos;
using docxprueba::Tramo;

namespace {

// The index in the list is the field code: Valores({{7, x}}) gives kCodigosCampo entries with x at
// position 7 and empty strings elsewhere. A code at or beyond kCodigosCampo would index past the
// end.
QStringList Valores(std::initializer_list<std::pair<int, QString>> v) {
    QStringList out(word::kCodigosCampo);
    for (const auto& [codigo, valor] : v)
        out[codigo] = valor;
    return out;
}

// For fills that must succeed. The flag starts false, so RellenarXml has to set it, and a failure
// is recorded without stopping the caller, which goes on with whatever bytes came back.
QByteArray Rellenar(const QByteArray& xml, const QStringList& valores) {
    bool correcto = false;
    const QByteArray out = word::RellenarXml(xml, valores, nullptr, &correcto);
    EXPECT_TRUE(correcto);
    return out;
}

// Gives one string per paragraph, the texts of its runs joined, so a test can compare content
// without caring how the runs were cut. On a read error the XML itself is printed.
QStringList Textos(const QByteArray& xml) {
    bool ok = false;
    QStringList out;
    for (const auto& p : LeerParrafos(xml, &ok))
        out << p.texto();
    EXPECT_TRUE(ok) << xml.toStdString();
    return out;
}

const QString kNombre = QString::fromUtf8("TRANSPORTES PEÑA");

} // namespace

TEST(RellenoXml, TokenInEveryPlaceEvenSplitOverRunsTakesTheFirstRunsFormatting) {
    const QByteArray xml =
        Cuerpo("<w:p><w:r><w:t>Cliente: $07</w:t></w:r></w:p>"
               "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>A $0</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
               "<w:r><w:rPr><w:i/></w:rPr><w:t>7 fin</w:t></w:r></w:p>"
               "<w:p><w:r><w:t xml:space=\"preserve\">$07 y $07</w:t></w:r></w:p>");
    // In the second paragraph the token is cut in two: "$0" ends the bold run and "7 fin" opens
    // the italic one, with a proofErr element between them that must not break the match.
    const QByteArray out = Rellenar(xml, Valores({{7, kNombre}}));
    bool ok = false;
    const auto parrafos = LeerParrafos(out, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(parrafos.size(), 3);
    EXPECT_EQ(parrafos[0].texto(), QStringLiteral("Cliente: ") + kNombre);
    // the value sits in the bold run that held "$"; the italic one keeps only its own text
    EXPECT_EQ(parrafos[1].runs,
              (QList<Tramo>{{QStringLiteral("A ") + kNombre, true}, {QStringLiteral(" fin"), false}}));
    // The run that gave up its "7" stays in place with its own properties.
    EXPECT_TRUE(out.contains("<w:i/>"));
    EXPECT_EQ(parrafos[2].texto(), kNombre + QStringLiteral(" y ") + kNombre);
}

TEST(RellenoXml, WhatIsNoTokenStaysAsWritten) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // In "$$07$" the first "$" has no digit after it and stays, "$07" becomes N, and the last "$"
    // has nothing behind it: "$N$". "$00$93" shows that two tokens may touch, and the space in "$0
    // 7" keeps it from being one.
    const Caso casos[] = {
        {"$99 $94", "$99 $94"}, // beyond the last code
        {"$7 $7", "$7 $7"},     // one digit
        {"$$07$", "$N$"},       // the second "$" starts the token
        {"$00$93", "CERO93"},   {"$0 7", "$0 7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QByteArray xml = Cuerpo("<w:p><w:r><w:t>" + QByteArray(c.texto) + "</w:t></w:r></w:p>");
        EXPECT_EQ(Textos(Rellenar(xml, Valores({{0, QStringLiteral("CERO")},
                                                {7, QStringLiteral("N")},
                                                {93, QStringLiteral("93")}}))),
                  QStringList{QString::fromUtf8(c.esperado)});
    }
}

TEST(RellenoXml, PartWithoutTokensComesBackByteForByte) {
    // Three near misses: "$9X" lacks its second digit, the "$07" sits in an XML comment, and "$0"
    // and "7" are parted by a tab, which counts as text between them.
    const QByteArray xml =
        Cuerpo("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Pesada &amp; $9X</w:t></w:r>"
               "<!-- $07 in a comment --><w:r><w:tab/><w:t>$0</w:t></w:r><w:r><w:tab/>"
               "<w:t>7</w:t></w:r></w:p>");
    // Starts true so that the call has to clear it; a flag left alone would fail the test.
    bool cambiado = true;
    bool correcto = false;
    EXPECT_EQ(word::RellenarXml(xml, Valores({{7, kNombre}}), &cambiado, &correcto), xml);
    EXPECT_FALSE(cambiado);
    EXPECT_TRUE(correcto);
}

TEST(RellenoXml, LineBreakInAValueEndsTheParagraphWithItsProperties) {
    const QByteArray xml = Cuerpo(
        "<w:p><w:pPr><w:pStyle w:val=\"Direccion\"/><w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr></w:pPr>"
        "<w:hyperlink r:id=\"rId9\"><w:r><w:rPr><w:b/></w:rPr><w:t>Dir: $28.</w:t></w:r></w:hyperlink>"
        "<w:r><w:t>Fin</w:t></w:r></w:p>");
    // "\r\n" has to count as one break: taken as two it would give three paragraphs, with an empty
    // one in the middle.
    const QByteArray out = Rellenar(xml, Valores({{28, QStringLiteral("CALLE MAYOR 1\r\n28001 MADRID")}}));
    bool ok = false;
    const auto parrafos = LeerParrafos(out, &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    ASSERT_EQ(parrafos.size(), 2);
    EXPECT_EQ(parrafos[0].texto(), QStringLiteral("Dir: CALLE MAYOR 1"));
    // What followed the token moves to the new paragraph: the "." from the same run, then the
    // "Fin" run that stood outside the hyperlink.
    EXPECT_EQ(parrafos[1].texto(), QStringLiteral("28001 MADRID.Fin"));
    for (const auto& p : parrafos)
        EXPECT_EQ(p.estilo, QStringLiteral("Direccion"));
    // The second half keeps the bold of the run that held the token.
    EXPECT_TRUE(parrafos[1].runs.first().negrita);
    // The break falls inside the hyperlink, so the link is closed with the first paragraph and
    // opened again, with the same id, in the second.
    EXPECT_EQ(out.count("<w:hyperlink r:id=\"rId9\">"), 2);
    // the section break is not repeated
    EXPECT_EQ(out.count("<w:sectPr>"), 1);
}

TEST(RellenoXml, ValuesArePrintedAsWrittenAndKeepTheirBlanks) {
    const QByteArray xml = Cuerpo("<w:p><w:r><w:t>[$07][$20]</w:t></w:r></w:p>");
    // The value contains "$20", which has a value of its own here; filling the result a second
    // time would replace it. The characters 0x01 and 0xFFFF are not allowed in XML 1.0 and are
    // dropped, while the two blanks at the end stay.
    const QString raro =
        QStringLiteral("X $20 & <Y> \"z\"") + QChar(0x01) + QChar(0xFFFF) + QStringLiteral("  ");
    const QByteArray out = Rellenar(xml, Valores({{7, raro}, {20, QStringLiteral("  26,130")}}));
    EXPECT_EQ(Textos(out), QStringList{QStringLiteral("[X $20 & <Y> \"z\"  ][  26,130]")});
    // Without this attribute a word processor may strip the blanks at the ends of the text.
    EXPECT_TRUE(out.contains("xml:space=\"preserve\""));
}

TEST(RellenoXml, OnlyTheTextOfTouchedRunsChanges) {
    const QByteArray completo = Cuerpo("<w:p w14:paraId=\"1\" xmlns:w14=\"x\"><w:r><w:t>Hola </w:t></w:r>"
                                       "<w:r><w:t>$01</w:t></w:r></w:p>");
    const QByteArray out = Rellenar(completo, Valores({{1, QStringLiteral("000057")}}));
    // Up to the text element that holds the token the bytes must be identical, even "Hola ", whose
    // end blank has no xml:space and gets none.
    const qsizetype corte = completo.indexOf("<w:t>$01");
    EXPECT_EQ(out.left(corte), completo.left(corte));
    EXPECT_TRUE(out.contains("<w:t xml:space=\"preserve\">000057</w:t></w:r></w:p><w:sectPr/>"));
}

TEST(RellenoXml, OtherPrefixesAndTextBoxesInsideRuns) {
    // a paragraph inside a text box is a paragraph of its own, and the box breaks the outer text
    const QByteArray xml =
        "<?xml version=\"1.0\"?><x:document "
        "xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<x:body><x:p><x:r><x:t>$0</x:t></x:r><x:r><x:pict><x:txbxContent><x:p><x:r><x:t>$01</x:t></x:r></"
        "x:p>"
        "</x:txbxContent></x:pict></x:r><x:r><x:t>1</x:t></x:r></x:p></x:body></x:document>";
    // If the text box did not break the outer paragraph, its "$0" and "1" would join into a second
    // $01 and be filled too.
    const QByteArray out = Rellenar(xml, Valores({{1, QStringLiteral("UNO")}}));
    // The new tag takes the document's own prefix, x, not a fixed "w".
    EXPECT_TRUE(out.contains("<x:t xml:space=\"preserve\">UNO</x:t>"));
    EXPECT_TRUE(out.contains("<x:t>$0</x:t>"));
    EXPECT_TRUE(out.contains("<x:t>1</x:t>"));
}

TEST(RellenoXml, PartThatIsNotWellFormedIsRefused) {
    // An end tag that does not match, a tag cut short, and text with no root element. The result
    // is empty, so a half-filled part cannot be taken for a good one.
    for (const QByteArray& malo :
         {QByteArray("<w:document><w:p><w:t>$07</w:p>"), QByteArray("<w:p"), QByteArray("texto suelto")}) {
        bool correcto = true;
        EXPECT_TRUE(word::RellenarXml(malo, Valores({{7, kNombre}}), nullptr, &correcto).isEmpty());
        EXPECT_FALSE(correcto);
    }
}
