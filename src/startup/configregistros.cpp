/*
 * Resets the configuration records in one pass: channels, devices, platforms, then the text
 * import. The printer list comes from a replaceable function, so the source installed before
 * RegistrosPorDefecto runs decides whether the platforms start with printer tickets.
 */
#include "startup/configregistros.h"

#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/importartexto.h"

#include <QPrinterInfo>

namespace {
std::function<QStringList()>& listaImpresoras() {
    // Built at its first use, so the setter works even when called during static initialisation.
    static std::function<QStringList()> f;
    return f;
}
} // namespace

void setListaImpresorasSistema(std::function<QStringList()> lista) { listaImpresoras() = std::move(lista); }

QStringList ImpresorasSistema() {
    if (listaImpresoras()) return listaImpresoras()();
    return QPrinterInfo::availablePrinterNames() << ImpresoraPdf();
}

QString ImpresoraPdf() { return QStringLiteral("Impresora PDF"); }

void RegistrosPorDefecto() {
    CanalesPorDefecto();
    DispositivosPorDefecto();
    // the PDF printer is there on every station: only a queue of the system's makes the default
    QStringList colas = ImpresorasSistema();
    colas.removeAll(ImpresoraPdf());
    PlataformasPorDefecto(!colas.isEmpty());
    ImportarTextoPorDefecto();
}
