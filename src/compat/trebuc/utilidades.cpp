#include "compat/trebuc/utilidades.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cmath>

namespace Utilidades {

QString CortaHasta(QString& source, const QString& separator) {
    const int at = separator.isEmpty() ? -1 : source.indexOf(separator);
    if (at < 0) {
        QString all = source;
        source.clear();
        return all;
    }
    QString head = source.left(at);
    source.remove(0, at + separator.size());
    return head;
}

void AgregaElemento(Variant& list, const Variant& value) {
    if (!list.isArray()) list = Variant(trebuc::VariantList{});
    list.list().append(value);
}

void AgregaLista(QString& list, const QString& separator, const QString& item) {
    if (!list.isEmpty()) list += separator;
    list += item;
}

void Reemplaza(const QString& find, const QString& replacement, QString& target) {
    if (!find.isEmpty()) target.replace(find, replacement);
}

QString BoolATexto(bool value) { return value ? QStringLiteral("Si") : QStringLiteral("No"); }

bool TextoABool(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QChar c = t.at(0).toUpper();
    if (c == 'S' || c == 'T' || c == 'Y' || c == 'V') return true;
    return t == "-1" || t == "1";
}

QString EnteroATexto(int16_t n) { return QString::number(n); }
QString LargoATexto(int32_t n) { return QString::number(n); }

QString CerosIzquierda(qint64 value, int digits) {
    const QString t = QString::number(std::llabs(value)).rightJustified(digits, '0');
    return value < 0 ? "-" + t : t;
}

QString HexaDosCifras(int byte) { return QString::number(byte & 0xFF, 16).toUpper().rightJustified(2, '0'); }

void SumaUno(int16_t& n) { n = static_cast<int16_t>(n + 1); }
void RestaUno(int16_t& n) { n = static_cast<int16_t>(n - 1); }

double NumeroDe(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const trebuc::VbError&) {
        return trebuc::Vb::Val(v.type() == Variant::Type::String ? v.toString() : QString());
    }
}

int16_t EnteroDe(const Variant& v) {
    const double d = trebuc::Vb::roundHalfEven(NumeroDe(v));
    if (d > 32767) return 32767;
    if (d < -32768) return -32768;
    return static_cast<int16_t>(d);
}

QString TextoDe(const Variant& v) {
    if (v.isNull() || v.isEmpty() || v.isArray()) return QString();
    return v.toString();
}

QString AjustaIzquierda(const QString& text, int width) {
    if (width <= 0) return QString();
    return text.size() >= width ? text.left(width) : text.leftJustified(width, ' ');
}

QString AjustaDerecha(const QString& text, int width) {
    if (width <= 0) return QString();
    return text.size() >= width ? text.left(width) : text.rightJustified(width, ' ');
}

QString UneRuta(const QString& folder, const QString& file) {
    if (folder.isEmpty()) return file;
    if (folder.endsWith('/') || folder.endsWith('\\')) return folder + file;
    return folder + '/' + file;
}

bool LeeBytes(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFile::NoError;
}

bool EscribeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool LeeFichero(const QString& path, QString& text) {
    QByteArray b;
    if (!LeeBytes(path, b)) return false;
    text = trebuc::Cp1252::decode(b);
    return true;
}

bool EscribeFichero(const QString& path, const QString& text) {
    return EscribeBytes(path, trebuc::Cp1252::encode(text));
}

// ---- passwords -------------------------------------------------------------------------

namespace {
constexpr int kSaltBytes = 3;   // 4 characters
constexpr int kHashBytes = 9;   // 12 characters
constexpr int kIterations = 10000;
const auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& plain, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUpper().toUtf8(), salt,
                                              kIterations, kHashBytes);
}

bool splitStored(const QString& stored, QByteArray& salt, QByteArray& hash) {
    if (stored.size() != 16) return false;
    for (QChar c : stored)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '-' && c != '_') return false;
    salt = QByteArray::fromBase64(stored.left(4).toLatin1(), kB64);
    hash = QByteArray::fromBase64(stored.mid(4).toLatin1(), kB64);
    return salt.size() == kSaltBytes && hash.size() == kHashBytes;
}
} // namespace

void CodificaClave(const QString& plain, QString& stored, bool& ok) {
    QByteArray salt(kSaltBytes, 0);
    for (int i = 0; i < kSaltBytes; ++i) salt[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = derive(plain, salt);
    ok = hash.size() == kHashBytes;
    stored = ok ? QString::fromLatin1(salt.toBase64(kB64) + hash.toBase64(kB64)) : QString();
    ok = ok && stored.size() == 16;
}

bool CompruebaClave(const QString& plain, const QString& stored) {
    QByteArray salt, hash;
    if (!splitStored(stored, salt, hash)) return false;
    const QByteArray mine = derive(plain, salt);
    // constant-time comparison
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i) diff |= static_cast<unsigned char>(mine[i] ^ hash[i]);
    return diff == 0;
}

bool EsClaveVacia(const QString& stored) { return CompruebaClave(QString(), stored); }

bool EsClaveValida(const QString& stored) {
    QByteArray salt, hash;
    return splitStored(stored, salt, hash);
}

QString CodificaNivel(const QString& plain) {
    const QByteArray b = trebuc::Cp1252::encode(plain.left(4)).leftJustified(4, '\0');
    QString out;
    for (int i = 0; i < 4; ++i) {
        const int v = ((static_cast<unsigned char>(b[i]) ^ (0x5A + 37 * i)) & 0xFF) << 4 | (i + 3);
        out += QString::number(v, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

QString DecodificaNivel(const QString& stored, bool& ok) {
    ok = false;
    if (stored.size() != 16) return QString();
    QByteArray b;
    for (int i = 0; i < 4; ++i) {
        bool good = false;
        const int v = stored.mid(i * 4, 4).toInt(&good, 16);
        if (!good || (v & 0xF) != i + 3 || v > 0xFFF) return QString();
        const char c = static_cast<char>(((v >> 4) ^ (0x5A + 37 * i)) & 0xFF);
        if (c != '\0') b.append(c);
    }
    ok = true;
    return trebuc::Cp1252::decode(b);
}

// ---- twips and keys ---------------------------------------------------------------------

float TwipsPixelX() { return 15.0f; }
float TwipsPixelY() { return 15.0f; }
int TwipsAPixeles(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }
double PixelesATwips(int pixels) { return pixels * 15.0; }

void FiltroNumerico(int& keyAscii, const QString& extra) {
    if (keyAscii < 32) return; // backspace, Enter and other control keys
    const QChar c(static_cast<char16_t>(keyAscii));
    if ((c >= '0' && c <= '9') || extra.contains(c)) return;
    keyAscii = 0;
}

} // namespace Utilidades
