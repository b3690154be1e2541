#pragma once
// A program folder with its database created as the program creates it, open on db, and a
// virtual clock: for the master-data pieces that read references.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"

#include <gtest/gtest.h>

// Named apart from the data tests' MaestrosPrueba, so that one test program may hold both.
class ReferenciasPrueba : public ::testing::Test {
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
    }
    void TearDown() override {
        db.Close();
        LiberarBaseDatos();
    }

    // A row of reference kind tipo (1 to 10).
    void referencia(int16_t tipo, int32_t codigo, const QString& nombre) {
        static const char* const kTablas[][3] = {{"CLIENTE", "CODCLI", "NOMCLI"},
                                                 {"PROVEE", "CODPRV", "NOMPRV"},
                                                 {"PRODUC", "CODPRD", "NOMPRD"},
                                                 {"TRANSP", "CODTRP", "NOMTRP"}};
        const QString sql =
            tipo <= 4 ? QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                            .arg(QLatin1String(kTablas[tipo - 1][0]), QLatin1String(kTablas[tipo - 1][1]),
                                 QLatin1String(kTablas[tipo - 1][2]))
                      : QStringLiteral("INSERT INTO REFER%1 (CODAUX, NOMAUX) VALUES (?, ?)").arg(tipo - 4);
        db.Execute(sql, {trebuc::Variant(codigo), trebuc::Variant(nombre)});
    }

    VirtualClock clock;
    TempFolder dir;
    dao::Database db;
};
