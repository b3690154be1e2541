/*
 * Checks the logic behind the dialog that edits one communication line, without opening a window.
 * Cargar turns a CfgCanal into a Pagina of field values, AjustarUsoCanal says which groups show
 * for the kind of line, and Guardar checks the fields shown before it writes the line back. Serial
 * settings travel as text such as "9600,N,8,1" and are edited as four list indexes. The table that
 * maps COM numbers to devices is shared state with its own section in Mirvex.INI, and it reaches
 * the port layer when AplicarPuertosSerie is called.
 */
#include "compat/ports/portmap.h"
#include "fixture.h"
#include "setup/edicioncanal.h"

#include <QLocale>

using namespace EdicionCanal;

namespace {

using EdicionCanalTest = AjustesTest;

// Indexes into the lists, not values: rate 6 is 9600, parity 0 is N, data bits 2 is 8 and stop
// bits 0 is 1.
const SeleccionSerie k9600N81{6, 0, 2, 0};

struct CasoTexto {
    const char* texto;
    bool entendido;
    SeleccionSerie despues; // from a selection of {0, 1, 0, 1}
};

TEST_F(EdicionCanalTest, SerialTextIsReadIntoTheFourLists) {
    // Fields are taken from left to right and reading stops at the first one that does not fit,
    // leaving the rest of the selection as it was. "4800,E,9,1" sets rate 5 and parity 2, then
    // fails on 9 and keeps 0 and 1. A false result therefore does not mean an untouched selection.
    const CasoTexto casos[] = {
        {"4800,E,7,2", true, {5, 2, 1, 1}},
        {"9600,N,8,1", true, {6, 0, 2, 0}},
        {"19200,O,6,1", true, {8, 1, 0, 0}},
        {"9600,N,8", false, {6, 0, 0, 1}},     // no fourth field
        {"9600,N,8,1,X", false, {6, 0, 2, 1}}, // a fifth one
        {"9600,n,8,1", false, {6, 1, 0, 1}},   // parity letters are capitals
        {"9600,N,8,1.5", false, {6, 0, 2, 1}}, // no 1.5 stop bits
        {"57600,N,8,1", false, {0, 1, 0, 1}},  // a rate the list lacks
        {"4800,E,9,1", false, {5, 2, 0, 1}},   // the fields read so far stay set
        {"", false, {0, 1, 0, 1}},
    };
    for (const CasoTexto& c : casos) {
        SeleccionSerie s{0, 1, 0, 1};
        EXPECT_EQ(InterpretarParametros(QString::fromLatin1(c.texto), s), c.entendido) << c.texto;
        EXPECT_EQ(s, c.despues) << c.texto;
    }
    EXPECT_EQ(ComponerParametros({5, 2, 1, 1}), "4800,E,7,2");
    EXPECT_EQ(ComponerParametros(k9600N81), "9600,N,8,1");
}

TEST_F(EdicionCanalTest, RatesAreGroupedWithTheSystemSeparator) {
    // The default locale belongs to the whole process, so it is kept here and set back at the end;
    // otherwise later tests would run with another separator.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TextosBaudios(),
              QStringList({"110", "300", "600", "1.200", "2.400", "4.800", "9.600", "14.400", "19.200"}));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TextosBaudios().at(6), "9,600");
    QLocale::setDefault(antes);
}

TEST_F(EdicionCanalTest, SettingsTheListsCannotHoldOpenAs9600N81) {
    // A text that is read in part must not leave a mixture in the lists, so any text not fully
    // understood opens as 9600,N,8,1. The last item is a valid one and shows that good settings
    // are kept.
    for (const char* t :
         {"9600,N,8", "9600,N,8,1,2", "9600,e,8,1", "9600,N,8,1.5", "38400,N,8,1", "4800,E,7,2"}) {
        CfgCanal c;
        c.UsoCanal = 1;
        c.Parametros = QString::fromLatin1(t);
        const Pagina p = Cargar(c);
        if (QString::fromLatin1(t) == "4800,E,7,2")
            EXPECT_EQ(p.serie, (SeleccionSerie{5, 2, 1, 1}));
        else
            EXPECT_EQ(p.serie, k9600N81) << t;
    }
    CfgCanal dde;
    dde.UsoCanal = 5;
    // For kind 5 Parametros holds the DDE link instead of serial settings, so the serial lists get
    // their default.
    dde.Parametros = "Excel|Hoja1|F1C1";
    const Pagina p = Cargar(dde);
    EXPECT_EQ(p.dde, "Excel|Hoja1|F1C1");
    EXPECT_EQ(p.serie, k9600N81);
}

TEST_F(EdicionCanalTest, EachKindShowsItsGroups) {
    struct Caso {
        int16_t uso, canalRemoto;
        Disposicion d; // direccion, serie, tcp, dde, puerto
    };
    // The remote channel matters for kind 3 alone, where any value but 0 brings the serial group
    // back. Kind 1 with channel 3 shows the same groups as without it, and kind 4 shows none.
    const Caso casos[] = {
        {0, 0, {true, true, false, false, true}},   {1, 3, {true, true, false, false, true}},
        {2, 0, {true, false, true, false, false}},  {3, 0, {true, false, true, false, false}},
        {3, 2, {true, true, true, false, false}},   {4, 2, {false, false, false, false, false}},
        {5, 0, {false, false, false, true, false}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AjustarUsoCanal(c.uso, c.canalRemoto), c.d) << c.uso << "/" << c.canalRemoto;
    EXPECT_TRUE(SerieConCanalRemoto("2"));
    EXPECT_FALSE(SerieConCanalRemoto("0"));
    EXPECT_FALSE(SerieConCanalRemoto(""));
    // below the server group when it shows, else below the serial group, plus 32 pixels
    EXPECT_DOUBLE_EQ(AltoDialogo(AjustarUsoCanal(3, 0), 5000, 4000), 5000 + 32 * 15);
    EXPECT_DOUBLE_EQ(AltoDialogo(AjustarUsoCanal(4, 0), 5000, 4000), 4000 + 32 * 15);
}

TEST_F(EdicionCanalTest, AcceptStoresTheComposedLine) {
    CfgCanal c;
    c.Puerto = 3;
    c.UsoCanal = 3;
    c.Parametros = "4800,E,7,2";
    c.HostRemoto = "servidor";
    c.PortRemoto = "4001";
    Pagina p = Cargar(c);
    EXPECT_EQ(p.portRemoto, "4001");
    // A remote channel of 0 opens as an empty field.
    EXPECT_EQ(p.canalRemoto, "");
    p.canalRemoto = "2";
    p.puerto = 0; // hidden for the IP kinds: the line's own number is taken
    CfgCanal guardado = c;
    Errores e;
    ASSERT_TRUE(Guardar(p, 1, guardado, e));
    EXPECT_EQ(guardado.Puerto, 2);
    EXPECT_EQ(guardado.CanalRemoto, 2);
    // The serial settings are stored again because remote channel 2 makes the serial group show
    // for kind 3.
    EXPECT_EQ(guardado.Parametros, "4800,E,7,2");
    EXPECT_EQ(guardado.PortRemoto, "4001");

    p.portRemoto.clear(); // an empty server port is stored as "0" and opens empty
    ASSERT_TRUE(Guardar(p, 1, guardado, e));
    EXPECT_EQ(guardado.PortRemoto, "0");
    EXPECT_EQ(Cargar(guardado).portRemoto, "");

    // The link takes over Parametros, so the serial text saved before is overwritten.
    p.uso = 5;
    p.dde = "App|Tema|Item";
    ASSERT_TRUE(Guardar(p, 1, guardado, e));
    EXPECT_EQ(guardado.Parametros, "App|Tema|Item");
}

TEST_F(EdicionCanalTest, RefusedAcceptSaysWhichFieldAndWritesNothing) {
    struct Caso {
        int16_t uso;
        int16_t puerto;
        const char* direccion;
        const char* portRemoto;
        bool puertoMal, direccionMal, portMal;
    };
    // A field is checked when its group shows for the kind: port 0 is refused for kind 1 but
    // accepted for kind 2, where the port is hidden. The server port may be 65535, the highest TCP
    // port, but not 0 or 99999.
    const Caso casos[] = {
        {1, 0, "1", "", true, false, false}, // no COM port chosen
        {1, 5, "", "", false, true, false},  // empty address
        {0, 5, "x", "", false, true, false},
        {0, 5, "-1", "", false, true, false},
        {1, 5, "7", "99999", false, false, false}, // the server group is hidden: not checked
        {2, 0, "7", "99999", false, false, true},
        {3, 0, "7", "0", false, false, true},
        {3, 0, "7", "65535", false, false, false},
        {4, 0, "x", "x", false, false, false}, // a reserved line shows nothing
        {5, 0, "", "", false, false, false},
    };
    for (const Caso& c : casos) {
        Pagina p;
        p.uso = c.uso;
        p.puerto = c.puerto;
        p.serie = k9600N81;
        p.direccion = QString::fromLatin1(c.direccion);
        p.portRemoto = QString::fromLatin1(c.portRemoto);
        CfgCanal canal;
        // A marker text that no valid selection produces, so even a partial write by a refused
        // Guardar shows up in the comparison with antes.
        canal.Parametros = "sin tocar";
        const CfgCanal antes = canal;
        Errores e;
        const bool ok = Guardar(p, 0, canal, e);
        EXPECT_EQ(!e.puerto.isEmpty(), c.puertoMal) << c.uso << " " << c.direccion << " " << c.portRemoto;
        EXPECT_EQ(!e.direccion.isEmpty(), c.direccionMal) << c.uso << " " << c.direccion;
        EXPECT_EQ(!e.portRemoto.isEmpty(), c.portMal) << c.uso << " " << c.portRemoto;
        // The return value and the error texts must agree, as a caller may look at either one.
        EXPECT_EQ(ok, e.vacio());
        if (!ok) {
            EXPECT_EQ(canal, antes);
        }
    }
    CfgCanal fuera;
    fuera.UsoCanal = 1;
    // Port 17 is outside the list and opens as 0, the value that Guardar refuses as no port
    // chosen.
    fuera.Puerto = 17;
    EXPECT_EQ(Cargar(fuera).puerto, 0);
}

TEST_F(EdicionCanalTest, PortRowsShowTheDeviceAndWhetherTheSystemHasIt) {
    QMap<int, QString> mapa{{3, "/dev/ttyUSB0"}};
    const QStringList sistema{"/dev/ttyS0", "/dev/ttyUSB0"};
    // A mapped number shows its own device. Without a mapping COM n stands for /dev/ttyS(n - 1),
    // so COM2 is /dev/ttyS1, marked because the system list lacks it.
    EXPECT_EQ(TextoPuerto(mapa, 3, sistema), "COM3  /dev/ttyUSB0");
    EXPECT_EQ(TextoPuerto(mapa, 1, sistema), "COM1  /dev/ttyS0");
    EXPECT_EQ(TextoPuerto(mapa, 2, sistema), "COM2  /dev/ttyS1  (no existe)");

    ApuntarPuerto(mapa, 2, "/dev/ttyACM0");
    // The old mapping of COM3 must be erased, not just left unset, or it would still point to
    // /dev/ttyUSB0.
    ApuntarPuerto(mapa, 3, "/dev/ttyS2"); // its standard device: no mapping left
    EXPECT_EQ(mapa, (QMap<int, QString>{{2, "/dev/ttyACM0"}}));
}

TEST_F(EdicionCanalTest, ThePortMapSectionReadsBackAsTheSameMap) {
    // The blank after "Idioma=" and the CRLF line ends are there on purpose: writing the port
    // section must leave the other sections as they were.
    escribir("Mirvex.INI", "[GENERAL]\r\nIdioma= \r\n[PUERTOS SERIE]\r\nCOM3= /dev/ttyUSB0\r\n");
    PuertosSerie() = LeerPuertosSerie();
    PuertosSerie().insert(2, "/dev/pts/7");
    ASSERT_TRUE(GrabarPuertosSerie());
    EXPECT_EQ(LeerPuertosSerie(), (QMap<int, QString>{{2, "/dev/pts/7"}, {3, "/dev/ttyUSB0"}}));
    EXPECT_TRUE(trebuc::Cp1252::decode(dir.read("Mirvex.INI")).startsWith("[GENERAL]\r\nIdioma= \r\n"));

    AplicarPuertosSerie();
    EXPECT_EQ(ports::PortMap::serialDevice(2), "/dev/pts/7");
    EXPECT_EQ(ports::PortMap::serialDevice(4), "/dev/ttyS3");
    // PortMap holds the devices for the whole process, so they are cleared before other tests can
    // meet them.
    ports::PortMap::clearSerialDevices();

    // An empty map removes the section with its heading, so no old COM entry can be read back.
    PuertosSerie().clear();
    ASSERT_TRUE(GrabarPuertosSerie());
    EXPECT_TRUE(LeerPuertosSerie().isEmpty());
    EXPECT_FALSE(trebuc::Cp1252::decode(dir.read("Mirvex.INI")).contains("PUERTOS"));
}

} // namespace
