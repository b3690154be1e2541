/*
 * Checks how mask text is cut into field tokens, literal pieces, line advances, lines and header
 * tags. Where a function takes a Dialecto, the printer and editor readings can differ on the same
 * text, so the cases name the one they use. Positions are offsets into the text passed in, and the
 * pieces must join back into exactly that text.
 */
#include "printing/tokenizadormascara.h"

#include <gtest/gtest.h>

using namespace TokenizadorMascara;

namespace {
QString Dialect(Dialecto d) { return d == Dialecto::Impresora ? "printer" : "editor"; }
} // namespace

// Each expected field is code, start and length. The printer needs two digits after '$'. The
// editor reads the next two characters as a number and accepts a blank among them, so "$7 AB" is
// field 7 with length 5, since the blank belongs to the number and does not end the slot. When a
// '$' starts no field, the search goes on right after it: "$$05" gives field 5 at 1.
TEST(TokenizadorMascara, FieldTokens) {
    struct Case {
        const char* texto;
        Dialecto d;
        QList<Campo> campos;
    } cases[] = {
        {"P:$00  N:$01XXX     $02XXXXXXX", Dialecto::Impresora, {{0, 2, 3}, {1, 9, 6}, {2, 20, 10}}},
        {"P:$00  N:$01XXX     $02XXXXXXX", Dialecto::Editor, {{0, 2, 3}, {1, 9, 6}, {2, 20, 10}}},
        {"$07XXXXXXXX", Dialecto::Impresora, {{7, 0, 11}}},
        {"$17XXXXX:LF020", Dialecto::Impresora, {{17, 0, 8}}},
        {"TOTAL $17XXX:XX", Dialecto::Editor, {{17, 6, 9}}},
        {"$07XX$08 $09XX\r\nX", Dialecto::Impresora, {{7, 0, 5}, {8, 5, 3}, {9, 9, 5}}},
        {"$99XX $9 $A1 $0", Dialecto::Impresora, {}},
        {"$7 AB", Dialecto::Impresora, {}},
        {"$7 AB", Dialecto::Editor, {{7, 0, 5}}},
        {"$01", Dialecto::Editor, {{1, 0, 3}}},
        {"$01XX AB", Dialecto::Editor, {{1, 0, 5}}},
        {"xx$5", Dialecto::Editor, {{5, 2, 2}}},
        {"$ 5X", Dialecto::Editor, {{5, 0, 4}}},
        {"$-1X $94 $1$2", Dialecto::Editor, {{2, 11, 2}}},
        {"$$05", Dialecto::Impresora, {{5, 1, 3}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Campos(c.texto, c.d), c.campos) << c.texto << " " << Dialect(c.d).toStdString();
}

TEST(TokenizadorMascara, PiecesCoverTheWholeText) {
    const QByteArray texto("A $07XX:LF$99 $00");
    const QList<Trozo> trozos = Trozos(texto, Dialecto::Impresora);
    QByteArray junto;
    for (const Trozo& t : trozos) {
        // Each piece must sit at the offset it reports, so a caller can go from a piece back to
        // the mask.
        EXPECT_EQ(texto.mid(t.inicio, t.texto.size()), t.texto);
        junto += t.texto;
    }
    EXPECT_EQ(junto, texto);
    // The pieces are "A ", "$07XX", ":LF$99 " and "$00". The token with the unknown code 99 stays
    // inside the literal piece instead of forming one of its own.
    ASSERT_EQ(trozos.size(), 4);
    EXPECT_EQ(trozos[1].codigo, 7);
    EXPECT_EQ(trozos[2].texto, ":LF$99 ");
    EXPECT_EQ(trozos[3].codigo, 0);
}

// The first ":LF" in capitals counts; without one the position is -1 and the advance 10. With no
// digits after it the advance is 0, not 10. The printer reads the whole number and stops at 32767,
// while the editor takes at most three digits: 1234 gives 123.
TEST(TokenizadorMascara, LineAdvance) {
    struct Case {
        const char* linea;
        Dialecto d;
        int posicion;
        int avance;
    } cases[] = {
        {"ABC", Dialecto::Impresora, -1, 10},
        {"TOTAL:LF", Dialecto::Impresora, 5, 0},
        {"X:LF020", Dialecto::Impresora, 1, 20},
        {"X:LF005 tail", Dialecto::Impresora, 1, 5},
        {"X:LF020:LF030", Dialecto::Impresora, 1, 20},
        {"X:lf020", Dialecto::Impresora, -1, 10},
        {"X:LF1234", Dialecto::Impresora, 1, 1234},
        {"X:LF99999999999", Dialecto::Impresora, 1, 32767},
        {"$02XX:LF030", Dialecto::Editor, 5, 30},
        {":LF1234", Dialecto::Editor, 0, 123},
        {":LF", Dialecto::Editor, 0, 0},
        {":LF5", Dialecto::Editor, 0, 5},
    };
    for (const auto& c : cases) {
        const Avance a = LeerAvance(c.linea, c.d);
        EXPECT_EQ(a.posicion, c.posicion) << c.linea;
        EXPECT_EQ(a.avance, c.avance) << c.linea;
    }
}

// Just the CR LF pair ends a line; a lone CR or LF remains part of the text. A pair at the very
// end closes the last line and does not open another empty one.
TEST(TokenizadorMascara, LinesEndAtCrLf) {
    struct Case {
        const char* texto;
        QList<QByteArray> lineas;
    } cases[] = {
        {"A\r\nB", {"A", "B"}},
        {"A\r\n", {"A"}},
        {"\r\nA\r\n\r\n", {"", "A", ""}},
        {"", {}},
        {"A\rB\nC", {"A\rB\nC"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lineas(c.texto), c.lineas) << c.texto;
}

// The tag must start at the first character and be closed. COPIAS takes one or two digits and
// nothing else; the others take everything up to the first '>'. The value comes back as written,
// so "07" keeps its zero.
TEST(TokenizadorMascara, HeaderTags) {
    struct Case {
        const char* linea;
        Etiqueta etiqueta;
        const char* valor;
    } cases[] = {
        {"<copias=2>", Etiqueta::Copias, "2"},
        {"<COPIAS=07>rest", Etiqueta::Copias, "07"},
        {"<COPIAS=3 >", Etiqueta::Ninguna, ""},
        {"<COPIAS=123>", Etiqueta::Ninguna, ""},
        {"<COPIAS=>", Etiqueta::Ninguna, ""},
        {"<COPIAS=x>", Etiqueta::Ninguna, ""},
        {"<FECHAS=dd/mm/yy>xyz>", Etiqueta::Fechas, "dd/mm/yy"},
        {"<Horas=HH:nn>", Etiqueta::Horas, "HH:nn"},
        {"<CODIGOS=0000>", Etiqueta::Codigos, "0000"},
        {"<PESOS=#,##0.0 \"kg\">", Etiqueta::Pesos, "#,##0.0 \"kg\""},
        {"<WORD=C:\\m\\t.doc>", Etiqueta::Word, "C:\\m\\t.doc"},
        {"<PESOS=#,##0", Etiqueta::Ninguna, ""},
        {" <COPIAS=2>", Etiqueta::Ninguna, ""},
        {"<FECHA=dd>", Etiqueta::Ninguna, ""},
    };
    for (const auto& c : cases) {
        QByteArray valor;
        EXPECT_EQ(EtiquetaCabecera(c.linea, &valor), c.etiqueta) << c.linea;
        // The value is compared just when a tag was found; what the buffer holds otherwise is left
        // open.
        if (c.etiqueta != Etiqueta::Ninguna) {
            EXPECT_EQ(valor, QByteArray(c.valor)) << c.linea;
        }
    }
}
