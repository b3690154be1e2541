/*
 * Checks that the two port sections of the main INI file are read into maps from port number to
 * device path.
 */
#include "fixture.h"
#include "startup/mapapuertos.h"

using MapaPuertosTest = RegistrosTest;

TEST_F(MapaPuertosTest, SectionsMapPortNumbersToDevices) {
    EXPECT_TRUE(LeerPuertosSerie().isEmpty()); // no file
    principal(section("PUERTOS SERIE", {"COM3= /dev/ttyUSB0", "com 4 = /dev/pts/7", "COM0= /dev/null", "COMX= /dev/x",
                                        "COM5= /dev/ttyS9", "COM5= /dev/ttyACM0", "COM6= ", "COM-1= /dev/y"}) +
              "\r\n" + section("PUERTOS PARALELO", {"LPT1= /dev/usb/lp0"}) + "\r\n");
    // Case and inner spaces do not matter, so "com 4" is port 4. Port 0, negative or non-numeric
    // ports and empty paths are dropped, and the later COM5 line wins.
    const QMap<int, QString> serie = LeerPuertosSerie();
    EXPECT_EQ(serie, (QMap<int, QString>{{3, "/dev/ttyUSB0"}, {4, "/dev/pts/7"}, {5, "/dev/ttyACM0"}}));
    EXPECT_EQ(LeerPuertosParalelo(), (QMap<int, QString>{{1, "/dev/usb/lp0"}}));
}
