#pragma once
// The settings of one communication line as its dialog edits them: the serial lists, the layout
// of each line kind, and the page of fields loaded from and stored into a copy of the record.
// No widget here: the window only shows a page and the messages it is given.
#include "startup/cfgcanal.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace EdicionCanal {

inline constexpr int kPuertosCom = 16;
// The rates the rate list offers, in its order.
inline constexpr std::array<int32_t, 9> kBaudios = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200};

// What the four serial lists select: indexes into their entries, -1 none.
struct SeleccionSerie {
    int baudios = -1;
    int paridad = -1;
    int datos = -1;
    int parada = -1;
    bool operator==(const SeleccionSerie&) const = default;
};

// The entries of the lists. Rates are grouped by thousands with the system's separator.
QStringList TextosBaudios();
QStringList TextosParidad(); // "None", "Odd", "Even": the stored letter is the first character
QStringList TextosDatos();   // "6", "7", "8"
QStringList TextosParada();  // "1", "2"

// "9600,N,8,1" from the selection; a list with nothing selected gives an empty field.
QString ComponerParametros(const SeleccionSerie& s);
// The four lists from a text such as "4800,E,7,2". False when the text is not exactly four
// fields that the lists offer (parity letters in capitals); the fields read before the failing
// one keep their new selection.
bool InterpretarParametros(const QString& texto, SeleccionSerie& s);

// Which groups a line kind shows.
struct Disposicion {
    bool direccion = false; // the line's own address
    bool serie = false;     // the serial lists
    bool tcp = false;       // the serial-port server
    bool dde = false;       // the conversation text
    bool puerto = false;    // the COM port
    bool operator==(const Disposicion&) const = default;
};
// canalRemoto: the server's COM port as stored in the record (the serial settings go to the
// server's port only when it has one).
Disposicion AjustarUsoCanal(int16_t uso, int16_t canalRemoto);
// While the remote COM port is edited, the serial lists show exactly while it reads above 0.
bool SerieConCanalRemoto(const QString& txCan);
// The dialog's height in twips: below the server group when shown, else below the serial group,
// plus a margin of 32 pixels.
double AltoDialogo(const Disposicion& d, double bordeTcp, double bordeSerie);

// The fields of the dialog as text and list selections.
struct Pagina {
    int16_t puerto = 0; // the COM port chosen, 0 none (a stored port outside 1..16)
    int16_t uso = 0;    // the kind list's index
    SeleccionSerie serie;
    QString dde;
    QString direccion;   // myadd
    QString host;        // txHost
    QString portRemoto;  // txPort
    QString canalRemoto; // txCan
};

// Messages of a refused Accept, by field; all empty when it passes.
struct Errores {
    QString puerto;
    QString direccion;
    QString portRemoto;
    bool vacio() const { return puerto.isEmpty() && direccion.isEmpty() && portRemoto.isEmpty(); }
};

Pagina Cargar(const CfgCanal& canal);
// Checks the fields the kind shows: the COM port (1..16), the line address (a whole number
// 0..99) and the server's port (empty, or a whole number 1..65535).
Errores Validar(const Pagina& p);
// Writes the page into canal (line n, 0-based) when it passes; false, and canal untouched,
// otherwise. A kind that shows no COM port takes the line's own number.
bool Guardar(const Pagina& p, int16_t n, CfgCanal& canal, Errores& errores);

// ---- the serial devices of this station -------------------------------------------------------

// The device paths the system offers: the stable /dev/serial/by-id names first (a USB
// adapter's ttyUSB number changes when it is plugged again), then QSerialPortInfo's; a test may
// install its own.
using FuentePuertos = std::function<QStringList()>;
void setFuentePuertosSistema(FuentePuertos fuente);
QStringList PuertosSistema();
// The system's devices and, after them, every device of mapa that is there though the system
// does not list it (a pseudo-terminal, a link of the technician's own).
QStringList DispositivosSerie(const QMap<int, QString>& mapa);

// One row of the COM port list: "COM3  /dev/ttyUSB0", with the missing mark after a device the
// system does not have.
QString TextoPuerto(const QMap<int, QString>& mapa, int n, const QStringList& sistema);
// Points serial port n at a device of mapa; its standard device removes the mapping.
void ApuntarPuerto(QMap<int, QString>& mapa, int n, const QString& dispositivo);

} // namespace EdicionCanal
