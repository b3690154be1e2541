#pragma once
// A temporary program folder, removed at the end of the test.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Writes raw bytes (no conversion) to a file of the folder; creates sub-folders.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
