// The window of the download of stored weighings, offscreen, over a test driver on the
// virtual clock and a real database.
#include "dialogs/forms/traepes.h"

#include "data/basedatos.h"
#include "devices/controladorindicador.h"
#include "devices/fabricadispositivos.h"
#include "devices/memoriadepesadas.h"
#include "devices/reservadispositivos.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "data/writequeue.h"
#include "support/operacionabierta.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One weighing as a driver delivers it. Stored with the window's initial settings it has to become
// number 1 with an entry weight of 12.34.
const QString kLinea =
    QStringLiteral("000007010105120031129914301234ABC   0011002200330044T0001234000040000");

// State shared by the test and the driver. The reserve creates and keeps the driver, so the test
// reaches it through this object: it sets resultOpn (-1 while opening, 0 once open) and picks up
// destino, which is not owned and stays null until a download or deletion is requested.
struct Memoria {
    int16_t resultOpn = -1;
    DestinoPesadas* destino = nullptr;
};

// Sends nothing by itself: it reports the opening result found in Memoria and notes who asked for
// the weighings. The tests then play the indicator by calling ExplotarPesada on that receiver.
class DriverDePrueba : public ControladorIndicador, public MemoriaDePesadas {
public:
    explicit DriverDePrueba(std::shared_ptr<Memoria> m) : m_m(std::move(m)) {}
    // Being told it is no longer alive is what makes Zombi() true from then on.
    void WhoAmI(int16_t, bool vivo) override { m_fin = !vivo; }
    void FreeRun(bool) override {}
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return m_m->resultOpn; }
    bool Zombi() const override { return m_fin; }
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    void RecuPesadas(DestinoPesadas* amo) override { m_m->destino = amo; }
    void BorrarPesadas(DestinoPesadas* amo) override { m_m->destino = amo; }

private:
    std::shared_ptr<Memoria> m_m;
    bool m_fin = false;
};

// A program folder with its database, as the program makes it, and the virtual clock.
class TraePesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that the window's polling follows the test's clock; otherwise
        // advance(100) would not move the download on.
        clock.install();
        // The folder is set before the settings are saved and the database created, so that both
        // land in the temporary directory.
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        // The lambda keeps its own shared_ptr, and so does each driver it makes, so Memoria
        // outlives whichever of them goes last.
        FabricaDispositivos::RegistrarIndicador(QStringLiteral("ie152"), [m = memoria](ReservaDispositivos&) {
            return std::make_unique<DriverDePrueba>(m);
        });
        CfgIndicador c;
        c.Modelo = 2;
        // Channels count from 0 here and from 1 on the screen: this one is shown as "canal 1".
        c.Canal = 0;
        c.Direccion = 3;
        CfgIndicadores() = {c};
        PlataformasPorDefecto(false);
        // Built after the indicator and the platforms are configured, because its list shows both.
        ventana = std::make_unique<TraePes>(reserva);
        ventana->show();
    }
    void TearDown() override {
        // The window goes first: giving the driver back is its job, and the use count below checks
        // that it did.
        ventana.reset();
        EXPECT_EQ(reserva.UsosIndicador(0), 0) << "the driver was not given back";
        // The registered factory is global and would otherwise serve the test driver to later
        // tests.
        FabricaDispositivos::Restablecer();
        DispositivosPorDefecto();
        PlataformasPorDefecto(false);
        db.Close();
        LiberarBaseDatos();
    }
    // Where the panel's drop handler lands once Qt has delivered the drag.
    void soltar(int k, QPoint pos) { ventana->SoltarEn(static_cast<int16_t>(k), pos); }

    VirtualClock clock;
    TempFolder dir;
    dao::Database db;
    std::shared_ptr<Memoria> memoria = std::make_shared<Memoria>();
    ReservaDispositivos reserva;
    RecordingMessages mensajes;
    // Declared after reserva, which the window uses, so that it is also destroyed before it if
    // TearDown has not done so.
    std::unique_ptr<TraePes> ventana;
};

TEST_F(TraePesTest, ShowsTheCatalogueTextsAndTheOnlyIndicatorChosen) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Indicadores IE-152/Kairos-2: Recuperación de pesadas"));
    EXPECT_EQ(ventana->numerar->text(), QStringLiteral("&Numerar correlativamente"));
    EXPECT_TRUE(ventana->numerar->isChecked());
    EXPECT_EQ(ventana->Asig[3]->text(), QStringLiteral("Transportista"));
    ASSERT_EQ(ventana->listind->count(), 1);
    EXPECT_EQ(ventana->listind->currentText(), QStringLiteral("Nº 1, en canal 1, MICCO 3, (Platf. 1)"));
    // Choosing the other option must reach the download object, not just the button.
    ventana->mantener->click();
    EXPECT_FALSE(ventana->Descarga().numerar);
}

TEST_F(TraePesTest, FetchesShowsAndStoresTheLines) {
    ventana->Traer->click();
    EXPECT_EQ(ventana->lbstatus->text(), QStringLiteral("Abriendo Indicador"));
    // The indicator counts as open from here, but the window notices at its next poll, which
    // advance(100) brings about.
    memoria->resultOpn = 0;
    clock.advance(100);
    EXPECT_EQ(ventana->lbstatus->text(), QStringLiteral("En proceso de lectura"));
    ASSERT_NE(memoria->destino, nullptr);
    memoria->destino->ExplotarPesada(kLinea, 0);
    EXPECT_EQ(ventana->LasPesadas->toPlainText(), kLinea + "\n");
    EXPECT_FALSE(ventana->listind->isEnabled());
    // An empty line marks the end of the memory: the status asks for the weighings to be stored or
    // deleted, and the driver is given back at once.
    memoria->destino->ExplotarPesada(QString(), 0);
    EXPECT_EQ(ventana->lbstatus->text(),
              QStringLiteral("Hay pesadas en memoria: debe grabarlas o borrarlas"));
    EXPECT_EQ(reserva.UsosIndicador(0), 0);

    // Storing empties the box, and with nothing pending the indicator can be chosen again.
    ventana->AlSistema->click();
    dao::Recordset rs = db.OpenRecordset("SELECT NUMPES, PES_ENT FROM PESADA", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0).toLong(), 1);
    EXPECT_DOUBLE_EQ(rs.Value(1).toDouble(), 12.34);
    EXPECT_TRUE(ventana->LasPesadas->toPlainText().isEmpty());
    EXPECT_TRUE(ventana->listind->isEnabled());
    EXPECT_TRUE(ventana->lbstatus->text().isEmpty());
}

// A terminal's weighing holds its transaction open while the operator stores a download: the
// store waits for its end and says so, the operation's cancel takes none of the weighings, and
// each export line has its row.
TEST_F(TraePesTest, AStoreDuringAnOperationWaitsForItsEndAndItsCancelTakesNoWeighing) {
    // The text export is turned on so that the test can see that no line is written before its
    // row.
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("export.txt");
    OperacionAbierta operacion(db);
    // Counted afresh at each call, before and after the operation ends.
    const auto pesadas = [this] {
        return db.OpenRecordset("SELECT COUNT(*) FROM PESADA", dao::dbOpenSnapshot).Value(0).toLong();
    };
    ventana->Traer->click();
    memoria->resultOpn = 0;
    clock.advance(100);
    memoria->destino->ExplotarPesada(kLinea, 0);
    memoria->destino->ExplotarPesada(QString(), 0);

    // Begun after the download is complete, so the store is the one step that meets the open
    // transaction.
    operacion.empezar();
    ventana->AlSistema->click();
    EXPECT_EQ(ventana->lbstatus->text(), WriteQueue::WaitingText());
    EXPECT_FALSE(ventana->AlSistema->isEnabled());
    EXPECT_FALSE(ventana->Borrar->isEnabled()) << "the memory may hold the only copy";
    EXPECT_EQ(ventana->LasPesadas->toPlainText(), kLinea + "\n");
    EXPECT_EQ(pesadas(), 0);
    EXPECT_FALSE(dir.exists("export.txt"));
    // QPushButton::click() does nothing on a disabled button, so the queue still holds one entry.
    ventana->AlSistema->click(); // pressed again: still one store
    EXPECT_EQ(WriteQueue::instance().Count(), 1);

    // Ending the operation lets the waiting store run before cancelar() returns: the checks follow
    // without running an event loop. The transit is undone and the weighing stays.
    operacion.cancelar();
    EXPECT_EQ(operacion.transitos(), 0);
    EXPECT_EQ(pesadas(), 1);
    EXPECT_TRUE(ventana->LasPesadas->toPlainText().isEmpty());
    EXPECT_TRUE(ventana->lbstatus->text().isEmpty());
    EXPECT_TRUE(ventana->AlSistema->isEnabled());
    const QList<QByteArray> lineas = dir.read("export.txt").split('\n');
    // One line ended by a newline splits into two pieces, the second one empty.
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].startsWith("000001")) << lineas[0].constData();
    EXPECT_EQ(mensajes.count(), 0);
}

// The window closed while its store waits: nothing is stored later behind the operator's back,
// and the lines were never reported stored.
TEST_F(TraePesTest, ClosingTheWindowGivesAWaitingStoreUp) {
    OperacionAbierta operacion(db);
    ventana->Traer->click();
    memoria->resultOpn = 0;
    clock.advance(100);
    memoria->destino->ExplotarPesada(kLinea, 0);
    memoria->destino->ExplotarPesada(QString(), 0);
    operacion.empezar();
    ventana->AlSistema->click();
    ventana->close();
    ventana.reset();
    // The waiting entry must have left the queue with the window. The cancel that follows would
    // otherwise run it, and the count would be 1.
    EXPECT_EQ(WriteQueue::instance().Count(), 0);
    operacion.cancelar();
    EXPECT_EQ(db.OpenRecordset("SELECT COUNT(*) FROM PESADA", dao::dbOpenSnapshot).Value(0).toLong(), 0);
}

TEST_F(TraePesTest, EmptyingTheBoxEnablesTheList) {
    ventana->Traer->click();
    memoria->resultOpn = 0;
    clock.advance(100);
    memoria->destino->ExplotarPesada(kLinea, 0);
    memoria->destino->ExplotarPesada(QString(), 0);
    // Clearing the text by hand discards the download just as storing it does: the state returns
    // to 0 and the list is enabled.
    ventana->LasPesadas->clear();
    EXPECT_TRUE(ventana->listind->isEnabled());
    EXPECT_EQ(ventana->Descarga().EstadoDescarga(), 0);
}

TEST_F(TraePesTest, AClickOnTheStatusAbandonsAndClosingGivesTheDriverBack) {
    ventana->Traer->click();
    EXPECT_EQ(reserva.UsosIndicador(0), 1);
    // The status label acts as the cancel control while the indicator is still opening; the use
    // count drops to 0 and a new download can start.
    QTest::mouseClick(ventana->lbstatus, Qt::LeftButton);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    ventana->Traer->click();
    EXPECT_EQ(reserva.UsosIndicador(0), 1);
    ventana->close();
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

TEST_F(TraePesTest, ALabelDroppedBesideASlotTakesIt) {
    // A point 3 pixels below the top of slot 2, not exactly on it; the label must still snap to
    // the slot's own height.
    const QPoint junto(20, ventana->Cod[2]->y() + 3);
    soltar(1, junto);
    // HuecoDeTipo() gives the slot held by each label, or -1 when it has none.
    EXPECT_EQ(ventana->Descarga().HuecoDeTipo()[1], 2);
    EXPECT_EQ(ventana->Asig[1]->y(), ventana->Cod[2]->y());
    EXPECT_LT(ventana->Asig[1]->x(), ventana->Divisor->x());
    // A slot holds one label: dropping 3 where 1 was sends 1 back to -1.
    soltar(3, junto); // the slot changes hands
    EXPECT_EQ(ventana->Descarga().HuecoDeTipo()[1], -1);
    EXPECT_EQ(ventana->Descarga().HuecoDeTipo()[3], 2);
    // To the right of Divisor a drop frees the label, even at the height of a slot.
    soltar(3, QPoint(ventana->Divisor->x() + 10, ventana->Cod[0]->y()));
    EXPECT_EQ(ventana->Descarga().HuecoDeTipo()[3], -1);
    EXPECT_GT(ventana->Asig[3]->x(), ventana->Divisor->x());
}

} // namespace
