#pragma once
// The line printers, manoeuvre systems (traffic lights, barriers) and remote displays of the
// installation (sections IMPRESORA n, MANIOBRA n and REPETIDOR n of the main INI file).
#include <QString>
#include <cstdint>

// What the three kinds share. A device is reached through the parallel port LPT(Canal + 1) when
// Paralelo is set, else through indicator Indicador when that is 0 or more, else on line Canal.
struct CfgDispositivo {
    QString Tipo;            // printer profile, manoeuvre type or display model
    int16_t Canal = 0;       // line 0..3, or the parallel port index; -1 on the only record is the empty-table marker
    int16_t Direccion = 0;   // address on its line
    bool Paralelo = false;
    int16_t Indicador = -1;  // the indicator it is reached through; -1 none

    bool operator==(const CfgDispositivo&) const = default;
};

struct CfgImpresora : CfgDispositivo {
    QString TablaCaracteres; // character table of the printer-profile file
    bool operator==(const CfgImpresora&) const = default;
};

struct CfgManiobra : CfgDispositivo {
    bool operator==(const CfgManiobra&) const = default;
};

struct CfgRepetidor : CfgDispositivo {
    QString MascaraProtocolo; // number format "|" frame mask
    bool operator==(const CfgRepetidor&) const = default;
};
