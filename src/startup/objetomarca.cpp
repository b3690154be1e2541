/*
 * Keeps one created object together with the library it came from. Creation first releases the
 * earlier pair and stores the new one only when the library's factory gave an object.
 */
#include "startup/objetomarca.h"

#include <QDir>
#include <QLibrary>
#include <memory>

namespace {
std::unique_ptr<ObjetoMarca> g_marca;
QLibrary* g_library = nullptr;

struct ClaseRegistrada {
    const char* progId;
    const char* library;
};
// Creatable classes by name and the library in the program folder that holds each.
const ClaseRegistrada kClases[] = {{"Fenlo.clsMarca", "fenlo"}};
} // namespace

bool CrearObjetoMarca(const QString& programFolder) {
    LiberarObjetoMarca();
    const ClaseRegistrada& c = kClases[0];
    auto* lib = new QLibrary(QDir(programFolder).filePath(QString::fromLatin1(c.library)));
    // resolve loads the library on demand and gives null when the file or the symbol is not found.
    auto crear = reinterpret_cast<CrearObjetoFn>(lib->resolve(MIRVEX_CREAR_OBJETO_SIMBOLO));
    ObjetoMarca* obj = crear ? crear(c.progId) : nullptr;
    if (!obj) {
        lib->unload();
        delete lib;
        return false;
    }
    g_library = lib;
    g_marca.reset(obj);
    return true;
}

ObjetoMarca* Marca() { return g_marca.get(); }

void LiberarObjetoMarca() {
    // The object goes first: its destructor may run code of the library that is then unloaded.
    g_marca.reset();
    if (g_library) {
        g_library->unload();
        delete g_library;
        g_library = nullptr;
    }
}
