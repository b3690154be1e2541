/*
 * Converts a printer record into the values its dialog shows and back again. Cargar works out from
 * the host, the parallel flag and the kind of line which fields apply. Guardar relies on the
 * visibility stored in the page and does not test the record again, so it needs a page that Cargar
 * filled from the same record.
 */
#include "setup/edicionimpresora.h"

#include "devices/catalogomodelos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/formasini.h"

namespace EdicionImpresora {

namespace {
const QString kTermica = QStringLiteral("Térmica");
constexpr int16_t kUsoRS485 = 0;
} // namespace

Pagina Cargar(int16_t x, const CfgImpresora& impresora, const QStringList& perfiles) {
    Pagina p;
    p.numero = QString::number(x + 1);
    p.canal = QString::number(impresora.Canal + 1);
    p.hospedada = impresora.Indicador >= 0;
    for (const QString& t : perfiles)
        if (p.hospedada || t != kTermica) p.tipos << t;

    const bool enLinea = !p.hospedada && !impresora.Paralelo;
    p.direccionVisible = enLinea && impresora.Canal >= 0 && impresora.Canal < kNumeroCanales &&
                         CfgCanales()[impresora.Canal].UsoCanal == kUsoRS485;
    if (p.direccionVisible) p.direccion = QString::number(impresora.Direccion);

    if (p.hospedada) {
        p.indicador = QString::number(impresora.Indicador + 1);
        const auto& indicadores = CfgIndicadores();
        const int16_t modelo =
            impresora.Indicador < int(indicadores.size()) ? indicadores[impresora.Indicador].Modelo : -1;
        p.tipoVisible = CatalogoModelos::TipoImpresoraModelo(modelo) >= 2;
    }
    // A stored type that is not on offer, such as "Térmica" on an unhosted printer, leaves the
    // selection empty.
    if (p.tipos.contains(impresora.Tipo)) p.tipo = impresora.Tipo;
    return p;
}

void Guardar(const Pagina& p, CfgImpresora& impresora) {
    if (p.direccionVisible) impresora.Direccion = FormasIni::Numero<int16_t>(p.direccion);
    if (!p.tipo.isEmpty()) impresora.Tipo = p.tipo;
}

} // namespace EdicionImpresora
