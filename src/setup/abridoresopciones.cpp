/*
 * Holds the single table of option screen openers, created on first use.
 */
#include "setup/abridoresopciones.h"

AbridoresOpciones& AbridoresOpciones::Registro() {
    static AbridoresOpciones registro;
    return registro;
}
