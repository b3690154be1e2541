/*
 * Asks questions through Redondo's modal box and checks the answers, using keys and pointer
 * presses sent to the box while it waits. All tests but the one on the window's outline go through
 * pregunta, which opens the box with okWarning or msgError, hands it to a callback for checks and
 * input, and returns the answer. The fixture counts warning sounds through a hook that Redondo
 * keeps outside any one box, so SetUp installs it and TearDown removes it. Design measures are in
 * twips and go through px before they are compared with widget pixels.
 */
#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "modalbox.h"
#include "startup/catalogotextos.h"
#include "support/fakepointer.h"
#include "support/screenshot.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/disenotwips.h"
#include "ui/toolkit/redondo.h"
#include "ui/toolkit/shapecontrol.h"

#include <QLabel>
#include <gtest/gtest.h>

using zumbel::Boton;

namespace {

int px(double twips) {
    return Utilidades::TwipsAPixeles(twips);
}

class RedondoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        Redondo::setSonidoAviso([this] { ++sonidos; });
    }
    // The hook's lambda holds a pointer to this fixture, so it must be cleared before the fixture
    // is destroyed; a later box would otherwise call into a dead object.
    void TearDown() override { Redondo::setSonidoAviso({}); }

    // Asks through okWarning (or msgError) and runs mientras on the box while it waits.
    bool pregunta(bool error, const QString& ttlo, const QString& SiNo, const std::function<void(Redondo*)>& mientras,
                  bool* seguiaAbierta = nullptr) {
        bool r = false;
        // run gives back whether the box was still open once mientras had finished. An answer of
        // false is ambiguous without it: Cancel gives false, and so does a box that nobody
        // answered.
        const bool abierta = ModalBox().run(
            [&] {
                r = error ? Redondo::msgError(QStringLiteral("Se borrarán 25 pesadas."), ttlo, SiNo)
                          : Redondo::okWarning(QStringLiteral("Se borrarán 25 pesadas."), ttlo, SiNo);
            },
            [&](QWidget* w) {
                auto* caja = qobject_cast<Redondo*>(w);
                ASSERT_NE(caja, nullptr);
                mientras(caja);
            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }

    int sonidos = 0;
};

// One keystroke, given in either of two ways: a nonzero letra is sent as a character, otherwise
// key is sent.
struct Tecla {
    Qt::Key key = Qt::Key_unknown;
    char letra = 0;
};

struct CasoRespuesta {
    const char* nombre;
    bool error;
    // UTF-8 text, decoded before use because of the accent in Sí. A bar splits the Accept caption
    // from the Cancel caption, and & marks the access key.
    const char* SiNo;
    Tecla tecla;
    bool esperada;
    bool seguiaAbierta;
};

TEST_F(RedondoTest, KeysAnswerByTheButtonsShown) {
    // Escape means Cancel while that button is shown and Accept once it is hidden. Rows with
    // seguiaAbierta true send keys that no visible button owns: the box stays up and the answer is
    // false.
    const CasoRespuesta casos[] = {
        {"pair, Esc cancels", false, "", {Qt::Key_Escape, 0}, false, false},
        {"pair, Enter is nobody's", false, "", {Qt::Key_Return, 0}, false, true},
        {"pair, access key of Accept", false, "", {Qt::Key_unknown, 'a'}, true, false},
        {"pair, access key of Cancel", false, "", {Qt::Key_unknown, 'C'}, false, false},
        {"own pair, S", false, "&Sí|&No", {Qt::Key_unknown, 's'}, true, false},
        {"own pair, upper S", false, "&Sí|&No", {Qt::Key_unknown, 'S'}, true, false},
        {"own pair, N", false, "&Sí|&No", {Qt::Key_unknown, 'n'}, false, false},
        {"own pair, the old A is gone", false, "&Sí|&No", {Qt::Key_unknown, 'a'}, false, true},
        {"one caption, Esc accepts", false, "&Borrar", {Qt::Key_Escape, 0}, true, false},
        {"one caption, hidden Cancel takes no key", false, "&Borrar", {Qt::Key_unknown, 'c'}, false, true},
        {"empty Cancel caption, Esc accepts", false, "&Borrar|", {Qt::Key_Escape, 0}, true, false},
        {"error, Esc accepts", true, "", {Qt::Key_Escape, 0}, true, false},
        {"error with a pair, Esc accepts", true, "&Sí|&No", {Qt::Key_Escape, 0}, true, false},
        {"error with a pair, hidden No takes no key", true, "&Sí|&No", {Qt::Key_unknown, 'n'}, false, true},
    };
    for (const CasoRespuesta& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        bool abierta = false;
        const bool r = pregunta(
            caso.error, QString(), QString::fromUtf8(caso.SiNo),
            [&](Redondo* caja) {
                if (caso.tecla.letra)
                    ModalBox::key(caja, caso.tecla.letra);
                else
                    ModalBox::key(caja, caso.tecla.key);
            },
            &abierta);
        EXPECT_EQ(r, caso.esperada);
        EXPECT_EQ(abierta, caso.seguiaAbierta);
    }
}

TEST_F(RedondoTest, DefaultWarningAcceptsOnlyThroughAccept) {
    FakePointer puntero;
    const bool r = pregunta(false, QString(), QString(), [&](Redondo* caja) {
        EXPECT_EQ(caja->lbTtlo->text(), Redondo::kTitulo);
        EXPECT_EQ(caja->lbMsg->text(), QStringLiteral("Se borrarán 25 pesadas."));
        EXPECT_EQ(caja->Acepto->Caption(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(caja->Cancelar->Caption(), QStringLiteral("&Cancelar"));
        EXPECT_TRUE(caja->Cancelar->isVisible());
        EXPECT_EQ(caja->Acepto->width(), px(1695));
        EXPECT_FALSE(caja->Acepto->Picture().isNull()) << "the accept picture of every Acepto";
        EXPECT_FALSE(caja->Aceptado());
        // Colours hold red in the low byte, so 0x00FFFF is full red plus full green, which is
        // yellow; the error box uses 0x0000FF, plain red.
        for (const ShapeControl* s : caja->sh)
            EXPECT_EQ(s->BackColor(), 0x00FFFFu);
        saveScreenshot(caja, QStringLiteral("Redondo_warning"));
        const QPoint centro = caja->Acepto->rect().center();
        puntero.press(caja->Acepto, centro);
        puntero.release(caja->Acepto, centro);
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(sonidos, 1);

    bool abierta = false;
    // The callback does nothing, so run finds the box still open and the answer is false.
    EXPECT_FALSE(pregunta(false, QString(), QString(), [](Redondo*) {}, &abierta)) << "closed without a button";
    EXPECT_TRUE(abierta);
    EXPECT_EQ(sonidos, 2) << "every box sounds as it loads";
}

TEST_F(RedondoTest, OneCaptionMakesOneWideAccept) {
    pregunta(false, QString(), QStringLiteral("&Entendido"), [](Redondo* caja) {
        EXPECT_EQ(caja->Acepto->Caption(), QStringLiteral("&Entendido"));
        EXPECT_FALSE(caja->Cancelar->isVisible());
        // From Accept's left to where Cancel ends.
        EXPECT_EQ(caja->Acepto->x(), px(4560));
        // At 15 twips per pixel this is 432 + 113 - 304 = 241 pixels, against 113 for the normal
        // button.
        EXPECT_EQ(caja->Acepto->width(), px(6480) + px(1695) - px(4560));
        saveScreenshot(caja, QStringLiteral("Redondo_one_button"));
    });
}

TEST_F(RedondoTest, TheTitleCarriesTheSecondIconWithIt) {
    pregunta(false, QStringLiteral("Borrado de pesadas"), QString(), [](Redondo* caja) {
        EXPECT_EQ(caja->lbTtlo->text(), QStringLiteral("Borrado de pesadas"));
        EXPECT_EQ(caja->lbTtlo->width(), caja->lbTtlo->sizeHint().width()) << "the title sizes itself";
        // The title's right edge is read back in twips and 10 twips are added before converting,
        // so the expected icon position follows whatever width the font gave the title.
        EXPECT_EQ(caja->Image2->x(), px(Utilidades::BordeDerecho(caja->lbTtlo) + 10));
        EXPECT_EQ(caja->Image1->x(), px(720));
    });
}

TEST_F(RedondoTest, ErrorIsARedCloudWithAcceptAlone) {
    FakePointer puntero;
    const bool r = pregunta(true, QStringLiteral("Error"), QStringLiteral("&Sí|&No"), [&](Redondo* caja) {
        for (const ShapeControl* s : caja->sh)
            EXPECT_EQ(s->BackColor(), 0x0000FFu);
        EXPECT_FALSE(caja->Cancelar->isVisible());
        EXPECT_EQ(caja->Acepto->Caption(), QStringLiteral("&Sí"));
        // The second caption is still stored on the hidden Cancel button; hiding it, not dropping
        // the text, is what leaves Accept alone.
        EXPECT_EQ(caja->Cancelar->Caption(), QStringLiteral("&No"));
        EXPECT_EQ(caja->Acepto->width(), px(6480) + px(1695) - px(4560));
        saveScreenshot(caja, QStringLiteral("Redondo_error"));
        const QPoint centro = caja->Acepto->rect().center();
        puntero.press(caja->Acepto, centro);
        puntero.release(caja->Acepto, centro);
    });
    EXPECT_TRUE(r);

    // The next question starts from the design again.
    pregunta(false, QString(), QString(), [](Redondo* caja) {
        EXPECT_EQ(caja->sh.first()->BackColor(), 0x00FFFFu);
        EXPECT_TRUE(caja->Cancelar->isVisible());
        EXPECT_EQ(caja->Acepto->width(), px(1695));
        EXPECT_EQ(caja->lbTtlo->text(), Redondo::kTitulo);
    });
}

TEST_F(RedondoTest, TheWindowIsTheUnionOfTheCloud) {
    // The box is never shown here: the mask is already in place after construction.
    Redondo caja;
    const QRegion forma = caja.mask();
    ASSERT_FALSE(forma.isEmpty());
    // Integer halves of the rectangle's size give its centre: 600 + 3427 = 4027 and 720 + 1207 =
    // 1927 twips, about pixel (268, 128).
    EXPECT_TRUE(forma.contains(QPoint(px(600 + 6855 / 2), px(720 + 2415 / 2)))) << "the middle rectangle";
    EXPECT_TRUE(forma.contains(caja.Acepto->geometry().center())) << "the buttons' rounded rectangle";
    EXPECT_FALSE(forma.contains(QPoint(0, 0)));
    EXPECT_FALSE(forma.contains(QPoint(caja.width() - 1, 0)));
    EXPECT_FALSE(forma.contains(QPoint(0, caja.height() - 1)));
}

} // namespace
