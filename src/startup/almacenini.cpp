#include "startup/almacenini.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/ficheroini.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"

#include <QFileInfo>
#include <QSaveFile>

namespace AlmacenIni {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString g_folder;
std::function<int()> g_activeBlock;
FileLayer g_defaultLayer;
FileLayer* g_layer = nullptr;

FileLayer& layer() { return g_layer ? *g_layer : g_defaultLayer; }

QString inFolder(const QString& name) {
    return g_folder.isEmpty() ? name : Utilidades::UneRuta(g_folder, name);
}

// Upper case one character at a time, so positions in the text stay where they were (the
// whole-string mapping turns "ß" into "SS").
QString upper(const QString& s) {
    QString out(s);
    for (QChar& c : out) c = c.toUpper();
    return out;
}

// Only blanks are removed around keys and values, never tabs.
QString trimBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == u' ') ++from;
    while (to > from && s.at(to - 1) == u' ') --to;
    return s.mid(from, to - from);
}

// Where the line holding position p starts.
qsizetype lineStart(const QString& texto, qsizetype p) {
    if (p == 0) return 0; // lastIndexOf from -1 would search from the end
    const qsizetype lf = texto.lastIndexOf(u'\n', p - 1);
    return lf < 0 ? 0 : lf + 1;
}

// Where the header "[seccion]" is, without regard to case, on a line of its own start (blanks
// before it allowed); -1 when it is not. The same text inside a value ("Nota= ver [GENERAL]")
// is not a header.
qsizetype findHeader(const QString& texto, const QString& seccion) {
    const QString header = upper(u'[' + seccion + u']');
    const QString text = upper(texto);
    for (qsizetype p = text.indexOf(header); p >= 0; p = text.indexOf(header, p + 1)) {
        qsizetype q = p;
        while (q > 0 && text.at(q - 1) == u' ') --q;
        if (q == 0 || (q >= 2 && text.at(q - 1) == u'\n' && text.at(q - 2) == u'\r')) return p;
    }
    return -1;
}

// True when a header line starts at pos: "[" after any blanks, as findHeader accepts it.
bool headerLineAt(const QString& texto, qsizetype pos) {
    while (pos < texto.size() && texto.at(pos) == u' ')
        ++pos;
    return pos < texto.size() && texto.at(pos) == u'[';
}

// The line break before the next header line from `from`, or -1. An indented header ends the
// section above it too, or writing it would change that section.
qsizetype nextHeaderBreak(const QString& texto, qsizetype from) {
    for (qsizetype q = texto.indexOf(kCrLf, from); q >= 0; q = texto.indexOf(kCrLf, q + 2))
        if (headerLineAt(texto, q + 2)) return q;
    return -1;
}

// A file saved by an editor with a UTF-8 byte-order mark: the mark is no text of the file,
// and the file is written back without it. Every leading mark goes, or the next one would be
// read as text now and dropped as a mark after the next write.
void dropByteOrderMark(QByteArray& bytes) {
    while (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
}

bool readText(const QString& ruta, QString& texto) {
    QByteArray bytes;
    if (!layer().read(ruta, bytes)) return false;
    dropByteOrderMark(bytes);
    texto = trebuc::Cp1252::decode(bytes);
    return true;
}

// The whole file replaced through a temporary file in the same folder and a rename: until the
// rename, the old file is untouched, whatever fails.
bool writeBytes(const QString& ruta, const QByteArray& bytes) {
    QSaveFile file(ruta);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (layer().write(file, bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

class FicheroIniStore final : public FicheroIni::Store {
public:
    bool readSection(const QString& fichero, const QString& seccion, QString& cuerpo) override {
        QString texto;
        if (!LeerFichero(fichero, texto)) return false;
        cuerpo = ExtraerSeccion(texto, seccion);
        return true;
    }
    bool isKeyLine(const QString& linea, const QString& clave, QString& valor) override {
        return LeerClave(linea, clave, valor);
    }
    bool writeSection(const QString& fichero, const QString& seccion, const QString& cuerpo) override {
        return GrabarSeccionFichero(fichero, seccion, cuerpo);
    }
};

} // namespace

// ---- where the files are ---------------------------------------------------------------------

void setFolder(const QString& folder) { g_folder = folder; }
QString folder() { return g_folder; }
void setActiveBlockSource(std::function<int()> source) { g_activeBlock = std::move(source); }

QString RutaFicheroPrincipal() { return inFolder(QString::fromLatin1(NombreFicheroPrincipal)); }

QString RutaFicheroBloque() {
    const int bloque = g_activeBlock ? g_activeBlock() : 0;
    QString name = QStringLiteral("BQACTV##.INI");
    name.replace(QStringLiteral("##"), Utilidades::CerosIzquierda(bloque, 2));
    return inFolder(name);
}

QString RutaFicheroServicio() { return inFolder(QString::fromLatin1(NombreFicheroServicio)); }

// ---- whole files -------------------------------------------------------------------------------

bool LeerFichero(const QString& ruta, QString& texto) { return readText(ruta, texto); }
bool LeerFicheroPrincipal(QString& texto) { return readText(RutaFicheroPrincipal(), texto); }
bool LeerFicheroBloque(QString& texto) { return readText(RutaFicheroBloque(), texto); }
bool LeerFicheroServicio(QString& texto) { return readText(RutaFicheroServicio(), texto); }

bool GrabarFicheroServicio(const QString& texto) {
    return writeBytes(RutaFicheroServicio(), trebuc::Cp1252::encode(texto));
}

// ---- sections and keys ---------------------------------------------------------------------------

QString ExtraerSeccion(const QString& texto, const QString& seccion) {
    const qsizetype p = findHeader(texto, seccion);
    if (p < 0) return QString();
    const qsizetype lineEnd = texto.indexOf(kCrLf, p + seccion.size() + 2);
    if (lineEnd < 0) return QString();
    const qsizetype start = lineEnd + 2;
    if (headerLineAt(texto, start)) return QString();
    const qsizetype end = nextHeaderBreak(texto, start);
    return end < 0 ? texto.mid(start) : texto.mid(start, end - start);
}

bool LeerClave(const QString& linea, const QString& clave, QString& valor) {
    const qsizetype eq = linea.indexOf(u'=');
    if (eq < 0) return false;
    if (upper(trimBlanks(linea.left(eq))) != upper(clave)) return false;
    valor = trimBlanks(linea.mid(eq + 1));
    return true;
}

bool LeerClaveIndice(const QString& linea, const QString& clave, int16_t& indice, QString& valor) {
    const qsizetype eq = linea.indexOf(u'=');
    if (eq < 0) return false;
    const QString key = upper(trimBlanks(linea.left(eq)));
    const QString prefix = upper(clave);
    if (!key.startsWith(prefix)) return false;
    int16_t n = 0;
    try {
        n = trebuc::Vb::CInt(trebuc::Vb::Val(key.mid(prefix.size())));
    } catch (const trebuc::VbError&) {
        return false; // a number no table could hold
    }
    if (n == 0) return false;
    indice = n;
    valor = trimBlanks(linea.mid(eq + 1));
    return true;
}

void AgregarClave(QString& texto, const QString& clave, const trebuc::Variant& valor) {
    QString s;
    if (valor.isArray()) {
        for (const trebuc::Variant& e : valor.list())
            Utilidades::AgregaLista(s, QStringLiteral("|"), Utilidades::TextoDe(e));
    } else {
        s = Utilidades::TextoDe(valor);
    }
    if (!texto.isEmpty()) texto += kCrLf;
    texto += clave + QStringLiteral("= ") + s;
}

QString TextoConSeccion(const QString& viejo, const QString& seccion, const QString& texto) {
    const QString header = u'[' + seccion + u']';
    const qsizetype p = findHeader(viejo, seccion);
    if (p < 0) {
        // Appended on a new line; the file ends without a line break.
        if (texto.isEmpty()) return viejo;
        return viejo + kCrLf + header + kCrLf + texto;
    }
    const qsizetype afterHeader = p + header.size();
    // The rest starts with the line break before the next header.
    const qsizetype next = nextHeaderBreak(viejo, afterHeader);
    const QString rest = next < 0 ? QString() : viejo.mid(next);
    if (!texto.isEmpty()) return viejo.left(afterHeader) + kCrLf + texto + kCrLf + rest;
    // Removal: the text before the header keeps the line break that ended its last line; a header
    // on the first line, or right after a first empty line, leaves nothing before the rest.
    const qsizetype lineBreak = lineStart(viejo, p) - 2; // the CR before the header's line
    if (lineBreak > 0) return viejo.left(lineBreak) + kCrLf + rest;
    return rest;
}

// ---- section writes ------------------------------------------------------------------------------

bool GrabarSeccionFichero(const QString& ruta, const QString& seccion, const QString& texto) {
    QByteArray old;
    bool existed = true;
    if (!layer().read(ruta, old)) {
        // A file that is there but cannot be read would be lost by a write of one section.
        if (QFileInfo::exists(ruta)) return false;
        old.clear();
        existed = false;
    }
    QByteArray text = old;
    dropByteOrderMark(text);
    const QByteArray bytes = trebuc::Cp1252::encode(TextoConSeccion(trebuc::Cp1252::decode(text), seccion, texto));
    if (existed && bytes == old) return true;
    return writeBytes(ruta, bytes);
}

bool GrabarSeccion(bool principal, const QString& seccion, const QString& texto) {
    return GrabarSeccionFichero(principal ? RutaFicheroPrincipal() : RutaFicheroBloque(), seccion, texto);
}

void installForFicheroIni() {
    static FicheroIniStore store;
    FicheroIni::setStore(&store);
}

// ---- the file layer --------------------------------------------------------------------------------

bool FileLayer::read(const QString& path, QByteArray& bytes) { return Utilidades::LeeBytes(path, bytes); }

qint64 FileLayer::write(QIODevice& file, const QByteArray& bytes) { return file.write(bytes); }

void setFileLayer(FileLayer* l) { g_layer = l; }

} // namespace AlmacenIni
