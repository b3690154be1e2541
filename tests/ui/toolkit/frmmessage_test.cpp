/*
 * Checks frmMessage, the program's message box, from its flags to its answer. Modal tests go
 * through answer(), which opens a box, runs a callback on it while it is up and hands back the
 * code it returned; modeless tests build the box on the heap and watch it through a QPointer until
 * it deletes itself. Tables pair flag values with the buttons, icon and key answers they must
 * give. The caption texts are shared by the whole program, so the fixture loads the base set
 * before and after each test.
 */
#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "modalbox.h"
#include "mouse.h"
#include "startup/catalogotextos.h"
#include "support/fakepointer.h"
#include "support/screenshot.h"
#include "ui/toolkit/frmmessage.h"
#include "ui/toolkit/serviciomensajespantalla.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using trebuc::Variant;
using zumbel::Boton;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The expected layout is written in twips and goes through the program's own conversion, so the
// comparisons do not depend on a fixed scale.
int px(double twips) {
    return Utilidades::TwipsAPixeles(twips);
}

// The title of a box that is given no caption: the executable's name without its path and without
// the last extension.
QString nombreEjecutable() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

class FrmMessageTest : public ::testing::Test {
protected:
    void SetUp() override { Literal::CargarTextosBase(); }
    void TearDown() override {
        Literal::CargarTextosBase(); // drops any language text a test put over the captions
        // Boxes closed by a test wait for deleteLater, which needs an event loop. Naming the event
        // type carries out those deletions here, before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows a modal box, runs mientras on it, and returns its answer (0 when mientras left it
    // open and it was closed without a button).
    int16_t answer(const QString& msg, const Variant& flg, const Variant& cap,
                   const std::function<void(frmMessage*)>& mientras, bool* seguiaAbierta = nullptr) {
        frmMessage caja;
        // Starts at -1, which no case expects, so a VerModal that never returned a value is not
        // taken for the answer 0.
        int16_t r = -1;
        // The first callback blocks in VerModal; the second acts on the box while it is open. The
        // result tells whether the box was still up after mientras.
        const bool abierta = ModalBox().run([&] { r = caja.VerModal(msg, flg, cap); },
                                            [&](QWidget* w) {
                                                // A failed ASSERT leaves just this callback, not
                                                // answer() or the test, so the run still ends and
                                                // returns a value.
                                                ASSERT_EQ(w, &caja);
                                                mientras(&caja);
                                            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }
};

// A key: a named key, or a typed character.
struct Tecla {
    Qt::Key key = Qt::Key_unknown;
    // Zero means that key is to be used instead.
    char letra = 0;
};
Tecla k(Qt::Key key) {
    return {key, 0};
}
Tecla c(char letra) {
    return {Qt::Key_unknown, letra};
}

struct CasoRespuesta {
    const char* nombre;
    Variant flags;
    Tecla tecla;
    int16_t esperada; // 0: the key leaves the box open
};

TEST_F(FrmMessageTest, KeysAnswerAsTheButtonSetSays) {
    // The codes that come back are 1 for ok, 2 for cancel, 4 for retry, 6 for yes and 7 for no.
    // Esc takes cancel where it is shown, otherwise no (36) or the lone ok. Enter needs a default
    // button, which the sets without flags and with 5 lack, while Space presses whichever button
    // has the focus.
    const CasoRespuesta casos[] = {
        {"no flags, Esc presses OK", Variant(), k(Qt::Key_Escape), 1},
        {"no flags, Enter has no default button", Variant(), k(Qt::Key_Return), 0},
        {"36, s", 36, c('s'), 6},
        {"36, S", 36, c('S'), 6},
        {"36, n", 36, c('n'), 7},
        {"36, N", 36, c('N'), 7},
        {"36, Enter", 36, k(Qt::Key_Return), 6},
        {"36, keypad Enter", 36, k(Qt::Key_Enter), 6},
        {"36, Esc", 36, k(Qt::Key_Escape), 7},
        {"36, another letter", 36, c('x'), 0},
        {"49, Enter", 49, k(Qt::Key_Return), 1},
        {"49, Esc", 49, k(Qt::Key_Escape), 2},
        {"49, s: Yes is not shown", 49, c('s'), 0},
        {"3, Esc", 3, k(Qt::Key_Escape), 2},
        {"3, n", 3, c('n'), 7},
        {"5, Esc", 5, k(Qt::Key_Escape), 2},
        {"5, Enter has no default button", 5, k(Qt::Key_Return), 0},
        {"5, Space presses the focused Retry", 5, k(Qt::Key_Space), 4},
        {"2 shows no button, Esc still closes", 2, k(Qt::Key_Escape), 0},
        {"flags as text", Variant("36"), c('s'), 6},
    };
    for (const CasoRespuesta& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        bool abierta = false;
        const int16_t r = answer(
            QStringLiteral("¿Desea continuar?"), caso.flags, Variant(),
            [&](frmMessage* caja) {
                // The two kinds of key use different overloads: a char is typed as a letter, a
                // Qt::Key is sent as a named key.
                if (caso.tecla.letra)
                    ModalBox::key(caja, caso.tecla.letra);
                else
                    ModalBox::key(caja, caso.tecla.key);
            },
            &abierta);
        EXPECT_EQ(r, caso.esperada);
        // A key that answers nothing leaves the box up; Esc on a box without buttons closes it.
        const bool cierraSinBoton = caso.flags == Variant(2);
        // An answer of 0 has two meanings that this line separates: 'x' on 36 leaves the box up,
        // Esc on 2 closes it.
        EXPECT_EQ(abierta, caso.esperada == 0 && !cierraSinBoton);
    }
}

struct CasoDisposicion {
    const char* nombre;
    Variant flags;
    // A button that is not listed must be hidden.
    QList<QPair<const char*, double>> botones; // visible buttons and their Left in twips
    const char* icono;                          // nullptr: none
};

TEST_F(FrmMessageTest, ButtonsStandFromTheRightAndTheIconFollowsTheFlags) {
    // Buttons fill places 1680 twips apart, the last at 7140: 3 puts yes, no and cancel at 3780,
    // 5460 and 7140. The place belongs to the set and not to the button, so ok stands at 7140
    // alone but at 5460 beside cancel. 16 and 64 each have an icon, yet their sum 80 has none: the
    // icon part is matched as one value, not bit by bit.
    const CasoDisposicion casos[] = {
        {"missing", Variant(), {{"ok", 7140}}, nullptr},
        {"0", 0, {{"ok", 7140}}, nullptr},
        {"1", 1, {{"ok", 5460}, {"cancel", 7140}}, nullptr},
        {"3", 3, {{"yes", 3780}, {"no", 5460}, {"cancel", 7140}}, nullptr},
        {"36", 36, {{"yes", 5460}, {"no", 7140}}, "imQues"},
        {"5", 5, {{"retry", 5460}, {"cancel", 7140}}, nullptr},
        {"16", 16, {{"ok", 7140}}, "imCrit"},
        {"49", 49, {{"ok", 5460}, {"cancel", 7140}}, "imExcl"},
        {"64", 64, {{"ok", 7140}}, "imgInf"},
        {"80", 80, {{"ok", 7140}}, nullptr},
        {"2", 2, {}, nullptr},
    };
    const char* const todos[] = {"retry", "ok", "yes", "no", "cancel"};
    const char* const iconos[] = {"imCrit", "imQues", "imExcl", "imgInf"};
    for (const CasoDisposicion& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int16_t r = answer(QStringLiteral("Mensaje de prueba"), caso.flags, Variant(), [&](frmMessage* caja) {
            EXPECT_EQ(caja->windowTitle(), nombreEjecutable());
            EXPECT_EQ(caja->size(), QSize(px(9000), px(2700)));
            for (const char* nombre : todos) {
                auto* b = caja->findChild<Boton*>(QLatin1String(nombre));
                ASSERT_NE(b, nullptr);
                // Looks the button up in the expected list; reaching the end means that it has to
                // be hidden.
                const auto it = std::find_if(caso.botones.begin(), caso.botones.end(),
                                             [&](const auto& p) { return qstrcmp(p.first, nombre) == 0; });
                EXPECT_EQ(b->isVisible(), it != caso.botones.end()) << nombre;
                if (it != caso.botones.end()) {
                    EXPECT_EQ(b->x(), px(it->second)) << nombre;
                }
                // Checked for hidden buttons too, as the flags move buttons sideways and not up or
                // down.
                EXPECT_EQ(b->y(), px(1380)) << nombre;
            }
            for (const char* nombre : iconos) {
                auto* im = caja->findChild<QLabel*>(QLatin1String(nombre));
                ASSERT_NE(im, nullptr);
                // Without an expected icon the comparison is false for all four labels, so each
                // must be hidden.
                EXPECT_EQ(im->isVisible(), caso.icono && qstrcmp(caso.icono, nombre) == 0) << nombre;
            }
            saveScreenshot(caja, QStringLiteral("frmMessage_%1").arg(QLatin1String(caso.nombre)));
        });
        // The callback presses nothing, so the box is closed from outside and answers 0.
        EXPECT_EQ(r, 0) << "closed without a button";
    }
}

TEST_F(FrmMessageTest, CaptionAndCatalogueTexts) {
    // Flags 3 show neither retry nor ok, but their captions must be filled in all the same.
    answer(QStringLiteral("Texto"), 3, QStringLiteral("Pesadas"), [](frmMessage* caja) {
        EXPECT_EQ(caja->windowTitle(), QStringLiteral("Pesadas"));
        EXPECT_EQ(caja->retry->Caption(), QStringLiteral("&Reintentar"));
        EXPECT_EQ(caja->ok->Caption(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(caja->yes->Caption(), QStringLiteral("SÍ"));
        EXPECT_EQ(caja->no->Caption(), QStringLiteral("NO"));
        EXPECT_EQ(caja->cancel->Caption(), QStringLiteral("&Cancelar"));
    });
    // An empty caption given on purpose stays empty.
    answer(QStringLiteral("Texto"), 0, QString(), [](frmMessage* caja) { EXPECT_EQ(caja->windowTitle(), QString()); });
}

TEST_F(FrmMessageTest, YesAndNoAnswerToTheFirstLetterOfTheirCaptions) {
    // A language file that names the buttons in another language moves the letters with them.
    Literal::PonerTexto(QStringLiteral("Yes"), 3, "frmMessage");
    Literal::PonerTexto(QStringLiteral("No"), 4, "frmMessage");
    EXPECT_EQ(answer(QStringLiteral("Continue?"), 36, Variant(), [](frmMessage* caja) { ModalBox::key(caja, 'y'); }),
              6);
    // With SÍ replaced by Yes, the S that answered 6 before no longer matches a caption and leaves
    // the box open.
    EXPECT_EQ(answer(QStringLiteral("Continue?"), 36, Variant(), [](frmMessage* caja) { ModalBox::key(caja, 's'); }),
              0);
}

TEST_F(FrmMessageTest, ALongMessageIsCutAndTheBoxKeepsItsSize) {
    QString largo;
    for (int i = 0; i < 40; ++i)
        largo += QStringLiteral("La báscula no responde en la línea %1. ").arg(i);
    answer(largo, 16, Variant(), [](frmMessage* caja) {
        EXPECT_EQ(caja->size(), QSize(px(9000), px(2700)));
        // The text area ends at 240 + 975 = 1215 twips, above the buttons at 1380, so a text of 40
        // sentences must be cut there and not push them down.
        EXPECT_EQ(caja->lbl->geometry(), QRect(px(840), px(240), px(7815), px(975)));
        saveScreenshot(caja, QStringLiteral("frmMessage_long"));
    });
}

TEST_F(FrmMessageTest, AClickOnAButtonAnswersItsCode) {
    FakePointer puntero;
    // 5 shows retry and cancel; adding 48 changes the icon, not the buttons or their codes, so
    // retry still answers 4.
    const int16_t r = answer(QStringLiteral("La impresora no responde."), 5 + 48, Variant(), [&](frmMessage* caja) {
        const QPoint centro = caja->retry->rect().center();
        puntero.press(caja->retry, centro);
        puntero.release(caja->retry, centro);
    });
    EXPECT_EQ(r, 4);
}

TEST_F(FrmMessageTest, ModelessBoxStaysAboveItsOwnerAndGoesAwayWithItsButton) {
    QWidget amo;
    amo.setGeometry(50, 50, 700, 400);
    amo.show();
    // On the heap because a modeless box deletes itself once closed; a box on the stack would be
    // destroyed twice. The QPointer turns null when it goes.
    QPointer<frmMessage> caja(new frmMessage());
    caja->VerNoModal(QStringLiteral("Aviso"), 64, Variant(), &amo);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caja));
    EXPECT_FALSE(caja->EsModal());
    EXPECT_FALSE(caja->isModal());
    EXPECT_EQ(caja->parentWidget(), &amo);
    // It has a parent and is still a window of its own, not a widget embedded in the owner.
    EXPECT_TRUE(caja->isWindow());
    EXPECT_TRUE(caja->imgInf->isVisible());
    // Emits the button's signal directly, so the closing is tested apart from mouse handling. The
    // deletion is deferred and takes place in the next line.
    Q_EMIT caja->ok->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(caja.isNull());

    // A child widget is no form: the box has no owner.
    QWidget hijo(&amo);
    QPointer<frmMessage> suelta(new frmMessage());
    suelta->VerNoModal(QStringLiteral("Aviso"), Variant(), Variant(), &hijo);
    // The box does not climb from hijo to its window amo; it simply stays without a parent.
    EXPECT_EQ(suelta->parentWidget(), nullptr);
    suelta->close(); // closed without a button: gone as well
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(suelta.isNull());
}

TEST_F(FrmMessageTest, TheBodyDragsTheBoxButTheTextDoesNot) {
    QPointer<frmMessage> caja(new frmMessage());
    caja->VerNoModal(QStringLiteral("Arrástrame"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caja));
    const QPoint antes = caja->pos();
    Mouse raton(caja);
    const QPoint cuerpo(15, 120); // left of the buttons, below the text
    // Makes sure the press lands on the box itself. If the layout put a child here, the drag would
    // be testing something else.
    ASSERT_EQ(caja->childAt(cuerpo), nullptr);
    raton.press(cuerpo);
    // Positions are relative to the box, so once it has moved by (30, 20) the same screen point is
    // cuerpo again.
    raton.move(cuerpo + QPoint(30, 20));
    // The box came along: the pointer is over the same spot of it again.
    raton.release(cuerpo);
    EXPECT_EQ(caja->pos(), antes + QPoint(30, 20));

    const QPoint enTexto = caja->lbl->geometry().center();
    // Taken after the first drag, since the box no longer stands at antes.
    const QPoint despues = caja->pos();
    raton.press(enTexto);
    raton.move(enTexto + QPoint(30, 20));
    // The box has not moved this time, so the pointer is still at the shifted point within it.
    raton.release(enTexto + QPoint(30, 20));
    EXPECT_EQ(caja->pos(), despues);
    // Deletion stays pending here and is carried out by TearDown.
    caja->close();
}

TEST_F(FrmMessageTest, TheWindowIsCutToARoundedRectangle) {
    frmMessage caja;
    // The mask is there as soon as the box is built, before it is shown. A point on the top edge
    // away from the corners belongs to it, while the outermost corner pixels do not.
    const QRegion forma = caja.mask();
    EXPECT_TRUE(forma.contains(QPoint(300, 90)));
    EXPECT_TRUE(forma.contains(QPoint(300, 0)));
    EXPECT_FALSE(forma.contains(QPoint(0, 0)));
    EXPECT_FALSE(forma.contains(QPoint(caja.width() - 1, caja.height() - 1)));
}

TEST_F(FrmMessageTest, MensajeModalShowsTheProgramsOwnBox) {
    ServicioMensajes* antes = ServicioMensajesActual();
    int32_t r = -1;
    {
        // Installs itself as the current message service while it lives and puts the earlier one
        // back when the block ends, which the last check of the test relies on.
        ServicioMensajesPantalla pantalla;
        EXPECT_EQ(ServicioMensajesActual(), &pantalla);
        // MensajeModal is given no box or service; it reaches the screen through the service now
        // current.
        ModalBox().run([&] { r = MensajeModal(QStringLiteral("¿Borrar el tránsito?"), 36, QStringLiteral("Tránsitos")); },
                       [](QWidget* w) {
                           auto* caja = qobject_cast<frmMessage*>(w);
                           ASSERT_NE(caja, nullptr);
                           EXPECT_EQ(caja->windowTitle(), QStringLiteral("Tránsitos"));
                           EXPECT_EQ(caja->lbl->text(), QStringLiteral("¿Borrar el tránsito?"));
                           EXPECT_TRUE(caja->EsModal());
                           ModalBox::key(caja, 'n');
                       });
        EXPECT_EQ(r, 7);
        // Each message has a box of its own, gone once answered.
        const QWidgetList ventanas = QApplication::topLevelWidgets();
        EXPECT_TRUE(std::none_of(ventanas.begin(), ventanas.end(),
                                 [](QWidget* w) { return qobject_cast<frmMessage*>(w) != nullptr; }));
    }
    EXPECT_EQ(ServicioMensajesActual(), antes);
}

} // namespace
