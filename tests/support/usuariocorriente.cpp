/*
 * Lets tests running as root start a child without root's rights and opens the folders on its way.
 */
#include "usuariocorriente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
}

void ComoUsuarioCorriente(QProcess& p) {
    if (::geteuid() != 0) return;
    // The user id changes last, because after setuid() the process may no longer change its
    // groups.
    p.setChildProcessModifier([] {
        // in the child between fork and exec: only async-signal-safe calls
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    });
}

void AbrirCamino(const QString& path) {
    QDir d(QFileInfo(path).absoluteFilePath());
    for (;;) {
        QFile f(d.absolutePath());
        if (!(f.permissions() & QFile::ExeOther)) f.setPermissions(f.permissions() | QFile::ExeOther);
        if (d.isRoot() || !d.cdUp()) break;
    }
}
