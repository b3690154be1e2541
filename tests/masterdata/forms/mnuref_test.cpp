/*
 * Drives the modal reference popup through real key events and checks what it shows, what it
 * returns and how it treats its owner. MnuRef::Accion blocks until the popup closes, so each test
 * hands its steps to a zero-delay timer that fires inside the popup's own event loop. The
 * fixture's accion helper wraps this for most tests, and the last one sets up its own timer. The
 * name and code come back through reference arguments, checked once the call has returned. The
 * owner records the keyboard targets it is given, which shows the popup taking over its input and
 * handing it back.
 */
#include "masterdata/forms/mnuref.h"
#include "support/referenciasprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/clienteteclado.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/querymodel.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A form that opens the popup and offers the keyboard a target that the popup may override.
class Duenio : public QWidget, public ClienteTeclado {
public:
    Duenio() {
        resize(300, 100);
        caja = new QLineEdit(this);
    }
    void setConTeclado(bool) override {}
    // The override wins while it is set; a null one brings the owner's own box back as the target.
    QWidget* hWndCpo() const override { return m_fuera ? m_fuera : caja; }
    void sethWndCpo(QWidget* destino) override {
        m_fuera = destino;
        destinos << destino;
    }
    QLineEdit* caja;
    QList<QWidget*> destinos;

private:
    QWidget* m_fuera = nullptr;
};

// Kind 1 starts with two names whose code order, 7 then 12, is the reverse of their name order, so
// a list sorted by code would show up in the row checks.
class MnuRefTest : public ReferenciasPrueba {
protected:
    void SetUp() override {
        ReferenciasPrueba::SetUp();
        referencia(1, 12, "ACME");
        referencia(1, 7, "BETA");
        duenio.show();
    }
    void TearDown() override {
        // The on-screen keyboard is unloaded before pending deletions are delivered, while duenio,
        // which one test attaches it to, still exists as a member of the fixture.
        kyB::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReferenciasPrueba::TearDown();
    }

    // Accion on the owner; paso runs inside it with the open popup, and cancels what it left open.
    bool accion(int16_t ref, QString& nom, int32_t& cod, const std::function<void(MnuRef&)>& paso) {
        // Queued before Accion is called, because nothing after that call runs until the popup has
        // closed. An ASSERT failing in here leaves only the lambda, not the test.
        QTimer::singleShot(0, [paso] {
            MnuRef* f = MnuRef::Abierta();
            ASSERT_NE(f, nullptr);
            // paso may accept or cancel the popup, which can then be gone; the guarded pointer
            // turns null instead of dangling. If the popup is still open it must be cancelled, or
            // Accion would not return.
            QPointer<MnuRef> g(f);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            paso(*f);
            if (g && g->isVisible()) g->Cancelar();
        });
        // Overwrites whatever the caller put in cod, so a 0 seen afterwards was written by Accion
        // and not left over.
        cod = -1;
        return MnuRef::Accion(&duenio, ref, cod, nom);
    }

    Duenio duenio;
};

// One typed letter leaves a single match, so the box completes it in the name's own case: "a"
// becomes "ACME" with "CME" selected from position 1. The code appears padded to six digits and
// the grid, with nothing left to choose from, hides.
TEST_F(MnuRefTest, TypingALetterCompletesTheOneNameLeftWithItsCode) {
    QString nom;
    int32_t cod = 0;
    const bool ok = accion(1, nom, cod, [](MnuRef& f) {
        EXPECT_TRUE(f.grd->isVisible()); // both customers listed
        EXPECT_EQ(f.Lista()->rowCount(), 2);
        EXPECT_EQ(f.Lista()->text(0, 1), "ACME");
        EXPECT_EQ(f.Lista()->text(0, 0), "000012");
        QTest::keyClicks(f.txEnt, "a");
        EXPECT_EQ(f.txEnt->text(), "ACME");
        EXPECT_EQ(f.txEnt->selectionStart(), 1);
        EXPECT_EQ(f.txEnt->selectedText(), "CME");
        EXPECT_EQ(f.lbEnt->text(), "000012");
        EXPECT_FALSE(f.grd->isVisible());
        saveScreenshot(&f, "mnuref-completed");
        QTest::keyClick(f.txEnt, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(cod, 12);
    EXPECT_EQ(nom, "ACME");
}

// The name passed in is treated like typed text: "ac" completes to "ACME" with the selection
// starting at 2, after the two characters given.
TEST_F(MnuRefTest, OpensOnTheCompletedNameWithTheTailAfterTheCaretSelected) {
    QString nom = "ac";
    int32_t cod = 0;
    accion(1, nom, cod, [](MnuRef& f) {
        EXPECT_EQ(f.txEnt->text(), "ACME");
        EXPECT_EQ(f.txEnt->selectionStart(), 2);
        EXPECT_EQ(f.txEnt->selectedText(), "ME");
        // the next character replaces the completed tail
        QTest::keyClicks(f.txEnt, "x");
        // "x" replaced the selected "ME", leaving the "AC" already in the name's case. No name
        // starts with "ACx", so there is no completion and the code is cleared.
        EXPECT_EQ(f.txEnt->text(), "ACx");
        EXPECT_EQ(f.lbEnt->text(), "");
    });
}

TEST_F(MnuRefTest, DeletingTheTailDoesNotCompleteAgain) {
    QString nom;
    int32_t cod = 0;
    accion(1, nom, cod, [](MnuRef& f) {
        QTest::keyClicks(f.txEnt, "a");
        // Backspace removes the selected "CME". Completing again at once would put it straight
        // back and make the text impossible to shorten.
        QTest::keyClick(f.txEnt, Qt::Key_Backspace);
        EXPECT_EQ(f.txEnt->text(), "A");
        EXPECT_EQ(f.lbEnt->text(), "");
        QTest::keyClicks(f.txEnt, "cme");
        // typing on completes; "acm" + "e" is the name but not in its case
        EXPECT_EQ(f.txEnt->text(), "ACME");
        // Text set from code is not completed, and the code shows only for an exact match, case
        // included.
        f.txEnt->setText("acme");
        EXPECT_EQ(f.lbEnt->text(), "");
        f.txEnt->setText("ACME");
        EXPECT_EQ(f.lbEnt->text(), "000012");
    });
}

TEST_F(MnuRefTest, AnUnknownNameIsRefusedForTwoSecondsWithoutFreeEntry) {
    QString nom;
    int32_t cod = 0;
    const bool ok = accion(1, nom, cod, [this](MnuRef& f) {
        QTest::keyClicks(f.txEnt, "zeta");
        QTest::keyClick(f.txEnt, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.lbErr->isVisible());
        EXPECT_EQ(f.lbErr->text(), "La referencia entrada no existe");
        // The fixture's clock is advanced by hand, so the two-second limit is checked to the
        // millisecond without waiting: still visible at 1999, hidden at 2000.
        clock.advance(1999);
        EXPECT_TRUE(f.lbErr->isVisible());
        clock.advance(1);
        EXPECT_FALSE(f.lbErr->isVisible());
        QTest::keyClick(f.txEnt, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    // The helper set cod to -1 before the call, so a cancelled popup does write 0 and an empty
    // name.
    EXPECT_EQ(cod, 0);
    EXPECT_EQ(nom, "");
}

TEST_F(MnuRefTest, FreeEntryReturnsTheTypedTextWithCodeZero) {
    // The value is 39. With this setting the unknown "zeta" is accepted, whereas the test before,
    // which does not set it, sees the same text refused.
    General().UsoCliente = 7 | 32;
    // The second pass types nothing: an empty box is also accepted, giving an empty name with code
    // 0.
    for (const QString& texto : {QString("zeta"), QString()}) {
        QString nom;
        int32_t cod = -1;
        const bool ok = accion(1, nom, cod, [texto](MnuRef& f) {
            QTest::keyClicks(f.txEnt, texto);
            f.Acepto->click();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(cod, 0);
        EXPECT_EQ(nom, texto);
    }
}

TEST_F(MnuRefTest, GridKeysMoveBetweenBoxAndListAndEnterTakesTheRow) {
    // A second name starting with "b" keeps two rows in the list, so nothing is completed and the
    // grid stays visible for the arrow keys.
    referencia(1, 30, "BETANIA");
    QString nom;
    int32_t cod = 0;
    const bool ok = accion(1, nom, cod, [](MnuRef& f) {
        QTest::keyClicks(f.txEnt, "b");
        ASSERT_TRUE(f.grd->isVisible());
        QTest::keyClick(f.txEnt, Qt::Key_Down);
        EXPECT_TRUE(f.grd->hasFocus());
        EXPECT_EQ(f.grd->currentIndex().row(), 0);
        // Up on the first row leaves the grid for the box; on a lower row it would have a row to
        // move to.
        QTest::keyClick(f.grd, Qt::Key_Up);
        EXPECT_TRUE(f.txEnt->hasFocus());
        QTest::keyClick(f.txEnt, Qt::Key_Down);
        QTest::keyClick(f.grd, Qt::Key_Down);
        EXPECT_EQ(f.grd->currentIndex().row(), 1);
        // Return in the grid only copies the row into the box, with the whole name selected. The
        // popup stays open until a second Return, in the box, accepts it.
        QTest::keyClick(f.grd, Qt::Key_Return);
        EXPECT_EQ(f.txEnt->text(), "BETANIA");
        EXPECT_EQ(f.lbEnt->text(), "000030");
        EXPECT_EQ(f.txEnt->selectedText(), "BETANIA");
        EXPECT_EQ(f.Lista()->rowCount(), 2); // not filtered again
        QTest::keyClick(f.txEnt, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(cod, 30);
    EXPECT_EQ(nom, "BETANIA");
}

TEST_F(MnuRefTest, ADoubleClickFiltersByTheRowAndTakesIt) {
    referencia(1, 30, "BETANIA");
    QString nom;
    int32_t cod = 0;
    accion(1, nom, cod, [](MnuRef& f) {
        const QModelIndex i = f.Lista()->index(2, 1); // ACME, BETA, BETANIA
        // The signal is emitted directly, so no mouse position is needed. Unlike Return in the
        // grid, this path filters the list again, down to the one row taken.
        Q_EMIT f.grd->doubleClicked(i);
        EXPECT_EQ(f.txEnt->text(), "BETANIA");
        EXPECT_EQ(f.lbEnt->text(), "000030");
        EXPECT_EQ(f.txEnt->selectedText(), "BETANIA");
        EXPECT_EQ(f.Lista()->rowCount(), 1);
    });
}

TEST_F(MnuRefTest, TheOwnerIsDisabledAndItsKeyboardTargetIsTheNameBoxWhileOpen) {
    QString nom;
    int32_t cod = 0;
    QWidget* caja = nullptr;
    accion(3, nom, cod, [this, &caja](MnuRef& f) {
        EXPECT_FALSE(duenio.isEnabled());
        EXPECT_EQ(duenio.hWndCpo(), f.txEnt);
        caja = f.txEnt;
    });
    EXPECT_TRUE(duenio.isEnabled());
    // Exactly two changes are expected: the popup's box on opening and null on closing. The popup
    // may already be deleted, so caja is only compared as an address and not dereferenced.
    EXPECT_EQ(duenio.destinos, (QList<QWidget*>{caja, nullptr}));
    EXPECT_EQ(duenio.hWndCpo(), duenio.caja);
}

TEST_F(MnuRefTest, ASecondCallWhileOpenAnswersFalseAndLeavesThePopupAlone) {
    QString nom;
    int32_t cod = 0;
    accion(1, nom, cod, [](MnuRef& f) {
        QTest::keyClicks(f.txEnt, "a");
        int32_t otroCod = 5;
        QString otroNom = "x";
        // Called from inside the first popup's loop. The refused call still clears its outputs, 5
        // to 0 and "x" to empty, so its caller cannot mistake old values for an answer.
        EXPECT_FALSE(MnuRef::Accion(nullptr, 2, otroCod, otroNom));
        EXPECT_EQ(otroCod, 0);
        EXPECT_EQ(otroNom, "");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txEnt->text(), "ACME");
    });
}

TEST_F(MnuRefTest, PlacedBottomRightWithTheKindsCaption) {
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const char* const kTitulos[] = {"Selección de Cliente", "Selección de Proveedor", "Selección de Producto",
                                    "Selección de Transportista", "Selección de referencias"};
    for (int16_t ref : {1, 2, 3, 4, 5, 10}) {
        QString nom;
        int32_t cod = 0;
        accion(ref, nom, cod, [&](MnuRef& f) {
            // Kinds from 5 up share the last caption: 10 is capped to 5 and gives index 4, while 1
            // gives index 0.
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(kTitulos[std::min<int>(ref, 5) - 1])) << ref;
            // QRect::right() and bottom() are one less than the true edge, hence the + 1. On a
            // screen 800 wide starting at 0, a popup 300 wide stands at x = 799 + 1 - 300 - 32 =
            // 468.
            EXPECT_EQ(f.pos(),
                      QPoint(pantalla.right() + 1 - f.width() - 32, pantalla.bottom() + 1 - f.height() - 80));
        });
    }
}

TEST_F(MnuRefTest, WithTheKeyboardItStandsTopRightAboveItAndTakesItsKeys) {
    // The keyboard has to be up before the popup opens, since the popup's caption, position and
    // height are checked against it as soon as it is active.
    kyB::Mostrar(&duenio);
    ASSERT_TRUE(kyB::Cargado());
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    QString nom;
    int32_t cod = 0;
    const bool ok = accion(1, nom, cod, [&](MnuRef& f) {
        EXPECT_EQ(f.windowTitle(), "");
        EXPECT_EQ(f.pos(), QPoint(pantalla.right() + 1 - f.width(), pantalla.top()));
        EXPECT_EQ(f.height(), pantalla.height() - kyB::Actual()->height());
        // a key of the on-screen keyboard reaches the popup's box through the owner
        kyB::EnviarTeclaAbajo(duenio.hWndCpo(), Qt::Key_B, 'B', Qt::NoModifier);
        // The key press and its character are sent separately, as two calls. Together they must
        // enter a single "B", which then completes to "BETA".
        kyB::EnviarCaracter(duenio.hWndCpo(), 'B');
        EXPECT_EQ(f.txEnt->text(), "BETA");
        EXPECT_EQ(f.lbEnt->text(), "000007");
        saveScreenshot(&f, "mnuref-keyboard");
        kyB::EnviarTeclaAbajo(duenio.hWndCpo(), Qt::Key_Return, 13, Qt::NoModifier);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(cod, 7);
    // The keys went through the owner's hWndCpo(), so its own box staying empty shows that they
    // were redirected and not also typed there.
    EXPECT_EQ(duenio.caja->text(), "");
}

// "#" and "[" are special in Access-style LIKE patterns. Were "#" taken as any digit, "A#" would
// also match "A51" and two rows would block the completion to "A#1".
TEST_F(MnuRefTest, AnEmptyTableShowsNoGridAndTheWildcardsMatchLiterally) {
    referencia(5, 1, "A#1");
    referencia(5, 2, "A51");
    referencia(5, 3, "[X");
    QString nom;
    int32_t cod = 0;
    accion(6, nom, cod, [](MnuRef& f) {
        EXPECT_EQ(f.Lista()->rowCount(), 0);
        EXPECT_FALSE(f.grd->isVisible());
    });
    accion(5, nom, cod, [](MnuRef& f) {
        QTest::keyClicks(f.txEnt, "A#");
        EXPECT_EQ(f.txEnt->text(), "A#1");
        EXPECT_EQ(f.lbEnt->text(), "000001");
        f.txEnt->clear();
        QTest::keyClicks(f.txEnt, "[");
        EXPECT_EQ(f.txEnt->text(), "[X");
    });
}

} // namespace

// More names than the list reads as it opens: the rest follow, and the last one can be picked.
TEST_F(MnuRefTest, ALongListEndsWithEveryNameAndItsLastCanBePicked) {
    // The 300 names beyond the first batch make sure that the list has more to read after it
    // opens.
    const int total = MnuRef::kPrimerasFilas + 300;
    {
        dao::Transaction t;
        // The number is padded to four digits so that name order follows code order: "ZETA 0002"
        // sorts before "ZETA 0010". The last row is therefore the one with the highest code.
        for (int i = 1; i <= total; ++i) referencia(1, 1000 + i, QStringLiteral("ZETA %1").arg(i, 4, 10, QLatin1Char('0')));
        t.Commit();
    }
    QString nom;
    int32_t cod = 0;
    const bool ok = accion(1, nom, cod, [&](MnuRef& f) {
        // The rest of the rows arrive while events are processed, so the test waits for them
        // before going to the end; otherwise Ctrl+End could stop at a row that is not the last.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Lista()->allKeysRead(); }, 20000));
        EXPECT_EQ(f.Lista()->rowCount(), total + 2); // ACME and BETA come first
        QTest::keyClick(f.txEnt, Qt::Key_Down);
        QTest::keyClick(f.grd, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(f.grd, Qt::Key_Return);
        // The "00" prefix gives six digits only while 1000 + total has four, so kPrimerasFilas
        // cannot grow past 8699 without changing this line.
        EXPECT_EQ(f.lbEnt->text(), QStringLiteral("00%1").arg(1000 + total));
        QTest::keyClick(f.txEnt, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(nom, QStringLiteral("ZETA %1").arg(total, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(cod, 1000 + total);
}

// A name read as the list opened moves after every other while one still to come moves before
// them all (one change): the list still ends with every name once, as a whole read gives them.
TEST_F(MnuRefTest, NamesThatMoveWhileALongListIsReadEndInItOnceEach) {
    const int total = MnuRef::kPrimerasFilas + 300;
    {
        dao::Transaction t;
        for (int i = 1; i <= total; ++i) referencia(1, 1000 + i, QStringLiteral("ZETA %1").arg(i, 4, 10, QLatin1Char('0')));
        t.Commit();
    }
    bool aTiempo = false;
    QList<int32_t> codigos;
    QTimer::singleShot(0, [&] {
        MnuRef* f = MnuRef::Abierta();
        ASSERT_NE(f, nullptr);
        // Taken before the update: if the list were already complete, the change would not fall in
        // the middle of the reading and the test would prove nothing.
        aTiempo = !f->Lista()->allKeysRead();
        // A single statement, so both names move in one change. Code 12 is ACME, at the head of
        // the list, and goes to the end; code 1500 is "ZETA 0500" and goes to the front.
        db.Execute("UPDATE CLIENTE SET NOMCLI = CASE CODCLI WHEN 12 THEN 'ZZZZ' ELSE 'AAAA' END "
                   "WHERE CODCLI IN (12, 1500)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Lista()->allKeysRead(); }, 20000));
        for (int r = 0; r < f->Lista()->rowCount(); ++r) codigos << int32_t(f->Lista()->key(r).toLong());
        f->Cancelar();
    });
    QString nom;
    int32_t cod = -1;
    MnuRef::Accion(&duenio, 1, cod, nom);
    ASSERT_TRUE(aTiempo) << "the change came after the whole list was read";
    // Checked first because total + 2 is above zero, so first() and last() below are not reached
    // with an empty list. The count alone would miss one name lost and another repeated, hence the
    // set.
    ASSERT_EQ(codigos.size(), total + 2);
    EXPECT_EQ(QSet<int32_t>(codigos.begin(), codigos.end()).size(), total + 2) << "a name listed twice";
    EXPECT_EQ(codigos.first(), 1500);
    EXPECT_EQ(codigos.last(), 12);
}
