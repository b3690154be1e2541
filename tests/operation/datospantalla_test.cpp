/*
 * Checks the screen's data model and the reading and writing of numbers in its fields. A
 * DatosPantalla tells one observer about changes of text or flags and runs the reactions
 * registered for a field when its text changes. The number tests send values through FormatoPeso
 * or TextoPeso and back through ValorNumerico, under both choices of decimal separator. Separators
 * and weight decimals are shared by the whole process, so the fixture restores them.
 */
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "operation/datospantalla.h"
#include "operation/valornumerico.h"
#include "startup/formatos.h"
#include "startup/general.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(DatosPantalla, AChangedTextTellsTheViewOnceThenRunsItsReactions) {
    DatosPantalla d;
    QStringList log;
    d.setObservador([&](Campo c) { log << "vista " + DatosPantalla::Nombre(c); });
    d.AlCambiar(Campo::cdCli, [&] {
        log << "reaccion " + d.Texto(Campo::cdCli);
        // Writes another field from within a reaction; that inner change runs its own notice and
        // reaction before the outer write returns, which gives the order expected below.
        d.setTexto(Campo::LbCli, QStringLiteral("Cliente ") + d.Texto(Campo::cdCli));
    });
    d.AlCambiar(Campo::LbCli, [&] { log << "reaccion LbCli"; });

    d.setTexto(Campo::cdCli, QStringLiteral("7"));
    EXPECT_EQ(log, QStringList({"vista cdCli", "reaccion 7", "vista LbCli", "reaccion LbCli"}));
    EXPECT_EQ(d.Texto(Campo::LbCli), QStringLiteral("Cliente 7"));
}

TEST(DatosPantalla, WritingTheSameTextOrFlagRunsNothing) {
    DatosPantalla d;
    int vista = 0, reacciones = 0;
    // Text and flag are given their values before the observer and the reaction exist, so the
    // counters start from writes that change nothing.
    d.setTexto(Campo::Matri, QStringLiteral("1234ABC"));
    d.setBloqueado(Campo::Matri, true);
    d.setObservador([&](Campo) { ++vista; });
    d.AlCambiar(Campo::Matri, [&] { ++reacciones; });

    d.setTexto(Campo::Matri, QStringLiteral("1234ABC"));
    d.setBloqueado(Campo::Matri, true);
    EXPECT_EQ(vista, 0);
    EXPECT_EQ(reacciones, 0);

    // a flag tells the view and runs no text reaction
    d.setBloqueado(Campo::Matri, false);
    d.setVisible(Campo::Matri, false);
    d.setHabilitado(Campo::Matri, false);
    EXPECT_EQ(vista, 3);
    EXPECT_EQ(reacciones, 0);
}

TEST(DatosPantalla, AuxiliaryFieldsByIndex) {
    EXPECT_EQ(DatosPantalla::Nombre(DatosPantalla::txAux(1)), QStringLiteral("txAux1"));
    EXPECT_EQ(DatosPantalla::Nombre(DatosPantalla::lbAux(6)), QStringLiteral("lbAux6"));
    EXPECT_EQ(DatosPantalla::Nombre(Campo::Escena), QStringLiteral("Escena"));
}

class ValorNumericoTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Without this a comma left as decimal separator would change how later tests read
        // numbers.
        trebuc::Vb::setSeparadores('.', ',');
        General().DecimalesPeso = 0;
    }
};

TEST_F(ValorNumericoTest, ReadsTheProgramsNumberFormat) {
    struct Caso {
        char decimal;
        const char* texto;
        double valor;
    };
    // Text that is not a whole, well-formed number reads as 0 and raises no error. Grouping is
    // accepted only in threes: 1,234.5 is read, 1,23 is not. With a decimal comma, 1.234 is
    // therefore 1234 and 300.5 is 0.
    const Caso casos[] = {
        {'.', "1234.5", 1234.5},
        {'.', "1,234.5", 1234.5},
        {'.', " 300 ", 300},
        {'.', "-12.5", -12.5},
        {'.', "+7", 7},
        {'.', ".5", 0.5},
        {'.', "", 0},
        {'.', "abc", 0},
        {'.', "12a", 0},
        {'.', "1,23", 0},
        {'.', "1.2.3", 0},
        {'.', "-", 0},
        {',', "1.234,5", 1234.5},
        {',', "1234,5", 1234.5},
        {',', "1.234", 1234},
        {',', "300.5", 0},
        {',', "12.345.678", 12345678},
    };
    for (const Caso& c : casos) {
        trebuc::Vb::setSeparadores(QChar(c.decimal), c.decimal == ',' ? '.' : ',');
        EXPECT_DOUBLE_EQ(ValorNumerico(QString::fromLatin1(c.texto)), c.valor) << c.decimal << " " << c.texto;
    }
}

TEST_F(ValorNumericoTest, WhatTheScreenShowsReadsBack) {
    for (char decimal : {'.', ','}) {
        trebuc::Vb::setSeparadores(QChar(decimal), decimal == ',' ? '.' : ',');
        for (int16_t decimales : {0, 1, 2}) {
            General().DecimalesPeso = decimales;
            for (double v : {0.0, 7.0, 1234.5, 999999.0, 1234567.25, -45.5}) {
                const QString t = FormatoPeso(v);
                // The shown text is rounded, so the comparison is with the rounded value: -45.5
                // without decimals reads back as -46.
                EXPECT_DOUBLE_EQ(ValorNumerico(t), trebuc::Vb::roundHalfAway(v, decimales))
                    << t.toStdString();
            }
        }
    }
}

TEST_F(ValorNumericoTest, AWeightAsPlainTextReadsBackExactly) {
    for (char decimal : {'.', ','}) {
        trebuc::Vb::setSeparadores(QChar(decimal), decimal == ',' ? '.' : ',');
        for (float w : {0.0f, 500.0f, 1234.5f, 0.1f, 99999.9f, 999999.0f}) {
            const QString t = TextoPeso(w);
            // The plain text must carry no grouping separator, which is the one not used for
            // decimals.
            EXPECT_FALSE(t.contains(decimal == ',' ? '.' : ',')) << t.toStdString();
            // Compared in single precision, because 0.1f widened to double is not the 0.1 that the
            // text gives.
            EXPECT_EQ(static_cast<float>(ValorNumerico(t)), w) << t.toStdString();
        }
    }
    trebuc::Vb::setSeparadores(',', '.');
    EXPECT_EQ(TextoPeso(1234.5f), QStringLiteral("1234,5"));
    EXPECT_EQ(TextoPeso(500.0f), QStringLiteral("500"));
}

} // namespace
