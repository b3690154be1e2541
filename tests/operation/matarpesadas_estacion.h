#pragma once
// The kill tests' station: a child process started as the program starts (database compacted,
// the outbox delivered), then weighing trucks in and out until it is killed at one of the named
// points of its writes or after a delay. It tells the parent what it committed in a journal
// file (diario.txt) of the folder, one fact a line:
//   E <entry number> <plate>                     an entry stored
//   S <plate> <number> <partner> <net>           a weighing row stored
//   K <point> <transaction open 0/1> <start-up 0/1>   the stop where it waits to be killed
//   U <table> <rowid>                            a row added by the transaction open at the stop
//   P <path>                                     a path taken: review, retry, outbox, supplier, download
//   m <name> / M <name>                          the supplier's new name handed in / reported stored
//   D <plate> <number>                           a downloaded weighing reported stored
//   A <plate> <partner> <net> <shares> <first>   the split editor gave partner that net, one
//                                                of that many shares given together from
//                                                partner first on
#include "support/procesohijo.h"

#include <QString>

namespace matar {

enum class Numeracion { NumeroCompartido, IncrementarPartida, AsignarEnEntrada };

// The points where the child stops to be killed:
//   B after BEGIN, I after an INSERT, c before a COMMIT, C after it, p and P the same around the
//   COMMIT of a transaction that added a weighing row, D the outbox row holds the file's length
//   (the line about to go), X the line appended and its row not yet deleted, Y the outbox row's
//   delete committed, G the settings file written into its temporary file, not yet renamed over
//   the old one, V inside the start-up compaction.
inline constexpr char kPuntos[] = "BIcCpPDXYGV";

// Tare and gross weight of vehicle v: fixed, so the parent knows each vehicle's net.
float taraDe(int v);
float brutoDe(int v);
int netoDe(int v);
QString matriculaDe(int v);
int vehiculoDe(const QString& matricula);

// The supplier whose name the station's editor changes during operations, as first stored.
inline constexpr int kProveedor = 1;
inline constexpr char kNombreProveedor[] = "PROVEEDOR";

// The price and the discount every exit is valued at; Precio and Dinero per unit of net.
inline const QString kPrecio = QStringLiteral("3");
inline const QString kDescuento = QStringLiteral("10%");
inline constexpr double kImportePorKilo = 3.0;
inline constexpr double kDineroPorKilo = 2.7;

// The most shares one transit is split into, so that the numbers reserved at entry suffice.
inline constexpr int kMaximoMedias = 8;

// The child's whole run. The mode is "seed:run:point:occurrence" (point '-' for none). Signals
// to the parent: R started (then it waits for the order G to weigh), M stopped at its point,
// E all operations done, F the station failed.
void PesarHastaQueLoMaten(const EncargoHijo& encargo);

} // namespace matar
