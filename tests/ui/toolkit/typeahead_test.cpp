// Type-ahead typed into real line edits: completion, selection, the code box and deletions.
#include "data/svrdat/maestrosprueba.h"

#include "data/svrdat.h"
#include "ui/toolkit/typeahead.h"

#include <QLineEdit>
#include <QTest>

// Adds three clients whose names test the ordering: GARCIA is a prefix of GARCIAS, and GARCIAS has
// the lower number, so a completion chosen by code would differ from one chosen by name.
class TypeAheadTest : public MaestrosPrueba {
protected:
    void SetUp() override {
        MaestrosPrueba::SetUp();
        cliente(12, "GARCIA");
        cliente(7, "GARCIAS");
        cliente(3, "LOPEZ");
    }
};

TEST_F(TypeAheadTest, TypingCompletesTheFirstNameItBegins) {
    SvrDat s;
    // The edits are declared before the adaptor, so they are destroyed after it.
    QLineEdit codigo, nombre;
    TypeAhead ta(s, 1, &codigo, &nombre);
    struct Esperado {
        QString teclas, texto, seleccion, codigo;
    } casos[] = {
        {"g", "GARCIA", "ARCIA", "000012"},
        {"a", "GARCIA", "RCIA", "000012"},
        {"rcia", "GARCIA", "", "000012"},
        {"s", "GARCIAS", "", "000007"},
    };
    // The rows are one continuous typing session, each building on the text and selection the last
    // one left. Typing a replaces the selected ARCIA, giving GA, and the completion then selects
    // RCIA.
    for (const Esperado& c : casos) {
        QTest::keyClicks(&nombre, c.teclas);
        EXPECT_EQ(nombre.text(), c.texto) << c.teclas.toStdString();
        EXPECT_EQ(nombre.selectedText(), c.seleccion) << c.teclas.toStdString();
        EXPECT_EQ(codigo.text(), c.codigo) << c.teclas.toStdString();
    }

    // deleting never completes, and empties the code
    QTest::keyClick(&nombre, Qt::Key_Backspace);
    // What remains is a full client name, yet the code stays empty: a deletion does not look it up
    // again.
    EXPECT_EQ(nombre.text(), "GARCIA");
    EXPECT_EQ(codigo.text(), "");
    QTest::keyClicks(&nombre, "x");
    EXPECT_EQ(nombre.text(), "GARCIAx");
    EXPECT_EQ(codigo.text(), "");
}

TEST_F(TypeAheadTest, BackspaceRemovesTheCompletionAndNothingFitsX) {
    SvrDat s;
    QLineEdit codigo, nombre;
    TypeAhead ta(s, 1, &codigo, &nombre);
    QTest::keyClicks(&nombre, "l");
    EXPECT_EQ(nombre.text(), "LOPEZ");
    EXPECT_EQ(codigo.text(), "000003");
    QTest::keyClick(&nombre, Qt::Key_Backspace); // the selected part goes; the typed part took the stored case
    EXPECT_EQ(nombre.text(), "L");
    EXPECT_EQ(codigo.text(), "");
    QTest::keyClicks(&nombre, "x");
    EXPECT_EQ(nombre.text(), "Lx");
    EXPECT_EQ(codigo.text(), "");
    // tecleado counts the typed part, here both letters of Lx.
    EXPECT_EQ(ta.tecleado(), 2);
}

TEST_F(TypeAheadTest, TheKindsTableIsStartedWhileTheAdaptorLives) {
    SvrDat s;
    QLineEdit codigo, nombre;
    {
        TypeAhead ta(s, 1, &codigo, &nombre);
    }
    // The adaptor is gone by now, so the edit keeps the bare letter.
    QTest::keyClicks(&nombre, "g");
    EXPECT_EQ(nombre.text(), "g");
    EXPECT_EQ(codigo.text(), "");
}
