#pragma once
// Word-processing packages (.docx, .dotx): a zip holding word/document.xml, whatever the file's
// extension. The filled copy of a ticket document and new documents are written here; every
// entry we do not edit is copied as it was stored.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace word {

// Why a file cannot be used as a document; empty when it can.
QString ProblemaDocumento(const QString& ruta);

// Copies origen to destino with the field tokens of the body, headers and footers filled from
// valores (by field code). False with error set when origen is no document or a step fails;
// origen is only read.
bool RellenarDocumento(const QString& origen, const QString& destino, const QStringList& valores,
                       QString& error, char16_t marca = u'$');

// A new document at destino made from the package plantilla (a template or a document), or from
// a built-in blank one when plantilla is empty. Written through a temporary file and a rename,
// so a failure leaves destino as it was.
bool CrearDocumento(const QString& destino, const QString& plantilla, QString& error);

// The content of one entry of a package; a null array when it cannot be read.
QByteArray LeerEntrada(const QString& ruta, const QString& entrada);
// The entries of a package in stored order; empty when it cannot be opened.
QStringList Entradas(const QString& ruta);
// Puts datos in place of the entry of a package; false with error set when it cannot.
bool EscribirEntrada(const QString& ruta, const QString& entrada, const QByteArray& datos, QString& error);

} // namespace word
