/*
 * Reacts to changes in the screen model's boxes and writes names, prices and weights back into the
 * same model. The constructor ties each code box to ValidarReferente, which sends a number to
 * RefrescarReferente, other text to BuscarReferencia and an emptied box to LimpiarDependientes.
 * Since writing a box can set off its own reaction, PonerCodigo raises the SinBusqueda flags while
 * it writes a code that is already settled. Prices go through PonerPrecio, which has the core
 * recalculate the amounts, and SeguimientoMedianeria copies the partner into the current share.
 */
#include "operation/camposreferencia.h"

#include "compat/dao/dao.h"
#include "compat/trebuc/utilidades.h"
#include "data/tablasreferencia.h"
#include "operation/nucleooperativa.h"
#include "operation/selectorreferencia.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <cmath>
#include <limits>

using trebuc::Variant;

namespace {

// The code in a box as a query value; Null when it is no number or too large for a code, which
// then reads as "not found".
Variant CodigoDe(const QString& texto) {
    if (!TextoNumerico(texto)) return Variant::null();
    const double v = ValorNumerico(texto);
    // The range is tested before the conversion because casting a double that does not fit an
    // int32_t is undefined. 3000000000 therefore gives Null.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int32_t>::max()) return Variant::null();
    // In the default rounding mode halves go to the even number: 12.5 becomes 12 and 13.5 becomes
    // 14.
    return Variant(static_cast<int32_t>(std::nearbyint(v)));
}

} // namespace

CamposReferencia::CamposReferencia(NucleoOperativa& nucleo) : m_n(nucleo) {
    for (int16_t tipo = 1; tipo <= 10; ++tipo) {
        Campo caja, etiqueta;
        DatosPantalla::CamposReferente(tipo, caja, etiqueta);
        m_n.Pantalla.AlCambiar(caja, [this, tipo] {
            // Kinds 1 to 4 have a flag each, while 5 to 10 share the last one, so raising that one
            // silences all six auxiliary boxes.
            if (m_n.Pantalla.SinBusqueda[IndiceSinBusqueda(tipo)]) return;
            if (tipo >= 5 && Disponiendo) return;
            ValidarReferente(tipo);
        });
    }
    m_n.Pantalla.AlCambiar(Campo::txMerma, [this] { CambioMerma(); });
}

bool CamposReferencia::EsEntradaDirecta(int16_t tipo) {
    // Kind 5 is auxiliary 1, hence the index tipo - 4. The range is tested first, so kinds 1 to 4
    // never reach the array.
    return tipo >= 5 && tipo <= 10 && (General().UsoAuxiliar[tipo - 4] & 64) != 0;
}

void CamposReferencia::ValidarReferente(int16_t tipo) {
    DatosPantalla& d = m_n.Pantalla;
    Campo caja, etiqueta;
    if (!DatosPantalla::CamposReferente(tipo, caja, etiqueta)) return;
    const QString texto = d.Texto(caja);
    // Direct entry is tested before the number, so "123" in a free-text box is copied to the label
    // and not looked up as a code.
    if (EsEntradaDirecta(tipo)) {
        d.setTexto(etiqueta, texto);
    } else if (TextoNumerico(texto)) {
        RefrescarReferente(tipo, texto);
    } else if (!texto.isEmpty()) {
        TrasBusqueda(tipo, BuscarReferencia(tipo, texto));
    } else {
        d.setTexto(etiqueta, QString());
        LimpiarDependientes(tipo);
    }
    // This runs after the branches above because it copies the label they have just set into the
    // share.
    SeguimientoMedianeria(tipo);
    const bool sinNombre = d.Vacio(etiqueta);
    // Percentage and partial weight can only be edited while the kind just validated has a name.
    d.setBloqueado(Campo::PorCto, sinNombre);
    d.setBloqueado(Campo::Parcial, sinNombre);
}

void CamposReferencia::TrasBusqueda(int16_t tipo, bool ok) {
    if (!ok) {
        // the popup emptied the box, which cleared the name and what hangs on it
        if (Reenfocar) Reenfocar();
        return;
    }
    Campo caja, etiqueta;
    DatosPantalla::CamposReferente(tipo, caja, etiqueta);
    const DatosPantalla& d = m_n.Pantalla;
    // An empty box beside a filled label is a name accepted without a code. Refreshing it would
    // look up an empty code, find nothing and wipe that name.
    if (!(d.Vacio(caja) && !d.Vacio(etiqueta))) RefrescarReferente(tipo, d.Texto(caja));
    if (Siguiente) Siguiente();
}

void CamposReferencia::SeguimientoMedianeria(int16_t tipo) {
    const int16_t medianeria = General().Medianeria;
    // Medianeria selects which kind is the partner of a share: 1 follows kind 1 and 2 follows kind
    // 2. Other kinds change nothing here.
    if (!((medianeria == 2 && tipo == 2) || (medianeria == 1 && tipo == 1))) return;
    DatosPantalla& d = m_n.Pantalla;
    Campo caja, etiqueta;
    DatosPantalla::CamposReferente(tipo, caja, etiqueta);
    m_n.setMedia(m_n.FilaMedianeria, 0, Variant(d.Texto(caja)));
    m_n.setMedia(m_n.FilaMedianeria, 1, Variant(d.Texto(etiqueta)));
    // With a single share at exit, an empty percentage box takes the pending percentage, or 100 if
    // there is none. An empty partial weight takes only a pending weight and otherwise stays
    // empty.
    const bool unica = m_n.NMedia() == 1 && m_n.ModoSalida;
    if (unica && d.Vacio(Campo::PorCto))
        d.setTexto(Campo::PorCto, m_n.PorcentajePendiente.isEmpty()
                                      ? QStringLiteral("100")
                                      : Utilidades::TextoDe(m_n.PorcentajePendiente));
    else if (d.Vacio(etiqueta))
        d.setTexto(Campo::PorCto, QString());
    if (unica && d.Vacio(Campo::Parcial)) {
        if (!m_n.PesoPendiente.isEmpty()) d.setTexto(Campo::Parcial, Utilidades::TextoDe(m_n.PesoPendiente));
    } else if (d.Vacio(etiqueta)) {
        d.setTexto(Campo::Parcial, QString());
    }
    // Both figures are read back from the boxes after the defaults and clearing above, so the
    // share's columns 2 and 3 agree with the screen.
    m_n.setMedia(m_n.FilaMedianeria, 2, Variant(ValorNumerico(d.Texto(Campo::PorCto))));
    m_n.setMedia(m_n.FilaMedianeria, 3, Variant(ValorNumerico(d.Texto(Campo::Parcial))));
}

bool CamposReferencia::BuscarReferente(int16_t tipo, const QString& codigo, Referente& r) {
    r = Referente();
    const Variant clave = CodigoDe(codigo);
    // A code that is no number skips the query and leaves datos unset, so the caller sees it
    // exactly like a code with no row.
    if (!clave.isNull()) r.datos = m_n.Servicio.BuscaLosDatos(tipo, clave);
    if (!r.datos) return false;
    r.nombre = r.datos->Value(QStringLiteral("NOM"));
    const DatosPantalla& d = m_n.Pantalla;
    if (tipo == 3) {
        // The product's own price is the starting value, and a price agreed with the customer on
        // the screen replaces it. With 10 in the product row and 8 for that customer the result is
        // 8; without a valid customer code it stays 10.
        r.precio = r.datos->Value(QStringLiteral("PRECIO"));
        const Variant cliente = CodigoDe(d.Texto(Campo::cdCli));
        if (!cliente.isNull()) {
            const Variant p = m_n.Servicio.UnPrecioCliente(cliente.toLong(), clave.toLong());
            if (!p.isNull()) r.precio = Variant(Utilidades::NumeroDe(p));
        }
    } else if (tipo == 1) {
        // The same pair is looked up from the customer's side: first the special price for the
        // product on the screen, then that product's general price.
        Variant p = Variant::null();
        const Variant producto = CodigoDe(d.Texto(Campo::CdPrd));
        if (!producto.isNull()) {
            p = m_n.Servicio.UnPrecioCliente(clave.toLong(), producto.toLong());
            if (p.isNull()) {
                const auto prd = m_n.Servicio.BuscaLosDatos(3, producto);
                if (prd) p = prd->Value(QStringLiteral("PRECIO"));
            }
        }
        r.precio = Variant(Utilidades::NumeroDe(p));
    }
    return true;
}

void CamposReferencia::RefrescarReferente(int16_t tipo, const QString& codigo) {
    Campo caja, etiqueta;
    DatosPantalla::CamposReferente(tipo, caja, etiqueta);
    DatosPantalla& d = m_n.Pantalla;
    Referente r;
    const bool hallado = BuscarReferente(tipo, codigo, r);
    // The label is written before the result is tested, so a failed lookup does not leave the
    // previous name standing beside the new code.
    d.setTexto(etiqueta, Utilidades::TextoDe(r.nombre));
    if (!hallado) {
        LimpiarDependientes(tipo);
        return;
    }
    if (tipo == 1) {
        // No VAT rate is passed for a customer, so the rate brought by the product stays in its
        // box.
        PonerPrecio(Utilidades::NumeroDe(r.precio));
    } else if (tipo == 3) {
        d.setTexto(Campo::lbDosifi, Utilidades::TextoDe(r.datos->Value(QStringLiteral("DOSIFICAR"))));
        d.setTexto(Campo::lbTva, Utilidades::TextoDe(r.datos->Value(QStringLiteral("NUM_TOLVA"))));
        d.setTexto(Campo::lbCola, Utilidades::TextoDe(r.datos->Value(QStringLiteral("PESO_COLA"))));
        PonerPrecio(Utilidades::NumeroDe(r.precio),
                    Variant(Utilidades::NumeroDe(r.datos->Value(QStringLiteral("IVAPc")))));
    }
}

void CamposReferencia::LimpiarDependientes(int16_t tipo) {
    DatosPantalla& d = m_n.Pantalla;
    if (tipo == 1) {
        Referente r;
        // Without a customer the product's price has to be found again, as the one shown may have
        // been the customer's special price. If the product is not found either, the price box is
        // left alone.
        if (BuscarReferente(3, d.Texto(Campo::CdPrd), r)) PonerPrecio(Utilidades::NumeroDe(r.precio));
    } else if (tipo == 3) {
        for (Campo c : {Campo::lbDosifi, Campo::lbTva, Campo::lbCola, Campo::lbPcIVA, Campo::Precio})
            d.setTexto(c, QString());
        m_n.CalcularImportes();
    }
}

void CamposReferencia::PonerPrecio(double precio, const std::optional<Variant>& iva) {
    if (General().Valorar == 0) return;
    DatosPantalla& d = m_n.Pantalla;
    d.setTexto(Campo::Precio, precio <= 0 ? QString() : FormatoPrecio(Variant(precio)));
    // A missing optional leaves the rate as it is, whereas a value that is not numeric empties the
    // box.
    if (iva) d.setTexto(Campo::lbPcIVA, iva->isNumeric() ? Utilidades::TextoDe(*iva) : QString());
    m_n.CalcularImportes();
}

void CamposReferencia::ElegirReferente(int16_t tipo) {
    Campo caja, etiqueta;
    if (!DatosPantalla::CamposReferente(tipo, caja, etiqueta)) return;
    TrasBusqueda(tipo, BuscarReferencia(tipo, QString()));
}

bool CamposReferencia::BuscarReferencia(int16_t tipo, const QString& texto) {
    Campo caja, etiqueta;
    if (!DatosPantalla::CamposReferente(tipo, caja, etiqueta)) return false;
    SelectorReferencia* selector = Selector ? Selector : SelectorReferencias();
    int32_t cod = 0;
    // nom goes into the popup as the filter and comes back as the chosen name.
    QString nom = texto;
    const bool ok = selector && selector->Accion(Amo, tipo, cod, nom);
    DatosPantalla& d = m_n.Pantalla;
    if (!ok) {
        // This write is meant to set off the box's reaction, which clears the label and the
        // dependent fields through ValidarReferente.
        d.setTexto(caja, QString());
        return false;
    }
    // A name that comes back with code 0 has no master record. MemorizarReferencias 2 creates one,
    // 1 creates it only if the message answers 6, and other values keep the name with an empty
    // code box.
    if (!nom.isEmpty() && cod == 0) {
        const int16_t memorizar = General().MemorizarReferencias;
        bool alta = memorizar == 2;
        if (memorizar == 1)
            alta = MensajeModal(Literal::ObtenerTexto(277), Variant(int16_t(36)), Variant(" ")) == 6;
        QString error;
        if (alta && !NuevoCodigoReferencia(tipo, cod, nom, error)) {
            cod = 0;
            MensajeModal(error, Variant(int16_t(16)), Variant(" "));
        }
    }
    // The code goes in without its lookup, and the label is then set directly, so the name from
    // the popup is the one that stays.
    PonerCodigo(cod, 6, caja);
    d.setTexto(etiqueta, nom);
    return true;
}

bool CamposReferencia::NuevoCodigoReferencia(int16_t tipo, int32_t& codigo, const QString& nombre,
                                             QString& error) {
    QString tabla, columnaCodigo, columnaNombre;
    if (!TablaReferente(tipo, tabla, columnaCodigo, columnaNombre)) return false;
    const dao::Database& db = m_n.Almacen.Base();
    // Each try reads the maximum again, so it sees a code another station has committed since.
    // Only error 3022 leads to another try; any other one ends the loop with its text in error.
    for (int intento = 0; intento < kIntentosCodigo; ++intento) {
        try {
            dao::Transaction t;
            const Variant mayor =
                db.OpenRecordset(QStringLiteral("SELECT Max(%1) FROM %2").arg(columnaCodigo, tabla),
                                 dao::dbOpenSnapshot)
                    .Value(0);
            // The new code is the highest one plus 1: after 17 comes 18, and gaps lower down are
            // not filled.
            const int32_t nuevo = static_cast<int32_t>(Utilidades::NumeroDe(mayor)) + 1;
            db.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                           .arg(tabla, columnaCodigo, columnaNombre),
                       {Variant(nuevo), Variant(nombre)});
            t.Commit();
            // codigo is set only after the commit, so the caller never receives a number whose row
            // was not stored.
            codigo = nuevo;
            return true;
        } catch (const dao::DaoError& e) {
            error = e.Description();
            // another station took the code meanwhile: the next one
            if (e.Number() != 3022) break;
        }
    }
    codigo = 0;
    return false;
}

void CamposReferencia::PonerCodigo(int32_t codigo, int16_t cifras, Campo caja) {
    DatosPantalla& d = m_n.Pantalla;
    // The flags are saved and put back as a whole, not just lowered, so a hold already set by a
    // caller survives this call.
    const std::array<bool, 5> guardados = d.SinBusqueda;
    d.SinBusqueda.fill(true);
    // Codes are padded with zeros to cifras digits: 42 with 6 gives "000042". A longer code is not
    // cut.
    d.setTexto(caja,
               codigo == 0 ? QString() : QStringLiteral("%1").arg(codigo, cifras, 10, QLatin1Char('0')));
    d.SinBusqueda = guardados;
}

void CamposReferencia::CambioMerma() {
    DatosPantalla& d = m_n.Pantalla;
    // Without a pending weight, the partial weight follows the net before shrinkage, rounded to a
    // whole number: 24000.4 gives 24000.
    if (m_n.PesoPendiente.isEmpty() && General().Medianeria >= 1 && m_n.ModoSalida &&
        m_n.OperacionEnCurso == 0) {
        const QString neto = d.Texto(Campo::Neto1);
        d.setTexto(Campo::Parcial,
                   TextoNumerico(neto)
                       ? QString::number(static_cast<qint32>(std::nearbyint(ValorNumerico(neto))))
                       : QString());
        // A negative row means there is no current share to write to.
        if (m_n.FilaMedianeria >= 0)
            m_n.setMedia(m_n.FilaMedianeria, 3, Variant(ValorNumerico(d.Texto(Campo::Parcial))));
    }
    // Both boxes must hold numbers: 24000 less 150 gives 23850. An empty shrinkage box empties
    // Neto2 and does not count as 0.
    if (TextoNumerico(d.Texto(Campo::txMerma)) && TextoNumerico(d.Texto(Campo::Neto1)))
        d.setTexto(Campo::Neto2,
                   FormatoPeso(Variant(static_cast<float>(ValorNumerico(d.Texto(Campo::Neto1)) -
                                                          ValorNumerico(d.Texto(Campo::txMerma))))));
    else
        d.setTexto(Campo::Neto2, QString());
    m_n.CalcularImportes();
}
