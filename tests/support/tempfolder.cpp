/*
 * Gives a test its own folder and file access in it; a failed setup or write throws, so the test
 * cannot go on without its files.
 */
#include "support/tempfolder.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TempFolder::TempFolder() : m_dir(QDir::tempPath() + "/mirvex-test-XXXXXX") {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + p.toStdString());
}

QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    // A file that cannot be opened reads like an empty one; exists() tells a missing file apart.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempFolder::exists(const QString& name) const { return QFileInfo::exists(file(name)); }
