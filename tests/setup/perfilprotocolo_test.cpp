/*
 * Checks the conversion between a protocol profile's text and the boxes that edit it. LeerPerfil
 * splits the text into a Perfil, ComponerPerfil joins the boxes back into items that each end in
 * an apostrophe, and ComprobarPerfil refuses box texts that would break that format. Reading and
 * composing are tested apart and then as a round trip. One profile is also given to the Protocolo
 * driver, because the editor and the driver must find the same items in the same text.
 */
#include "devices/drivers/protocolo.h"
#include "fixture.h"
#include "setup/perfilprotocolo.h"

#include <functional>

namespace {

using namespace PerfilProtocolo;
using PerfilProtocoloTest = AjustesTest;

TEST(PerfilProtocolo, AnEmptyProfileWritesOnlyTheWeightField) {
    const Perfil p = LeerPerfil("");
    EXPECT_EQ(p, Perfil{});
    EXPECT_EQ(ComponerPerfil(p), "PES1,X,XXX'");
}

// A profile's boxes changed by one step.
Perfil con(const std::function<void(Perfil&)>& cambio) {
    // Each case starts from a default Perfil, so it names only the boxes it changes.
    Perfil p;
    cambio(p);
    return p;
}

// The weight item is always written, with X for a length not given and XXX for no coding. A length
// that is not a number drops the LON item. A flag needs both position and text to be written; only
// its mask may be missing, and then X takes its place.
TEST(PerfilProtocolo, ItemsAreWrittenInOrderWhenTheirBoxesSaySo) {
    const struct {
        const char* nombre;
        Perfil perfil;
        const char* texto;
    } casos[] = {
        {"weight only", con([](Perfil& p) { p.pesPos = "2", p.pesLon = "7", p.tipo = Ascii; }),
         "PES2,7,ASC'"},
        {"request and length",
         con([](Perfil& p) { p.pet = "[5]", p.lon = "8", p.ter = "[13]", p.tipo = Hexadecimal; }),
         "PET[5]'LON8'TER[13]'PES1,X,HEX'"},
        {"length not a number", con([](Perfil& p) { p.lon = "x"; }), "PES1,X,XXX'"},
        {"flag without text", con([](Perfil& p) {
             p.flags[0] = {"7", "0", ""};
         }),
         "PES1,X,XXX'"},
        {"flag without position", con([](Perfil& p) {
             p.flags[0] = {"", "0", "S"};
         }),
         "PES1,X,XXX'"},
        {"flag without mask", con([](Perfil& p) {
             // Filling flags 1 and 2 together also fixes their keys and order: ZER before NEG,
             // both after the weight.
             p.flags[1] = {"9", "", "Z"}, p.flags[2] = {"3", "4", "-"};
         }),
         "PES1,X,XXX'ZER9,X,Z'NEG3,4,-'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComponerPerfil(c.perfil), QString::fromUtf8(c.texto)) << c.nombre;
}

// flags[0], flags[1] and flags[2] hold EST, ZER and NEG. The X mask of NEG reads as an empty box
// and is written as X again, so the composed text equals the original.
TEST(PerfilProtocolo, ReadingGivesBackTheBoxes) {
    const Perfil p = LeerPerfil("PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'NEG3,X,-'");
    EXPECT_EQ(p.pet, "[5]");
    EXPECT_EQ(p.lon, "8");
    EXPECT_EQ(p.ter, "[13]");
    EXPECT_EQ(p.pesPos, "1");
    EXPECT_EQ(p.pesLon, "6");
    EXPECT_EQ(p.tipo, Ascii);
    EXPECT_EQ(p.flags[0], (Indicacion{"7", "0", "S"}));
    EXPECT_EQ(p.flags[1], Indicacion{});
    EXPECT_EQ(p.flags[2], (Indicacion{"3", "", "-"})); // "X" is no number: an empty box
    EXPECT_EQ(ComponerPerfil(p), "PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'NEG3,X,-'");
}

// The coding is recognised even when both numbers are left out, and an unknown one such as q reads
// as SinCodificacion.
TEST(PerfilProtocolo, TwoCommasAndBcdSelectBcdWithBothBoxesEmpty) {
    const Perfil p = LeerPerfil("PES,,BCD'");
    EXPECT_EQ(p.tipo, Bcd);
    EXPECT_EQ(p.pesPos, "");
    EXPECT_EQ(p.pesLon, "");
    EXPECT_EQ(LeerPerfil("PES1,2,q'").tipo, SinCodificacion);
}

TEST(PerfilProtocolo, KeysAreFoundWhereTheDriverFindsThem) {
    // "NEG" inside the request is no item of its own
    const QString txt = "PETNEG5'PES1,4,ASC'NEG5,0,N'";
    // The mask 0 and the text N exist only in the last item, so matching the NEG inside the
    // request would not yield them.
    const Perfil p = LeerPerfil(txt);
    EXPECT_EQ(p.pet, "NEG5");
    EXPECT_EQ(p.flags[2], (Indicacion{"5", "0", "N"}));
    Protocolo driver;
    // The driver parses the very same text and must agree with the boxes on the flag's position.
    driver.TextoPerfil(txt);
    EXPECT_EQ(driver.PosicionFlag(Protocolo::FlagNegativo), 5);
}

TEST(PerfilProtocolo, SiguienteNumeroCutsOnePartAtATime) {
    // Each call removes one part and its comma from s. The space before 3 is skipped, and x is
    // consumed although it yields no number, so the third call leaves nothing and later calls are
    // harmless.
    QString s = "12, 3,x,";
    EXPECT_EQ(SiguienteNumeroPerfil(s), "12");
    EXPECT_EQ(SiguienteNumeroPerfil(s), "3");
    EXPECT_EQ(SiguienteNumeroPerfil(s), "");
    EXPECT_EQ(s, "");
    EXPECT_EQ(SiguienteNumeroPerfil(s), "");
}

// An apostrophe closes an item, so one inside a text would cut the item short. The form [39], the
// apostrophe's character code, holds no apostrophe itself and is accepted.
TEST_F(PerfilProtocoloTest, AnApostropheInATextIsRefused) {
    Perfil p;
    EXPECT_EQ(ComprobarPerfil(p), "");
    p.pet = "A[39]B";
    EXPECT_EQ(ComprobarPerfil(p), "");
    // Each entry returns a reference to one box, so the loop can spoil that box alone in a copy of
    // a profile that passes.
    const std::function<QString&(Perfil&)> cajas[] = {
        [](Perfil& q) -> QString& { return q.pet; },
        [](Perfil& q) -> QString& { return q.ter; },
        [](Perfil& q) -> QString& { return q.flags[0].res; },
        [](Perfil& q) -> QString& { return q.flags[2].res; },
    };
    for (const auto& caja : cajas) {
        Perfil q = p;
        caja(q) = "it's";
        EXPECT_FALSE(ComprobarPerfil(q).isEmpty());
    }
}

} // namespace
