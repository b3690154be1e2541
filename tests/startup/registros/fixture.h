#pragma once
// A program folder with the start-up defaults in force and a fixed list of system printers.
#include "compat/trebuc/codec1252.h"
#include "startup/catalogotextos.h"
#include "startup/configregistros.h"
#include "startup/defectosindicador.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

class RegistrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        setListaImpresorasSistema([] { return QStringList{"PDF"}; });
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    void TearDown() override {
        setListaImpresorasSistema(nullptr);
        setFuenteDefectosIndicador(nullptr);
    }

    // Files from Windows-1252 text; tests write their lines with CR LF.
    void principal(const QString& text) { dir.write("Mirvex.INI", trebuc::Cp1252::encode(text)); }
    void serie(const QString& text) { dir.write("BQACTV00.INI", trebuc::Cp1252::encode(text)); }
    QString text(const QString& name) const { return trebuc::Cp1252::decode(dir.read(name)); }
    QString mainFile() const { return text("Mirvex.INI"); }

    TempFolder dir;
};

// "[NAME]" and its key lines, as the writers lay a section out.
inline QString section(const QString& name, const QStringList& lines) {
    return "[" + name + "]\r\n" + lines.join("\r\n");
}

// Line by line, so a failure names the line.
inline void expectSameLines(const QString& actual, const QString& expected) {
    const QStringList a = actual.split("\r\n"), e = expected.split("\r\n");
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
        EXPECT_EQ(a.value(i).toStdString(), e.value(i).toStdString()) << "line " << i;
}
