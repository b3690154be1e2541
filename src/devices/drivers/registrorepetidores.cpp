/*
 * Gives the factory one creating function per display driver, through a template that differs only
 * in the class built.
 */
#include "devices/drivers/registrorepetidores.h"

#include "devices/drivers/dibalrd3.h"
#include "devices/drivers/nullrep.h"
#include "devices/drivers/sensorepx.h"
#include "devices/drivers/shs5312.h"
#include "devices/fabricadispositivos.h"

namespace {
template <typename T> void registrar(const char* clase) {
    // The pool arrives when the function is called, not at registration, so no driver exists yet
    // here.
    FabricaDispositivos::RegistrarRepetidor(QString::fromLatin1(clase), [](ReservaDispositivos& reserva) {
        return std::make_unique<T>(reserva);
    });
}
} // namespace

void RegistrarRepetidores() {
    registrar<DibalRD3>("DibalRD3");
    registrar<Shs5312>("Shs5312");
    registrar<SensoRepX>("SensoRepX");
    registrar<NullRep>("NullRep");
}
