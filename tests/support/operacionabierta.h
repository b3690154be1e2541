#pragma once
// An operation of the operating screen's core held open on a real database, as a terminal's
// weighing holds it while other windows stay usable: platform 1 chosen, an entry begun and its
// transit registered by the store (the operation's own write, in its transaction). cancelar()
// gives it up as the operator's cancel does. The database's schema and settings are the
// caller's; the platforms' settings are set here.
#include "compat/dao/dao.h"
#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"
#include "support/eventosprueba.h"
#include "support/plataformasprueba.h"
#include "support/virtualclock.h"
#include "support/vistaprueba.h"

#include <gtest/gtest.h>
#include <memory>

class OperacionAbierta {
public:
    explicit OperacionAbierta(const dao::Database& db) : m_db(db) {
        CfgPlataforma p;
        p.SumaPesos = ListaIndicadores::lista({0});
        p.UsadaPara = 7;
        CfgPlataformas().assign(2, p);
        plataformas.poner(0);
        plataformas.poner(1);
        nucleo = std::make_unique<NucleoOperativa>(m_db, plataformas, eventos, vista, &clock);
    }
    ~OperacionAbierta() {
        if (nucleo->OperacionEnCurso != 0) cancelar();
    }

    void empezar() {
        ASSERT_TRUE(nucleo->SeleccionarPlataforma(1, false));
        ASSERT_TRUE(nucleo->IniciarOperacion(TipoOperacion::EntradaTara));
        int32_t id = 0;
        ASSERT_EQ(nucleo->Almacen.RegistroTransitoConIncremento(id), QString());
        ASSERT_GT(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
    }
    void cancelar() {
        nucleo->Cancela();
        EXPECT_EQ(nucleo->OperacionEnCurso, 0);
        EXPECT_EQ(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
    }
    qint64 transitos() const {
        return m_db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM TRANSITO"), dao::dbOpenSnapshot)
            .Value(0)
            .toLong();
    }

    dao::Database m_db;
    VirtualClock clock;
    PlataformasPrueba plataformas;
    EventosPrueba eventos;
    VistaPrueba vista;
    std::unique_ptr<NucleoOperativa> nucleo;
};
