/*
 * Copies the values of a weighing buffer into the plain record that the export line is built from,
 * so composing the line needs no access to the buffer.
 */
#include "printing/datosexportacion.h"

#include "data/buffpes.h"

DatosExportacion DatosExportacionDe(const BuffPes& pesada) {
    DatosExportacion d;
    d.NUMBAS = pesada.NmBas;
    d.NUMPES = pesada.NmPes;
    d.CODCLI = pesada.cdCli;
    d.CODPRV = pesada.CdPrv;
    d.CODPRD = pesada.CdPrd;
    d.CODTRP = pesada.CdTrp;
    d.MATRIC = pesada.Matri;
    d.REMOLQ = pesada.Remol;
    d.CODVEH = pesada.idVeh;
    d.Fecha = pesada.Fecha;
    d.FCH_ENT = pesada.Hor_E;
    d.FCH_SAL = pesada.Hor_S;
    d.Bruto = pesada.Bruto;
    d.Tara = pesada.Tara;
    d.Precio = pesada.Pre_E;
    d.BaseImponible = pesada.Im2_E;
    d.NETOM = pesada.Parci;
    d.PORCEN = pesada.Porct;
    // CdAux keeps the same index, 1 to 6, on both sides; element 0 is not written here.
    for (int16_t n = 1; n <= 6; ++n) d.CdAux[static_cast<size_t>(n)] = pesada.CdAux(n);
    return d;
}

QString LineaExportacion(const BuffPes& pesada) { return LineaExportacion(DatosExportacionDe(pesada)); }
