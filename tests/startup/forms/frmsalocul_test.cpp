/*
 * Checks the dialog that asks whether to leave, hide or shut down. A mask says which buttons are
 * offered; Colocar hides the others and closes the row up, and Preguntar shows the dialog modally
 * and returns one of the Salida answers. Keys, clicks, Escape and the close command are each tried
 * on the running dialog through ModalBox. The tests of placement and captions build the form
 * directly, without asking.
 */
#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "startup/catalogotextos.h"
#include "startup/forms/frmsalocul.h"
#include "startup/salida.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"
#include "ui/toolkit/mouse.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using zumbel::Boton;

namespace {

int px(double twips) {
    return Utilidades::TwipsAPixeles(twips);
}

class FrmSalOculTest : public ::testing::Test {
protected:
    void SetUp() override { Literal::CargarTextosBase(); }
    // Objects released with deleteLater wait for an event loop. Sending the events here destroys
    // them before the next test starts.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Asks with msk, runs mientras on the shown dialog, and returns the answer.
    int16_t preguntar(int16_t msk, const std::function<void(frmSalOcul*)>& mientras, bool* seguiaAbierta = nullptr) {
        int16_t r = -1;
        // Preguntar blocks until the dialog ends, so the second function is what acts on it
        // meanwhile. The result of run tells whether the dialog was still open after that.
        const bool abierta = ModalBox().run([&] { r = frmSalOcul::Preguntar(nullptr, msk); },
                                            [&](QWidget* w) {
                                                auto* f = qobject_cast<frmSalOcul*>(w);
                                                // A failed assertion leaves just this inner
                                                // function; the dialog is then still open and gets
                                                // closed from outside.
                                                ASSERT_NE(f, nullptr);
                                                mientras(f);
                                            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }
};

// The four places of the row, right to left from cancel's, in pixels.
int sitio(int k) {
    // Cancel's place is 360 + 3 * 1680 = 5400 twips and its neighbour's 3720. The step is the
    // difference of the two converted places, so rounding to pixels happens before multiplying and
    // every step is equally wide.
    return px(360 + 3 * 1680) - k * (px(360 + 3 * 1680) - px(360 + 2 * 1680));
}

TEST_F(FrmSalOculTest, ShownButtonsCloseUpFromCancelsPlace) {
    struct Caso {
        int16_t mascara;
        // place of Salir, ocul, Apagar, cancel (-1 hidden)
        int salir, ocul, apagar, cancel;
    };
    // The bits are 1 for cancel, 2 for Apagar, 4 for ocul and 8 for Salir. 13 is 8 + 4 + 1, so
    // Apagar is hidden and the two buttons left of it move one place to the right.
    const Caso casos[] = {
        {1, -1, -1, -1, 0},  // cancel alone, at its own place
        {15, 3, 2, 1, 0},    // the whole row, Salir leftmost
        {0, 3, 2, 1, 0},     // 0 stands for all four
        {13, 2, 1, -1, 0},   // no shut-down: ocul takes Apagar's place, Salir ocul's
        {3, -1, -1, 1, 0},   // only shut-down offered: Apagar next to cancel
        {9, 1, -1, -1, 0},
        {6, -1, 1, 0, -1},   // without cancel the next button takes its place
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        frmSalOcul f;
        f.Colocar(c.mascara);
        const std::pair<Boton*, int> botones[] = {{f.Salir, c.salir}, {f.ocul, c.ocul}, {f.Apagar, c.apagar}, {f.cancel, c.cancel}};
        for (const auto& [b, k] : botones) {
            SCOPED_TRACE(b->objectName().toStdString());
            // isHidden tells the button's own state even though the form is not shown; isVisible
            // would be false for all four.
            EXPECT_EQ(b->isHidden(), k < 0);
            if (k >= 0) {
                EXPECT_EQ(b->x(), sitio(k));
            }
        }
    }
}

TEST_F(FrmSalOculTest, CaptionsComeFromTheCatalogueAndTheWindowIsRounded) {
    frmSalOcul f;
    EXPECT_EQ(f.Salir->Caption(), QStringLiteral("&SALIR"));
    EXPECT_EQ(f.ocul->Caption(), QStringLiteral("&Ocultar"));
    EXPECT_EQ(f.cancel->Caption(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(f.Apagar->Caption(), QStringLiteral("&Apagar"));
    EXPECT_EQ(f.lbl->text(), QStringLiteral("SALIR, OCULTAR la Aplicación o APAGAR equipo"));
    // Lays out the full row, so that the picture shows all four buttons.
    f.Colocar(15);
    saveScreenshot(&f, QStringLiteral("frmSalOcul"));
    const QRegion forma = f.mask();
    // Qt returns an empty region for a window without a mask, so this shows that one was set
    // before its shape is tested.
    ASSERT_FALSE(forma.isEmpty());
    EXPECT_TRUE(forma.contains(f.rect().center()));
    EXPECT_FALSE(forma.contains(QPoint(0, 0))) << "the corner is not cut";
}

TEST_F(FrmSalOculTest, AccessKeysAnswerInEitherCase) {
    struct Caso {
        int16_t mascara;
        char tecla;
        int16_t respuesta;
    };
    const Caso casos[] = {
        {15, 'S', Salida::Salir},   {15, 's', Salida::Salir},    {15, 'o', Salida::Ocultar},
        {15, 'O', Salida::Ocultar}, {15, 'a', Salida::Apagar},   {15, 'c', Salida::Cancelar},
        {0, 'A', Salida::Apagar},   {13, 's', Salida::Salir},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tecla) + " mask " + std::to_string(c.mascara));
        // Starts as true so that the false expected below has to come from the run: the key itself
        // must have closed the dialog.
        bool abierta = true;
        EXPECT_EQ(preguntar(c.mascara, [&](frmSalOcul* f) { ModalBox::key(f, c.tecla); }, &abierta), c.respuesta);
        EXPECT_FALSE(abierta);
    }
}

TEST_F(FrmSalOculTest, AHiddenButtonsKeyDoesNothing) {
    // no shut-down offered: A leaves the dialog waiting; O still answers
    const int16_t r = preguntar(13, [](frmSalOcul* f) {
        ModalBox::key(f, 'a');
        EXPECT_TRUE(f->isVisible());
        ModalBox::key(f, 'x'); // no button's key at all
        EXPECT_TRUE(f->isVisible());
        ModalBox::key(f, 'o');
    });
    EXPECT_EQ(r, Salida::Ocultar);
}

TEST_F(FrmSalOculTest, ClickingAButtonAnswers) {
    const int16_t r = preguntar(15, [](frmSalOcul* f) {
        Mouse m(f);
        // The point is in the button's own coordinates, which is why the button is passed along
        // with each mouse event.
        const QPoint centro = f->ocul->rect().center();
        m.press(centro, Qt::LeftButton, f->ocul);
        m.release(centro, Qt::LeftButton, f->ocul);
    });
    EXPECT_EQ(r, Salida::Ocultar);
}

TEST_F(FrmSalOculTest, EscapeOrTheCloseCommandCancel) {
    EXPECT_EQ(preguntar(15, [](frmSalOcul* f) { ModalBox::key(f, Qt::Key_Escape); }), Salida::Cancelar);
    bool abierta = false;
    // Nothing is pressed, so the dialog is still open when the function returns, and being closed
    // from outside has to count as a cancel.
    EXPECT_EQ(preguntar(15, [](frmSalOcul*) {}, &abierta), Salida::Cancelar);
    EXPECT_TRUE(abierta); // closed by the system's close command
}

TEST_F(FrmSalOculTest, TheAskingFormGetsTheFocusBack) {
    QWidget amo;
    amo.resize(400, 300);
    amo.show();
    // The owner must be active before the dialog opens, otherwise finding it active at the end
    // would say nothing about the focus coming back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&amo));
    int16_t r = -1;
    ModalBox().run([&] { r = frmSalOcul::Preguntar(&amo, 15); },
                   [&](QWidget* w) {
                       EXPECT_EQ(w->parentWidget(), &amo); // stays above its owner
                       ModalBox::key(w, 'c');
                   });
    EXPECT_EQ(r, Salida::Cancelar);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&amo));
}

} // namespace
