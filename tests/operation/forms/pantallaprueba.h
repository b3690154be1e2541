#pragma once
// The operating screen's tests: a program folder with its settings and a real database made as
// the program makes them, three platforms each summing an indicator without a model (the null
// driver) behind a device pool of the test, a virtual clock, a recording message box and the
// screen's real question windows. Settings changed in a test before pantalla() take effect.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "devices/reservadispositivos.h"
#include "operation/forms/dialogospantalla.h"
#include "operation/forms/operativa.h"
#include "operation/nucleooperativa.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

class PantallaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        general = General();
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().Animacion = false; // one step of the machine per tick
        General().TicketEntrada = 0;
        General().TicketSalida = 0;
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        CfgIndicadores().assign(3, CfgIndicador{}); // no model: the null driver
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgImpresoras().clear();
        CfgPlataformas().assign(3, CfgPlataforma{});
        for (int16_t n = 0; n < 3; ++n) {
            CfgPlataforma& p = CfgPlataformas()[static_cast<size_t>(n)];
            p.SumaPesos = ListaIndicadores::lista({n});
            p.UsadaPara = 7;
            p.TeclasMerma = 6;
        }
        ReservaDispositivos::setActual(&reserva);
    }
    void TearDown() override {
        if (op) {
            op->close();
            op.reset();
        }
        EXPECT_EQ(nivel(), 0);
        while (dao::DBEngine::Workspaces(0).TransactionLevel() > 0)
            dao::DBEngine::Workspaces(0).Rollback();
        reserva.RecogerDispositivosZombi();
        ReservaDispositivos::setActual(nullptr);
        LiberarBaseDatos();
        General() = general;
    }

    // The screen loaded and started (shown).
    Operativa& pantalla() {
        op = std::make_unique<Operativa>();
        op->resize(1024, 768);
        setPantallaOperativa(op.get());
        op->Arranque(false);
        // it opens filling the screen; the tests lay it out at one known size
        op->showNormal();
        op->resize(1024, 768);
        return *op;
    }
    NucleoOperativa& n() { return op->Nucleo(); }
    static int nivel() { return dao::DBEngine::Workspaces(0).TransactionLevel(); }
    qint64 cuenta(const QString& sql) {
        dao::Database db;
        EXPECT_TRUE(AbrirBaseDatos(db));
        return db.OpenRecordset(sql, dao::dbOpenSnapshot).Value(0).toLong();
    }
    // A left click on w, as the mouse gives it.
    static void clic(QWidget* w, Qt::MouseButton boton = Qt::LeftButton) {
        const QPointF c(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent pulsa(QEvent::MouseButtonPress, c, w->mapToGlobal(c), boton, boton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &pulsa);
        QMouseEvent suelta(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), boton, Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(w, &suelta);
    }
    // Main-timer ticks of virtual time.
    void ticks(int veces) { clock.advance(static_cast<qint64>(veces) * n().Intervalo()); }

    VirtualClock clock;
    TempFolder dir;
    ConfigGeneral general;
    RecordingMessages mensajes;
    ReservaDispositivos reserva;
    DialogosPantalla dialogos;
    std::unique_ptr<Operativa> op;
};
