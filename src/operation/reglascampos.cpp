/*
 * Decides which characters the entry boxes accept, what a box selects and how the data rows stack.
 * The filters share one scheme: a key code comes back as it was, or as 0 when refused, and the
 * text checks run a whole string through them one character at a time. The functions keep no state
 * of their own between calls.
 */
#include "operation/reglascampos.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/variant.h"
#include "startup/general.h"
#include "startup/matriculas.h"

namespace ReglasCampos {

namespace {
int filtrar(int tecla, bool separador) {
    Utilidades::FiltroNumerico(tecla, separador ? General().SeparadorDecimal : QString());
    return tecla;
}
} // namespace

int FiltroPrecio(int tecla) {
    return filtrar(tecla, General().DecimalesPrecio > 0);
}

int FiltroMerma(int tecla) {
    return filtrar(tecla, General().DecimalesPrecio != 0);
}

int FiltroDescuento(int tecla, const QString& texto) {
    if (tecla == ' ') return tecla;
    if (tecla == '%') return texto.contains(QLatin1Char('%')) ? 0 : tecla;
    return FiltroPrecio(tecla);
}

bool TextoAdmitido(const QString& texto, int (*filtro)(int)) {
    for (const QChar c : texto)
        if (filtro(c.unicode()) == 0) return false;
    return true;
}

bool DescuentoAdmitido(const QString& texto) {
    // The text is replayed as if typed, so a second "%" finds the first in hasta: "5%%" fails
    // while "5 %" passes.
    QString hasta;
    for (const QChar c : texto) {
        if (FiltroDescuento(c.unicode(), hasta) == 0) return false;
        hasta += c;
    }
    return true;
}

Seleccion SeleccionDescuento(const QString& texto) {
    const int p = int(texto.indexOf(QLatin1Char('%'))) + 1;
    if (p == 0) return {0, int(texto.size())};
    // Leaving here keeps p - 2 below from indexing before the start of the text.
    if (p == 1) return {0, 0};
    // For "10 %" p is 4 and the blank before the sign is dropped, selecting 2 characters; for
    // "10%" p is 3, which also selects 2.
    return {0, texto.at(p - 2) == QLatin1Char(' ') ? p - 2 : p - 1};
}

bool ComprobarRemolque(QString& texto) {
    if (texto.isEmpty()) return true;
    QString normalizada, compacta;
    if (!AnalizarMatricula(trebuc::Variant(texto), normalizada, compacta)) return false;
    texto = normalizada;
    return true;
}

Disposicion DisponerDatos(const std::array<int, kFilas>& altos, int arriba, int botonera, bool modoSalida) {
    const ConfigGeneral& g = General();
    Disposicion d;
    // A shown row takes the running arriba as its top and pushes it down by its height, so a
    // hidden row leaves no gap. The calls must therefore follow the screen order.
    auto colocar = [&](int fila, int16_t uso, bool ver = true) {
        // use words are signed: a negative one hides like 0
        if (uso >= 1 && ver) {
            d.top[fila] = arriba;
            arriba += altos[fila];
            d.visible[fila] = true;
        } else {
            d.visible[fila] = false;
        }
    };
    colocar(FilaMatricula, g.UsoMatricula);
    d.remolque = g.UsoRemolque;
    colocar(FilaCliente, g.UsoCliente);
    colocar(FilaProveedor, g.UsoProveedor);
    colocar(FilaProducto, g.UsoProducto);
    colocar(FilaTransportista, g.UsoTransportista);
    for (int i = 1; i <= 6; ++i)
        colocar(FilaAux1 + i - 1, g.UsoAuxiliar[i]);
    colocar(FilaMerma, g.Rendimiento, modoSalida);
    colocar(FilaValor, g.Valorar, modoSalida);
    // The bottom row starts at least 16 pixels below the button strip: with botonera 200 and rows
    // ending at 180, it starts at 216.
    const int b = botonera + 16;
    if (b > arriba) arriba = b;
    colocar(FilaFondo, 1);
    d.precioBloqueado = (g.Valorar & 32) == 0;
    arriba += 7;
    d.linea = arriba;
    d.alto = arriba + 1;
    return d;
}

bool AjustarEntradaDirecta(int i, int16_t uso, EntradaDirecta& e) {
    if ((uso & 64) == 0 || i < 1 || i > 6) return false;
    const CfgEntradaDirecta& d = General().UsoDirecto[i];
    // a length of 0 or less leaves the box without a limit, never one that takes nothing
    e.maximo = d.Longitud > 0 ? d.Longitud : 0;
    e.alineacion = d.Alineacion;
    // One more than the limit: a Longitud of 6 gives maximo 6 and ceros 7.
    e.ceros = d.Longitud > 0 ? d.Longitud + 1 : 0;
    return true;
}

} // namespace ReglasCampos
