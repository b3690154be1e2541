#pragma once
// Conversions by LibreOffice (soffice found on PATH, run headless on a private profile so that a
// LibreOffice the user has open does not take the request). One conversion runs at a time in the
// program; the others wait their turn. Nothing here waits: the result comes from the event loop.
#include <QString>
#include <cstdint>
#include <functional>

namespace word {

struct ResultadoConversion {
    bool ok = false;
    QString fichero; // the converted file
    QString error;
};
using FinConversion = std::function<void(const ResultadoConversion&)>;

// soffice's path on PATH; empty when LibreOffice is not installed.
QString ProgramaLibreOffice();

// Converts fichero to formato ("pdf", "docx") into carpeta, under the same base name. fin comes
// once, never before Convertir returns, unless the conversion is cancelled. A conversion running
// longer than the limit is killed and fails. The number returned cancels it.
uint64_t Convertir(const QString& fichero, const QString& formato, const QString& carpeta, FinConversion fin);
// Drops a conversion: a waiting one never starts, a running one is killed; its fin never comes.
void CancelarConversion(uint64_t id);

// A legacy .doc converted to .docx beside itself (same folder and base name).
uint64_t ConvertirADocx(const QString& doc, FinConversion fin);

// The limit of one conversion in milliseconds (60 s; tests shorten it).
void setLimiteConversion(int ms);
int LimiteConversion();

} // namespace word
