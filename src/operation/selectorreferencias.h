#pragma once
// The reference picker: a list of one kind of master data in which the operator finds a
// reference by the beginning of its name. The data-entry screens and dialogs call it through
// this interface; the master-data window implements it and the program installs it at start.
#include <QString>
#include <cstdint>

class ClienteTeclado;

class SelectorReferencias {
public:
    virtual ~SelectorReferencias() = default;
    // Opens the picker of kind ref (1 to 10) over amo (the calling form, disabled meanwhile;
    // its keyboard client gets the picker's name box while open) and waits. Nom comes in as
    // the text already typed. True when the operator accepted: Cod the chosen code (0 for a
    // free name), Nom its name. False when he cancelled: Cod 0, Nom empty.
    virtual bool Accion(ClienteTeclado* amo, int16_t ref, int32_t& Cod, QString& Nom) = 0;
};

// The installed picker, nullptr when none. Not owned.
SelectorReferencias* SelectorReferenciasActual();
void setSelectorReferencias(SelectorReferencias* selector);
