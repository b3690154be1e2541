#pragma once
// The defaults a new indicator record takes from the model catalogue, reached through an
// interface so that the records do not depend on the device subsystem.
#include "startup/cfgindicador.h"

class FuenteDefectosIndicador {
public:
    virtual ~FuenteDefectosIndicador() = default;
    // Fills Direccion, TimeOut, TmOut_2, AsignarCodigos, Protocolo, DisplayReposo1/2,
    // CaracteresProtocolo and CortadorPapel with the defaults of the record's Modelo; Canal and
    // Desatendido are not touched, and an unknown model leaves the record unchanged.
    virtual void DefectosIndicador(CfgIndicador& registro) const = 0;
};

// The program-wide catalogue (not owned). nullptr, the default, leaves every record unchanged.
void setFuenteDefectosIndicador(const FuenteDefectosIndicador* fuente);
const FuenteDefectosIndicador* fuenteDefectosIndicador();

// Through the installed catalogue.
void DefectosIndicador(CfgIndicador& registro);
