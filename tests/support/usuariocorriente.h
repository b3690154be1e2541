#pragma once
// Tests of folders and files without write permission: root writes through every permission
// bit, so when the tests run as root, the child process that meets the missing permission runs
// as the unprivileged user "nobody" instead. The folders it works in must let that user in.
#include <QProcess>
#include <QString>

// Makes p start its program as "nobody" when this process runs as root.
void ComoUsuarioCorriente(QProcess& p);
// Lets every user pass through path and the folders above it (a temporary folder is created
// for its owner only).
void AbrirCamino(const QString& path);
