/*
 * Fills the device factory with the simple indicator drivers. Each registrar call pairs a name
 * with a captureless function that builds the class T, so the choice of class is made by name at
 * run time while the code for each is fixed at compile time.
 */
#include "devices/drivers/registrosimples.h"

#include "devices/drivers/arpege.h"
#include "devices/drivers/d410.h"
#include "devices/drivers/epel_bc060.h"
#include "devices/drivers/gi511p.h"
#include "devices/drivers/hbmwe2108.h"
#include "devices/drivers/ie21.h"
#include "devices/drivers/rafelsbcp1.h"
#include "devices/drivers/rafelsdlt30.h"
#include "devices/drivers/s400.h"
#include "devices/drivers/ssc20digi.h"
#include "devices/drivers/vd310.h"
#include "devices/fabricadispositivos.h"

namespace {

template <typename T> void registrar(const char* clase) {
    FabricaDispositivos::RegistrarIndicador(QString::fromLatin1(clase),
                                            [](ReservaDispositivos& r) { return std::make_unique<T>(r); });
}

} // namespace

void RegistrarDriversSimples() {
    // The string is the lookup key and is written apart from the type, so renaming a class does
    // not change it.
    registrar<S400>("S400");
    registrar<RafelsDLT30>("RafelsDLT30");
    registrar<VD310>("VD310");
    registrar<GI511P>("GI511P");
    registrar<Arpege>("Arpege");
    registrar<RafelsBCP1>("RafelsBCP1");
    registrar<D410>("D410");
    registrar<SSC20Digi>("SSC20Digi");
    registrar<epel_BC060>("epel_BC060");
    registrar<HBMWE2108>("HBMWE2108");
    registrar<ie21>("ie21");
}
