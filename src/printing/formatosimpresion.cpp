/*
 * Small stateless functions that turn names, paths and edit-box texts into the values the mask
 * screens need, plus the Word mask's bytes. Masks are recognised by suffix alone; their content is
 * not looked at. Texts put to the operator come from the catalogue or from fixed strings, and the
 * only program state read is the configured decimals.
 */
#include "printing/formatosimpresion.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "printing/mascaraticket.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <QDir>
#include <QFileInfo>

namespace FormatosImpresion {

bool EsNombreMascara(const QString& nombre) {
    return nombre.endsWith(QStringLiteral(".MSK"), Qt::CaseInsensitive);
}

QStringList ListaMascaras(const QString& carpeta) {
    QStringList out;
    const QStringList todos =
        QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : todos)
        if (EsNombreMascara(f)) out << f;
    return out;
}

QString RutaSeleccionada(const QString& carpeta, const QString& nombre) {
    return Utilidades::UneRuta(carpeta, nombre);
}

QString RutaNuevaMascara(const QString& carpeta, const QString& nombre) {
    return Utilidades::UneRuta(carpeta, nombre + QStringLiteral(".MSK"));
}

QString PreguntaBorrar(const QString& nombre) {
    return Literal::ObtenerTexto(151) + QStringLiteral(" '") + nombre + QStringLiteral("' ") +
           Literal::ObtenerTexto(152);
}

// With "a.b" and the caret at 2 the dot is at 1, so the result is "ab" with the caret at 1; a
// caret at or before the dot stays put.
NombreEditado QuitarPunto(const QString& texto, int cursor) {
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    if (punto < 0) return {texto, cursor};
    QString t = texto;
    t.remove(punto, 1);
    return {t, cursor > punto ? cursor - 1 : cursor};
}

// The digit test takes only ASCII digits. "07" passes as 7, while "0" and "00" get through the
// loop and fail the last test.
bool CopiasValidas(const QString& cops) {
    if (cops.isEmpty() || cops.size() > 2) return false;
    for (const QChar c : cops)
        if (c < u'0' || c > u'9') return false;
    return cops.toInt() >= 1;
}

bool DocumentoValido(const QString& ruta) {
    // Encoding and decoding again must give back the same path; a character outside Windows-1252
    // does not survive the trip.
    return !ruta.isEmpty() && !ruta.contains(QLatin1Char('>')) &&
           trebuc::Cp1252::decode(trebuc::Cp1252::encode(ruta)) == ruta;
}

bool EsDocumentoAntiguo(const QString& ruta) {
    return QFileInfo(ruta).suffix().compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0;
}

QString RutaDocx(const QString& doc) {
    const QFileInfo f(doc);
    // Only the last suffix is replaced: "a.b.doc" becomes "a.b.docx".
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(".docx"));
}

QString TextoDocumentoNoValido() {
    return QString::fromUtf8(
        "El nombre del documento no puede contener \">\" ni caracteres que un formato no admite");
}

QString TextoSinLibreOffice() {
    return QString::fromUtf8("No se puede convertir el documento: LibreOffice no está instalado");
}

QString TextoConversionFallida() {
    return QString::fromUtf8("No se pudo convertir el documento a .docx");
}

QByteArray TextoMascaraWord(int copias, const QString& codigos, const QString& pesos, const QString& fechas,
                            const QString& horas, const QString& documento,
                            const ServiciosMascara& servicios) {
    QByteArray txt = ComponerCabeceraMascara(copias, codigos, pesos, fechas, horas, servicios);
    // An all-default header is empty, and then the document tag is the first line.
    if (!txt.isEmpty()) txt += "\r\n";
    return txt + "<WORD=" + trebuc::Cp1252::encode(documento) + ">";
}

ServiciosMascara ServiciosMascaraActuales() {
    ServiciosMascara s;
    const ConfigGeneral& g = General();
    s.DecimalesPeso = g.DecimalesPeso;
    s.DecimalesPrecio = g.DecimalesPrecio;
    s.DecimalesImporte = g.DecimalesImporte;
    return s;
}

} // namespace FormatosImpresion
