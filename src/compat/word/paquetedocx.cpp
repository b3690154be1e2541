/*
 * Reads and edits zip packages through libzip. Abrir gives an owning handle, Leer and Reemplazar
 * work on entries by index, and Cerrar writes the changes. Until Cerrar succeeds, replacements are
 * only pending, and dropping the handle discards them. RellenarDocumento edits a copy in place and
 * removes it on failure, while CrearDocumento builds a temporary file and renames it over the
 * destination.
 */
#include "compat/word/paquetedocx.h"

#include "compat/word/rellenoxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <zip.h>

namespace word {

namespace {

// Parts larger than this are no ticket: refused rather than inflated in memory.
constexpr zip_uint64_t kMaxParte = 64u * 1024 * 1024;

const char kDocumento[] = "word/document.xml";
const QByteArray kTipoPlantilla =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const QByteArray kTipoDocumento =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

struct CerrarZip {
    // Discarding closes the archive without writing, so an early return anywhere leaves the file
    // on disk as it was opened.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

// When zip_open fails there is no archive to ask for the error, so the text is built from the
// returned code. error may be null when the caller does not need the reason.
Zip Abrir(const QString& ruta, int flags, QString* error) {
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), flags, &codigo);
    if (!z && error) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        *error = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return Zip(z);
}

// The text belongs to the archive, so it is copied into a QString while z is still open.
QString ErrorZip(zip_t* z) {
    return QString::fromLocal8Bit(zip_strerror(z));
}

bool Leer(zip_t* z, zip_uint64_t indice, QByteArray& out, QString& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    // The size has to be known before reading, because it both enforces the limit and sizes the
    // buffer.
    if (zip_stat_index(z, indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = ErrorZip(z);
        return false;
    }
    if (st.size > kMaxParte) {
        error = QStringLiteral("parte demasiado grande");
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, indice, 0);
    if (!f) {
        error = ErrorZip(z);
        return false;
    }
    out.resize(static_cast<qsizetype>(st.size));
    // An empty entry is not read at all and counts as a success with 0 bytes; for the others, a
    // short read is a failure.
    const zip_int64_t leidos = st.size ? zip_fread(f, out.data(), st.size) : 0;
    const bool ok = leidos == static_cast<zip_int64_t>(st.size);
    if (!ok) error = QString::fromLocal8Bit(zip_file_strerror(f));
    zip_fclose(f);
    return ok;
}

bool Reemplazar(zip_t* z, zip_uint64_t indice, const QByteArray& datos, QString& error) {
    // libzip reads the data only at zip_close, when datos may be gone, so it gets its own copy. It
    // is allocated with malloc because libzip releases it with free. At least one byte is asked
    // for, since malloc(0) may return null and would look like a lack of memory.
    void* copia = std::malloc(static_cast<size_t>(std::max<qsizetype>(datos.size(), 1)));
    if (!copia) {
        error = QStringLiteral("sin memoria");
        return false;
    }
    std::memcpy(copia, datos.constData(), static_cast<size_t>(datos.size()));
    // The final 1 hands copia over to the source. If creating the source fails, copia is still
    // ours to free.
    zip_source_t* s = zip_source_buffer(z, copia, static_cast<zip_uint64_t>(datos.size()), 1);
    if (!s) {
        std::free(copia);
        error = ErrorZip(z);
        return false;
    }
    if (zip_file_replace(z, indice, s, ZIP_FL_ENC_UTF_8) != 0) {
        // The archive takes the source only when the replacement succeeds. Here it is still ours,
        // and freeing it also frees copia.
        zip_source_free(s);
        error = ErrorZip(z);
        return false;
    }
    zip_set_file_compression(z, indice, ZIP_CM_DEFLATE, 0);
    return true;
}

// Adds an empty entry first to obtain an index, then lets Reemplazar supply the content and the
// compression.
bool Anadir(zip_t* z, const char* nombre, const QByteArray& datos, QString& error) {
    const zip_int64_t i = zip_file_add(z, nombre, zip_source_buffer(z, nullptr, 0, 0), ZIP_FL_ENC_UTF_8);
    return i >= 0 && Reemplazar(z, static_cast<zip_uint64_t>(i), datos, error);
}

// zip_close frees the archive only on success. That is why z is released then, and why after a
// failure z can still give its error and be discarded by its owner.
bool Cerrar(Zip& z, QString& error) {
    if (zip_close(z.get()) != 0) {
        error = ErrorZip(z.get());
        return false;
    }
    z.release();
    return true;
}

bool EsParteConCampos(const QString& nombre) {
    // Matches "word/document.xml", "word/header1.xml" and "word/footer.xml", but not
    // "word/footnotes.xml" or "word/styles.xml".
    static const QRegularExpression re(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    return re.match(nombre).hasMatch();
}

// A package made of the few parts a blank document needs, as a template.
const char* const kBlanco[][2] = {
    {"[Content_Types].xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
     "<Override PartName=\"/word/document.xml\" "
     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
     "</Types>"},
    {"_rels/.rels",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
     "Target=\"word/document.xml\"/></Relationships>"},
    {"word/document.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p/>"
     "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
     "<w:pgMar w:top=\"1417\" w:right=\"1701\" w:bottom=\"1417\" w:left=\"1701\" w:header=\"708\" "
     "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>"},
};

bool EscribirBlanco(const QString& ruta, QString& error) {
    // ZIP_TRUNCATE ignores what the file holds, which matters because Temporal has already created
    // it empty.
    Zip z = Abrir(ruta, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const auto& parte : kBlanco)
        if (!Anadir(z.get(), parte[0], QByteArray(parte[1]), error)) return false;
    return Cerrar(z, error);
}

// A free name beside destino for writing it before the rename.
QString Temporal(const QString& destino) {
    // Opening creates the file and so reserves the name. It is in destino's own directory, so the
    // later rename stays within one file system.
    QTemporaryFile t(destino + QStringLiteral(".XXXXXX"));
    t.setAutoRemove(false);
    if (!t.open()) return QString();
    const QString nombre = t.fileName();
    t.close();
    return nombre;
}

} // namespace

QString ProblemaDocumento(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists()) return QStringLiteral("no existe el documento %1").arg(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no se puede leer el documento %1").arg(ruta);
    // Tested before the zip check so that an old .doc gets advice on what to do instead of a
    // general zip error. A file shorter than 8 bytes does not match and goes on to the zip check.
    if (f.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return QStringLiteral("%1 es un documento de Word antiguo (.doc): guárdelo como .docx").arg(ruta);
    f.close();
    QString error;
    Zip z = Abrir(ruta, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z) return QStringLiteral("%1 no es un documento .docx (%2)").arg(ruta, error);
    if (zip_name_locate(z.get(), kDocumento, 0) < 0)
        return QStringLiteral("%1 no es un documento .docx (le falta %2)")
            .arg(ruta, QLatin1String(kDocumento));
    return QString();
}

bool RellenarDocumento(const QString& origen, const QString& destino, const QStringList& valores,
                       QString& error, char16_t marca) {
    error = ProblemaDocumento(origen);
    if (!error.isEmpty()) return false;
    // QFile::copy does not overwrite, so an earlier destino has to go first. From here on a
    // failure leaves no destino, whereas a rejected origen returns above without touching it.
    QFile::remove(destino);
    if (!QFile::copy(origen, destino)) {
        error = QStringLiteral("no se puede copiar %1 a %2").arg(origen, destino);
        return false;
    }
    // the copy may carry the template's read-only mode; it is ours to change
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    QString detalle;
    Zip z = Abrir(destino, 0, &detalle);
    bool ok = z != nullptr;
    const zip_int64_t n = ok ? zip_get_num_entries(z.get(), 0) : 0;
    // Entries are replaced, never added or deleted, so the indexes and the count n hold for the
    // whole loop.
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        const char* nombre = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!nombre || !EsParteConCampos(QString::fromUtf8(nombre))) continue;
        QByteArray xml;
        ok = Leer(z.get(), static_cast<zip_uint64_t>(i), xml, detalle);
        if (!ok) break;
        bool cambiado = false;
        bool correcto = false;
        // correcto tells whether the part could be read as XML and cambiado whether it needs
        // writing back. An unchanged part is not replaced and keeps its stored form.
        const QByteArray lleno = RellenarXml(xml, valores, &cambiado, &correcto, marca);
        if (!correcto) {
            detalle = QStringLiteral("%1 no es XML válido").arg(QString::fromUtf8(nombre));
            ok = false;
        } else if (cambiado) {
            ok = Reemplazar(z.get(), static_cast<zip_uint64_t>(i), lleno, detalle);
        }
    }
    if (ok) ok = Cerrar(z, detalle);
    if (!ok) {
        // The archive is dropped before its file is removed, so no pending change is left to
        // write.
        z.reset();
        QFile::remove(destino);
        error = QStringLiteral("no se puede rellenar el documento %1: %2").arg(origen, detalle);
    }
    return ok;
}

bool CrearDocumento(const QString& destino, const QString& plantilla, QString& error) {
    if (!plantilla.isEmpty()) {
        error = ProblemaDocumento(plantilla);
        if (!error.isEmpty()) return false;
    }
    const QString temporal = Temporal(destino);
    if (temporal.isEmpty()) {
        error = QStringLiteral("no se puede escribir en %1").arg(QFileInfo(destino).absolutePath());
        return false;
    }
    QString detalle;
    bool ok = false;
    if (plantilla.isEmpty()) {
        ok = EscribirBlanco(temporal, detalle);
    } else {
        // The reserved file is removed because QFile::copy needs its target to be absent.
        QFile::remove(temporal);
        ok = QFile::copy(plantilla, temporal);
        if (!ok) detalle = QStringLiteral("no se puede copiar %1").arg(plantilla);
    }
    if (ok) {
        // a template's main part declares it a template: the copy becomes a document
        Zip z = Abrir(temporal, 0, &detalle);
        const zip_int64_t i = z ? zip_name_locate(z.get(), "[Content_Types].xml", 0) : -1;
        QByteArray tipos;
        ok = i >= 0 && Leer(z.get(), static_cast<zip_uint64_t>(i), tipos, detalle);
        // The built-in blank also declares the template type, so it is converted here like a real
        // template. A plantilla that is already a document does not contain the type and is left
        // unmodified.
        if (ok && tipos.contains(kTipoPlantilla)) {
            tipos.replace(kTipoPlantilla, kTipoDocumento);
            ok = Reemplazar(z.get(), static_cast<zip_uint64_t>(i), tipos, detalle) && Cerrar(z, detalle);
        }
    }
    if (ok)
        QFile::setPermissions(temporal,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (ok &&
        std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        ok = false;
        detalle = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(temporal);
        error = QStringLiteral("no se puede crear el documento %1: %2").arg(destino, detalle);
    }
    return ok;
}

QByteArray LeerEntrada(const QString& ruta, const QString& entrada) {
    Zip z = Abrir(ruta, ZIP_RDONLY, nullptr);
    if (!z) return {};
    const zip_int64_t i = zip_name_locate(z.get(), entrada.toUtf8().constData(), 0);
    QByteArray out;
    QString error;
    if (i < 0 || !Leer(z.get(), static_cast<zip_uint64_t>(i), out, error)) return {};
    // A null array means failure to the caller, so an entry that exists but is empty is returned
    // as empty and not null.
    if (out.isNull()) out = QByteArray("");
    return out;
}

QStringList Entradas(const QString& ruta) {
    Zip z = Abrir(ruta, ZIP_RDONLY, nullptr);
    QStringList out;
    if (!z) return out;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        out << QString::fromUtf8(zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
    return out;
}

bool EscribirEntrada(const QString& ruta, const QString& entrada, const QByteArray& datos, QString& error) {
    Zip z = Abrir(ruta, 0, &error);
    if (!z) return false;
    const zip_int64_t i = zip_name_locate(z.get(), entrada.toUtf8().constData(), 0);
    if (i < 0) {
        error = QStringLiteral("%1 no tiene %2").arg(ruta, entrada);
        return false;
    }
    // Only an existing entry can be replaced. If Reemplazar fails, Cerrar is not called and the
    // package on disk stays unchanged.
    return Reemplazar(z.get(), static_cast<zip_uint64_t>(i), datos, error) && Cerrar(z, error);
}

} // namespace word
