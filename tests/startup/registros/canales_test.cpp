/*
 * Exercises the reading and writing of the line table, CfgCanales(), against the main INI file in
 * a temporary program folder. The two helpers pass the table one index at a time, record n going
 * to the section "CANAL n+1". Most tests write or store a file, put the defaults back and read
 * again, so what they find in memory must have come from the file or from a default.
 */
#include "fixture.h"
#include "startup/configcanales.h"

namespace {

using CanalesTest = RegistrosTest;

void leerTodos() {
    for (int16_t n = 0; n < kNumeroCanales; ++n) LeerCanal(n, CfgCanales()[n]);
}
bool grabarTodos() {
    bool ok = true;
    // GrabarCanal stands left of && so that it runs for every line. With the operands swapped, the
    // first failure would skip all later writes.
    for (int16_t n = 0; n < kNumeroCanales; ++n) ok = GrabarCanal(n, CfgCanales()[n]) && ok;
    return ok;
}

} // namespace

TEST_F(CanalesTest, DefaultsWriteOnlyTheFirstLine) {
    const CfgCanal& c0 = CfgCanales()[0];
    EXPECT_EQ(c0.Puerto, 1);
    EXPECT_EQ(c0.UsoCanal, 1);
    EXPECT_EQ(CfgCanales()[3].Puerto, 4);
    EXPECT_EQ(CfgCanales()[3].UsoCanal, 4);
    ASSERT_TRUE(grabarTodos());
    // Record 3, with UsoCanal 4, counts as reserved and leaves no section. The expected text opens
    // with an empty line because the store puts one before a section it appends, even in a new
    // file.
    expectSameLines(mainFile(), "\r\n" + section("CANAL 1", {"Puerto= 1", "Parámetros= 9600,N,8,1", "UsoCanal= 1",
                                                             "Dirección= 0", "HostRemoto= ", "PortRemoto= ",
                                                             "CanalRemoto= 0"}));
}

TEST_F(CanalesTest, RoundTripOfAnIpLine) {
    CfgCanal ip;
    ip.Puerto = 7;
    ip.Parametros = "19200,E,7,1";
    ip.UsoCanal = 3;
    ip.Direccion = -2;
    ip.HostRemoto = "10.0.0.9";
    ip.PortRemoto = "4001";
    ip.CanalRemoto = 2;
    CfgCanales()[2] = ip;
    ASSERT_TRUE(grabarTodos());
    ConfiguracionPorDefecto();
    leerTodos();
    EXPECT_EQ(CfgCanales()[2], ip);
}

// A reserved line is stored as a removed section, so the next start gives it its default.
TEST_F(CanalesTest, ReservedLineComesBackWithItsDefault) {
    principal(section("CANAL 1", {"Puerto= 5", "UsoCanal= 0"}) + "\r\n");
    leerTodos();
    EXPECT_EQ(CfgCanales()[0].Puerto, 5);
    // UsoCanal 4 makes the write drop the section that held Puerto 5, so the later read finds
    // nothing and the default 1 stands.
    CfgCanales()[0].UsoCanal = 4;
    ASSERT_TRUE(grabarTodos());
    EXPECT_FALSE(mainFile().contains("CANAL"));
    ConfiguracionPorDefecto();
    leerTodos();
    EXPECT_EQ(CfgCanales()[0].Puerto, 1);
    EXPECT_EQ(CfgCanales()[0].UsoCanal, 1);
    EXPECT_EQ(CfgCanales()[0].Parametros, "9600,N,8,1");
}

TEST_F(CanalesTest, ReadCases) {
    struct Case {
        const char* line;
        std::function<bool(const CfgCanal&)> check;
    } cases[] = {
        {"PortRemoto= 4001abc", [](const CfgCanal& c) { return c.PortRemoto == "4001"; }},
        {"PortRemoto= abc", [](const CfgCanal& c) { return c.PortRemoto == "0"; }},
        {"portremoto = 80", [](const CfgCanal& c) { return c.PortRemoto == "80"; }},
        {"Puerto= 2.5", [](const CfgCanal& c) { return c.Puerto == 2; }},
        {"Puerto= 3.5", [](const CfgCanal& c) { return c.Puerto == 4; }},
        {"Puerto= x", [](const CfgCanal& c) { return c.Puerto == 0; }},
        {"Puerto= 99999", [](const CfgCanal& c) { return c.Puerto == 32767; }},
        {"Dirección= -3", [](const CfgCanal& c) { return c.Direccion == -3; }},
        {"Parámetros= TOPIC|ITEM", [](const CfgCanal& c) { return c.Parametros == "TOPIC|ITEM"; }},
        // the record is not cleared first
        {"Unknown= 1", [](const CfgCanal& c) { return c.Puerto == 1 && c.Parametros == "9600,N,8,1"; }},
    };
    // Numbers round halves to the even side, so 2.5 gives 2 and 3.5 gives 4. They stop at 32767,
    // and text without digits gives 0.
    for (const auto& c : cases) {
        ConfiguracionPorDefecto();
        principal(section("CANAL 1", {QString::fromUtf8(c.line)}) + "\r\n");
        LeerCanal(0, CfgCanales()[0]);
        EXPECT_TRUE(c.check(CfgCanales()[0])) << c.line;
    }
}

TEST_F(CanalesTest, UnreadableFileOrOutOfRangeLineChangesNothing) {
    CfgCanales()[1].Puerto = 9;
    LeerCanal(1, CfgCanales()[1]); // no file
    EXPECT_EQ(CfgCanales()[1].Puerto, 9);
    // The section for index 4 does exist here, so it is the range check and not a missing section
    // that leaves the record untouched.
    principal(section("CANAL 5", {"Puerto= 3"}));
    CfgCanal c;
    LeerCanal(4, c);
    LeerCanal(-1, c);
    EXPECT_EQ(c, CfgCanal{});
    EXPECT_FALSE(GrabarCanal(4, c));
}
