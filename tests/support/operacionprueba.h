#pragma once
// The operation core on a real database in a temporary program folder, created as the program
// creates it, with test doubles for the platforms (0 and 1 shown, both used for every kind of
// weighing), the events and the view, a virtual clock and a recording message box. Settings
// changed in a test take effect in the core made by crear(); the transaction level must be 0
// at the end of every test.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "operation/tablamedias.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/eventosprueba.h"
#include "support/plataformasprueba.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "support/vistaprueba.h"

#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

template <class Nucleo = NucleoOperativa> class OperacionPruebaDe : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        CfgPlataforma p;
        p.SumaPesos = ListaIndicadores::lista({0});
        p.UsadaPara = 7;
        CfgPlataformas().assign(2, p);
        plataformas.poner(0);
        plataformas.poner(1);
        crear();
    }
    void TearDown() override {
        nucleo.reset();
        EXPECT_EQ(nivel(), 0);
        while (ws().TransactionLevel() > 0)
            ws().Rollback();
        db.Close();
        LiberarBaseDatos();
    }

    // A new core with the settings as they are now.
    void crear() {
        nucleo.reset();
        nucleo = std::make_unique<Nucleo>(db, plataformas, eventos, vista, &clock);
    }
    NucleoOperativa& n() { return *nucleo; }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }
    int nivel() const { return dao::DBEngine::Workspaces(0).TransactionLevel(); }
    qint64 cuenta(const QString& sql) { return db.OpenRecordset(sql, dao::dbOpenSnapshot).Value(0).toLong(); }

    // Platform p selected and an operation of kind tipo begun on it, as a start does it.
    void empezar(int16_t tipo, int16_t p = 0) {
        const bool salida = tipo == TipoOperacion::Salida || tipo == TipoOperacion::SalidaSolicitada;
        ASSERT_TRUE(n().SeleccionarPlataforma(p, salida));
        ASSERT_TRUE(n().IniciarOperacion(tipo));
    }
    void ciclos(int veces) {
        for (int i = 0; i < veces; ++i)
            n().CicloOperacion();
    }
    void segundos(int veces) {
        for (int i = 0; i < veces; ++i)
            n().secondTick();
    }

    // A first weighing of plate as tare on platform 0, without ticket, carried to its commit;
    // its entry number.
    int32_t entrada(const QString& matricula, float tara) {
        empezar(TipoOperacion::EntradaTara);
        n().ImprimirTicket = false;
        n().Pantalla.setTexto(Campo::Matri, matricula);
        ciclos(1);
        plataformas[0].pesar(tara);
        ciclos(1);
        EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoDespeje);
        vaciar();
        dao::Recordset rs =
            db.OpenRecordset("SELECT IDENTI FROM TRANSITO ORDER BY IDENTI DESC", dao::dbOpenSnapshot);
        return rs.Eof() ? -1 : rs.Value(0).toLong();
    }
    // A scripted shares editor that writes these shares (code, percentage, kg) as its rows.
    void socios(std::vector<std::tuple<int, double, double>> filas) {
        vista.editor = [filas](TablaMedias& t, int16_t& ix) {
            int16_t fila = 0;
            t.setNMedia(static_cast<int16_t>(filas.size()), fila);
            for (int16_t j = 0; j < static_cast<int16_t>(filas.size()); ++j) {
                int16_t r = j;
                const auto& [codigo, pc, kg] = filas[static_cast<size_t>(j)];
                t.setMedia(r, 0, trebuc::Variant(int32_t(codigo)));
                t.setMedia(r, 1, trebuc::Variant(QStringLiteral("Socio %1").arg(codigo)));
                t.setMedia(r, 2, trebuc::Variant(pc));
                t.setMedia(r, 3, trebuc::Variant(kg));
            }
            ix = 0;
            return true;
        };
    }
    // The truck drives off platform 0 and the operation ends.
    void vaciar() {
        plataformas[0].pesar(0);
        ciclos(2);
    }

    VirtualClock clock;
    TempFolder dir;
    RecordingMessages mensajes;
    dao::Database db;
    PlataformasPrueba plataformas;
    EventosPrueba eventos;
    VistaPrueba vista;
    std::unique_ptr<Nucleo> nucleo;
};

using OperacionPrueba = OperacionPruebaDe<>;
