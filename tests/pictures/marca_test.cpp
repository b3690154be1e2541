/*
 * Loads the picture library from a folder, checks the pictures its object hands out, and checks
 * that release or a failed load leaves Marca() null.
 */
#include "startup/objetomarca.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The picture library is built beside the test programs' build folder.
static QString buildFolder() { return QStringLiteral(MIRVEX_BUILD_DIR); }

TEST(Marca, CreatedFromTheLibraryInTheProgramFolder) {
    ASSERT_TRUE(CrearObjetoMarca(buildFolder()));
    ObjetoMarca* m = Marca();
    ASSERT_NE(m, nullptr);
    // Numbers 0 to 2 give a picture, with 1 and 2 different; the neighbours 3 and -1 give null
    // pixmaps.
    const QPixmap a = m->tapiz(1), b = m->tapiz(2), c = m->tapiz(0);
    EXPECT_EQ(a.size(), QSize(1024, 768));
    EXPECT_FALSE(c.isNull());
    EXPECT_NE(a.toImage(), b.toImage());
    EXPECT_TRUE(m->tapiz(3).isNull());
    EXPECT_TRUE(m->tapiz(-1).isNull());
    LiberarObjetoMarca();
    EXPECT_EQ(Marca(), nullptr);
}

TEST(Marca, MissingLibraryLeavesNoObject) {
    TempFolder empty;
    EXPECT_FALSE(CrearObjetoMarca(empty.path()));
    EXPECT_EQ(Marca(), nullptr);
    // a file that is no library
    empty.write("fenlo.so", "not a library");
    // The file exists this time, so the failure comes from loading it.
    EXPECT_FALSE(CrearObjetoMarca(empty.path()));
    EXPECT_EQ(Marca(), nullptr);
}
