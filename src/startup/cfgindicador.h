#pragma once
// One weighing indicator of the installation (section INDICADOR n of the main INI file). Every
// indicator driver takes a copy of its record when it is activated.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct CfgIndicador {
    int16_t Modelo = 0;      // model code of the model catalogue; -1 none chosen yet
    int16_t Canal = 0;       // line 0..3; -1 on the only record is the empty-table marker
    int16_t Direccion = 0;   // address on its line
    int16_t TimeOut = 0;     // ms, continuous weight request
    int16_t TmOut_2 = 0;     // ms, one-shot commands (printing, outputs)
    std::optional<QStringList> AsignarCodigos; // keypad code assignment; none when not set
    int16_t Protocolo = 0;   // protocol option of the model
    QString DisplayReposo1, DisplayReposo2;     // idle lines of an unattended post's display
    int16_t Desatendido = 0; // bits: 1 entries, 2 exits
    QString CaracteresProtocolo;                // protocol characters or profile text
    int16_t CortadorPapel = 0;

    bool operator==(const CfgIndicador&) const = default;
};
