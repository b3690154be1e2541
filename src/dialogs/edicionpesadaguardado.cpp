// The weighing editor's copy back into the buffer: weights, dates, plates, references, the
// share's net and the valuation, each given back as stored while nothing it comes from was
// edited.
#include "dialogs/edicionpesada.h"

#include "compat/trebuc/utilidades.h"
#include "data/buffpes.h"
#include "dialogs/cajaspesada.h"
#include "operation/valornumerico.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"

#include <limits>

using trebuc::Variant;
using namespace CajasPesada;

namespace {

// A plate box into the buffer's compact form; Empty when the plate does not parse.
Variant PlacaDeTexto(const QString& texto) {
    QString normalizada, compacta;
    if (AnalizarMatricula(Variant(texto), normalizada, compacta) && !compacta.isEmpty())
        return Variant(compacta);
    return Variant();
}

Variant Diferencia(const Variant& a, const Variant& b) {
    if (a.type() == Variant::Type::Long && b.type() == Variant::Type::Long) {
        const qint64 d = static_cast<qint64>(a.toLong()) - b.toLong();
        if (d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(d));
    }
    // a shrinkage stored without value counts as none
    return Variant(Utilidades::NumeroDe(a) - Utilidades::NumeroDe(b));
}

} // namespace

Variant EdicionPesada::pesoGuardado(CampoEd c, int32_t& leido, bool& intacto) const {
    const QString& inicial = c == CampoEd::txEnt   ? m_inicialEnt
                             : c == CampoEd::txSal ? m_inicialSal
                                                   : m_inicialMer;
    const Variant& valor = c == CampoEd::txEnt ? m_valorEnt : c == CampoEd::txSal ? m_valorSal : m_valorMerma;
    intacto = Texto(c) == inicial;
    leido = Entero(Texto(c));
    // a shrinkage stored without value stays so; a weight without one is read as the box shows it
    const bool guardado = Fijado(valor) || (c == CampoEd::txMer && valor.isNull());
    return intacto && guardado ? valor : Variant(leido);
}

void EdicionPesada::Guardar(BuffPes& bff) const {
    if (TextoNumerico(Texto(CampoEd::txNum))) bff.NmPes = Variant(Entero(Texto(CampoEd::txNum)));
    if (TextoNumerico(Texto(CampoEd::txPt))) {
        const int32_t p = Entero(Texto(CampoEd::txPt));
        if (p >= std::numeric_limits<int16_t>::min() && p <= std::numeric_limits<int16_t>::max())
            bff.NmBas = Variant(static_cast<int16_t>(p));
    }

    // a picker left alone gives back the stored value, seconds included
    bff.Hor_E = m_fechaEntTocada && m_pkEnt.isValid() ? Variant(m_pkEnt) : m_horEnt;
    bff.Hor_S = m_fechaSalTocada && m_pkSal.isValid() ? Variant(m_pkSal) : m_horSal;
    const Variant& dia = m_modoTransito ? bff.Hor_E : bff.Hor_S;
    if (dia.type() == Variant::Type::Date) {
        const QDateTime d = dia.toDate();
        bff.Fecha = Variant(QDateTime(d.date(), QTime(0, 0), d.timeSpec()));
    }

    bff.Matri = Texto(CampoEd::txMat) == m_inicialMat ? m_matri : PlacaDeTexto(Texto(CampoEd::txMat));
    bff.Remol = Texto(CampoEd::txRem) == m_inicialRem ? m_remol : PlacaDeTexto(Texto(CampoEd::txRem));

    CampoEd cod, nom;
    Variant* codigos[] = {&bff.cdCli, &bff.CdPrv, &bff.CdPrd, &bff.CdTrp};
    Variant* nombres[] = {&bff.NmCli, &bff.NmPrv, &bff.NmPrd, &bff.NmTrp};
    for (int16_t t = 1; t <= 4; ++t) {
        CajasReferencia(t, cod, nom);
        *codigos[t - 1] = CodigoDeTexto(Texto(cod));
        *nombres[t - 1] = Variant(Texto(nom));
    }
    for (int16_t i = 1; i <= 6; ++i) {
        bff.setCdAux(i, CodigoDeTexto(Texto(txCAux(i))));
        bff.setNmAux(i, Variant(Texto(txNAux(i))));
    }

    int32_t ent = 0, sal = 0;
    bool intactoEnt = false, intactoSal = false;
    const Variant vEnt = pesoGuardado(CampoEd::txEnt, ent, intactoEnt);
    const Variant vSal = pesoGuardado(CampoEd::txSal, sal, intactoSal);
    // weights left alone keep which of them was the tare
    if (m_modoTransito || (intactoEnt && intactoSal))
        bff.entradatara = m_entradaFueTara;
    else
        bff.entradatara = Utilidades::NumeroDe(vSal) >= Utilidades::NumeroDe(vEnt);
    bff.Bruto = bff.entradatara ? vSal : vEnt;
    bff.Tara = bff.entradatara ? vEnt : vSal;
    bff.Neto1 = Diferencia(bff.Bruto, bff.Tara);

    int32_t mer = 0;
    bool intactoMer = false;
    const Variant vMer = pesoGuardado(CampoEd::txMer, mer, intactoMer);
    bff.Merma = intactoMer || !Texto(CampoEd::txMer).isEmpty() ? vMer : Variant(int16_t(0));
    bff.Neto2 = Diferencia(bff.Neto1, bff.Merma);
    if (bff.Porct.isEmpty()) bff.Porct = Variant(int16_t(100));
    // A share's net is worked out again only from weights or a shrinkage the operator changed:
    // from its rounded percentage the shares of a load would no longer add up to it.
    const bool pesosIntactos = intactoEnt && intactoSal && intactoMer;
    if (pesosIntactos && Fijado(m_parci))
        bff.Parci = m_parci;
    else
        bff.Parci = Variant(Utilidades::NumeroDe(bff.Neto2) * Utilidades::NumeroDe(bff.Porct) / 100);

    valorar(bff, pesosIntactos);
}

void EdicionPesada::valorar(BuffPes& bff, bool pesosIntactos) const {
    // nothing it comes from was changed: the amounts stay as the weighing was stored with them
    if (pesosIntactos && Texto(CampoEd::txPre) == m_inicialPre && Texto(CampoEd::txDes) == m_inicialDes &&
        Texto(CampoEd::lbPcIVA) == m_inicialIva && General().Valorar != 0) {
        Variant* campos[] = {&bff.Pre_E, &bff.Imp_E, &bff.Desct, &bff.DesctPc,
                             &bff.Im2_E, &bff.IVA,   &bff.IVAPc, &bff.Total};
        for (size_t i = 0; i < m_valoracion.size(); ++i)
            *campos[i] = m_valoracion[i];
        return;
    }
    const QString& pre = Texto(CampoEd::txPre);
    if (General().Valorar == 0 || !TextoNumerico(pre)) {
        VaciarValoracion(bff);
        return;
    }
    const double precio = ValorNumerico(pre);
    bff.Pre_E = Variant(precio);
    // a share is valued on its own net, never on the whole load's
    const double importe = Utilidades::NumeroDe(bff.Parci) * precio;
    bff.Imp_E = Variant(importe);
    double a = importe;
    double v = 0;
    QString descuento = Texto(CampoEd::txDes);
    if (AplicarDescuento(a, descuento, v)) {
        bff.DesctPc = v == 0 ? Variant() : Variant(static_cast<float>(v));
        bff.Desct = v == 0 ? Variant() : Variant(importe - static_cast<float>(a));
    } else {
        bff.DesctPc = Variant();
        bff.Desct = v == 0 ? Variant() : Variant(static_cast<float>(v));
    }
    bff.Im2_E = Variant(a);
    const QString& tasa = Texto(CampoEd::lbPcIVA);
    if (TextoNumerico(tasa)) {
        bff.IVAPc = Variant(static_cast<float>(ValorNumerico(tasa)));
        bff.IVA = Variant(a * bff.IVAPc.toDouble() / 100);
        bff.Total = Variant(static_cast<float>(ValorNumerico(Texto(CampoEd::TotalOficial))));
    } else {
        // no VAT is stored as the exit stores it
        bff.IVAPc = Variant();
        bff.IVA = Variant(int16_t(0));
        bff.Total = Variant(a);
    }
}

double EdicionPesada::netoValorado() const {
    const bool intactos = Texto(CampoEd::txEnt) == m_inicialEnt && Texto(CampoEd::txSal) == m_inicialSal &&
                          Texto(CampoEd::txMer) == m_inicialMer;
    if (intactos && Fijado(m_parci)) return Utilidades::NumeroDe(m_parci);
    return ValorNumerico(Texto(CampoEd::txNet2)) * m_porcentaje / 100;
}

void EdicionPesada::VaciarValoracion(BuffPes& bff) {
    bff.Pre_E = bff.Imp_E = bff.Desct = bff.DesctPc = bff.Im2_E = bff.IVA = bff.IVAPc = bff.Total = Variant();
}
