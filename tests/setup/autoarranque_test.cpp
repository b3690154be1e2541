// The start-up entry through the XDG autostart files of a temporary configuration folder.
#include "compat/trebuc/registrowindows.h"
#include "setup/autoarranque.h"
#include "support/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(AutoarranqueTest, ValueQuotesAsDesktopEntriesWant) {
    struct Caso {
        const char *ejecutable, *carpeta, *valor;
    } const casos[] = {
        {"/opt/mirvex/mirvex", "/opt/mirvex", "/opt/mirvex/mirvex"},
        {"/opt/mirvex/mirvex", "/opt/mirvex/", "/opt/mirvex/mirvex"},
        {"/opt/mirvex/mirvex", "/srv/bascula 2", "/opt/mirvex/mirvex --folder \"/srv/bascula 2\""},
        {"/home/a b/mirvex", "/home/a b", "\"/home/a b/mirvex\""},
        {"/opt/100%/mirvex", "/opt/100%", "/opt/100%%/mirvex"},
        {"/opt/x$y/mirvex", "/opt/x$y", "\"/opt/x\\\\$y/mirvex\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Autoarranque::Valor(c.ejecutable, c.carpeta), QString::fromUtf8(c.valor)) << c.ejecutable;
}

TEST(AutoarranqueTest, EntryIsWrittenReadBackAndRemoved) {
    TempFolder home;
    RegistroXdg registro(home.path());
    const QString valor = Autoarranque::Valor("/opt/mirvex/mirvex", "/srv/b 1");
    EXPECT_FALSE(Autoarranque::Existe(registro, valor));
    EXPECT_TRUE(Autoarranque::Poner(registro, valor));
    EXPECT_TRUE(QFile::exists(home.file("autostart/Mirvex.desktop")));
    EXPECT_TRUE(Autoarranque::Existe(registro, valor));
    // another installation's entry is not this program's
    EXPECT_FALSE(Autoarranque::Existe(registro, Autoarranque::Valor("/opt/otra/mirvex", "/opt/otra")));
    // False is the result even though the removal works, as the next check shows, so it must not
    // be taken for a failure.
    EXPECT_FALSE(Autoarranque::Quitar(registro, valor));
    EXPECT_FALSE(QFile::exists(home.file("autostart/Mirvex.desktop")));
}

TEST(AutoarranqueTest, AFolderThatCannotBeWrittenTellsSo) {
    TempFolder home;
    // A plain file occupies the name of the autostart folder, so the folder cannot be created and
    // the write fails whatever rights the user has.
    home.write("autostart", "a file where the folder should be");
    RegistroXdg registro(home.path());
    EXPECT_FALSE(Autoarranque::Poner(registro, "/opt/mirvex/mirvex"));
    EXPECT_FALSE(Autoarranque::Existe(registro, "/opt/mirvex/mirvex"));
}

} // namespace
