#pragma once
// The entry-numbers dialog. When the weighing number is the entry number and the entry asks
// for it, the operator says how many numbers a new transit takes: one per partner share of a
// split load, so that the numbers after the transit's own stay free for those shares. The
// dialog form implements this; the program installs it at start.
#include <cstdint>

class DialogoIncremEnt {
public:
    virtual ~DialogoIncremEnt() = default;
    // Shows the dialog modally, listing the numbers from the entry counter (Entrada, the
    // number just given to the transit) upward, and returns how many numbers the transit
    // takes, minus one: 0 to 7.
    virtual int16_t Gap() = 0;
};

// The installed dialog, nullptr when none. Not owned.
DialogoIncremEnt* DialogoIncremEntActual();
void setDialogoIncremEnt(DialogoIncremEnt* dialogo);

// The most numbers a transit keeps after its own.
constexpr int16_t kMaximoGapEntrada = 7;

// Through the installed dialog, kept to 0..kMaximoGapEntrada (a stray answer must never move
// the entry counter back onto numbers already given). 0, one number, when none is installed.
int16_t IncremEntGap();
