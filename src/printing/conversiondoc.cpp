/*
 * Runs one document conversion at a time and announces its end with Terminada; m_id identifies the
 * pending one and is 0 when idle.
 */
#include "printing/conversiondoc.h"

#include "compat/word/conversion.h"
#include "printing/formatosimpresion.h"

#include <QFileInfo>
#include <QPointer>

ConversionDoc::ConversionDoc(QObject* parent) : QObject(parent) {}

ConversionDoc::~ConversionDoc() {
    if (m_id) word::CancelarConversion(m_id);
}

QString ConversionDoc::Programa() {
    return word::ProgramaLibreOffice();
}

bool ConversionDoc::Iniciar(const QString& doc) {
    if (m_id || Programa().isEmpty()) return false;
    const QString docx = FormatosImpresion::RutaDocx(QFileInfo(doc).absoluteFilePath());
    QPointer<ConversionDoc> vivo(this);
    m_id = word::ConvertirADocx(doc, [vivo, docx](const word::ResultadoConversion& r) {
        if (!vivo) return;
        // Cleared before the signal so that a slot may call Iniciar again at once.
        vivo->m_id = 0;
        Q_EMIT vivo->Terminada(docx, r.ok && QFileInfo(docx).isFile());
    });
    return true;
}
