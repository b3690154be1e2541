/*
 * Edits the configuration tables behind the installation diagram and looks after the references
 * between them. Rows refer to each other by position, so Quitar first drops the references to a
 * number, then removes the row, and last lowers the higher numbers that devices or platforms hold.
 * A Conservado, passed down through nested removals, protects the device being dropped and follows
 * its changing number. The edits act on the shared tables in memory: Tomar and Restaurar bracket
 * them for undoing, and Grabar puts them on file.
 */
#include "setup/ediciondiagrama.h"

#include "devices/catalogomodelos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/mapapuertos.h"

#include <algorithm>

using trebuc::Variant;

namespace EdicionDiagrama {

namespace {

const QString kTermica = QStringLiteral("Térmica");

// A device with a host indicator does not count as standing on the line, even when its Canal is k,
// because it shares the indicator's slot.
bool enLinea(const CfgDispositivo& d, int16_t k) {
    return !d.Paralelo && d.Indicador < 0 && d.Canal == k;
}

// The kept device's number follows the removal of a lower one of its kind.
void seguir(Conservado* c, Tipo t, int16_t n) {
    // If device 3 is kept and 1 of the same kind goes, the kept one becomes 2.
    if (c && c->tipo == t && n < c->numero) --c->numero;
}

bool esConservado(const Conservado* c, Tipo t, int16_t n) {
    return c && c->tipo == t && c->numero == n;
}

// Removes every device of kind t hosted on indicator h; the kept one is unhosted instead, since
// the drop that keeps it gives it a new place.
void quitarHospedados(Tipo t, int16_t h, Conservado* c) {
    // i does not advance after a removal, because the next row has moved into its place. The limit
    // and the pointer are fetched again on each pass, since the table has shrunk.
    for (int16_t i = 0; i <= Ultimo(t);) {
        CfgDispositivo* d = Dispositivo(t, i);
        if (d->Indicador != h) {
            ++i;
        } else if (esConservado(c, t, i)) {
            d->Indicador = -1;
            ++i;
        } else {
            Quitar(t, i, c);
        }
    }
}

} // namespace

// Returns a pointer into the live table, to be fetched again after any removal. It is null for an
// indicator, whose records live in a table of their own, and for a number out of range.
CfgDispositivo* Dispositivo(Tipo t, int16_t n) {
    switch (t) {
    case Tipo::Impresora:
        return n >= 0 && n <= UltimaImpresora() ? &CfgImpresoras()[n] : nullptr;
    case Tipo::Maniobra:
        return n >= 0 && n <= UltimaManiobra() ? &CfgManiobras()[n] : nullptr;
    case Tipo::Repetidor:
        return n >= 0 && n <= UltimoRepetidor() ? &CfgRepetidores()[n] : nullptr;
    default:
        return nullptr;
    }
}

int16_t Ultimo(Tipo t) {
    switch (t) {
    case Tipo::Indicador:
        return UltimoIndicador();
    case Tipo::Impresora:
        return UltimaImpresora();
    case Tipo::Maniobra:
        return UltimaManiobra();
    case Tipo::Repetidor:
        return UltimoRepetidor();
    default:
        // With -1, loops up to Ultimo do not run for a kind without a table.
        return -1;
    }
}

Instantanea Tomar() {
    return {CfgCanales(),     CfgIndicadores(), CfgImpresoras(), CfgManiobras(),
            CfgRepetidores(), CfgPlataformas(), General(),       PuertosSerie()};
}

// General is put back as well because removing a platform edits its list of visible ones. Only
// memory changes here.
void Restaurar(const Instantanea& s) {
    CfgCanales() = s.canales;
    CfgIndicadores() = s.indicadores;
    CfgImpresoras() = s.impresoras;
    CfgManiobras() = s.maniobras;
    CfgRepetidores() = s.repetidores;
    CfgPlataformas() = s.plataformas;
    General() = s.general;
    PuertosSerie() = s.puertosSerie;
}

bool IndicadorColocado(int16_t n) {
    return n >= 0 && n <= UltimoIndicador() && CfgIndicadores()[n].Canal >= 0 &&
           CfgIndicadores()[n].Canal < 4;
}

// Drops references that no longer lead anywhere. A device's host must stand on a line, whereas an
// indicator in a platform's sum need only exist. Lists left empty go back to their unset state,
// and ticket printers that are not numeric stay as they are.
void ComprobarReferencias() {
    for (Tipo t : {Tipo::Impresora, Tipo::Maniobra, Tipo::Repetidor})
        for (int16_t i = 0; i <= Ultimo(t); ++i) {
            CfgDispositivo* d = Dispositivo(t, i);
            if (d->Indicador >= 0 && !IndicadorColocado(d->Indicador)) d->Indicador = -1;
        }
    for (int16_t p = 0; p <= UltimaPlataforma(); ++p) {
        CfgPlataforma& pl = CfgPlataformas()[p];
        if (pl.SumaPesos.esLista()) {
            pl.SumaPesos.numeros.removeIf([](int16_t i) { return i < 0 || i > UltimoIndicador(); });
            if (pl.SumaPesos.numeros.isEmpty()) pl.SumaPesos = ListaIndicadores{};
        }
        if (pl.Repetidores) {
            pl.Repetidores->removeIf([](const QString& r) {
                bool ok = false;
                const int n = r.trimmed().toInt(&ok);
                return !ok || n < 0 || n > UltimoRepetidor();
            });
            if (pl.Repetidores->isEmpty()) pl.Repetidores.reset();
        }
        if (pl.SalidaManiobra > UltimaManiobra()) pl.SalidaManiobra = -1;
        for (auto& fila : pl.ImprTicket)
            for (Variant& v : fila)
                if (v.isNumeric() && (v.toDouble() < 0 || v.toDouble() > UltimaImpresora())) v = Variant();
    }
}

// A failed table does not stop the rest from being written, so the result names every failure. The
// serial ports are applied only when all the writes succeeded.
QStringList Grabar() {
    QStringList fallos;
    for (int16_t k = 0; k < kNumeroCanales; ++k)
        if (!GrabarCanal(k, CfgCanales()[k])) fallos << QStringLiteral("CANAL %1").arg(k + 1);
    if (!GrabarIndicadores()) fallos << QStringLiteral("INDICADOR");
    if (!GrabarImpresoras()) fallos << QStringLiteral("IMPRESORA");
    if (!GrabarManiobras()) fallos << QStringLiteral("MANIOBRA");
    if (!GrabarRepetidores()) fallos << QStringLiteral("REPETIDOR");
    if (!GrabarPlataformas()) fallos << QStringLiteral("PLATAFORMA");
    if (!GrabarPuertosSerie()) fallos << QStringLiteral("PUERTOS SERIE");
    // platforms were renumbered: the list of those shown must never name old numbers on file
    if (!GrabarGeneral()) fallos << QStringLiteral("GENERAL");
    if (fallos.isEmpty()) AplicarPuertosSerie();
    return fallos;
}

bool EsPuntoAPunto(int16_t k) {
    // k is not checked here, so callers must pass a valid line.
    const int16_t uso = CfgCanales()[k].UsoCanal;
    return uso == 1 || uso == 3;
}

// Two indicators, a printer hosted on one of them and a display directly on the line make 3:
// hosted and parallel devices take no slot.
int HuecosUsados(int16_t k) {
    int n = 0;
    for (int16_t i = 0; i <= UltimoIndicador(); ++i)
        if (CfgIndicadores()[i].Canal == k) ++n;
    for (Tipo t : {Tipo::Impresora, Tipo::Maniobra, Tipo::Repetidor})
        for (int16_t i = 0; i <= Ultimo(t); ++i)
            if (enLinea(*Dispositivo(t, i), k)) ++n;
    return n;
}

// Not a mere query: on a point-to-point line it removes the present occupants to make room, and n
// may come back lower if the kept device was renumbered. A bus is left as it is and accepts up to
// four.
bool CanalAdmiteOtro(int16_t k, int16_t& n, Tipo t) {
    if (k < 0 || k >= kNumeroCanales) return false;
    if (EsPuntoAPunto(k)) {
        LimpiarLinea(k, n, t);
        return true;
    }
    return HuecosUsados(k) < 4;
}

bool CuelgaDeCanal(Tipo t, int16_t n, int16_t k) {
    const CfgDispositivo* d = Dispositivo(t, n);
    return d && enLinea(*d, k);
}

bool CuelgaDeIndicador(Tipo t, int16_t n, int16_t h) {
    const CfgDispositivo* d = Dispositivo(t, n);
    return d && d->Indicador == h;
}

bool CanalCompatible(int16_t n, int16_t k) {
    if (n < 0 || n > UltimoIndicador() || k < 0 || k >= kNumeroCanales) return false;
    // Both sides must agree: a DDE model goes only on a DDE line, and any other model only on the
    // rest.
    return CatalogoModelos::EsModeloDDE(CfgIndicadores()[n].Modelo) == (CfgCanales()[k].UsoCanal == 5);
}

int16_t ImpresoraDeIndicador(int16_t n) {
    for (int16_t i = 0; i <= UltimaImpresora(); ++i)
        if (CfgImpresoras()[i].Indicador == n) return i;
    return -1;
}

int16_t ManiobraDeIndicador(int16_t n) {
    for (int16_t i = 0; i <= UltimaManiobra(); ++i)
        if (CfgManiobras()[i].Indicador == n) return i;
    return -1;
}

// Only takes p out; the numbers above it are lowered by QuitarPlataformaDiagrama. The list is
// unset rather than left empty.
void QuitarDeVisibles(int16_t p) {
    auto& visibles = General().Plataformas;
    if (!visibles) return;
    visibles->removeIf([p](double v) { return v == p; });
    if (visibles->isEmpty()) visibles.reset();
}

void QuitarImpresorasDeIndicador(int16_t n, Conservado* c) {
    quitarHospedados(Tipo::Impresora, n, c);
}

void QuitarManiobrasDeIndicador(int16_t n, Conservado* c) {
    quitarHospedados(Tipo::Maniobra, n, c);
}

// Must run while n still names the indicator, before its row is removed. Hosted devices are
// removed outright, except the kept one, which only loses its host.
void DesasignarIndicador(int16_t n, Conservado* c) {
    QuitarImpresorasDeIndicador(n, c);
    QuitarManiobrasDeIndicador(n, c);
    // remote displays go with their indicator too: left behind they would name the next one
    quitarHospedados(Tipo::Repetidor, n, c);
    for (int16_t p = 0; p <= UltimaPlataforma(); ++p) {
        ListaIndicadores& suma = CfgPlataformas()[p].SumaPesos;
        if (!suma.esLista()) continue;
        suma.numeros.removeAll(n);
        if (suma.numeros.isEmpty()) suma = ListaIndicadores{};
    }
}

void DesasignarImpresora(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas())
        for (auto& fila : p.ImprTicket)
            for (Variant& v : fila)
                if (v.isNumeric() && v.toDouble() == n) v = Variant();
}

void DesasignarManiobra(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas())
        if (p.SalidaManiobra == n) p.SalidaManiobra = -1;
}

void DesasignarRepetidor(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas()) {
        if (!p.Repetidores) continue;
        p.Repetidores->removeIf([n](const QString& r) { return r.trimmed().toInt() == n; });
        if (p.Repetidores->isEmpty()) p.Repetidores.reset();
    }
}

// By now no device is hosted on n itself. After removing indicator 1, a device hosted on 2 points
// to 1, and an unhosted one keeps its -1.
void RenumerarTrasIndicador(int16_t n) {
    for (Tipo t : {Tipo::Impresora, Tipo::Maniobra, Tipo::Repetidor})
        for (int16_t i = 0; i <= Ultimo(t); ++i) {
            CfgDispositivo* d = Dispositivo(t, i);
            if (d->Indicador > n) --d->Indicador;
        }
}

void RenumerarTrasManiobra(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas())
        if (p.SalidaManiobra > n) --p.SalidaManiobra;
}

void RenumerarTrasRepetidor(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas()) {
        if (!p.Repetidores) continue;
        for (QString& r : *p.Repetidores) {
            bool ok = false;
            const int v = r.trimmed().toInt(&ok);
            // Text that is not a number is left alone.
            if (ok && v > n) r = QString::number(v - 1);
        }
    }
}

void RenumerarAsignacionesImpresora(int16_t n) {
    for (CfgPlataforma& p : CfgPlataformas())
        for (auto& fila : p.ImprTicket)
            for (Variant& v : fila)
                if (v.isNumeric() && v.toDouble() > n) v = Variant(static_cast<int16_t>(v.toInteger() - 1));
}

// The order within each case matters. When printer 1 goes, a ticket entry of 1 is cleared first
// and an entry of 2 then becomes 1; clearing after the shift would wipe that entry too. Removing
// an indicator calls back here for its hosted devices, each of which updates c on its own.
void Quitar(Tipo t, int16_t n, Conservado* c) {
    if (n < 0 || n > Ultimo(t)) return;
    switch (t) {
    case Tipo::Indicador:
        DesasignarIndicador(n, c);
        QuitarIndicador(n);
        RenumerarTrasIndicador(n);
        break;
    case Tipo::Impresora:
        DesasignarImpresora(n);
        QuitarImpresora(n);
        RenumerarAsignacionesImpresora(n);
        break;
    case Tipo::Maniobra:
        DesasignarManiobra(n);
        QuitarManiobra(n);
        RenumerarTrasManiobra(n);
        break;
    case Tipo::Repetidor:
        DesasignarRepetidor(n);
        QuitarRepetidor(n);
        RenumerarTrasRepetidor(n);
        break;
    case Tipo::Ninguno:
        return;
    }
    seguir(c, t, n);
}

void QuitarPlataformaDiagrama(int16_t p) {
    if (p < 0 || p > UltimaPlataforma()) return;
    QuitarDeVisibles(p);
    // Tested again because the call above may have unset the list. With 0, 2 and 3 visible,
    // removing platform 2 leaves 0 and 3, and the 3 then becomes 2.
    if (auto& visibles = General().Plataformas)
        for (double& v : *visibles)
            if (v > p) v -= 1;
    QuitarPlataforma(p);
}

// Indicators go first and take their hosted devices with them; the second loop then clears what
// stands directly on the line. If the kept device hung from one of those indicators, it has lost
// its host by then and is spared by number. conservar returns its final number: 2 becomes 1 if a
// lower one of its kind was removed.
void LimpiarLinea(int16_t k, int16_t& conservar, Tipo tipo) {
    Conservado c{tipo, conservar};
    for (int16_t i = 0; i <= UltimoIndicador();) {
        if (CfgIndicadores()[i].Canal == k && !esConservado(&c, Tipo::Indicador, i))
            Quitar(Tipo::Indicador, i, &c);
        else
            ++i;
    }
    for (Tipo t : {Tipo::Impresora, Tipo::Maniobra, Tipo::Repetidor})
        for (int16_t i = 0; i <= Ultimo(t);) {
            if (enLinea(*Dispositivo(t, i), k) && !esConservado(&c, t, i))
                Quitar(t, i, &c);
            else
                ++i;
        }
    conservar = c.numero;
}

void NormalizarTipoImpresora(int16_t n) {
    if (n < 0 || n > UltimaImpresora()) return;
    CfgImpresora& i = CfgImpresoras()[n];
    // Only the type in memory changes, and a printer with a host keeps its own.
    if (i.Tipo == kTermica && i.Indicador < 0) i.Tipo = QStringLiteral("Genérica");
}

bool ImpresoraDeTerminal(int16_t n) {
    if (n < 0 || n > UltimaImpresora()) return false;
    const CfgImpresora& i = CfgImpresoras()[n];
    if (i.Indicador < 0) return false;
    // A hosted printer of this type qualifies whatever the indicator's model. For the others the
    // host must exist before its model is read from the table.
    if (i.Tipo == kTermica) return true;
    if (i.Indicador > UltimoIndicador()) return false;
    const int16_t modelo = CfgIndicadores()[i.Indicador].Modelo;
    return modelo == 5 || modelo == 8 || modelo == 15;
}

} // namespace EdicionDiagrama
