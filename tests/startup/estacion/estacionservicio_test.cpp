/*
 * Checks how a service station picks the main computer and its shared folder, and how the start
 * sequence uses that choice. LeerServicio loads Host and Remoto from Servicio.INI into global
 * state, ValidarEstacion replaces that state, writes the file and returns the complaints, and
 * SecuenciaInicio calls the check through the comprobarEstacion hook. The fixture points the
 * program folder at a temporary one and resets the globals around each test, because they outlive
 * the fixture. The last two tests cover MontajesRed, which finds computers and folders in a mount
 * table.
 */
#include "compat/trebuc/codec1252.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/estacionservicio.h"
#include "startup/general.h"
#include "startup/montajesred.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QDir>
#include <gtest/gtest.h>

// gtest finds this by argument-dependent lookup in the namespace of QString, the global one, so it
// has to stay outside the unnamed namespace below.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A network of fixed computers and folders.
class RedFija : public WNetRes {
public:
    // Computer name to its folders. QMap keeps its keys sorted, so ListaEquipos answers in name
    // order whatever the order of insertion.
    QMap<QString, QStringList> equipos;
    int preguntas = 0;
    QStringList ListaEquipos() override {
        ++preguntas;
        return equipos.keys();
    }
    // Exact lookup: "caja1" gets an empty list although CAJA1 is known. The lower-case row of the
    // check therefore passes only if ValidarEstacion itself ignores case in computer names.
    QStringList ListaCarpetas(const QString& equipo) override { return equipos.value(equipo); }
};

class EstacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        EstacionServicio::setHost(QString());
        setCarpetaRemota(QString());
        // Here 1 selects the service edition and 0 the ordinary one; TearDown puts back -1.
        setVersionServicioParaPruebas(1);
        // The folder has to exist on disk, since the check is expected to refuse one that does
        // not.
        QDir(dir.path()).mkpath(QStringLiteral("caja1/datos"));
        compartida = dir.file(QStringLiteral("caja1/datos"));
        red.equipos[QStringLiteral("CAJA1")] = {compartida};
    }
    void TearDown() override {
        setVersionServicioParaPruebas(-1);
        EstacionServicio::setHost(QString());
        setCarpetaRemota(QString());
        // The hooks set by the tests capture locals and the fixture by reference, so one left in
        // place would point at dead objects in the next test.
        Arranque::pasos().comprobarEstacion = nullptr;
    }
    // Raw bytes rather than decoded text, so the comparisons also cover the code page and the line
    // ends.
    QByteArray fichero() const { return dir.read(QStringLiteral("Servicio.INI")); }

    TempFolder dir;
    QString compartida;
    RedFija red;
};

TEST_F(EstacionTest, TheStationFileIsReadAndWrittenAsKeyLines) {
    // keys in any case, blanks around values, a line of something else, a Windows-1252 letter
    dir.write("Servicio.INI", QByteArray("; station\r\nhOsT =  CAJA1 \r\nREMOTO=/mnt/almac\xE9n\r\nOtra= x\r\n"));
    EstacionServicio::LeerServicio();
    EXPECT_EQ(EstacionServicio::Host(), QStringLiteral("CAJA1"));
    EXPECT_EQ(CarpetaRemota(), QStringLiteral("/mnt/almacén"));

    // Writing keeps just the two known keys: the comment line and Otra are dropped, the key
    // spelling becomes Host and Remoto, one blank follows each equals sign, and the last line has
    // no line end.
    ASSERT_TRUE(EstacionServicio::GrabarServicio());
    EXPECT_EQ(fichero(), QByteArray("Host= CAJA1\r\nRemoto= /mnt/almac\xE9n"));

    // what was written reads back the same
    EstacionServicio::setHost(QString());
    // Both values are cleared first, so what is compared below can only come from the file.
    setCarpetaRemota(QString());
    EstacionServicio::LeerServicio();
    EXPECT_EQ(EstacionServicio::Host(), QStringLiteral("CAJA1"));
    EXPECT_EQ(CarpetaRemota(), QStringLiteral("/mnt/almacén"));
}

// A file that is not there is no reason to clear the state: the host set beforehand survives the
// read.
TEST_F(EstacionTest, AMissingStationFileLeavesTheChoiceAsItWas) {
    EstacionServicio::setHost(QStringLiteral("ANTES"));
    EstacionServicio::LeerServicio();
    EXPECT_EQ(EstacionServicio::Host(), QStringLiteral("ANTES"));
    EXPECT_TRUE(CarpetaRemota().isEmpty());
}

TEST_F(EstacionTest, TheOrdinaryEditionNeitherReadsNorWritesTheStationFile) {
    setVersionServicioParaPruebas(0);
    const QByteArray antes("Host= CAJA1\r\nRemoto= /mnt/x");
    dir.write("Servicio.INI", antes);
    EstacionServicio::LeerServicio();
    EXPECT_TRUE(EstacionServicio::Host().isEmpty());
    EXPECT_FALSE(EstacionServicio::GrabarServicio());
    // The check still returns its complaints in the ordinary edition; the comparison below shows
    // that it leaves the file alone.
    EXPECT_TRUE(EstacionServicio::ValidarEstacion(QStringLiteral("PC9"), QString(), red).size() > 0);
    EXPECT_EQ(fichero(), antes);
}

// Each row passes a computer and a folder to ValidarEstacion and expects the complaints joined by
// a line feed, computer first, or an empty text when both are right. The two are judged apart: PC9
// with an existing folder is blamed for the computer alone.
TEST_F(EstacionTest, TheCheckNamesWhatIsMissing) {
    const QString sinEquipo = QStringLiteral("No se encuentra el PC en la Red");
    const QString sinCarpeta = QStringLiteral("No se encuentra el directorio de Red");
    struct Caso {
        const char* nombre;
        QString equipo;
        QString carpeta;
        QString esperado;
    };
    const Caso casos[] = {
        {"unknown computer, empty folder", "PC9", "", sinEquipo + '\n' + sinCarpeta},
        {"both right", "CAJA1", compartida, ""},
        {"computer typed in lower case", "caja1", compartida, ""},
        {"blanks around both", " CAJA1 ", compartida + ' ', ""},
        {"empty folder", "CAJA1", "", sinCarpeta},
        {"folder not there (not mounted)", "CAJA1", dir.file("caja1/otra"), sinCarpeta},
        {"unknown computer", "PC9", compartida, sinEquipo},
        {"no computer at all", "", compartida, sinEquipo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every round replaces host, folder and file, so no reset is needed between rows.
        EXPECT_EQ(EstacionServicio::ValidarEstacion(c.equipo, c.carpeta, red), c.esperado);
        // kept, and written even when the check fails
        EXPECT_EQ(EstacionServicio::Host(), c.equipo.trimmed());
        EXPECT_EQ(CarpetaRemota(), c.carpeta.trimmed());
        // For the first row, PC9 with no folder, the file must read "Host= PC9", a line end and
        // "Remoto= " with nothing after the blank.
        EXPECT_EQ(fichero(), trebuc::Cp1252::encode(QStringLiteral("Host= ") + c.equipo.trimmed() +
                                                     QStringLiteral("\r\nRemoto= ") + c.carpeta.trimmed()));
    }
}

TEST_F(EstacionTest, TheVersionLabelShowsTheRevisionAsALetter) {
    struct Caso {
        int mayor, menor, revision;
        const char* texto;
    };
    // The minor number is padded to two digits and the revision counts from A: 4, 12, 2 gives
    // 4.12B and revision 26 gives Z. Revision 0 adds no letter.
    const Caso casos[] = {{4, 4, 1, "4.04A"}, {4, 12, 2, "4.12B"}, {10, 0, 26, "10.00Z"}, {4, 4, 0, "4.04"}};
    for (const Caso& c : casos)
        EXPECT_EQ(EstacionServicio::TextoVersion(c.mayor, c.menor, c.revision), QLatin1String(c.texto));
    // the program is 4.4 revision 1
    EXPECT_EQ(EstacionServicio::VersionPrograma(), QStringLiteral("4.04A"));
}

// The hook's false must stop SecuenciaInicio before it writes its first file.
TEST_F(EstacionTest, AStationCancelledAtStartEndsTheStartWritingNothing) {
    int llamadas = 0;
    Arranque::pasos().comprobarEstacion = [&] {
        ++llamadas;
        return false;
    };
    EXPECT_FALSE(Arranque::SecuenciaInicio());
    EXPECT_EQ(llamadas, 1);
    // QDir::Files leaves directories out, so the caja1 folder made by SetUp does not count.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "a file was written";
}

// Of the configured Windows path only the file name Pesajes.MDB is kept, and it is joined to the
// chosen folder with a slash.
TEST_F(EstacionTest, TheServiceEditionPlacesTheDatabaseInTheChosenFolder) {
    dir.write("Mirvex.INI", QByteArray("[GENERAL]\r\nBaseDatos= C:\\Mirvex\\Pesajes.MDB\r\n"));
    Arranque::pasos().comprobarEstacion = [&] {
        // An empty text means no complaint and lets the start go on. The call also stores the
        // folder as the remote one, which is where the database is then looked for.
        return EstacionServicio::ValidarEstacion(QStringLiteral("CAJA1"), compartida, red).isEmpty();
    };
    ASSERT_TRUE(Arranque::SecuenciaInicio());
    EXPECT_EQ(General().BaseDatos, compartida + QStringLiteral("/Pesajes.MDB"));
}

// ---- the mounted network folders ------------------------------------------------------------

TEST(MontajesRedTest, ComputersAndFoldersComeFromTheNetworkMounts) {
    TempFolder dir;
    // Six of these lines are network mounts, in the forms //computer/share, computer:/path, a
    // bracketed IPv6 address and user@computer:/path. The mount table writes a blank as the octal
    // escape \040, and the doubled backslash puts that escape into the file. The sysfs and ext4
    // lines are local, and "garbage" lacks the fields of a mount.
    dir.write("mounts",
              "sysfs /sys sysfs rw,nosuid 0 0\n"
              "/dev/sda1 / ext4 rw,relatime 0 0\n"
              "//CAJA1/datos /mnt/caja1 cifs rw,vers=3.0 0 0\n"
              "almacen:/srv/bascula /mnt/almacen nfs4 rw 0 0\n"
              "//CAJA1/mi\\040base /mnt/mi\\040base smb3 rw 0 0\n"
              "[fe80::1]:/export /mnt/v6 nfs rw 0 0\n"
              "tecnico@srv2:/home/x /mnt/srv2 fuse.sshfs rw 0 0\n"
              "garbage\n"
              "//caja1/datos /media/otra cifs rw 0 0\n");
    MontajesRed red(dir.file("mounts"));
    // Six mounts give four computers: CAJA1 has three of them, the last spelt caja1, and the first
    // spelling stands. Brackets and the user name are stripped.
    EXPECT_EQ(red.ListaEquipos(), QStringList({"CAJA1", "almacen", "fe80::1", "srv2"}));
    // computer names compare without regard to case
    EXPECT_EQ(red.ListaCarpetas(QStringLiteral("caja1")),
              QStringList({"/mnt/caja1", "/mnt/mi base", "/media/otra"}));
    EXPECT_EQ(red.ListaCarpetas(QStringLiteral("almacen")), QStringList({"/mnt/almacen"}));
    EXPECT_TRUE(red.ListaCarpetas(QStringLiteral("PC9")).isEmpty());

    // A table that cannot be found counts as one without mounts.
    MontajesRed sinTabla(dir.file("no-such-table"));
    EXPECT_TRUE(sinTabla.ListaEquipos().isEmpty());
}

TEST(MontajesRedTest, TheSystemTableReads) {
    // whatever is mounted here, reading the live table works and lists only network mounts
    MontajesRed red;
    // On a machine without network mounts the loop has no rounds, and the test then shows just
    // that the reading ends normally.
    for (const auto& m : red.Montajes()) {
        EXPECT_FALSE(m.equipo.isEmpty());
        EXPECT_FALSE(m.carpeta.isEmpty());
    }
}

} // namespace
