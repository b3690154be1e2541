#pragma once
// The installation as the diagram edits it: the snapshot taken when the diagram opens, the tests
// its editing asks, the removal of devices and platforms with the renumbering of every reference,
// and what Accept writes. No widget: the window draws the tables and calls these.
#include "startup/cfgcanal.h"
#include "startup/cfgdispositivo.h"
#include "startup/cfgindicador.h"
#include "startup/cfgplataforma.h"
#include "startup/general.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace EdicionDiagrama {

// Device kinds, numbered as the line clearing takes them.
enum class Tipo : int16_t { Ninguno = -1, Indicador = 0, Impresora = 1, Maniobra = 2, Repetidor = 3 };

// Everything the diagram may change, as it stood when the diagram opened.
struct Instantanea {
    std::array<CfgCanal, 4> canales;
    std::vector<CfgIndicador> indicadores;
    std::vector<CfgImpresora> impresoras;
    std::vector<CfgManiobra> maniobras;
    std::vector<CfgRepetidor> repetidores;
    std::vector<CfgPlataforma> plataformas;
    ConfigGeneral general;
    QMap<int, QString> puertosSerie;
};
Instantanea Tomar();
// Puts the tables back exactly as they were: devices added since are gone, a line's kind is back.
void Restaurar(const Instantanea& s);

// At load: references that name no device count as none, so neither the drawing nor a dialog
// indexes a missing record (a hosted device whose indicator is not placed, summed indicators,
// remote displays, the manoeuvre and numbered ticket printers of every platform).
void ComprobarReferencias();

// Accept: lines, the four device tables, platforms, the serial-port map and the general
// settings, then the serial map is put in force. Returns the names of the writers that failed
// (nothing is applied then); empty when everything was written.
QStringList Grabar();

// Whether indicator n is on a line (and so has a slot its hosted devices hang from).
bool IndicadorColocado(int16_t n);
// Slots of line k that the drawing fills: its indicators, then the devices straight on it.
int HuecosUsados(int16_t k);
bool EsPuntoAPunto(int16_t k); // kinds 1 and 3

// Line k can take device n of kind t. A point-to-point line is cleared first but for that
// device (n follows the renumbering); other lines take up to four.
bool CanalAdmiteOtro(int16_t k, int16_t& n, Tipo t);
// Device n of kind t (printer, manoeuvre, remote display) hangs straight on line k.
bool CuelgaDeCanal(Tipo t, int16_t n, int16_t k);
// Device n of kind t is hosted on indicator h.
bool CuelgaDeIndicador(Tipo t, int16_t n, int16_t h);
// A DDE model goes only on a DDE line, and a DDE line takes only DDE models.
bool CanalCompatible(int16_t n, int16_t k);
// The lowest printer (manoeuvre) hosted on indicator n; -1 none.
int16_t ImpresoraDeIndicador(int16_t n);
int16_t ManiobraDeIndicador(int16_t n);
// Takes platform p out of the platforms shown on the operating screen (none left: not set).
void QuitarDeVisibles(int16_t p);

// The device whose number must follow while others are removed (the one being dropped).
struct Conservado {
    Tipo tipo = Tipo::Ninguno;
    int16_t numero = 9999;
};

// The record of printer, manoeuvre or remote display n (nullptr for another kind or a number
// outside its table), and the last number of a kind's table.
CfgDispositivo* Dispositivo(Tipo t, int16_t n);
int16_t Ultimo(Tipo t);

// Removes the printers (manoeuvres) hosted on indicator n; the kept one is unhosted instead.
void QuitarImpresorasDeIndicador(int16_t n, Conservado* c = nullptr);
void QuitarManiobrasDeIndicador(int16_t n, Conservado* c = nullptr);

void DesasignarIndicador(int16_t n, Conservado* c = nullptr);
void DesasignarImpresora(int16_t n);
void DesasignarManiobra(int16_t n);
void DesasignarRepetidor(int16_t n);
void RenumerarTrasIndicador(int16_t n);
void RenumerarTrasManiobra(int16_t n);
void RenumerarTrasRepetidor(int16_t n);
void RenumerarAsignacionesImpresora(int16_t n);

// Removes device n of kind t with every reference to it; numbers above it go down by one.
void Quitar(Tipo t, int16_t n, Conservado* c = nullptr);
// Removes platform p, also from the platforms shown (those above it go down by one).
void QuitarPlataformaDiagrama(int16_t p);
// Removes every device on line k but device conservar of kind tipo, which follows the
// renumbering. Devices on a parallel port of the same number stay.
void LimpiarLinea(int16_t k, int16_t& conservar, Tipo tipo);

// A "Térmica" printer that is not hosted cannot use a terminal's printer: it becomes "Genérica".
// The redraw calls it for every printer before drawing.
void NormalizarTipoImpresora(int16_t n);
// Printer n is drawn as the terminal's printer: a "Térmica" hosted on an indicator, or any
// printer hosted on an indicator of model 5, 8 or 15.
bool ImpresoraDeTerminal(int16_t n);

} // namespace EdicionDiagrama
