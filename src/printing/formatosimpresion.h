#pragma once
// Rules of the ticket format manager and the Word mask editor, with no window: which files are
// masks, where a mask is read and written, the name of a new mask, the Word mask's text.
#include "printing/serviciosmascara.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace FormatosImpresion {

// Masks come from systems that ignore letter case: "x.msk" is a mask as well as "X.MSK".
bool EsNombreMascara(const QString& nombre);
// The mask files of a folder, by name.
QStringList ListaMascaras(const QString& carpeta);
// A listed mask is read and written under its own name, dots and all.
QString RutaSeleccionada(const QString& carpeta, const QString& nombre);
// The file of a new mask named nombre (no dots: the name box drops them).
QString RutaNuevaMascara(const QString& carpeta, const QString& nombre);
// The question asked before deleting a file.
QString PreguntaBorrar(const QString& nombre);

// The name box of a new mask never holds a dot: the first one is dropped and the caret keeps
// its place in what remains.
struct NombreEditado {
    QString texto;
    int cursor = 0;
};
NombreEditado QuitarPunto(const QString& texto, int cursor);

// Copies are written as one or two digits: 1 to 99.
bool CopiasValidas(const QString& cops);

// A mask header value ends at its first ">" and the mask file is Windows-1252: a document path
// must fit both.
bool DocumentoValido(const QString& ruta);
// An old binary Word document (".doc" in any letter case), converted before it is used.
bool EsDocumentoAntiguo(const QString& ruta);
// The ".docx" beside an old document.
QString RutaDocx(const QString& doc);

// What the operator is told about a document; the catalogue has no texts for these.
QString TextoDocumentoNoValido();
QString TextoSinLibreOffice();
QString TextoConversionFallida();

// A Word mask: the header tags that differ from their defaults, then the document's line.
QByteArray TextoMascaraWord(int copias, const QString& codigos, const QString& pesos, const QString& fechas,
                            const QString& horas, const QString& documento,
                            const ServiciosMascara& servicios = {});

// The mask services with the program's current decimals (the weight format of a new mask).
ServiciosMascara ServiciosMascaraActuales();

} // namespace FormatosImpresion
