/*
 * Runs soffice for one queued request at a time. Convertir appends a request to the single queue,
 * a queued call to siguiente starts it in a ProcesoExterno, and acabar checks the output,
 * schedules the next request and calls fin. m_actual and m_proceso describe the running
 * conversion, and m_programado keeps a second start from being scheduled. All of it relies on the
 * application's event loop.
 */
#include "compat/word/conversion.h"

#include "compat/word/procesoexterno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace word {

namespace {

// Read when a process is created, so a change applies to conversions that start later, not to the
// running one.
int g_limite = 60000;

class ColaConversiones : public QObject {
public:
    explicit ColaConversiones(QObject* padre) : QObject(padre) {}

    uint64_t encolar(const QString& fichero, const QString& formato, const QString& carpeta,
                     FinConversion fin) {
        // Numbers start at 1, so the id 0 of an idle m_actual matches no request.
        m_cola.append({++m_ultimo, fichero, formato, carpeta, std::move(fin)});
        programarSiguiente();
        return m_ultimo;
    }

    void cancelar(uint64_t id) {
        m_cola.removeIf([id](const Peticion& p) { return p.id == id; });
        if (m_actual.id == id && m_proceso) {
            // The callback is dropped before the kill: the process still reports its end, and
            // acabar then moves on to the next request without calling anyone.
            m_actual.fin = nullptr;
            m_proceso->matar();
        }
    }

private:
    struct Peticion {
        uint64_t id = 0;
        QString fichero, formato, carpeta;
        FinConversion fin;
    };

    // the next one starts from the event loop, so no answer comes inside the caller
    void programarSiguiente() {
        if (m_proceso || m_programado) return;
        m_programado = true;
        QMetaObject::invokeMethod(
            this, [this] { siguiente(); }, Qt::QueuedConnection);
    }

    void siguiente() {
        // Cleared first, because acabar may be reached below and has to be able to schedule the
        // next request.
        m_programado = false;
        if (m_proceso || m_cola.isEmpty()) return;
        m_actual = m_cola.takeFirst();
        const QString programa = ProgramaLibreOffice();
        if (programa.isEmpty()) {
            acabar(false, QStringLiteral("no se encuentra LibreOffice (soffice)"));
            return;
        }
        const QString perfil = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                               QStringLiteral("/mirvex/libreoffice");
        QDir().mkpath(perfil);
        QDir().mkpath(m_actual.carpeta);
        // UserInstallation takes a URL, so the profile path is converted and its special
        // characters are percent-encoded.
        const QStringList argumentos{QStringLiteral("--headless"),
                                     QStringLiteral("-env:UserInstallation=") +
                                         QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded),
                                     QStringLiteral("--convert-to"),
                                     m_actual.formato,
                                     QStringLiteral("--outdir"),
                                     m_actual.carpeta,
                                     m_actual.fichero};
        m_proceso = new ProcesoExterno(programa, argumentos, QString(), g_limite, this);
        connect(m_proceso, &ProcesoExterno::acabado, this, [this](bool ok, const QString& detalle) {
            // This has to come before acabar: with m_proceso still set, programarSiguiente would
            // return at once and the queue would stop.
            m_proceso = nullptr;
            acabar(ok, detalle);
        });
        m_proceso->iniciar();
    }

    void acabar(bool ok, const QString& detalle) {
        ResultadoConversion r;
        // The expected name drops only the last extension: "a.b.doc" converted to "docx" gives
        // "a.b.docx" in carpeta.
        r.fichero = QDir(m_actual.carpeta)
                        .filePath(QFileInfo(m_actual.fichero).completeBaseName() + QLatin1Char('.') +
                                  m_actual.formato);
        // LibreOffice may exit with 0 having written nothing: the file is the proof
        r.ok = ok && QFileInfo(r.fichero).size() > 0;
        if (!r.ok)
            r.error =
                detalle.isEmpty() ? QStringLiteral("LibreOffice no produjo %1").arg(r.fichero) : detalle;
        // The callback is taken out and m_actual reset before the call, so fin can queue or cancel
        // conversions and find the queue in a consistent state.
        const FinConversion fin = std::move(m_actual.fin);
        m_actual = {};
        programarSiguiente();
        if (fin) fin(r);
    }

    QList<Peticion> m_cola;
    Peticion m_actual;
    QPointer<ProcesoExterno> m_proceso;
    bool m_programado = false;
    uint64_t m_ultimo = 0;
};

ColaConversiones& Cola() {
    // owned by the application, so a running conversion is killed when it ends
    static QPointer<ColaConversiones> cola;
    if (!cola) cola = new ColaConversiones(QCoreApplication::instance());
    return *cola;
}

} // namespace

QString ProgramaLibreOffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

uint64_t Convertir(const QString& fichero, const QString& formato, const QString& carpeta,
                   FinConversion fin) {
    // Paths are made absolute now, since the current directory may change while the request waits.
    return Cola().encolar(QFileInfo(fichero).absoluteFilePath(), formato,
                          QFileInfo(carpeta).absoluteFilePath(), std::move(fin));
}

void CancelarConversion(uint64_t id) {
    Cola().cancelar(id);
}

uint64_t ConvertirADocx(const QString& doc, FinConversion fin) {
    const QFileInfo f(doc);
    return Convertir(f.absoluteFilePath(), QStringLiteral("docx"), f.absolutePath(), std::move(fin));
}

void setLimiteConversion(int ms) {
    g_limite = ms;
}
int LimiteConversion() {
    return g_limite;
}

} // namespace word
