#pragma once
// A settings fixture whose installation is empty (no devices, one platform summing nothing),
// with builders for the devices the diagram tests place.
#include "fixture.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"

class InstalacionVaciaTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        CfgIndicadores().clear();
        CfgImpresoras().clear();
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::sinValor();
    }
    static CfgIndicador indicador(int16_t canal, int16_t modelo = 1) {
        CfgIndicador i;
        i.Canal = canal;
        i.Modelo = modelo;
        return i;
    }
    // A printer, manoeuvre or remote display on canal (its parallel port when paralelo), hosted
    // on indicator host when not -1.
    template <typename T> static T en(int16_t canal, bool paralelo = false, int16_t host = -1) {
        T d;
        d.Tipo = "Genérica";
        d.Canal = canal;
        d.Paralelo = paralelo;
        d.Indicador = host;
        return d;
    }
};
