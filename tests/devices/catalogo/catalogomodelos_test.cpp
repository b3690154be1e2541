// The model catalogue: names as the picker and the screens show them, icons, capabilities, the
// defaults of new indicator records and of their lines, and the remote-display types.
#include "devices/catalogomodelos.h"
#include "devices/iconosmodelos.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/general.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace CatalogoModelos;

namespace {

// The display texts are shared by the whole process and tests replace some of them through
// PonerTexto, so the base texts are loaded before and after each test. Without the second load a
// replaced text would show in the tests that follow.
class CatalogoTest : public ::testing::Test {
protected:
    void SetUp() override { Literal::CargarTextosBase(); }
    void TearDown() override { Literal::CargarTextosBase(); }
};

// The name is UTF-16 so that accented letters such as the one in "Gravitón" are compared exactly.
struct Nombre {
    int16_t modelo;
    const char16_t* nombre;
};

// Blanks count: model 13 has two of them between "DIBAL" and "VD-310". Codes 31, -1 and 32767 are
// outside the catalogue and give an empty name, not an error.
TEST_F(CatalogoTest, NamesKeepTheirExactBlanksAndGeneralTexts) {
    const Nombre casos[] = {
        {0, u"Microgram IE-21"},
        {2, u"Microgram IE-152 Mejorado"},
        {3, u"Fidens-Wifols CM4 / IP2"},
        {13, u"DIBAL  VD-310"},
        {14, u"HBM TRADE (C.Digital)"},
        {18, u"Fidens-Wifols CM6 V.2 rev.8"},
        {26, u"Gravitón G1"},
        {27, u"Genérico"},
        {28, u"Giropès GI511P"},
        {30, u"Epelsa CYBER C/CN-10"},
        {31, u""},
        {-1, u""},
        {32767, u""},
    };
    for (const Nombre& c : casos)
        EXPECT_EQ(NombreModelo(c.modelo), QString::fromUtf16(c.nombre)) << c.modelo;
}

// Names have to be composed from the texts in force at the time of the call. Text 214 is only the
// last word of model 2's name, while 288 and 287 are the whole names of model 27 and of maker 14.
// A name built once and kept would still end in "Mejorado".
TEST_F(CatalogoTest, NamesFollowALanguageFile) {
    Literal::PonerTexto(QStringLiteral("Improved"), 214);
    Literal::PonerTexto(QStringLiteral("Generic"), 288);
    Literal::PonerTexto(QStringLiteral("Any maker"), 287);
    EXPECT_EQ(NombreModelo(2), QStringLiteral("Microgram IE-152 Improved"));
    EXPECT_EQ(NombreModelo(27), QStringLiteral("Generic"));
    EXPECT_EQ(NombreFabricante(14), QStringLiteral("Any maker"));
    // Model 1 shares its first words with model 2 but has no general text in it, so the
    // replacement must not reach it.
    EXPECT_EQ(NombreModelo(1), QStringLiteral("Microgram IE-152"));
}

// Makers run from 1 to 16. The numbers just outside, 0 and 17, give an empty name and a null logo.
TEST_F(CatalogoTest, MakerNames) {
    EXPECT_EQ(NombreFabricante(1), QStringLiteral("BILANCIAI"));
    EXPECT_EQ(NombreFabricante(11), QStringLiteral("ARPEGE MASTERK"));
    EXPECT_EQ(NombreFabricante(14), QString::fromUtf8("Genérico"));
    EXPECT_EQ(NombreFabricante(15), QString::fromUtf8("GIROPÈS"));
    EXPECT_EQ(NombreFabricante(16), QStringLiteral("SENEL"));
    EXPECT_EQ(NombreFabricante(0), QString());
    EXPECT_EQ(NombreFabricante(17), QString());
    EXPECT_TRUE(LogoFabricante(0).isNull());
    EXPECT_TRUE(LogoFabricante(17).isNull());
}

TEST_F(CatalogoTest, UnknownModelsShowTheDefaultIcon) {
    EXPECT_EQ(NumeroIconoModelo(31), kIconoDesconocido);
    EXPECT_EQ(NumeroIconoModelo(-1), kIconoDesconocido);
    const QImage desconocido = IconosModelos::Icono(kIconoDesconocido).toImage();
    // Two null images compare equal, so without this stop a missing default picture would let the
    // comparisons below pass.
    ASSERT_FALSE(desconocido.isNull());
    EXPECT_EQ(IconoModelo(31).toImage(), desconocido);
    EXPECT_EQ(IconoModelo(-1).toImage(), desconocido);
    // A known model must differ from the default; otherwise a lookup that failed for every model
    // would go unnoticed.
    EXPECT_NE(IconoModelo(0).toImage(), desconocido);
}

// Models 5, 8 and 15 have one picture between them. Both levels are compared: the icon number that
// the model maps to, and the pixels finally shown.
TEST_F(CatalogoTest, ModelsSharingAnIconShowTheSamePicture) {
    EXPECT_EQ(NumeroIconoModelo(5), NumeroIconoModelo(15));
    EXPECT_EQ(IconoModelo(5).toImage(), IconoModelo(8).toImage());
    EXPECT_EQ(NumeroIconoModelo(1), 101);
    EXPECT_EQ(NumeroIconoModelo(30), 126);
}

// Collects the 26 model icons (101 to 126) and the 16 maker logos (201 to 216) and uses the raw
// pixels of each as a key in a set, so a picture stored under two numbers is found.
TEST_F(CatalogoTest, EveryIconAndLogoIsItsOwnPicture) {
    QList<int> recursos;
    for (int n = 101; n <= 126; ++n)
        recursos << n;
    for (int n = 201; n <= 216; ++n)
        recursos << n;
    QSet<QByteArray> vistos;
    for (int n : recursos) {
        const QImage img = IconosModelos::Icono(n).toImage();
        // A number without a picture gives a null image of size 0 x 0 and stops here, before its
        // bytes are read.
        ASSERT_EQ(img.size(), QSize(32, 32)) << n;
        // This constructor copies the pixels, so the key stays valid in the set after the image is
        // gone.
        const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        EXPECT_FALSE(vistos.contains(bytes)) << "picture " << n << " repeats another";
        vistos.insert(bytes);
    }
    // The logo number is 200 plus the maker: maker 5 shows picture 205.
    EXPECT_EQ(LogoFabricante(5).toImage(), IconosModelos::Icono(205).toImage());
    // 100, 127 and 200 border the two ranges. They give a null picture, not the default icon; that
    // replacement happens in the lookup by model.
    EXPECT_TRUE(IconosModelos::Icono(100).isNull());
    EXPECT_TRUE(IconosModelos::Icono(127).isNull());
    EXPECT_TRUE(IconosModelos::Icono(200).isNull());
}

TEST_F(CatalogoTest, CapabilitiesTheInstallationScreensCheck) {
    // The loop goes one code beyond each end of the catalogue, so it also proves that -1 and 31
    // are not taken for the DDE model, which is 14 alone.
    for (int16_t m = -1; m <= 31; ++m)
        EXPECT_EQ(EsModeloDDE(m), m == 14) << m;
    EXPECT_EQ(TipoImpresoraModelo(1), 2);
    EXPECT_EQ(TipoImpresoraModelo(17), 1);
    EXPECT_EQ(TipoImpresoraModelo(15), 1);
    EXPECT_EQ(TipoImpresoraModelo(9), 0);
    EXPECT_TRUE(AdmiteSalidasManiobra(25));
    EXPECT_FALSE(AdmiteSalidasManiobra(29));
    EXPECT_TRUE(AdmiteBusRS485(14));
    EXPECT_FALSE(AdmiteBusRS485(11));
    // codes outside the catalogue can do nothing
    for (int16_t m : {int16_t(-1), int16_t(31)}) {
        EXPECT_EQ(TipoImpresoraModelo(m), 0);
        EXPECT_FALSE(AdmiteSalidasManiobra(m));
        EXPECT_FALSE(AdmiteBusRS485(m));
        // A code without a controller still gets a value, the null class, which callers can
        // compare against.
        EXPECT_EQ(ClaseControlador(m), ClaseNula());
    }
}

// The picker's order and the catalogue's own tables have to agree. The codes offered are gathered
// group by group and then counted for every model from 0 to 30.
TEST_F(CatalogoTest, ThePickerOffersEveryListedModelOnceUnderItsMaker) {
    QList<int16_t> ofrecidos;
    for (const GrupoFabricante& g : OrdenSelector()) {
        EXPECT_FALSE(g.modelos.isEmpty());
        for (int16_t m : g.modelos) {
            // A model placed under the wrong heading shows here, because the catalogue is asked
            // for its maker independently of the group.
            EXPECT_EQ(FabricanteModelo(m), g.fabricante) << m;
            ofrecidos << m;
        }
    }
    // The count must be exactly 1 or 0: 2 would mean a model listed twice, even under different
    // makers, and 0 for an offered model would mean that it cannot be picked.
    for (int16_t m = 0; m <= 30; ++m)
        EXPECT_EQ(ofrecidos.count(m), ModeloOfrecido(m) ? 1 : 0) << m;
    for (int16_t m : {2, 3, 29})
        EXPECT_FALSE(ModeloOfrecido(m)) << m;
    // The groups do not follow the maker numbers: 14 comes first and 12 last.
    EXPECT_EQ(OrdenSelector().first().fabricante, 14);
    EXPECT_EQ(OrdenSelector().last().fabricante, 12);
}

// ---- defaults of a new record -----------------------------------------------------------------

// A record full of values that no default has, so every overwritten field shows.
CfgIndicador usado(int16_t modelo) {
    CfgIndicador r;
    r.Modelo = modelo;
    // Canal and Desatendido are not defaults of the model. They carry a recognisable 3 here
    // because the tests below expect them to survive.
    r.Canal = 3;
    r.Direccion = 9;
    r.TimeOut = 9;
    r.TmOut_2 = 9;
    r.AsignarCodigos = QStringList{"9", "9"};
    r.Protocolo = 9;
    r.DisplayReposo1 = "x";
    r.DisplayReposo2 = "y";
    r.Desatendido = 3;
    r.CaracteresProtocolo = "z";
    r.CortadorPapel = 9;
    return r;
}

TEST_F(CatalogoTest, DefaultsOfATrf1Terminal) {
    CfgIndicador r = usado(17);
    CatalogoModelos::DefectosIndicador(r);
    // The expected record starts from the same filled one, so each field that is not set below is
    // checked as unchanged. The comparison of whole records then also catches a default written to
    // a field that should have been left alone.
    CfgIndicador esperado = usado(17);
    esperado.Direccion = 1;
    esperado.TimeOut = 1000;
    esperado.TmOut_2 = 4000;
    esperado.Protocolo = 0;
    // The old list {"9", "9"} is replaced as a whole, not extended.
    esperado.AsignarCodigos = QStringList{"-1"};
    esperado.DisplayReposo1 = "PONER VEHICULO";
    esperado.DisplayReposo2 = "EN LA PLATAFORMA";
    esperado.CaracteresProtocolo = "1";
    esperado.CortadorPapel = 2;
    EXPECT_EQ(r, esperado);
}

TEST_F(CatalogoTest, DefaultsOfAnIe152) {
    CfgIndicador r = usado(1);
    CatalogoModelos::DefectosIndicador(r);
    CfgIndicador esperado = usado(1);
    esperado.Direccion = 1;
    esperado.TimeOut = 500;
    esperado.TmOut_2 = 2000;
    esperado.Protocolo = 1;
    esperado.AsignarCodigos = QStringList{"0", "2", "1", "-1"};
    // Empty texts are defaults too: the old "x" and "y" have to be wiped, or a record that changes
    // model would keep the idle texts of the previous one.
    esperado.DisplayReposo1 = "";
    esperado.DisplayReposo2 = "";
    esperado.CaracteresProtocolo = "";
    esperado.CortadorPapel = 0;
    EXPECT_EQ(r, esperado);
}

// Holds only the defaults that differ among these models. What is the same for all of them is
// written as a constant in the loop.
struct Defecto {
    int16_t modelo;
    int16_t direccion, timeOut, tmOut2;
    const char* reposo1;
    const char* caracteres;
};

// Models 3 and 11 share the protocol characters but not the address (1 and 0), and so do not share
// one set of defaults. Model 14 has zero for the address and both times.
TEST_F(CatalogoTest, DefaultsOfOtherModels) {
    const Defecto casos[] = {
        {0, 0, 500, 0, "", ""},
        {3, 1, 1000, 0, "", "\"P\",2,3"},
        {11, 0, 1000, 0, "", "\"P\",2,3"},
        {5, 1, 1000, 4000, "BASCULA PUBLICA", ""},
        {8, 1, 1000, 4000, "AUTO-DOSIFICADOR", ""},
        {6, 0, 1000, 0, "", "$"},
        {30, 0, 1000, 0, "", "$"},
        {10, 1, 1000, 0, "", "6,2,3"},
        {12, 0, 2000, 0, "", ""},
        {14, 0, 0, 0, "", ""},
        {25, 1, 500, 0, "", ""},
        {29, 1, 500, 0, "PONER VEHICULO", ""},
        {27, 0, 1000, 0, "", ""},
    };
    for (const Defecto& c : casos) {
        CfgIndicador r = usado(c.modelo);
        CatalogoModelos::DefectosIndicador(r);
        EXPECT_EQ(r.Direccion, c.direccion) << c.modelo;
        EXPECT_EQ(r.TimeOut, c.timeOut) << c.modelo;
        EXPECT_EQ(r.TmOut_2, c.tmOut2) << c.modelo;
        EXPECT_EQ(r.Protocolo, 0) << c.modelo;
        // The list is optional: these models leave it without a value, which is not the same as an
        // empty list.
        EXPECT_FALSE(r.AsignarCodigos.has_value()) << c.modelo;
        EXPECT_EQ(r.DisplayReposo1, QString::fromUtf8(c.reposo1)) << c.modelo;
        EXPECT_EQ(r.CaracteresProtocolo, QString::fromUtf8(c.caracteres)) << c.modelo;
        EXPECT_EQ(r.CortadorPapel, 0) << c.modelo;
        // Canal and Desatendido keep the 3 given by usado(), whatever the model.
        EXPECT_EQ(r.Canal, 3) << c.modelo;
        EXPECT_EQ(r.Desatendido, 3) << c.modelo;
    }
    // The quotation marks belong to the stored text, so "P",2,3 counts 7 characters. This guards
    // the escapes in the table above.
    EXPECT_EQ(QString::fromUtf8("\"P\",2,3").size(), 7);
}

// For a code outside the catalogue the defaults do nothing at all: the record is not cleared and
// the code itself is not corrected.
TEST_F(CatalogoTest, AnUnknownModelKeepsItsRecord) {
    for (int16_t m : {int16_t(-1), int16_t(31)}) {
        CfgIndicador r = usado(m);
        CatalogoModelos::DefectosIndicador(r);
        EXPECT_EQ(r, usado(m));
    }
}

// Follows the path from the preferred model in the general settings, through the registered source
// of defaults, to the record that AgregarIndicador adds. It works on the global configuration, so
// the order of the steps matters.
TEST_F(CatalogoTest, ANewIndicatorRecordTakesThePreferredModelsDefaults) {
    ConfiguracionPorDefecto();
    General().IndicadorPreferido = 17;
    CfgIndicadores().clear();
    // The source has to be registered before the record is added, since the defaults are taken
    // during that call.
    setFuenteDefectosIndicador(&FuenteDefectos());
    AgregarIndicador();
    // The source is a global pointer. It is taken out before the first ASSERT, which could leave
    // the test early and keep it registered for others.
    setFuenteDefectosIndicador(nullptr);
    ASSERT_EQ(CfgIndicadores().size(), 1u);
    // A copy, because the next line resets the configuration that holds the record. That reset
    // comes before the checks, so it also happens when one of them fails.
    const CfgIndicador nuevo = CfgIndicadores()[0];
    ConfiguracionPorDefecto();
    EXPECT_EQ(nuevo.Modelo, 17);
    EXPECT_EQ(nuevo.CortadorPapel, 2);
    EXPECT_EQ(nuevo.DisplayReposo2, QStringLiteral("EN LA PLATAFORMA"));
}

// ---- line settings ------------------------------------------------------------------------------

class ParametrosTest : public CatalogoTest {
protected:
    // Each line starts with the mark "antes", so a test can tell a line that was written from one
    // that was not. The marks are set again for every test because the lines are global.
    void SetUp() override {
        CatalogoTest::SetUp();
        for (CfgCanal& c : CfgCanales())
            c.Parametros = QStringLiteral("antes");
    }
    // Gives the settings of all lines in order, so that one comparison shows both the line written
    // and those left alone.
    QStringList lineas() const {
        QStringList l;
        for (const CfgCanal& c : CfgCanales())
            l << c.Parametros;
        return l;
    }
};

// Canal is an index from zero: with 2, the third line changes and the other three keep their mark.
TEST_F(ParametrosTest, TheModelsSettingsGoToItsLineOnly) {
    CfgIndicador r;
    r.Modelo = 9;
    r.Canal = 2;
    ParametrosCanalModelo(r);
    EXPECT_EQ(lineas(), QStringList({"antes", "antes", "4800,E,7,2", "antes"}));
}

TEST_F(ParametrosTest, ANegativeOrMissingLineChangesNothing) {
    CfgIndicador r;
    r.Modelo = 9;
    // There are four lines, 0 to 3, so 4 is the first one missing. Neither value may be used as an
    // index.
    for (int16_t canal : {int16_t(-1), int16_t(4)}) {
        r.Canal = canal;
        ParametrosCanalModelo(r);
        EXPECT_EQ(lineas(), QStringList({"antes", "antes", "antes", "antes"})) << canal;
    }
}

// Unlike the record defaults, line settings are written for unknown codes as well: 31 and -1 get
// the general "9600,N,8,1". The parts are speed, parity, data bits and stop bits, except for model
// 14, whose text is not a serial setting.
TEST_F(ParametrosTest, SettingsByModel) {
    const std::pair<int16_t, const char*> casos[] = {
        {0, "1200,O,7,1"},  {20, "9600,O,7,1"},  {18, "9600,E,7,1"}, {16, "9600,E,8,1"},
        {8, "1200,N,8,1"},  {17, "19200,N,8,1"}, {22, "9600,N,8,2"}, {14, "TRADE,_#|IO|INPUT|OUTPUT"},
        {23, "9600,N,8,1"}, {31, "9600,N,8,1"},  {-1, "9600,N,8,1"},
    };
    for (const auto& [modelo, parametros] : casos) {
        CfgIndicador r;
        r.Modelo = modelo;
        r.Canal = 1;
        ParametrosCanalModelo(r);
        EXPECT_EQ(CfgCanales()[1].Parametros, QString::fromUtf8(parametros)) << modelo;
    }
}

TEST_F(ParametrosTest, RemoteDisplays) {
    EXPECT_EQ(TiposRepetidorOfrecidos(), QStringList({"Sensocar REP/xxx", "DIBAL RD-3", "SHS - 5312"}));
    CfgRepetidor r;
    r.Canal = 0;
    r.Tipo = QStringLiteral("DIBAL RD-3");
    ParametrosCanalRepetidor(r);
    EXPECT_EQ(CfgCanales()[0].Parametros, QStringLiteral("4800,N,8,2"));
    // Types are compared exactly. "Dibal RD-3" differs only in its capitals, yet it gets the
    // general settings, as the empty type and "SHS - 5312" do.
    for (const char* tipo : {"SHS - 5312", "", "Dibal RD-3"}) {
        r.Tipo = QString::fromUtf8(tipo);
        r.Canal = 3;
        ParametrosCanalRepetidor(r);
        EXPECT_EQ(CfgCanales()[3].Parametros, QStringLiteral("9600,N,8,1")) << tipo;
        EXPECT_FALSE(RepetidorAdmiteBusRS485(r.Tipo));
    }
    r.Canal = -1;
    r.Tipo = QStringLiteral("DIBAL RD-3");
    ParametrosCanalRepetidor(r);
    EXPECT_EQ(lineas(), QStringList({"4800,N,8,2", "antes", "antes", "9600,N,8,1"}));
}

} // namespace
