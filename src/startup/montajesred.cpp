/*
 * Turns the system's mount table into a list of computers and their shared folders. Both list
 * methods go through Montajes, which reads the table again and hands each line to LeerLinea. There
 * the file system type decides how the computer's name is taken from the source, and a line that
 * yields none is dropped. Nothing is kept between calls, so a folder may vanish between asking for
 * the computers and asking for their folders.
 */
#include "startup/montajesred.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr qint64 kTablaMaxima = 4 * 1024 * 1024;

// The table writes blanks, tabs, line breaks and backslashes inside a field as \ooo.
QByteArray sinEscapes(const QByteArray& campo) {
    QByteArray r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        // Three characters must follow the backslash; otherwise it is copied as it stands.
        // "a\040b" becomes "a b", since octal 040 is 32, the blank.
        if (campo[i] == '\\' && i + 3 < campo.size()) {
            const QByteArray oct = campo.mid(i + 1, 3);
            bool ok = true;
            for (char c : oct)
                ok = ok && c >= '0' && c <= '7';
            if (ok) {
                r.append(static_cast<char>(oct.toInt(nullptr, 8) & 0xFF));
                // Skips the three digits; the loop's own step moves past the backslash.
                i += 3;
                continue;
            }
        }
        r.append(campo[i]);
    }
    return r;
}

// The computer of an SMB source: "//CAJA1/datos" or "\\CAJA1\datos".
QString equipoSmb(const QString& origen) {
    QString resto = origen;
    if (!(resto.startsWith(QLatin1String("//")) || resto.startsWith(QLatin1String("\\\\")))) return {};
    resto = resto.mid(2);
    const qsizetype fin = resto.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    // Without a further slash the whole rest is the name: "//CAJA1" gives "CAJA1".
    return fin < 0 ? resto : resto.left(fin);
}

// The computer of a "host:path" source (NFS, SSHFS): "[fe80::1]:/x", "user@caja1:datos".
QString equipoHostRuta(const QString& origen) {
    QString resto = origen;
    const qsizetype arroba = resto.indexOf('@');
    const qsizetype dosPuntos0 = resto.indexOf(':');
    // A user name counts only ahead of the first colon, so the "@" in "caja1:/a@b" stays part of
    // the path.
    if (arroba >= 0 && (dosPuntos0 < 0 || arroba < dosPuntos0)) resto = resto.mid(arroba + 1);
    // Brackets come before the search for a colon, because an IPv6 address contains colons itself.
    // An unclosed or empty pair gives no computer.
    if (resto.startsWith('[')) {
        const qsizetype cierre = resto.indexOf(']');
        return cierre > 1 ? resto.mid(1, cierre - 1) : QString();
    }
    const qsizetype dosPuntos = resto.indexOf(':');
    return dosPuntos > 0 ? resto.left(dosPuntos) : QString();
}

} // namespace

MontajesRed::MontajesRed(QString tabla) : m_tabla(std::move(tabla)) {}

std::optional<MontajesRed::Montaje> MontajesRed::LeerLinea(const QByteArray& linea) {
    // The split has to come before the escapes are decoded, or a blank inside a folder name would
    // break the field in two. simplified() merges runs of blanks, so no empty fields arise between
    // the others.
    const QList<QByteArray> campos = linea.simplified().split(' ');
    if (campos.size() < 3) return std::nullopt;
    Montaje m;
    m.origen = QString::fromUtf8(sinEscapes(campos[0]));
    m.carpeta = QString::fromUtf8(sinEscapes(campos[1]));
    m.tipo = QString::fromUtf8(campos[2]);
    const QString tipo = m.tipo.toLower();
    if (tipo == QLatin1String("cifs") || tipo == QLatin1String("smb3") || tipo == QLatin1String("smbfs"))
        m.equipo = equipoSmb(m.origen);
    else if (tipo == QLatin1String("nfs") || tipo == QLatin1String("nfs4") || tipo == QLatin1String("fuse.sshfs"))
        m.equipo = equipoHostRuta(m.origen);
    else
        return std::nullopt;
    if (m.equipo.isEmpty() || m.carpeta.isEmpty()) return std::nullopt;
    return m;
}

QList<MontajesRed::Montaje> MontajesRed::Montajes() const {
    QList<Montaje> r;
    QFile f(m_tabla);
    if (!f.open(QIODevice::ReadOnly)) return r;
    // files under /proc tell no size: read to the end, bounded
    QByteArray texto;
    // The limit is tested before each block, so the text can exceed it by less than one block.
    while (texto.size() < kTablaMaxima) {
        const QByteArray trozo = f.read(64 * 1024);
        // An empty block means the end or a read error; what was read up to then is still used.
        if (trozo.isEmpty()) break;
        texto += trozo;
    }
    for (const QByteArray& linea : texto.split('\n'))
        if (auto m = LeerLinea(linea)) r.append(*m);
    return r;
}

QStringList MontajesRed::ListaEquipos() {
    QStringList r;
    // Of spellings that differ only in case, such as "CAJA1" and "caja1", the first in the table
    // is the one listed.
    for (const Montaje& m : Montajes())
        if (!r.contains(m.equipo, Qt::CaseInsensitive)) r.append(m.equipo);
    return r;
}

QStringList MontajesRed::ListaCarpetas(const QString& equipo) {
    // Folders, unlike computers, compare with regard to case; a mount point that appears twice is
    // listed once.
    QStringList r;
    // computer names compare without regard to case, as the network itself does
    for (const Montaje& m : Montajes())
        if (m.equipo.compare(equipo, Qt::CaseInsensitive) == 0 && !r.contains(m.carpeta)) r.append(m.carpeta);
    return r;
}
