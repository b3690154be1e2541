#pragma once
// The reference picker as the weighing's windows reach it: a list of one kind of reference
// (TipoReferencia: 1 customers, 2 suppliers, 3 products, 4 transporters, 5 to 10 auxiliary)
// filtered by a text, from which the operator picks a row or accepts a free name. The master-data
// window implements it and the program installs it at start; tests install a double.
#include <QString>
#include <cstdint>

class QWidget;

class SelectorReferencia {
public:
    virtual ~SelectorReferencia() = default;

    // Shows the picker over amo, filtered by Nom (empty: the whole list), and waits. True when
    // accepted, with Cod the chosen row's code (0 for a free name) and Nom its name or the text
    // accepted; false when cancelled, Cod and Nom untouched.
    virtual bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) = 0;

    // The picker in use; nullptr until one is installed (then every lookup counts as cancelled).
    static SelectorReferencia* Instalado();
    static void Instalar(SelectorReferencia* selector);
};
