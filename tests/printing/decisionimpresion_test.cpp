/*
 * Checks the rules that decide whether a weighing ticket is printed and whether it is the total or
 * the partial one. Decidir takes what it can from the settings and calls the window function only
 * for what they leave open; Plantear works out which controls that window shows. A lambda plays
 * the window here, so the rules run without any user interface. Both tests walk through tables of
 * settings, and the trace names the case that failed.
 */
#include "printing/decisionimpresion.h"
#include "startup/general.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace DecisionImpresion;

namespace {

// What the window would do; nothing when it must not be shown at all.
struct Operador {
    Respuesta respuesta = Respuesta::Cancelar;
    bool eligeTotal = true; // the option selected when the window closes
};

// An empty operador means the settings settle everything and the window must not open. The last
// three members are the expected return value and the two outputs.
struct Caso {
    const char* nombre;
    bool sali;
    int16_t ticket; // TicketEntrada or TicketSalida
    int16_t tipoSalida;
    std::optional<Operador> operador;
    bool resultado, impr, ttal;
};

TEST(DecisionImpresionTest, EveryCombinationOfSettingsAndAnswers) {
    using R = Respuesta;
    // In these rows a ticket setting of 2 prints, 0 does not and 1 asks; tipoSalida 2 means total,
    // 0 partial, and 1 asks, but just on an exit. An entry with tipoSalida 1 is therefore total
    // without a question. Cancelling returns false and leaves the presets: 2 keeps impr true, 1
    // leaves it false.
    const Caso casos[] = {
        {"entry always printed", false, 2, 0, std::nullopt, true, true, false},
        {"entry never printed", false, 0, 1, std::nullopt, true, false, true},
        {"exit always, total", true, 2, 2, std::nullopt, true, true, true},
        {"exit always, partial", true, 2, 0, std::nullopt, true, true, false},
        {"exit never, total", true, 0, 2, std::nullopt, true, false, true},
        {"entry asked, S", false, 1, 1, Operador{R::Imprimir, true}, true, true, true},
        {"entry asked, N, total setting", false, 1, 2, Operador{R::NoImprimir, true}, true, false, true},
        {"entry asked, partial setting", false, 1, 0, Operador{R::Imprimir, true}, true, true, false},
        {"exit both asked, N on total", true, 1, 1, Operador{R::NoImprimir, true}, true, false, true},
        {"exit both asked, S on partial", true, 1, 1, Operador{R::Imprimir, false}, true, true, false},
        {"exit choice only, DoIt", true, 0, 1, Operador{R::Seguir, true}, true, false, true},
        {"exit choice only, key S", true, 0, 1, Operador{R::Imprimir, false}, true, true, false},
        {"exit choice only, DoIt keeps always-print", true, 2, 1, Operador{R::Seguir, false}, true, true,
         false},
        {"exit print only, partial setting wins", true, 1, 0, Operador{R::Imprimir, true}, true, true, false},
        {"exit print only, total setting wins", true, 1, 2, Operador{R::NoImprimir, false}, true, false,
         true},
        {"cancel keeps always-print preset", true, 2, 1, Operador{R::Cancelar, true}, false, true, true},
        {"cancel keeps ask preset", true, 1, 1, Operador{R::Cancelar, true}, false, false, true},
        {"cancel on an entry", false, 1, 0, Operador{R::Cancelar, true}, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConfigGeneral g;
        (c.sali ? g.TicketSalida : g.TicketEntrada) = c.ticket;
        // the other ticket setting must not count
        (c.sali ? g.TicketEntrada : g.TicketSalida) = static_cast<int16_t>(c.ticket == 1 ? 2 : 1);
        g.TipoSalida = c.tipoSalida;
        int ventanas = 0;
        // Both outputs start as the opposite of what is expected, so one that Decidir fails to
        // write shows up as an error.
        bool impr = !c.impr, ttal = !c.ttal;
        const bool r = Decidir(
            c.sali, g,
            [&](const Planteamiento&, bool& totalElegido) {
                ++ventanas;
                EXPECT_TRUE(totalElegido) << "the total ticket is selected at opening";
                // The option is reported even where the window offers no choice, which lets the
                // cases prove that a fixed tipoSalida overrides it.
                totalElegido = c.operador ? c.operador->eligeTotal : true;
                return c.operador ? c.operador->respuesta : Respuesta::Cancelar;
            },
            impr, ttal);
        // Counts the calls, so a window that opens needlessly or twice also fails.
        EXPECT_EQ(ventanas, c.operador ? 1 : 0);
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(impr, c.impr);
        EXPECT_EQ(ttal, c.ttal);
    }
}

TEST(DecisionImpresionTest, WhatTheWindowShows) {
    struct Vista {
        bool sali;
        int16_t ticket, tipoSalida;
        bool imprimir, optar, doIt, monito, estrecha, optarIzquierda;
    };
    // With a single question the window is narrow. The picture gives way only to the DoIt button,
    // which appears when there is a choice but no print question, whether the ticket setting is 0
    // or 2.
    const Vista vistas[] = {
        // both questions: print buttons and choice, the picture beside them
        {true, 1, 1, true, true, false, true, false, false},
        // only the choice: DoIt in the picture's place, the choice where the print buttons were
        {true, 0, 1, false, true, true, false, true, true},
        {true, 2, 1, false, true, true, false, true, true},
        // only the print question
        {true, 1, 0, true, false, false, true, true, false},
        {false, 1, 1, true, false, false, true, true, false}, // no choice on an entry
    };
    for (const Vista& v : vistas) {
        SCOPED_TRACE(std::to_string(v.sali) + " " + std::to_string(v.ticket) + "/" +
                     std::to_string(v.tipoSalida));
        ConfigGeneral g;
        (v.sali ? g.TicketSalida : g.TicketEntrada) = v.ticket;
        g.TipoSalida = v.tipoSalida;
        const Planteamiento p = Plantear(v.sali, g);
        // Every row leaves at least one question open, so the window is always wanted here.
        EXPECT_TRUE(p.mostrar);
        EXPECT_EQ(p.verImprimir, v.imprimir);
        EXPECT_EQ(p.verOptar, v.optar);
        EXPECT_EQ(p.verDoIt, v.doIt);
        EXPECT_EQ(p.verMonito, v.monito);
        EXPECT_EQ(p.estrecha, v.estrecha);
        EXPECT_EQ(p.optarALaIzquierda, v.optarIzquierda);
    }
}

} // namespace
