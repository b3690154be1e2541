#pragma once
// Optional group of an indicator driver whose device takes a deduction value from the program
// (the shrinkage keys of a platform). Callers look for it with dynamic_cast on the driver and
// go on without it when the driver lacks it; the outcome is never reported back.
#include <cstdint>

class MermaEnIndicador {
public:
    virtual ~MermaEnIndicador() = default;
    virtual void Mermar(int16_t X) = 0;
};
