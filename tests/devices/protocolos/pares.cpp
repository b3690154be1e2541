/*
 * Holds the table of driver and simulated indicator pairs, and turns a row into the indicator
 * record its driver is created from, so that driver, peer and expected weight come from the same
 * row.
 */
#include "pares.h"

#include "peer/protocolpeers.h"

const ParModelo kParesModelo[8] = {
    {"Shs43xx", 25, "shs43xx", 5, 1, "", ProtocolPeerWeights::Shs},
    {"Cm4", 3, "cm4", 1, 1, "", ProtocolPeerWeights::Cm4},
    {"Sc1", 19, "sc1", 3, 1, "", ProtocolPeerWeights::Sc1},
    {"Ev22OnABus", 9, "ev22", 5, 0, "", ProtocolPeerWeights::Ev22},
    {"Ev22Extended", 9, "ev22-ext", 0, 1, "", ProtocolPeerWeights::Ev22},
    {"Ev22Transmitting", 9, "ev22-auto", 0, 1, "", ProtocolPeerWeights::Ev22Auto},
    {"Generic", 27, "generic", 0, 1, kGenericPeerProfile, ProtocolPeerWeights::Generic},
    {"Graviton", 26, "graviton", 0, 1, "", ProtocolPeerWeights::Graviton},
};

// usoCanal is not copied: it belongs to the line, and the caller has to set it in the channel
// configuration.
CfgIndicador RegistroPar(const ParModelo& p, int16_t linea, int16_t timeOut) {
    CfgIndicador c;
    c.Modelo = p.modelo;
    c.Canal = linea;
    c.Direccion = p.direccion;
    c.TimeOut = timeOut;
    c.CaracteresProtocolo = QString::fromLatin1(p.perfil);
    return c;
}
