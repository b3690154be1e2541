#include "printing/wordmerge.h"

#include "compat/word/conversion.h"
#include "compat/word/envioimpresion.h"
#include "compat/word/paquetedocx.h"
#include "compat/word/rellenoxml.h"
#include "printing/mascaraticket.h"
#include "startup/programa.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

WordMerge::WordMerge() = default;

WordMerge::~WordMerge() {
    if (m_conversion) word::CancelarConversion(m_conversion);
}

QString WordMerge::RutaDocumento(const QString& ruta) {
    if (ruta.isEmpty() || QFileInfo(ruta).isAbsolute()) return ruta;
    return QDir(CarpetaPrograma()).filePath(ruta);
}

void WordMerge::fallo(const QString& error) {
    m_error = error;
    qWarning("Mirvex: ticket de Word: %s", qUtf8Printable(error));
}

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
    m_copia.clear();
    m_carpeta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mirvex-word-XXXXXX"));
    if (!m_carpeta->isValid()) {
        fallo(QStringLiteral("no se puede crear una carpeta temporal para %1").arg(NomDoc));
        return false;
    }
    QStringList valores(word::kCodigosCampo);
    for (const CampoWord& c : tagdat.campos) {
        bool ok = false;
        const int codigo = c.codigo.toInt(&ok);
        if (ok && codigo >= 0 && codigo < word::kCodigosCampo) valores[codigo] = c.valor;
    }
    const QString copia = m_carpeta->filePath(QStringLiteral("ticket.docx"));
    QString error;
    if (!word::RellenarDocumento(RutaDocumento(NomDoc), copia, valores, error)) {
        fallo(error);
        return false;
    }
    m_copia = copia;
    m_error.clear();
    return true;
}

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
