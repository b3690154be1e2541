#pragma once
// A program folder with its database as the program makes it, open on db, and a virtual clock,
// for the download tests (a fixture of its own: other tests of this folder have theirs).
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"

#include <gtest/gtest.h>

class CarpetaDescarga : public ::testing::Test {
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
    VirtualClock clock;
    TempFolder dir;
    dao::Database db;
};
