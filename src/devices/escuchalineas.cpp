/*
 * Takes each valid configured line once from the pool, in ascending order, and gives back on
 * destruction those it obtained.
 */
#include "devices/escuchalineas.h"

#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"

#include <algorithm>

EscuchaLineas::EscuchaLineas(ReservaDispositivos* pool) : m_pool(pool) {
    if (!m_pool) return;
    QList<int16_t> pedidas;
    for (const CfgIndicador& c : CfgIndicadores())
        if (c.Canal >= 0 && c.Canal < ReservaDispositivos::kCanales && !pedidas.contains(c.Canal))
            pedidas << c.Canal;
    std::sort(pedidas.begin(), pedidas.end());
    for (int16_t n : pedidas)
        if (m_pool->ObtenerCanal(n)) m_lineas << n;
}

EscuchaLineas::~EscuchaLineas() {
    // Without a pool the list is empty, so m_pool is not touched here.
    for (int16_t n : m_lineas)
        m_pool->LiberarCanal(n);
}
