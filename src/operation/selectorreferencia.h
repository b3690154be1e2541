#pragma once
// The reference lookup popup as the operation reaches it: the weighing screen, the weighing
// editor and the split editor pick a reference through this, never through the window itself.
// The program installs the real popup at start.
#include <QString>
#include <cstdint>

class QWidget;

class SelectorReferencia {
public:
    virtual ~SelectorReferencia() = default;
    // The popup of reference kind ref (1 to 10) over amo, filtered by Nom, until the operator
    // accepts (true: Cod the chosen code, 0 for a free name; Nom the name) or cancels (false,
    // Cod 0, Nom empty).
    virtual bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) = 0;
};

// The installed popup; nullptr before the program installs one.
SelectorReferencia* SelectorReferencias();
void InstalarSelectorReferencias(SelectorReferencia* selector);
