/*
 * Pins down how a backup name is chosen for a folder: the lowest free number from 01 to 99, or an
 * empty name when every one is taken.
 */
#include "data/copiaseguridad.h"
#include "tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(CopiaSeguridad, TakesTheFirstFreeNumberAndReusesFreedOnes) {
    TempFolder carpeta;
    EXPECT_EQ(NombreCopiaSeguridad(carpeta.path()), carpeta.file("MvxBak01.mdb"));
    carpeta.write("MvxBak01.mdb", "a");
    carpeta.write("MvxBak02.mdb", "b");
    EXPECT_EQ(NombreCopiaSeguridad(carpeta.path()), carpeta.file("MvxBak03.mdb"));
    // Frees 01 while 02 stays, so the lowest gap must win over the highest number plus one.
    QFile::remove(carpeta.file("MvxBak01.mdb"));
    EXPECT_EQ(NombreCopiaSeguridad(carpeta.path()), carpeta.file("MvxBak01.mdb"));
}

TEST(CopiaSeguridad, AllNinetyNineTakenGivesNoName) {
    TempFolder carpeta;
    for (int n = 1; n <= 99; ++n)
        carpeta.write(QStringLiteral("MvxBak%1.mdb").arg(n, 2, 10, QLatin1Char('0')), "x");
    // MvxBak00 and MvxBak100 are not backup names and change nothing.
    EXPECT_TRUE(NombreCopiaSeguridad(carpeta.path()).isEmpty());
}

TEST(CopiaSeguridad, ADanglingLinkOccupiesItsName) {
    TempFolder carpeta;
    // The target is never created, so an existence test that follows links would call this name
    // free.
    ASSERT_TRUE(QFile::link(carpeta.file("nowhere.mdb"), carpeta.file("MvxBak01.mdb")));
    EXPECT_EQ(NombreCopiaSeguridad(carpeta.path()), carpeta.file("MvxBak02.mdb"));
}
