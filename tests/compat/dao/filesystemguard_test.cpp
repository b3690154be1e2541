/*
 * Checks that the DAO layer refuses database files on network file systems and leaves those files
 * as they were. A probe supplies a file system's magic number and mount type, and the guard turns
 * the pair into a kind, where an empty kind means local. The first test feeds pairs straight to
 * that step. The next two replace the probe so that an ordinary folder counts as an SMB share, and
 * the last goes through a real FUSE mount. The probe is set by a static call, so a fixture that
 * replaces it must clear it again.
 */
#include "daofixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

using dao::FileSystemGuard;
using dao::FileSystemInfo;

// Every file under a folder with a digest of its bytes: what "nothing written" compares.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Hidden files are listed too, so a side file with a leading dot would also show up as a
    // difference.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        // A file that cannot be opened still gets an entry, so its appearance or disappearance
        // changes the map.
        QByteArray digest = "unreadable";
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        // The key is the path with the folder cut off, leading slash kept: "/local/base.mdb" for a
        // file in the subfolder "local".
        out.insert(f.mid(folder.size()), digest);
    }
    return out;
}

// Goes through the engine itself, so it must run while the path still counts as local. The single
// row lets a test prove later that the contents survived.
void makeDatabase(const QString& path) {
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(path);
    db.Execute("CREATE TABLE T (A LONG)");
    db.Execute("INSERT INTO T (A) VALUES (1)");
    db.Close();
}

// The error a call raised for a file on a network file system; nullopt when none was raised.
struct Refusal {
    // For errors other than the network one, path and kind stay empty, so a test that compares
    // them also tells the two sorts of error apart.
    int number = 0;
    QString path;
    QString kind;
    QString description;
};
// The network error is caught first because only it carries a path and a kind; a general handler
// ahead of it could swallow both. Exceptions of other types pass through and fail the test.
std::optional<Refusal> refusal(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const dao::NetworkFileSystemError& e) {
        return Refusal{e.Number(), e.path(), e.kind(), e.Description()};
    } catch (const dao::DaoError& e) {
        return Refusal{e.Number(), {}, {}, e.Description()};
    }
    return std::nullopt;
}

} // namespace

// A type from the mount table is more precise than the magic and decides the name: 0xFE534D42
// gives "smb3" with type "smb3", but "smb2" with no type. FUSE shows why both are needed, as
// 0x65735546 is local for "fuseblk" and a network kind for "fuse.sshfs" or no type at all.
TEST(FileSystemGuardTest, NetworkFileSystemsAreToldFromLocalOnes) {
    const struct {
        quint64 magic;
        const char* type;
        const char* kind; // "" for local
    } cases[] = {
        {0xEF53, "ext4", ""},
        {0x58465342, "xfs", ""},
        {0x9123683E, "btrfs", ""},
        {0x01021994, "tmpfs", ""},
        {0x794C7630, "overlay", ""},
        {0x2FC12FC1, "zfs", ""},
        {0x4D44, "vfat", ""},
        {0x65735546, "fuseblk", ""}, // NTFS or exFAT on a drive of this computer
        {0xEF53, "", ""},
        {0, "", ""},
        {0xFE534D42, "smb3", "smb3"},
        {0xFE534D42, "cifs", "cifs"},
        {0xFE534D42, "", "smb2"},
        {0xFF534D42, "cifs", "cifs"},
        {0xFF534D42, "", "cifs"},
        {0x517B, "smbfs", "smbfs"},
        {0x6969, "nfs", "nfs"},
        {0x6969, "nfs4", "nfs4"},
        {0x6969, "", "nfs"},
        {0x65735546, "fuse.sshfs", "fuse.sshfs"},
        {0x65735546, "fuse", "fuse"},
        {0x65735546, "", "fuse"},
        {0x65735546, "virtiofs", "virtiofs"},
        {0x5346414F, "afs", "afs"},
        {0x6B414653, "", "afs"},
        {0x01021997, "9p", "9p"},
        {0x73757245, "", "coda"},
        {0x564C, "", "ncpfs"},
        {0x00C36400, "ceph", "ceph"},
        {0x0BD00BD0, "", "lustre"},
        {0x01161970, "", "gfs2"},
        {0x7461636F, "", "ocfs2"},
        {0x47504653, "", "gpfs"},
        // a magic this list lacks, named a network one by the mount table
        {0x12345678, "nfs4", "nfs4"},
        {0x12345678, "glusterfs", "glusterfs"},
        {0x12345678, "fuse.rclone", "fuse.rclone"},
    };
    for (const auto& c : cases) {
        // The magic is printed in hexadecimal to match the table, so 0xEF53 with "ext4" reads:
        // magic ef53 type 'ext4'.
        SCOPED_TRACE(QString("magic %1 type '%2'").arg(c.magic, 0, 16).arg(c.type).toStdString());
        EXPECT_EQ(FileSystemGuard::classify({c.magic, QString::fromLatin1(c.type)}), QString::fromLatin1(c.kind));
    }
}

// A folder "share" that the probe calls an SMB mount, beside a local folder.
class FileSystemGuardFiles : public ::testing::Test {
protected:
    // Both databases are made before the probe is replaced. Afterwards the guard would refuse to
    // create the one on the share.
    void SetUp() override {
        QDir(folder.path()).mkpath("local");
        QDir(folder.path()).mkpath("share");
        local = folder.file("local/base.mdb");
        shared = folder.file("share/base.mdb");
        makeDatabase(local);
        makeDatabase(shared);
        // The real path is needed because the temporary folder may itself be reached through a
        // link. The folder must exist by now: for a missing one Qt returns an empty path, and the
        // prefix test below would then match every absolute path.
        const QString share = QFileInfo(folder.file("share")).canonicalFilePath();
        FileSystemGuard::setProbe([share](const QString& path) -> std::optional<FileSystemInfo> {
            // The slash keeps a sibling such as "share2" from counting as part of the share. The
            // share itself has no trailing slash and is compared on its own.
            if (path == share || path.startsWith(share + '/')) return FileSystemInfo{0xFF534D42, "cifs"};
            return FileSystemGuard::systemProbe(path);
        });
    }
    // Without this the replaced probe would outlive the fixture and judge the files of later
    // tests.
    void TearDown() override { FileSystemGuard::setProbe({}); }

    TempFolder folder;
    QString local;
    QString shared;
};

TEST_F(FileSystemGuardFiles, EveryWayToADatabaseFileOnTheShareIsRefusedAndWritesNothing) {
    auto& ws = dao::DBEngine::Workspaces(0);
    // Each call has at least one end on the share, as source or as target. The refused path is
    // that end, whichever role it plays: copying from the share names the source, copying to it
    // names the target.
    const struct {
        const char* name;
        QString refused; // the file the error names
        std::function<void()> call;
    } cases[] = {
        {"open", shared, [&] { ws.OpenDatabase(shared); }},
        {"create", folder.file("share/new.mdb"), [&] { ws.CreateDatabase(folder.file("share/new.mdb")); }},
        {"copy to the share", folder.file("share/copy.mdb"),
         [&] { dao::DBEngine::CopyDatabase(local, folder.file("share/copy.mdb")); }},
        {"copy over a file on the share", shared, [&] { dao::DBEngine::CopyDatabase(local, shared); }},
        {"copy from the share", shared, [&] { dao::DBEngine::CopyDatabase(shared, folder.file("local/copy.mdb")); }},
        {"compact into the share", folder.file("share/c.mdb"),
         [&] { dao::DBEngine::CompactDatabase(local, folder.file("share/c.mdb")); }},
        {"compact from the share", shared,
         [&] { dao::DBEngine::CompactDatabase(shared, folder.file("local/c.mdb")); }},
        {"move to the share", folder.file("share/m.mdb"),
         [&] { dao::DBEngine::MoveDatabase(local, folder.file("share/m.mdb")); }},
        {"move from the share", shared, [&] { dao::DBEngine::MoveDatabase(shared, folder.file("local/m.mdb")); }},
    };
    // Taken after the databases were closed. The count of two also proves that no journal or
    // similar file was left, which would blur the later comparisons.
    const auto before = snapshot(folder.path());
    ASSERT_EQ(before.size(), 2) << "the two databases and no side file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Refusal> r = refusal(c.call);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->number, 3050) << r->description.toStdString();
        EXPECT_EQ(r->path, c.refused);
        EXPECT_EQ(r->kind, "cifs");
        EXPECT_TRUE(r->description.contains(c.refused) && r->description.contains("cifs"));
        // Compared after each call, so a stray write is reported under the case that caused it.
        // The digests also catch an overwritten target, and a moved source would be missing.
        EXPECT_EQ(snapshot(folder.path()), before);
        EXPECT_FALSE(ws.isOpen(shared));
    }
    // the local file is no one's business of the guard
    dao::Database db = ws.OpenDatabase(local);
    // The one row from the setup is still there, so the refused move to the share did not take the
    // local file away.
    EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM T", dao::dbOpenSnapshot).Value(0).toLong(), 1);
    db.Close();
}

TEST_F(FileSystemGuardFiles, ALinkOnTheLocalDiskIsJudgedByTheFileItLeadsTo) {
    // The probe only knows paths under the share, and this link lies in the local folder. The
    // refusal therefore depends on the link being resolved before the probe is asked.
    const QString link = folder.file("local/link.mdb");
    ASSERT_TRUE(QFile::link(shared, link));
    const auto r = refusal([&] { dao::DBEngine::Workspaces(0).OpenDatabase(link); });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->number, 3050);
    // SQLite names its write-ahead log after the database, so the place to look is beside the real
    // file.
    EXPECT_FALSE(QFileInfo::exists(shared + "-wal"));
}

// A real FUSE mount (bindfs of a local folder): the engine sees FUSE and refuses it as it would
// sshfs, whatever the program behind it does with the file.
class FuseMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString bindfs = QStandardPaths::findExecutable("bindfs");
        // A skip in SetUp keeps the test body from running, but TearDown still runs. That is why
        // the mounted flag exists.
        if (bindfs.isEmpty()) GTEST_SKIP() << "bindfs is not installed";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/fuse is not available";
        QDir(folder.path()).mkpath("disk");
        QDir(folder.path()).mkpath("mount");
        disk = folder.file("disk");
        mount = folder.file("mount");
        // Written straight to the disk folder, since the engine would refuse to create it through
        // the mount.
        makeDatabase(disk + "/base.mdb");
        QProcess p;
        p.start(bindfs, {disk, mount});
        // By default bindfs returns to its caller once the mount is in place and serves it from
        // the background, so the end of this process with code 0 means the mount can be used.
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            GTEST_SKIP() << "bindfs could not mount: " << p.readAllStandardError().toStdString();
        mounted = true;
    }
    void TearDown() override {
        if (!mounted) return;
        // The tools are tried in turn, because systems differ in which one they have. A missing or
        // failing tool just leads to the next.
        for (const char* tool : {"fusermount3", "fusermount", "umount"}) {
            const QString exe = QStandardPaths::findExecutable(tool);
            if (exe.isEmpty()) continue;
            QProcess p;
            // The fusermount tools need -u to unmount, while umount takes the folder alone.
            p.start(exe, std::strcmp(tool, "umount") == 0 ? QStringList{mount} : QStringList{"-u", mount});
            if (p.waitForFinished(20000) && p.exitCode() == 0) return;
        }
        // Reached only when no tool succeeded. TearDown runs before the folder member is
        // destroyed, so the mount should be gone by then.
        ADD_FAILURE() << "could not unmount " << mount.toStdString();
    }

    TempFolder folder;
    QString disk;
    QString mount;
    bool mounted = false;
};

TEST_F(FuseMountTest, ADatabaseThroughAFuseMountIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(QFileInfo::exists(mount + "/base.mdb")) << "the mount shows the folder";
    // A control: the same file reached by its disk path has no network kind, so the refusals below
    // come from the mount alone.
    EXPECT_EQ(FileSystemGuard::networkKind(disk + "/base.mdb"), QString()) << "the folder itself is local";
    // The disk folder is compared, not the mount, so whatever got through FUSE to the real files
    // would be seen.
    const auto before = snapshot(disk);
    auto& ws = dao::DBEngine::Workspaces(0);
    const auto opened = refusal([&] { ws.OpenDatabase(mount + "/base.mdb"); });
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->number, 3050);
    // The kind can be plain "fuse" or carry a suffix, as "fuse.sshfs" does, depending on what the
    // mount table says. Only the start is fixed.
    EXPECT_TRUE(opened->kind.startsWith("fuse")) << opened->kind.toStdString();
    const auto created = refusal([&] { ws.CreateDatabase(mount + "/new.mdb"); });
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->number, 3050);
    EXPECT_EQ(snapshot(disk), before);
}
