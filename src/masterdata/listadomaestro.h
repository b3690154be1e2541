#pragma once
// The list of a master table printed through a report template: the request the browse forms
// hand to the report layer, and the layer's entry point, registered at start. With none
// registered the browse forms' list buttons are not available.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct PeticionInforme {
    QString fichero;      // the report template
    QString datos;        // data file 0
    QStringList formulas; // "TXT00= "text"", from formula 0
    int16_t destino = 0;  // 0 a window on the screen
    int16_t accion = 1;   // 1 run
};

// rpt in the program folder over the database BaseDatos, with the formulas of text group grupo
// from slot 0.
PeticionInforme PeticionListado(const QString& rpt, const QString& grupo);

// The list of auxiliary reference ix (1 to 6): LSTREF5.RPT .. LSTREF10.RPT, formula 1 the
// title with the reference's plural name.
PeticionInforme PeticionListadoAuxiliar(int16_t ix);

using EjecutorInformes = std::function<void(const PeticionInforme&)>;
EjecutorInformes& EjecutorInformesActual();
