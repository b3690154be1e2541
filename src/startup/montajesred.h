#pragma once
// The network as a station sees it: the shared folders of other computers mounted here (SMB/CIFS,
// NFS, SSHFS), read from the system's mount table at every question. A computer is on the list
// while one of its folders is mounted; its folders are the mount points.
#include "startup/wnetres.h"

#include <QList>
#include <QString>
#include <optional>

class MontajesRed : public WNetRes {
public:
    struct Montaje {
        QString equipo;  // the serving computer, as the mount source names it
        QString origen;  // the mount source ("//CAJA1/datos", "caja1:/srv/datos")
        QString carpeta; // where it is mounted here
        QString tipo;    // the file system type
    };

    explicit MontajesRed(QString tabla = QStringLiteral("/proc/self/mounts"));

    QStringList ListaEquipos() override;
    QStringList ListaCarpetas(const QString& equipo) override;

    // The network mounts of the table, in its order; none when it cannot be read.
    QList<Montaje> Montajes() const;
    // One line of a mount table (source, mount point, type, options ...); nothing for a local
    // file system or a line that does not read.
    static std::optional<Montaje> LeerLinea(const QByteArray& linea);

private:
    QString m_tabla;
};
