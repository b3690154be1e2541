/*
 * Holds the single table of portal screen openers, created on first use.
 */
#include "setup/abridoresportal.h"

AbridoresPortal& AbridoresPortal::Registro() {
    static AbridoresPortal registro;
    return registro;
}
