#pragma once
// No database file is opened, created or written on a network file system. SQLite wants one
// host per database: through an SMB, NFS or FUSE mount its locks and its shared-memory log
// index are not what another computer sees, and commits are lost without an error or the file
// is damaged. The engine asks here before it touches a file (open, create, the destination of a
// copy or compaction, a move), so a refusal writes nothing: no file, no log, no journal.
//
// The file system is read with statfs, and the mount table names the kind (the device of the
// file matched against /proc/self/mountinfo). Tests install a probe of their own to feed every
// kind without mounting anything.
#include "compat/dao/daoerror.h"

#include <QString>
#include <functional>
#include <optional>

namespace dao {

// What the probe tells of the file system holding a path that exists.
struct FileSystemInfo {
    quint64 magic = 0; // statfs's f_type
    QString type;      // the mount table's type ("cifs", "fuse.sshfs"); "" when not found
};

// Raised (number 3050) for a database file on a network file system.
class NetworkFileSystemError : public DaoError {
public:
    NetworkFileSystemError(const QString& path, const QString& kind);
    const QString& path() const { return m_path; }
    // The file system's kind as the operator may know it ("cifs", "nfs4", "fuse.sshfs").
    const QString& kind() const { return m_kind; }

private:
    QString m_path;
    QString m_kind;
};

constexpr int errNetworkFileSystem = 3050;

class FileSystemGuard {
public:
    // The probe of one existing path; nothing when it cannot be read.
    using Probe = std::function<std::optional<FileSystemInfo>(const QString& path)>;

    // The kind of network file system that holds path (a file or, for one not yet there, the
    // nearest folder above it that exists); "" for a local one or when it cannot be told.
    static QString networkKind(const QString& path);
    // Raises NetworkFileSystemError when path lies on a network file system.
    static void check(const QString& path);

    // The kind of a network file system from what the probe read; "" when it is local. FUSE on
    // a block device of this computer ("fuseblk": NTFS, exFAT drives) is local; every other
    // FUSE file system may forward the file anywhere and is not.
    static QString classify(const FileSystemInfo& info);

    // The system's probe: statfs and the mount table.
    static std::optional<FileSystemInfo> systemProbe(const QString& path);
    // Replaces the probe (tests); an empty one puts the system's back.
    static void setProbe(Probe probe);
};

} // namespace dao
