#pragma once
// The scripts of the simulated devices, by model name. A device model is one function that
// builds its PeerScript and one line in the table of peermodels.cpp.
#include "peer/peerscript.h"

#include <QStringList>

struct PeerModel {
    const char* name;
    const char* description;
    PeerScript (*make)();
};

class PeerModels {
public:
    static const QList<PeerModel>& all();
    static QStringList names();
    // The script of a model (names compared without regard to case); nothing when unknown.
    static std::optional<PeerScript> script(const QString& name);
};
