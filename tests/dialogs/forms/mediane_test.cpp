/*
 * Drives the Mediane dialog with real key presses and clicks and checks its cells, pending weight,
 * messages and the table it hands back. The tests go through editar, which blocks in
 * Mediane::EditarTodo while a timer finds the shown dialog and runs the test's lambda on it.
 * Checks inside the lambda see the live dialog, and checks after editar see the table and row
 * index returned to the caller. Mediane::Techos is static and sets the load being shared, so a
 * test wanting other limits than SetUp's must call it before editar.
 */
#include "compat/dao/dao.h"
#include "compat/trebuc/vbformat.h"
#include "data/basedatos.h"
#include "dialogs/forms/mediane.h"
#include "operation/selectorreferencia.h"
#include "operation/tablamedias.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// The picker's double: answers as told and records who asked for what.
class SelectorPrueba : public SelectorReferencia {
public:
    // The call is recorded before the answer is decided, so a refused pick is listed too. On a
    // refusal Cod and Nom are left as they came in. An entry reads "1 " when ref is 1 and Nom
    // arrives empty.
    bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) override {
        llamadas << QStringLiteral("%1 %2").arg(ref).arg(Nom);
        // Overwritten on each call, so after several picks it tells only about the last one.
        duenoEsMediane = amo == Mediane::Abierto();
        if (!acepta) return false;
        Cod = codigo;
        Nom = nombre;
        return true;
    }
    bool acepta = true;
    int32_t codigo = 7;
    QString nombre = QStringLiteral("ACME");
    QStringList llamadas;
    bool duenoEsMediane = false;
};

// Gives each test a fresh program folder and database with customer 7 on file, a load of 40000 to
// share, the picker's double and a shown window to own the dialog.
class MedianeTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown still runs. The folder,
    // texts and settings are put in place before the database is started and opened.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        // The code the tests type to get a name back. A code without a row here, such as 123,
        // draws the "no existe" message.
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(7), Variant("ACME")});
        General().Medianeria = 1;
        // With the first two limits empty the whole net is pending: the dialog opens showing 40000
        // both as total and as pending.
        Mediane::Techos(Variant(), Variant(), 40000);
        // Only the address is handed over, so TearDown has to take it out again before the fixture
        // and its selector are destroyed.
        InstalarSelectorReferencias(&selector);
        amo.resize(600, 400);
        amo.show();
        amo.activateWindow();
        // Simulated keys depend on window focus, so no test starts until the owner is really
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&amo));
    }
    // The picker goes first, then a dialog left open is reported, and the connection is closed
    // before the database layer is released.
    void TearDown() override {
        InstalarSelectorReferencias(nullptr);
        EXPECT_EQ(Mediane::Abierto(), nullptr);
        db.Close();
        LiberarBaseDatos();
    }

    // EditarTodo over amo, with mientras run on the shown dialog; a dialog still open after it
    // is cancelled (seguiaAbierta says so).
    bool editar(TablaMedias& t, int16_t& ix, const std::function<void(Mediane*)>& mientras) {
        // Reset on each call, so a test that edits twice reads the result of the latest edition.
        seguiaAbierta = false;
        bool visto = false;
        QTimer buscar;
        buscar.setInterval(5);
        // EditarTodo does not return until the dialog closes, so the checks must run from inside
        // its event loop. The timer looks for the dialog at 5 ms intervals until it is visible.
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            Mediane* f = Mediane::Abierto();
            if (!f || !f->isVisible() || visto) return;
            // Set, and the timer stopped, before anything that processes events: the waits below
            // run a nested loop in which another tick would start mientras a second time.
            visto = true;
            buscar.stop();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            mientras(f);
            // mientras may have closed the dialog, so f is compared with the open one before it is
            // dereferenced. Cancelling a leftover dialog lets EditarTodo return, so a failed check
            // does not hang the run.
            if (Mediane::Abierto() == f && f->isVisible()) {
                seguiaAbierta = true;
                f->Cancelar();
            }
        });
        buscar.start();
        const bool r = Mediane::EditarTodo(&amo, t, ix);
        // Without this, an EditarTodo that returned at once would skip the lambda, and the checks
        // in it would pass unnoticed.
        EXPECT_TRUE(visto) << "the dialog was not shown";
        return r;
    }

    // The index is asked of the model at each use instead of being kept, since rows are added and
    // removed while a test runs.
    static QModelIndex celda(Mediane* f, int fila, int col) { return f->Rejilla->model()->index(fila, col); }
    static QString texto(Mediane* f, int fila, int col) { return celda(f, fila, col).data().toString(); }
    static std::pair<int, int> cursor(Mediane* f) {
        return {f->Rejilla->currentIndex().row(), f->Rejilla->currentIndex().column()};
    }
    // An open cell editor comes first, as it is the widget that must get the keys. Next is the
    // focused widget if it belongs to this dialog, and the grid is the fallback when focus is
    // elsewhere.
    static QWidget* foco(Mediane* f) {
        if (QWidget* editor = f->Rejilla->indexWidget(f->Rejilla->currentIndex())) return editor;
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == f ? w : f->Rejilla;
    }
    // Keys typed where the dialog has its focus.
    static void tecla(Mediane* f, Qt::Key k) { QTest::keyClick(foco(f), k); }
    // texto typed into cell (fila, col) from the grid and confirmed with Enter; an empty texto
    // empties the cell.
    static void teclear(Mediane* f, int fila, int col, const QString& texto) {
        f->Rejilla->setFocus();
        f->Rejilla->setCurrentIndex(celda(f, fila, col));
        // There is no first character to open the editor with, so F2 opens it and the old content
        // is selected and deleted.
        if (texto.isEmpty()) {
            QTest::keyClick(f->Rejilla, Qt::Key_F2);
            QTest::keyClick(foco(f), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(foco(f), Qt::Key_Delete);
        } else {
            // The first character goes to the grid and opens the editor, and the rest goes to the
            // editor that foco then finds. For "60" the grid gets the 6 and the editor the 0.
            QTest::keyClick(f->Rejilla, texto.at(0).toLatin1());
            QTest::keyClicks(foco(f), texto.mid(1));
        }
        tecla(f, Qt::Key_Return);
    }
    // Builds a table from rows of five values: code, name, percentage, weight and the written
    // mark, in the grid's column order.
    static TablaMedias tabla(std::initializer_list<std::array<Variant, 5>> filas) {
        TablaMedias t;
        int16_t j = 0;
        for (const auto& f : filas) {
            for (int16_t i = 0; i < 5; ++i) {
                // The row is passed as a copy, so j goes on counting rows whatever setMedia does
                // with its argument.
                int16_t r = j;
                t.setMedia(r, i, f[static_cast<size_t>(i)]);
            }
            ++j;
        }
        return t;
    }

    // Members are destroyed in reverse order, so the database object goes before the folder given
    // to the program.
    TempFolder dir;
    dao::Database db;
    RecordingMessages mensajes;
    SelectorPrueba selector;
    QWidget amo;
    // Written by editar: true when the lambda left the dialog open and editar had to cancel it.
    bool seguiaAbierta = false;
};

// The dialog is modal to its owner only by disabling it. The event loop goes on, which the 10 ms
// timer proves.
TEST_F(MedianeTest, OpensOverItsDisabledOwnerWhoseTimersKeepRunning) {
    int tics = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
    reloj.start(10);
    TablaMedias t;
    int16_t ix = -1;
    EXPECT_FALSE(editar(t, ix, [&](Mediane* f) {
        EXPECT_FALSE(amo.isEnabled());
        EXPECT_TRUE(f->isEnabled());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Entrada Medianerías"));
        EXPECT_EQ(f->lbTot->text(), QStringLiteral("Total g:"));
        EXPECT_EQ(f->lbPend->text(), QStringLiteral("Pendiente:"));
        EXPECT_EQ(f->PesoTot->text(), FormatoPeso(Variant(40000)));
        EXPECT_EQ(f->PesoPend->text(), FormatoPeso(Variant(40000)));
        QStringList cabeceras;
        for (int c = 0; c < 5; ++c)
            cabeceras << f->Rejilla->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(cabeceras, (QStringList{"Código", "Nombre socio", "%", "Parcial", "T"}));
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 1) << "only the new-row line";
        EXPECT_EQ(cursor(f), std::make_pair(0, 0));
        EXPECT_EQ(f->hWndCpo(), f->Rejilla);
        // The count is taken just before the wait, so earlier ticks do not help. About ten are due
        // in 100 ms, but one is enough, which keeps a slow machine from failing the test.
        const int antes = tics;
        QTest::qWait(100);
        EXPECT_GT(tics, antes) << "the owner's timer fires while the dialog waits";
        tecla(f, Qt::Key_Escape);
    }));
    // Shows that Escape closed the dialog, and not the Cancelar in editar.
    EXPECT_FALSE(seguiaAbierta);
    EXPECT_TRUE(amo.isEnabled());
    EXPECT_EQ(t.NMedia(), 0);
}

// Follows one load of 40000 through two rows, one shared by percentage and the other by weight.
// Each typed value yields the other, and the pending weight falls with it.
TEST_F(MedianeTest, TypedCellsConvertAndThePendingFollows) {
    TablaMedias t;
    int16_t ix = -1;
    EXPECT_TRUE(editar(t, ix, [&](Mediane* f) {
        teclear(f, 0, 0, QStringLiteral("7"));
        EXPECT_EQ(texto(f, 0, 0), QStringLiteral("000007"));
        EXPECT_EQ(texto(f, 0, 1), QStringLiteral("ACME"));
        // The move to the percentage is checked only after the waiting events have been handled.
        QApplication::processEvents();
        EXPECT_EQ(cursor(f), std::make_pair(0, 2)) << "a code taken moves on to its percentage";
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 2);

        // 60 % of 40000 is 24000, which leaves 16000 pending.
        teclear(f, 0, 2, QStringLiteral("60"));
        EXPECT_EQ(texto(f, 0, 2), QStringLiteral("60.0").replace('.', trebuc::Vb::separadorDecimal()));
        EXPECT_EQ(texto(f, 0, 3), FormatoPeso(Variant(24000)));
        EXPECT_EQ(f->PesoPend->text(), FormatoPeso(Variant(16000)));

        // Enter in the weight column: the code of the next row
        f->Rejilla->setCurrentIndex(celda(f, 0, 3));
        tecla(f, Qt::Key_Return);
        EXPECT_EQ(cursor(f), std::make_pair(1, 0));
        EXPECT_TRUE(f->isVisible()) << "Enter in the grid is not the accept button's";

        // The reverse way: 10000 of 40000 is 25 %, and 16000 less 10000 leaves 6000. Enter in the
        // weight column then goes on to the code of row 2, the new-row line.
        teclear(f, 1, 3, QStringLiteral("10000"));
        EXPECT_EQ(texto(f, 1, 2), QStringLiteral("25.0").replace('.', trebuc::Vb::separadorDecimal()));
        EXPECT_EQ(f->PesoPend->text(), FormatoPeso(Variant(6000)));
        EXPECT_EQ(cursor(f), std::make_pair(2, 0));

        // the name column is passed by
        f->Rejilla->setCurrentIndex(celda(f, 0, 0));
        // The name cannot hold the cursor. Coming from column 0 it goes on to 2, and coming from 2
        // it goes back to 0, so the direction of travel is kept.
        f->Rejilla->setCurrentIndex(celda(f, 0, 1));
        EXPECT_EQ(cursor(f), std::make_pair(0, 2));
        f->Rejilla->setCurrentIndex(celda(f, 0, 1));
        EXPECT_EQ(cursor(f), std::make_pair(0, 0));
        tecla(f, Qt::Key_F4);
    }));
    EXPECT_EQ(mensajes.count(), 0);
    // Accept takes the table although 6000 is still pending, and the new-row line is not counted
    // as a share.
    ASSERT_EQ(t.NMedia(), 2);
    EXPECT_EQ(t.Media(0, 0).toLong(), 7);
    EXPECT_EQ(t.Media(0, 3).toDouble(), 24000);
    EXPECT_EQ(t.Media(1, 2).toDouble(), 25);
    // The index handed back is the row the cursor was on at F4, here the first.
    EXPECT_EQ(ix, 0);
}

// Row 0 already holds 60 %, so row 1 has at most 40 % or 16000 to take. A refused value gives one
// message and leaves the cell empty, as it was.
TEST_F(MedianeTest, ARefusedCellIsToldAndKeepsItsValue) {
    TablaMedias t = tabla({{Variant(7), Variant("ACME"), Variant(60.0), Variant(24000.0), Variant(false)},
                           {Variant(), Variant(), Variant(), Variant(), Variant(false)}});
    int16_t ix = 1;
    struct Caso {
        int col;
        const char* texto;
        int mensaje;
    };
    editar(t, ix, [&](Mediane* f) {
        // The dialog opens on the row given in ix, at its percentage, and not at its code as with
        // an empty table.
        EXPECT_EQ(cursor(f), std::make_pair(1, 2));
        // A share of 0 is refused, and so is 50, since 60 and 50 make 110 %. Text that is no
        // number gets the same message, 171, in the code and in the percentage column.
        for (const Caso& k : {Caso{2, "0", 172}, Caso{2, "50", 172}, Caso{3, "0", 173}, Caso{0, "abc", 171},
                              Caso{2, "abc", 171}}) {
            SCOPED_TRACE(k.texto);
            mensajes.clear();
            teclear(f, 1, k.col, QString::fromLatin1(k.texto));
            // A failing ASSERT leaves only this lambda. editar then finds the dialog still open
            // and cancels it.
            ASSERT_EQ(mensajes.count(), 1);
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(k.mensaje));
            EXPECT_EQ(mensajes.last().botones.toLong(), 16);
            EXPECT_EQ(mensajes.last().titulo.toString(), QStringLiteral("Entrada Medianerías"));
            EXPECT_EQ(texto(f, 1, k.col), QString());
        }
        mensajes.clear();
        // The message shows the code padded to six digits, as the grid does, and not as typed.
        teclear(f, 1, 0, QStringLiteral("123"));
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, QStringLiteral("El Socio \"000123\" no existe "));
        // the empty percentage takes what is left
        teclear(f, 1, 2, QString());
        EXPECT_EQ(texto(f, 1, 2), QStringLiteral("40.0").replace('.', trebuc::Vb::separadorDecimal()));
        EXPECT_EQ(texto(f, 1, 3), FormatoPeso(Variant(16000)));
        f->CmdCan->click();
    });
    EXPECT_FALSE(seguiaAbierta);
    // The row had 40.0 and 16000 on screen when it was cancelled, so the dialog must edit apart
    // from the caller's table until accept.
    EXPECT_EQ(t.Media(1, 2).isEmpty(), true) << "cancel hands nothing back";
}

TEST_F(MedianeTest, AWrittenRowIsMarkedLockedAndKept) {
    // 16000 and 40 % are what is left of the 40000 after the row already written, so the pending
    // weight must not have that row's 24000 taken off again.
    Mediane::Techos(Variant(16000), Variant(40), 40000);
    TablaMedias t = tabla({{Variant(7), Variant("ACME"), Variant(60.0), Variant(24000.0), Variant(true)}});
    int16_t ix = 1;
    EXPECT_TRUE(editar(t, ix, [&](Mediane* f) {
        EXPECT_EQ(texto(f, 0, 4), QStringLiteral("*"));
        EXPECT_FALSE(celda(f, 0, 2).flags() & Qt::ItemIsEditable);
        EXPECT_EQ(f->PesoPend->text(), FormatoPeso(Variant(16000)));
        f->Rejilla->setCurrentIndex(celda(f, 0, 2));
        // The key and the button are both tried on the locked row. The count stays at 2: that row
        // and the new-row line.
        tecla(f, Qt::Key_F8);
        f->CmdDel->click();
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 2);
        // One point over the 40 % limit. Typing had begun a new row, which has to go with the
        // refusal, or an empty share would stay in the table.
        teclear(f, 1, 2, QStringLiteral("41"));
        EXPECT_EQ(mensajes.count(), 1);
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 2) << "the refused new row is removed again";
        // Exactly the limit is allowed: 40 % of 40000 is the 16000 left.
        teclear(f, 1, 2, QStringLiteral("40"));
        EXPECT_EQ(texto(f, 1, 3), FormatoPeso(Variant(16000)));
        // The mark of an unwritten row is one blank, not an empty text.
        EXPECT_EQ(texto(f, 1, 4), QStringLiteral(" "));
        f->Acepto->click();
    }));
    ASSERT_EQ(t.NMedia(), 2);
    EXPECT_TRUE(t.Media(0, 4).toBool());
    EXPECT_EQ(t.Media(0, 2).toDouble(), 60);
    EXPECT_EQ(t.Media(1, 3).toDouble(), 16000);
    EXPECT_EQ(ix, 1);
}

TEST_F(MedianeTest, RowsAreAppendedUpToEightAndDeleted) {
    TablaMedias t;
    // Seven rows of 10 % use 70 % and 28000. The 1 % shares typed later fit well within the rest,
    // so only the row limit can turn one away.
    for (int16_t j = 0; j < 7; ++j) {
        int16_t r = j;
        t.setMedia(r, 2, Variant(10.0));
        t.setMedia(r, 3, Variant(4000.0));
    }
    int16_t ix = 0;
    EXPECT_TRUE(editar(t, ix, [&](Mediane* f) {
        teclear(f, 7, 2, QStringLiteral("1"));
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 9) << "the eighth is taken";
        // Rows count from 0, so this would be the ninth. Unlike a share over the limit it is
        // dropped without a message.
        teclear(f, 8, 2, QStringLiteral("1"));
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 9) << "a ninth is removed again";
        EXPECT_EQ(mensajes.count(), 0);
        // deleting the last row moves the cursor up
        f->Rejilla->setCurrentIndex(celda(f, 7, 2));
        // Eight shares become seven, plus the new-row line. The cursor goes to the share above, in
        // the same column, and not to the new-row line that moved up into its place.
        f->CmdDel->click();
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 8);
        EXPECT_EQ(cursor(f), std::make_pair(6, 2));
        tecla(f, Qt::Key_F8);
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 7);
        tecla(f, Qt::Key_F4);
    }));
    EXPECT_EQ(t.NMedia(), 6);
}

TEST_F(MedianeTest, TheSearchKeyFillsTheCurrentRowFromThePicker) {
    TablaMedias t;
    int16_t ix = -1;
    EXPECT_TRUE(editar(t, ix, [&](Mediane* f) {
        // A refused pick must not start a row, so the grid keeps just its new-row line.
        selector.acepta = false;
        tecla(f, Qt::Key_F6);
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 1) << "a cancelled picker changes nothing";
        selector.acepta = true;
        tecla(f, Qt::Key_F6);
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 2);
        EXPECT_EQ(texto(f, 0, 0), QStringLiteral("000007"));
        EXPECT_EQ(texto(f, 0, 1), QStringLiteral("ACME"));
        EXPECT_EQ(cursor(f).first, 0);
        // SetUp adds no customer 12, yet code and name appear: what the picker returns is taken
        // without looking it up.
        selector.codigo = 12;
        selector.nombre = QStringLiteral("DOCE");
        f->CmdBusca->click();
        EXPECT_EQ(f->Rejilla->model()->rowCount(), 2) << "the current row takes it";
        EXPECT_EQ(texto(f, 0, 0), QStringLiteral("000012"));
        // The click on the button must leave the focus in the grid, so that the next keys work
        // there.
        EXPECT_TRUE(f->Rejilla->hasFocus());
        // one row lacking its shares: it takes the whole load
        tecla(f, Qt::Key_F4);
    }));
    // Three calls, the refused one included, each with reference 1 and an empty name, even when
    // the row already showed ACME.
    EXPECT_EQ(selector.llamadas, (QStringList{"1 ", "1 ", "1 "}));
    EXPECT_TRUE(selector.duenoEsMediane);
    ASSERT_EQ(t.NMedia(), 1);
    EXPECT_EQ(t.Media(0, 1).toString(), QStringLiteral("DOCE"));
    EXPECT_EQ(t.Media(0, 2).toDouble(), 100);
    EXPECT_EQ(t.Media(0, 3).toDouble(), 40000);
    EXPECT_EQ(ix, 0) << "the new-row line hands back the last row";
}

// With a single incomplete row accept can give it the remainder. With two there is no telling how
// to divide it, so the dialog stays open, without a message.
TEST_F(MedianeTest, AcceptNeedsAtMostOneIncompleteRow) {
    // The shares are empty texts here, not empty Variants as in the refusal test, and they count
    // as missing too.
    TablaMedias t = tabla({{Variant(7), Variant("ACME"), Variant(""), Variant(""), Variant(false)},
                           {Variant(7), Variant("ACME"), Variant(""), Variant(""), Variant(false)}});
    int16_t ix = -1;
    EXPECT_FALSE(editar(t, ix, [&](Mediane* f) {
        EXPECT_EQ(cursor(f), std::make_pair(0, 2));
        tecla(f, Qt::Key_F4);
        EXPECT_TRUE(f->isVisible());
        f->Acepto->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensajes.count(), 0);
    }));
    // Here true is the expected result: neither F4 nor the button closed the dialog, so editar had
    // to cancel it.
    EXPECT_TRUE(seguiaAbierta);
    EXPECT_EQ(t.Media(0, 2).toString(), QString()) << "a cancelled edition hands nothing back";
    EXPECT_EQ(ix, -1);

    // a table that is no table opens empty; accepting it gives none back
    t = TablaMedias();
    EXPECT_TRUE(editar(t, ix, [&](Mediane* f) { f->Acepto->click(); }));
    EXPECT_EQ(t.NMedia(), 0);
}

TEST_F(MedianeTest, ANetOfZeroShowsZeroPercent) {
    // 1000 may be shared out but the net is 0, so a percentage worked out from the weight would
    // divide by zero.
    Mediane::Techos(Variant(1000), Variant(), 0);
    TablaMedias t;
    int16_t ix = -1;
    editar(t, ix, [&](Mediane* f) {
        // 500 is within the 1000 allowed, so the weight is taken without a message and its
        // percentage shows as 0.
        teclear(f, 0, 3, QStringLiteral("500"));
        EXPECT_EQ(texto(f, 0, 2), QStringLiteral("0.0").replace('.', trebuc::Vb::separadorDecimal()));
        EXPECT_EQ(mensajes.count(), 0);
        tecla(f, Qt::Key_Escape);
    });
}

} // namespace
