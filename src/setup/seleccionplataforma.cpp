/*
 * Finds the devices a platform uses and blinks them while it is selected. Seleccionar stores the
 * platform and starts the timer, and each tick passes the equipment and the current phase to the
 * mostrar callback. Deselecting stops the timer and leaves the equipment shown.
 */
#include "setup/seleccionplataforma.h"

#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"

namespace {

void anadir(QList<int16_t>& l, int v, int16_t ultimo) {
    // Compared as int before narrowing, so 70000 is rejected instead of wrapping to 4464. Repeated
    // devices are listed once.
    if (v >= 0 && v <= ultimo && !l.contains(static_cast<int16_t>(v))) l.append(static_cast<int16_t>(v));
}

} // namespace

EquipoPlataforma EquipoDePlataforma(int16_t p) {
    EquipoPlataforma e;
    if (p < 0 || p > UltimaPlataforma()) return e;
    const CfgPlataforma& pl = CfgPlataformas()[p];
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            const trebuc::Variant& v = pl.ImprTicket[i][j];
            if (v.isEmpty()) continue;
            if (v.isNumeric()) anadir(e.impresoras, v.toInteger(), UltimaImpresora());
            // "" is a ticket printed nowhere, not a Windows printer
            else if (!v.toString().isEmpty())
                e.impresoraWindows = true;
        }
    if (pl.SumaPesos.esLista())
        for (int16_t k : pl.SumaPesos.numeros)
            anadir(e.indicadores, k, UltimoIndicador());
    anadir(e.maniobras, pl.SalidaManiobra, UltimaManiobra());
    if (pl.Repetidores)
        for (const QString& r : *pl.Repetidores) {
            bool ok = false;
            const int n = r.trimmed().toInt(&ok);
            // Text that is not a whole number is skipped.
            if (ok) anadir(e.repetidores, n, UltimoRepetidor());
        }
    return e;
}

SeleccionPlataforma::SeleccionPlataforma(trebuc::Clock* clock) : m_timer(clock) {}

void SeleccionPlataforma::Seleccionar(int16_t p) {
    if (p < 0 || p > UltimaPlataforma()) return;
    // Leaves the former platform's equipment shown before the new one starts to blink.
    if (m_elegida >= 0) Deseleccionar();
    m_elegida = p;
    Parpadeo(true);
}

void SeleccionPlataforma::Deseleccionar() {
    // Must come before the reset, as Mostrar needs the platform still chosen.
    Parpadeo(false);
    m_elegida = -1;
}

void SeleccionPlataforma::Parpadeo(bool activo) {
    if (activo && m_elegida < 0) return;
    if (activo) {
        m_timer.start(
            kParpadeoMs,
            [this] {
                Mostrar(m_parpadeo);
                m_parpadeo = !m_parpadeo;
            },
            true);
        return;
    }
    m_timer.stop();
    // The blink may have stopped in its hidden phase.
    Mostrar(true);
}

void SeleccionPlataforma::Mostrar(bool si) {
    if (m_elegida < 0 || !mostrar) return;
    // Worked out afresh on each call, so table changes show at the next tick.
    mostrar(EquipoDePlataforma(m_elegida), si);
}
