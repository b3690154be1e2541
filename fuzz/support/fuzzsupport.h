#pragma once
// Helpers shared by the fuzz targets: the input as bytes or Windows-1252 text, a scratch folder
// for readers that take a file, and the property checks that stop a run with a readable report.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The input as bytes (a copy: the readers may keep it).
QByteArray bytes(const uint8_t* data, size_t size);
// The input read as a Windows-1252 file is.
QString text(const uint8_t* data, size_t size);

// A folder of this process, emptied by clearFolder() (in /dev/shm when there is one, so
// readers that take a file do not wear a disk).
const QString& folder();
void clearFolder();
// Writes a file of the folder; a failure stops the run (it is no finding).
QString writeFile(const QString& name, const QByteArray& contents);

// The text with control and non-ASCII characters escaped, for reports.
QString show(const QString& text);
QString show(const QByteArray& bytes);

// "line N: a | b" for the first line (CR LF separated) where two texts differ.
QString firstDifference(const QString& a, const QString& b);

[[noreturn]] void fail(const char* file, int line, const char* condition, const QString& detail);

// Cuts the input into its first line (up to LF, CR LF or the end) and the rest.
QByteArray takeLine(QByteArray& rest);

} // namespace fuzz

// A property of the reader under test: when it does not hold, the run stops as a crash does,
// and libFuzzer keeps the input.
#define FUZZ_CHECK(condition) FUZZ_CHECK_MSG(condition, QString())
#define FUZZ_CHECK_MSG(condition, detail)                                                                    \
    do {                                                                                                     \
        if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition, detail);                              \
    } while (0)
