#pragma once
// Units of work outside an operation: a window's save or deletion, a download stored, an
// import tick, a correction from the review editor. Each one commits or rolls back alone, in a
// transaction of its own.
//
// An operation holds its transaction open from its start until its weighing is written or
// cancelled, and every connection of the process writes inside it: a unit begun meanwhile
// would land in it, and the operation's cancel would take the unit's rows away. So a unit
// that comes while any transaction is open on the workspace waits here, and runs as soon as
// none is open, in the order the units came. The event loop goes on meanwhile; the window
// that handed the unit says so on screen (WaitingText) until it has run.
//
// The operation's own writes (its rows, its transit, the master data its service memorises
// for it) do not come here: they belong to its transaction.
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

class WriteQueue : public QObject {
    Q_OBJECT
public:
    using Unit = std::function<void()>;

    static WriteQueue& instance();

    // Whether a unit begun now would land inside a transaction already open.
    static bool MustWait();

    // Runs unit now when it need not wait and none waits before it; otherwise it waits its
    // turn. True when it ran now. owner (any address, nullptr for none) names the unit's
    // window: an owner that goes must Drop its units first.
    bool Submit(const void* owner, Unit unit);
    // Whether a unit of owner is waiting.
    bool Waiting(const void* owner) const;
    // Forgets owner's waiting units: its window closed, or gave the work up.
    void Drop(const void* owner);
    int Count() const { return static_cast<int>(m_units.size()); }

    // Runs the waiting units whose turn has come (nothing open). Called where a transaction
    // has just ended (the operation's end); a timer also looks while units wait.
    void Drain();

    // The text a window shows while its work waits for the operation in progress.
    static QString WaitingText();

Q_SIGNALS:
    // The number of waiting units changed.
    void countChanged(int n);

private:
    WriteQueue();
    struct Waiting_ {
        const void* owner;
        Unit unit;
    };
    std::deque<Waiting_> m_units;
    QTimer m_timer;
    bool m_draining = false;
};
