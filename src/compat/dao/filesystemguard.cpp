#include "compat/dao/filesystemguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace dao {

namespace {

// statfs's f_type of the file systems that reach another computer (or, FUSE, a program that
// may): the values of <linux/magic.h> and of the clients that ship outside the kernel.
struct Magic {
    quint64 value;
    const char* name;
};
constexpr Magic kNetworkMagics[] = {
    {0x6969, "nfs"},
    {0x517B, "smbfs"},
    {0xFF534D42, "cifs"},
    {0xFE534D42, "smb2"},
    {0x65735546, "fuse"},
    {0x5346414F, "afs"},      // OpenAFS and kAFS's mounts
    {0x6B414653, "afs"},      // kAFS
    {0x01021997, "9p"},       // also WSL's Windows drives
    {0x73757245, "coda"},
    {0x564C, "ncpfs"},
    {0x00C36400, "ceph"},
    {0x0BD00BD0, "lustre"},
    {0x20030528, "orangefs"},
    {0x47504653, "gpfs"},
    {0xAAD7AAEA, "panfs"},
    {0x01161970, "gfs2"},     // a disk shared by several computers
    {0x7461636F, "ocfs2"},
};
constexpr quint64 kFuseMagic = 0x65735546;

// Mount table types of network file systems, for a type whose magic the list above lacks.
const char* const kNetworkTypes[] = {"nfs",  "nfs4",   "cifs",   "smb3", "smbfs",    "smb2",  "afs",  "9p",
                                     "coda", "ncpfs",  "ncp",    "ceph", "lustre",   "gfs2",  "ocfs2", "gpfs",
                                     "panfs", "pvfs2", "orangefs", "glusterfs", "virtiofs", "davfs"};

FileSystemGuard::Probe& probe() {
    static FileSystemGuard::Probe p;
    return p;
}

// The nearest path at or above path that exists (a new file's folder), with its links
// followed as the engine follows them.
QString existing(const QString& path) {
    QFileInfo fi(QFileInfo(path).absoluteFilePath());
    while (!fi.exists()) {
        const QString up = fi.absolutePath();
        if (up == fi.absoluteFilePath()) return {};
        fi = QFileInfo(up);
    }
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// The type of the mount whose device is dev, from /proc/self/mountinfo:
// "36 35 98:0 /root /mnt rw,noatime shared:1 - ext4 /dev/sda1 rw".
QString mountType(dev_t dev) {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray want = QByteArray::number(major(dev)) + ':' + QByteArray::number(minor(dev));
    // files under /proc tell no size: read by lines, bounded
    for (int n = 0; n < 100000; ++n) {
        const QByteArray line = f.readLine(64 * 1024);
        if (line.isEmpty()) break;
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 3 || fields[2] != want) continue;
        const qsizetype dash = fields.indexOf("-");
        if (dash > 0 && dash + 1 < fields.size()) return QString::fromUtf8(fields[dash + 1]);
    }
    return {};
}

} // namespace

// Jet's 3050 was "Could not lock file.": what such a file system cannot be trusted to do.
NetworkFileSystemError::NetworkFileSystemError(const QString& path, const QString& kind)
    : DaoError(errNetworkFileSystem,
               QStringLiteral("The database file '%1' lies on a network file system (%2). A database file is "
                              "opened only on this computer's own disk.")
                   .arg(path, kind)),
      m_path(path), m_kind(kind) {}

QString FileSystemGuard::classify(const FileSystemInfo& info) {
    const QString type = info.type.toLower();
    if (info.magic == kFuseMagic || type.startsWith(QLatin1String("fuse"))) {
        if (type == QLatin1String("fuseblk")) return {};
        return info.type.isEmpty() ? QStringLiteral("fuse") : info.type;
    }
    for (const Magic& m : kNetworkMagics)
        if (info.magic == m.value) return info.type.isEmpty() ? QString::fromLatin1(m.name) : info.type;
    for (const char* t : kNetworkTypes)
        if (type == QLatin1String(t)) return info.type;
    return {};
}

std::optional<FileSystemInfo> FileSystemGuard::systemProbe(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct statfs fs {};
    if (::statfs(p.constData(), &fs) != 0) return std::nullopt;
    FileSystemInfo info;
    info.magic = static_cast<quint64>(static_cast<unsigned int>(fs.f_type));
    struct stat st {};
    if (::stat(p.constData(), &st) == 0) info.type = mountType(st.st_dev);
    return info;
}

void FileSystemGuard::setProbe(Probe p) { probe() = std::move(p); }

QString FileSystemGuard::networkKind(const QString& path) {
    if (path.isEmpty()) return {};
    const QString there = existing(path);
    if (there.isEmpty()) return {};
    const std::optional<FileSystemInfo> info = probe() ? probe()(there) : systemProbe(there);
    return info ? classify(*info) : QString();
}

void FileSystemGuard::check(const QString& path) {
    const QString kind = networkKind(path);
    if (!kind.isEmpty()) throw NetworkFileSystemError(path, kind);
}

} // namespace dao
