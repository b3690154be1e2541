/*
 * Opens the touch picker over an owner widget, presses it with the mouse and checks what the owner
 * receives. There is one picker at a time: Activar opens it, Actual gives it and Descargar takes
 * it down, while the window itself is destroyed later, when Qt's deferred deletions run. A row
 * hands over its code in six digits and the background an empty text; the arrows only scroll. Rows
 * have to be in their table before the picker opens, and a pointer to it may be out of date after
 * a click, because the owner can replace the picker from inside the call.
 */
#include "operation/forms/opstouch.h"
#include "support/operacionprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// An owner that keeps what the picker hands it and may react inside the call.
class Dueno : public QWidget {
    Q_OBJECT
public:
    // Invokable by name through Qt's meta-object, so the picker can call an owner whose class it
    // does not know. The text is noted before the reaction runs, so the call is counted even if
    // the reaction closes the picker.
    Q_INVOKABLE void TomaReferente(const QString& X) {
        tomados << X;
        if (reaccion) reaccion(X);
    }
    QStringList tomados;
    std::function<void(const QString&)> reaccion;
};

class OpsTouchTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        dueno.resize(400, 300);
        dueno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dueno));
    }
    void TearDown() override {
        // The picker belongs to no test object and would still be open in the next test. Its
        // deletion is only queued, so the queue is run by hand before the base class takes its
        // part down.
        opsTouch::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OperacionPrueba::TearDown();
    }
    // Rows of a table whose names sort as their codes do.
    void filas(const QString& tabla, const QString& codigo, const QString& nombre, int n, int desde = 1) {
        // The number is padded to two digits so that names and codes sort alike: N02 comes before
        // N10, whereas N2 would come after it. This holds up to 99.
        for (int i = desde; i < desde + n; ++i)
            db.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(tabla, codigo, nombre),
                       {Variant(int32_t(i)), Variant(QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')))});
    }
    // Null if no picker opened. If one was already open, that one comes back and the arguments
    // count for nothing, so call Descargar before asking for another kind.
    opsTouch* abrir(int16_t t, int x = 100, int y = 50) {
        opsTouch::Activar(&dueno, t, x, y);
        opsTouch* p = opsTouch::Actual();
        if (p) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        }
        return p;
    }
    // The names on the rows that show.
    static QStringList nombres(opsTouch* p) {
        QStringList l;
        // Rows count from 1. Hidden ones are skipped, so the length of the result is the number of
        // records on view.
        for (int i = 1; i <= opsTouch::kFilas; ++i)
            if (p->Marco(i)->isVisible()) l << p->lbTexto(i)->text();
        return l;
    }
    // Both ends are included: serie(2, 10) gives the nine names N02 to N10.
    static QStringList serie(int desde, int hasta) {
        QStringList l;
        for (int i = desde; i <= hasta; ++i)
            l << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        return l;
    }
    // A press in the middle of a flat button's face.
    static void pulsar(QFrame* marco) {
        QTest::mouseClick(marco, Qt::LeftButton, {}, marco->rect().center());
    }

    Dueno dueno;
};

TEST_F(OpsTouchTest, TwelveRecordsScrollOneRowPerPress) {
    filas("CLIENTE", "CODCLI", "NOMCLI", 12);
    opsTouch* p = abrir(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(nombres(p), serie(1, 9));
    EXPECT_FALSE(p->frArr()->isVisible());
    EXPECT_TRUE(p->frAba()->isVisible());
    pulsar(p->frAba());
    EXPECT_EQ(nombres(p), serie(2, 10));
    EXPECT_TRUE(p->frArr()->isVisible());
    EXPECT_TRUE(p->frAba()->isVisible());
    saveScreenshot(p, "opstouch_clientes_pagina2");
    // Twelve records with nine on view leave three steps down. One was taken above and these two
    // bring the first row to N04 and the last to N12, where the down arrow has to go.
    pulsar(p->frAba());
    pulsar(p->frAba());
    EXPECT_EQ(nombres(p), serie(4, 12));
    EXPECT_FALSE(p->frAba()->isVisible());
    pulsar(p->frArr());
    EXPECT_EQ(nombres(p), serie(3, 11));
    // the rows are the button's, one press each: the owner was never called
    EXPECT_TRUE(dueno.tomados.isEmpty());
}

TEST_F(OpsTouchTest, AShortListHidesTheRestAndAnEmptyOneLeavesOnlyTheBackground) {
    filas("PROVEE", "CODPRV", "NOMPRV", 3);
    opsTouch* p = abrir(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(nombres(p), serie(1, 3));
    EXPECT_FALSE(p->frArr()->isVisible());
    EXPECT_FALSE(p->frAba()->isVisible());
    EXPECT_TRUE(p->frTou()->isVisible());
    // Needed before the next kind is opened, since Activar does nothing while a picker is up.
    opsTouch::Descargar();
    EXPECT_FALSE(opsTouch::Cargado());

    p = abrir(4); // no transporters
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(nombres(p).isEmpty());
    EXPECT_FALSE(p->frAba()->isVisible());
    // The first row would be at this point if it showed. As it is hidden, the press reaches the
    // window behind.
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(20, 20));
    // One call with an empty text, which is not the same as no call.
    EXPECT_EQ(dueno.tomados, QStringList{QString()});
    // the band is no background
    QTest::mouseClick(p->BandaControl(), Qt::LeftButton, {}, QPoint(4, p->BandaControl()->height() / 2));
    EXPECT_EQ(dueno.tomados.size(), 1);
}

TEST_F(OpsTouchTest, AButtonHandsItsCodeInSixDigitsAndTheCloseButtonUnloads) {
    // The name that sorts first has the higher code, so ACME in the first row shows that the order
    // is by name and not by code.
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (42, 'ACME')");
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (7, 'ZETA')");
    opsTouch* p = abrir(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lbTexto(1)->text(), "ACME");
    pulsar(p->Marco(1));
    pulsar(p->Marco(2));
    // Both presses arrive, so handing over a code leaves the picker open.
    EXPECT_EQ(dueno.tomados, (QStringList{"000042", "000007"}));
    QPointer<opsTouch> viejo = p;
    pulsar(p->frTou());
    // The picker counts as unloaded at once, though the object lives on until the deferred
    // deletion is run; the QPointer turns null only then.
    EXPECT_FALSE(opsTouch::Cargado());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viejo.isNull());
}

TEST_F(OpsTouchTest, TheFacesTakeTheKindsColour) {
    const struct {
        int16_t tipo;
        QColor color;
    } casos[] = {{1, QColor(128, 128, 255)}, {3, QColor(192, 255, 192)}, {10, QColor(0, 255, 255)}};
    for (const auto& c : casos) {
        opsTouch* p = abrir(c.tipo);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ColorVB::toQColor(p->shBoton(1)->BackColor()), c.color) << c.tipo;
        opsTouch::Descargar();
    }
    // Kinds 11 and 0 have no colour of their own and give back the one passed in.
    EXPECT_EQ(opsTouch::ColorDeTipo(11, 0x123456), 0x123456u);
    EXPECT_EQ(opsTouch::ColorDeTipo(0, 0x123456), 0x123456u);
}

TEST_F(OpsTouchTest, ItFillsTheScreenFromItsPointWithTheBandAtTheRight) {
    EXPECT_EQ(opsTouch::AnchoBanda(800), 64);
    EXPECT_EQ(opsTouch::AnchoBanda(1024), 128);
    filas("CLIENTE", "CODCLI", "NOMCLI", 12);
    opsTouch* p = abrir(1, 100, 50);
    ASSERT_NE(p, nullptr);
    const QRect pantalla = p->screen()->geometry();
    EXPECT_EQ(p->geometry(), QRect(100, 50, pantalla.width() - 100, pantalla.height() - 50));
    QFrame* banda = p->BandaControl();
    EXPECT_EQ(banda->width(), opsTouch::AnchoBanda(pantalla.width()));
    // In a QRect, right() and bottom() are the last pixel inside, hence the - 1 here and the + 1
    // in the checks below.
    EXPECT_EQ(banda->geometry().right(), p->width() - 1);
    EXPECT_EQ(banda->height(), p->height());
    // up at the top, close at the bottom, down one gap above it
    EXPECT_EQ(p->frArr()->y(), 0);
    EXPECT_EQ(p->frTou()->geometry().bottom(), banda->height() - 1);
    EXPECT_EQ(p->frAba()->geometry().bottom() + 1, p->frTou()->y() - p->frAba()->height());
    // nine rows one under the other, the last down to the bottom, black round each face
    const int w = p->width() - banda->width();
    for (int i = 1; i <= opsTouch::kFilas; ++i) {
        EXPECT_EQ(p->Marco(i)->x(), 0);
        EXPECT_EQ(p->Marco(i)->width(), w);
        // Four pixels of black lie round the face and the height is divided in whole numbers. With
        // a picker 1035 high, (1035 - 4) / 9 is 114 and the face 110; nine such steps and the 4
        // make 1030, so the last frame has to take up the 5 left over.
        EXPECT_EQ(p->shBoton(i)->geometry(), QRect(4, 4, w - 8, (p->height() - 4) / 9 - 4)) << i;
        if (i > 1) {
            EXPECT_EQ(p->Marco(i)->y(), p->Marco(i - 1)->geometry().bottom() + 1);
        }
    }
    EXPECT_EQ(p->Marco(9)->geometry().bottom(), p->height() - 1);
}

TEST_F(OpsTouchTest, ActivarWhileOpenChangesNothing) {
    filas("CLIENTE", "CODCLI", "NOMCLI", 2);
    opsTouch* p = abrir(1, 100, 50);
    ASSERT_NE(p, nullptr);
    Dueno otro;
    // Owner, kind and place all differ from the first call, so any of them that got through would
    // show in the checks.
    opsTouch::Activar(&otro, 3, 10, 10);
    EXPECT_EQ(opsTouch::Actual(), p);
    EXPECT_EQ(p->Tipo(), 1);
    EXPECT_EQ(p->Amo(), &dueno);
    EXPECT_EQ(p->pos(), QPoint(100, 50));
}

TEST_F(OpsTouchTest, TheOwnerClosesAndReopensItFromInsideItsOwnClick) {
    filas("CLIENTE", "CODCLI", "NOMCLI", 3);
    filas("PRODUC", "CODPRD", "NOMPRD", 2);
    // This runs while the picker is still handling the press, so the old window must outlive the
    // call that unloads it.
    dueno.reaccion = [this](const QString&) {
        opsTouch::Descargar();
        opsTouch::Activar(&dueno, 3, 100, 50);
    };
    opsTouch* p = abrir(1);
    ASSERT_NE(p, nullptr);
    QPointer<opsTouch> viejo = p;
    pulsar(p->Marco(2));
    EXPECT_EQ(dueno.tomados, QStringList{"000002"});
    opsTouch* nuevo = opsTouch::Actual();
    ASSERT_NE(nuevo, nullptr);
    // The old window is not yet deleted, so its address cannot have been given to the new one and
    // comparing the pointers is sound.
    EXPECT_NE(nuevo, p);
    EXPECT_EQ(nuevo->Tipo(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viejo.isNull());
    // and from the background too
    viejo = nuevo;
    // Kind 3 has only two records, so the bottom of the window is background. The owner reacts to
    // the empty text as it did to the code, which makes two calls in all.
    QTest::mouseClick(nuevo, Qt::LeftButton, {}, QPoint(10, nuevo->height() - 10));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viejo.isNull());
    EXPECT_TRUE(opsTouch::Cargado());
    EXPECT_EQ(dueno.tomados.size(), 2);
}

TEST_F(OpsTouchTest, TheOwnerGoingAwayClosesIt) {
    auto* otro = new Dueno;
    otro->show();
    opsTouch::Activar(otro, 1, 0, 0);
    ASSERT_TRUE(opsTouch::Cargado());
    delete otro;
    // Checked with no events run in between: the picker must stop counting as open as soon as its
    // owner is destroyed, not at a later deletion.
    EXPECT_FALSE(opsTouch::Cargado());
}

} // namespace

#include "opstouch_test.moc"
