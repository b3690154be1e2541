/*
 * Runs chosen tests of this same program in a forked child, linked by two pipes: progress
 * characters come up, orders go down. The parent calls LanzarHijo(), waits in EsperarSenalHijo()
 * and ends with MatarHijo(), which reaps the child and closes the parent's ends. The child learns
 * its folder, mode and pipe numbers from environment variables, which EncargoDelHijo() reads back.
 */
#include "procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ProcesoHijo LanzarHijo(const QString& filtro, const QString& carpeta, const QString& modo) {
    // an order to a child that has died fails instead of ending the tests
    ::signal(SIGPIPE, SIG_IGN);
    int p[2];
    if (::pipe(p) != 0) return {};
    int o[2];
    if (::pipe(o) != 0) {
        ::close(p[0]);
        ::close(p[1]);
        return {};
    }
    // These strings are built before fork(), so that the child allocates nothing between fork and
    // exec, when another thread's heap lock could be stuck.
    const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray argFiltro = "--gtest_filter=" + filtro.toLocal8Bit();
    const QByteArray envCarpeta = "MIRVEX_HIJO_CARPETA=" + carpeta.toLocal8Bit();
    const QByteArray envFd = "MIRVEX_HIJO_FD=" + QByteArray::number(p[1]);
    const QByteArray envModo = "MIRVEX_HIJO_MODO=" + modo.toLocal8Bit();
    const QByteArray envOrden = "MIRVEX_HIJO_ORDEN=" + QByteArray::number(o[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        ::close(o[1]);
        // The child sees only the variables listed in envp, none of the parent's own environment.
        char* argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>(argFiltro.constData()), nullptr};
        char* envp[] = {
            const_cast<char*>(envCarpeta.constData()),        const_cast<char*>(envFd.constData()),
            const_cast<char*>(envModo.constData()),           const_cast<char*>("QT_QPA_PLATFORM=offscreen"),
            const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), const_cast<char*>(envOrden.constData()),
            nullptr};
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    ::close(p[1]);
    ::close(o[0]);
    // The parent has closed the child's ends, so the child's death shows as end of file on p[0].
    return {pid, p[0], o[1]};
}

char EsperarSenalHijo(int fd, const char* senales) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        pollfd pfd{fd, POLLIN, 0};
        // Waiting in one-second slices lets the loop check the overall limit; a timeout or an
        // interrupted poll just goes round again.
        if (::poll(&pfd, 1, 1000) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) return 0;
        // Characters not asked for are read and dropped.
        if (std::strchr(senales, c)) return c;
    }
    return 0;
}

void MatarHijo(ProcesoHijo& h, int retrasoUs) {
    if (retrasoUs > 0) ::usleep(static_cast<useconds_t>(retrasoUs));
    ::kill(h.pid, SIGKILL);
    int status = 0;
    ::waitpid(h.pid, &status, 0);
    ::close(h.fd);
    if (h.fdOrden >= 0) ::close(h.fdOrden);
    h.fdOrden = -1;
}

void OrdenAlHijo(const ProcesoHijo& h, char c) { (void)!::write(h.fdOrden, &c, 1); }

EncargoHijo EncargoDelHijo() {
    return {QString::fromLocal8Bit(qgetenv("MIRVEX_HIJO_CARPETA")), qgetenv("MIRVEX_HIJO_FD").toInt(),
            QString::fromLocal8Bit(qgetenv("MIRVEX_HIJO_MODO")), 
            qEnvironmentVariableIsSet("MIRVEX_HIJO_ORDEN") ? qEnvironmentVariableIntValue("MIRVEX_HIJO_ORDEN") : -1};
}

void SenalAlPadre(int fd, char c) { (void)!::write(fd, &c, 1); }
