/*
 * Enters five terminal drivers in FabricaDispositivos, each as a name paired with a lambda that
 * builds a new driver on the reserva it is given; no driver is built here.
 */
#include "terminals/registroterminales.h"

#include "devices/fabricadispositivos.h"
#include "terminals/dosifamg.h"
#include "terminals/epel_bi7000.h"
#include "terminals/postemg.h"
#include "terminals/senelvn1.h"
#include "terminals/wiftrf1.h"

// Has to run before a driver is asked for by one of these names. The strings are the lookup keys,
// so they stay as they are even if a class is renamed.
void RegistrarTerminales() {
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("WifTRF1"), [](ReservaDispositivos& reserva) {
        return std::make_unique<WifTRF1>(reserva);
    });
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("PosteMg"), [](ReservaDispositivos& reserva) {
        return std::make_unique<PosteMg>(reserva);
    });
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("DosifaMg"), [](ReservaDispositivos& reserva) {
        return std::make_unique<DosifaMg>(reserva);
    });
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("SenelVN1"), [](ReservaDispositivos& reserva) {
        return std::make_unique<SenelVN1>(reserva);
    });
    // no model is bound to it yet: reached by its class name
    FabricaDispositivos::RegistrarIndicador(QStringLiteral("epel_BI7000"), [](ReservaDispositivos& reserva) {
        return std::make_unique<epel_BI7000>(reserva);
    });
}
