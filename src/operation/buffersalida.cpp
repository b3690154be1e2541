/*
 * Fills a BuffPes in one pass from the transit row's status columns, the texts in Pantalla and the
 * settings. The order counts: entradatara is settled first because it decides which weight is
 * gross and which is tare, and the amounts come last because they hang on the price box.
 * References and amounts that do not apply are set to Empty, so a reused buffer carries none over.
 * ConservarEntrada keeps the row's platform and entry date and leaves Valoracion as it was.
 */
#include "operation/buffersalida.h"

#include "compat/trebuc/vbconv.h"
#include "operation/valornumerico.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"

#include <QDateTime>
#include <cmath>

using trebuc::Variant;

namespace {

// A Null or Empty status column counts as 0, which the code below treats as a reference not in
// use.
uint8_t estado(const dao::Recordset& rs, const QString& columna) {
    const Variant v = rs.Value(columna);
    return v.isNull() || v.isEmpty() ? 0 : static_cast<uint8_t>(v.toLong());
}

Variant compacta(const QString& texto) {
    QString normalizada, compacta;
    // Only a plate that the analysis accepts and that gives a non-empty compact form is stored;
    // other text becomes Empty.
    if (AnalizarMatricula(Variant(texto), normalizada, compacta) && !compacta.isEmpty())
        return Variant(compacta);
    return Variant();
}

// A box's number as a Single; Empty when the box holds none.
Variant simple(const QString& texto) {
    if (!TextoNumerico(texto)) return Variant();
    return Variant(static_cast<float>(ValorNumerico(texto)));
}

} // namespace

void NucleoOperativa::CargarBufferSalida(dao::Recordset& rs, BuffPes& bff, bool ConservarEntrada) {
    const ConfigGeneral& g = General();
    const DatosPantalla& d = Pantalla;
    bff.stid = 0;
    bff.IDent = rs.Value(QStringLiteral("IDENTI"));
    bff.stnb = estado(rs, QStringLiteral("NBA_ST"));
    bff.NmBas =
        ConservarEntrada ? rs.Value(QStringLiteral("NUMBAS")) : Variant(int16_t(PlataformaEnOperacion + 1));
    bff.stfe = estado(rs, QStringLiteral("FE_ST"));
    // The clock is read once for both the date and the exit time. Two readings around midnight
    // could pair one day's date with the next day's time.
    const QDateTime ahora = QDateTime::currentDateTime();
    bff.Fecha = ConservarEntrada ? rs.Value(QStringLiteral("FCH_ENT"))
                                 : Variant(QDateTime(ahora.date(), QTime(0, 0)));
    bff.stma = estado(rs, QStringLiteral("MAT_ST"));
    bff.Matri = compacta(d.Texto(Campo::Matri));
    bff.Remol = compacta(d.Texto(Campo::txRemq));
    bff.stvh = estado(rs, QStringLiteral("VEH_ST"));
    bff.idVeh = Variant(d.Texto(Campo::idVeh));
    bff.sthe = estado(rs, QStringLiteral("HE_ST"));
    bff.Hor_E = rs.Value(QStringLiteral("HOR_ENT"));
    bff.sths = 5;
    bff.Hor_S = Variant(
        QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second())));

    // Pointers to members let one loop fill the four references, so each table row must pair a
    // status column with the boxes and buffer fields of the same reference.
    struct Referencia {
        const char* st;
        Campo codigo, nombre;
        uint8_t BuffPes::*estado;
        Variant BuffPes::*cd;
        Variant BuffPes::*nm;
    };
    const Referencia refs[] = {
        {"CLI_ST", Campo::cdCli, Campo::LbCli, &BuffPes::stcl, &BuffPes::cdCli, &BuffPes::NmCli},
        {"PRV_ST", Campo::CdPrv, Campo::LbPrv, &BuffPes::stpv, &BuffPes::CdPrv, &BuffPes::NmPrv},
        {"PRD_ST", Campo::CdPrd, Campo::LbPrd, &BuffPes::stpd, &BuffPes::CdPrd, &BuffPes::NmPrd},
        {"TRP_ST", Campo::CdTrp, Campo::LbTrp, &BuffPes::sttp, &BuffPes::CdTrp, &BuffPes::NmTrp},
    };
    // a reference counts only when in use at entry and named on the screen
    for (const Referencia& r : refs) {
        // The status is copied even when the name box is empty, so a buffer can hold a non-zero
        // status with an Empty code and name.
        bff.*r.estado = estado(rs, QString::fromLatin1(r.st));
        if (bff.*r.estado != 0 && !d.Vacio(r.nombre)) {
            bff.*r.cd = Variant(trebuc::Vb::Val(d.Texto(r.codigo)));
            bff.*r.nm = Variant(d.Texto(r.nombre));
        } else {
            bff.*r.cd = Variant();
            bff.*r.nm = Variant();
        }
    }
    // The index runs from 1 to 6 and is the same for the AX1_ST to AX6_ST columns, the screen
    // boxes and UsoAuxiliar, whose element 0 is not read here.
    for (int16_t i = 1; i <= 6; ++i) {
        bff.setStau(i, estado(rs, QStringLiteral("AX%1_ST").arg(i)));
        if (bff.stau(i) != 0 && !d.Vacio(DatosPantalla::lbAux(i))) {
            // a direct entry has its text in the caption and no code
            const bool directa = g.UsoAuxiliar[static_cast<size_t>(i)] & 64;
            bff.setCdAux(i, directa ? Variant() : Variant(trebuc::Vb::Val(d.Texto(DatosPantalla::txAux(i)))));
            bff.setNmAux(i, Variant(d.Texto(DatosPantalla::lbAux(i))));
        } else {
            bff.setCdAux(i, Variant());
            bff.setNmAux(i, Variant());
        }
    }

    // With no gross from the transit, the side follows EntradaCargada: true makes entradatara
    // false, so Peso_E becomes the gross and Pes the tare. Otherwise TaraEnEntrada decides the
    // side and invertir records EntradaCargada as 1 or 0.
    if (d.BtoEntTransito.isNull()) {
        bff.invertir = Variant::null();
        bff.entradatara = !d.EntradaCargada;
    } else {
        bff.entradatara = d.TaraEnEntrada;
        bff.invertir = Variant(int16_t(d.EntradaCargada ? 1 : 0));
    }

    const double w = ValorNumerico(d.Texto(Campo::Pes));
    const double e = ValorNumerico(d.Texto(Campo::Peso_E));
    const uint8_t pe = estado(rs, QStringLiteral("PE_ST"));
    // The entry weight keeps the row's PE_ST status and the present weight gets 5, whichever side
    // each falls on. With entradatara true, 14000 in Peso_E and 38000 in Pes, the gross is 38000,
    // the tare 14000 and the net 24000.
    if (bff.entradatara) {
        bff.stbr = 5;
        bff.Bruto = Variant(w);
        bff.stta = pe;
        bff.Tara = Variant(e);
    } else {
        bff.stbr = pe;
        bff.Bruto = Variant(e);
        bff.stta = 5;
        bff.Tara = Variant(w);
    }
    bff.stn1 = 5;
    // The absolute value keeps the net from going negative when the weight taken as tare is the
    // larger one.
    const double neto = std::abs(w - e);
    bff.Neto1 = Variant(neto);
    bff.stre = static_cast<uint8_t>(g.Rendimiento & 5);
    const double merma = ValorNumerico(d.Texto(Campo::txMerma));
    bff.Merma = Variant(merma);
    bff.stn2 = 5;
    bff.Neto2 = Variant(neto - merma);

    const bool valorar = g.Valorar > 0;
    // Only the low three bits of Valorar reach the price and discount statuses. With Valorar 8
    // both are 0 while stie and st2e are still 5, so the price stays Empty and the amounts are
    // filled in.
    bff.stpe = valorar ? static_cast<uint8_t>(g.Valorar & 7) : 0;
    bff.stie = valorar ? 5 : 0;
    bff.stdc = valorar ? static_cast<uint8_t>(g.Valorar & 7) : 0;
    bff.st2e = valorar ? 5 : 0;
    // The price box governs all the amounts: without a number in it they stay Empty, even if the
    // other boxes hold figures.
    const bool precio = TextoNumerico(d.Texto(Campo::Precio));
    bff.Pre_E = bff.stpe > 0 && precio ? simple(d.Texto(Campo::Precio)) : Variant();
    bff.Imp_E = bff.stie > 0 && precio ? simple(d.Texto(Campo::Importe)) : Variant();
    bff.Desct = Variant();
    bff.DesctPc = Variant();
    if (bff.stdc > 0 && precio) {
        const Variant importe = simple(d.Texto(Campo::Importe));
        const double antes = importe.isEmpty() ? 0 : importe.toDouble();
        double a = antes;
        QString descuento = d.Texto(Campo::Descuento);
        double v = 0;
        // The call works on the copy a, so antes still holds the full amount. If 200 comes back as
        // 180 with a percentage of 10, DesctPc is 10 and Desct is 20. A fixed discount fills Desct
        // alone, and a zero one leaves both Empty.
        const bool porcentaje = AplicarDescuento(a, descuento, v);
        if (v != 0) {
            if (porcentaje) {
                bff.DesctPc = Variant(static_cast<float>(v));
                bff.Desct = Variant(antes - a);
            } else {
                bff.Desct = Variant(static_cast<float>(v));
            }
        }
    }
    bff.Im2_E = Variant();
    bff.IVAPc = Variant();
    bff.IVA = Variant();
    bff.Total = Variant();
    if (bff.st2e > 0 && precio) {
        bff.Im2_E = simple(d.Texto(Campo::Total));
        const double base = bff.Im2_E.isEmpty() ? 0 : bff.Im2_E.toDouble();
        // The tax is worked out here from the amount after discount: 1000 at 21 gives 210. Without
        // a rate the tax is 0 and IVAPc stays Empty.
        if (TextoNumerico(d.Texto(Campo::lbPcIVA))) {
            bff.IVAPc = simple(d.Texto(Campo::lbPcIVA));
            bff.IVA = Variant(base * bff.IVAPc.toDouble() / 100);
        } else {
            bff.IVA = Variant(int16_t(0));
        }
        // When the TotalOficial box holds no number, the Total box is recorded instead.
        bff.Total = TextoNumerico(d.Texto(Campo::TotalOficial)) ? simple(d.Texto(Campo::TotalOficial))
                                                                : simple(d.Texto(Campo::Total));
    }
    // the shares of the load are valued from the same boxes, each on its own net
    if (!ConservarEntrada)
        Valoracion = ValoracionSalida::DePantalla(d.Texto(Campo::Precio), d.Texto(Campo::Descuento),
                                                  d.Texto(Campo::lbPcIVA), neto - merma);
}
