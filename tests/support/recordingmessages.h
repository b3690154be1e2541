#pragma once
// Stands in for the program's message box: records every message and answers from a queue
// (OK once the queue is empty). Installed for its lifetime; the previous one comes back after.
#include "startup/serviciomensajes.h"

#include <QList>
#include <QString>

class RecordingMessages : public ServicioMensajes {
public:
    struct Message {
        QString texto;
        trebuc::Variant botones;
        trebuc::Variant titulo;
    };

    RecordingMessages();
    ~RecordingMessages() override;
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;

    int32_t VerModal(const QString& texto, const trebuc::Variant& botones,
                     const trebuc::Variant& titulo) override;

    // Answers for the next messages, in order.
    void answer(int32_t code) { m_answers.append(code); }
    const QList<Message>& messages() const { return m_messages; }
    int count() const { return static_cast<int>(m_messages.size()); }
    const Message& last() const { return m_messages.last(); }
    void clear() { m_messages.clear(); }

private:
    ServicioMensajes* m_previous;
    QList<Message> m_messages;
    QList<int32_t> m_answers;
};
