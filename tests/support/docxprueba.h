#pragma once
// Small word-processing packages for the tests, written with libzip, and a reading of their
// paragraphs back through an XML parser.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <zip.h>

namespace docxprueba {

// The program keeps its LibreOffice profile in the user's cache folder; tests that convert at
// the same time in several processes would share it and hand their requests to each other, so
// each such test gets a cache folder of its own while it lives.
class CacheLibreOfficePropia {
public:
    CacheLibreOfficePropia()
        : m_habia(qEnvironmentVariableIsSet("XDG_CACHE_HOME")), m_antes(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit());
    }
    ~CacheLibreOfficePropia() {
        if (m_habia)
            qputenv("XDG_CACHE_HOME", m_antes);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    CacheLibreOfficePropia(const CacheLibreOfficePropia&) = delete;
    CacheLibreOfficePropia& operator=(const CacheLibreOfficePropia&) = delete;

private:
    QTemporaryDir m_dir;
    bool m_habia;
    QByteArray m_antes;
};

using Entradas = QList<QPair<QString, QByteArray>>;

inline const QByteArray kCabeceraW = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
inline const QByteArray kEspacios =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A body part holding the given paragraphs' XML.
inline QByteArray Cuerpo(const QByteArray& parrafos) {
    return kCabeceraW + "<w:document " + kEspacios + "><w:body>" + parrafos +
           "<w:sectPr/></w:body></w:document>";
}
inline QByteArray Cabecera(const QByteArray& parrafos, const char* raiz = "hdr") {
    return kCabeceraW + "<w:" + raiz + " " + kEspacios + ">" + parrafos + "</w:" + raiz + ">";
}

inline QByteArray TiposContenido(bool plantilla) {
    const QByteArray principal = plantilla ? "template" : "document";
    return kCabeceraW +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml." +
           principal + ".main+xml\"/></Types>";
}

inline const QByteArray kRelaciones =
    kCabeceraW +
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// A package of the given entries, in order, stored or deflated by turns.
inline bool EscribirZip(const QString& ruta, const Entradas& entradas) {
    QFile::remove(ruta);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    int n = 0;
    for (const auto& [nombre, datos] : entradas) {
        void* copia = std::malloc(static_cast<size_t>(datos.size() + 1));
        std::memcpy(copia, datos.constData(), static_cast<size_t>(datos.size()));
        zip_source_t* s = zip_source_buffer(z, copia, static_cast<zip_uint64_t>(datos.size()), 1);
        const zip_int64_t i = zip_file_add(z, nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), n++ % 2 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(z) == 0;
}

// A document package: content types, relations, the body and any further entries.
inline bool EscribirDocx(const QString& ruta, const QByteArray& cuerpo, const Entradas& mas = {},
                         bool plantilla = false) {
    Entradas e{{QStringLiteral("[Content_Types].xml"), TiposContenido(plantilla)},
               {QStringLiteral("_rels/.rels"), kRelaciones},
               {QStringLiteral("word/document.xml"), cuerpo}};
    e += mas;
    return EscribirZip(ruta, e);
}

struct Tramo {
    QString texto;
    bool negrita = false;
    bool operator==(const Tramo&) const = default;
};
struct Parrafo {
    QList<Tramo> runs;
    QString estilo; // pStyle
    QString texto() const {
        QString t;
        for (const Tramo& r : runs)
            t += r.texto;
        return t;
    }
};

// The paragraphs of a part as an XML parser reads them; ok false when it is not well formed.
inline QList<Parrafo> LeerParrafos(const QByteArray& xml, bool* ok = nullptr) {
    QList<Parrafo> out;
    QXmlStreamReader r(xml);
    bool enRun = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto n = r.name();
            if (n == u"p")
                out.append(Parrafo());
            else if (n == u"r" && !out.isEmpty()) {
                out.last().runs.append(Tramo());
                enRun = true;
            } else if (n == u"b" && enRun)
                out.last().runs.last().negrita = true;
            else if (n == u"pStyle" && !out.isEmpty())
                out.last().estilo = r.attributes().value(QStringLiteral("w:val")).toString();
            else if (n == u"t" && enRun)
                out.last().runs.last().texto += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"r") {
            enRun = false;
        }
    }
    if (ok) *ok = !r.hasError();
    return out;
}

} // namespace docxprueba
