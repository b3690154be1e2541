#pragma once
// What a simulated peer does: rules that answer requests (after a delay, optionally one byte at
// a time) and frames it sends on its own. Scripts are built in C++ or read from text:
//
//   # comment
//   on "Q" reply "12345{13}" delay 20 gap 5 times 3
//   on any reply echo
//   on "X" reply nothing
//   every 200 send "{2}ping{3}" start 50 times 10 gap 0
//   at 100 send "hello{13}{10}"
//
// Inside quotes {N} is the byte N (0..255); a quote is {34} and a brace {123}. Other characters
// are Windows-1252 bytes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

struct PeerRule {
    // The bytes that trigger the rule. Empty (and no `find`): whatever has arrived.
    QByteArray request;
    // Finds a request in the input in place of `request`: its start and length, or nothing.
    std::function<std::optional<std::pair<qsizetype, qsizetype>>(const QByteArray& input)> find;
    QByteArray reply;
    // Computes the reply from the matched request in place of `reply`.
    std::function<QByteArray(const QByteArray& request)> respond;
    qint64 delayMs = 0; // from the end of the request to the first reply byte
    qint64 gapMs = 0;   // between reply bytes; 0 sends the reply at once
    int times = -1;     // how many requests it answers; -1 all
};

struct PeerFrame {
    QByteArray bytes;
    qint64 startMs = 0; // after the peer starts
    qint64 everyMs = 0; // 0 sends it once
    int times = -1;     // repetitions of a periodic frame; -1 forever
    qint64 gapMs = 0;
};

struct PeerScript {
    QString description;
    QList<PeerRule> rules;
    QList<PeerFrame> frames;

    // Appends a rule that answers request with reply; returns it for further settings.
    PeerRule& on(const QByteArray& request, const QByteArray& reply, qint64 delayMs = 0, qint64 gapMs = 0);
    PeerFrame& every(qint64 everyMs, const QByteArray& bytes, qint64 startMs = 0);
    PeerFrame& at(qint64 startMs, const QByteArray& bytes);

    // Nothing when the text is not a valid script; error then says where.
    static std::optional<PeerScript> parse(const QString& text, QString* error = nullptr);
    // "{13}" and friends to bytes; ok false on a bad code.
    static QByteArray bytesFromText(const QString& text, bool* ok = nullptr);
    // Bytes as the script writes them (control characters and those above "z" as {N}).
    static QString textFromBytes(const QByteArray& bytes);
};
