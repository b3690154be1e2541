#pragma once
// DDE conversations over local sockets. A topic of the program is a QLocalServer reachable
// only by the same user; a client sends one UTF-8 line "EXECUTE <command>" and the server
// answers one line, "OK" or "REFUSED".
#include <QLocalServer>
#include <QObject>
#include <functional>

namespace dde {

// The socket name of a topic for one program folder: several stations (folders) on one
// machine each get their own.
QString nombreCanal(const QString& programFolder, const QString& topic);

class ServidorDde : public QObject {
    Q_OBJECT
public:
    // handler: true accepts the command (answer OK), false refuses it.
    using Manejador = std::function<bool(const QString& command)>;
    ServidorDde(const QString& programFolder, const QString& topic, QObject* parent = nullptr);
    ~ServidorDde() override;
    void setManejador(Manejador h) { m_handler = std::move(h); }
    // Starts listening; false when the name cannot be taken.
    bool escuchar();
    QString nombre() const { return m_name; }

    static constexpr int kMaxLinea = 4096;

private:
    void nuevaConexion();
    QLocalServer m_server;
    QString m_name;
    Manejador m_handler;
};

// Sends one command and reports the answer through done(true) for OK, done(false) for a
// refusal, no server, a broken line or a time-out. Never blocks; the answer always arrives
// from the event loop, never from inside ejecutar().
class ClienteDde : public QObject {
    Q_OBJECT
public:
    explicit ClienteDde(QObject* parent = nullptr) : QObject(parent) {}
    void ejecutar(const QString& programFolder, const QString& topic, const QString& command, int timeoutMs = 3000);

Q_SIGNALS:
    void terminado(bool aceptado);

private:
    bool m_done = false;
};

} // namespace dde
