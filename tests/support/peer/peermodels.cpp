#include "peer/peermodels.h"

#include "peer/simulatedbi7000.h"
#include "peer/simulatedie152.h"
#include "peer/simulatedposte.h"
#include "peer/simulatedtrf1.h"
#include "peer/simulatedvn1.h"
#include "peer/protocolpeers.h"
#include "peer/simpleindicators.h"

namespace {

// Sends back what it receives, 5 ms later (as a device takes its time to answer).
PeerScript echo() {
    PeerScript s;
    s.description = QStringLiteral("echoes every byte");
    PeerRule r;
    r.respond = [](const QByteArray& request) { return request; };
    r.delayMs = 5;
    s.rules.append(r);
    return s;
}

// Receives and never answers: every question times out.
PeerScript silent() {
    PeerScript s;
    s.description = QStringLiteral("never answers");
    return s;
}

// A faulty line: stray bytes, cut frames and bursts, answering nothing.
PeerScript noise() {
    PeerScript s;
    s.description = QStringLiteral("stray bytes, cut frames and bursts");
    s.every(70, QByteArray("\x02" "12345", 6));                  // a frame cut before its end
    s.every(110, QByteArray("\xff\x00\x1b\x7f\x80\x9d", 6), 20); // bytes of no frame
    s.every(150, QByteArray("\r\n\r" "x\x03", 5), 40);
    s.every(500, QByteArray(3000, '\x55'), 250);                 // a burst with no terminator
    return s;
}

const QList<PeerModel> kModels = QList<PeerModel>{
    {"echo", "echoes every byte", &echo},
    {"silent", "never answers", &silent},
    {"noise", "stray bytes, cut frames and bursts", &noise},
    {"ie152", "Microgram IE-152: framed weight, printing, stored weighings", &SimulatedIE152::model},
    {"mbp1", "Microgram MBP-1 self-service post: card, display, printer, outputs", &SimulatedPoste::mbp1},
    {"dsf1", "Microgram DSF-1 dosing post: card, keypad, display, printer, dose", &SimulatedPoste::dsf1},
    {"trf1", "Fidens-Wifols TRF1 terminal: card, keypad, display, printer, outputs", &SimulatedTRF1::model},
    {"vn1", "Senel VN1 terminal: weight, card, keypad, display, printer, outputs", &SimulatedVN1::model},
    {"bi7000", "Epelsa BI-7000 terminal: weight, card, display, printer", &SimulatedBI7000::model},
} + SimpleIndicators::peerModels();

} // namespace

const QList<PeerModel>& PeerModels::all() {
    static const QList<PeerModel> models = kModels + protocolPeerModels();
    return models;
}

QStringList PeerModels::names() {
    QStringList n;
    for (const PeerModel& m : all()) n << QString::fromLatin1(m.name);
    return n;
}

std::optional<PeerScript> PeerModels::script(const QString& name) {
    for (const PeerModel& m : all())
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) return m.make();
    return std::nullopt;
}
