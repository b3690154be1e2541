#pragma once
// Screens of other parts of the program that the general options open over their own copy of
// the settings. Each registers here at start; one not registered leaves its button disabled.
#include <functional>

struct ConfigGeneral;
class QWidget;

struct AbridoresOpciones {
    // The names of the auxiliary references, shown modally over amo: it edits ajustes only
    // (never General() itself) and returns true when the operator accepted.
    std::function<bool(QWidget* amo, ConfigGeneral& ajustes)> NombresAuxiliares;

    static AbridoresOpciones& Registro();
};
