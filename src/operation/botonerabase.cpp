/*
 * Works out button positions, the transit note and the series mark from the current settings and
 * its arguments, keeping no state between calls.
 */
#include "operation/botonerabase.h"

#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"

BotoneraBase::Lugares BotoneraBase::Disponer(int ancho, const Anchos& anchos) {
    const ConfigGeneral& g = General();
    const bool servicio = EsVersionServicio();
    Lugares l{};
    l[Trans].visible = g.UsoTransitos;
    l[Entradas].visible = !servicio && g.UsoEntradas;
    l[TarasMe].visible = !servicio && g.UsoVehiculos;
    l[RepeTik].visible = g.AccesoPesadasAnteriores >= 0;
    l[frmserie].visible = true;
    int x = ancho - kSeparacion;
    // x is the right edge left for the next button. With ancho 800 and widths 60 and 50, Trans
    // starts at 736 and Entradas at 682; with Trans hidden, Entradas starts at 746.
    for (int b = Trans; b < Cuantos; ++b) {
        if (!l[b].visible) continue;
        l[b].izquierda = x - anchos[b];
        x = l[b].izquierda - kSeparacion;
    }
    return l;
}

QString BotoneraBase::TextoNota(int32_t n) {
    if (n <= 0) return Literal::ObtenerTexto(260);
    if (n == 1) return Literal::ObtenerTexto(289);
    return Literal::ObtenerTexto(290).replace(QLatin1Char('#'), QString::number(n));
}

QString BotoneraBase::LetraSerie() {
    return LetraBloque(General().BloqueActivo);
}

bool BotoneraBase::SerieVisible() {
    return General().UltimoBloque >= 1;
}

int16_t BotoneraBase::SiguienteSerie() {
    const ConfigGeneral& g = General();
    // The test is >= so that an active series above the last one also returns to 0. With
    // UltimoBloque 2 the sequence is 0, 1, 2, 0.
    return g.BloqueActivo >= g.UltimoBloque ? int16_t(0) : static_cast<int16_t>(g.BloqueActivo + 1);
}
