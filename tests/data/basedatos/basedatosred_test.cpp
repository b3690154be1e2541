/*
 * Checks that a database on a network file system is refused with one and the same text and leaves
 * no trace on disk. No real mount is needed: a probe given to dao::FileSystemGuard reports NFS for
 * one folder and asks the system about other paths. Tests that need an existing database create it
 * with the probe removed, put the probe back, and compare the folder's contents before and after
 * the calls.
 */
#include "inicioprueba.h"

#include "data/plantilla.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// Every file under a folder with a digest of its bytes.
QMap<QString, QByteArray> contenido(const QString& carpeta) {
    // Keys are paths relative to the folder, such as "/caja@red/MirvexBase.MDB". Comparing two of
    // these maps shows a file added, removed or changed, even when its size stays the same.
    QMap<QString, QByteArray> out;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile fichero(f);
        if (fichero.open(QIODevice::ReadOnly))
            out.insert(f.mid(carpeta.size()), QCryptographicHash::hash(fichero.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

} // namespace

// The station's database in a folder that the probe calls an NFS mount ("@" in its name, as a
// mount point may have).
class BaseDatosRedTest : public InicioPrueba {
protected:
    void SetUp() override {
        // Has to come first, because it loads the default settings and would overwrite the
        // database path set below.
        InicioPrueba::SetUp();
        QDir(dir.path()).mkpath("caja@red");
        // The folder must exist by now: canonicalFilePath returns an empty string for a missing
        // path, and with red empty the probe would match any absolute path.
        red = QFileInfo(dir.file("caja@red")).canonicalFilePath();
        General().BaseDatos = dir.file("caja@red/MirvexBase.MDB");
        montar();
    }
    void TearDown() override {
        // The probe captures this fixture, so it must be gone before the object is destroyed.
        dao::FileSystemGuard::setProbe({});
        InicioPrueba::TearDown();
    }
    void montar() {
        dao::FileSystemGuard::setProbe([this](const QString& ruta) -> std::optional<dao::FileSystemInfo> {
            // The added slash keeps out neighbours whose names merely begin the same, such as
            // "caja@red2".
            if (ruta == red || ruta.startsWith(red + '/')) return dao::FileSystemInfo{0x6969, "nfs4"};
            return dao::FileSystemGuard::systemProbe(ruta);
        });
    }
    // A database of the current layout at the station's path, made before the folder is mounted.
    void crearBase() {
        dao::FileSystemGuard::setProbe({});
        dao::Database db = ws().CreateDatabase(base());
        LlenarPlantilla(db);
        // Closed before the folder counts as mounted, so that no connection from the preparation
        // is still open when the refusal is tested.
        db.Close();
        montar();
    }
    QString red;
};

TEST_F(BaseDatosRedTest, TheStartRefusesItNamingTheFileAndTheFileSystemAndWritesNothing) {
    const struct {
        const char* nombre;
        bool existe;
        int servicio;
    } casos[] = {{"an existing database", true, 0},
                 {"a missing one, which the template would have made", false, 0},
                 {"the service edition's", true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.clear();
        setVersionServicioParaPruebas(c.servicio);
        // Removes the file of the round before, so the second case really starts without a
        // database.
        QFile::remove(base());
        if (c.existe) crearBase();
        const auto antes = contenido(dir.path());
        EXPECT_FALSE(IniciarBaseDatos());
        ASSERT_EQ(mensajes.count(), 1);
        const QString texto = mensajes.last().texto;
        EXPECT_TRUE(texto.startsWith(QString("La base de datos '%1' está en una carpeta de red (nfs4)").arg(base())))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains("disco propio del ordenador principal")) << texto.toStdString();
        EXPECT_EQ(mensajes.last().botones.toLong(), 16);
        // no lock file, no log, no template, no file left aside
        EXPECT_EQ(contenido(dir.path()), antes);
        // The refusal must not leave the file open in the workspace.
        EXPECT_FALSE(ws().isOpen(base()));
    }
}

TEST_F(BaseDatosRedTest, EveryOtherWayInTellsTheSame) {
    crearBase();
    const auto antes = contenido(dir.path());
    const QString esperado = TextoBaseEnRed(base(), "nfs4");
    EXPECT_FALSE(ActualizarEsquema());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, esperado);
    dao::Database db;
    EXPECT_FALSE(AbrirBaseDatos(db));
    EXPECT_TRUE(db.isNothing());
    // Drops what the calls so far reported, so the count of one further down belongs to
    // MostrarErrorBaseDatos.
    mensajes.clear();
    try {
        ws().OpenDatabase(base());
        ADD_FAILURE() << "opened";
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        // The engine's error already carries the operator's text: it comes out whole, without the
        // bracketed number that other errors get in front.
        EXPECT_EQ(TextoErrorBaseDatos(e), esperado);
    }
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, esperado);
    EXPECT_FALSE(CompactarBaseDatos(base()));
    EXPECT_EQ(contenido(dir.path()), antes);
}
