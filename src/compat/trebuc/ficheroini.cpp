#include "compat/trebuc/ficheroini.h"

#include "compat/trebuc/utilidades.h"

#include <QStringList>

namespace {
FicheroIni::Store* g_store = nullptr;

QStringList bodyLines(QString body) {
    QStringList lines;
    while (!body.isEmpty()) lines << Utilidades::CortaHasta(body, QStringLiteral("\r\n"));
    return lines;
}

// The section's value of the key as the section readers see it: the last line of the key wins.
bool find(const FicheroIni& ini, const QString& clave, QString& valor) {
    QString body;
    if (!g_store || !g_store->readSection(ini.Fichero, ini.Seccion, body)) return false;
    bool found = false;
    for (const QString& line : bodyLines(body)) found = g_store->isKeyLine(line, clave, valor) || found;
    return found;
}
} // namespace

void FicheroIni::setStore(Store* store) { g_store = store; }
FicheroIni::Store* FicheroIni::store() { return g_store; }

QString FicheroIni::Valor(const QString& clave) const {
    QString valor;
    return find(*this, clave, valor) ? valor : QString();
}

bool FicheroIni::Existe(const QString& clave) const {
    QString valor;
    return find(*this, clave, valor);
}

bool FicheroIni::setValor(const QString& clave, const QString& valor) {
    if (!g_store) return false;
    QString body;
    // A file that cannot be read is refused by the write below, a missing one is created.
    if (!g_store->readSection(Fichero, Seccion, body)) body.clear();
    QStringList lines = bodyLines(body);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the writer adds the separation
    const QString line = clave + QStringLiteral("= ") + valor;
    bool written = false;
    for (qsizetype i = 0; i < lines.size();) {
        QString old;
        if (!g_store->isKeyLine(lines[i], clave, old)) {
            ++i;
        } else if (!written) {
            lines[i++] = line;
            written = true;
        } else {
            lines.removeAt(i); // a repeated key would hide the new value
        }
    }
    if (!written) lines << line;
    return g_store->writeSection(Fichero, Seccion, lines.join(QStringLiteral("\r\n")));
}
