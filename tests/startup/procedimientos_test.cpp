/*
 * The tests call small helper functions one by one and compare results, mostly through tables of
 * cases. Functions that depend on the text catalogue or on General() run under a fixture that
 * reloads both before and after each test. Those that depend on their arguments alone use plain
 * tests. The message tests work through the installed message service, which is a shared
 * pointer-like setting and has to be put back after a change.
 */
#include "compat/trebuc/variant.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "startup/serviciomensajes.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

class ProcedimientoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    // Both stores are global, and tests here rename auxiliaries and replace text 243, so the texts
    // are reloaded as well as the settings.
    void TearDown() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
};

// Kinds 5 to 10 are the six auxiliaries, whose names come from the settings at index kind minus 4:
// kind 7 gives entry 3, "Obra", and kind 10 gives entry 6, "Zona". Kinds outside 1 to 11 give an
// empty value.
TEST_F(ProcedimientoTest, NamesOfTheReferenceKinds) {
    General().NombreAuxSingular[3] = "Obra";
    General().NombreAuxSingular[6] = "Zona";
    const struct {
        int16_t tipo;
        Variant nombre;
    } casos[] = {
        {1, Variant("Cliente")},
        {2, Variant("Proveedor")},
        {3, Variant("Producto")},
        {4, Variant("Transportista")},
        {5, Variant("Origen")},
        {6, Variant("Destino")},
        {7, Variant("Obra")},
        {10, Variant("Zona")},
        {11, Variant(u("Vehículo"))},
        {0, Variant()},
        {12, Variant()},
        {-1, Variant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(NombreTipoReferencia(c.tipo), c.nombre);
    }
}

// The first argument picks the text, the second the auxiliary whose names replace @S (singular),
// @P (plural) and @A (abbreviation). The marks are case-sensitive, so "@s" stays. Auxiliary 0
// leaves the text as it is, and an unknown text number gives an empty string.
TEST_F(ProcedimientoTest, TextOfAnAuxiliaryReference) {
    EXPECT_EQ(TextoReferenciaAuxiliar(243, 2), u("UN registro de Destino: ¿SEGURO?"));
    EXPECT_EQ(TextoReferenciaAuxiliar(189, 1), "C.Org.");
    // Put back by the built-in texts in TearDown.
    Literal::PonerTexto("Nuevo @S de la lista de @P (@A); @s queda", 243);
    EXPECT_EQ(TextoReferenciaAuxiliar(243, 1), u("Nuevo Origen de la lista de Orígenes (Org.); @s queda"));
    EXPECT_EQ(TextoReferenciaAuxiliar(243, 0), "Nuevo @S de la lista de @P (@A); @s queda");
    EXPECT_EQ(TextoReferenciaAuxiliar(9999, 1), "");
}

// Index 0 gives the bare prefix, 1 to 4 add the suffix of the reference kind, and an index on
// either side of that range gives an empty string.
TEST(ReferenceColumns, CodeAndNameColumns) {
    const char* codigos[] = {"COD", "CODCLI", "CODPRV", "CODPRD", "CODTRP"};
    const char* nombres[] = {"NOM", "NOMCLI", "NOMPRV", "NOMPRD", "NOMTRP"};
    for (int16_t t = 0; t <= 4; ++t) {
        EXPECT_EQ(CampoCodigoReferencia(t), codigos[t]);
        EXPECT_EQ(CampoNombreReferencia(t), nombres[t]);
    }
    EXPECT_EQ(CampoCodigoReferencia(5), "");
    EXPECT_EQ(CampoNombreReferencia(-1), "");
}

// A code without a detail text gives an empty string, not an error.
TEST_F(ProcedimientoTest, LineErrorDetail) {
    EXPECT_EQ(DetalleErrorCanal(14), u("El canal no parece estar disponible para la Aplicación"));
    EXPECT_EQ(DetalleErrorCanal(18), u("No hay señales DSR y/o CTS en la línea"));
    EXPECT_EQ(DetalleErrorCanal(6), "");
    EXPECT_EQ(DetalleErrorCanal(0), "");
}

TEST(Valores, NullIsFalse) {
    EXPECT_FALSE(BooleanoNuloFalso(Variant::null()));
    EXPECT_FALSE(BooleanoNuloFalso(Variant()));
    EXPECT_TRUE(BooleanoNuloFalso(Variant(true)));
    EXPECT_TRUE(BooleanoNuloFalso(Variant(int16_t(-1))));
    EXPECT_FALSE(BooleanoNuloFalso(Variant(int16_t(0))));
    EXPECT_TRUE(BooleanoNuloFalso(Variant("True")));
    EXPECT_FALSE(BooleanoNuloFalso(Variant("quizá"))); // not a Boolean: no error, False
    EXPECT_EQ(TresBitsBajos(7), 7);
    // 0x8D is 10001101 in binary, and its last three bits, 101, make 5.
    EXPECT_EQ(TresBitsBajos(0x8D), 5);
    EXPECT_EQ(TresBitsBajos(255), 7);
}

// 999999 is the last value before the restart at 0. A value already outside the range, such as
// 1500000 or -5, also restarts at 0 and is not counted on.
TEST(Valores, CounterRunsFromZeroTo999999) {
    const struct {
        int32_t antes, despues;
    } casos[] = {{0, 1}, {41, 42}, {999998, 999999}, {999999, 0}, {1500000, 0}, {-5, 0}};
    for (const auto& c : casos) {
        int32_t n = c.antes;
        AvanzarContador(n);
        EXPECT_EQ(n, c.despues) << c.antes;
    }
}

// All amounts start at 200. "10%" takes off 20 and leaves 180, while "15" takes off 15 as a fixed
// sum. A percentage text is rewritten as number, blank and sign, dropping what followed; a fixed
// sum keeps its text, blanks included, unless it cannot be read, which empties it.
TEST(Valores, Discounts) {
    const struct {
        const char* texto;
        double importe;
        const char* textoFinal;
        double valor;
        bool porcentaje;
    } casos[] = {
        {"10%", 180, "10 %", 10, true},
        {"10 % extra", 180, "10 %", 10, true},
        {" 7.5 %", 185, "7.5 %", 7.5, true},
        {"abc%", 200, " %", 0, true},
        {"%", 200, " %", 0, true},
        {"15", 185, "15", 15, false},
        {" 2,5 ", 197.5, " 2,5 ", 2.5, false},
        {"", 200, "", 0, false},
        {"quince", 200, "", 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The starting -1 shows that the value is set to 0 even when nothing could be read.
        double importe = 200, valor = -1;
        QString texto = u(c.texto);
        EXPECT_EQ(AplicarDescuento(importe, texto, valor), c.porcentaje);
        EXPECT_DOUBLE_EQ(importe, c.importe);
        EXPECT_EQ(texto, u(c.textoFinal));
        EXPECT_DOUBLE_EQ(valor, c.valor);
    }
}

// Weights 1 and 3 alternate from the left. The digits 400638133393 add up to 89, so 1 is missing
// to the next ten. With X in place of the 9 the sum is 80, and the check digit is 0. Any length
// but twelve gives an empty string.
TEST(Valores, Ean13CheckDigit) {
    EXPECT_EQ(AgregarDigitoEAN13("400638133393"), "4006381333931");
    EXPECT_EQ(AgregarDigitoEAN13("841234567890"), "8412345678905");
    EXPECT_EQ(AgregarDigitoEAN13("000000000000"), "0000000000000");
    EXPECT_EQ(AgregarDigitoEAN13("4006381333X3"), "4006381333X30"); // X counts as 0
    EXPECT_EQ(AgregarDigitoEAN13("40063813339"), "");
    EXPECT_EQ(AgregarDigitoEAN13("4006381333931"), "");
    EXPECT_EQ(AgregarDigitoEAN13(""), "");
}

// A specification is a decimal code, a hexadecimal code ending in a capital H, a quoted character
// or a single non-digit. NO in any case means no character and gives an empty string, whereas an
// unreadable or out-of-range one gives the character 0. The two results must not be confused: one
// has length 0, the other length 1.
TEST(Caracteres, ProtocolCharacter) {
    const QString cr(QChar(13));
    const QString nul(QChar(0));
    const struct {
        QString especificacion;
        QString caracter;
    } casos[] = {
        {"13", cr},
        {"0DH", cr},
        {"\"\r\"", cr},
        {" 13 ", cr},
        {"5", QString(QChar(5))}, // a digit alone is a code, not the digit
        {"0", nul},
        {"255", QString(QChar(0xFF))},
        {"128", u("€")}, // codes are Windows-1252 bytes
        {"80H", u("€")},
        {"02H", QString(QChar(2))},
        {"\"5\"", "5"},
        {"\"\"\"", "\""},
        {"$", "$"},
        {" ", " "},
        {"NO", ""},
        {"No", ""},
        {"no", ""},
        {"0dh", nul},
        {"256", nul},
        {"-1", nul},
        {"0DH ", nul},
        {"ETX", nul},
        {"", nul},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.especificacion.toStdString());
        EXPECT_EQ(CaracterProtocolo(c.especificacion), c.caracter);
    }
}

// The key is the character after the first "&", compared without regard to case. With no "&", or
// with nothing after it, no key matches.
TEST(Caracteres, AcceleratorKey) {
    QPushButton salir("&Salir");
    EXPECT_TRUE(EsTeclaAceleradora("s", &salir));
    EXPECT_TRUE(EsTeclaAceleradora("S", &salir));
    EXPECT_FALSE(EsTeclaAceleradora("a", &salir));
    QPushButton alFinal("Salir&");
    EXPECT_FALSE(EsTeclaAceleradora("s", &alFinal));
    QPushButton sin("Salir");
    EXPECT_FALSE(EsTeclaAceleradora("s", &sin));
    QPushButton segundo("Con&firmar &Todo"); // the first "&" counts
    EXPECT_TRUE(EsTeclaAceleradora("F", &segundo));
    EXPECT_FALSE(EsTeclaAceleradora("t", &segundo));

    QLabel etiqueta("&Nombre");
    EXPECT_TRUE(EsTeclaAceleradora("n", &etiqueta));
    QGroupBox marco("&Datos");
    EXPECT_TRUE(EsTeclaAceleradora("d", &marco));
    QAction accion("&Imprimir", nullptr);
    EXPECT_TRUE(EsTeclaAceleradora("i", &accion));
    // An object of no known widget type can supply its caption through the "Caption" property.
    QObject propio;
    propio.setProperty("Caption", "&Reintentar");
    EXPECT_TRUE(EsTeclaAceleradora("r", &propio));

    // A text box has text but no caption.
    QLineEdit caja("&Salir");
    EXPECT_FALSE(EsTeclaAceleradora("s", &caja));
    EXPECT_FALSE(EsTeclaAceleradora("s", nullptr));
}

// The prepared answer serves one call: the first returns No, which is 7, and the second gets 1.
TEST(Mensajes, GoThroughTheInstalledMessageBox) {
    RecordingMessages grabadora;
    grabadora.answer(RespuestaMensaje::No);
    EXPECT_EQ(MensajeModal("¿Seguro?", BotonesMensaje::SiNo + BotonesMensaje::Pregunta, "Mirvex"), 7);
    EXPECT_EQ(MensajeModal("Hecho"), 1);
    // Must hold before the entries are indexed, so a wrong count ends the test here.
    ASSERT_EQ(grabadora.count(), 2);
    EXPECT_EQ(grabadora.messages()[0].texto, u("¿Seguro?"));
    // 36 is the sum of the two button flags: 4 for yes and no, 32 for the question icon.
    EXPECT_EQ(grabadora.messages()[0].botones, Variant(int32_t(36)));
    EXPECT_EQ(grabadora.messages()[0].titulo, Variant("Mirvex"));
    // Omitted arguments reach the box as not set, so it can apply its own defaults.
    EXPECT_TRUE(grabadora.last().botones.isEmpty());
    EXPECT_TRUE(grabadora.last().titulo.isEmpty());
}

// The result is none of the buttons, so a caller that deletes only on acceptance does nothing when
// there is nobody to ask.
TEST(Mensajes, WithoutAMessageBoxNothingIsConsented) {
    ServicioMensajes* antes = ServicioMensajesActual();
    setServicioMensajes(nullptr);
    EXPECT_EQ(MensajeModal("Borrar todo", BotonesMensaje::AceptarCancelar), RespuestaMensaje::Ninguna);
    // Puts the earlier service back, since the setting outlives this test.
    setServicioMensajes(antes);
}

} // namespace
