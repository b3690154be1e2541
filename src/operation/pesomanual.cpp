// The weights typed on the operating screen: a manual weight in Pes against the entry weight in
// Peso_E gives the nets, and a net gives the net after shrinkage.
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/serviciomensajes.h"

using trebuc::Variant;

void NucleoOperativa::NetosPesoManual() {
    DatosPantalla& d = Pantalla;
    const QString& pes = d.Texto(Campo::Pes);
    // a pasted text that is no number changes nothing
    if (!pes.isEmpty() && !TextoNumerico(pes)) return;
    if (pes.isEmpty() || d.Vacio(Campo::Peso_E)) {
        d.setTexto(Campo::Neto1, QString());
        d.setTexto(Campo::Neto2, QString());
        d.setTexto(Campo::Peso_A, pes.isEmpty() ? QString() : FormatoPeso(Variant(ValorNumerico(pes))));
    } else {
        const double a = ValorNumerico(pes);
        const double e = ValorNumerico(d.Texto(Campo::Peso_E));
        const bool directo = d.BtoEntTransito.isNull() ? !d.EntradaCargada : d.TaraEnEntrada;
        const double neto = directo ? a - e : e - a;
        const QString& merma = d.Texto(Campo::txMerma);
        const double m = TextoNumerico(merma) ? ValorNumerico(merma) : 0;
        d.setTexto(Campo::Neto1, FormatoPeso(Variant(neto)));
        d.setTexto(Campo::Neto2, FormatoPeso(Variant(neto - m)));
        d.setTexto(Campo::Peso_A, FormatoPeso(Variant(a)));
    }
    // yellow while a weight is typed, the usual colour once it is cleared
    m_vista.ColorPesoVivo(false);
}

bool NucleoOperativa::TeclearPeso(Campo c, const QString& texto) {
    // refused before it reaches the model: no net, ticket or row ever sees it
    if (TextoNumerico(texto) && ValorNumerico(texto) > kPesoTecleadoMayor) {
        constexpr int kTextoFueraDeLimites = 282;
        MensajeModal(Literal::ObtenerTexto(kTextoFueraDeLimites).trimmed(), Variant(BotonesMensaje::Stop),
                     Variant(" "));
        return false;
    }
    Pantalla.setTexto(c, texto);
    return true;
}

void NucleoOperativa::ReaccionesPesos() {
    DatosPantalla& d = Pantalla;
    d.AlCambiar(Campo::Neto1, [this] {
        DatosPantalla& p = Pantalla;
        const QString& n1 = p.Texto(Campo::Neto1);
        const QString& m = p.Texto(Campo::txMerma);
        if (TextoNumerico(n1) && TextoNumerico(m))
            p.setTexto(Campo::Neto2, FormatoPeso(Variant(ValorNumerico(n1) - ValorNumerico(m))));
        else
            p.setTexto(Campo::Neto2, n1);
    });
    d.AlCambiar(Campo::Pes, [this] { NetosPesoManual(); });
    d.AlCambiar(Campo::Peso_E, [this] {
        NetosPesoManual();
        // the typed weight's valuation follows the entry weight too
        if (ModoSalida && !Pantalla.Vacio(Campo::Pes)) CalcularImportes();
    });
}
