#include "printing/ficheroexportacion.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appends bytes to the file and makes them durable; on any failure the file is cut back to
// its old length so that a retry does not leave half a line in front of the whole one.
// Unbuffered, so a failed write is seen here and not at some later flush; never blocking, so
// a pipe without a reader in place of the file is a failure, not a hung screen.
bool AnexarBytes(const QString& fichero, const QByteArray& bytes) {
    if (fichero.isEmpty()) return false;
    const int fd = ::open(QFile::encodeName(fichero).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const char* p = bytes.constData();
    qint64 resto = bytes.size();
    bool ok = true;
    while (ok && resto > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(resto));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
        } else {
            p += n;
            resto -= n;
        }
    }
    // A device that cannot be synced (EINVAL) has nothing to keep.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
    if (!ok && regular) {
        while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
        }
    }
    // Once synced the bytes are kept; a late close error must not make them count as unwritten
    // (they would be written twice).
    ::close(fd);
    return ok;
}

} // namespace

QString FicheroExportacion::NombrePendientes() { return QStringLiteral("ExportacionPendiente.TXT"); }

FicheroExportacion::FicheroExportacion(const QString& pendientes) : m_pendientes(pendientes) {}

QString FicheroExportacion::rutaPendientes() const {
    return m_pendientes.isEmpty() ? RutaPrograma(NombrePendientes()) : m_pendientes;
}

bool FicheroExportacion::leerPendientes(QByteArray& bytes) const {
    bytes.clear();
    const QFileInfo info(rutaPendientes());
    if (!info.exists() && !info.isSymLink()) return true;
    return info.isFile() && Utilidades::LeeBytes(rutaPendientes(), bytes);
}

QByteArray FicheroExportacion::Pendientes() const {
    QByteArray enFichero;
    leerPendientes(enFichero);
    return enFichero + m_enMemoria;
}

bool FicheroExportacion::Anexar(const QString& fichero, const QString& linea) {
    const QByteArray nueva = trebuc::Cp1252::encode(linea) + "\r\n";
    QByteArray enFichero;
    if (!leerPendientes(enFichero)) {
        // Earlier lines are there but out of reach: writing this one now would break the order.
        m_enMemoria += nueva;
        return false;
    }
    const QByteArray todo = enFichero + m_enMemoria + nueva;
    if (AnexarBytes(fichero, todo)) {
        if (!enFichero.isEmpty() || QFileInfo::exists(rutaPendientes())) QFile::remove(rutaPendientes());
        m_enMemoria.clear();
        return true;
    }
    if (Utilidades::EscribeBytes(rutaPendientes(), todo))
        m_enMemoria.clear();
    else
        m_enMemoria += nueva;
    return false;
}

bool AnexarLineaExportacion(const QString& fichero, const QString& linea) {
    return AnexarBytes(fichero, trebuc::Cp1252::encode(linea) + "\r\n");
}

FicheroExportacion& ExportacionPrograma() {
    static FicheroExportacion exportacion;
    return exportacion;
}

bool ExportarPesada(const DatosExportacion& pesada, bool silencioso) {
    const ConfigGeneral& g = General();
    if (!g.FicheroTexto || g.NombreTexto.isEmpty()) return true;
    if (ExportacionPrograma().Anexar(g.NombreTexto, LineaExportacion(pesada, g.MascaraTexto))) return true;
    if (!silencioso)
        MensajeModal(Literal::ObtenerTexto(33), trebuc::Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar));
    return false;
}
