/*
 * Checks how the text of a report formula becomes a typed value, and how a set of such formulas is
 * looked up by name. The first test feeds ValorFormula one text at a time and compares both type
 * and value. The second fills a FormulasInforme with name=value texts by index, reads them back
 * through Valor and Existe, and then overwrites an index.
 */
#include "compat/report/formulasinforme.h"

#include <QDateTime>
#include <gtest/gtest.h>

using report::ValorFormula;
using trebuc::Variant;

TEST(ValorFormulaTest, ValuesByTheirShape) {
    struct Caso {
        const char* texto;
        Variant esperado;
    } casos[] = {
        {"Date(2026,12,5)", Variant(QDateTime(QDate(2026, 12, 5), QTime(0, 0)))},
        {" date( 2026 , 1 , 31 ) ", Variant(QDateTime(QDate(2026, 1, 31), QTime(0, 0)))},
        {"Date(0, 0, 0)", Variant::null()},
        {"Date(0,0,0)", Variant::null()},
        {"Date(2026,2,30)", Variant::null()}, // no such day
        {"\"PESAJE DE VEHÍCULOS\"", Variant(QStringLiteral("PESAJE DE VEHÍCULOS"))},
        {"\"Camión \"\"grande\"\"\"", Variant(QStringLiteral("Camión \"grande\""))},
        {"\"a \"b\" c\"", Variant(QStringLiteral("a \"b\" c"))}, // first to last quote
        {"\"sin cierre", Variant(QStringLiteral("sin cierre"))},
        {"\"\"", Variant(QString())},
        {"True", Variant(true)},
        {"false", Variant(false)},
        {"2", Variant(2.0)},
        {"-3.5", Variant(-3.5)},
        {"0", Variant(0.0)},
        {"algo", Variant(QStringLiteral("algo"))},
        {"", Variant(QString())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Variant v = ValorFormula(QString::fromUtf8(c.texto));
        EXPECT_EQ(v.type(), c.esperado.type());
        // Two nulls pass here whatever == answers for them; the type check above has already told
        // Null from Empty and from an empty text.
        EXPECT_TRUE(v == c.esperado || (v.isNull() && c.esperado.isNull()));
    }
}

TEST(FormulasInformeTest, NamesCompareWithoutCaseAndMissingOnesAreEmpty) {
    report::FormulasInforme f;
    f.Poner(0, QStringLiteral("dpr=3"));
    f.Poner(2, QStringLiteral("FchDd= Date(2026,12,5)"));
    // The value holds an = of its own, so only the first = parts name from value.
    f.Poner(15, QStringLiteral("TXT00= \"PESAJE = DE VEHÍCULOS\""));
    // Without an = there is no name, so nothing can be found under the whole text.
    f.Poner(16, QStringLiteral("sin igual"));
    EXPECT_EQ(f.Valor(QStringLiteral("DPR")).toDouble(), 3.0);
    EXPECT_EQ(f.Valor(QStringLiteral("fchdd")).toDate().date(), QDate(2026, 12, 5));
    EXPECT_EQ(f.Valor(QStringLiteral("TXT00")).toString(), QStringLiteral("PESAJE = DE VEHÍCULOS"));
    // A name that was never set gives Empty, not Null and not an error.
    EXPECT_TRUE(f.Valor(QStringLiteral("kyG1")).isEmpty());
    EXPECT_FALSE(f.Existe(QStringLiteral("sin igual")));
    f.Poner(0, QStringLiteral("dpr=1")); // the same index again replaces it
    EXPECT_EQ(f.Valor(QStringLiteral("dpr")).toDouble(), 1.0);
}
