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

LoteEscritura* g_lote = nullptr;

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

template <class T> T headerOf(const QString& seccion);
template <> QString headerOf<QString>(const QString& seccion) { return u'[' + seccion + u']'; }
template <> QByteArray headerOf<QByteArray>(const QString& seccion) {
    return trebuc::Cp1252::encode(u'[' + seccion + u']');
}

// The helpers below run on decoded text and on the file's bytes alike: a Windows-1252 byte is
// one character at the same position, and the marks they look for are ASCII. Section writes
// splice bytes, so a long file costs one pass per write, not a decode and an encode.
QChar charAt(const QString& t, qsizetype i) { return t.at(i); }
QChar charAt(const QByteArray& t, qsizetype i) { return trebuc::Cp1252::toUnicode(static_cast<unsigned char>(t.at(i))); }
bool isAt(const QString& t, qsizetype i, char c) { return t.at(i) == QLatin1Char(c); }
bool isAt(const QByteArray& t, qsizetype i, char c) { return t.at(i) == c; }
qsizetype findChar(const QString& t, char c, qsizetype from) { return t.indexOf(QLatin1Char(c), from); }
qsizetype findChar(const QByteArray& t, char c, qsizetype from) { return t.indexOf(c, from); }
qsizetype findCrLf(const QString& t, qsizetype from) { return t.indexOf(kCrLf, from); }
qsizetype findCrLf(const QByteArray& t, qsizetype from) { return t.indexOf("\r\n", from); }
qsizetype lastLf(const QString& t, qsizetype from) { return t.lastIndexOf(u'\n', from); }
qsizetype lastLf(const QByteArray& t, qsizetype from) { return t.lastIndexOf('\n', from); }
template <class T> T crLf();
template <> QString crLf<QString>() { return kCrLf; }
template <> QByteArray crLf<QByteArray>() { return QByteArrayLiteral("\r\n"); }

// Where the line holding position p starts.
template <class T>
qsizetype lineStart(const T& texto, qsizetype p) {
    if (p == 0) return 0; // lastIndexOf from -1 would search from the end
    const qsizetype lf = lastLf(texto, p - 1);
    return lf < 0 ? 0 : lf + 1;
}

// Where the header "[seccion]" is, without regard to case, on a line of its own start (blanks
// before it allowed); -1 when it is not. The same text inside a value ("Nota= ver [GENERAL]")
// is not a header. Only the candidates are upper-cased, one character at a time.
template <class T>
qsizetype findHeader(const T& texto, const QString& seccion) {
    const QString header = upper(u'[' + seccion + u']');
    const qsizetype n = header.size();
    for (qsizetype p = findChar(texto, '[', 0); p >= 0 && p + n <= texto.size(); p = findChar(texto, '[', p + 1)) {
        qsizetype q = p;
        while (q > 0 && isAt(texto, q - 1, ' ')) --q;
        if (q != 0 && !(q >= 2 && isAt(texto, q - 1, '\n') && isAt(texto, q - 2, '\r'))) continue;
        qsizetype k = 1;
        while (k < n && charAt(texto, p + k).toUpper() == header.at(k)) ++k;
        if (k == n) return p;
    }
    return -1;
}

// True when a header line starts at pos: "[" after any blanks, as findHeader accepts it.
template <class T>
bool headerLineAt(const T& texto, qsizetype pos) {
    while (pos < texto.size() && isAt(texto, pos, ' '))
        ++pos;
    return pos < texto.size() && isAt(texto, pos, '[');
}

// The line break before the next header line from `from`, or -1. An indented header ends the
// section above it too, or writing it would change that section.
template <class T>
qsizetype nextHeaderBreak(const T& texto, qsizetype from) {
    for (qsizetype q = findCrLf(texto, from); q >= 0; q = findCrLf(texto, q + 2))
        if (headerLineAt(texto, q + 2)) return q;
    return -1;
}

template <class T>
T extraerSeccion(const T& texto, const QString& seccion) {
    const qsizetype p = findHeader(texto, seccion);
    if (p < 0) return T();
    const qsizetype lineEnd = findCrLf(texto, p + seccion.size() + 2);
    if (lineEnd < 0) return T();
    const qsizetype start = lineEnd + 2;
    if (headerLineAt(texto, start)) return T();
    const qsizetype end = nextHeaderBreak(texto, start);
    return end < 0 ? texto.mid(start) : texto.mid(start, end - start);
}

template <class T>
T textoConSeccion(const T& viejo, const QString& seccion, const T& texto) {
    const T lineBreak = crLf<T>();
    const qsizetype p = findHeader(viejo, seccion);
    if (p < 0) {
        // Appended on a new line; the file ends without a line break.
        if (texto.isEmpty()) return viejo;
        return viejo + lineBreak + headerOf<T>(seccion) + lineBreak + texto;
    }
    const qsizetype afterHeader = p + seccion.size() + 2;
    // The rest starts with the line break before the next header.
    const qsizetype next = nextHeaderBreak(viejo, afterHeader);
    const T rest = next < 0 ? T() : viejo.mid(next);
    if (!texto.isEmpty()) return viejo.left(afterHeader) + lineBreak + texto + lineBreak + rest;
    // Removal: the text before the header keeps the line break that ended its last line; a header
    // on the first line, or right after a first empty line, leaves nothing before the rest.
    const qsizetype cr = lineStart(viejo, p) - 2; // the CR before the header's line
    if (cr > 0) return viejo.left(cr) + lineBreak + rest;
    return rest;
}

// A file saved by an editor with a UTF-8 byte-order mark: the mark is no text of the file,
// and the file is written back without it. Every leading mark goes, or the next one would be
// read as text now and dropped as a mark after the next write.
void dropByteOrderMark(QByteArray& bytes) {
    while (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
}

} // namespace

struct LoteAcceso {
    static LoteEscritura::Fichero* fichero(const QString& ruta) {
        if (!g_lote) return nullptr;
        auto it = g_lote->m_ficheros.find(ruta);
        return it == g_lote->m_ficheros.end() ? nullptr : &*it;
    }
    static LoteEscritura::Fichero& nuevo(const QString& ruta) { return g_lote->m_ficheros[ruta]; }
};

namespace {

// A file's bytes, as a write batch holds them when it has the file.
bool readBytes(const QString& ruta, QByteArray& bytes) {
    if (const LoteEscritura::Fichero* f = LoteAcceso::fichero(ruta)) {
        if (!f->existia && f->bytes.isEmpty()) return false;
        bytes = f->bytes;
        return true;
    }
    return layer().read(ruta, bytes);
}

bool readText(const QString& ruta, QString& texto) {
    QByteArray bytes;
    if (!readBytes(ruta, bytes)) return false;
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
        // every key read reads the file again
        FicheroLeido f;
        if (!f.leer(fichero)) return false;
        cuerpo = f.seccion(seccion);
        return true;
    }
    bool isKeyLine(const QString& linea, const QString& clave, QString& valor) override {
        return LeerClave(linea, clave, valor);
    }
    bool writeSection(const QString& fichero, const QString& seccion, const QString& cuerpo) override {
        return GrabarSeccionFichero(fichero, seccion, cuerpo);
    }
};

// True when writing cuerpo as section seccion would give the file as it is: settings written
// back unchanged cost a search, not a copy of the file.
bool seccionIgual(const QByteArray& file, const QString& seccion, const QByteArray& cuerpo) {
    if (cuerpo.isEmpty() || file.startsWith("\xEF\xBB\xBF")) return false;
    const qsizetype p = findHeader(file, seccion);
    if (p < 0) return false;
    const qsizetype from = p + seccion.size() + 2;
    const qsizetype next = nextHeaderBreak(file, from);
    const qsizetype to = next < 0 ? file.size() : next;
    return to - from == cuerpo.size() + 4 && file.mid(from, 2) == "\r\n" &&
           QByteArrayView(file).sliced(from + 2, cuerpo.size()) == cuerpo && file.mid(to - 2, 2) == "\r\n";
}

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

bool FicheroLeido::leer(const QString& ruta) {
    QByteArray bytes;
    if (!readBytes(ruta, bytes)) return false;
    dropByteOrderMark(bytes);
    m_bytes = std::move(bytes);
    return true;
}

QString FicheroLeido::seccion(const QString& nombre) const {
    return trebuc::Cp1252::decode(extraerSeccion(m_bytes, nombre));
}
bool LeerFicheroPrincipal(QString& texto) { return readText(RutaFicheroPrincipal(), texto); }
bool LeerFicheroBloque(QString& texto) { return readText(RutaFicheroBloque(), texto); }
bool LeerFicheroServicio(QString& texto) { return readText(RutaFicheroServicio(), texto); }

bool GrabarFicheroServicio(const QString& texto) {
    return writeBytes(RutaFicheroServicio(), trebuc::Cp1252::encode(texto));
}

// ---- sections and keys ---------------------------------------------------------------------------

QString ExtraerSeccion(const QString& texto, const QString& seccion) { return extraerSeccion(texto, seccion); }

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
    return textoConSeccion(viejo, seccion, texto);
}

// ---- section writes ------------------------------------------------------------------------------

namespace {
// The file's bytes after writing the section.
QByteArray conSeccion(const QByteArray& old, const QString& seccion, const QString& texto) {
    const QByteArray cuerpo = trebuc::Cp1252::encode(texto);
    if (seccionIgual(old, seccion, cuerpo)) return old;
    QByteArray text = old;
    dropByteOrderMark(text);
    return textoConSeccion(text, seccion, cuerpo);
}

// False when the file must not be written: it is there and cannot be read, and a write of one
// section would lose the rest.
bool leerParaGrabar(const QString& ruta, QByteArray& old, bool& existed) {
    existed = true;
    if (layer().read(ruta, old)) return true;
    if (QFileInfo::exists(ruta)) return false;
    old.clear();
    existed = false;
    return true;
}
} // namespace

bool GrabarSeccionFichero(const QString& ruta, const QString& seccion, const QString& texto) {
    if (g_lote) {
        LoteEscritura::Fichero* f = LoteAcceso::fichero(ruta);
        if (!f) {
            QByteArray old;
            bool existed = false;
            if (!leerParaGrabar(ruta, old, existed)) return false;
            f = &LoteAcceso::nuevo(ruta);
            f->original = old;
            f->bytes = old;
            f->existia = existed;
        }
        f->bytes = conSeccion(f->bytes, seccion, texto);
        return true;
    }
    QByteArray old;
    bool existed = true;
    if (!leerParaGrabar(ruta, old, existed)) return false;
    const QByteArray bytes = conSeccion(old, seccion, texto);
    if (existed && bytes == old) return true;
    return writeBytes(ruta, bytes);
}

LoteEscritura::LoteEscritura() : m_anterior(g_lote) { g_lote = this; }

LoteEscritura::~LoteEscritura() {
    Terminar();
    g_lote = m_anterior;
}

bool LoteEscritura::Terminar() {
    bool ok = true;
    for (auto it = m_ficheros.cbegin(); it != m_ficheros.cend(); ++it) {
        const Fichero& f = it.value();
        if (f.existia && f.bytes == f.original) continue;
        if (!f.existia && f.bytes.isEmpty()) continue;
        ok = writeBytes(it.key(), f.bytes) && ok;
    }
    m_ficheros.clear();
    return ok;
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
