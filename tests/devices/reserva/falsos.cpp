/*
 * Gives the fakes and the tests one shared journal, built on first use.
 */
#include "falsos.h"

Diario& diario() {
    static Diario d;
    return d;
}
