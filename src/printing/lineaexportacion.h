#pragma once
// The export line: one finished weighing as a fixed-width line laid out by the export mask.
// A run of one field letter in the mask marks that field's columns; every other column is a
// blank, so the line is always exactly as long as the mask.
#include "compat/trebuc/variant.h"

#include <QString>
#include <array>

// The values of one weighing that an export line can carry, named after the weighing buffer's
// fields. Any of them may be Null (no value) or Empty (never set); both leave blanks.
struct DatosExportacion {
    trebuc::Variant NUMBAS;        // platform number
    trebuc::Variant NUMPES;        // weighing (ticket) number
    trebuc::Variant CODCLI;
    trebuc::Variant CODPRV;
    trebuc::Variant CODPRD;
    trebuc::Variant CODTRP;
    trebuc::Variant MATRIC;
    trebuc::Variant REMOLQ;
    trebuc::Variant CODVEH;
    trebuc::Variant Fecha;         // day of the weighing
    trebuc::Variant FCH_ENT;       // entry date-time
    trebuc::Variant FCH_SAL;       // exit date-time
    trebuc::Variant Bruto;
    trebuc::Variant Tara;
    trebuc::Variant Precio;
    trebuc::Variant BaseImponible; // amount after discount
    trebuc::Variant NETOM;         // net of the record (a partner's share of a split load)
    trebuc::Variant PORCEN;        // share percentage
    std::array<trebuc::Variant, 7> CdAux{}; // codes of auxiliary references 1..6
};

// The line of one weighing under the mask (an empty mask gives an empty line).
QString LineaExportacion(const DatosExportacion& pesada, const QString& mascara);
// The same under the current general setting MascaraTexto.
QString LineaExportacion(const DatosExportacion& pesada);

// Writes valor into the columns of linea that the first run of letra marks in mascara; the
// rest of linea stays as it was. Nothing changes when letra is not in the mask.
//   number (Integer, Long, Single, Double): rounded, halves to even, leading zeros to the width;
//     a negative one takes a leading "-"; one that does not fit fills its columns with "*"
//   text: cut or padded with blanks to the width
//   date: its day "dd/mm/yyyy" when the time of day is zero, else its time "hh:nn:ss"
//   anything else (Null, Empty, Boolean, array): blanks
void PonerCampoEnLinea(QString& linea, const QString& letra, const trebuc::Variant& valor,
                       const QString& mascara);
void PonerCampoEnLinea(QString& linea, const QString& letra, const trebuc::Variant& valor);
