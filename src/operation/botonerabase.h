#pragma once
// The row of list buttons at the right of the operating screen's base panel, the transit note
// above it and the work-series mark, decided from the settings without a widget: the form only
// places what this says.
#include <QString>
#include <array>
#include <cstdint>

class BotoneraBase {
public:
    // The row from the right edge leftwards.
    enum Boton { Trans, Entradas, TarasMe, RepeTik, frmserie, Cuantos };
    static constexpr int kSeparacion = 4;
    struct Lugar {
        bool visible = false;
        int izquierda = 0;
    };
    using Anchos = std::array<int, Cuantos>;
    using Lugares = std::array<Lugar, Cuantos>;

    // Where each button goes on a screen ancho pixels wide, given their widths: right-aligned
    // from ancho - 4, 4 pixels apart, the hidden ones taking no room.
    static Lugares Disponer(int ancho, const Anchos& anchos);
    // The note for n vehicles in transit.
    static QString TextoNota(int32_t n);
    // The series letter of the active series, and whether it is shown at all.
    static QString LetraSerie();
    static bool SerieVisible();
    // The series after the active one: the first after the last.
    static int16_t SiguienteSerie();
};
