// The transit token on the screen and the transit note over the transit button.
#include "controls/roundbutton/boton.h"
#include "operation/forms/listaspantalla.h"
#include "pantallaprueba.h"
#include "support/screenshot.h"

#include <QFrame>
#include <QApplication>
#include <QLabel>
#include <QTimer>

using trebuc::Variant;

namespace {

class ListasPantallaTest : public PantallaPrueba {
protected:
    void transito(int32_t id, const QString& matricula) {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute(
            "INSERT INTO TRANSITO (IDENTI, MATRIC, PES_ENT, NUMBAS, estara) VALUES (?, ?, 9000, 1, -1)",
            {Variant(id), Variant(matricula)});
    }
    QFrame* testigo() { return op->Listas()->testigo; }
    // Sends the event straight to w, so a move or a release reaches the token even when the point
    // lies outside it. The local position is worked out at each call, because the token moves
    // between events. A release reports no button still held.
    static void raton(QWidget* w, QEvent::Type tipo, QPoint global) {
        const QPointF local = w->mapFromGlobal(QPointF(global));
        QMouseEvent e(tipo, local, QPointF(global), Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(ListasPantallaTest, TheTokenFliesToItsPanelAndPutsTheTransitThere) {
    General().Animacion = true;
    // With these settings only platform 0 is left for the exit, so the token flies there by itself
    // instead of waiting to be dragged.
    CfgPlataformas()[1].UsadaPara = 6;
    CfgPlataformas()[2].UsadaPara = 6;
    General().Plataformas = QList<double>{0};
    pantalla();
    transito(7, "1234bcd");
    ASSERT_TRUE(n().Almacen.ActivarTransito(7));
    ASSERT_TRUE(n().MostrarTestigo());
    EXPECT_TRUE(testigo()->isVisible());
    EXPECT_EQ(op->Listas()->lbMatSal->text(), "1234-BCD");
    const int x0 = testigo()->x();
    // Four ticks are enough to see the token move left and too few for it to arrive.
    ticks(4);
    ASSERT_TRUE(testigo()->isVisible());
    EXPECT_LT(testigo()->x(), x0);
    // pressed in flight, it is not the operator's
    raton(testigo(), QEvent::MouseButtonPress, testigo()->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(n().TestigoArrastrado);
    EXPECT_FALSE(saveScreenshot(op.get(), "testigo_en_vuelo").isEmpty());
    // The limit of 100 ticks keeps a token that never lands from hanging the test; the checks
    // below would fail instead.
    for (int i = 0; i < 100 && n().TestigoVisible; ++i)
        ticks(1);
    EXPECT_FALSE(testigo()->isVisible());
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    // Landing takes the platform and puts the transit on the screen, its number 7 padded to six
    // digits.
    EXPECT_EQ(n().Pantalla.Texto(Campo::Identf), "000007");
    n().LiberarOperacion();
}

TEST_F(ListasPantallaTest, TheOperatorDragsTheTokenOntoAPanel) {
    General().VerVarias = true;
    General().Plataformas = QList<double>{0, 1};
    pantalla();
    transito(7, "1234BCD");
    ASSERT_TRUE(n().Almacen.ActivarTransito(7));
    // two platforms take exits and both have panels: the operator chooses by dragging
    ASSERT_TRUE(n().MostrarTestigo());
    ASSERT_TRUE(testigo()->isVisible());
    ASSERT_FALSE(n().TestigoEnVuelo);
    const PanelesOperativa::Panel& pn = n().Paneles.Paneles[static_cast<size_t>(n().PanelDePlataforma(1))];
    QWidget* zona = testigo()->parentWidget();
    // Panel positions are held at 15 units to the pixel: a left of 1500 is x 100, and 160 with the
    // offset. The 60 and 40 put the drop inside the panel and not on its corner.
    const QPoint destino = zona->mapToGlobal(QPoint(qRound(pn.left / 15) + 60, qRound(pn.top / 15) + 40));
    // The grip is turned into a global point before the press, since the token shifts once it is
    // dragged.
    const QPoint agarre = testigo()->mapToGlobal(QPoint(testigo()->width() / 2, testigo()->height() / 2));
    raton(testigo(), QEvent::MouseButtonPress, agarre);
    raton(testigo(), QEvent::MouseMove, destino);
    raton(testigo(), QEvent::MouseButtonRelease, destino);
    EXPECT_FALSE(testigo()->isVisible());
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    EXPECT_TRUE(n().ModoSalida);
    EXPECT_EQ(n().Pantalla.Texto(Campo::Matri), "1234-BCD");
    n().LiberarOperacion();
}

TEST_F(ListasPantallaTest, TheNoteShowsWhileTheCursorIsOverTheTransitButton) {
    pantalla();
    transito(7, "1234BCD");
    // The row was added after the screen opened, so the buttons are refreshed before the cursor
    // enters.
    op->RefrescarBotonera();
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(op->Trans, &entra);
    EXPECT_TRUE(op->lbNota->isVisible());
    EXPECT_FALSE(saveScreenshot(op.get(), "nota_transitos").isEmpty());
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(op->Trans, &sale);
    EXPECT_FALSE(op->lbNota->isVisible());
    // the right button asks for the column options; cancelled, no list opens
    bool opciones = false;
    // clic does not return while the options window is open, so closing it is queued beforehand:
    // the timer fires inside that window's own event loop. If no window opened, opciones would
    // stay false.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opciones = true;
            w->close();
        }
    });
    clic(op->Trans, Qt::RightButton);
    EXPECT_TRUE(opciones);
    EXPECT_TRUE(op->Trans->isEnabled());
    EXPECT_EQ(n().BotonTrans, 0);
    EXPECT_FALSE(Transitos::Cargada());
}

} // namespace
