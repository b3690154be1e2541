#pragma once
// The rules of the data-entry boxes that need no window: which keys the price, discount and
// shrinkage boxes take, what the discount box selects on focus, the trailer plate check, and
// where the rows of the data area go.
#include <QString>
#include <array>
#include <cstdint>

namespace ReglasCampos {

// A typed character (its code) passed through the price box's filter: digits, and the decimal
// separator when DecimalesPrecio is above 0; anything else becomes 0. Control keys pass.
int FiltroPrecio(int tecla);
// The shrinkage box's: the separator when DecimalesPrecio is not 0.
int FiltroMerma(int tecla);
// The discount box's: a blank always, "%" only when texto has none yet, else as the price.
int FiltroDescuento(int tecla, const QString& texto);
// A whole text (pasted) through a filter: false when any character would be refused.
bool TextoAdmitido(const QString& texto, int (*filtro)(int));
bool DescuentoAdmitido(const QString& texto);

// What the discount box selects when it takes the focus: the number before "%" (and its
// blank), the whole text without "%", nothing with "%" first.
struct Seleccion {
    int inicio = 0;
    int largo = 0;
};
Seleccion SeleccionDescuento(const QString& texto);

// The trailer plate on leaving its box: true when it may be left, with texto normalised;
// false (texto unchanged) when it fits no mask. Empty is accepted.
bool ComprobarRemolque(QString& texto);

// The rows of the data area, in their order.
enum Fila : int {
    FilaMatricula,
    FilaCliente,
    FilaProveedor,
    FilaProducto,
    FilaTransportista,
    FilaAux1, // .. FilaAux1 + 5
    FilaMerma = FilaAux1 + 6,
    FilaValor,
    FilaFondo,
    kFilas
};

// Where the rows go: each row's top (pixels, in the area) and whether it shows, the separator
// line and the area's height. altos: every row's design height; arriba: the plate row's design
// top; botonera: the bottom edge of the button strip, in the area's coordinates.
struct Disposicion {
    std::array<int, kFilas> top{};
    std::array<bool, kFilas> visible{};
    bool remolque = false;
    int linea = 0;
    int alto = 0;
    bool precioBloqueado = true;
};
Disposicion DisponerDatos(const std::array<int, kFilas>& altos, int arriba, int botonera, bool modoSalida);

// Direct entry of auxiliary reference i (1 to 6) with use word uso: false when bit 64 is not
// set (nothing changes). Otherwise the box's limit (0: none), alignment (0 left, 1 right) and
// how many zeros wide it is; the label hides.
struct EntradaDirecta {
    int maximo = 0;
    int alineacion = 0;
    int ceros = 0;
};
bool AjustarEntradaDirecta(int i, int16_t uso, EntradaDirecta& e);

} // namespace ReglasCampos
