// Whether the installation is still to be made.
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/instalacion.h"

#include <gtest/gtest.h>

namespace {

// NadaInstalado reads three global settings, so they are copied first and put back at the end.
TEST(NadaInstaladoTest, AModellessIndicatorOrNoPreferredOneUnlessAPlatformReceivesOverUdp) {
    const ConfigGeneral general = General();
    const auto indicadores = CfgIndicadores();
    const auto plataformas = CfgPlataformas();
    // Each case lists the indicators' models, the preferred indicator and one UDP port per
    // platform. A model of -1 means none, and a port of 0 means no UDP reception. In {{-1}, -1,
    // {0, 4000}, false} the second platform's port outweighs both a missing model and a missing
    // preference.
    struct Caso {
        std::vector<int16_t> modelos;
        int16_t preferido;
        std::vector<int32_t> puertosUdp;
        bool esperado;
    } casos[] = {
        {{5}, 5, {0}, false},          {{-1}, 5, {0}, true},
        {{5, -1, 3}, 5, {0, 0}, true}, // one without a model is enough
        {{5}, -1, {0}, true},          // no preferred indicator chosen
        {{-1}, -1, {0, 4000}, false},  // a station fed over UDP
        {{}, 5, {0}, false},           {{}, -1, {}, true},
    };
    for (const Caso& c : casos) {
        CfgIndicadores().clear();
        for (int16_t m : c.modelos) {
            CfgIndicador r;
            r.Modelo = m;
            CfgIndicadores().push_back(r);
        }
        General().IndicadorPreferido = c.preferido;
        CfgPlataformas().clear();
        for (int32_t p : c.puertosUdp) {
            AgregarPlataforma();
            CfgPlataformas().back().SumaPesos = ListaIndicadores::lista({0});
            CfgPlataformas().back().PuertoRxUDP = p;
        }
        EXPECT_EQ(NadaInstalado(), c.esperado) << c.modelos.size() << " " << c.preferido;
    }
    // The loop uses EXPECT and not ASSERT, so a failing case still reaches these restoring lines.
    General() = general;
    CfgIndicadores() = indicadores;
    CfgPlataformas() = plataformas;
}

} // namespace
