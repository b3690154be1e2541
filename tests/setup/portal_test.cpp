// What the service portal decides without its window.
#include "setup/portal.h"
#include "startup/configdispositivos.h"
#include "startup/general.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace Portal;

QStringList visibles(const Visibilidad& v) {
    QStringList out;
    const std::pair<const char*, bool> todos[] = {
        {"Titulo1", v.Titulo1},     {"tapiz1", v.tapiz1},       {"Servicio", v.Servicio},
        {"botVerPes", v.botVerPes}, {"botTarMem", v.botTarMem}, {"botDatos", v.botDatos},
        {"Trae", v.Trae},           {"Salir", v.Salir},         {"Titulo2", v.Titulo2},
        {"tapiz2", v.tapiz2},       {"Lineas", v.Lineas},       {"cfgFlags", v.cfgFlags},
        {"Masks", v.Masks},         {"Windw", v.Windw},         {"Monitor", v.Monitor},
        {"frmserie", v.frmserie},   {"Volver", v.Volver}};
    for (const auto& [nombre, visible] : todos)
        if (visible) out << nombre;
    return out;
}

TEST(PortalVisibilidad, EachModeShowsItsControls) {
    // These are the controls mode 1 shows in each of its cases. Trae is added only in the case
    // with memory and without the service edition.
    const QStringList m1{"Titulo1",   "tapiz1",   "Servicio", "botVerPes",
                         "botTarMem", "botDatos", "Salir",    "Volver"};
    // The mode 2 set; frmserie joins it in the case that is not the service edition. Mode 3 shows
    // none of the listed controls.
    const QStringList m2{"Titulo2", "tapiz2", "Lineas", "cfgFlags", "Masks", "Windw", "Monitor", "Volver"};
    struct Caso {
        int16_t modo;
        bool servicio, memoria;
        QStringList esperado;
        quint32 color;
    } casos[] = {
        {1, false, true, QStringList(m1) << "Trae", 0xFFFFFF},
        {1, false, false, m1, 0xFFFFFF},
        {1, true, true, m1, 0xFFFFFF}, // the service edition downloads nothing
        {2, false, false, QStringList(m2) << "frmserie", 0xE0E0E0},
        {2, true, true, m2, 0xE0E0E0},
        {3, false, true, {}, 0xE0E0E0},
        {3, true, false, {}, 0xE0E0E0},
    };
    for (const Caso& c : casos) {
        const Visibilidad v = VisibilidadBotones(c.modo, c.servicio, c.memoria);
        QStringList obtenido = visibles(v), esperado = c.esperado;
        obtenido.sort();
        esperado.sort();
        EXPECT_EQ(obtenido, esperado) << c.modo << c.servicio << c.memoria;
        // Only mode 1 expects white labels; modes 2 and 3 share the grey.
        EXPECT_EQ(v.colorEtiquetas, c.color) << c.modo;
    }
}

// One matching model is enough, wherever it stands: {5, 2} counts because of the 2. Neighbours
// such as 0, 3, 20 and 22 do not, so the rule is a list of models and not a range.
TEST(PortalVisibilidad, OnlyModels1And2And21KeepWeighingsInMemory) {
    // The indicator table is global and these tests have no fixture to reset it, so it is copied
    // here and put back on the last line.
    const auto guardada = CfgIndicadores();
    struct Caso {
        std::vector<int16_t> modelos;
        bool esperado;
    } casos[] = {{{0, 3, 20}, false}, {{5, 2}, true}, {{21}, true}, {{1}, true}, {{-1, 22}, false}};
    for (const Caso& c : casos) {
        CfgIndicadores().clear();
        for (int16_t m : c.modelos) {
            CfgIndicador r;
            r.Modelo = m;
            CfgIndicadores().push_back(r);
        }
        EXPECT_EQ(HayIndicadorConMemoria(), c.esperado) << c.modelos.size();
    }
    // the empty table's marker record holds no indicator
    CfgIndicadores().assign(1, CfgIndicador{});
    // Model 1 would count on a real indicator. With Canal at -1 the record is only the marker, so
    // the line has to be checked as well as the model.
    CfgIndicadores()[0].Modelo = 1;
    CfgIndicadores()[0].Canal = -1;
    EXPECT_FALSE(HayIndicadorConMemoria());
    CfgIndicadores() = guardada;
}

TEST(PortalDatos, NothingToBrowseLeavesThePanelAtTheDesignedTopPlusEight) {
    ConfigGeneral g;
    g.UsoCliente = g.UsoProveedor = g.UsoProducto = g.UsoTransportista = 0;
    // A button needs a use value other than 0 and without bit 64. 64 | 7 is 71, not zero, but it
    // still hides its button.
    g.UsoAuxiliar = {0, 0, 64 | 7, 0, 64, 0, 64 | 1}; // unused, or typed directly
    std::array<int, kBotonesDatos> altos;
    altos.fill(32);
    const Apilado a = ColocarDatos(g, 8, altos);
    for (bool v : a.visible)
        EXPECT_FALSE(v);
    // The height is the top offset 8 plus a margin of 8; the 32 of each hidden button adds
    // nothing.
    EXPECT_EQ(a.alto, 16);
}

// Buttons 0 to 3 are customers, suppliers, products and carriers, and auxiliary n is button 3 + n,
// so slot 0 of UsoAuxiliar has no button. The 7 in slot 1 shows button 4 and the 3 in slot 4 shows
// button 7, while 64 | 7 in slot 2 keeps button 5 hidden.
TEST(PortalDatos, TheButtonsInUseStackInOrder) {
    ConfigGeneral g;
    g.UsoCliente = 7;
    g.UsoProveedor = 0;
    g.UsoProducto = 1;
    g.UsoTransportista = 0;
    g.UsoAuxiliar = {0, 7, 64 | 7, 0, 3, 0, 0};
    // All heights differ, so using the height of a neighbouring or hidden button would give a
    // wrong position.
    std::array<int, kBotonesDatos> altos{30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    const Apilado a = ColocarDatos(g, 8, altos);
    const std::array<bool, kBotonesDatos> visibles{true,  false, true, false, true,
                                                   false, false, true, false, false};
    EXPECT_EQ(a.visible, visibles);
    // Each visible button starts where the previous visible one ends: 8, then 8 + 30 = 38, 38 + 32
    // = 70 and 70 + 34 = 104. The panel ends at 104 + 37 plus the margin of 8, which is 149.
    EXPECT_EQ(a.arriba[0], 8);
    EXPECT_EQ(a.arriba[2], 38);      // under the customers
    EXPECT_EQ(a.arriba[4], 38 + 32); // auxiliary 1
    EXPECT_EQ(a.arriba[7], 70 + 34); // auxiliary 4
    EXPECT_EQ(a.alto, 104 + 37 + 8);
}

TEST(PortalDatos, ThePanelMovesSeventyPerCentOfTheWayAndArrives) {
    // The distance is 200 and seventy per cent of it is 140, so the panel goes from 600 to 460, or
    // from 400 to 540 the other way.
    EXPECT_EQ(PasoPanel(600, 400), 460);
    EXPECT_EQ(PasoPanel(400, 600), 540);
    // Both directions are tried, over a long way and over a single unit. At distance 1 a step of
    // 0.7 must not round down to no movement, or the panel would never arrive.
    for (auto [desde, hasta] :
         {std::pair{768, 437}, std::pair{437, 768}, std::pair{10, 11}, std::pair{11, 10}}) {
        int y = desde, pasos = 0;
        // The limit of 50 ends the loop if a step ever stalls, so the test fails on the checks
        // below instead of hanging.
        while (y != hasta && pasos < 50) {
            const int antes = y;
            y = PasoPanel(y, hasta);
            // never past the target
            EXPECT_LE(std::abs(hasta - y), std::abs(hasta - antes));
            ++pasos;
        }
        EXPECT_EQ(y, hasta) << desde << "->" << hasta;
        EXPECT_LT(pasos, 10);
    }
    EXPECT_EQ(PasoPanel(300, 300), 300);
}

// The revision becomes a letter counted from A, so 2 is B and 26 is Z, and the minor number takes
// two digits. Major 0 prints as E, and only then is the company name returned.
TEST(PortalTextos, VersionAndCompany) {
    struct Caso {
        int mayor, menor, revision;
        const char* version;
        const char* empresa;
    } casos[] = {{0, 5, 2, "E.05B", "ACME"},
                 {3, 5, 2, "3.05B", ""},
                 {4, 4, 1, "4.04A", ""},
                 {0, 12, 26, "E.12Z", "ACME"}};
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoVersion(c.mayor, c.menor, c.revision), c.version);
        EXPECT_EQ(TextoEmpresa(c.mayor, QStringLiteral("ACME")), c.empresa);
    }
}

// Codes 109 and 189 act as one key, and so do 107 and 187. Minus hides an open data panel first;
// with it closed it goes back in mode 1 and to maintenance in modes 2 and 3. Plus opens the
// service from mode 1 even with the panel open. Escape ignores the panel and depends on the mode
// alone.
TEST(PortalTeclas, MinusPlusAndEscapeByModeAndPanel) {
    using A = AccionTecla;
    // Consumida and Ninguna are different answers: plus outside mode 1 is taken without effect,
    // while codes such as 13 or P are reported as not handled here.
    struct Caso {
        int codigo;
        int16_t modo;
        bool datos;
        A esperada;
    } casos[] = {
        {109, 1, true, A::OcultarDatos},   {189, 2, true, A::OcultarDatos}, // the panel goes first
        {109, 1, false, A::Volver},        {189, 1, false, A::Volver},
        {109, 2, false, A::Mantenimiento}, {189, 3, false, A::Mantenimiento},
        {107, 1, false, A::Servicio},      {187, 1, true, A::Servicio},
        {107, 2, false, A::Consumida},     {187, 3, false, A::Consumida},
        {27, 1, false, A::Salir},          {27, 1, true, A::Salir},
        {27, 2, false, A::Mantenimiento},  {27, 3, true, A::Mantenimiento},
        {13, 1, false, A::Ninguna},        {'P', 2, false, A::Ninguna},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AccionDeTecla(c.codigo, c.modo, c.datos), c.esperada) << c.codigo << " mode " << c.modo;
}

// Letters pick a button in either case. Plus gives Ninguno here because AccionDeTecla deals with
// it by key code, and a character without a button must not fall back to one.
TEST(PortalTeclas, TypedLettersPickTheirButtons) {
    using B = BotonLetra;
    const std::pair<char, B> casos[] = {{'p', B::botVerPes}, {'P', B::botVerPes}, {'v', B::botTarMem},
                                        {'d', B::botDatos},  {'L', B::Trae},      {'l', B::Trae},
                                        {'x', B::Ninguno},   {'+', B::Ninguno},   {' ', B::Ninguno}};
    for (const auto& [c, b] : casos)
        EXPECT_EQ(BotonDeCaracter(QChar(c)), b) << c;
}

} // namespace
