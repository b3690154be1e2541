/*
 * Builds the single factory registry on the first call and returns that same one afterwards.
 */
#include "masterdata/forms/fabricahijos.h"

FabricasHijos& FabricasHijos::Registro() {
    static FabricasHijos r;
    return r;
}
