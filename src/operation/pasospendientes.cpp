// The data handed to the terminals with a start come with the outside requests. Until then the
// terminals get none.
#include "operation/nucleooperativa.h"

datManiobra NucleoOperativa::DatosManiobra() {
    return datManiobra{};
}
