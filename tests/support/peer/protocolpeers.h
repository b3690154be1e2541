#pragma once
// Simulated indicators that speak their own protocols (SHS 43xx, Fidens-Wifols CM4, Sensocar
// SC-1, Bilanciai EV22 in its three ways, a generic profile, Gravitón G1), and a way to make
// any script unreliable. They join the table of PeerModels.
#include "peer/peermodels.h"

#include <QList>

QList<PeerModel> protocolPeerModels();

// The weight each model reports while all goes well.
namespace ProtocolPeerWeights {
constexpr float Shs = 123.45f;
constexpr float Cm4 = 12345.0f;
constexpr float Sc1 = 12.5f;
constexpr float Ev22 = 12340.0f;   // formats B and C
constexpr float Ev22Auto = 1234.0f; // format A
constexpr float Generic = 1234.0f;
constexpr float Graviton = 1520.0f;
} // namespace ProtocolPeerWeights

// The profile the "generic" model answers to.
inline constexpr const char* kGenericPeerProfile = "PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'";

// The same device on a bad line: half its answers come whole, the others cut short, as random
// bytes or not at all; cut frames and random bytes go in between its spontaneous frames. The
// same seed gives the same bytes.
PeerScript garbledPeer(const PeerScript& base, quint32 seed = 1);
