#pragma once
// The settings of one weighing platform as its dialog edits them: the entry labels of the device
// lists, the ticket slots, the usage and option rules, the manoeuvre outputs, the masks and the
// UDP link, and the page loaded from and stored into a copy of the record. No widget here.
#include "compat/trebuc/variant.h"
#include "startup/cfgplataforma.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace EdicionPlataforma {

// ---- entry labels --------------------------------------------------------------------------

// "#1 -Microgram IE-152- (Can.1 Dir.3)" and the like, from the tables in memory.
QString EtiquetaIndicador(int16_t n);
QString EtiquetaRepetidor(int16_t n);
QString EtiquetaImpresora(int16_t n);
QString EtiquetaManiobra(int16_t n);
// The device number of a label: the digits after its first "#" minus 1; -1 without digits.
int16_t NumeroDeEtiqueta(const QString& etiqueta);

// ---- ticket slots ----------------------------------------------------------------------------

// The system's printers as the dialog lists them.
struct ImpresorasWindows {
    QStringList nombres;    // in the system's order
    QString predeterminada; // "" when there is none
};

// One printer list and its Windows list. impresora: 0 none, n + 1 line printer n, and
// ultimaImpresora + 2 "Windows"; windows: the system printer chosen, "" none.
struct Ranura {
    int impresora = 0;
    QString windows;
    bool operator==(const Ranura&) const = default;
};

// A stored slot: Empty (or "") none; a number a line printer (none when there is no such
// printer); "W" and one digit the default printer; another text that system printer, listed by
// this station or not.
Ranura LeerRanura(const trebuc::Variant& valor, int16_t ultimaImpresora, const ImpresorasWindows& sistema);
// The slot names a system printer this station does not list now.
bool NoEncontrada(const Ranura& r, const ImpresorasWindows& sistema);
// How the Windows list shows such a printer: its name and "(no encontrada en este puesto)".
QString EntradaNoEncontrada(const QString& nombre);
// Empty, the line printer's number, "W0" for the default printer (also when nothing is chosen),
// else the printer's name, also one this station does not list now.
trebuc::Variant ValorRanura(const Ranura& r, int16_t ultimaImpresora, const ImpresorasWindows& sistema);
// The index of "Windows" in a printer list.
inline int IndiceWindows(int16_t ultimaImpresora) {
    return ultimaImpresora + 2;
}

// ---- rules -------------------------------------------------------------------------------------

struct Usos {
    bool tara = false, bruto = false, salida = false;
};
uint8_t UsadaPara(const Usos& u);
Usos DeUsadaPara(uint8_t usadaPara);

struct ReglasUso {
    bool entradaVisible = false;   // the entry ticket's printer and mask
    bool salidaVisible = false;    // the two exit cards
    bool regSolaHabilitado = true; // otherwise cleared
    bool acAlDetHabilitado = true; // otherwise cleared
    bool operator==(const ReglasUso&) const = default;
};
ReglasUso AplicarUsos(const Usos& u);

// The output boxes of the six states: box 8r + b is output b + 1 in state r + 1.
using CasillasManiobra = std::array<bool, 48>;
CasillasManiobra LeerEstados(const std::optional<QList<int32_t>>& estados);
// Six masks (sum of 2^b per row) when a manoeuvre system is chosen (salida >= 0), else none.
std::optional<QList<int32_t>> EstadosManiobra(int16_t salida, const CasillasManiobra& casillas);

// "(Suprimir)" on a list: nothing on an empty list; with nothing selected only the first entry is
// selected; otherwise the selected entry goes and the one now in its place (or the new last) is
// selected. The answer is the new selection, -1 none.
int Suprimir(QStringList& entradas, int seleccion);

// ---- masks -------------------------------------------------------------------------------------

// The mask files of the program folder (".MSK" in any letter case), by name up to the first ".",
// in the order the folder gives them; without Word masks only the readable ones that are not.
QStringList ListaMascaras(bool conWord);

// ---- the page ----------------------------------------------------------------------------------

// The three tickets the page shows: the entry ticket (both entry slots), then the exit ticket
// with the load going out (first weighing tare) and coming in (first weighing gross).
inline constexpr int kTickets = 3;

struct Pagina {
    Usos usos;
    std::array<Ranura, kTickets> ranuras;
    std::array<QString, kTickets> mascaras;
    QStringList suma;        // labels of the summed indicators
    QStringList repetidores; // labels of the remote displays
    bool acAlDet = false;
    bool regSola = false;
    int maniobra = 0; // 0 none, n + 1 manoeuvre system n
    CasillasManiobra casillas{};
    bool tx = false;
    bool rx = false;
    QString destino;  // txHostTx
    QString puertoRx; // txPortRx
};

struct Errores {
    std::array<QString, kTickets> mascaras;
    QString destino;
    QString puertoRx;
    bool vacio() const;
};

Pagina Cargar(const CfgPlataforma& p, const ImpresorasWindows& sistema);
// The mask check: a named mask that cannot be read, or a Word mask on a ticket whose printer is
// not "Windows", fails for its field.
std::array<QString, kTickets> ComprobarMascaras(const Pagina& p);
// Writes the page into p when the masks and the UDP fields pass; false, p untouched, otherwise.
bool Guardar(const Pagina& pagina, const ImpresorasWindows& sistema, CfgPlataforma& p, Errores& errores);

} // namespace EdicionPlataforma
