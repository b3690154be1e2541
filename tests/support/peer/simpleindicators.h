#pragma once
// Simulated simple polled indicators (S400, RafelsDLT30, VD310, GI511P, Arpege, RafelsBCP1,
// D410, SSC20Digi, epel_BC060, HBMWE2108, ie21), named as the model catalogue names their
// drivers. Each answers its request at the model's default address (S400 and SSC20Digi send
// on their own) with one weight; the noisy variant never sends a valid frame.
//
// Weights are whole display units. The ie21 device counts three internal divisions per
// display division (the IE-21) and shows tens; "ie21_K21" is the same with ten (the K-21).
#include "peer/peermodels.h"

#include <QStringList>

namespace SimpleIndicators {

// The eleven models, by driver class name.
const QStringList& models();

// One valid frame of the model carrying weight; a negative weight is sent as the model
// sends one (signed field, or magnitude with a negative flag).
QByteArray frame(const QString& model, qint32 weight, bool stable = true);

// A device of the model that reports weight with the stability given.
PeerScript script(const QString& model, qint32 weight = 12340, bool stable = true);

// A faulty device of the model: random bytes, frames cut short and frames that fail the
// model's check (carrying the weight 77777), mixed; never a valid frame. The random bytes
// never hold a digit or a frame's control characters, so no mixture forms a valid frame.
PeerScript noise(const QString& model, quint32 seed = 1);

// Entries for the PeerModels table: each model under its name, and "<name>-noise".
QList<PeerModel> peerModels();

} // namespace SimpleIndicators
