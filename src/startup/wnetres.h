#pragma once
// The computers and shared folders that a station of the service edition may choose from.
#include <QStringList>

class WNetRes {
public:
    virtual ~WNetRes() = default;
    // Names of the computers that serve folders, each once, in the order found.
    virtual QStringList ListaEquipos() = 0;
    // The folders of equipo (a name of ListaEquipos, any letter case), as paths of this computer.
    virtual QStringList ListaCarpetas(const QString& equipo) = 0;
};
