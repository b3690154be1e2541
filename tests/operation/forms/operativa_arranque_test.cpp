// How the screen starts: the first configuration while nothing is installed, otherwise the
// panels shown at the last close, shown or behind its notification-area icon; and the series
// switch surviving an engine error.
#include "compat/trebuc/utilidades.h"
#include "devices/plataforma.h"
#include "pantallaprueba.h"
#include "startup/almacenini.h"
#include "startup/portalservicio.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

namespace {

// The portal as the screen sees it: what was asked of it, in order.
class PortalGrabador : public PortalServicio {
public:
    // The argument goes into the logged text, so one comparison with a QStringList checks the
    // calls, their order and the number passed: Mostrar(3) is kept as "Mostrar 3".
    void Mostrar(int16_t m) override { llamadas << QStringLiteral("Mostrar %1").arg(m); }
    void Lineas_Click() override { llamadas << QStringLiteral("Lineas"); }
    QStringList llamadas;
};

class OperativaArranque : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        setPortalServicio(&portal);
    }
    // The base class goes down while the portal is still registered, and the pointer is taken back
    // last. The portal is a member of the fixture, so a pointer left registered would outlive it.
    void TearDown() override {
        PantallaPrueba::TearDown();
        setPortalServicio(nullptr);
    }
    // The screen made and started, hidden when escon.
    void arrancar(bool escon) {
        // op keeps ownership and setPantallaOperativa gets the bare pointer. The screen is
        // registered before Arranque, so the start already runs with it in place.
        op = std::make_unique<Operativa>();
        op->resize(1024, 768);
        setPantallaOperativa(op.get());
        op->Arranque(escon);
    }
    PortalGrabador portal;
};

TEST_F(OperativaArranque, NothingInstalledSendsTheTechnicianToTheFirstConfiguration) {
    struct Caso {
        // The length is also the number of indicator records: {} leaves none and {12, -1, 12}
        // makes three, the second without a model.
        std::vector<int16_t> modelos; // of the indicator records
        int16_t preferido;
        int16_t puertoUdp; // of platform 0
        bool instalado;
        const char* que;
    };
    // The second and fifth rows both hold an indicator without a model, yet the fifth counts as
    // installed, because port 5100 lets platform 0 do without one. The third row shows that models
    // alone are not enough when the preferred indicator is -1.
    const Caso casos[] = {
        {{12, 12, 12}, 0, 0, true, "every indicator with a model"},
        {{12, -1, 12}, 0, 0, false, "one indicator without a model among others"},
        {{12, 12, 12}, -1, 0, false, "no preferred indicator"},
        {{}, -1, 5100, true, "the only platform takes its weight over UDP, no indicator"},
        {{-1}, 0, 5100, true, "an indicator without a model, a platform over UDP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Fresh records for each case, so no model is carried over from the row before.
        CfgIndicadores().assign(c.modelos.size(), CfgIndicador{});
        for (size_t i = 0; i < c.modelos.size(); ++i)
            CfgIndicadores()[i].Modelo = c.modelos[i];
        General().IndicadorPreferido = c.preferido;
        CfgPlataformas()[0].PuertoRxUDP = c.puertoUdp;
        General().Plataformas = QList<double>{};
        // The portal lives through the whole loop. Without this the calls of the second row would
        // still be in the list when the third is compared.
        portal.llamadas.clear();
        arrancar(false);
        if (c.instalado) {
            EXPECT_TRUE(portal.llamadas.isEmpty());
            EXPECT_TRUE(op->ToyCargao());
            EXPECT_TRUE(op->isVisible());
        } else {
            // Both calls must come, in this order, and the start stops there: not loaded, not
            // shown and with no object for platform 0.
            EXPECT_EQ(portal.llamadas, (QStringList{"Mostrar 3", "Lineas"}));
            EXPECT_FALSE(op->ToyCargao());
            EXPECT_FALSE(op->isVisible());
            EXPECT_EQ(op->ObjetoPlataforma(0), nullptr);
        }
        op->close();
        op.reset();
    }
}

TEST_F(OperativaArranque, HiddenBehindItsIconThePlatformsKeepWorkingUntilShown) {
    General().Plataformas = QList<double>{0, 2};
    General().VerVarias = true;
    // the null driver weighs the platforms; without a portal the start never asks for one
    setPortalServicio(nullptr);
    arrancar(true);
    EXPECT_TRUE(op->Oculta());
    EXPECT_FALSE(op->isVisible());
    ASSERT_NE(op->ObjetoPlataforma(0), nullptr);
    ASSERT_NE(op->ObjetoPlataforma(2), nullptr);
    // the main timer runs while hidden: a timed state of a platform ends
    Plataforma* p0 = op->ObjetoPlataforma(0);
    p0->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_EQ(p0->Estado(), EstadoPlataforma::Despues);
    // One timer interval beyond the state's term, so that a tick falls after the term has run out,
    // wherever the timer stood when the state began.
    clock.advance(Plataforma::kPlazoEstado + n().Intervalo());
    EXPECT_EQ(p0->Estado(), EstadoPlataforma::Reposo);

    // The result tells whether the command was accepted, not whether anything changed: SHOW on a
    // visible screen still gives true, while a known word with something after it gives false and
    // leaves the screen hidden.
    EXPECT_FALSE(op->LinkExecute(QStringLiteral("SHOW now"))) << "an argument is refused";
    EXPECT_TRUE(op->Oculta());
    EXPECT_TRUE(op->LinkExecute(QStringLiteral("WAKEUP")));
    EXPECT_FALSE(op->Oculta());
    EXPECT_TRUE(op->isVisible());
    EXPECT_TRUE(op->LinkExecute(QStringLiteral("SHOW"))) << "shown already: nothing to do";
    EXPECT_TRUE(op->isVisible());
}

TEST_F(OperativaArranque, HiddenWithoutASizeItTakesTheScreens) {
    setPortalServicio(nullptr);
    op = std::make_unique<Operativa>();
    op->resize(0, 0);
    setPantallaOperativa(op.get());
    // The case needs a window that is really empty. Where the resize is not honoured there is
    // nothing to check, so the test is skipped.
    if (op->width() != 0 && op->height() != 0) GTEST_SKIP() << "this platform gives no empty window";
    op->Arranque(true);
    EXPECT_EQ(op->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(op->Oculta());
}

TEST_F(OperativaArranque, AnEngineErrorInTheSeriesSwitchIsShownAndTheSeriesAndPanelsStay) {
    setPortalServicio(nullptr);
    // The new series has index 1, and going back to 0 makes it the next one when SiguienteSerie is
    // called.
    NuevoBloque();
    CambiarBloque(0);
    ASSERT_EQ(General().UltimoBloque, 1);
    // series B names the weighings query as its table: making it fails in the engine
    const QString ruta = Utilidades::UneRuta(AlmacenIni::folder(), QStringLiteral("BQACTV01.INI"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromLatin1(f.readAll());
    f.close();
    // If the key were missing, the replacement would change nothing, the switch would meet no
    // error and the test would prove nothing.
    ASSERT_TRUE(texto.contains(QStringLiteral("TablaPesadas=")));
    // The pattern stops before a carriage return or line feed, so the line ending and the lines
    // after it stay as they were.
    texto.replace(QRegularExpression(QStringLiteral("TablaPesadas=[^\\r\\n]*")),
                  QStringLiteral("TablaPesadas=QPESA"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toLatin1());
    // Closing writes out what QFile still buffers, so the file is complete on disk before the
    // switch.
    f.close();

    General().Plataformas = QList<double>{0};
    pantalla();
    Plataforma* antes = op->ObjetoPlataforma(0);
    ASSERT_NE(antes, nullptr);
    op->SiguienteSerie();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(General().BloqueActivo, 0) << "back in the series it was in";
    EXPECT_EQ(op->lbSerie->text(), "A");
    EXPECT_NE(General().TablaPesadas.toUpper(), QStringLiteral("QPESA"));
    EXPECT_NE(op->ObjetoPlataforma(0), nullptr) << "the panels are given back";
    EXPECT_EQ(nivel(), 0);
}

} // namespace
