// The weighing editor's window over a real database: the operating screen held while it is open,
// the focus ring walked with real keys, the key filters, the picker and the answers.
#include "dialogs/edicionpesadaprueba.h"
#include "dialogs/forms/unapesada.h"
#include "operation/dialogosoperativa.h"
#include "support/recordingmessages.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using trebuc::Variant;

// A fixture for tests that act on the editor while it is open. UnaPesada::Editar does not return
// until the window has been answered, so each test hands its steps to editar(), which runs them
// from a timer while that call is still on the stack. A test's steps therefore have to end by
// closing the window, and expectations about the answer or the buffer come after editar() returns.
class UnaPesadaPrueba : public EdicionPesadaPrueba {
protected:
    void SetUp() override {
        EdicionPesadaPrueba::SetUp();
        // A scripted picker that replies from its queue and records its calls. TearDown takes the
        // pointer back so that no later test reaches this one.
        InstalarSelectorReferencias(&selector);
        General().AccesoPesadasAnteriores = 2;
        pesada({});
    }
    void TearDown() override {
        InstalarSelectorReferencias(nullptr);
        // Objects released with deleteLater() would otherwise wait for an event loop that does not
        // run between tests. A null receiver means those of every object, and they go before the
        // base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EdicionPesadaPrueba::TearDown();
    }

    // Runs the editor on b with mientras called once it is shown and active.
    int16_t editar(BuffPes& b, bool transito, const std::function<void(UnaPesada*)>& mientras,
                   QWidget* amo = nullptr, const std::function<int16_t()>& abrir = {}) {
        // Set once the editor has been found, so that a call returning without ever showing a
        // window fails instead of passing with its steps never run.
        bool visto = false;
        int intentos = 0;
        // The timers are bound to this object. When editar() returns, a shot still pending dies
        // with it and cannot run buscar over locals that are gone.
        QObject contexto;
        std::function<void()> buscar = [&] {
            UnaPesada* f = UnaPesada::Actual();
            if (!f || !f->isVisible()) {
                // The window may not be up at the first shot, so it looks again every 10 ms and
                // gives up after 500 looks, about five seconds.
                if (++intentos < 500) QTimer::singleShot(10, &contexto, buscar);
                return;
            }
            visto = true;
            // Qt gives keyboard focus only in the active window, and until then foco() may be
            // null, so the steps must not start earlier.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            QCoreApplication::processEvents();
            // The steps normally close the editor, which may also destroy it. The guarded pointer
            // turns null in that case, where f would dangle.
            QPointer<UnaPesada> vivo(f);
            mientras(f);
            // An editor left open would keep Editar() from returning and hang the whole run. The
            // failure is recorded and Esc lets the call finish.
            if (vivo && vivo->isVisible()) {
                ADD_FAILURE() << "the editor is still open";
                QTest::keyClick(f, Qt::Key_Escape);
            }
        };
        // Armed before the blocking call, since it can only fire from the event loop that runs
        // inside it.
        QTimer::singleShot(0, &contexto, buscar);
        // A test that enters by another route passes it as abrir, and then b, transito and amo are
        // not used here.
        const int16_t r = abrir ? abrir() : UnaPesada::Editar(b, transito, amo);
        EXPECT_TRUE(visto);
        return r;
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Asks for the focus widget at each press, so a run of keys follows the focus as it moves.
    // Some widget must have the focus. The events are processed so that the next expectation sees
    // queued focus changes done.
    static void tecla(Qt::Key k) {
        QTest::keyClick(foco(), k);
        QCoreApplication::processEvents();
    }
    // Makes the field current as a click does, and lets its focus handler run.
    static void clic(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
        QCoreApplication::processEvents();
    }
    // Goes through the editor's ring without a mouse press, so the caret and the selection found
    // afterwards are the ones the ring leaves.
    static void enfocar(UnaPesada* f, QWidget* w) {
        f->Anillo()->EnfocarEn(w);
        QCoreApplication::processEvents();
    }
};

TEST_F(UnaPesadaPrueba, AStoredWeighingCorrectedAndSavedWhileTheScreenWaits) {
    QWidget pantalla;
    auto* panel = new QWidget(&pantalla);
    panel->setObjectName("PanelBase");
    pantalla.show();
    // Counts the turns of a timer that belongs to the screen's side, to show that the open editor
    // blocks input but not the event loop.
    int ticks = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++ticks; });
    reloj.start(10);

    BuffPes b;
    cargar(b);
    const int16_t r = editar(
        b, false,
        [&](UnaPesada* f) {
            EXPECT_FALSE(pantalla.isEnabled());
            EXPECT_FALSE(panel->isVisible());
            EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(f->Control(CampoEd::DoySalida)->isVisible());
            EXPECT_EQ(f->Control(CampoEd::Eliminar)->y(), 200); // where print was
            EXPECT_EQ(f->Control(CampoEd::Imprimo)->y(), 136);  // where exit was
            EXPECT_EQ(f->pkEnt()->displayFormat(), "dd/MM/yyyy   HH:mm");
            const int antes = ticks;
            QTest::qWait(60);
            EXPECT_GT(ticks, antes); // the screen's timers keep running
            clic(f->Caja(CampoEd::txSal));
            EXPECT_EQ(foco(), f->Caja(CampoEd::txSal));
            // The click selects the whole weight, so the digits typed next replace 30,000 instead
            // of being inserted into it.
            EXPECT_EQ(f->Caja(CampoEd::txSal)->selectedText(), "30,000");
            QTest::keyClicks(foco(), "10000");
            // The net follows each key without leaving the box: 12,000 in and 10,000 out give
            // 2,000.
            EXPECT_EQ(f->Caja(CampoEd::txNet1)->text(), "2,000");
            tecla(Qt::Key_F2);
        },
        &pantalla);
    EXPECT_EQ(r, RespuestaEdicion::Guardar);
    EXPECT_TRUE(pantalla.isEnabled());
    EXPECT_FALSE(panel->isHidden());
    // The answer only says what to do and the buffer carries the data. The test writes the row
    // itself and reads it back to see the corrected exit weight.
    escribirFila(b);
    EXPECT_EQ(filaGuardada().mid(0, 3), QStringList({"False", "12000", "10000"}));
}

// Both ways out are tried after a weight has been typed, so a field copied into the buffer too
// early would show in the final comparison.
TEST_F(UnaPesadaPrueba, EscAndAClosedWindowLeaveTheBufferAlone) {
    BuffPes b;
    cargar(b);
    const QStringList antes = instantanea(b);
    EXPECT_EQ(editar(b, false,
                     [&](UnaPesada* f) {
                         clic(f->Caja(CampoEd::txSal));
                         QTest::keyClicks(foco(), "10000");
                         tecla(Qt::Key_Escape);
                     }),
              RespuestaEdicion::Cancelar);
    EXPECT_EQ(editar(b, false,
                     [&](UnaPesada* f) {
                         clic(f->Caja(CampoEd::txSal));
                         QTest::keyClicks(foco(), "10000");
                         f->close();
                     }),
              RespuestaEdicion::Cancelar);
    EXPECT_EQ(instantanea(b), antes);
}

TEST_F(UnaPesadaPrueba, DeleteAsksAndOnlyOkDeletes) {
    RecordingMessages mensajes;
    // The answers are given in order: the first click is cancelled and must leave the editor open,
    // the second is accepted and closes it.
    mensajes.answer(RespuestaMensaje::Cancelar);
    mensajes.answer(RespuestaMensaje::Aceptar);
    BuffPes b;
    cargar(b);
    const QStringList antes = instantanea(b);
    EXPECT_EQ(editar(b, false,
                     [&](UnaPesada* f) {
                         QTest::mouseClick(f->Control(CampoEd::Eliminar), Qt::LeftButton);
                         EXPECT_TRUE(f->isVisible());
                         QTest::mouseClick(f->Control(CampoEd::Eliminar), Qt::LeftButton);
                     }),
              RespuestaEdicion::Borrar);
    EXPECT_EQ(mensajes.count(), 2);
    // Borrar is only an answer for the caller; the buffer must come back as it went in.
    EXPECT_EQ(instantanea(b), antes);
}

// A transit has only its first weighing, here a tare of 9,000, so the exit and value frames and
// the delete button stay hidden.
TEST_F(UnaPesadaPrueba, ATransitGetsItsExitWithF4) {
    BuffPes b;
    b.entradatara = true;
    b.Tara = 9000;
    b.NmBas = int16_t(1);
    b.Hor_E = Variant(fecha(2024, 5, 6, 8, 15));
    EXPECT_EQ(editar(b, true,
                     [&](UnaPesada* f) {
                         EXPECT_FALSE(f->Control(CampoEd::frPSal)->isVisible());
                         EXPECT_FALSE(f->Control(CampoEd::frVal)->isVisible());
                         EXPECT_FALSE(f->Control(CampoEd::Eliminar)->isVisible());
                         tecla(Qt::Key_F4);
                     }),
              RespuestaEdicion::DarSalida);
    // The test never sets Fecha. The day expected is that of the entry time in Hor_E.
    EXPECT_EQ(b.Fecha.toDate(), fecha(2024, 5, 6));
}

TEST_F(UnaPesadaPrueba, TheFocusRingWalkedWithEnterAndArrows) {
    General().Rendimiento = 1;
    BuffPes b;
    cargar(b);
    editar(b, false, [&](UnaPesada* f) {
        enfocar(f, f->Caja(CampoEd::txDes));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), f->Caja(CampoEd::txNum)); // wraps to the first field
        tecla(Qt::Key_Up);
        EXPECT_EQ(foco(), f->Caja(CampoEd::txDes));
        enfocar(f, f->Caja(CampoEd::txPt));
        tecla(Qt::Key_Down);
        EXPECT_EQ(foco(), f->Caja(CampoEd::txMer)); // five places on

        QLineEdit* nombre = f->Caja(CampoEd::txNCli);
        enfocar(f, nombre);
        EXPECT_EQ(nombre->selectedText(), ""); // the first letter must not replace the name
        nombre->setCursorPosition(2);
        // With the caret inside the text, Right moves neither the focus nor the caret.
        tecla(Qt::Key_Right);
        EXPECT_EQ(foco(), nombre);
        EXPECT_EQ(nombre->cursorPosition(), 2);
        tecla(Qt::Key_Left); // the caret is not at the start: nothing moves
        EXPECT_EQ(foco(), nombre);
        EXPECT_EQ(nombre->cursorPosition(), 2);
        // Left goes back to the code box only when the caret is at the very start.
        nombre->setCursorPosition(0);
        tecla(Qt::Key_Left);
        EXPECT_EQ(foco(), f->Caja(CampoEd::txCCli));

        enfocar(f, f->pkEnt());
        const QDateTime d = f->pkEnt()->dateTime();
        // A date editor steps its value with Up and Down by default. Here those keys must leave
        // the date alone, and the box is focused again on each pass because the key before may
        // have moved on.
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
            enfocar(f, f->pkEnt());
            tecla(k);
            EXPECT_EQ(f->pkEnt()->dateTime(), d) << k;
        }
        tecla(Qt::Key_Escape);
    });
}

TEST_F(UnaPesadaPrueba, KeyFiltersOnTypedAndPastedText) {
    General().DecimalesPrecio = 0;
    General().Valorar = 7 | 0x20;
    BuffPes b;
    cargar(b);
    editar(b, false, [&](UnaPesada* f) {
        QLineEdit* entrada = f->Caja(CampoEd::txEnt);
        clic(entrada);
        // Typed keys are judged one at a time: the letter and the point are dropped and the digits
        // stay, which gives 125.
        QTest::keyClicks(entrada, "12a.5");
        EXPECT_EQ(entrada->text(), "125");
        QTest::keyClick(entrada, Qt::Key_Backspace);
        EXPECT_EQ(entrada->text(), "12");
        // A paste is judged as a whole: 9x9 is refused entirely rather than reduced to 99, while
        // 99 goes in at the caret.
        QApplication::clipboard()->setText("9x9");
        entrada->paste();
        EXPECT_EQ(entrada->text(), "12");
        QApplication::clipboard()->setText("99");
        entrada->paste();
        EXPECT_EQ(entrada->text(), "1299");

        QLineEdit* precio = f->Caja(CampoEd::txPre);
        enfocar(f, precio);
        QTest::keyClicks(precio, "3.5");
        EXPECT_EQ(precio->text(), "35"); // no separator without price decimals
        tecla(Qt::Key_Escape);
    });
}

TEST_F(UnaPesadaPrueba, CodeBoxesLookUpAndOpenThePicker) {
    selector.respuestas.enqueue({true, 7, "ACME"});
    BuffPes b;
    cargar(b);
    editar(b, false, [&](UnaPesada* f) {
        QLineEdit* codigo = f->Caja(CampoEd::txCCli);
        QLineEdit* nombre = f->Caja(CampoEd::txNCli);
        enfocar(f, codigo);
        EXPECT_EQ(codigo->selectedText(), "000012");
        // The code was selected, so 1 replaces it and finds UNO. The 2 that follows makes it 12,
        // which finds GARCIA: the lookup runs at each key.
        QTest::keyClick(codigo, '1');
        EXPECT_EQ(nombre->text(), "UNO");
        QTest::keyClick(codigo, '2');
        EXPECT_EQ(nombre->text(), "GARCIA");
        tecla(Qt::Key_Return); // leaves the box: six digits
        EXPECT_EQ(foco(), nombre);
        EXPECT_EQ(codigo->text(), "000012");

        QLineEdit* prv = f->Caja(CampoEd::txCPrv);
        enfocar(f, prv);
        // A letter cannot be part of a code, so it opens the picker instead. The queued reply
        // fills both the code, padded to six digits, and the name.
        QTest::keyClick(prv, 'a');
        EXPECT_EQ(selector.llamadas.size(), 1);
        EXPECT_EQ(prv->text(), "000007");
        EXPECT_EQ(f->Caja(CampoEd::txNPrv)->text(), "ACME");

        // the keyboard and the picker type where the ring says, or where they were told
        EXPECT_EQ(f->hWndCpo(), prv);
        // A box set here wins over the ring's current one until null hands the choice back to the
        // ring.
        f->sethWndCpo(nombre);
        EXPECT_EQ(f->hWndCpo(), nombre);
        f->sethWndCpo(nullptr);
        EXPECT_EQ(f->hWndCpo(), prv);
        tecla(Qt::Key_F6);
    });
    // F6 also accepts the fields, so the picker's choice has reached the buffer.
    EXPECT_EQ(b.CdPrv.toLong(), 7);
    EXPECT_EQ(b.NmPrv.toString(), "ACME");
}

TEST_F(UnaPesadaPrueba, TheDialogsPortOpensTheEditor) {
    BuffPes b;
    cargar(b);
    // With no dialogs installed the port answers Cancelar at once, without a window.
    EXPECT_EQ(EditarPesada(b, false), RespuestaEdicion::Cancelar); // none installed
    struct : SinDialogos {
        int16_t EditarPesada(BuffPes& bff, bool Entrada) override { return UnaPesada::Editar(bff, Entrada, nullptr); }
    } dialogos;
    setDialogos(&dialogos);
    EXPECT_EQ(
        editar(
            b, false, [](UnaPesada*) { tecla(Qt::Key_F6); }, nullptr, [&] { return EditarPesada(b, false); }),
        RespuestaEdicion::Imprimir);
    // dialogos is a local of this test, so the port must let go of it before it goes out of scope.
    setDialogos(nullptr);
}

TEST_F(UnaPesadaPrueba, ANameBoxCompletesAsTheOperatorTypes) {
    BuffPes b;
    cargar(b);
    editar(b, false, [&](UnaPesada* f) {
        QLineEdit* nombre = f->Caja(CampoEd::txNCli);
        enfocar(f, nombre);
        nombre->clear();
        QTest::keyClicks(nombre, "ga");
        EXPECT_EQ(nombre->text(), "GARCIA");
        // The completed part stays selected, so the next letter typed replaces it and narrows the
        // search. The typed letters take the stored name's capitals.
        EXPECT_EQ(nombre->selectedText(), "RCIA");
        EXPECT_EQ(f->Caja(CampoEd::txCCli)->text(), "000012");
        EXPECT_TRUE(selector.llamadas.isEmpty());
        tecla(Qt::Key_Escape);
    });
}

TEST_F(UnaPesadaPrueba, TouchModeTopLeftWithoutCaptionAndWithTheKeyboard) {
    General().TouchScreen = true;
    BuffPes b;
    cargar(b);
    editar(b, false, [&](UnaPesada* f) {
        EXPECT_EQ(f->pos(), QPoint(0, 0));
        EXPECT_EQ(f->windowTitle(), "");
        EXPECT_TRUE(kyB::Cargado());
        EXPECT_FALSE(f->frTou()->isVisible()); // the bar shows once the keyboard is gone
        kyB::Descargar();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->frTou()->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // The second run has the same data and only this setting changed, so the caption and the
    // hidden bar depend on it alone.
    General().TouchScreen = false;
    editar(b, false, [&](UnaPesada* f) {
        EXPECT_EQ(f->windowTitle(), "Modificar / Imprimir una pesada");
        EXPECT_FALSE(f->frTou()->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
}
