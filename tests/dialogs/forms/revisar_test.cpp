// The review list's window over a real database: its order and texts, the answers of its keys
// and buttons with and without rows, and its round buttons and flat arrows, within reach on
// screens of 1024x768 and 1920x1080.
#include "controls/roundbutton/boton.h"
#include "data/svrdat/maestrosprueba.h"
#include "dialogs/forms/revisar.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/screenshot.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/querymodel.h"
#include "ui/toolkit/shapecontrol.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using trebuc::Variant;

namespace {

// pesada adds a record to list, and seleccion runs the blocking window while a timer acts on it in
// the user's place.
class RevisarTest : public MaestrosPrueba {
protected:
    // A weighing numbered numero; its ID.
    int32_t pesada(int32_t numero, const QTime& salida = QTime(14, 5)) {
        agregar("PESADA", {{"NUMPES", numero},
                           {"NUMBAS", int16_t(1)},
                           {"MATRIC", QStringLiteral("M%1").arg(numero)},
                           {"FCH_ENT", QDateTime(QDate(2026, 3, 2), QTime(9, 30))},
                           {"FCH_SAL", QDateTime(QDate(2026, 3, 2), salida)},
                           {"PES_ENT", 14000.0},
                           {"PES_SAL", 40000.0},
                           {"MERMA", 0.0}});
        // The record just added has the highest ID. That is what Seleccion answers with, not the
        // number in NUMPES.
        return db.OpenRecordset("SELECT MAX(ID) FROM PESADA", dao::dbOpenSnapshot).Value(0).toLong();
    }
    // Runs Seleccion with accion done on the shown window.
    int32_t seleccion(int16_t& m, const std::function<void(Revisar*)>& accion) {
        bool visto = false;
        QObject contexto;
        int intentos = 0;
        // Looks for the visible window among the top-level ones and schedules itself again while
        // there is none, up to 500 times at 10 ms, some five seconds.
        std::function<void()> buscar = [&] {
            Revisar* f = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<Revisar*>(w); r && r->isVisible()) f = r;
            if (!f) {
                if (++intentos < 500) QTimer::singleShot(10, &contexto, buscar);
                return;
            }
            visto = true;
            QCoreApplication::processEvents();
            accion(f);
            // An action that fails to close the window would leave Seleccion waiting. The failure
            // is noted and hiding the window lets it return.
            if (f->isVisible()) {
                ADD_FAILURE() << "the list is still open";
                f->hide();
            }
        };
        // Scheduled before Seleccion, which blocks until the window closes. The timers are tied to
        // contexto, so none can fire after the locals it refers to are gone.
        QTimer::singleShot(0, &contexto, buscar);
        const int32_t id = Revisar::Seleccion(m, nullptr);
        EXPECT_TRUE(visto);
        return id;
    }
};

// Weighings 41 to 45 are added in ascending order, so 45 must be in row 0 with the last ID as its
// key. The window is built but never shown.
TEST_F(RevisarTest, NewestFirstWithTheVisibleColumnsFormatted) {
    int32_t ultimo = 0;
    for (int32_t i = 1; i <= 5; ++i)
        ultimo = pesada(40 + i);
    Revisar f;
    f.ConstruirLista(db);
    const QueryModel* m = f.Modelo();
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->key(0).toLong(), ultimo);
    EXPECT_EQ(m->text(0, 0), "000045");
    // The exit date and time come out as hours and minutes only.
    EXPECT_EQ(m->text(0, 9), "14:05");
    // The model has more columns than the operator sees, so the hidden ones are skipped before the
    // headings are compared.
    QStringList vistas;
    for (int i = 0; i < m->columnCount(); ++i)
        if (!f.Grilla()->isColumnHidden(i)) vistas << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(vistas, (QStringList{"Núm.", "Matrícula", "Neto", "H.Sal"}));
    EXPECT_EQ(f.Grilla()->width(), 392);
    // QRect::right() is the last column of pixels inside, so one is added to get the edge, which
    // must meet the window's.
    EXPECT_EQ(f.Grilla()->geometry().right() + 1, f.width());
    // buttons from the right: up, down, Esc, Intro, R
    EXPECT_GT(f.frArr()->x(), f.frAba()->x());
    EXPECT_GT(f.frAba()->x(), f.Salir()->x());
    EXPECT_GT(f.Salir()->x(), f.Editar()->x());
    EXPECT_GT(f.Editar()->x(), f.Imprimir()->x());
}

TEST_F(RevisarTest, TheAnswersOfKeysAndButtons) {
    // m is the expected answer: 1 to edit, 2 to print, 0 for neither.
    struct Caso {
        const char* nombre;
        bool filas;
        std::function<void(Revisar*)> accion;
        int16_t m;
    };
    const auto tecla = [](Qt::Key k) { return [k](Revisar* f) { QTest::keyClick(f->Grilla(), k); }; };
    // Takes the accessor and not a button, because the window does not exist until the case runs.
    const auto boton = [](zumbel::Boton* (Revisar::*b)() const) {
        return [b](Revisar* f) { QTest::mouseClick((f->*b)(), Qt::LeftButton); };
    };
    const Caso casos[] = {
        {"Enter", true, tecla(Qt::Key_Return), 1},
        {"Intro", true, boton(&Revisar::Editar), 1},
        {"R", true, tecla(Qt::Key_R), 2},
        {"print button", true, boton(&Revisar::Imprimir), 2},
        {"Esc", true, tecla(Qt::Key_Escape), 0},
        {"exit button", true, boton(&Revisar::Salir), 0},
        {"Enter, no rows", false, tecla(Qt::Key_Return), 0},
        {"R, no rows", false, tecla(Qt::Key_R), 0},
        {"Intro, no rows", false, boton(&Revisar::Editar), 0},
        {"print button, no rows", false, boton(&Revisar::Imprimir), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty table, so the rows of the one before cannot supply an
        // answer.
        db.Execute("DELETE FROM PESADA");
        int32_t ultimo = 0;
        if (c.filas) {
            pesada(41);
            ultimo = pesada(42);
        }
        // Starts at a value that is no answer, so a 0 afterwards must have been written by
        // Seleccion.
        int16_t m = -1;
        const int32_t id = seleccion(m, c.accion);
        EXPECT_EQ(m, c.m);
        // An answer other than 0 comes with the newest record's ID, as no row was chosen. Without
        // rows, editing and printing also close the window, but with 0 and no ID.
        EXPECT_EQ(id, c.m != 0 ? ultimo : 0);
    }
}

// The list reads 43, 42, 41. With no current row the arrow counts from the first record, so it
// lands on 42 and not on 43.
TEST_F(RevisarTest, TheDownArrowBeforeAnyChoiceGoesToTheSecondRecord) {
    pesada(41);
    const int32_t segundo = pesada(42);
    pesada(43);
    int16_t m = 0;
    const int32_t id = seleccion(m, [](Revisar* f) {
        // An invalid index takes away the current row, which gives the state before any choice.
        f->Grilla()->setCurrentIndex(QModelIndex());
        QTest::mouseClick(f->frAba(), Qt::LeftButton);
        QTest::mouseClick(f->Imprimir(), Qt::LeftButton);
    });
    EXPECT_EQ(m, 2);
    EXPECT_EQ(id, segundo);
}

// The arrows are round flat buttons that move one row a click, however long held; the actions
// are round buttons; all of them stand whole on the screen, over the list's bottom right.
TEST_F(RevisarTest, RoundArrowsAndButtonsWithinReachOnEitherScreen) {
    // When this returns true the rest of the body is not run in this pass.
    if (EnCadaPantalla()) return;
    for (int32_t i = 1; i <= 5; ++i)
        pesada(40 + i);
    int16_t m = 0;
    const int32_t id = seleccion(m, [](Revisar* f) {
        const QString medida =
            QStringLiteral("%1x%2").arg(f->screen()->size().width()).arg(f->screen()->size().height());
        for (QFrame* fr : {f->frArr(), f->frAba()}) {
            SCOPED_TRACE(fr->objectName().toStdString());
            // A failed ASSERT leaves the lambda with the window open, and seleccion then reports
            // and hides it.
            ASSERT_NE(flatButt::DeMarco(fr), nullptr) << "a flat button";
            auto* cara = fr->findChild<ShapeControl*>();
            ASSERT_NE(cara, nullptr);
            EXPECT_EQ(cara->Shape(), ShapeControl::Circle);
        }
        // The screen size is part of the name, so one size's picture does not replace the other's.
        saveScreenshot(f, QStringLiteral("revisar_") + medida);
        // Joined into one text, so a failure prints what lies out of reach and not just a count.
        EXPECT_EQ(FueraDeAlcance(f, f->screen()->geometry()).join(QLatin1Char('\n')).toStdString(), "");
        // The five buttons share one baseline. bottom() is the last row of pixels inside, so
        // height - 5 leaves four free below them.
        for (QWidget* b : {static_cast<QWidget*>(f->frArr()), static_cast<QWidget*>(f->frAba()),
                           static_cast<QWidget*>(f->Salir()), static_cast<QWidget*>(f->Editar()),
                           static_cast<QWidget*>(f->Imprimir())})
            EXPECT_EQ(b->geometry().bottom(), f->height() - 5) << qPrintable(b->objectName());
        // held down a while: still one row
        const QPoint c = f->frAba()->rect().center();
        // From 45 the long press goes to 44, the click to 43, and the up arrow back to 44. If
        // holding repeated the move, the 800 ms would carry it further down and another ID would
        // come back.
        QTest::mousePress(f->frAba(), Qt::LeftButton, {}, c);
        QTest::qWait(800);
        QTest::mouseRelease(f->frAba(), Qt::LeftButton, {}, c);
        QTest::mouseClick(f->frAba(), Qt::LeftButton, {}, c);
        QTest::mouseClick(f->frArr(), Qt::LeftButton, {}, f->frArr()->rect().center());
        QTest::mouseClick(f->Imprimir(), Qt::LeftButton);
    });
    EXPECT_EQ(m, 2);
    // newest first: the arrows went two down and one up
    EXPECT_EQ(
        id,
        db.OpenRecordset("SELECT ID FROM PESADA WHERE NUMPES = 44", dao::dbOpenSnapshot).Value(0).toLong());
}

} // namespace
