// The base panel: the row of list buttons with the transit note, and the work-series switch
// by holding the panel down for one second.
#include "controls/roundbutton/boton.h"
#include "devices/plataforma.h"
#include "pantallaprueba.h"

#include "startup/edicion.h"
#include "startup/estacionservicio.h"
#include "support/screenshot.h"

#include <QLabel>

namespace {

class OperativaBase : public PantallaPrueba {
protected:
    // Press and release go straight to the panel and the test clock is moved between them, so the
    // hold lasts exactly ms with no real waiting.
    void pulsarBase(qint64 ms) {
        const QPointF c(4, 4);
        QMouseEvent pulsa(QEvent::MouseButtonPress, c, op->PanelBase->mapToGlobal(c), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(op->PanelBase, &pulsa);
        clock.advance(ms);
        // On a release the set of buttons still held is empty, hence NoButton beside the
        // LeftButton that caused the event.
        QMouseEvent suelta(QEvent::MouseButtonRelease, c, op->PanelBase->mapToGlobal(c), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(op->PanelBase, &suelta);
    }
    // The index is the platform number and a platform without a panel gives null. Comparing two of
    // these arrays compares addresses, which tells panels left alone from panels made again.
    std::array<Plataforma*, 3> objetos() {
        return {op->ObjetoPlataforma(0), op->ObjetoPlataforma(1), op->ObjetoPlataforma(2)};
    }
};

TEST_F(OperativaBase, TheNoteCountsTheTransitsAndTheTransitButtonNeedsOne) {
    pantalla();
    // With no transits the note shows catalogue text 260; the wordings for one and for several are
    // checked further down.
    EXPECT_EQ(op->lbNota->text(), Literal::ObtenerTexto(260));
    EXPECT_TRUE(op->Trans->isVisibleTo(op.get()));
    EXPECT_FALSE(op->Trans->isEnabled());
    // the row ends at the right edge, 4 pixels in
    EXPECT_EQ(op->Trans->geometry().right() + 1, op->width() - 4);
    EXPECT_LT(op->Entradas->x(), op->Trans->x());
}

TEST_F(OperativaBase, AOneSecondPressSwitchesToTheNextSeriesWithTheSamePanels) {
    // Each call adds a series and makes it the active one, so two calls lead from A to C, index 2.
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

    // 900 ms falls short of the second: the series stays and the panels are the very same objects.
    pulsarBase(900);
    EXPECT_EQ(General().BloqueActivo, 2) << "a shorter press does nothing";
    EXPECT_EQ(objetos(), antes);

    // Exactly 1000 ms is already enough. The active series is the last one, so the next wraps
    // round from index 2 to 0 and the letter goes from C to A.
    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, 0);
    EXPECT_EQ(op->lbSerie->text(), "A");
    const auto despues = objetos();
    EXPECT_NE(despues[0], nullptr);
    // Platform 1 was not in the list {0, 2} and must not gain a panel through the switch.
    EXPECT_EQ(despues[1], nullptr);
    EXPECT_NE(despues[2], nullptr);
    EXPECT_NE(despues[0], antes[0]) << "made again under the series' settings";
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(OperativaBase, OneSeriesHidesTheLetterAndThePressGivesThePanelsBack) {
    General().Plataformas = QList<double>{0};
    pantalla();
    EXPECT_FALSE(op->lbSerie->isVisibleTo(op.get()));
    // With a single series the next one is the same one, so the index stays 0 and the panel must
    // still be there afterwards.
    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, 0);
    EXPECT_NE(op->ObjetoPlataforma(0), nullptr);
}

TEST_F(OperativaBase, NoSwitchWhileAPlatformIsBusy) {
    NuevoBloque();
    General().Plataformas = QList<double>{0};
    pantalla();
    n().PedirPlataforma(0);
    // After one NuevoBloque the active index is 1 and the next would be 0, so a switch that went
    // through would show here.
    const int16_t activo = General().BloqueActivo;
    pulsarBase(1000);
    EXPECT_EQ(General().BloqueActivo, activo);
    n().LiberarPlataforma(false);
}

TEST_F(OperativaBase, TheNoteReadsTheCountAndStandsOutlinedAboveTheBasePanelsRightEnd) {
    NuevoBloque();
    NuevoBloque(); // series C
    General().Plataformas = QList<double>{0};
    pantalla();
    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    struct Caso {
        int transitos;
        QString nota;
    };
    const Caso casos[] = {{1, QStringLiteral("Un solo vehículo en tránsito")},
                          {12, QStringLiteral("Hay 12 vehículos en tránsito")}};
    for (const Caso& c : casos) {
        // The table is emptied for each case, so the rows are exactly 1 and then 12, not 13.
        db.Execute("DELETE FROM TRANSITO");
        for (int i = 1; i <= c.transitos; ++i)
            db.Execute(QStringLiteral("INSERT INTO TRANSITO (IDENTI, MATRIC) VALUES (%1, 'M%1')").arg(i));
        // The rows were written straight to the database, so the screen has to be told to count
        // again before the note is read.
        op->RefrescarBotonera();
        EXPECT_EQ(op->lbNota->text(), c.nota);
        EXPECT_TRUE(op->Trans->isEnabled());
        // the whole text fits, whatever the count
        EXPECT_LE(op->lbNota->fontMetrics().horizontalAdvance(c.nota), op->lbNota->width());
    }
    const QRect nota = op->Nota->geometry();
    EXPECT_EQ(nota.right() + 1, op->width());
    EXPECT_LT(nota.bottom(), op->PanelBase->y());
    // A widget without a mask returns an empty region, and one equal to the rectangle would cut
    // nothing; the two checks rule out both.
    EXPECT_FALSE(op->Nota->mask().isEmpty());
    EXPECT_NE(op->Nota->mask(), QRegion(op->Nota->rect())) << "outlined by its shape, corners cut";
    op->Nota->show();
    EXPECT_EQ(op->lbSerie->text(), "C");
    saveScreenshot(op.get(), QStringLiteral("operativa_base_nota_12_serie_C"));
    // The rows would otherwise stay in the table and be counted by whatever reads it next.
    db.Execute("DELETE FROM TRANSITO");
}

TEST_F(OperativaBase, TheVersionAndTheServiceMark) {
    // The mode is set before the screen is made, and each round closes and destroys its screen so
    // the next is built under the other value. The mark and the Entradas button exclude each
    // other: 1 shows the mark, 0 the button.
    for (int servicio : {0, 1}) {
        setVersionServicioParaPruebas(servicio);
        pantalla();
        EXPECT_EQ(op->LbVersion->text(), EstacionServicio::VersionPrograma());
        EXPECT_EQ(op->lbServicio->isVisibleTo(op.get()), servicio == 1);
        EXPECT_EQ(op->Entradas->isVisibleTo(op.get()), servicio == 0);
        op->close();
        op.reset();
    }
    setVersionServicioParaPruebas(-1);
}

} // namespace
