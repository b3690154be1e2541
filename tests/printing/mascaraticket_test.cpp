/*
 * Checks how the tags of a ticket mask become settings and how settings are written back as tags.
 * LeerCabeceraMascara takes the mask by reference: it returns the settings and leaves just the
 * body in the same buffer, so the tests look at both. ComponerCabeceraMascara goes the other way
 * and its result is fed back to the reader. LeerFicheroMascara supplies the raw mask, tags
 * included, and falls back on MascaraTicketDefecto.
 */
#include "compat/trebuc/codec1252.h"
#include "printing/mascaraticket.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {
QByteArray Cp(const char* utf8) { return trebuc::Cp1252::encode(QString::fromUtf8(utf8)); }
} // namespace

// A tag is recognised on any line and in any case, and text after its '>' goes with it. A tag that
// fails its check stays in the body as plain text and the default holds, as with the blank in
// "<COPIAS=3 >". A repeated tag overrides the earlier one: 1, then 05, gives 5. Empty lines vanish
// from the body, but a line holding one blank is kept.
TEST(CabeceraMascara, SettingsAndBody) {
    struct Case {
        const char* mascara;
        int copias;
        const char* fechas;
        const char* horas;
        const char* codigos;
        const char* pesos;
        const char* cuerpo;
    } cases[] = {
        {"<copias=2>\r\nA", 2, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,###,##0", "A"},
        {"<COPIAS=3 >\r\nA", 1, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,###,##0", "<COPIAS=3 >\r\nA"},
        {"<COPIAS=123>\r\nA", 1, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,###,##0", "<COPIAS=123>\r\nA"},
        {"<FECHAS=dd/mm/yy>xyz\r\nA", 1, "dd/mm/yy", "hh:nn:ss", "000000", "#,###,##0", "A"},
        {"A\r\n<horas=hh:nn>\r\nB\r\n<CODIGOS=0000>", 1, "dd/mm/yyyy", "hh:nn", "0000", "#,###,##0", "A\r\nB"},
        {"<Pesos=#,##0.0>\r\n<COPIAS=1>\r\n<COPIAS=05>", 5, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,##0.0", ""},
        {"\r\nA\r\n\r\n \r\nB\r\n", 1, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,###,##0", "A\r\n \r\nB"},
        {"<CODIGOS=0000\r\nX", 1, "dd/mm/yyyy", "hh:nn:ss", "000000", "#,###,##0", "<CODIGOS=0000\r\nX"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, because the call cuts the header out of the buffer it is
        // given.
        QByteArray m(c.mascara);
        const AjustesMascara a = LeerCabeceraMascara(m);
        EXPECT_EQ(a.copias, c.copias) << c.mascara;
        EXPECT_EQ(a.fechas, c.fechas) << c.mascara;
        EXPECT_EQ(a.horas, c.horas) << c.mascara;
        EXPECT_EQ(a.codigos, c.codigos) << c.mascara;
        EXPECT_EQ(a.pesos, c.pesos) << c.mascara;
        EXPECT_FALSE(a.word) << c.mascara;
        EXPECT_EQ(m, QByteArray(c.cuerpo)) << c.mascara;
    }
}

TEST(CabeceraMascara, WeightFormatFollowsTheDecimals) {
    ServiciosMascara s;
    // The default weight format is built from this number: 2 gives "#,###,##0.00". The composer
    // compares with that same default, so here it is the plain "#,###,##0" that has to be written
    // as a tag.
    s.DecimalesPeso = 2;
    QByteArray m("A");
    EXPECT_EQ(LeerCabeceraMascara(m, s).pesos, "#,###,##0.00");
    EXPECT_EQ(ComponerCabeceraMascara(1, "000000", "#,###,##0.00", "dd/mm/yyyy", "hh:nn:ss", s), QByteArray());
    EXPECT_EQ(ComponerCabeceraMascara(1, "000000", "#,###,##0", "dd/mm/yyyy", "hh:nn:ss", s), "<PESOS=#,###,##0>");
}

TEST(CabeceraMascara, WordMaskLeavesTheDocumentPath) {
    QByteArray m("<COPIAS=2>\r\n<WORD=C:\\Mascaras\\Ticket.doc>\r\nbody is ignored");
    const AjustesMascara a = LeerCabeceraMascara(m);
    EXPECT_TRUE(a.word);
    EXPECT_EQ(a.copias, 2);
    // For a Word mask the buffer ends up holding the document path instead of a body. The COPIAS
    // tag before it still counts.
    EXPECT_EQ(m, "C:\\Mascaras\\Ticket.doc");

    // Blanks before the tag and earlier lines do not matter here, but the tag must be in capitals.
    EXPECT_TRUE(EsMascaraWord("x\r\n  <WORD=a.doc>"));
    EXPECT_FALSE(EsMascaraWord("<word=a.doc>"));
    EXPECT_FALSE(EsMascaraWord(MascaraTicketDefecto()));
}

TEST(CabeceraMascara, ComposeWritesOnlyWhatDiffersInOrder) {
    EXPECT_EQ(ComponerCabeceraMascara(1, "000000", "#,###,##0", "dd/mm/yyyy", "hh:nn:ss"), QByteArray());
    // Zero copies is treated like one: no tag is written.
    EXPECT_EQ(ComponerCabeceraMascara(0, "000000", "#,###,##0", "dd/mm/yyyy", "hh:nn:ss"), QByteArray());
    EXPECT_EQ(ComponerCabeceraMascara(2, "000000", "#,###,##0", "dd/mm/yyyy", "hh:nn:ss"), "<COPIAS=2>");
    const QByteArray todo = ComponerCabeceraMascara(12, "0000", "#,##0.0", "dd/mm/yy", QString::fromUtf8("hh\\ºnn"));
    EXPECT_EQ(todo, Cp("<COPIAS=12>\r\n<CODIGOS=0000>\r\n<PESOS=#,##0.0>\r\n<FECHAS=dd/mm/yy>\r\n<HORAS=hh\\ºnn>"));

    // The composed header has no final line break, so the caller must add one. Without it BODY
    // would follow the '>' of the last tag and be dropped with that line.
    QByteArray m = todo + "\r\nBODY";
    const AjustesMascara a = LeerCabeceraMascara(m);
    EXPECT_EQ(a.copias, 12);
    EXPECT_EQ(a.codigos, "0000");
    EXPECT_EQ(a.pesos, "#,##0.0");
    EXPECT_EQ(a.fechas, "dd/mm/yy");
    EXPECT_EQ(a.horas, QString::fromUtf8("hh\\ºnn"));
    EXPECT_EQ(m, "BODY");
}

TEST(CabeceraMascara, BuiltInMask) {
    const QByteArray m = MascaraTicketDefecto();
    EXPECT_TRUE(m.startsWith("\r\nP:$00  N:$01XXX     $02XXXXXXX\r\n"));
    EXPECT_TRUE(m.endsWith("Eur/Kg:$22XXXXX     Imp.(Eur):$24XXXXX\r\n \r\n"));
    // 24 lines end in CRLF. The reader drops the empty first one and keeps the last, which holds a
    // blank, hence 23 lines below.
    EXPECT_EQ(m.count("\r\n"), 24);
    EXPECT_TRUE(m.contains(Cp("\r\nMatrícula: $03XXXXXX\r\n")));
    QByteArray cuerpo = m;
    const AjustesMascara a = LeerCabeceraMascara(cuerpo);
    EXPECT_EQ(a.copias, 1);
    EXPECT_EQ(cuerpo.count("\r\n") + 1, 23);
}

TEST(CabeceraMascara, MaskFileOrBuiltIn) {
    TempFolder f;
    f.write("ENTRADA.MSK", "<COPIAS=2>\r\nIN $01\r\n");
    f.write("salida.msk", "OUT $01\r\n");
    EXPECT_EQ(LeerFicheroMascara(f.path(), "ENTRADA"), "<COPIAS=2>\r\nIN $01\r\n");
    // The file name is matched whatever its case, and ".msk" is added to the name given.
    EXPECT_EQ(LeerFicheroMascara(f.path(), "Salida"), "OUT $01\r\n");
    EXPECT_EQ(LeerFicheroMascara(f.path(), "MISSING"), MascaraTicketDefecto());
    EXPECT_EQ(LeerFicheroMascara(f.path() + "/nowhere", "ENTRADA"), MascaraTicketDefecto());
}
