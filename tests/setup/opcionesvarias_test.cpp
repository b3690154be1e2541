// The rules of the tickets, numbering, automatic, operation, security and language tabs.
#include "fixture.h"
#include "setup/opcionesvarias.h"

namespace {

namespace OV = OpcionesVarias;

// Each field is put right on its own, so one bad value leaves valid neighbours alone: {5, 2, 7}
// becomes {0, 2, 1}. The two ticket fields fall back to 0 but TipoSalida falls back to 1, since 0
// is a valid value there and is kept.
TEST(OpcionesVariasTest, TicketOptionsOutOfRangeArePutRight) {
    struct Caso {
        int16_t entrada, salida, tipo, entradaOk, salidaOk, tipoOk;
    } const casos[] = {{5, 2, 7, 0, 2, 1}, {-1, 3, 0, 0, 0, 0}, {2, 1, 2, 2, 1, 2}, {0, -4, -1, 0, 0, 1}};
    for (const auto& c : casos) {
        ConfigGeneral g;
        g.TicketEntrada = c.entrada;
        g.TicketSalida = c.salida;
        g.TipoSalida = c.tipo;
        OV::CorregirTickets(g);
        EXPECT_EQ(g.TicketEntrada, c.entradaOk) << c.entrada;
        EXPECT_EQ(g.TicketSalida, c.salidaOk) << c.salida;
        EXPECT_EQ(g.TipoSalida, c.tipoOk) << c.tipo;
    }
}

// OpcionMemorizar goes from the stored value to the selected option and LeerMemorizar goes back. A
// stored 4 selects nothing (-1), and reading that selection gives 0, so the bad value does not
// survive a round trip.
TEST(OpcionesVariasTest, MemorisingOutOfRangeSelectsNoneAndStoresZero) {
    EXPECT_EQ(OV::OpcionMemorizar(4), -1);
    EXPECT_EQ(OV::OpcionMemorizar(-1), -1);
    EXPECT_EQ(OV::OpcionMemorizar(2), 2);
    EXPECT_EQ(OV::LeerMemorizar(-1), 0);
    EXPECT_EQ(OV::LeerMemorizar(1), 1);
    EXPECT_EQ(OV::LeerMemorizar(2), 2);
}

// The result is the larger of the typed number and the highest stored one: 000010 against 57 gives
// 57, while 900 against 450 stays 900. With no stored number (nullopt) the typed one stands, and
// 12ab counts as its leading digits, 12.
TEST(OpcionesVariasTest, CountersNeverGoBelowTheHighestStored) {
    struct Caso {
        const char* caja;
        std::optional<int32_t> mayor;
        int32_t ajustado;
    } const casos[] = {
        {"000010", 57, 57}, {"900", 450, 900}, {"", std::nullopt, 0}, {"", 3, 3}, {"12ab", std::nullopt, 12},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OV::AjustarContador(c.caja, c.mayor), c.ajustado) << c.caja;
    // Counters are padded with zeros to six digits; weights show decimals only when they have
    // them.
    EXPECT_EQ(OV::TextoContador(57), "000057");
    EXPECT_EQ(OV::TextoContador(0), "000000");
    EXPECT_EQ(OV::TextoPeso(150), "150");
    EXPECT_EQ(OV::TextoPeso(20.5f), "20.5");
    // The fraction is cut, not rounded up.
    EXPECT_EQ(OV::NumeroDeCaja("2.5"), 2);
}

// Clearing a parent box also clears the boxes that depend on it and leaves the other groups alone.
// Ticking the parent again does not bring them back, because their earlier state is not
// remembered.
TEST(OpcionesVariasTest, UntickingAParentClearsItsDependantsForGood) {
    OV::Operativa o{true, true, true, true, true, true, true, true};
    o = OV::ClicUsoTransitos(o, false);
    EXPECT_FALSE(o.transitosSiempreVisible);
    EXPECT_FALSE(o.tecladoTransitos);
    EXPECT_TRUE(o.tecladoVehiculos);
    o = OV::ClicUsoTransitos(o, true);
    EXPECT_FALSE(o.transitosSiempreVisible);
    EXPECT_FALSE(o.tecladoTransitos);
    o = OV::ClicUsoVehiculos(o, false);
    EXPECT_FALSE(o.vehiculosSiempreVisible);
    EXPECT_FALSE(o.tecladoVehiculos);
    EXPECT_TRUE(o.tecladoDatos);
    // Four boxes start ticked and the rest keep their defaults; after the click the whole struct
    // must equal a default one.
    o = OV::ClicTouch(OV::Operativa{true, true, true, true}, false);
    EXPECT_EQ(o, (OV::Operativa{}));
}

// Stored values -1 to 2 survive the trip to an option and back. The stored -1 must therefore map
// to a real option, because option -1 means none selected and reads as 2. A stored 5 selects none,
// so it would come back as 2.
TEST(OpcionesVariasTest, AccessOptionsAndPasswordPairs) {
    for (int16_t a : {-1, 0, 1, 2})
        EXPECT_EQ(OV::LeerAcceso(OV::OpcionAcceso(a)), a);
    EXPECT_EQ(OV::OpcionAcceso(5), -1);
    EXPECT_EQ(OV::LeerAcceso(-1), 2);

    // The two entries are compared without regard to case, so abc and ABC agree. The sin flag is
    // decided first: AB and XY differ, yet the outcome is Quitar and not NoCoincide.
    struct Caso {
        const char *clave, *repe;
        bool sin;
        OV::Clave resultado;
    } const casos[] = {
        {"", "", false, OV::Clave::Mantener},       {"abc", "ABC", false, OV::Clave::Cambiar},
        {"AB", "AC", false, OV::Clave::NoCoincide}, {"AB", "", false, OV::Clave::NoCoincide},
        {"", "AB", false, OV::Clave::NoCoincide},   {"AB", "XY", true, OV::Clave::Quitar},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OV::ReglaClave(c.clave, c.repe, c.sin), c.resultado) << c.clave << "/" << c.repe;
}

class IdiomasTest : public AjustesTest {};

TEST_F(IdiomasTest, LanguageFilesInAnyLetterCase) {
    dir.write("a.lgj", "[CfgObli]\r\n");
    dir.write("B.LGJ", "[CfgObli]\r\n");
    dir.write("c.txt", "");
    // The native language always takes position 0, so the files start at 1. The extension matches
    // in either case, c.txt is left out, and a.lgj comes before B.LGJ.
    const QStringList lista = OV::ListaIdiomas(dir.path());
    EXPECT_EQ(lista, (QStringList{"(nativo)", "a.lgj", "B.LGJ"}));
    EXPECT_EQ(OV::IdiomaElegido(lista, ""), 0);
    EXPECT_EQ(OV::IdiomaElegido(lista, "b.lgj"), 2);
    EXPECT_EQ(OV::IdiomaElegido(lista, "A.LGJ"), 1);
    // A file that is no longer there selects nothing instead of falling back to the native entry.
    // The native entry's label is not accepted as a file name either.
    EXPECT_EQ(OV::IdiomaElegido(lista, "gone.lgj"), -1);
    EXPECT_EQ(OV::IdiomaElegido(lista, "(nativo)"), -1);
}

} // namespace
