/*
 * Drives the IncremEnt window, which asks how many consecutive numbers a transit takes and answers
 * how many extra ones that makes, the count less one. Most tests call Gap directly through
 * preguntar, which runs a callback on the shown window while Gap blocks. The last one installs the
 * window for the store and lets a real database registration open it. The starting number and the
 * permission to ask for more than one come from General(), so they are set before the window
 * opens.
 */
#include "compat/dao/dao.h"
#include "compat/dao/objects.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/bdredudav.h"
#include "data/dialogoincrement.h"
#include "dialogs/forms/incrementent.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "ui/toolkit/modalbox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The listed numbers as texts, top to bottom, so that a test can compare the whole list at once.
QStringList lista(const IncremEnt* f) {
    QStringList out;
    for (int i = 0; i < f->Lista->count(); ++i)
        out << f->Lista->item(i)->text();
    return out;
}

class IncremEntTest : public ::testing::Test {
protected:
    // The defaults are loaded first, since they would overwrite the counter and the permission set
    // after them. The counter of 41 is why the lists below start at 000041.
    void SetUp() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        General().Entrada = 41;
        General().IncrementarPartida = true;
    }

    // Asks through dialogo, running mientras on the shown window.
    int16_t preguntar(IncremEnt& dialogo, const std::function<void(IncremEnt*)>& mientras,
                      bool* seguiaAbierta = nullptr) {
        // Gap's answers here are 0 or more, so a -1 left in r shows that it did not return a
        // value.
        int16_t r = -1;
        // run reports whether the window was still open when the callback ended, and closes it in
        // that case so that Gap can return.
        const bool abierta = ModalBox().run([&] { r = dialogo.Gap(); },
                                            [&](QWidget* w) {
                                                ASSERT_EQ(w, &dialogo);
                                                mientras(&dialogo);
                                            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }
};

// Typing 3 lists 41, 42 and 43 and answers 2, because the transit's own number is not an extra
// one. The same window is then asked again, to show that nothing is kept from the first time.
TEST_F(IncremEntTest, TheCountTypedListsTheNumbersAndAnswersTheExtraOnes) {
    IncremEnt dialogo;
    EXPECT_EQ(preguntar(dialogo,
                        [](IncremEnt* f) {
                            EXPECT_EQ(f->lbTitulo->text(), QStringLiteral("Numeración en entrada"));
                            EXPECT_EQ(f->lbCuan->text(), QStringLiteral("Nº Tickets"));
                            EXPECT_EQ(f->Cuan->text(), QStringLiteral("1"));
                            EXPECT_EQ(lista(f), QStringList{"000041"});
                            EXPECT_TRUE(f->Cuan->hasFocus());
                            EXPECT_EQ(f->Cuan->selectedText(), QStringLiteral("1"))
                                << "the count is selected whole";
                            QTest::keyClicks(f->Cuan, QStringLiteral("3"));
                            EXPECT_EQ(lista(f), (QStringList{"000041", "000042", "000043"}));
                            saveScreenshot(f, QStringLiteral("IncremEnt"));
                            f->Acepto->click();
                        }),
              2);
    EXPECT_FALSE(dialogo.isVisible());

    // loaded again for the next transit: from the new counter, the count back at 1
    General().Entrada = 77;
    EXPECT_EQ(preguntar(dialogo,
                        [](IncremEnt* f) {
                            EXPECT_EQ(lista(f), QStringList{"000077"});
                            QTest::keyClick(f->Cuan, Qt::Key_Return); // Enter presses the accept button
                        }),
              0);
}

// The box is read-only, so the typed 3 is lost and the answer is 0 extra numbers.
TEST_F(IncremEntTest, WithoutIncrementarPartidaTheCountStaysOne) {
    General().IncrementarPartida = false;
    IncremEnt dialogo;
    EXPECT_EQ(preguntar(dialogo,
                        [](IncremEnt* f) {
                            EXPECT_TRUE(f->Cuan->isReadOnly());
                            QTest::keyClicks(f->Cuan, QStringLiteral("3"));
                            EXPECT_EQ(f->Cuan->text(), QStringLiteral("1"));
                            f->Acepto->click();
                        }),
              0);
}

// The list follows the typed count even when it is not acceptable: 9 lists nine numbers, but the
// accept button still does nothing. The highest accepted count, 8, lists 41 to 48 and answers 7.
TEST_F(IncremEntTest, CountsOutsideOneToEightAreNotAccepted) {
    IncremEnt dialogo;
    EXPECT_EQ(preguntar(dialogo,
                        [](IncremEnt* f) {
                            struct Caso {
                                const char* cuan;
                                int listados;
                            };
                            for (const Caso c : {Caso{"0", 0}, Caso{"9", 9}, Caso{"", 0}}) {
                                SCOPED_TRACE(c.cuan);
                                // Cleared first because the box keeps its text from the case
                                // before; without this the next digit could be added to it.
                                f->Cuan->clear();
                                QTest::keyClicks(f->Cuan, QString::fromLatin1(c.cuan));
                                EXPECT_EQ(f->Lista->count(), c.listados);
                                f->Acepto->click();
                                EXPECT_TRUE(f->isVisible()) << "the accept button did nothing";
                            }
                            // no cancel: Esc does nothing either
                            QTest::keyClick(f->Cuan, Qt::Key_Escape);
                            EXPECT_TRUE(f->isVisible());
                            f->Cuan->clear();
                            QTest::keyClicks(f->Cuan, QStringLiteral("8"));
                            EXPECT_EQ(lista(f).size(), 8);
                            EXPECT_EQ(lista(f).last(), QStringLiteral("000048"));
                            f->Acepto->click();
                        }),
              7);
}

// The callback types 5 but does not accept, so the window has to be closed from outside. The typed
// count is then ignored and the answer is 0, not 4.
TEST_F(IncremEntTest, ClosedAnywayTheTransitKeepsItsOwnNumber) {
    IncremEnt dialogo;
    bool abierta = false;
    EXPECT_EQ(preguntar(
                  dialogo, [](IncremEnt* f) { QTest::keyClicks(f->Cuan, QStringLiteral("5")); }, &abierta),
              0);
    EXPECT_TRUE(abierta);
    EXPECT_FALSE(dialogo.isVisible());
}

TEST_F(IncremEntTest, OnlyDigitsGetIntoTheCount) {
    IncremEnt dialogo;
    EXPECT_EQ(preguntar(dialogo,
                        [](IncremEnt* f) {
                            f->Cuan->clear();
                            // Of these characters only the 2 gets in. Typing filters one by one,
                            // while the paste below is refused as a whole and leaves the box as it
                            // was.
                            QTest::keyClicks(f->Cuan, QStringLiteral("-a 2x"));
                            EXPECT_EQ(f->Cuan->text(), QStringLiteral("2"));
                            QApplication::clipboard()->setText(QStringLiteral("-3"));
                            f->Cuan->selectAll();
                            f->Cuan->paste();
                            EXPECT_EQ(f->Cuan->text(), QStringLiteral("2"))
                                << "a paste with a sign is refused";
                            QTest::keyClick(f->Cuan, Qt::Key_Backspace);
                            EXPECT_EQ(f->Cuan->text(), QString());
                            // getting the focus back selects the whole count
                            QTest::keyClicks(f->Cuan, QStringLiteral("4"));
                            // Focus is moved to the button and back because selecting happens when
                            // the box receives the focus.
                            f->Acepto->setFocus();
                            f->Cuan->setFocus();
                            EXPECT_EQ(f->Cuan->selectedText(), QStringLiteral("4"));
                            f->Acepto->click();
                        }),
              3);
}

// The store asks the installed window right after the transit got its number.
TEST_F(IncremEntTest, TheStoreReservesTheNumbersTyped) {
    TempFolder dir;
    RecordingMessages mensajes;
    // The program folder comes first: the settings are saved and the database is started in it,
    // and pointing it at the temporary folder keeps both away from a real installation.
    setCarpetaPrograma(dir.path());
    ConfiguracionPorDefecto();
    GrabarGeneral();
    ASSERT_TRUE(IniciarBaseDatos());
    CambiarBloque();
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    bdRedudav store;
    store.setBase(db);

    ConfigGeneral& g = General();
    g.AsignarEnEntrada = true;
    g.MostrarEnEntrada = true;
    g.IncrementarPartida = true;
    g.Entrada = 41;
    IncremEnt dialogo;
    // The store reaches the window through this installed pointer. It is taken out again right
    // after the call, because dialogo is a local object and the pointer would otherwise outlive
    // it.
    setDialogoIncremEnt(&dialogo);
    int32_t id = -1;
    // A starting text that is not empty, so the check for an empty error proves that the store
    // really answered.
    QString error = "not asked";
    QStringList vistos;
    ModalBox().run([&] { error = store.RegistroTransitoConIncremento(id); },
                   [&](QWidget* w) {
                       ASSERT_EQ(w, &dialogo);
                       // Copied while the window is open and before the count is changed; it is
                       // compared later, once the store has filled in id.
                       vistos = lista(&dialogo);
                       QTest::keyClicks(dialogo.Cuan, QStringLiteral("3"));
                       dialogo.Acepto->click();
                   });
    setDialogoIncremEnt(nullptr);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(vistos, QStringList{Utilidades::CerosIzquierda(id, 6)})
        << "listed from the transit's own number";
    // Three numbers are taken, id, id + 1 and id + 2, and the counter is left on the last of them.
    EXPECT_EQ(g.Entrada, id + 2);

    // The test's own connection is closed before the shared database is released.
    db.Close();
    LiberarBaseDatos();
}

} // namespace
