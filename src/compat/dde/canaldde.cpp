/*
 * Carries one command between processes over a local socket whose name both sides compute from the
 * program folder and the topic. The server reads a line, hands the text after "EXECUTE " to its
 * handler, answers and hangs up; with no handler set it refuses. The client sends once connected,
 * then turns reply, error, hang-up or time-out into a single terminado signal. Its m_done flag
 * belongs to the object, so one client carries one command at a time.
 */
#include "compat/dde/canaldde.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

namespace dde {

QString nombreCanal(const QString& programFolder, const QString& topic) {
    // Resolving links gives two spellings of one folder the same name. The result is empty for a
    // folder that does not exist, hence the fallback to the cleaned absolute path.
    QString canonical = QFileInfo(programFolder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QByteArray sha = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("mirvex-%1-%2").arg(QString::fromLatin1(sha.left(16)), topic);
}

ServidorDde::ServidorDde(const QString& programFolder, const QString& topic, QObject* parent)
    : QObject(parent), m_name(nombreCanal(programFolder, topic)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ServidorDde::nuevaConexion);
}

ServidorDde::~ServidorDde() { m_server.close(); }

bool ServidorDde::escuchar() {
    if (m_server.isListening()) return true;
    if (m_server.listen(m_name)) return true;
    // A socket file left by a copy that died: only remove it when nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(200)) return false; // a live copy owns it
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void ServidorDde::nuevaConexion() {
    while (QLocalSocket* s = m_server.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // A client that never finishes its line is dropped.
        QTimer::singleShot(5000, s, [s] { s->abort(); });
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // A line may arrive in pieces: returning leaves them buffered until the next
            // readyRead.
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > kMaxLinea) {
                    s->write("REFUSED\n");
                    s->disconnectFromServer();
                }
                return;
            }
            const QByteArray raw = s->readLine(kMaxLinea + 1);
            // a line that is not UTF-8 would reach the handler with replacement characters
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString line = QString(utf8.decode(raw)).trimmed();
            bool ok = false;
            // A line cut at the limit has no newline and is refused. "EXECUTE abc\n" passes "abc"
            // on, while "EXECUTE \n" loses its space to trimming and fails the prefix test.
            if (!utf8.hasError() && raw.endsWith('\n') && line.startsWith(QLatin1String("EXECUTE "))) {
                const QString command = line.mid(8);
                ok = m_handler && m_handler(command);
            }
            s->write(ok ? "OK\n" : "REFUSED\n");
            s->flush();
            s->disconnectFromServer();
        });
    }
}

void ClienteDde::ejecutar(const QString& programFolder, const QString& topic, const QString& command, int timeoutMs) {
    m_done = false;
    auto* s = new QLocalSocket(this);
    auto finish = [this, s](bool ok) {
        if (m_done) return;
        // Set before abort(), which can emit disconnected and enter finish again; the first
        // outcome wins.
        m_done = true;
        s->abort();
        s->deleteLater();
        // queued: connectToServer may fail before the caller has entered its event loop
        QMetaObject::invokeMethod(this, [this, ok] { Q_EMIT terminado(ok); }, Qt::QueuedConnection);
    };
    // Shared by the lambdas below, which outlive this call.
    auto buffer = std::make_shared<QByteArray>();
    connect(s, &QLocalSocket::connected, this, [s, command] {
        QString c = command;
        // A line break inside the command would end the line early.
        c.replace('\n', ' ').replace('\r', ' ');
        s->write("EXECUTE " + c.toUtf8() + "\n");
    });
    connect(s, &QLocalSocket::readyRead, this, [s, buffer, finish] {
        buffer->append(s->readAll());
        if (buffer->size() > 64) return finish(false);
        if (buffer->contains('\n')) finish(buffer->trimmed() == "OK");
    });
    connect(s, &QLocalSocket::errorOccurred, this, [finish](QLocalSocket::LocalSocketError) { finish(false); });
    connect(s, &QLocalSocket::disconnected, this, [buffer, finish] { finish(buffer->trimmed() == "OK"); });
    QTimer::singleShot(timeoutMs, this, [finish] { finish(false); });
    // Connects last, so that a failure reported during the call finds its handlers in place.
    s->connectToServer(nombreCanal(programFolder, topic));
}

} // namespace dde
