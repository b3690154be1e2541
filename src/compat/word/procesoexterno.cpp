/*
 * Runs one program with a time limit and reports its end once through acabado, then deletes
 * itself. Normal exit, timeout and failure to start all lead to terminar. Use it from a thread
 * with an event loop, calling iniciar once after connecting.
 */
#include "compat/word/procesoexterno.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace word {

ProcesoExterno::ProcesoExterno(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                               int limiteMs, QObject* padre)
    : QObject(padre), m_programa(programa), m_argumentos(argumentos) {
    m_proceso.setProgram(programa);
    m_proceso.setArguments(argumentos);
    if (!carpeta.isEmpty()) m_proceso.setWorkingDirectory(carpeta);
    m_proceso.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the program starts. The child leads its own process group, so matar
    // can also reach the processes it launches.
    m_proceso.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_limite.setSingleShot(true);
    m_limite.setInterval(limiteMs);
    connect(&m_limite, &QTimer::timeout, this, [this] {
        // Set before the kill, so that the finished handler reports a timeout and not an exit
        // code.
        m_expirado = true;
        matar();
    });
    connect(&m_proceso, &QProcess::finished, this, [this](int codigo, QProcess::ExitStatus estado) {
        if (m_expirado) {
            terminar(false, QStringLiteral("%1 no terminó a tiempo").arg(m_programa));
        } else if (estado != QProcess::NormalExit || codigo != 0) {
            // Both output channels are merged, so this tail of at most 2000 bytes includes the
            // error output.
            const QString salida = QString::fromLocal8Bit(m_proceso.readAll().right(2000)).trimmed();
            terminar(false, QStringLiteral("%1 terminó con código %2%3")
                                .arg(m_programa)
                                .arg(estado == QProcess::NormalExit ? codigo : -1)
                                .arg(salida.isEmpty() ? QString() : QStringLiteral(": ") + salida));
        } else {
            terminar(true, QString());
        }
    });
    connect(&m_proceso, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // a program that never ran gives no finished signal
        if (e == QProcess::FailedToStart)
            terminar(false,
                     QStringLiteral("no se puede ejecutar %1: %2").arg(m_programa, m_proceso.errorString()));
    });
}

ProcesoExterno::~ProcesoExterno() {
    if (m_proceso.state() != QProcess::NotRunning) {
        matar();
        m_proceso.waitForFinished(1000); // reaped, not waited on: it was killed
    }
}

void ProcesoExterno::iniciar() {
    // Started first, so that if the start fails at once, terminar stops a timer that is already
    // running.
    m_limite.start();
    m_proceso.start();
}

void ProcesoExterno::matar() {
    const qint64 pid = m_proceso.processId();
    // A negative pid addresses the whole group. The pid > 0 test matters because kill(0) would
    // signal this program's own group.
    if (pid > 0 && m_proceso.state() != QProcess::NotRunning) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    m_proceso.kill();
}

void ProcesoExterno::terminar(bool ok, const QString& detalle) {
    // A failed start and a finished signal could both arrive; only the first is reported.
    if (m_acabado) return;
    m_acabado = true;
    m_limite.stop();
    Q_EMIT acabado(ok, detalle);
    // Deletion is deferred because this runs inside a signal of m_proceso, which is a member of
    // this object.
    deleteLater();
}

} // namespace word
