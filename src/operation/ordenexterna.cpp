/*
 * Turns one text line into an action on the operating core. Partir splits and classifies the line
 * without touching any state; Atender switches on the result and either acts or refuses. A word
 * outside the list stays Desconocida and is refused.
 */
#include "operation/ordenexterna.h"

#include "operation/nucleooperativa.h"

namespace OrdenExterna {

Partida Partir(const QString& linea) {
    Partida p;
    // A line that begins with a blank has an empty word, so " SHOW" is unknown. Further blanks go
    // with the argument's trim: "MATRICULA  1234 " gives "1234".
    const qsizetype blanco = linea.indexOf(QLatin1Char(' '));
    p.palabra = (blanco < 0 ? linea : linea.left(blanco)).trimmed().toUpper();
    p.argumento = blanco < 0 ? QString() : linea.mid(blanco + 1).trimmed();
    if (p.palabra == QLatin1String("SHOW") || p.palabra == QLatin1String("WAKEUP"))
        p.orden = Orden::Mostrar;
    else if (p.palabra == QLatin1String("MATRICULA") || p.palabra == QStringLiteral("MATRÍCULA"))
        p.orden = Orden::Matricula;
    else if (p.palabra == QLatin1String("VEHICULO") || p.palabra == QStringLiteral("VEHÍCULO"))
        p.orden = Orden::Vehiculo;
    else if (p.palabra == QLatin1String("ESCAPE"))
        p.orden = Orden::Escape;
    return p;
}

bool Atender(const QString& linea, NucleoOperativa& nucleo, const std::function<void()>& mostrar) {
    Partida p = Partir(linea);
    switch (p.orden) {
    case Orden::Mostrar:
        if (!p.argumento.isEmpty()) return false;
        // Calling an empty std::function throws, hence the test; the command counts as accepted
        // either way.
        if (mostrar) mostrar();
        return true;
    case Orden::Matricula:
        return nucleo.UnaMatricula(p.argumento);
    case Orden::Vehiculo: {
        trebuc::Variant conocidos;
        return nucleo.ControlExterno(p.argumento, conocidos, NucleoOperativa::kSinPlataforma);
    }
    case Orden::Escape:
        if (!p.argumento.isEmpty()) return false;
        // the screen must be there to be escaped
        if (!nucleo.Paneles.Cargada) return false;
        nucleo.Escape();
        return true;
    case Orden::Desconocida:
        break;
    }
    return false;
}

} // namespace OrdenExterna
