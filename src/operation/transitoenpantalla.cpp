/*
 * Puts a stored transit on the operating screen so that its exit can go on from there.
 * TransitoAPantalla reads the current row of the recordset, which the caller must have checked for
 * Eof, and fills the fields, the pending split, the scene and the buttons. The small helpers turn
 * Null and Empty columns into blank text or 0, so an incomplete row still loads.
 */
#include "operation/transitoenpantalla.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

#include <cmath>

using trebuc::Variant;

QString TextoCampo(const Variant& valor) {
    return valor.isNull() || valor.isEmpty() ? QString() : valor.toString();
}

// Text that is not numeric is kept as it is, and a numeric zero counts as no code. Halves round to
// the even neighbour: 12.5 goes on as 12 and 13.5 as 14.
QString CodigoCampo(const Variant& valor) {
    if (valor.isNull() || valor.isEmpty() || !EsNumerico(valor)) return TextoCampo(valor);
    const double n = valor.toDouble();
    if (n == 0) return QString();
    return Utilidades::CerosIzquierda(static_cast<qint64>(trebuc::Vb::roundHalfEven(n)), 6);
}

namespace {

uint8_t estado(const dao::Recordset& rs, const QString& columna) {
    const Variant v = rs.Value(columna);
    return v.isNull() || v.isEmpty() ? 0 : static_cast<uint8_t>(v.toLong());
}

double numero(const Variant& v) {
    return v.isNull() || v.isEmpty() || !EsNumerico(v) ? 0 : v.toDouble();
}

QString placa(const Variant& v) {
    QString normalizada, compacta;
    AnalizarMatricula(v, normalizada, compacta);
    return normalizada;
}

} // namespace

void NucleoOperativa::TransitoAPantalla(dao::Recordset& rs) {
    DatosPantalla& d = Pantalla;
    // One status byte covers both plates, so the truck's and the trailer's are locked together.
    const bool placaImpresa = estado(rs, QStringLiteral("MAT_ST")) & 128;
    d.setTexto(Campo::Matri, placa(rs.Value(QStringLiteral("MATRIC"))));
    d.setBloqueado(Campo::Matri, placaImpresa);
    d.setTexto(Campo::txRemq, placa(rs.Value(QStringLiteral("REMOLQ"))));
    d.setBloqueado(Campo::txRemq, placaImpresa);
    d.setTexto(Campo::Identf, CodigoCampo(rs.Value(QStringLiteral("IDENTI"))));
    d.setTexto(Campo::Peso_E, FormatoPeso(rs.Value(QStringLiteral("PES_ENT"))));
    d.setTexto(Campo::idVeh, TextoCampo(rs.Value(QStringLiteral("CODVEH"))));
    // The order must follow the reference types: type 3 takes index 2 and so reads CODPRD, NOMPRD
    // and PRD_ST.
    static const char* const kRefs[] = {"CLI", "PRV", "PRD", "TRP", "AX1", "AX2", "AX3", "AX4", "AX5", "AX6"};
    for (int16_t tipo = 1; tipo <= 10; ++tipo) {
        Campo codigo{}, nombre{};
        DatosPantalla::CamposReferente(tipo, codigo, nombre);
        const QString r = QString::fromLatin1(kRefs[tipo - 1]);
        d.setTexto(codigo, CodigoCampo(rs.Value(QStringLiteral("COD") + r)));
        d.setTexto(nombre, TextoCampo(rs.Value(QStringLiteral("NOM") + r)));
        d.setBloqueado(codigo, estado(rs, r + QStringLiteral("_ST")) & 128);
    }
    const int16_t medianeria = General().Medianeria;
    if (medianeria > 0) {
        const double faltaKg = numero(rs.Value(QStringLiteral("FALTAKG")));
        const double faltaPc = numero(rs.Value(QStringLiteral("FALTAPC")));
        const double salida = numero(rs.Value(QStringLiteral("PSALIDA")));
        // Zero or less becomes Empty, which is what the split below tests for.
        PesoPendiente = faltaKg > 0 ? Variant(faltaKg) : Variant();
        PorcentajePendiente = faltaPc > 0 ? Variant(faltaPc) : Variant();
        // the weight of the earlier partial exit: the exit goes on without weighing again
        if (salida > 0) d.setTexto(Campo::Pes, TextoPeso(static_cast<float>(salida)));
        Campo codigo{}, nombre{};
        // The reference named on the transit becomes row 0 of the split, the current one. Its
        // percentage and weight are written only when a weight is pending; a pending percentage
        // alone leaves both cells untouched.
        if (DatosPantalla::CamposReferente(medianeria, codigo, nombre) && !d.Vacio(codigo)) {
            setNMedia(1);
            int16_t j = 0;
            setMedia(j, 0, Variant(d.Texto(codigo)));
            setMedia(j, 1, Variant(d.Texto(nombre)));
            if (!PesoPendiente.isEmpty()) {
                setMedia(j, 2, PorcentajePendiente);
                setMedia(j, 3, PesoPendiente);
            }
            FilaMedianeria = 0;
        }
    }
    const Variant tara = rs.Value(QStringLiteral("estara"));
    d.TaraEnEntrada = !tara.isNull() && !tara.isEmpty() && tara.toBool();
    d.BtoEntTransito = rs.Value(QStringLiteral("BtoEnt"));
    // the scene of the first weighing: the loaded truck on the entry side for a gross entry
    const int32_t bto =
        d.BtoEntTransito.isNull() || d.BtoEntTransito.isEmpty() ? 0 : d.BtoEntTransito.toLong();
    // True counts as -1, as in VB. A gross entry with BtoEnt 0 compares 0 with 0 and shows the
    // truck loaded; a tare entry with BtoEnt 0 compares -1 with 0 and does not.
    d.EntradaCargada = (d.TaraEnEntrada ? -1 : 0) == bto;
    d.setVisible(Campo::imCa, true);
    d.setVisible(Campo::imFa, true);
    d.setTexto(Campo::DosfNeto, FormatoPeso(Variant(numero(rs.Value(QStringLiteral("NETOFINAL"))))));
    m_vista.EnfocarPrimeroVacio();
    // The flag is set besides the call to the view because the function keys read it before they
    // start an operation.
    Paneles.BotoneraHabilitada = true;
    m_vista.HabilitarBotonera(true);
}
