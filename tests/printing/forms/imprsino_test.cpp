/*
 * Checks the small window that asks, before a ticket is issued, whether to print and whether an
 * exit is total or partial. Each test sets the ticket and exit settings in General(), calls
 * DecidoImpr through a helper that opens the window modally, and answers from a callback with keys
 * or clicks. The boolean result tells acceptance from cancelling, while the two answers come back
 * through references. The tests usually start those references at the opposite of the expected
 * value, so an answer that was never written shows up as a failure. The layout, the position over
 * the pressed button and the picture taken from it are checked too.
 */
#include "controls/roundbutton/boton.h"
#include "printing/forms/imprsino.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/screenshot.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/modalbox.h"
#include "ui/toolkit/mouse.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>

using zumbel::Boton;

namespace {

QPixmap dibujo(QColor color) {
    QPixmap p(40, 40);
    p.fill(color);
    return p;
}

// Samples the middle pixel, (20, 20) for the 40 by 40 pictures made here, so the comparison does
// not depend on the size an icon or label hands back.
QRgb centro(const QPixmap& p) {
    return p.toImage().pixel(p.width() / 2, p.height() / 2);
}

class ImprSiNoTest : public ::testing::Test {
protected:
    // The button gets a plain red picture so that tests can recognise it elsewhere by colour. A
    // failed wait for activation is fatal in SetUp, so the test body is then not run.
    void SetUp() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        pantalla.setGeometry(100, 80, 600, 400);
        pulsado = new Boton(&pantalla);
        pulsado->setGeometry(300, 200, 90, 60);
        pulsado->setPicture(dibujo(Qt::red));
        pantalla.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pantalla));
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Sets the ticket setting of one direction and leaves the other at its default. In these tests
    // 1 makes the window ask, 2 answers yes to printing or to a total exit without asking, and
    // ticket 0 means no printing without asking.
    void ajustes(bool sali, int16_t ticket, int16_t tipoSalida) {
        (sali ? General().TicketSalida : General().TicketEntrada) = ticket;
        General().TipoSalida = tipoSalida;
    }
    // Asks for the pressed button, runs mientras on the shown window; false when none showed.
    bool preguntar(bool sali, bool& impr, bool& ttal, const std::function<void(ImprSiNo*)>& mientras,
                   bool* seguiaAbierta = nullptr) {
        // The value returned is DecidoImpr's own answer. What ModalBox reports about the window
        // goes out separately through seguiaAbierta, so a cancelled question and a window left
        // open can be told apart.
        bool r = false;
        const bool abierta = ModalBox().run([&] { r = ImprSiNo::DecidoImpr(pulsado, sali, impr, ttal); },
                                            [&](QWidget* w) {
                                                auto* f = qobject_cast<ImprSiNo*>(w);
                                                ASSERT_NE(f, nullptr);
                                                mientras(f);
                                            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }
    // Presses and releases at the centre of the button through the simulated mouse; used for the
    // round buttons DoIt and Cancelo, while the ordinary buttons are answered with click().
    static void pulsar(ImprSiNo* f, Boton* b) {
        Mouse m(f);
        const QPoint c = b->rect().center();
        m.press(c, Qt::LeftButton, b);
        m.release(c, Qt::LeftButton, b);
    }

    // Where frmOptar stands when both questions are asked, and the window's width then.
    static int izquierdaOptar() {
        ImprSiNo f;
        // A local configuration is used, so measuring the layout leaves the settings in General()
        // for the running test untouched. The window is prepared but never shown.
        ConfigGeneral g;
        g.TicketSalida = 1;
        g.TipoSalida = 1;
        f.Preparar(DecisionImpresion::Plantear(true, g), QPixmap());
        return f.frmOptar->x();
    }

    QWidget pantalla;
    Boton* pulsado = nullptr;
};

TEST_F(ImprSiNoTest, ExitWithBothQuestionsAnswersWithTheKeys) {
    ajustes(true, 1, 1);
    bool impr = true, ttal = false;
    EXPECT_TRUE(preguntar(true, impr, ttal, [](ImprSiNo* f) {
        EXPECT_TRUE(f->SiTicket->isVisible());
        EXPECT_TRUE(f->NoTicket->isVisible());
        EXPECT_TRUE(f->frmOptar->isVisible());
        EXPECT_TRUE(f->Monito->isVisible());
        EXPECT_FALSE(f->DoIt->isVisible());
        EXPECT_EQ(f->TkTot->text(), QStringLiteral("Total"));
        EXPECT_EQ(f->TkPar->text(), QStringLiteral("Parcial"));
        // Total is preselected even though ttal came in as false, so the incoming value does not
        // choose the radio button.
        EXPECT_TRUE(f->TkTot->isChecked());
        EXPECT_GT(f->frmOptar->x(), f->SiTicket->geometry().right())
            << "the choice right of the print buttons";
        EXPECT_LT(f->frmOptar->geometry().right(), f->width());
        saveScreenshot(f, QStringLiteral("ImprSiNo"));
        f->TkTot->click();
        ModalBox::key(f, 'n');
    }));
    EXPECT_FALSE(impr);
    EXPECT_TRUE(ttal);

    // Both references are turned round again, because the second answer must write true and false
    // in the opposite places.
    impr = false;
    ttal = true;
    EXPECT_TRUE(preguntar(true, impr, ttal, [](ImprSiNo* f) {
        f->TkPar->click();
        f->TkPar->setFocus(); // the key acts whatever control has the focus
        ModalBox::key(f, 's');
    }));
    EXPECT_TRUE(impr);
    EXPECT_FALSE(ttal);
}

TEST_F(ImprSiNoTest, ThePrintButtonsAnswer) {
    // On an entry the exit choice does not apply, and ttal must come back false although it went
    // in as true.
    ajustes(false, 1, 0);
    bool impr = false, ttal = true;
    EXPECT_TRUE(preguntar(false, impr, ttal, [](ImprSiNo* f) {
        EXPECT_FALSE(f->frmOptar->isVisible()) << "no choice on an entry";
        // Without the choice the window ends 8 pixels past the place where the choice would begin:
        // a left edge of 200 would give a width of 208.
        EXPECT_EQ(f->width(), izquierdaOptar() + 8);
        EXPECT_LT(f->NoTicket->geometry().right(), f->width());
        f->SiTicket->click();
    }));
    EXPECT_TRUE(impr);
    EXPECT_FALSE(ttal);
    EXPECT_TRUE(preguntar(false, impr, ttal, [](ImprSiNo* f) { f->NoTicket->click(); }));
    EXPECT_FALSE(impr);
}

TEST_F(ImprSiNoTest, ExitWithOnlyTheChoiceGoesOnWithDoItOrTheKeys) {
    // Ticket 0 leaves nothing to ask about printing, so the window opens just for the total or
    // partial choice and DoIt takes the place of the print buttons.
    ajustes(true, 0, 1);
    bool impr = true, ttal = false;
    EXPECT_TRUE(preguntar(true, impr, ttal, [](ImprSiNo* f) {
        EXPECT_FALSE(f->SiTicket->isVisible());
        EXPECT_FALSE(f->NoTicket->isVisible());
        EXPECT_FALSE(f->Monito->isVisible());
        EXPECT_TRUE(f->DoIt->isVisible());
        EXPECT_EQ(centro(f->DoIt->Picture()), QColor(Qt::red).rgb())
            << "DoIt shows the pressed button's picture";
        // narrowed to 8 pixels past the choice's designed left edge, the choice where the print
        // buttons stood
        EXPECT_EQ(f->width(), izquierdaOptar() + 8);
        EXPECT_EQ(f->frmOptar->x(), f->SiTicket->x());
        EXPECT_LT(f->frmOptar->geometry().right(), f->width());
        saveScreenshot(f, QStringLiteral("ImprSiNo-optar"));
        // No radio button is touched, so ttal becomes true from the preselected Total, and impr
        // falls to false from the ticket setting.
        pulsar(f, f->DoIt);
    }));
    EXPECT_FALSE(impr);
    EXPECT_TRUE(ttal);

    EXPECT_TRUE(preguntar(true, impr, ttal, [](ImprSiNo* f) {
        f->TkPar->click();
        ModalBox::key(f, 'S'); // the print keys act though their buttons are hidden
    }));
    EXPECT_TRUE(impr);
    EXPECT_FALSE(ttal);
}

// Cancelling returns false but still writes impr with the value the ticket setting implies: 2
// gives true, while 1 and 0 give false. TipoSalida stays at 1 so that the window opens in all
// three cases.
TEST_F(ImprSiNoTest, EscapeAndCanceloCancelLeavingThePresetPrintChoice) {
    struct Caso {
        int16_t ticketSalida;
        bool presetImprimir;
    };
    for (const Caso c : {Caso{2, true}, Caso{1, false}, Caso{0, false}}) {
        SCOPED_TRACE(c.ticketSalida);
        ajustes(true, c.ticketSalida, 1);
        bool impr = !c.presetImprimir, ttal = false;
        EXPECT_FALSE(preguntar(true, impr, ttal, [](ImprSiNo* f) { ModalBox::key(f, Qt::Key_Escape); }));
        EXPECT_EQ(impr, c.presetImprimir);
        // Set wrong again before the second way of cancelling, otherwise the value left by Escape
        // would pass the check by itself.
        impr = !c.presetImprimir;
        EXPECT_FALSE(preguntar(true, impr, ttal, [](ImprSiNo* f) { pulsar(f, f->Cancelo); }));
        EXPECT_EQ(impr, c.presetImprimir);
        bool abierta = false;
        // The callback does nothing, so the window is still open when it returns, and closing it
        // from outside must count as a cancel.
        EXPECT_FALSE(preguntar(
            true, impr, ttal, [](ImprSiNo*) {}, &abierta)); // closed by the system
        EXPECT_TRUE(abierta);
    }
}

TEST_F(ImprSiNoTest, NothingToAskShowsNoWindow) {
    ajustes(true, 2, 2);
    bool impr = false, ttal = false;
    // Called directly, without ModalBox, since no window is expected. Both settings at 2 must turn
    // the two false values into true.
    EXPECT_TRUE(ImprSiNo::DecidoImpr(pulsado, true, impr, ttal));
    EXPECT_TRUE(impr);
    EXPECT_TRUE(ttal);
    EXPECT_EQ(pantalla.findChildren<ImprSiNo*>().size(), 0);
}

TEST_F(ImprSiNoTest, StandsOverThePressedButton) {
    // The three cases give three layouts: both questions, the choice alone, and the print buttons
    // alone. Their widths may differ, so the centring has to hold for the width actually shown.
    for (const auto& [sali, ticket, tipo] :
         {std::tuple{true, 1, 1}, std::tuple{true, 0, 1}, std::tuple{false, 1, 0}}) {
        SCOPED_TRACE(std::to_string(ticket) + "/" + std::to_string(tipo));
        ajustes(sali, static_cast<int16_t>(ticket), static_cast<int16_t>(tipo));
        bool impr = false, ttal = false;
        preguntar(sali, impr, ttal, [this](ImprSiNo* f) {
            const QPoint arriba = pulsado->mapToGlobal(QPoint(0, 0));
            const QRect g = f->frameGeometry();
            // The window's top lies half the button's height below the button's top edge, 60 / 2 =
            // 30 pixels here. Horizontally the centres must agree within 1 pixel, because halving
            // an odd width drops a half.
            EXPECT_EQ(g.top(), arriba.y() + pulsado->height() / 2);
            EXPECT_LE(std::abs((g.left() + g.width() / 2) - (arriba.x() + pulsado->width() / 2)), 1);
            ModalBox::key(f, Qt::Key_Escape);
        });
    }
}

TEST_F(ImprSiNoTest, ThePictureOfThePressedControl) {
    // Parent of every control built below, so they are all destroyed with it at the end of the
    // test.
    QWidget forma;
    // a flat button: the picture is the control over its face
    // (made before its frame, as the forms do, so it goes before the frame too)
    auto* plano = new flatButt(&forma);
    auto* marco = new QFrame(&forma);
    auto* cara = new ShapeControl(marco);
    auto* imagen = new QLabel(marco);
    imagen->setPixmap(dibujo(Qt::blue));
    plano->Inicio(cara, imagen);
    auto* etiqueta = new QLabel(&forma);
    etiqueta->setPixmap(dibujo(Qt::green));
    auto* conIcono = new QPushButton(&forma);
    conIcono->setIcon(QIcon(dibujo(Qt::yellow)));
    auto* sinIcono = new QPushButton(QStringLiteral("F1"), &forma);
    auto* redondoSinDibujo = new Boton(&forma);

    // Each source has its own colour, so a picture taken from the wrong control is noticed. The
    // frame and the label inside it must both lead to the blue picture, and controls without a
    // picture, or a null pointer, give a null pixmap.
    EXPECT_EQ(centro(ImprSiNo::ImagenDe(pulsado)), QColor(Qt::red).rgb());
    EXPECT_EQ(centro(ImprSiNo::ImagenDe(marco)), QColor(Qt::blue).rgb());
    EXPECT_EQ(centro(ImprSiNo::ImagenDe(imagen)), QColor(Qt::blue).rgb());
    EXPECT_EQ(centro(ImprSiNo::ImagenDe(etiqueta)), QColor(Qt::green).rgb());
    EXPECT_EQ(centro(ImprSiNo::ImagenDe(conIcono)), QColor(Qt::yellow).rgb());
    EXPECT_TRUE(ImprSiNo::ImagenDe(sinIcono).isNull());
    EXPECT_TRUE(ImprSiNo::ImagenDe(redondoSinDibujo).isNull());
    EXPECT_TRUE(ImprSiNo::ImagenDe(new QFrame(&forma)).isNull());
    EXPECT_TRUE(ImprSiNo::ImagenDe(nullptr).isNull());

    // Monito shows it when DoIt does not
    ajustes(false, 1, 0);
    bool impr = false, ttal = false;
    preguntar(false, impr, ttal, [](ImprSiNo* f) {
        EXPECT_EQ(centro(f->Monito->pixmap()), QColor(Qt::red).rgb());
        ModalBox::key(f, 'n');
    });
}

} // namespace
