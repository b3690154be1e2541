/*
 * Fills a copy of a .docx in a temporary folder and works on that copy until it is converted to
 * PDF, printed or saved elsewhere. ConstruirDocumento comes first: it sets m_copia, and while that
 * is empty the merge, block and save methods return false. Block edits go through cuerpo, which
 * rewrites the main XML part inside the copy, and pasting then runs the "@" merge over the whole
 * copy. Conversions answer later through callbacks that check m_vida before they touch the object.
 * Failures pass through fallo, so a false result normally has its text in m_error.
 */
#include "printing/wordmerge.h"

#include "compat/word/bloquesxml.h"
#include "compat/word/conversion.h"
#include "compat/word/envioimpresion.h"
#include "compat/word/paquetedocx.h"
#include "compat/word/rellenoxml.h"
#include "printing/mascaraticket.h"
#include "startup/programa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Like the word processor's clipboard: one block for the whole program, so a block cut from
// one document can be pasted into another.
QByteArray& portapapeles() {
    static QByteArray bloque;
    return bloque;
}

// Turns the field list into a table indexed by code: a field with code "07" lands at index 7.
// Codes that are no number or lie outside the table are dropped, a repeated code keeps its last
// value, and codes without a field stay as null strings.
QStringList valoresDe(const ListaCamposWord& tagdat) {
    QStringList valores(word::kCodigosCampo);
    for (const CampoWord& c : tagdat.campos) {
        bool ok = false;
        const int codigo = c.codigo.toInt(&ok);
        if (ok && codigo >= 0 && codigo < word::kCodigosCampo) valores[codigo] = c.valor;
    }
    return valores;
}

} // namespace

// Defined here and not in the header, like the destructor, because unique_ptr needs the complete
// QTemporaryDir, which the header only declares.
WordMerge::WordMerge() = default;

// A nonzero m_conversion means a conversion is still running. This body runs before the members
// are destroyed, so the conversion is cancelled before m_carpeta deletes the folder it works in.
WordMerge::~WordMerge() {
    if (m_conversion) word::CancelarConversion(m_conversion);
}

// An empty path stays empty, which NuevoDocumento relies on to tell that no template was given.
QString WordMerge::RutaDocumento(const QString& ruta) {
    if (ruta.isEmpty() || QFileInfo(ruta).isAbsolute()) return ruta;
    return QDir(CarpetaPrograma()).filePath(ruta);
}

void WordMerge::fallo(const QString& error) {
    m_error = error;
    qWarning("Mirvex: ticket de Word: %s", qUtf8Printable(error));
}

// Only an empty plantilla starts the search for the default template; a given one is passed on
// even if it is missing, so the failure is reported instead of hidden by a fallback. The open
// copy, if any, is not touched.
bool WordMerge::NuevoDocumento(const QString& NomDoc, const QString& plantilla) {
    QString origen = RutaDocumento(plantilla);
    if (origen.isEmpty()) {
        origen = BuscarFicheroPrograma(CarpetaPrograma(), QStringLiteral("BaseFmt.dotx"));
        // without the program's template a blank document of our own does
        if (!QFileInfo::exists(origen)) origen.clear();
    }
    QString error;
    if (!word::CrearDocumento(RutaDocumento(NomDoc), origen, error)) {
        fallo(error);
        return false;
    }
    m_error.clear();
    return true;
}

bool WordMerge::ConstruirDocumento(const QString& NomDoc, const ListaCamposWord& tagdat) {
    // Cleared before anything can fail, so that after a failure no document counts as open.
    m_copia.clear();
    // Replacing the pointer destroys the previous folder object, which deletes the previous ticket
    // with it.
    m_carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mirvex-word-XXXXXX"));
    if (!m_carpeta->isValid()) {
        fallo(QStringLiteral("no se puede crear una carpeta temporal para %1").arg(NomDoc));
        return false;
    }
    const QStringList valores = valoresDe(tagdat);
    const QString copia = m_carpeta->filePath(QStringLiteral("ticket.docx"));
    QString error;
    if (!word::RellenarDocumento(RutaDocumento(NomDoc), copia, valores, error)) {
        fallo(error);
        return false;
    }
    m_copia = copia;
    // A position cut from the previous document means nothing in this one, so pasting starts again
    // at the beginning.
    m_insercion = 0;
    m_error.clear();
    return true;
}

void WordMerge::GuardarPdf(const QString& fichero, std::function<void(bool ok)> fin) {
    // The object holds the strong reference, so this weak one expires with it; the answer must
    // check it before using any member.
    const std::weak_ptr<int> vida = m_vida;
    m_conversion = word::Convertir(
        m_copia, QStringLiteral("pdf"), QFileInfo(m_copia).absolutePath(),
        [this, vida, fichero, fin](const word::ResultadoConversion& r) {
            if (vida.expired()) return;
            // The conversion is over, so the destructor must no longer cancel it.
            m_conversion = 0;
            QString error = r.ok ? QString() : QStringLiteral("no se puede convertir %1 a PDF: %2").arg(m_copia, r.error);
            // QFile::copy does not overwrite, so an existing fichero makes the answer false.
            if (r.ok && !QFile::copy(r.fichero, fichero))
                error = QStringLiteral("no se puede escribir %1").arg(fichero);
            if (!error.isEmpty()) fallo(error);
            fin(error.isEmpty());
        });
}

bool WordMerge::MezclarConDocumento(const ListaCamposWord& tagdat) {
    if (m_copia.isEmpty()) return false;
    const QString mezcla = m_copia + QStringLiteral(".mezcla");
    QString error;
    // The fill writes to a second file in the same folder, and only a complete one is renamed over
    // m_copia; a failed fill leaves the open copy as it was. The last argument selects "@" as the
    // token mark.
    if (!word::RellenarDocumento(m_copia, mezcla, valoresDe(tagdat), error, u'@') ||
        std::rename(QFile::encodeName(mezcla).constData(), QFile::encodeName(m_copia).constData()) != 0) {
        QFile::remove(mezcla);
        fallo(error.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : error);
        return false;
    }
    return true;
}

// Reads the document's main part, lets editar change it in memory and writes it back. When the
// part cannot be read or editar returns false, nothing is written and que opens the error text.
bool WordMerge::cuerpo(const std::function<bool(QByteArray&)>& editar, const QString& que) {
    if (m_copia.isEmpty()) return false;
    const QString parte = QStringLiteral("word/document.xml");
    QByteArray xml = word::LeerEntrada(m_copia, parte);
    QString error;
    if (xml.isNull() || !editar(xml)) {
        fallo(QStringLiteral("%1: %2").arg(que, m_copia));
        return false;
    }
    if (!word::EscribirEntrada(m_copia, parte, xml, error)) {
        fallo(error);
        return false;
    }
    return true;
}

bool WordMerge::CortarBloqueDocumento(const QString& desde, const QString& hasta) {
    QByteArray bloque;
    int posicion = 0;
    if (!cuerpo([&](QByteArray& xml) { return word::CortarBloqueXml(xml, desde, hasta, bloque, posicion); },
                QStringLiteral("no se encuentra el bloque @@%1 ... @@%2").arg(desde, hasta)))
        return false;
    // The clipboard and the insertion point change only after the shortened document is written,
    // so a failed cut keeps the earlier block.
    portapapeles() = bloque;
    m_insercion = posicion;
    return true;
}

bool WordMerge::PegarBloqueDocumento(const ListaCamposWord& tagdat) {
    // The clipboard is not emptied, so one block can be pasted repeatedly, each time with other
    // values, because its "@" tokens are filled right after the paste. If that fill fails, the
    // pasted block stays in the copy.
    const QByteArray bloque = portapapeles();
    return cuerpo([&](QByteArray& xml) { return word::PegarBloqueXml(xml, m_insercion, bloque); },
                  QStringLiteral("no se puede pegar el bloque")) &&
           MezclarConDocumento(tagdat);
}

bool WordMerge::GuardarDocumentoEn(const QString& path, const QString& Nom) {
    if (m_copia.isEmpty()) return false;
    QString nombre = Nom;
    if (!nombre.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive)) nombre += QStringLiteral(".docx");
    const QString destino = QDir(RutaDocumento(path)).filePath(nombre);
    // through a temporary file and a rename: a failure never leaves half a document
    const QString temporal = destino + QStringLiteral(".guardando");
    // A leftover from an interrupted save would make QFile::copy fail, as it does not overwrite.
    QFile::remove(temporal);
    if (!QFile::copy(m_copia, temporal) ||
        std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(temporal);
        fallo(QStringLiteral("no se puede guardar el documento en %1").arg(destino));
        return false;
    }
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The folder is remembered as the caller gave it, not resolved, while the name includes the
    // added extension.
    m_carpetaGuardado = path;
    m_nombreGuardado = nombre;
    return true;
}

bool WordMerge::WordDisponible() { return !word::ProgramaLibreOffice().isEmpty(); }

// Two stages follow each other: the conversion's answer starts the sending, and the sending's
// answer ends in fin. The object may go away during either, so each answer checks vida.
void WordMerge::ImprimirDocumento(int ncop, const QString& impre, std::function<void(bool ok)> fin) {
    const std::weak_ptr<int> vida = m_vida;
    // a late answer finds this object gone and reaches nobody
    const auto acabar = [this, vida, fin](bool ok, const QString& error) {
        if (vida.expired()) return;
        if (!ok) fallo(error);
        fin(ok);
    };
    m_conversion = word::Convertir(
        m_copia, QStringLiteral("pdf"), QFileInfo(m_copia).absolutePath(),
        [this, vida, acabar, ncop, impre](const word::ResultadoConversion& r) {
            if (vida.expired()) return;
            // From here the destructor has nothing to cancel: a request already being sent goes
            // on, and only its answer is dropped.
            m_conversion = 0;
            if (!r.ok) {
                acabar(false, QStringLiteral("no se puede convertir %1 a PDF: %2").arg(m_copia, r.error));
                return;
            }
            word::Enviar(impre, ncop, r.fichero, [acabar, impre](bool ok, const QString& error) {
                acabar(ok, ok ? QString()
                              : QStringLiteral("la impresora %1 no aceptó el ticket: %2").arg(impre, error));
            });
        });
}
