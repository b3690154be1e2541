/*
 * Plays a PeerScript against a byte stream: start() puts the script's own frames on the clock,
 * while input() gathers incoming bytes and match() answers the requests found in them. Both send
 * through emitBytes(), which raises a signal and calls the output callback. Delayed work goes
 * through later() and is bound to the current generation, so stop() voids all of it at once. Set
 * the script before start(), as setScript() stops whatever is running.
 */
#include "peer/simulatedpeer.h"

SimulatedPeer::SimulatedPeer(trebuc::Clock* clock, QObject* parent)
    : QObject(parent), m_clock(clock ? clock : &trebuc::Clock::current()) {}

void SimulatedPeer::setScript(const PeerScript& script) {
    stop();
    m_script = script;
    // One use count per rule, at the same index as the rule. The log of received bytes is kept
    // across scripts.
    m_used = QList<int>(script.rules.size(), 0);
    m_input.clear();
}

void SimulatedPeer::start() {
    for (int i = 0; i < m_script.frames.size(); ++i)
        scheduleFrame(i, m_script.frames[i].startMs, m_script.frames[i].times);
}

// Timers already set still fire, but find another generation number and do nothing; replies still
// waiting are dropped too.
void SimulatedPeer::stop() { ++m_generation; }

void SimulatedPeer::later(qint64 delayMs, std::function<void()> fn) {
    const quint64 generation = m_generation;
    m_clock->singleShot(delayMs, this, [this, generation, fn = std::move(fn)] {
        if (generation == m_generation) fn();
    });
}

void SimulatedPeer::scheduleFrame(int index, qint64 delayMs, int remaining) {
    // A negative count repeats without end. With 3, the frame goes out and reschedules with 2,
    // then 1, then 0, which stops here after three sends.
    if (remaining == 0) return;
    later(delayMs, [this, index, remaining] {
        if (index >= m_script.frames.size()) return;
        const PeerFrame f = m_script.frames[index];
        send(f.bytes, 0, f.gapMs);
        if (f.everyMs > 0) scheduleFrame(index, f.everyMs, remaining < 0 ? -1 : remaining - 1);
    });
}

void SimulatedPeer::input(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (m_received.size() >= kMaxLog) m_received.removeFirst();
    m_received.append(Chunk{m_clock->nowMs(), bytes});
    Q_EMIT bytesReceived(bytes);
    m_input += bytes;
    // Matching runs before the trim, so a large chunk is searched whole; only the unmatched rest
    // is cut to its newest kMaxInput bytes.
    match();
    if (m_input.size() > kMaxInput) m_input.remove(0, m_input.size() - kMaxInput);
}

void SimulatedPeer::match() {
    for (;;) {
        int best = -1;
        qsizetype bestStart = 0, bestLength = 0;
        for (int i = 0; i < m_script.rules.size(); ++i) {
            const PeerRule& r = m_script.rules[i];
            if (r.times >= 0 && m_used[i] >= r.times) continue;
            qsizetype start = -1, length = 0;
            if (r.find) {
                if (const auto found = r.find(m_input)) {
                    start = found->first;
                    length = found->second;
                }
            } else if (r.request.isEmpty()) {
                // A rule without a request or finder takes the whole buffer, whatever it holds.
                if (!m_input.isEmpty()) {
                    start = 0;
                    length = m_input.size();
                }
            } else {
                start = m_input.indexOf(r.request);
                length = r.request.size();
            }
            // An empty match must be refused: it could consume nothing and keep the loop running
            // forever.
            if (start < 0 || length <= 0 || start + length > m_input.size()) continue;
            // The earliest request wins; at the same start the strict comparison leaves it to the
            // rule listed first.
            if (best < 0 || start < bestStart) {
                best = i;
                bestStart = start;
                bestLength = length;
            }
        }
        // What is left stays in the buffer, so a request split over several chunks is found once
        // its end arrives.
        if (best < 0) return;
        const QByteArray request = m_input.mid(bestStart, bestLength);
        // Done before replying, because an undelayed reply is sent inside this call and its
        // receiver may call input() again. With "AB" wanted, "xxAByAB" leaves "yAB" for the next
        // round.
        m_input.remove(0, bestStart + bestLength); // what came before the request was noise
        ++m_used[best];
        ++m_answered;
        const PeerRule& r = m_script.rules[best];
        const QByteArray reply = r.respond ? r.respond(request) : r.reply;
        if (!reply.isEmpty()) send(reply, r.delayMs, r.gapMs);
    }
}

void SimulatedPeer::send(const QByteArray& bytes, qint64 delayMs, qint64 gapMs) {
    if (bytes.isEmpty()) return;
    if (gapMs <= 0) {
        if (delayMs <= 0) {
            emitBytes(bytes);
            return;
        }
        later(delayMs, [this, bytes] { emitBytes(bytes); });
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QByteArray one = bytes.mid(i, 1);
        // Byte i leaves at delayMs + i * gapMs: a delay of 10 and a gap of 5 send three bytes at
        // 10, 15 and 20 ms.
        later(delayMs + i * gapMs, [this, one] { emitBytes(one); });
    }
}

void SimulatedPeer::emitBytes(const QByteArray& bytes) {
    Q_EMIT bytesSent(bytes);
    if (m_output) m_output(bytes);
}

// Joins the chunks still in the log; the oldest are gone once more than kMaxLog have come in.
QByteArray SimulatedPeer::receivedBytes() const {
    QByteArray all;
    for (const Chunk& c : m_received) all += c.bytes;
    return all;
}

void SimulatedPeer::clearLog() { m_received.clear(); }
