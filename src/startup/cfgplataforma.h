#pragma once
// One weighing platform (section PLATAFORMA n: part in the main INI file, part in the active
// work series' file).
#include "compat/trebuc/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The indicators a platform sums: a list, not set, or "no value", which marks the only record of
// an empty platform table.
struct ListaIndicadores {
    enum class Estado : uint8_t { NoAsignada, SinValor, Lista };
    Estado estado = Estado::NoAsignada;
    QList<int16_t> numeros; // with Estado::Lista only

    static ListaIndicadores lista(QList<int16_t> n) { return {Estado::Lista, std::move(n)}; }
    static ListaIndicadores sinValor() { return {Estado::SinValor, {}}; }
    bool esLista() const { return estado == Estado::Lista; }
    bool esSinValor() const { return estado == Estado::SinValor; }
    bool operator==(const ListaIndicadores&) const = default;
};

struct CfgPlataforma {
    uint8_t UsadaPara = 0; // bits: 1 exit weighing, 2 first weighing as tare, 4 first weighing as load
    // Printer of each ticket, [1 entry, 2 exit][1 first, 2 second printer] (index 0 unused):
    // Empty not set; Integer a line printer's device number; String "W" and a digit for the
    // system's default printer, another name for that system printer, "" for no printer.
    std::array<std::array<trebuc::Variant, 3>, 3> ImprTicket{};
    std::array<std::array<QString, 3>, 3> MaskTicket{}; // ticket mask files, same indexing
    ListaIndicadores SumaPesos;
    int16_t SalidaManiobra = -1; // manoeuvre device number; -1 none
    std::optional<QList<int32_t>> EstadosManiobra; // output mask sent on entering state k + 1
    std::optional<QStringList> Repetidores;        // remote displays' device numbers, as text
    float Division = 0;                            // weight of one deduction unit
    int32_t TeclasMerma = 0;                       // modifiers (1 Shift, 2 Ctrl, 4 Alt) of the deduction key
    bool ActivacionAutomatica = false;
    bool RegistrarYa = false;
    int32_t PuertoRxUDP = 0;  // UDP port the weight is received on; 0 none
    QString DestinoTxUDP;     // "host:port" or a port (broadcast) the weight is sent to; "" none

    bool operator==(const CfgPlataforma&) const = default;
};
