// The platform chooser as the operator meets it: the buttons side by side then cancel, a click
// or the platform's digit answering, its corner where it was asked to stand, and from the
// operating screen above the base panel at the entry button's right edge.
#include "operation/forms/elegirptf.h"

#include "controls/roundbutton/boton.h"
#include "pantallaprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

Variant lista(std::initializer_list<int16_t> ps) {
    VariantList l;
    for (int16_t p : ps)
        l << Variant(p);
    return Variant(l);
}

// Pregunta with mientras run on the open chooser; the answer.
int16_t preguntar(const Variant& arr, const std::function<void(frElegirPtf*)>& mientras,
                  QPoint esquina = {600, 500}, QWidget* padre = nullptr) {
    // -9 is neither a platform nor the cancel answer -1, so a result that was never assigned
    // cannot pass for a real one.
    int16_t r = -9;
    // Pregunta does not return until the chooser closes, so mientras works on the window from
    // inside that call and has to end with an answer or a cancel.
    ModalBox().run([&] { r = frElegirPtf::Pregunta(arr, esquina.x(), esquina.y(), padre); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frElegirPtf*>(w);
                       ASSERT_NE(f, nullptr);
                       mientras(f);
                   });
    return r;
}

void pulsar(QWidget* marco) {
    QTest::mouseClick(marco, Qt::LeftButton, {}, marco->rect().center());
}

class ElegirPtf : public PantallaPrueba {};

TEST_F(ElegirPtf, TwoPlatformsStandSideBySideThenCancelAndAClickAnswers) {
    const int16_t r = preguntar(lista({0, 2}), [](frElegirPtf* f) {
        EXPECT_EQ(f->Label1->text(), Literal::ObtenerTexto(0, "frElegirPtf"));
        EXPECT_TRUE(f->frBot[0]->isVisible());
        EXPECT_TRUE(f->frBot[1]->isVisible());
        EXPECT_FALSE(f->frBot[2]->isVisible());
        EXPECT_FALSE(f->frBot[3]->isVisible());
        EXPECT_EQ(f->lb[0]->text(), "1");
        EXPECT_EQ(f->lb[1]->text(), "3");
        // QRect::right() is x + width - 1, so adding 1 gives the next free pixel: the buttons
        // touch, with no gap and no overlap.
        EXPECT_EQ(f->frBot[1]->x(), f->frBot[0]->geometry().right() + 1);
        EXPECT_EQ(f->frX->x(), f->frBot[1]->geometry().right() + 1);
        EXPECT_EQ(f->frBot[0]->y(), f->frX->y());
        saveScreenshot(f, QStringLiteral("elegirptf_dos"));
        pulsar(f->frBot[1]);
    });
    // The second button is captioned 3, and the result is the platform's number, 2: neither the
    // caption nor the button's position.
    EXPECT_EQ(r, 2);
}

TEST_F(ElegirPtf, KeysAndTheCancelButton) {
    struct Caso {
        std::function<void(frElegirPtf*)> accion;
        int16_t esperado;
        const char* que;
    };
    const Caso casos[] = {
        {[](frElegirPtf* f) { ModalBox::key(f, '3'); }, 2, "key 3"},
        {[](frElegirPtf* f) {
             // 2 is not among the captions "1" and "3", so the chooser must stay open. Key 1 then
             // closes it with platform 0, which is a valid answer and not a cancel.
             ModalBox::key(f, '2');
             EXPECT_TRUE(f->isVisible()) << "no button 2";
             ModalBox::key(f, '1');
         },
         0, "key 2 ignored, then 1"},
        {[](frElegirPtf* f) { ModalBox::key(f, Qt::Key_Return); }, -1, "Enter"},
        {[](frElegirPtf* f) { ModalBox::key(f, Qt::Key_Escape); }, -1, "Esc"},
        {[](frElegirPtf* f) { pulsar(f->frX); }, -1, "cancel button"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preguntar(lista({0, 2}), c.accion), c.esperado) << c.que;
}

TEST_F(ElegirPtf, SixPlatformsShowTheFirstFourAndTheCornerStaysPut) {
    for (const Variant& arr : {lista({0}), lista({0, 1, 2, 3, 4, 5})}) {
        const int16_t r = preguntar(arr, [&](frElegirPtf* f) {
            const QRect g = f->frameGeometry();
            // The point asked for is where the window's bottom right corner ends, hence the + 1 on
            // both edges. One button or four, that corner stays at (600, 500), and a wider window
            // grows to the left.
            EXPECT_EQ(g.right() + 1, 600);
            EXPECT_EQ(g.bottom() + 1, 500);
            if (arr.list().size() == 6) {
                for (QFrame* b : f->frBot)
                    EXPECT_TRUE(b->isVisible());
                EXPECT_EQ(f->lb[3]->text(), "4");
                EXPECT_EQ(f->frX->x(), f->frBot[3]->geometry().right() + 1);
            }
            ModalBox::key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(r, -1);
    }
}

TEST_F(ElegirPtf, NotAListAnswersAtOnceShowingNothing) {
    // Pregunta is called without ModalBox because it has to return by itself: a window opened here
    // would block the test, with nobody to close it.
    for (const Variant& v : {Variant(), Variant(int16_t(1))})
        EXPECT_EQ(frElegirPtf::Pregunta(v, 100, 100), -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ElegirPtf, FromTheScreenItStandsAboveTheBasePanelAtTheEntryButton) {
    // The settings come before pantalla(), so the screen opens with both platforms already in
    // place.
    General().Plataformas = QList<double>{0, 2};
    General().VerVarias = true;
    pantalla();
    // The expected corner is measured from this button, so it has to be on the screen first.
    ASSERT_TRUE(op->Entradas->isVisible());
    const Variant arr = n().PlataformasParaEntrada();
    ASSERT_EQ(arr.list().size(), 2);
    int16_t r = -9;
    ModalBox().run([&] { r = Dialogos().ElegirPlataforma(arr); },
                   [&](QWidget* w) {
                       const QRect g = w->frameGeometry();
                       // x = width is the first pixel past the button, which is what right() + 1
                       // of the chooser's frame is compared with.
                       const QPoint borde = op->Entradas->mapToGlobal(QPoint(op->Entradas->width(), 0));
                       EXPECT_EQ(g.right() + 1, borde.x());
                       // The chooser ends 4 pixels above the top of the base panel: with the
                       // panel's top at y 700, its frame's bottom edge would be at 696.
                       EXPECT_EQ(g.bottom() + 1, op->PanelBase->mapToGlobal(QPoint(0, 0)).y() - 4);
                       ModalBox::key(w, '3');
                   });
    // Caption 3 is the second entry of the list, platform 2, so the screen's own route gives the
    // same answer as a direct call.
    EXPECT_EQ(r, 2);
}

} // namespace
