/*
 * Translates between a product row and the text and check boxes of its editor. DeFila formats the
 * values an EdicionRegistro has read, Validar checks code and name, and AFila turns the boxes back
 * into column values for Guardar. Columnas names the columns to be read and remembered, and must
 * cover what the other two use.
 */
#include "masterdata/fichaproducto.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"

#include "compat/trebuc/vbformat.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include <algorithm>

using trebuc::Variant;

QStringList FichaProducto::Columnas() {
    return {"CODPRD",  "NOMPRD",    "AUXILIAR",  "PRECIO1",  "STOCK",
            "TipoIVA", "DOSIFICAR", "PESO_COLA", "NUM_TOLVA"};
}

FichaProducto FichaProducto::DeFila(const EdicionRegistro& e) {
    FichaProducto f;
    const Variant cod = e.Valor("CODPRD");
    f.Cod = Utilidades::CerosIzquierda(cod.isNull() ? 0 : static_cast<qint64>(cod.toDouble()), 6);
    f.Nom = Utilidades::TextoDe(e.Valor("NOMPRD"));
    f.txAux = Utilidades::TextoDe(e.Valor("AUXILIAR"));
    f.pre = FormatoPrecio(e.Valor("PRECIO1"));
    f.stk = FormatoPeso(e.Valor("STOCK"));
    f.ivaLeido = e.Valor("TipoIVA");
    const double iva = f.ivaLeido.isNull() ? 0 : f.ivaLeido.toDouble();
    // The comparison is made on the double, so a stored 2.5 matches no entry and gives -1 instead
    // of being cut to 2. Null shows as entry 0.
    f.lstIVA = (iva == 0 || iva == 1 || iva == 2 || iva == 3 || iva == 4) ? static_cast<int>(iva) : -1;
    // One column carries two boxes: 0 is neither, 1 is chkDosf alone and 2 or more is both.
    const int16_t dosf = Utilidades::EnteroDe(e.Valor("DOSIFICAR"));
    f.chkDosf = dosf > 0;
    f.chkEnPlata = dosf > 1;
    f.txTva = Utilidades::EnteroATexto(Utilidades::EnteroDe(e.Valor("NUM_TOLVA")));
    f.txPesCol = FormatoPeso(e.Valor("PESO_COLA"));
    return f;
}

ValoresColumnas FichaProducto::AFila() const {
    ValoresColumnas v;
    // The optional is dereferenced unchecked, so Validar must have returned 0 first.
    v.append({"CODPRD", Variant(*CodigoDeTexto(Cod))});
    v.append({"NOMPRD", Variant(Nom)});
    v.append({"AUXILIAR", Variant(txAux)});
    v.append({"PRECIO1", Variant(NumeroDeCaja(pre).value_or(0))});
    v.append({"STOCK", Variant(NumeroDeCaja(stk).value_or(0))});
    // Entry 0 is stored as Null, and -1 puts back the value that was read.
    Variant iva = Variant::null();
    if (lstIVA >= 1 && lstIVA <= 4)
        iva = Variant(int32_t(lstIVA));
    else if (lstIVA < 0)
        iva = ivaLeido;
    v.append({"TipoIVA", iva});
    if (chkDosf) {
        v.append({"DOSIFICAR", Variant(int16_t(chkEnPlata ? 2 : 1))});
        v.append({"PESO_COLA", Variant(NumeroDeCaja(txPesCol).value_or(0))});
        // Clamping comes before the narrowing cast: "150" is stored as 99.
        v.append({"NUM_TOLVA", Variant(int16_t(std::clamp(trebuc::Vb::Val(txTva), 0.0, 99.0)))});
    } else {
        // With dosing off, whatever the tail weight and silo boxes still hold is replaced by
        // zeros.
        v.append({"DOSIFICAR", Variant(int16_t(0))});
        v.append({"PESO_COLA", Variant(0.0)});
        v.append({"NUM_TOLVA", Variant(int16_t(0))});
    }
    return v;
}

QStringList FichaProducto::EntradasIVA() {
    // The leading empty entry makes the list position equal to lstIVA. The percent sign is escaped
    // in the format because a bare one would multiply the rate by 100.
    QStringList l{QString()};
    for (int i = 1; i <= 4; ++i)
        l << trebuc::Vb::Format(Variant(General().TiposDeIVA[static_cast<size_t>(i)]),
                                QStringLiteral("#0.0 \\%"));
    return l;
}

QString FichaProducto::ExtraPrecio() {
    return General().DecimalesPrecio != 0 ? General().SeparadorDecimal : QString();
}
