/*
 * Holds one program-wide column layout for fixed-width text files and moves it between memory and
 * a section of the main INI file. Reading and writing walk the same table of keys and members, so
 * both directions agree on every column's spelling. Reading replaces just the entries the section
 * names, so defaults have to be set before it if missing keys are to keep them.
 */
#include "startup/importartexto.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/formasini.h"

#include <algorithm>

namespace {

const QString kSeccion = QStringLiteral("IMPORTAR_TEXTO");

struct Columna {
    const char* clave;
    CfgColumnaTexto CfgImportarTexto::*campo;
};

// A column added to CfgImportarTexto needs an entry here, or it is neither read nor written. The
// order is that of the saved lines.
const Columna kColumnas[] = {
    {"Código", &CfgImportarTexto::Codigo},         {"Nombre", &CfgImportarTexto::Nombre},
    {"Dirección1", &CfgImportarTexto::Direccion1}, {"Dirección2", &CfgImportarTexto::Direccion2},
    {"Dirección3", &CfgImportarTexto::Direccion3}, {"Dirección4", &CfgImportarTexto::Direccion4},
    {"NIF", &CfgImportarTexto::NIF},
};

// A position or a width is never negative: the import cuts lines with them.
int16_t noNegativo(const QString& v) { return std::max<int16_t>(0, FormasIni::Numero<int16_t>(v)); }

} // namespace

CfgImportarTexto& ImportarTexto() {
    static CfgImportarTexto t;
    return t;
}

void ImportarTextoPorDefecto() {
    // Starting from a fresh object resets the second to fourth address lines too, whatever the
    // layout held before.
    CfgImportarTexto t;
    t.Extension = QStringLiteral("TXT");
    t.Codigo = {true, 1, 6};
    t.Nombre = {true, 7, 30};
    t.Direccion1 = {true, 37, 30};
    t.NIF = {true, 67, 10};
    ImportarTexto() = t;
}

// Each cut takes the next part off the front of valor: "Si,7,30" gives Usada true, then Posicion
// 7, then Longitud 30.
void LeerColumnaTexto(CfgColumnaTexto& columna, QString& valor) {
    columna.Usada = Utilidades::TextoABool(Utilidades::CortaHasta(valor, QStringLiteral(",")));
    if (columna.Usada) {
        columna.Posicion = noNegativo(Utilidades::CortaHasta(valor, QStringLiteral(",")));
        columna.Longitud = noNegativo(Utilidades::CortaHasta(valor, QStringLiteral(",")));
    } else {
        // Zeros keep two unused columns equal under the defaulted comparison, whatever they held
        // earlier.
        columna.Posicion = 0;
        columna.Longitud = 0;
    }
}

void LeerImportarTexto() {
    AlmacenIni::FicheroLeido fichero;
    if (!fichero.leer(AlmacenIni::RutaFicheroPrincipal())) return;
    QString cuerpo = fichero.seccion(kSeccion);
    CfgImportarTexto& t = ImportarTexto();
    while (!cuerpo.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
        QString valor;
        if (AlmacenIni::LeerClave(linea, QString::fromUtf8("Extensión"), valor)) {
            t.Extension = valor;
            continue;
        }
        for (const Columna& c : kColumnas)
            if (AlmacenIni::LeerClave(linea, QString::fromUtf8(c.clave), valor)) {
                // Values go straight into the shared layout, so of a repeated key the last line
                // wins.
                LeerColumnaTexto(t.*c.campo, valor);
                break;
            }
    }
}

void AgregarColumnaTexto(QString& texto, const QString& clave, const CfgColumnaTexto& columna) {
    QString v = Utilidades::BoolATexto(columna.Usada);
    // An unused column is saved as its flag alone; its position and width come back as 0.
    if (columna.Usada)
        v += ',' + Utilidades::EnteroATexto(columna.Posicion) + ',' + Utilidades::EnteroATexto(columna.Longitud);
    AlmacenIni::AgregarClave(texto, clave, v);
}

bool GrabarImportarTexto() {
    const CfgImportarTexto& t = ImportarTexto();
    QString texto;
    AlmacenIni::AgregarClave(texto, QString::fromUtf8("Extensión"), t.Extension);
    for (const Columna& c : kColumnas) AgregarColumnaTexto(texto, QString::fromUtf8(c.clave), t.*c.campo);
    return AlmacenIni::GrabarSeccion(true, kSeccion, texto);
}
