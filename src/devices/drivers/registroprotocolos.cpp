/*
 * Ties each class name to a function that creates that driver on the pool it is given. Nothing is
 * constructed here; the factory keeps the pairs.
 */
#include "devices/drivers/registroprotocolos.h"

#include "devices/drivers/ev22.h"
#include "devices/drivers/gravitong1.h"
#include "devices/drivers/indigen.h"
#include "devices/drivers/sensosc1.h"
#include "devices/drivers/shsindi.h"
#include "devices/drivers/wifolscm4.h"
#include "devices/fabricadispositivos.h"

namespace {
// The lambda captures nothing, since T alone fixes the class; the result is returned as a pointer
// to ControladorIndicador. A further driver needs its include and one registrar line.
template <typename T> void registrar(const char* clase) {
    FabricaDispositivos::RegistrarIndicador(QString::fromLatin1(clase), [](ReservaDispositivos& reserva) {
        return std::unique_ptr<ControladorIndicador>(std::make_unique<T>(reserva));
    });
}
} // namespace

void RegistrarDriversProtocolo() {
    registrar<ev22>("ev22");
    registrar<WifolsCM4>("WifolsCM4");
    registrar<shsIndi>("shsIndi");
    registrar<SensoSC1>("SensoSC1");
    registrar<GravitonG1>("GravitonG1");
    registrar<IndiGen>("IndiGen");
}
