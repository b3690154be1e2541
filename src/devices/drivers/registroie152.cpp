/*
 * Registers, under the name "ie152", a function that builds a driver on the pool it receives.
 */
#include "devices/drivers/registroie152.h"

#include "devices/drivers/ie152.h"
#include "devices/fabricadispositivos.h"

void RegistrarIE152() {
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("ie152"), [](ReservaDispositivos& reserva) {
        return std::make_unique<ie152>(reserva);
    });
}
