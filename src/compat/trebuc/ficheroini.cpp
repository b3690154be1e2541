#include "compat/trebuc/ficheroini.h"

#include "compat/trebuc/utilidades.h"

#include <QFile>
#include <QStringList>

namespace {
bool isHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!line.startsWith('[') || !t.endsWith(']')) return false;
    if (name) *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index range [first, end) of the section's body lines; first = -1 when absent.
void findSection(const QStringList& lines, const QString& section, int& first, int& end) {
    first = -1;
    end = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isHeader(lines[i], &name)) continue;
        if (first >= 0) {
            end = i;
            return;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0) first = i + 1;
    }
}

int findKey(const QStringList& lines, int first, int end, const QString& key) {
    for (int i = first; i < end; ++i) {
        const int eq = lines[i].indexOf('=');
        if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QStringList readLines(const QString& path, bool* existed) {
    QString text;
    *existed = Utilidades::LeeFichero(path, text);
    if (!*existed || text.isEmpty()) return {};
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
} // namespace

QString FicheroIni::Valor(const QString& clave) const {
    bool existed = false;
    const QStringList lines = readLines(Fichero, &existed);
    int first, end;
    findSection(lines, Seccion, first, end);
    if (first < 0) return QString();
    const int k = findKey(lines, first, end, clave);
    return k < 0 ? QString() : lines[k].mid(lines[k].indexOf('=') + 1).trimmed();
}

bool FicheroIni::Existe(const QString& clave) const {
    bool existed = false;
    const QStringList lines = readLines(Fichero, &existed);
    int first, end;
    findSection(lines, Seccion, first, end);
    return first >= 0 && findKey(lines, first, end, clave) >= 0;
}

bool FicheroIni::setValor(const QString& clave, const QString& valor) {
    bool existed = false;
    QStringList lines = readLines(Fichero, &existed);
    if (!existed && QFile::exists(Fichero)) return false; // unreadable: never overwrite it
    const QString line = clave + "= " + valor;
    int first, end;
    findSection(lines, Seccion, first, end);
    if (first < 0) {
        lines << "[" + Seccion + "]" << line;
    } else {
        const int k = findKey(lines, first, end, clave);
        if (k >= 0) lines[k] = line;
        else {
            int at = end;
            while (at > first && lines[at - 1].trimmed().isEmpty()) --at; // before trailing blank lines
            lines.insert(at, line);
        }
    }
    return Utilidades::EscribeFichero(Fichero, lines.join("\r\n") + "\r\n");
}
