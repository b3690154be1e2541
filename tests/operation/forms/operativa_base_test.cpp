// The base panel: the row of list buttons with the transit note, and the work-series switch
// by holding the panel down for one second.
#include "controls/roundbutton/boton.h"
#include "devices/plataforma.h"
#include "pantallaprueba.h"

#include <QLabel>

namespace {

class OperativaBase : public PantallaPrueba {
protected:
    void pulsarBase(qint64 ms) {
        const QPointF c(4, 4);
        QMouseEvent pulsa(QEvent::MouseButtonPress, c, op->PanelBase->mapToGlobal(c), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(op->PanelBase, &pulsa);
        clock.advance(ms);
        QMouseEvent suelta(QEvent::MouseButtonRelease, c, op->PanelBase->mapToGlobal(c), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(op->PanelBase, &suelta);
    }
    std::array<Plataforma*, 3> objetos() {
        return {op->ObjetoPlataforma(0), op->ObjetoPlataforma(1), op->ObjetoPlataforma(2)};
    }
};

TEST_F(OperativaBase, TheNoteCountsTheTransitsAndTheTransitButtonNeedsOne) {
    pantalla();
    EXPECT_EQ(op->lbNota->text(), Literal::ObtenerTexto(260));
    EXPECT_TRUE(op->Trans->isVisibleTo(op.get()));
    EXPECT_FALSE(op->Trans->isEnabled());
    // the row ends at the right edge, 4 pixels in
    EXPECT_EQ(op->Trans->geometry().right() + 1, op->width() - 4);
    EXPECT_LT(op->Entradas->x(), op->Trans->x());
}

TEST_F(OperativaBase, AOneSecondPressSwitchesToTheNextSeriesWithTheSamePanels) {
    NuevoBloque();
    NuevoBloque();
    ASSERT_EQ(General().UltimoBloque, 2);
    ASSERT_EQ(General().BloqueActivo, 2);
    General().Plataformas = QList<double>{0, 2};
    General().VerVarias = true; // several panels at once
    pantalla();
    EXPECT_EQ(op->lbSerie->text(), "C");
    EXPECT_TRUE(op->lbSerie->isVisibleTo(op.get()));
    const auto antes = objetos();

    pulsarBase(900);
    EXPECT_EQ(General().BloqueActivo, 2) << "a shorter press does nothing";
    EXPECT_EQ(objetos(), antes);

    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, 0);
    EXPECT_EQ(op->lbSerie->text(), "A");
    const auto despues = objetos();
    EXPECT_NE(despues[0], nullptr);
    EXPECT_EQ(despues[1], nullptr);
    EXPECT_NE(despues[2], nullptr);
    EXPECT_NE(despues[0], antes[0]) << "made again under the series' settings";
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(OperativaBase, OneSeriesHidesTheLetterAndThePressGivesThePanelsBack) {
    General().Plataformas = QList<double>{0};
    pantalla();
    EXPECT_FALSE(op->lbSerie->isVisibleTo(op.get()));
    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, 0);
    EXPECT_NE(op->ObjetoPlataforma(0), nullptr);
}

TEST_F(OperativaBase, NoSwitchWhileAPlatformIsBusy) {
    NuevoBloque();
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    const int16_t activo = General().BloqueActivo;
    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, activo);
    n().LiberarPlataforma(false);
}

} // namespace
