#pragma once
// One line of a customer or supplier import file: the fixed columns cut by the import layout,
// and the reader that hands the file out line by line. Import files are Windows-1252, one byte
// per character, so columns are counted in bytes.
#include "startup/importartexto.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

// The characters of columna (from Posicion, at most Longitud), decoded and without blanks at
// either end; "" for a column not in use or beyond the line's end.
QString CortarCampo(const QByteArray& linea, const CfgColumnaTexto& columna);

struct LineaSocio {
    bool Valida = false; // a code from 1 to 2147483647 and a name
    int32_t Codigo = 0;  // 0 when the code field is no such number
    QString Nombre, Direccion1, Direccion2, Direccion3, Direccion4, NIF;
};

// A code is digits only: "12.5" would otherwise be taken as customer 12, and zero or a
// negative number is a code no other screen accepts.
LineaSocio AnalizarLineaSocio(const QByteArray& linea, const CfgImportarTexto& formato);

// Lines end at LF, a CR before it dropped, so files written on Linux read as lines too. An
// empty line before the end is a line; the end of the file right after a line end is none.
// A line is cut at kLargoMaximo bytes (no column reaches further) and the rest skipped, so a
// file without line ends cannot fill the memory.
class LectorLineas {
public:
    static constexpr qint64 kLargoMaximo = 65536;

    explicit LectorLineas(QIODevice& fichero) : m_fichero(fichero) {}
    // False at the end of the file or when it cannot be read any more.
    bool Siguiente(QByteArray& linea);

private:
    QIODevice& m_fichero;
};
