/*
 * Moves one weighing between database rows and memory, and works out its money amounts. Loading
 * takes most statuses from the general configuration, then the weights, then the nets, and only
 * then the amounts, because importeCalculado reads the nets and the share. RecalcularImportes
 * repeats the amount steps from what the buffer holds at that moment, so the nets must be right
 * before it is called. Writing looks at the same statuses again to decide which columns it may
 * touch. The four main references share one table of member pointers; the six auxiliary ones live
 * in arrays that callers index from 1.
 */
#include "data/buffpes.h"

#include "compat/dao/dao.h"
#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

#include <cmath>

using trebuc::Variant;

BuffPes::BuffPes() : m_servicio(std::make_unique<SvrDat>()) {}

BuffPes::~BuffPes() = default;

// Maps 1..6 to 0..5. The range test precedes the cast, which would turn 0 or a negative index into
// a huge size_t.
size_t BuffPes::indice(int16_t i) {
    if (i < 1 || i > 6) throw trebuc::VbError(9, "Subscript out of range");
    return static_cast<size_t>(i - 1);
}

uint8_t BuffPes::stau(int16_t i) const { return m_stau[indice(i)]; }
void BuffPes::setStau(int16_t i, uint8_t valor) { m_stau[indice(i)] = valor; }
Variant BuffPes::CdAux(int16_t i) const { return m_cdAux[indice(i)]; }
void BuffPes::setCdAux(int16_t i, const Variant& valor) { m_cdAux[indice(i)] = valor; }
Variant BuffPes::NmAux(int16_t i) const { return m_nmAux[indice(i)]; }
void BuffPes::setNmAux(int16_t i, const Variant& valor) { m_nmAux[indice(i)] = valor; }

// ---- mappings -----------------------------------------------------------------------------

namespace {

// A result with an operand without value has none; an operand never set counts as 0.
Variant resta(const Variant& a, const Variant& b) {
    // Null travels on: a missing weight makes Neto1 Null, then Neto2 Null, and importeCalculado
    // then gives no amount instead of 0.
    if (a.isNull() || b.isNull()) return Variant::null();
    return Variant(a.toDouble() - b.toDouble());
}

Variant nuloAVacio(const Variant& v) { return v.isNull() ? Variant() : v; }

// A column as a date: Null stays Null, a field never set is the date serial 0.
Variant comoFecha(const Variant& v) {
    // Numbers count days from 30 December 1899 with the time as fraction, so 1.5 is noon on 31
    // December 1899.
    if (v.isNull()) return v;
    if (v.type() == Variant::Type::Date) return v;
    if (v.type() == Variant::Type::String) return Variant(v.toDate());
    return Variant(trebuc::fromOADate(v.toDouble()));
}

// What a mapping of a transit stores for a field: no value for one never set or empty text.
Variant VacioANulo(const Variant& v) {
    // Only Empty and empty text are turned into Null; a code or weight of 0 is a value and is
    // stored.
    if (v.isEmpty() || (v.type() == Variant::Type::String && v.toString().isEmpty())) return Variant::null();
    return v;
}

bool esNumero(const Variant& v) { return !v.isEmpty() && !v.isNull() && EsNumerico(v); }

// Single precision is the type of the money columns in a weighings table, so the buffer holds no
// digits that the row would lose.
Variant simple(double v) { return Variant(static_cast<float>(v)); }

// The compact text of a valid plate; Empty for anything else.
Variant placaCompacta(const Variant& v) {
    if (v.isEmpty() || v.isNull()) return Variant();
    QString normalizada, compacta;
    if (AnalizarMatricula(v, normalizada, compacta) && !compacta.isEmpty()) return Variant(compacta);
    return Variant();
}

// Ties a master-data type and its code column to the buffer members and the setting that governs
// them, so one loop serves all four references.
struct Referencia {
    int16_t tipo;
    const char* columna;
    uint8_t BuffPes::*estado;
    Variant BuffPes::*codigo;
    Variant BuffPes::*nombre;
    int16_t ConfigGeneral::*uso;
};

// Each column must start with a three-letter prefix: Bff2Transito cuts it off and puts NOM in its
// place.
const Referencia kReferencias[] = {
    {1, "CODCLI", &BuffPes::stcl, &BuffPes::cdCli, &BuffPes::NmCli, &ConfigGeneral::UsoCliente},
    {2, "CODPRV", &BuffPes::stpv, &BuffPes::CdPrv, &BuffPes::NmPrv, &ConfigGeneral::UsoProveedor},
    {3, "CODPRD", &BuffPes::stpd, &BuffPes::CdPrd, &BuffPes::NmPrd, &ConfigGeneral::UsoProducto},
    {4, "CODTRP", &BuffPes::sttp, &BuffPes::CdTrp, &BuffPes::NmTrp, &ConfigGeneral::UsoTransportista},
};

QString columnaAux(const char* raiz, int16_t n) { return QString::fromLatin1(raiz) + Utilidades::EnteroATexto(n); }

} // namespace

void BuffPes::Pesada2Bff(const dao::Recordset& p) {
    const ConfigGeneral& g = General();
    // 5 is in use (1) plus exit ticket (4); statuses set this way do not depend on the
    // configuration.
    stnp = 5;
    NmPes = p.Value(QStringLiteral("NUMPES"));
    stid = 0;
    IDent = Variant();
    stnb = 5;
    NmBas = p.Value(QStringLiteral("NUMBAS"));
    const Variant salida = p.Value(QStringLiteral("FCH_SAL"));
    stfe = 5;
    // The whole part of the serial is the day: 45000.75 gives 45000, midnight, here, while Hor_S
    // below keeps the 18:00 as well.
    Fecha = Variant(trebuc::fromOADate(std::floor(Utilidades::NumeroDe(salida))));
    sthe = 5;
    Hor_E = Variant(trebuc::fromOADate(Utilidades::NumeroDe(p.Value(QStringLiteral("FCH_ENT")))));
    sths = 5;
    Hor_S = Variant(trebuc::fromOADate(Utilidades::NumeroDe(salida)));
    stvh = 5;
    idVeh = Variant(Utilidades::TextoDe(p.Value(QStringLiteral("CODVEH"))));
    // The mask keeps the bits for use, entry ticket and exit ticket and drops 128, so 135 becomes
    // 7.
    stma = static_cast<uint8_t>(g.UsoMatricula & 7);
    Matri = placaCompacta(p.Value(QStringLiteral("MATRIC")));
    Remol = placaCompacta(p.Value(QStringLiteral("REMOLQ")));

    for (const Referencia& r : kReferencias) {
        this->*r.estado = static_cast<uint8_t>(g.*r.uso & 7);
        if (this->*r.estado != 0) {
            const Variant codigo = p.Value(QString::fromLatin1(r.columna));
            // The look-up receives the code as the row holds it, Null included; only the buffer's
            // copy turns Null into Empty.
            this->*r.nombre = m_servicio->ServicioNombre(r.tipo, codigo);
            this->*r.codigo = nuloAVacio(codigo);
        } else {
            // Clearing matters when the buffer is loaded again: values of the previous weighing
            // would otherwise remain.
            this->*r.codigo = Variant();
            this->*r.nombre = Variant();
        }
    }
    for (int16_t n = 1; n <= 6; ++n) {
        const size_t i = indice(n);
        // The setting's array is indexed with n, from 1, and the buffer's own arrays with i, from
        // 0.
        m_stau[i] = static_cast<uint8_t>(g.UsoAuxiliar[static_cast<size_t>(n)] & 7);
        if (m_stau[i] != 0) {
            m_nmAux[i] = Variant(Utilidades::TextoDe(p.Value(columnaAux("NOMAX", n))));
            m_cdAux[i] = nuloAVacio(p.Value(columnaAux("CODAX", n)));
        } else {
            m_cdAux[i] = Variant();
            m_nmAux[i] = Variant();
        }
    }

    const Variant esTara = p.Value(QStringLiteral("ES_TARA"));
    entradatara = !esTara.isNull() && esTara.toBool();
    stbr = 5;
    stta = 5;
    // With the tare weighed first, PES_ENT 14000 and PES_SAL 40000 load as Bruto 40000 and Tara
    // 14000. Bff2Pesada swaps them back by the same flag.
    Bruto = p.Value(entradatara ? QStringLiteral("PES_SAL") : QStringLiteral("PES_ENT"));
    Tara = p.Value(entradatara ? QStringLiteral("PES_ENT") : QStringLiteral("PES_SAL"));
    stpc = 5;
    Porct = nuloAVacio(p.Value(QStringLiteral("PORCEN")));
    stpa = 5;
    Parci = nuloAVacio(p.Value(QStringLiteral("NETOM")));
    stn1 = 5;
    Neto1 = resta(Bruto, Tara);
    // Mask 5 leaves out the entry-ticket bit: a setting of 7 gives 5, and 2 gives 0, which
    // importeCalculado takes as shrinkage not in use.
    stre = static_cast<uint8_t>(g.Rendimiento & 5);
    Merma = p.Value(QStringLiteral("MERMA"));
    stn2 = 5;
    Neto2 = resta(Neto1, Merma);

    // Price and discount follow the setting's bits, while amount and taxable base get a fixed 5 as
    // soon as one of the bits is set: a setting of 3 gives stpe 3 and stie 5. A setting of 0 or
    // below switches all four off.
    const uint8_t valorar = g.Valorar > 0 ? static_cast<uint8_t>(g.Valorar & 7) : 0;
    stpe = valorar;
    stie = valorar ? 5 : 0;
    stdc = valorar;
    st2e = valorar ? 5 : 0;

    const Variant precio = p.Value(QStringLiteral("Precio"));
    const bool valorada = esNumero(precio);
    // Emptied before the early return, so a row without a price does not keep the amounts of the
    // weighing loaded before it.
    Pre_E = Imp_E = Desct = DesctPc = Im2_E = IVA = IVAPc = Total = Variant();
    if (!valorada) return;
    if (stpe != 0) Pre_E = simple(precio.toDouble());

    // the amounts as the weighing was stored with them; computed only for a row without them
    const Variant guardado = p.Value(QStringLiteral("Importe"));
    // Running value: first the amount, after the discount the taxable base. With Importe 1000,
    // Descto 50, IVA 199.5 and no Dinero, Imp_E is 1000, Im2_E 950 and Total 1149.5.
    std::optional<double> importe;
    if (esNumero(guardado)) importe = static_cast<float>(guardado.toDouble());
    else importe = importeCalculado(precio.toDouble());
    if (stie != 0 && importe) Imp_E = simple(*importe);
    if (stdc != 0) {
        const double d = Utilidades::NumeroDe(p.Value(QStringLiteral("Descto")));
        if (d != 0) Desct = simple(d);
        const double pc = Utilidades::NumeroDe(p.Value(QStringLiteral("DesctoPc")));
        if (pc != 0) DesctPc = simple(pc);
        if (importe) importe = static_cast<float>(*importe - d);
    }
    if (st2e != 0) {
        const double v = Utilidades::NumeroDe(p.Value(QStringLiteral("IVA")));
        if (v != 0) IVA = simple(v);
        const double r = Utilidades::NumeroDe(p.Value(QStringLiteral("IVAPc")));
        if (r != 0) IVAPc = simple(r);
        if (importe) Im2_E = simple(*importe);
        const Variant dinero = p.Value(QStringLiteral("Dinero"));
        if (esNumero(dinero)) Total = simple(dinero.toDouble());
        else if (importe) Total = simple(*importe + v);
    }
}

std::optional<double> BuffPes::importeCalculado(double precio) const {
    // a partner's share is priced on its own net, any other weighing on the net after
    // shrinkage when the shrinkage is in use
    const bool parte = esNumero(Porct) && Porct.toDouble() != 100 && esNumero(Parci);
    // A share of 100 or none at all means the whole load. At price 0.2 a load with Neto2 25900
    // gives 5180, but a 40 per cent share with Parci 10360 gives 2072.
    const Variant& neto = parte ? Parci : (stre != 0 ? Neto2 : Neto1);
    if (!esNumero(neto)) return std::nullopt;
    return static_cast<float>(precio * neto.toDouble());
}

// Works from price to total and does not touch the nets. Price 0.2 on 25900 gives 5180; a DesctPc
// of 10 takes off 518, leaving 4662; an IVAPc of 21 adds 979.02, so Total is 5641.02.
void BuffPes::RecalcularImportes() {
    if (stie == 0) return;
    const std::optional<double> importe = esNumero(Pre_E) ? importeCalculado(Pre_E.toDouble()) : std::nullopt;
    if (!importe) {
        // Price, discount and VAT rate stay, so the amounts can be worked out again once price and
        // net are both there.
        Imp_E = Im2_E = IVA = Total = Variant();
        return;
    }
    Imp_E = simple(*importe);
    double d = 0;
    if (stdc != 0) {
        // A percentage wins and overwrites Desct; with a percentage of 0 or none, the discount
        // amount already in the buffer stands.
        if (esNumero(DesctPc) && DesctPc.toDouble() != 0) {
            d = *importe * DesctPc.toDouble() / 100;
            Desct = simple(d);
        } else if (esNumero(Desct)) {
            d = Desct.toDouble();
        }
    }
    const double base = static_cast<float>(*importe - d);
    Im2_E = simple(base);
    double v = 0;
    if (esNumero(IVAPc) && IVAPc.toDouble() != 0) {
        v = base * IVAPc.toDouble() / 100;
        IVA = simple(v);
    } else {
        // Unlike the discount, a VAT amount without a rate does not stand: it is cleared, even one
        // loaded from the row.
        IVA = Variant();
    }
    Total = simple(base + v);
}

void BuffPes::Bff2Pesada(dao::Recordset& p) const {
    const ConfigGeneral& g = General();
    p.setValue(QStringLiteral("NUMPES"), NmPes);
    p.setValue(QStringLiteral("NUMBAS"), NmBas);
    p.setValue(QStringLiteral("FCH_ENT"), comoFecha(Hor_E));
    p.setValue(QStringLiteral("FCH_SAL"), comoFecha(Hor_S));
    // a plate that today's masks reject loads as not set: what the row holds then stays
    for (const auto& [campo, columna] : {std::pair{&Matri, "MATRIC"}, std::pair{&Remol, "REMOLQ"}}) {
        const QString nombre = QString::fromLatin1(columna);
        const Variant compacta = placaCompacta(*campo);
        // The row's plate is kept only when the field is Empty and the stored text itself fails
        // the check. If the stored plate is valid, an Empty field means it was removed after
        // loading, and the column is emptied too.
        if (compacta.isEmpty() && campo->isEmpty()) {
            const Variant guardada = p.Value(nombre);
            if (!guardada.isNull() && placaCompacta(guardada).isEmpty()) continue;
        }
        p.setValue(nombre, compacta);
    }
    // a reference not in use now keeps the code the row was stored with
    for (const Referencia& r : kReferencias)
        if (this->*r.estado != 0) p.setValue(QString::fromLatin1(r.columna), this->*r.codigo);
    for (int16_t n = 1; n <= 6; ++n) {
        const size_t i = indice(n);
        if (m_stau[i] == 0) continue;
        p.setValue(columnaAux("CODAX", n), m_cdAux[i]);
        // a name stored without value loads as an empty text: the row keeps no value then
        const QString nombre = columnaAux("NOMAX", n);
        if (Utilidades::TextoDe(m_nmAux[i]).isEmpty() && p.Value(nombre).isNull()) continue;
        p.setValue(nombre, m_nmAux[i]);
    }
    p.setValue(QStringLiteral("ES_TARA"), Variant(entradatara));
    p.setValue(QStringLiteral("PES_ENT"), entradatara ? Tara : Bruto);
    p.setValue(QStringLiteral("PES_SAL"), entradatara ? Bruto : Tara);
    // No share is stored as 100, which importeCalculado reads as the whole load when the row is
    // loaded again.
    p.setValue(QStringLiteral("PORCEN"), Porct.isEmpty() ? Variant(int16_t(100)) : Porct);
    p.setValue(QStringLiteral("NETOM"), Parci);
    p.setValue(QStringLiteral("MERMA"), Merma);
    // valuation switched off since: the stored amounts stay
    if (g.Valorar == 0) return;
    p.setValue(QStringLiteral("Precio"), Pre_E);
    p.setValue(QStringLiteral("Importe"), Imp_E);
    // a discount or VAT of 0 loads as not set: the row's 0 then stays
    for (const auto& [campo, columna] : {std::pair{&Desct, "Descto"}, std::pair{&DesctPc, "DesctoPc"},
                                         std::pair{&IVA, "IVA"}, std::pair{&IVAPc, "IVAPc"}}) {
        const QString nombre = QString::fromLatin1(columna);
        // Only a stored 0 survives an Empty field. A stored 12.5 would have been loaded, so Empty
        // then means it was removed, and the column follows.
        if (campo->isEmpty()) {
            const Variant guardado = p.Value(nombre);
            if (esNumero(guardado) && guardado.toDouble() == 0) continue;
        }
        p.setValue(nombre, *campo);
    }
    p.setValue(QStringLiteral("Dinero"), Total);
}

// Writes each reference whatever its status, names included, unlike Bff2Pesada; fields without a
// value become Null. Of the weights only the first is written, chosen by entradatara.
void BuffPes::Bff2Transito(dao::Recordset& r) const {
    r.setValue(QStringLiteral("IDENTI"), IDent);
    r.setValue(QStringLiteral("NUMBAS"), NmBas);
    r.setValue(QStringLiteral("FCH_ENT"), VacioANulo(Fecha));
    r.setValue(QStringLiteral("MATRIC"), VacioANulo(Matri));
    r.setValue(QStringLiteral("fMATRI"), VacioANulo(NormalizarMatricula(Matri)));
    r.setValue(QStringLiteral("REMOLQ"), VacioANulo(Remol));
    r.setValue(QStringLiteral("CODVEH"), VacioANulo(idVeh));
    r.setValue(QStringLiteral("HOR_ENT"), VacioANulo(Hor_E));
    for (const Referencia& ref : kReferencias) {
        const QString codigo = QString::fromLatin1(ref.columna);
        r.setValue(codigo, VacioANulo(this->*ref.codigo));
        // "CODCLI" without its first three letters is "CLI", which gives the column "NOMCLI".
        r.setValue(QStringLiteral("NOM") + codigo.mid(3), VacioANulo(this->*ref.nombre));
    }
    for (int16_t n = 1; n <= 6; ++n) {
        r.setValue(columnaAux("CODAX", n), VacioANulo(m_cdAux[indice(n)]));
        r.setValue(columnaAux("NOMAX", n), VacioANulo(m_nmAux[indice(n)]));
    }
    r.setValue(QStringLiteral("PES_ENT"), entradatara ? Tara : Bruto);
}
