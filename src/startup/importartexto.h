#pragma once
// The layout of the fixed-column text import of customers and suppliers (section
// IMPORTAR_TEXTO of the main INI file).
#include <QString>
#include <cstdint>

struct CfgColumnaTexto {
    bool Usada = false;    // the column exists in the import file
    int16_t Posicion = 0;  // first character of the column, from 1; 0 when not used
    int16_t Longitud = 0;  // width in characters; 0 when not used
    bool operator==(const CfgColumnaTexto&) const = default;
};

struct CfgImportarTexto {
    QString Extension; // offered when an import file is chosen
    CfgColumnaTexto Codigo, Nombre, Direccion1, Direccion2, Direccion3, Direccion4, NIF;
    bool operator==(const CfgImportarTexto&) const = default;
};

// The program-wide layout.
CfgImportarTexto& ImportarTexto();

// "TXT": code 1-6, name 7-36, first address line 37-66, tax number 67-76; no further address lines.
void ImportarTextoPorDefecto();

// Nothing changes when the file cannot be read or the section is missing or empty.
void LeerImportarTexto();
// "Si,position,width" for a used column, "No" for one that is not; valor is consumed part by part.
void LeerColumnaTexto(CfgColumnaTexto& columna, QString& valor);
// False when the file was not written.
bool GrabarImportarTexto();
void AgregarColumnaTexto(QString& texto, const QString& clave, const CfgColumnaTexto& columna);
