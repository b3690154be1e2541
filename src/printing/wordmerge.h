#pragma once
// Word-processor tickets: a .docx document filled with a weighing's values and printed through
// LibreOffice, and new documents for the Word mask editor.
#include <QString>

class WordMerge {
public:
    // A new blank document saved as NomDoc, made from the template plantilla when given (else
    // BaseFmt.dotx of the program folder, else a built-in blank one). False when it fails.
    bool NuevoDocumento(const QString& NomDoc, const QString& plantilla = QString());
};
