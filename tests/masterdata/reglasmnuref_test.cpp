/*
 * Checks the rules of a reference picker: which names a typed text lists, when the text is
 * completed and when a code is given. FilasHastaDos turns the text into a row count with the code
 * and name, and Escritura::Cambio takes those values and answers what to show. Escritura remembers
 * the previous text, so its calls have to follow the order of typing. The rest covers free entry,
 * captions and the place of the window.
 */
#include "masterdata/reglasmnuref.h"
#include "support/referenciasprueba.h"

#include <gtest/gtest.h>

using namespace ReglasMnuRef;

namespace {

class ReglasMnuRefTest : public ReferenciasPrueba {
protected:
    // The names of the list of texto, in its order.
    QStringList lista(int16_t ref, const QString& texto) {
        // ConsultaLista fills params while it builds the SQL, so both must reach OpenRecordset
        // together.
        trebuc::VariantList params;
        const QString sql = ConsultaLista(ref, texto, params);
        QStringList nombres;
        dao::Recordset rs =
            db.OpenRecordset(sql + QStringLiteral(" ORDER BY Nombre"), dao::dbOpenSnapshot, params);
        for (; !rs.Eof(); rs.MoveNext())
            nombres << rs.Value(1).toString();
        return nombres;
    }
};

// Neither the match nor the order looks at case: "ac" finds "acero" and "ACME", in that order
// because e comes before m.
TEST_F(ReglasMnuRefTest, TheListHoldsTheNamesBeginningWithTheTextInNameOrder) {
    referencia(1, 3, "beta");
    referencia(1, 1, "ACME");
    referencia(1, 2, "acero");
    referencia(1, 4, "BARRO");
    EXPECT_EQ(lista(1, ""), (QStringList{"acero", "ACME", "BARRO", "beta"}));
    EXPECT_EQ(lista(1, "ac"), (QStringList{"acero", "ACME"}));
    EXPECT_EQ(lista(1, "B"), (QStringList{"BARRO", "beta"}));
    EXPECT_TRUE(lista(1, "z").isEmpty());
}

// In a Like pattern #, *, ? and [ have a meaning of their own. Each has a neighbour here that a
// pattern would also catch: "A#" must not bring "A51 SL", nor "A?" bring "AZB".
TEST_F(ReglasMnuRefTest, EveryTypedCharacterMatchesItself) {
    // The code is derived from the name just to give each row a number between 1 and 100000.
    for (const char* n : {"A#1 SL", "A51 SL", "AB*C", "ABXC", "[CORCHETE", "O'BRIEN", "A?B", "AZB"})
        referencia(7, int32_t(qHash(QByteArray(n)) % 100000) + 1, QString::fromLatin1(n));
    struct Caso {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {"A#", {"A#1 SL"}},  {"AB*", {"AB*C"}}, {"[", {"[CORCHETE"}},
        {"O'", {"O'BRIEN"}}, {"A?", {"A?B"}},   {"o'b", {"O'BRIEN"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lista(7, QString::fromLatin1(c.texto)), c.esperado) << c.texto;
}

// Two is enough to know that the choice is still open, so three matches also count as 2. Code and
// name are checked when the result is 1.
TEST_F(ReglasMnuRefTest, CountsAtMostTwoRowsAndGivesTheOneLeft) {
    referencia(4, 12, "ACME");
    referencia(4, 13, "BETA");
    referencia(4, 14, "BETANIA");
    int32_t codigo = 0;
    QString nombre;
    EXPECT_EQ(FilasHastaDos(db, 4, "", codigo, nombre), 2);
    EXPECT_EQ(FilasHastaDos(db, 4, "bet", codigo, nombre), 2);
    EXPECT_EQ(FilasHastaDos(db, 4, "a", codigo, nombre), 1);
    EXPECT_EQ(codigo, 12);
    EXPECT_EQ(nombre, "ACME");
    EXPECT_EQ(FilasHastaDos(db, 4, "x", codigo, nombre), 0);
}

// After "a" the text becomes "ACME" with the selection from 1, three characters long. The next key
// replaces that tail, so the prefix kept is what was typed and not the completed name.
TEST(ReglasMnuRef, TypingCompletesTheOneNameLeftAndSelectsItsTail) {
    Escritura e;
    Respuesta r = e.Cambio("a", 1, 12, "ACME");
    EXPECT_TRUE(r.completar);
    EXPECT_EQ(r.texto, "ACME");
    EXPECT_EQ(r.selInicio, 1);
    EXPECT_EQ(r.selLargo, 3);
    EXPECT_EQ(r.etiqueta, "000012");
    EXPECT_EQ(e.Prefijo(), "a");
    // the operator types on over the selection
    r = e.Cambio("acm", 1, 12, "ACME");
    EXPECT_EQ(r.selInicio, 3);
    EXPECT_EQ(r.selLargo, 1);
}

// Completion needs a text longer than the one remembered. Without that rule, deleting the selected
// tail would bring it back at once and the operator could never erase it.
TEST(ReglasMnuRef, ADeletionNeverCompletesAndTheCodeNeedsTheExactName) {
    Escritura e;
    e.Cambio("ac", 1, 12, "ACME");
    // the selected tail deleted: "ac" again, no longer than what was typed
    Respuesta r = e.Cambio("ac", 1, 12, "ACME");
    EXPECT_FALSE(r.completar);
    EXPECT_EQ(r.etiqueta, "");
    r = e.Cambio("a", 1, 12, "ACME");
    EXPECT_FALSE(r.completar);
    // typing on completes again
    r = e.Cambio("acm", 1, 12, "ACME");
    EXPECT_TRUE(r.completar);
    // deleting down to a name that differs only in case: no code
    Escritura d;
    d.Cambio("acme", 1, 12, "ACME");
    EXPECT_EQ(d.Cambio("acm", 1, 12, "ACME").etiqueta, "");
    EXPECT_EQ(d.Cambio("ACM", 1, 12, "ACM").etiqueta, "000012");
}

TEST(ReglasMnuRef, ManyRowsOrNoneClearTheCodeAndRememberTheText) {
    Escritura e;
    for (int filas : {0, 2}) {
        const Respuesta r = e.Cambio("be", filas, 0, QString());
        EXPECT_FALSE(r.completar);
        EXPECT_EQ(r.etiqueta, "");
        EXPECT_EQ(e.Prefijo(), "be");
    }
}

// The bit is read from the word of each kind: 7 | 32 frees kind 1, a plain 7 doesn't free kind 3,
// and kind 7 reads UsoAuxiliar[3].
TEST(ReglasMnuRef, FreeEntryFollowsBit32OfTheKindsUseWord) {
    ConfiguracionPorDefecto();
    General().UsoCliente = 7 | 32;
    General().UsoProducto = 7;
    General().UsoAuxiliar[3] = 1 | 32;
    EXPECT_TRUE(EntradaLibre(1));
    EXPECT_FALSE(EntradaLibre(2));
    EXPECT_FALSE(EntradaLibre(3));
    EXPECT_TRUE(EntradaLibre(7));
    EXPECT_FALSE(EntradaLibre(8));
    // The settings are global; the defaults go back so that the next tests don't inherit these.
    ConfiguracionPorDefecto();
}

TEST(ReglasMnuRef, CaptionsByKindAndNoneWithTheKeyboard) {
    Literal::CargarTextosBase();
    const char* const kTitulos[] = {"Selección de Cliente", "Selección de Proveedor", "Selección de Producto",
                                    "Selección de Transportista"};
    for (int16_t ref = 1; ref <= 10; ++ref) {
        const QString esperado = QString::fromUtf8(ref <= 4 ? kTitulos[ref - 1] : "Selección de referencias");
        EXPECT_EQ(Titulo(ref, false), esperado) << ref;
        EXPECT_EQ(Titulo(ref, true), "") << ref;
    }
}

// Without the keyboard, margins of 32 and 80 give x = 572 and y = 388. With it the window keeps
// its width, touches the right edge and fills the 534 left above a keyboard of 234.
TEST(ReglasMnuRef, PlacedBottomRightOrAboveTheKeyboard) {
    const QRect pantalla(0, 0, 1024, 768);
    EXPECT_EQ(Colocacion(pantalla, QSize(420, 300), false, 234),
              QRect(1024 - 420 - 32, 768 - 300 - 80, 420, 300));
    EXPECT_EQ(Colocacion(pantalla, QSize(420, 300), true, 234), QRect(1024 - 420, 0, 420, 768 - 234));
}

} // namespace
