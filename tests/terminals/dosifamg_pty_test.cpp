// The dosing post as the pool creates it for model 8, on a real serial port: a pseudo-terminal
// with the simulated DSF-1 on its far side, and an owner that plays the operating screen (the
// automatic start of the card's request, the steps of the operation, the load order's phases).
// Real time: every wait has a generous limit.
#include "devices/amoterminal.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "lineaprueba.h"
#include "pantallaposte.h"
#include "peer/ptypeer.h"
#include "peer/simulatedposte.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/waitfor.h"
#include "terminals/dosifamg.h"
#include "terminals/registroterminales.h"

#include <QTimer>

namespace {

using trebuc::Variant;

// The screen as far as the post reaches it. A card starts the entry, or the exit once the
// vehicle has its transit; each start asks the post's permissions and reports step 1 after the
// call that caused it, as the screen's timer does.
class Pantalla : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    Variant ControlExterno(const QString& tar, Variant&) override {
        llamadas << QStringLiteral("card %1").arg(tar);
        QTimer::singleShot(0, [this] { arranque(); });
        return Variant(true);
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {
        llamadas << QStringLiteral("escape");
        // the entry no longer waits for the vehicle to leave
        QTimer::singleShot(0, [this] { terminar(); });
    }
    bool ManiobraSalida() override {
        llamadas << QStringLiteral("exit");
        QTimer::singleShot(0, [this] { poste->AmoForm_Progreso(FaseProgreso::Registrado, QString()); });
        return true;
    }
    Variant FaseOrdenCarga(const QString& id, int16_t f) override {
        llamadas << QStringLiteral("phase %1 %2").arg(id).arg(f);
        if (id != QLatin1String("25") || !orden) return Variant(false);
        if (f == 3)
            orden.reset();
        else
            orden = f;
        return Variant(true);
    }

    void arranque() {
        int16_t ok = 0;
        poste->AmoForm_PermisoParaVerificar(1, ok);
        if (ok != RespuestaPermiso::Concedido) return;
        datManiobra dat;
        if (transito) {
            dat.IDTransito = Variant(int32_t(7));
            dat.PesoEntrada = Variant(double(pesoEntrada));
        }
        dat.IDVehiculo = Variant(int32_t(25));
        dat.DosifiModo = 2;
        dat.DosifiNeto = Variant(12000.0);
        dat.DosifiTolva = Variant(3.0);
        dat.DosifiCola = Variant(300.0);
        ok = 0;
        poste->AmoForm_PermisoManiobra(1, dat, ok);
        permisos << ok;
        poste->AmoForm_Progreso(FaseProgreso::Inicio, QString());
    }
    void terminar() { poste->AmoForm_Progreso(FaseProgreso::Terminada, QString()); }

    DosifaMg* poste = nullptr;
    bool transito = false;
    int pesoEntrada = 0;
    std::optional<int16_t> orden = 0; // the vehicle's load order and its phase
    QStringList llamadas;
    QList<int16_t> permisos;
};

class DosifaMgPtyTest : public IndicadorPtyTest {
protected:
    void SetUp() override {
        Literal::Catalogo().CargarTextosBase();
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        CfgIndicador& c = indicadorEnPty(15, QStringLiteral("9600,N,8,1"), 8);
        c.Direccion = 1;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        poste.state().delayMs = 5;
    }
    void TearDown() override {
        IndicadorPtyTest::TearDown();
        General() = ConfigGeneral{};
    }
    bool muestra(const QByteArray& lineas) {
        return IndicadorPtyTest::muestra(poste.state().displays, lineas);
    }

    SimulatedPoste poste{true};
    Pantalla dueno;
};

TEST_F(DosifaMgPtyTest, ModeTwoEntryDosingAndExitWithTheVehicleOnThePlatform) {
    SimulatedPoste::State& s = poste.state();
    s.zeros = 1; // in tens: the weights of a loaded lorry
    s.doseRate = 2000;
    s.tail = 200; // less than the product's 300: the first fill falls short
    auto* p = obtener<DosifaMg>(poste.script());
    ASSERT_NE(p, nullptr) << "the pool creates the dosing post for model 8";
    dueno.poste = p;
    p->ElAmo(&dueno);
    p->FreeRun(true);
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE")));

    s.weight = 8000;
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "APROXIME TARJETA")));
    s.card = "0042";
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "REGISTRANDO TARA")));
    EXPECT_EQ(dueno.permisos, QList<int16_t>{2});
    p->AmoForm_Progreso(FaseProgreso::Registrado, QString());
    EXPECT_EQ(dueno.orden, std::optional<int16_t>(1));

    // the entry ends at once; the card held starts the exit, which the post keeps for itself
    dueno.transito = true;
    dueno.pesoEntrada = 8000;
    ASSERT_TRUE(muestra(pantalla("SILO 3   KG:  12,000", "MARCHA/MODIF:")));
    EXPECT_EQ(dueno.permisos, (QList<int16_t>{2, 0}));
    EXPECT_EQ(s.keypad, QList<bool>{true});

    EXPECT_EQ(poste.command(QStringLiteral("keys 11000")), QString());
    ASSERT_TRUE(muestra(pantalla("SILO 3   KG:  11,000", "MARCHA/MODIF:")));
    EXPECT_EQ(poste.command(QStringLiteral("key 1")), QString());
    ASSERT_TRUE(muestra(pantalla("SILO 3   KG:  11,000", "DOSIFICANDO...")));
    ASSERT_TRUE(muestra(pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")));
    EXPECT_EQ(s.keypad, (QList<bool>{true, false}));
    // 8000 + 11000 - 300 each time: 18700 and its tail fall short of 19000, so a second dose
    EXPECT_EQ(s.doses, (QList<QByteArray>{"187000003", "187000003"}));
    EXPECT_EQ(s.weight, 19100);
    EXPECT_EQ(dueno.orden, std::optional<int16_t>(1));

    // the exit ends once the vehicle has gone, and closes the load order
    s.weight = 0;
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE")));
    dueno.terminar();
    EXPECT_FALSE(dueno.orden.has_value());
    EXPECT_EQ(dueno.llamadas,
              (QStringList{QStringLiteral("card 0042"), QStringLiteral("phase 25 1"),
                           QStringLiteral("escape"), QStringLiteral("card 0042"), QStringLiteral("exit"),
                           QStringLiteral("phase 25 1"), QStringLiteral("phase 25 3")}));
}

} // namespace
