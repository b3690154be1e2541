/*
 * Gives the settings tests a common starting point: before each test, AjustesTest points the
 * program at its temporary folder and reloads the default texts, lines and devices. Those tables
 * are global, so a test may change them freely. The serial port map is also emptied afterwards, so
 * no entry reaches a later test.
 */
#pragma once
// A program folder with the start-up defaults and the built-in texts, for the settings pages.
#include "compat/trebuc/codec1252.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/general.h"
#include "startup/mapapuertos.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload by argument lookup and prints readable text when a QString
// comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class AjustesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        CanalesPorDefecto();
        DispositivosPorDefecto();
        PuertosSerie().clear();
    }
    void TearDown() override { PuertosSerie().clear(); }

    // Encodes as Windows-1252, so accented text reaches the file as single bytes.
    void escribir(const QString& nombre, const QString& texto) {
        dir.write(nombre, trebuc::Cp1252::encode(texto));
    }

    TempFolder dir;
};
