/*
 * Checks the on-screen keyboard's key table and the lookups built on it, without creating a
 * window. A point goes through TeclaEn to a key index; a physical key goes through CodigoVirtual
 * and then TeclaDeCodigo to the same kind of index; TeclaQt leads from a character code to a Qt
 * key. Indexes into Teclas() tie these together, so the order of that table matters to the cases
 * with fixed numbers.
 */
#include "ui/toolkit/tecladopantalla.h"

#include <gtest/gtest.h>

namespace TP = TecladoPantalla;

namespace {

// Finds a key by its label, so that a test need not fix its index; a label missing from the table
// gives -1.
int indiceDe(const QString& rotulo) {
    for (int i = 0; i < TP::kTeclas; ++i)
        if (TP::Teclas()[i].rotulo == rotulo) return i;
    return -1;
}

} // namespace

// In Windows-1252, 209 is Ñ and 199 is Ç. Codes 8 and 13 are the control characters for Backspace
// and Enter.
TEST(TecladoPantalla, KeysTypeTheirWindows1252Codes) {
    struct Case {
        int indice;
        int codigo;
    };
    for (const Case& c : {Case{0, 'Q'}, Case{19, 209}, Case{27, 199}, Case{28, '+'}, Case{29, '-'}, Case{30, ' '},
                          Case{31, '7'}, Case{39, '3'}, Case{40, '0'}, Case{41, ','}, Case{42, 8}, Case{43, 13}})
        EXPECT_EQ(TP::Teclas()[c.indice].codigo, c.codigo) << "key " << c.indice;
}

TEST(TecladoPantalla, EveryFaceIsHitInsideAndNothingBetweenOrOnItsEdge) {
    for (int i = 0; i < TP::kTeclas; ++i) {
        const QRectF r = TP::Teclas()[i].cara;
        EXPECT_EQ(TP::TeclaEn(r.center()), i);
        EXPECT_EQ(TP::TeclaEn(r.topLeft() + QPointF(1, 1)), i);
        // The edge itself is outside: strictly inside counts.
        EXPECT_EQ(TP::TeclaEn(QPointF(r.left(), r.center().y())), TP::kNinguna) << i;
        EXPECT_EQ(TP::TeclaEn(QPointF(r.center().x(), r.bottom())), TP::kNinguna) << i;
    }
    // Between Q and W, between rows, on the strip and past the digits.
    for (QPointF p : {QPointF(120 + 735 + 50, 400), QPointF(400, 120 + 735 + 50), QPointF(8900, 1000),
                      QPointF(11950, 500), QPointF(50, 50)})
        EXPECT_EQ(TP::TeclaEn(p), TP::kNinguna) << p.x() << "," << p.y();
}

TEST(TecladoPantalla, LayoutFollowsTheRowsOfTheWindow) {
    // Letters run in rows of ten, the digits in a pad of three at the right.
    EXPECT_EQ(TP::TeclaEn(QPointF(120 + 840 * 9 + 300, 120 + 840 + 300)), indiceDe(QString::fromUtf8("Ñ")));
    EXPECT_EQ(TP::TeclaEn(QPointF(9480 + 300, 120 + 300)), indiceDe("7"));
    EXPECT_EQ(TP::TeclaEn(QPointF(9480 + 840 + 300, 120 + 840 * 3 + 300)), indiceDe("0")); // the wide zero
    EXPECT_EQ(TP::TeclaEn(QPointF(6960 + 600, 1920 + 600)), TP::kIntro);
    EXPECT_EQ(TP::TeclaEn(QPointF(1800 + 4000, 120 + 840 * 3 + 300)), TP::kEspacio);
    for (const TP::Tecla& t : TP::Teclas()) EXPECT_LE(t.cara.right(), TP::kAncho);
}

TEST(TecladoPantalla, PhysicalKeysLightTheKeyOfTheirCharacter) {
    struct Case {
        int qtKey;
        // The keypad flag separates keys that share a Qt key: both kinds of 7 light the same face,
        // while the keypad's plus lights none although the table has a + key.
        Qt::KeyboardModifiers mods;
        int tecla;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, indiceDe("A")},
        {Qt::Key_Z, Qt::ShiftModifier, indiceDe("Z")},
        {Qt::Key_7, Qt::NoModifier, indiceDe("7")},
        {Qt::Key_7, Qt::KeypadModifier, indiceDe("7")},
        {Qt::Key_0, Qt::KeypadModifier, indiceDe("0")},
        {Qt::Key_Space, Qt::NoModifier, TP::kEspacio},
        {Qt::Key_Backspace, Qt::NoModifier, TP::kRetroceso},
        {Qt::Key_Return, Qt::NoModifier, TP::kIntro},
        {Qt::Key_Enter, Qt::KeypadModifier, TP::kIntro},
        // Keys whose code is no character of theirs pass on: Delete (46 would read "."),
        // Insert (45, "-"), F1 (112, "p"), the keypad's + (107, "k") and the arrows.
        {Qt::Key_Delete, Qt::NoModifier, TP::kNinguna},
        {Qt::Key_Insert, Qt::NoModifier, TP::kNinguna},
        {Qt::Key_F1, Qt::NoModifier, TP::kNinguna},
        {Qt::Key_Plus, Qt::KeypadModifier, TP::kNinguna},
        {Qt::Key_Left, Qt::NoModifier, TP::kNinguna},
        {Qt::Key_Escape, Qt::NoModifier, TP::kNinguna},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TP::TeclaDeCodigo(TP::CodigoVirtual(c.qtKey, c.mods)), c.tecla) << "Qt key " << std::hex << c.qtKey;
}

TEST(TecladoPantalla, KeyDownCarriesTheQtKeyOfTheCharacter) {
    EXPECT_EQ(TP::TeclaQt(13), Qt::Key_Return);
    EXPECT_EQ(TP::TeclaQt(8), Qt::Key_Backspace);
    EXPECT_EQ(TP::TeclaQt('A'), Qt::Key_A);
    // Qt numbers Latin-1 characters by their code, so 209 is already Key_Ntilde; Return and
    // Backspace have Qt values far from 13 and 8 and need a translation.
    EXPECT_EQ(TP::TeclaQt(209), Qt::Key_Ntilde);
    EXPECT_EQ(TP::TeclaQt(199), Qt::Key_Ccedilla);
    EXPECT_EQ(TP::TeclaQt(','), Qt::Key_Comma);
}
