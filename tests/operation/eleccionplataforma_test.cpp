// The platform chooser's offer and answers: captions 1-based in the order given, four at most,
// keys answering only for a caption shown.
#include "operation/eleccionplataforma.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

Variant lista(std::initializer_list<int16_t> ps) {
    VariantList l;
    for (int16_t p : ps)
        l << Variant(p);
    return Variant(l);
}

TEST(EleccionPlataforma, OffersUpToFourPlatformsByTheirNumbersInOrder) {
    struct Caso {
        Variant lista;
        bool preguntar;
        QList<QString> rotulos;
    };
    // Each caption is the platform's number plus one, so {2, 0} reads "3", "1": the list's order
    // is kept, not sorted. An empty list still asks, with no captions, while an empty Variant or a
    // bare number is no list and does not ask.
    const Caso casos[] = {
        {lista({0, 2}), true, {"1", "3"}},
        {lista({2, 0}), true, {"3", "1"}},
        {lista({0, 1, 2, 3, 4, 5}), true, {"1", "2", "3", "4"}},
        {Variant(VariantList{}), true, {}},
        {Variant(), false, {}},
        {Variant(int16_t(2)), false, {}},
    };
    for (const Caso& c : casos) {
        const EleccionPlataforma e(c.lista);
        EXPECT_EQ(e.Preguntar(), c.preguntar);
        EXPECT_EQ(e.Rotulos(), c.rotulos);
    }
}

TEST(EleccionPlataforma, KeysAnswerOnlyForAShownCaptionEnterAndEscCancel) {
    const EleccionPlataforma e(lista({0, 2}));
    struct Caso {
        int tecla;
        std::optional<int16_t> respuesta;
    };
    // The answers are captions, not platform numbers: '3' gives 3. Enter (13) and Esc (27) give 0,
    // which is an answer; nullopt means the key is ignored.
    const Caso casos[] = {{'3', 3},
                          {'1', 1},
                          {'2', std::nullopt},
                          {'4', std::nullopt},
                          {'0', std::nullopt},
                          {'a', std::nullopt},
                          {13, 0},
                          {27, 0},
                          {0, std::nullopt}};
    for (const Caso& c : casos)
        EXPECT_EQ(e.Tecla(c.tecla), c.respuesta) << c.tecla;
    // Plataforma takes the one off again: answer 3 is platform 2, and the cancel answer 0 becomes
    // -1.
    EXPECT_EQ(EleccionPlataforma::Plataforma(*e.Tecla('3')), 2);
    EXPECT_EQ(EleccionPlataforma::Plataforma(*e.Tecla(27)), -1);
    // a fifth platform's digit is not on any button
    const EleccionPlataforma seis(lista({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(seis.Tecla('5'), std::nullopt);
    // Boton takes a 0-based position. Position 4 is past the four captions, so it gives 0, the
    // same as a cancel.
    EXPECT_EQ(seis.Boton(3), 4);
    EXPECT_EQ(seis.Boton(4), 0);
}

} // namespace
