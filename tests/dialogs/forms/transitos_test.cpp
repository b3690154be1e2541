/*
 * Opens the list of vehicles in transit as a modal window over a test database and checks its
 * answers, its deletions and its layout. Transitos::Seleccion returns 0 for no choice, 1 for Enter
 * and 2 for E, and writes the chosen transit to id when the answer is not 0. Because it blocks,
 * ModalBox opens it and runs the test's actions while it is up. The service setting changes which
 * buttons show and turns the answer 1 into 2, so tests that force it rely on TearDown to put it
 * back.
 */
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/transitos.h"
#include "startup/edicion.h"
#include "support/recordingmessages.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/grillaprueba.h"
#include "ui/toolkit/modalbox.h"

#include <QFrame>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <functional>

using trebuc::Variant;

namespace {

class TransitosListaTest : public GrillaPrueba {
protected:
    void TearDown() override {
        setVersionServicioParaPruebas(-1);
        EXPECT_FALSE(Transitos::Cargada());
        GrillaPrueba::TearDown();
    }
    // Seleccion with the list shown and mientras run on it; the answer and id.
    int16_t elegir(int32_t& id, const std::function<void(Transitos*)>& mientras, bool asumir = false) {
        // -1 is none of the list's answers, so a Seleccion that never returned one cannot pass for
        // a cancelled list.
        int16_t r = -1;
        // run() reports whether the window was still open after the actions, and the tests check
        // it where closing matters.
        seguiaAbierta = ModalBox().run([&] { r = Transitos::Seleccion(id, asumir); },
                                       [&](QWidget* w) {
                                           auto* f = qobject_cast<Transitos*>(w);
                                           // In a lambda a failed ASSERT returns from the lambda
                                           // alone, so mientras is skipped but the rest of elegir
                                           // goes on.
                                           ASSERT_NE(f, nullptr);
                                           ASSERT_EQ(f, Transitos::Abierta());
                                           mientras(f);
                                       });
        return r;
    }
    // Counts the rows in the database and not in the grid, so a deletion has to have really
    // happened.
    int64_t transitos() { return db.OpenRecordset("SELECT Count(*) FROM TRANSITO").Value(0).toLong(); }

    RecordingMessages mensajes;
    bool seguiaAbierta = false;
};

TEST_F(TransitosListaTest, WithoutTransitsOrWithOneTakenNoListIsShown) {
    // No transit has this number, so a write to id without a choice would show.
    int32_t id = -5;
    EXPECT_EQ(Transitos::Seleccion(id, true), 0);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("No hay vehículos en tránsito"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 64);
    // The same empty table with the third argument set gives the same answer but no message.
    EXPECT_EQ(Transitos::Seleccion(id, true, true), 0);
    EXPECT_EQ(mensajes.count(), 1) << "mute";
    EXPECT_EQ(id, -5);

    transito(41, "1111AAA");
    // With a single transit and the second argument set, it is taken without a list: the answer is
    // 1 normally and 2 in service mode, and id is 41 in both.
    for (int servicio : {0, 1}) {
        setVersionServicioParaPruebas(servicio);
        id = -5;
        EXPECT_EQ(Transitos::Seleccion(id, true), servicio ? 2 : 1);
        EXPECT_EQ(id, 41);
    }
    EXPECT_EQ(mensajes.count(), 1);
}

TEST_F(TransitosListaTest, TheShownListAnswersByKeyButtonAndDoubleClick) {
    transito(41, "1111AAA");
    transito(42, "2222BBB");
    struct Caso {
        const char* nombre;
        int servicio;
        std::function<void(Transitos*)> accion;
        int16_t resultado;
    };
    // Makes an action that sends one key to the grid.
    auto tecla = [](Qt::Key k) { return [k](Transitos* f) { QTest::keyClick(f->grd, k); }; };
    auto dobleClic = [](Transitos* f) {
        const QRect r = f->grd->visualRect(f->grd->model()->index(2, 1));
        // as a real double click: a press, then the second one
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f->grd->viewport(), Qt::LeftButton, {}, r.center());
    };
    for (const Caso& k : {
             Caso{"Enter", 0, tecla(Qt::Key_Return), 1},
             Caso{"E", 0, tecla(Qt::Key_E), 2},
             Caso{"Esc", 0, tecla(Qt::Key_Escape), 0},
             Caso{"Intro button", 0, [](Transitos* f) { Q_EMIT f->DarSalida->Click(); }, 1},
             Caso{"E button", 0, [](Transitos* f) { Q_EMIT f->Editar->Click(); }, 2},
             Caso{"Esc button", 0, [](Transitos* f) { Q_EMIT f->Cancelar->Click(); }, 0},
             Caso{"double click", 0, dobleClic, 1},
             Caso{"Enter, service", 1, tecla(Qt::Key_Return), 2},
             Caso{"double click, service", 1, dobleClic, 2},
         }) {
        SCOPED_TRACE(k.nombre);
        setVersionServicioParaPruebas(k.servicio);
        int32_t id = -5;
        const int16_t r = elegir(id, [&](Transitos* f) {
            EXPECT_EQ(f->mGrill->rowCount(), 2);
            // In service mode the normal Intro button is hidden and the edit button takes over its
            // caption, which is why Enter answers 2 in those cases.
            EXPECT_EQ(f->DarSalida->isVisible(), k.servicio == 0);
            EXPECT_EQ(f->Editar->Caption(), k.servicio ? QStringLiteral("Intro") : QStringLiteral("E"));
            // Deleting needs the Eliminar button: the key must neither close the list nor remove a
            // row, and the count of 2 after the loop confirms it.
            QTest::keyClick(f->grd, Qt::Key_Delete);
            EXPECT_TRUE(f->isVisible()) << "Delete does nothing";
            // Moves the selection from 41 to 42, so that an accepted answer has to be the row the
            // operator moved to.
            QTest::keyClick(f->grd, Qt::Key_Down);
            k.accion(f);
        });
        EXPECT_FALSE(seguiaAbierta);
        EXPECT_EQ(r, k.resultado);
        EXPECT_EQ(id, k.resultado ? 42 : -5);
    }
    EXPECT_EQ(transitos(), 2);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(TransitosListaTest, TheInstalledListsForwardToTheWindow) {
    transito(41, "1111AAA");
    transito(42, "2222BBB");
    DialogosListasPantalla listas;
    DialogosListas& d = listas;
    int32_t id = -5;
    int16_t r = -1;
    bool cargada = false;
    // The second argument would take a lone transit directly; there are two, so the list is shown
    // all the same.
    ModalBox().run([&] { r = d.SeleccionTransito(id, true, false); },
                   [&](QWidget*) {
                       cargada = d.TransitosCargada();
                       d.DesmontarTransitos();
                   });
    EXPECT_TRUE(cargada);
    EXPECT_FALSE(d.TransitosCargada());
    EXPECT_EQ(r, 0);
    EXPECT_EQ(id, -5);
}

TEST_F(TransitosListaTest, OnlyAnOkToTheQuestionDeletes) {
    transito(41, "1111AAA");
    int32_t id = -5;
    const int16_t r = elegir(id, [&](Transitos* f) {
        for (int respuesta : {2, 0}) {
            // The reply is prepared before the click, because the question is asked and answered
            // while the click is being handled.
            mensajes.answer(respuesta);
            // With 2 or 0 as the reply the row stays; 1 is the one that deletes.
            Q_EMIT f->Eliminar->Click();
            EXPECT_EQ(transitos(), 1) << respuesta;
        }
        ASSERT_EQ(mensajes.count(), 2);
        EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(30));
        EXPECT_EQ(mensajes.last().botones.toLong(), 48 + 1);
        EXPECT_EQ(mensajes.last().titulo.toString(), QStringLiteral("Vehículos en tránsito"));
        mensajes.answer(1);
        Q_EMIT f->Eliminar->Click();
        EXPECT_EQ(transitos(), 0);
        EXPECT_TRUE(f->isVisible()) << "the emptied list stays open";
        // Enter on the emptied list has nothing to choose, so Seleccion answers 0 and leaves id
        // alone.
        QTest::keyClick(f->grd, Qt::Key_Return);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(id, -5);
}

TEST_F(TransitosListaTest, RefreshAndUnmountCloseTheListFromOutside) {
    transito(41, "1111AAA");
    transito(42, "2222BBB");
    int32_t id = -5;
    Transitos::refresco();
    Transitos::Desmontar(); // nothing while no list is open
    EXPECT_EQ(elegir(id,
                     [&](Transitos* f) {
                         // The row is removed straight in the table, as another terminal could do,
                         // and the open list learns of it through refresco().
                         db.Execute("DELETE FROM TRANSITO WHERE IDENTI = 41");
                         Transitos::refresco();
                         EXPECT_TRUE(f->isVisible());
                         EXPECT_EQ(f->mGrill->rowCount(), 1);
                         db.Execute("DELETE FROM TRANSITO WHERE IDENTI = 42");
                         // A refresh that finds no transit closes the list, unlike a deletion from
                         // its own button, which leaves it open and empty.
                         Transitos::refresco();
                         EXPECT_FALSE(f->isVisible());
                     }),
              0);
    transito(43, "3333CCC");
    // Unmounting from outside counts as no choice, even with a transit selected.
    EXPECT_EQ(elegir(id, [&](Transitos*) { Transitos::Desmontar(); }), 0);
    EXPECT_FALSE(seguiaAbierta);
    EXPECT_EQ(id, -5);
}

TEST_F(TransitosListaTest, ADatabaseThatCannotBeOpenedIsToldAndAnswersNothing) {
    // With a working database this single transit would be taken and id would become 41; the
    // missing file must give 0 and one message instead.
    transito(41, "1111AAA");
    General().BaseDatos = dir.file("missing.mdb");
    int32_t id = -5;
    EXPECT_EQ(Transitos::Seleccion(id, true), 0);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_NE(mensajes.last().texto, Literal::ObtenerTexto(260)) << "the engine's text, not an empty list";
    EXPECT_EQ(id, -5);
}

TEST_F(TransitosListaTest, TheStripLiesAtTheBottomWithItsButtonsFromTheRight) {
    transito(41, "1111AAA");
    int32_t id = 0;
    elegir(id, [&](Transitos* f) {
        const QRect p = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(f->x(), 0);
        EXPECT_EQ(f->width(), p.width());
        EXPECT_EQ(f->geometry().bottom(), p.bottom());
        // right to left: down, up, 8 px, Esc, 4, Intro, 4, E, 4, Supr
        const QList<QWidget*> orden{f->frAba, f->frArr, f->Cancelar, f->DarSalida, f->Editar, f->Eliminar};
        // Gaps between neighbours in orden: huecos[i - 1] lies between orden[i] and orden[i - 1].
        const QList<int> huecos{0, 8, 4, 4, 4};
        // QRect::right() is the last pixel inside, hence the + 1 to reach the screen's width.
        EXPECT_EQ(f->frAba->geometry().right() + 1, p.width());
        // For i = 3, DarSalida's right edge plus 4 pixels must be the x of Cancelar.
        for (int i = 1; i < orden.size(); ++i)
            EXPECT_EQ(orden[i]->geometry().right() + 1 + huecos[i - 1], orden[i - 1]->x()) << i;
        EXPECT_FALSE(f->mask().isEmpty()) << "clipped to the grid and the title";
        Transitos::Desmontar();
    });
}

} // namespace
