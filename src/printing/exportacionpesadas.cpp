#include "printing/exportacionpesadas.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/buffpes.h"
#include "printing/datosexportacion.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kTextoEscritura = 33, kTextoRuta = 264;
}

EscritorFicheroExportacion::~EscritorFicheroExportacion() {
    Cerrar();
}

bool EscritorFicheroExportacion::Abrir(const QString& fichero) {
    Cerrar();
    if (fichero.isEmpty()) return false;
    // never blocking, so a pipe without a reader in place of the file fails instead of hanging
    const QByteArray ruta = QFile::encodeName(fichero);
    constexpr int kModo = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    // the file there before is opened as it is; only one made here may be taken back
    m_fd = ::open(ruta.constData(), kModo);
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(ruta.constData(), kModo | O_CREAT | O_EXCL, 0666);
        if (m_fd >= 0) m_creado = fichero;
        else if (errno == EEXIST) m_fd = ::open(ruta.constData(), kModo);
    }
    return m_fd >= 0;
}

void EscritorFicheroExportacion::Descartar() {
    if (m_fd >= 0 && !m_creado.isEmpty()) {
        // still the same empty file under its name: nobody appended to it meanwhile
        struct stat propio {};
        struct stat nombre {};
        const QByteArray ruta = QFile::encodeName(m_creado);
        if (::fstat(m_fd, &propio) == 0 && S_ISREG(propio.st_mode) && propio.st_size == 0 &&
            ::stat(ruta.constData(), &nombre) == 0 && nombre.st_dev == propio.st_dev &&
            nombre.st_ino == propio.st_ino)
            ::unlink(ruta.constData());
    }
    Cerrar();
}

bool EscritorFicheroExportacion::Escribir(const QByteArray& bytes) {
    if (m_fd < 0) return false;
    // the length is read before every line: the automatic export may append between two of them
    struct stat st {};
    const bool regular = ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    const char* p = bytes.constData();
    qint64 resto = bytes.size();
    while (resto > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(resto));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // no part of a line stays behind
            if (regular) {
                while (::ftruncate(m_fd, st.st_size) != 0 && errno == EINTR) {
                }
            }
            return false;
        }
        p += n;
        resto -= n;
    }
    return true;
}

bool EscritorFicheroExportacion::Cerrar() {
    if (m_fd < 0) return true;
    // a device that cannot be synced (EINVAL) has nothing to keep
    const bool ok = ::fsync(m_fd) == 0 || errno == EINVAL;
    ::close(m_fd);
    m_fd = -1;
    m_creado.clear();
    return ok;
}

ExportacionPesadas::ExportacionPesadas(const dao::Recordset& rs, const QList<qint64>& bm,
                                       std::unique_ptr<EscritorExportacion> escritor, QObject* parent)
    : QObject(parent), m_clon(rs.Clone()), m_bm(bm), m_escritor(std::move(escritor)) {
    if (!m_escritor) m_escritor = std::make_unique<EscritorFicheroExportacion>();
    // without a selection the ticks count the records before anything else
    if (!m_bm.isEmpty()) {
        m_total = static_cast<int32_t>(m_bm.size());
        m_contado = true;
    }
    m_temporizador.setInterval(kIntervaloMs);
    connect(&m_temporizador, &QTimer::timeout, this, [this] { Paso(); });
}

ExportacionPesadas::~ExportacionPesadas() {
    m_temporizador.stop();
    cerrarFichero();
    m_clon.Close();
}

QString ExportacionPesadas::TextoTotal() const {
    QString texto = Literal::ObtenerTexto(3, QStringLiteral("ExporPes"));
    Utilidades::Reemplaza(QStringLiteral("#"), Utilidades::LargoATexto(m_total), texto);
    return texto;
}

void ExportacionPesadas::Activar() {
    m_temporizador.start();
}

void ExportacionPesadas::Haz() {
    if (m_fase == Parada) m_fase = Pedida;
}

void ExportacionPesadas::Cancelar() {
    m_temporizador.stop();
    cerrarFichero();
    if (m_fase != Terminada) m_fase = Parada;
}

void ExportacionPesadas::cerrarFichero() {
    if (!m_abierto) return;
    m_abierto = false;
    m_escritor->Cerrar();
}

void ExportacionPesadas::descartarFichero() {
    if (!m_abierto) return;
    m_abierto = false;
    m_escritor->Descartar();
}

void ExportacionPesadas::fallo(const QString& texto) {
    // idle and closed before the message: ticks that run while it shows find nothing to do
    descartarFichero();
    m_fase = Parada;
    MensajeModal(texto, trebuc::Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar));
}

bool ExportacionPesadas::escribirSiguiente(bool& quedan) {
    quedan = m_bm.isEmpty() ? !m_clon.Eof() : m_hechas < m_bm.size();
    if (!quedan) return true;
    QByteArray linea;
    try {
        if (!m_bm.isEmpty()) m_clon.setBookmark(m_bm.at(m_hechas));
        BuffPes pesada;
        pesada.Pesada2Bff(m_clon);
        linea = trebuc::Cp1252::encode(LineaExportacion(pesada)) + "\r\n";
    } catch (const trebuc::VbError& e) {
        descartarFichero();
        m_fase = Parada;
        MostrarErrorBaseDatos(e);
        return false;
    }
    if (!m_escritor->Escribir(linea)) {
        fallo(Literal::ObtenerTexto(kTextoEscritura));
        return false;
    }
    ++m_hechas;
    // the clone stays on a record not written, so a new start goes on from it
    if (m_bm.isEmpty()) m_clon.MoveNext();
    return true;
}

bool ExportacionPesadas::contar(const QElapsedTimer& reloj, int maxFilas) {
    // a dynaset counts only the records read so far; a clone has no current record yet
    try {
        if (!m_contando) {
            m_contando = true;
            m_clon.MoveFirst();
        }
        for (int filas = 0; !m_clon.Eof(); ++filas) {
            if ((maxFilas > 0 && filas >= maxFilas) || reloj.elapsed() >= kPasoMs) return false;
            m_clon.MoveNext();
        }
        m_total = m_clon.RecordCount();
        if (m_total > 0) m_clon.MoveFirst();
    } catch (const trebuc::VbError&) {
        m_total = 0; // no records
    }
    m_contando = false;
    m_contado = true;
    Q_EMIT contado(m_total);
    return true;
}

void ExportacionPesadas::Paso(int maxLineas) {
    if (m_enPaso) return;
    m_enPaso = true;
    QElapsedTimer reloj;
    reloj.start();
    if (!m_contado) {
        const bool listo = contar(reloj, maxLineas);
        m_pasoMasLargo = std::max(m_pasoMasLargo, reloj.elapsed());
        // what time the tick has left goes to the export
        if (!listo || reloj.elapsed() >= kPasoMs) {
            m_enPaso = false;
            return;
        }
    }
    switch (m_fase) {
    case Parada:
        break;
    case Pedida:
        if (m_escritor->Abrir(General().NombreTexto)) {
            m_abierto = true;
            m_fase = Escribiendo;
            Q_EMIT progreso(m_hechas);
        } else {
            QString texto = Literal::ObtenerTexto(kTextoRuta);
            Utilidades::Reemplaza(QStringLiteral("@"), General().NombreTexto, texto);
            fallo(texto);
        }
        break;
    case Escribiendo: {
        int lineas = 0;
        bool quedan = true;
        do {
            if (!escribirSiguiente(quedan)) break;
            if (!quedan) {
                m_fase = Cerrando;
                break;
            }
            ++lineas;
        } while ((maxLineas <= 0 || lineas < maxLineas) && reloj.elapsed() < kPasoMs);
        m_pasoMasLargo = std::max(m_pasoMasLargo, reloj.elapsed());
        Q_EMIT progreso(m_hechas);
        break;
    }
    case Cerrando:
        m_abierto = false;
        if (m_escritor->Cerrar()) {
            m_fase = Terminada;
        } else {
            // every weighing counts as written: a new start only closes again
            fallo(Literal::ObtenerTexto(kTextoEscritura));
        }
        break;
    case Terminada:
        m_temporizador.stop();
        m_enPaso = false;
        Q_EMIT terminada();
        return;
    }
    m_enPaso = false;
}
