/*
 * Turns a printer's text configuration into the bytes sent around and within ticket lines.
 * CargaTabla resets the object and reads a character table and a profile; the sequences stay as
 * text until they are used, when BytesDeItem codes each item. LineaCocinada wraps a translated
 * line in its sequences, while the TakeOneEsc methods consume pending copies of the ticket
 * sequences from the front. ResetPrePost must refill those copies before each ticket, since
 * loading a profile leaves them empty.
 */
#include "printing/clsacentos.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "printing/mascaraticket.h"

#include <algorithm>

namespace {

const QString kFichero = QStringLiteral("IMPRIM.CFG");
const QString kPrefijoTabla = QStringLiteral("#TC#");
constexpr int kLongMaxDefecto = 80;
constexpr int kLongMaxTope = 32767;

bool LeerConfiguracion(const QString& carpeta, QString& texto) {
    QByteArray bytes;
    if (!Utilidades::LeeBytes(BuscarFicheroPrograma(carpeta, kFichero), bytes)) return false;
    texto = trebuc::Cp1252::decode(bytes);
    return true;
}

char Byte(qint64 valor) { return static_cast<char>(std::clamp<qint64>(valor, 0, 255)); }

// The number of the leading digits of an item (after blanks); 0 when there are none.
qint64 NumeroInicial(const QString& item) {
    qint64 n = 0;
    int i = 0;
    while (i < item.size() && item.at(i) == ' ') ++i;
    // The cap at 1000 keeps a long run of digits from overflowing, yet stays above 255 so that
    // Byte still clamps it to 255.
    for (; i < item.size() && item.at(i) >= '0' && item.at(i) <= '9'; ++i)
        n = std::min<qint64>(n * 10 + (item.at(i).unicode() - '0'), 1000);
    return n;
}

// One item of an escape list. Blanks around an item are ignored, so "27, \"AB\"" reads as
// written.
QByteArray BytesDeItem(const QString& bruto, std::optional<int> parametro) {
    const QString item = bruto.trimmed();
    // Without a parameter "##" is not special: it has no leading digits and ends up as a zero
    // byte.
    if (parametro && item == QStringLiteral("##")) return QByteArray(1, Byte(*parametro));
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (item.size() >= 2 && item.startsWith('"') && item.endsWith('"'))
        return trebuc::Cp1252::encode(item.mid(1, item.size() - 2));
    return QByteArray(1, Byte(NumeroInicial(item)));
}

} // namespace

clsAcentos::clsAcentos(const QString& carpeta) : m_carpeta(carpeta) { Reiniciar(); }

void clsAcentos::Reiniciar() {
    // Starting from the identity, characters that a table does not list are sent unchanged.
    for (int i = 0; i < 256; ++i) m_tabla[i] = static_cast<unsigned char>(i);
    m_longMax = kLongMaxDefecto;
    m_preTicket.clear();
    m_preLinea.clear();
    m_postLinea.clear();
    m_postTicket.clear();
    m_pendientePre.clear();
    m_pendientePost.clear();
}

// Splits at the first '=', so the value may hold further ones. valor is written only when the key
// matches, ignoring case and surrounding blanks.
bool clsAcentos::ClaveDePerfil(const QString& linea, const QString& clave, QString& valor) {
    const int igual = static_cast<int>(linea.indexOf('='));
    if (igual < 0) return false;
    if (linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) != 0) return false;
    valor = linea.mid(igual + 1).trimmed();
    return true;
}

QString clsAcentos::SeccionDePerfil(const QString& texto, const QString& nombre) {
    const QString cabecera = '[' + nombre + ']';
    const qsizetype en = texto.indexOf(cabecera, 0, Qt::CaseInsensitive);
    if (en < 0) return QString();
    const qsizetype finCabecera = texto.indexOf(QStringLiteral("\r\n"), en + cabecera.size());
    if (finCabecera < 0) return QString();
    const qsizetype desde = finCabecera + 2;
    const qsizetype hasta = texto.indexOf(QStringLiteral("\r\n["), desde);
    // A length of -1 makes mid take everything left, for the last section of the file.
    return texto.mid(desde, hasta < 0 ? -1 : hasta - desde);
}

// The table and the profile are independent: a profile without keys gives False, but the table
// entries already read stay in force.
bool clsAcentos::CargaTabla(const QString& tpo, const QString& Nom) {
    Reiniciar();
    QString texto;
    if (!LeerConfiguracion(m_carpeta, texto)) return false;

    const QString tabla = SeccionDePerfil(texto, kPrefijoTabla + Nom);
    for (const QString& linea : tabla.split(QStringLiteral("\r\n"))) {
        for (const QString& bruta : linea.split(',')) {
            const QString e = bruta.trimmed();
            // An entry has exactly five characters. "á:160" stores 160 at position 225, the code
            // of á in Windows-1252; items of another shape are skipped.
            if (e.size() != 5 || e.at(1) != ':') continue;
            int valor = 0;
            bool cifras = true;
            for (int i = 2; i < 5; ++i) {
                cifras = cifras && e.at(i) >= '0' && e.at(i) <= '9';
                valor = valor * 10 + (e.at(i).unicode() - '0');
            }
            const int codigo = trebuc::Cp1252::fromUnicode(e.at(0));
            // Values above 255 and characters outside the code page leave the table as it was.
            if (cifras && valor <= 255 && codigo >= 0) m_tabla[codigo] = static_cast<unsigned char>(valor);
        }
    }

    bool encontrado = false;
    const QString perfil = SeccionDePerfil(texto, tpo);
    for (const QString& linea : perfil.split(QStringLiteral("\r\n"))) {
        QString valor;
        if (ClaveDePerfil(linea, QStringLiteral("LongMax"), valor)) {
            const double n = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(valor));
            // Clamped while still a double, because converting an out-of-range double to int is
            // undefined.
            m_longMax = static_cast<int>(std::clamp(n, 0.0, double(kLongMaxTope)));
        } else if (ClaveDePerfil(linea, QStringLiteral("PreTicket"), valor)) {
            m_preTicket = valor;
        } else if (ClaveDePerfil(linea, QStringLiteral("PreLinea"), valor)) {
            m_preLinea = valor;
        } else if (ClaveDePerfil(linea, QStringLiteral("PostTicket"), valor)) {
            m_postTicket = valor;
        } else if (ClaveDePerfil(linea, QStringLiteral("PostLinea"), valor)) {
            m_postLinea = valor;
        } else {
            // Skips the line below, so unknown keys do not count as a found profile.
            continue;
        }
        encontrado = true;
    }
    return encontrado;
}

bool clsAcentos::EstaParametrizado() const { return m_postLinea.contains('#'); }

// Works on a copy that CortaHasta shortens item by item. An empty item between two commas has no
// digits and gives a zero byte.
QByteArray clsAcentos::SecuenciaEscape(const QString& lista, std::optional<int> parametro) {
    QByteArray out;
    QString resto = lista;
    while (!resto.isEmpty()) {
        out += BytesDeItem(Utilidades::CortaHasta(resto, QStringLiteral(",")), parametro);
    }
    return out;
}

QByteArray clsAcentos::TomarTramoEscape(QString& lista) {
    QByteArray tramo;
    while (!lista.isEmpty()) {
        const QString item = Utilidades::CortaHasta(lista, QStringLiteral(","));
        const QByteArray bytes = BytesDeItem(item, std::nullopt);
        tramo += bytes;
        // The whole item must be a CR: 27,64,13,10 yields 27 64 13 first and 10 on the next call,
        // while a CR inside a longer quoted text does not end the chunk.
        if (bytes == "\r") break;
    }
    return tramo;
}

QByteArray clsAcentos::TraducirLinea(const QByteArray& linea) const {
    QByteArray out(linea.size(), Qt::Uninitialized);
    // The cast to unsigned char matters because accented bytes are negative where char is signed,
    // and would index before the table.
    for (qsizetype i = 0; i < linea.size(); ++i)
        out[i] = static_cast<char>(m_tabla[static_cast<unsigned char>(linea.at(i))]);
    return out;
}

QByteArray clsAcentos::LineaCocinada(const QByteArray& lin, std::optional<int> uSalto) const {
    // Translation is byte for byte, so the cut counts the line's own characters; the control bytes
    // on either side are not counted.
    return SecuenciaEscape(m_preLinea, std::nullopt) + TraducirLinea(lin).left(m_longMax) +
           SecuenciaEscape(m_postLinea, uSalto);
}

void clsAcentos::ResetPrePost() {
    // Copies are consumed, so the profile's own sequences remain for the next ticket.
    m_pendientePre = m_preTicket;
    m_pendientePost = m_postTicket;
}

QByteArray clsAcentos::TakeOneEscPre(bool& fin) {
    const QByteArray tramo = TomarTramoEscape(m_pendientePre);
    // Becomes true on the call after the last chunk, not together with it; FinPre can tell
    // beforehand that nothing is left.
    fin = tramo.isEmpty();
    return tramo;
}

QByteArray clsAcentos::TakeOneEscPost(bool& fin) {
    const QByteArray tramo = TomarTramoEscape(m_pendientePost);
    fin = tramo.isEmpty();
    return tramo;
}

bool clsAcentos::FinPre() const { return m_pendientePre.isEmpty(); }

void ListaTiposImpresora(QStringList& tipos, const QString& carpeta) {
    tipos.clear();
    QString texto;
    if (LeerConfiguracion(carpeta, texto)) {
        for (const QString& bruta : texto.split(QStringLiteral("\r\n"))) {
            const QString linea = bruta.trimmed();
            // A name needs at least one character, so "[]" is passed over.
            if (linea.size() < 3 || !linea.startsWith('[') || !linea.endsWith(']')) continue;
            const QString nombre = linea.mid(1, linea.size() - 2);
            if (!nombre.startsWith(kPrefijoTabla, Qt::CaseInsensitive)) tipos << nombre;
        }
    }
    if (tipos.isEmpty()) tipos << QStringLiteral("Genérica");
}
