/*
 * Runs a report from template to output. Accion(1) has preparar() load the template, query the
 * data file and build the document, then hands that document to the window, the printer or the PDF
 * writer. The first two are callbacks shared by the whole program, which must be registered before
 * those destinations are used. A failure comes back as false with its text in m_error.
 */
#include "compat/report/controlinforme.h"

#include "compat/dao/dao.h"
#include "compat/report/consultainforme.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

// the resources of a static library are registered by hand, outside any namespace
static void cargarRecursos() {
    // A static's initializer runs once, so the resources are registered on the first call and
    // later calls cost nothing.
    static const bool hecho = [] {
        Q_INIT_RESOURCE(informes);
        return true;
    }();
    (void)hecho;
}

namespace report {

QByteArray PlantillaInterna(const QString& nombre) {
    cargarRecursos();
    // Looked up in capitals: "general.rpt" finds ":/informes/GENERAL.RPT".
    QFile f(QStringLiteral(":/informes/") + nombre.toUpper());
    if (nombre.isEmpty() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool CargarPlantilla(const QString& ruta, PlantillaInforme& plantilla, QString& error, bool* interna) {
    QByteArray bytes;
    QString nombre = ruta;
    QFile f(ruta);
    // Reads 4 MiB at most (4 << 20 is 4194304 bytes). A file that cannot be opened leaves bytes
    // empty, and the built-in template is tried.
    if (f.open(QIODevice::ReadOnly)) bytes = f.read(4 << 20);
    const bool propia = EsPlantilla(bytes);
    if (!propia) {
        // Only the file name counts for a built-in template: "informes/general.rpt" looks for
        // "general.rpt".
        const QString base = QFileInfo(ruta).fileName();
        bytes = PlantillaInterna(base);
        if (bytes.isEmpty()) {
            error = QStringLiteral("%1: no report template").arg(ruta);
            return false;
        }
        qInfo().noquote() << QStringLiteral("report: %1 %2, the built-in template is used")
                                 .arg(ruta, f.exists() ? QStringLiteral("is not a template")
                                                       : QStringLiteral("does not exist"));
        nombre = QStringLiteral("built-in ") + base.toUpper();
    }
    // Set before parsing, so the caller has it even if the template then proves bad; it is not
    // touched when no template was found.
    if (interna) *interna = !propia;
    QString fallo;
    if (!LeerPlantilla(bytes, plantilla, fallo)) {
        error = nombre + QStringLiteral(", ") + fallo;
        return false;
    }
    return true;
}

ControlInforme::Salida& ControlInforme::SalidaVentana() {
    static Salida s;
    return s;
}

ControlInforme::Salida& ControlInforme::SalidaImpresora() {
    static Salida s;
    return s;
}

bool ControlInforme::preparar() {
    PlantillaInforme plantilla;
    bool interna = false;
    if (!CargarPlantilla(m_fichero, plantilla, m_error, &interna)) return false;
    const QString nombre =
        interna ? QStringLiteral("built-in ") + QFileInfo(m_fichero).fileName().toUpper() : m_fichero;
    // value() gives an empty string when index 0 was never set, without adding an entry to the
    // map.
    const QString datos = m_datos.value(0);
    if (datos.isEmpty()) {
        m_error = m_fichero + QStringLiteral(": no data file");
        return false;
    }
    try {
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(datos);
        ConsultaInforme consulta;
        QString fallo;
        // No leading break columns are passed, so the order is the template's alone. A missing
        // source gives no fields and fails here as unknown.
        if (!ConstruirConsulta(plantilla, m_formulas, CamposOrigen(db, plantilla.origen), {}, consulta,
                               fallo)) {
            m_error = nombre + QStringLiteral(", ") + fallo;
            db.Close();
            return false;
        }
        QStringList nombres;
        QList<QVector<trebuc::Variant>> filas = db.ReadRows(consulta.sql, consulta.parametros, &nombres);
        // The rows are already in memory, so the data file is closed before the document is laid
        // out.
        db.Close();
        m_documento = std::make_shared<DocumentoInforme>(plantilla, m_formulas, std::move(filas), nombres);
    } catch (const trebuc::VbError& e) {
        m_error = QStringLiteral("%1: %2").arg(datos, QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool ControlInforme::Accion(int16_t accion) {
    m_error.clear();
    // The old document goes first, so after a failed preparation Documento() is null. Whoever
    // still holds a pointer to it keeps it alive.
    m_documento.reset();
    // Any other action only clears the error and the document, and counts as success.
    if (accion != 1) return true;
    if (!preparar()) return false;
    switch (m_destino) {
    case Ventana:
    case Impresora: {
        const Salida& salida = m_destino == Ventana ? SalidaVentana() : SalidaImpresora();
        // Calling an empty std::function would throw, so an output nobody registered becomes an
        // error message.
        if (!salida) {
            m_error = QStringLiteral("No report output");
            return false;
        }
        // If the output fails, m_documento stays set and Documento() still gives the prepared
        // report.
        return salida(m_documento, m_error);
    }
    case Fichero:
        return m_documento->EscribirPdf(m_pdf, m_error);
    default:
        m_error = QStringLiteral("Unknown report destination %1").arg(m_destino);
        return false;
    }
}

} // namespace report
