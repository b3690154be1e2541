#pragma once
// A key event as the screen's key table reads it: the Windows virtual-key code of the key
// pressed (digits by their key, so Shift+1 is still 1 and keypad digits stay keypad digits),
// 0 for a key it has no code for, and the modifiers as 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>
#include <cstdint>

class QKeyEvent;

int16_t CodigoTecla(const QKeyEvent& e);
int16_t MascaraTecla(Qt::KeyboardModifiers m);
