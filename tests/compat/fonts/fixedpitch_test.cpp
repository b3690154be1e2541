// Fixed-pitch stand-ins as the font configuration ranks them. Configurations of the test's own,
// over the fonts that every station has (DejaVu and Liberation, from scripts/setup), play a
// station whose generic monospace answers first with a face that is not fixed pitch, as the
// print system's fonts make it (their dual-width mono face).
#include "compat/fonts/fixedpitch.h"
#include "support/tempfolder.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A configuration whose generic monospace prefers these families, in this order, before the
// station's own preferences; it keeps its font caches in that folder.
FcConfig* Configuracion(const QStringList& monospace, const TempFolder& cache) {
    QByteArray preferidas;
    for (const QString& f : monospace)
        preferidas += "<family>" + f.toUtf8() + "</family>";
    const QByteArray xml = "<?xml version=\"1.0\"?><fontconfig>"
                           "<dir>/usr/share/fonts/truetype/dejavu</dir>"
                           "<dir>/usr/share/fonts/truetype/liberation</dir>"
                           "<cachedir>" + cache.path().toUtf8() + "</cachedir>"
                           "<alias binding=\"strong\"><family>monospace</family><prefer>" +
                           preferidas +
                           "</prefer></alias>"
                           "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                           "</fontconfig>";
    FcConfig* c = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue) ||
        !FcConfigBuildFonts(c)) {
        FcConfigDestroy(c);
        return nullptr;
    }
    return c;
}

struct Caso {
    const char* buscada;
    QStringList monospace;
    const char* esperada; // empty: any fixed-pitch family other than the proportional one preferred
};

} // namespace

TEST(FixedPitchTest, TakesTheFirstFixedPitchFaceThatTheConfigurationRanks) {
    const TempFolder cache;
    const QStringList proporcionalPrimero{QStringLiteral("DejaVu Sans")};
    const Caso casos[] = {
        // the proportional face is passed over, and the next one is the configuration's choice,
        // not the first fixed-pitch family by name
        {"Nowhere Sans", {"DejaVu Sans", "Liberation Mono", "DejaVu Sans Mono"}, "Liberation Mono"},
        {"Nowhere Sans", {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Mono"}, "DejaVu Sans Mono"},
        // the metric twin comes before the generic face
        {"Courier New", proporcionalPrimero, "Liberation Mono"},
        {"courier new", proporcionalPrimero, "Liberation Mono"},
        // a family that is there and fixed pitch is its own stand-in
        {"DejaVu Sans Mono", proporcionalPrimero, "DejaVu Sans Mono"},
        // one that is there but proportional is not
        {"DejaVu Sans", proporcionalPrimero, ""},
        {"Nowhere Sans", proporcionalPrimero, ""},
        {"", proporcionalPrimero, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.buscada) + " / " + c.monospace.join(',').toStdString());
        FcConfig* config = Configuracion(c.monospace, cache);
        ASSERT_NE(config, nullptr);
        const QString hallada = FixedPitch::Family(QString::fromUtf8(c.buscada), config);
        FcConfigDestroy(config);
        EXPECT_TRUE(QFontDatabase::isFixedPitch(hallada)) << hallada.toStdString();
        if (*c.esperada)
            EXPECT_EQ(hallada, QString::fromUtf8(c.esperada));
        else
            EXPECT_NE(hallada, QStringLiteral("DejaVu Sans"));
    }
}

// On the station itself, whatever fonts it has: what a box or a ticket is given draws fixed pitch.
TEST(FixedPitchTest, FontsGivenOnThisStationAreFixedPitch) {
    const QFont sistema = FixedPitch::SystemFont();
    EXPECT_TRUE(QFontInfo(sistema).fixedPitch()) << QFontInfo(sistema).family().toStdString();
    EXPECT_EQ(sistema.pointSizeF(), QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF());

    for (const char* buscada : {"Courier New", "Nowhere Sans", "DejaVu Sans", ""}) {
        SCOPED_TRACE(buscada);
        const QFontInfo i(FixedPitch::Font(QString::fromUtf8(buscada), 13));
        EXPECT_TRUE(i.fixedPitch()) << i.family().toStdString();
        EXPECT_EQ(i.pointSize(), 13);
        EXPECT_TRUE(QFontDatabase::isFixedPitch(FixedPitch::Family(QString::fromUtf8(buscada))));
    }
}
