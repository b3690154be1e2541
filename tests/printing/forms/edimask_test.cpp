/*
 * Drives the mask editor window with simulated mouse and keyboard input, then checks the result
 * both in its model and in the labels on screen. Most tests load a mask text through the fixture,
 * drag fields or lines between palette and paper, and read the positions, columns and mask text
 * back. A mask line takes 10 position units unless an :LF tag gives another height, so many
 * expected numbers are sums of those heights. Modal windows are handled by a callback that runs
 * while they are open, and messages are recorded so that a test can count them or choose the
 * answer.
 */
#include "printing/forms/edimask.h"
#include "printing/forms/edunalin.h"
#include "startup/catalogotextos.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own editor and message recorder. The editor may be loaded several times
// within one test, and messages keep adding up across those loads unless they are cleared.
class EdiMaskTest : public ::testing::Test {
protected:
    void SetUp() override { Literal::CargarTextosBase(); }
    // Objects handed to deleteLater are destroyed here, while the editor and the recorder still
    // exist, because TearDown runs before the fixture's members are destroyed.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The mask is loaded before the window is shown, and the wait matters because the drags
    // convert between widget and screen coordinates. A failed ASSERT leaves only this helper, not
    // the calling test.
    void Abrir(const QString& nom, const QByteArray& txt) {
        f.Cargar(nom, txt);
        f.setGeometry(0, 0, 1400, 900);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }

    // Presses on a label at agarre and lets go with the label's corner at esquina of destino.
    void Arrastrar(QWidget* label, QPoint agarre, QWidget* destino, QPoint esquina) {
        QTest::mousePress(label, Qt::LeftButton, {}, agarre);
        // Adding the grip to the corner cancels the distance between pointer and label corner:
        // gripped at (3, 3), the pointer is released 3 pixels right of and below the wanted
        // corner. The point is in the label's own coordinates and serves both the move and the
        // release.
        const QPoint soltar = label->mapFromGlobal(destino->mapToGlobal(esquina + agarre));
        QTest::mouseMove(label, soltar);
        QTest::mouseRelease(label, Qt::LeftButton, {}, soltar);
    }

    QPoint EnPapel(int columna, int posicion) const {
        // Columns count from 1 and positions from 0, so column 12 starts 11 cells from the left
        // edge while position 40 is exactly 40 units down.
        return {(columna - 1) * f.Modelo().AnchoCelda(), posicion * f.Modelo().AltoDecima()};
    }

    EdiMask f;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(EdiMaskTest, AFieldDroppedOnEmptyPaperMakesALineThere) {
    // The blank second line is no line of its own: its :LF090 only stretches the paper to 100
    // units, so position 40 is empty paper.
    Abrir(QString(), "A\r\n:LF090");
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(7));
    QLabel* l = f.campo.at(7);
    ASSERT_TRUE(l->isVisible());
    Arrastrar(l, {3, 3}, f.papel, EnPapel(12, 40));
    const int linea = f.Modelo().LineaDelCampo(7);
    ASSERT_GE(linea, 0);
    EXPECT_EQ(f.Modelo().Lineas().at(linea).posicion, 40);
    // The three values are code, column and width. The width of 20 is the length of the full
    // caption checked below.
    EXPECT_EQ(*f.Modelo().Campo(7), (CampoMascara{7, 12, 20}));
    EXPECT_EQ(l->parentWidget(), f.papel);
    EXPECT_EQ(l->text(), QStringLiteral("---Nombre Cliente---"));
    // Column 12 begins after 11 cells, and the label sits one pixel to the left of that.
    EXPECT_EQ(l->x(), 11 * f.Modelo().AnchoCelda() - 1);
}

TEST_F(EdiMaskTest, PlacedFieldsMoveAlongTheirLineAndGoHomeFromThePaper) {
    Abrir(QStringLiteral("/x/T.MSK"), "Cliente: $07XXXXX\r\nB");
    QLabel* l = f.campo.at(7);
    ASSERT_EQ(l->parentWidget(), f.papel);
    // The token $07XXXXX is eight characters long, so the field is eight columns wide and its
    // caption is cut to eight.
    EXPECT_EQ(l->text(), QStringLiteral("---Nombr"));
    // a few columns along its own label: placed again with its default width
    Arrastrar(l, {2, 2}, f.papel, EnPapel(12, 0));
    EXPECT_EQ(*f.Modelo().Campo(7), (CampoMascara{7, 12, 20}));
    // onto the other line
    Arrastrar(l, {2, 2}, f.papel, EnPapel(40, 10));
    // The second line starts at 10, after the default height of the first, so this drop changes
    // the field's line as well as its column.
    EXPECT_EQ(f.Modelo().LineaDelCampo(7), 1);
    // back to the palette: its line stays
    Arrastrar(l, {2, 2}, f.Carpeta, {30, 60});
    EXPECT_EQ(f.Modelo().LineaDelCampo(7), -1);
    EXPECT_EQ(l->text(), QStringLiteral("---Nombre Cliente---"));
    EXPECT_NE(l->parentWidget(), f.papel);
    // Taking away a field never removes its line, even though the first one now holds just its
    // fixed text.
    EXPECT_EQ(f.Modelo().LineasVivas(), 2);
}

TEST_F(EdiMaskTest, LinesSnapWhenMovedAndDieOnThePalette) {
    Abrir(QString(), "A\r\nB:LF040");
    f.opAjLin->setChecked(true);
    Arrastrar(f.ctlin.at(1), {50, 1}, f.papel, EnPapel(1, 17));
    // With this option the drop at 17 settles on 20. The same drop with the other option, below,
    // stays at 17.
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 20);
    f.opAjUpa->setChecked(true);
    Arrastrar(f.ctlin.at(1), {50, 1}, f.papel, EnPapel(1, 17));
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 17);
    Arrastrar(f.ctlin.at(0), {50, 1}, f.Carpeta, {40, 40});
    // A deleted line is only marked, and its label hidden. The entry keeps its place in both
    // lists, so the indexes of the other lines stay valid.
    EXPECT_TRUE(f.Modelo().Lineas().at(0).borrada);
    EXPECT_FALSE(f.ctlin.at(0)->isVisible());
}

TEST_F(EdiMaskTest, DraggingThePaperEdgeAboveTheLastLineDeletesItOnRelease) {
    Abrir(QString(), "A\r\nB $01");
    const int decima = f.Modelo().AltoDecima();
    const QPoint borde(30, f.papel->height());
    QTest::mouseMove(f.Base, f.papel->mapTo(f.Base, borde));
    QTest::mousePress(f.Base, Qt::LeftButton, {}, f.papel->mapTo(f.Base, borde));
    QTest::mouseMove(f.Base, f.papel->mapTo(f.Base, QPoint(30, 15 * decima)));
    // The paper is 20 units tall and B takes 10 to 20. At 15 the edge cuts through B, which
    // condemns it once the button is released.
    EXPECT_EQ(f.Modelo().AltoPapel(), 15);
    EXPECT_EQ(f.Modelo().LineasVivas(), 2); // nothing is deleted while dragging
    QTest::mouseRelease(f.Base, Qt::LeftButton, {}, f.papel->mapTo(f.Base, QPoint(30, 15 * decima)));
    EXPECT_EQ(f.Modelo().LineasVivas(), 1);
    // The field goes back to the palette along with the line that held it, so it can be placed
    // again.
    EXPECT_EQ(f.Modelo().LineaDelCampo(1), -1);
    EXPECT_NE(f.campo.at(1)->parentWidget(), f.papel);
}

TEST_F(EdiMaskTest, LineTextsAreTypedInTheOneLineInput) {
    Abrir(QString(), "Hola");
    ModalBox caja;
    // The first callback opens the modal input and does not return until it closes. The second
    // works on the open input and has to end it, here with Return.
    caja.run(
        [&] {
            QTest::mouseDClick(f.ctlin.at(0), Qt::LeftButton, {}, {5, 2});
        },
        [](QWidget* w) {
            auto* e = qobject_cast<EdUnaLin*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->lbl->text(), QString::fromUtf8("Edición de línea"));
            EXPECT_EQ(e->Entrada->text(), QStringLiteral("Hola"));
            e->Entrada->setText(QStringLiteral("Adiós"));
            ModalBox::key(w, Qt::Key_Return);
        });
    // The accepted text must reach both the model, which composes the mask, and the label that
    // shows it.
    EXPECT_EQ(f.Modelo().Lineas().at(0).texto, QString::fromUtf8("Adiós"));
    EXPECT_EQ(f.ctlin.at(0)->text(), QString::fromUtf8("Adiós"));

    // Return without typing still adds a line. It starts at 10, where the paper ended, and the
    // paper grows by one line height to 20.
    caja.run([&] { f.OtraLin->click(); }, [](QWidget* w) { ModalBox::key(w, Qt::Key_Return); });
    ASSERT_EQ(f.Modelo().LineasVivas(), 2);
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 10);
    EXPECT_EQ(f.Modelo().AltoPapel(), 20);
}

// Line texts are drawn in the ruler's cells, a new line's as well as a loaded one's: a colon in
// column 8 stands under the ruler's column 8, and a field dropped in column 9 starts after it.
TEST_F(EdiMaskTest, LinesAreDrawnFixedPitchInTheRulersCells) {
    Abrir(QString(), "Cliente:");
    ModalBox caja;
    caja.run([&] { f.OtraLin->click(); },
             [](QWidget* w) {
                 auto* e = qobject_cast<EdUnaLin*>(w);
                 ASSERT_NE(e, nullptr);
                 // The input uses a fixed pitch too, so text is typed with the same even columns
                 // it will have on the paper.
                 EXPECT_TRUE(QFontInfo(e->Entrada->font()).fixedPitch());
                 e->Entrada->setText(QStringLiteral("Matricula:"));
                 ModalBox::key(w, Qt::Key_Return);
             });
    ASSERT_EQ(f.ctlin.size(), 2);
    const int celda = f.Modelo().AnchoCelda();
    for (QLabel* l : {f.ctlin.at(0), f.ctlin.at(1)}) {
        SCOPED_TRACE(l->text().toStdString());
        const QFontInfo i(l->font());
        EXPECT_TRUE(i.fixedPitch()) << i.family().toStdString();
        // eighty characters end at the ruler's column 80
        const QFontMetricsF fm(l->font());
        // The text must be as wide as its number of characters times one cell, with half a pixel
        // allowed over the whole string.
        EXPECT_NEAR(fm.horizontalAdvance(l->text()), l->text().size() * celda, 0.5);
        // Narrow and wide characters are both tried, since a proportional font could match for one
        // of them. Over 80 characters, half a pixel allows an error of about 0.006 pixels per
        // character.
        for (const char* relleno : {":", "W", "i"})
            EXPECT_NEAR(fm.horizontalAdvance(QString(80, QLatin1Char(*relleno))), 80 * celda, 0.5) << relleno;
    }
}

TEST_F(EdiMaskTest, Leaving) {
    // an unchanged new mask closes at once
    Abrir(QString(), QByteArray());
    f.Abandon->click();
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Aceptado());

    // a text that would be written otherwise asks first; Cancel stays
    Abrir(QStringLiteral("/x/T.MSK"), "$01XX Z\r\n\r\n");
    // Loading drops the trailing empty lines, so the text to be written already differs from the
    // text given, and leaving asks even though nothing was edited.
    mensajes.answer(RespuestaMensaje::Cancelar);
    f.Abandon->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(201));
    EXPECT_TRUE(f.isVisible());

    // copies must be 1 to 99
    f.Cops->setText(QString());
    // An empty copies box stops both Accept and Save as with the same message, so the count goes
    // from one to three while the window stays open.
    f.Acepto->click();
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(110));
    EXPECT_TRUE(f.isVisible());
    f.SaveAs->click();
    EXPECT_EQ(mensajes.count(), 3);
    EXPECT_TRUE(f.isVisible());

    // save as hands back the new name and writes nothing
    f.Cops->setText(QStringLiteral("2"));
    // Replacing this hook stands in for the file dialog. It receives the current full name, and
    // the name it returns becomes the mask's name.
    f.PedirNombre = [](QWidget*, const QString& actual) {
        EXPECT_EQ(actual, QStringLiteral("/x/T.MSK"));
        return QStringLiteral("/y/Nuevo.MSK");
    };
    f.SaveAs->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.Nombre(), QStringLiteral("/y/Nuevo.MSK"));
    // Two copies add the tag at the top, and the two trailing line ends of the loaded text are
    // gone.
    EXPECT_EQ(f.Resultado(), "<COPIAS=2>\r\n$01XX Z");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuevo"));
}

TEST_F(EdiMaskTest, AcceptingAMaskThatLostFieldsAsksFirst) {
    // The 208 spaces put $01 in column 209, past the last column where a field may start, so it is
    // lost on loading.
    Abrir(QStringLiteral("/x/T.MSK"), QByteArray(208, ' ') + "$01\r\n$02");
    mensajes.answer(RespuestaMensaje::Cancelar);
    f.Acepto->click();
    ASSERT_EQ(mensajes.count(), 1);
    // Only the start is compared, as the message goes on after the fixed text.
    EXPECT_TRUE(mensajes.last().texto.startsWith(Literal::ObtenerTexto(36)));
    EXPECT_TRUE(f.isVisible());
    // The Cancel set above was used up by the first message, so this second try goes through.
    f.Acepto->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Resultado(), ":LF010\r\n$02"); // the emptied line keeps its place
}

TEST_F(EdiMaskTest, FormatBoxesChangeTheCaptions) {
    Abrir(QString(), "$06XXXXX");
    f.fmtCod->setText(QStringLiteral("0000"));
    // The caption is cut to the length of the format: four digits leave four characters, and hh:nn
    // below leaves five.
    EXPECT_EQ(f.campo.at(6)->text(), QString::fromUtf8("CódC"));
    EXPECT_EQ(f.Modelo().Campo(6)->ancho, 8); // a placed field keeps its width
    f.fmtHor->setText(QStringLiteral("hh:nn"));
    EXPECT_EQ(f.campo.at(4)->text(), QStringLiteral("H.Ent"));
    // The box starts with one copy. The letter is refused and the 3 goes after the 1, giving 13.
    QTest::keyClicks(f.Cops, QStringLiteral("a3"));
    EXPECT_EQ(f.Cops->text(), QStringLiteral("13"));
}

TEST_F(EdiMaskTest, TheOutlineFollowsTheDraggedLabel) {
    Abrir(QString(), "A");
    QLabel* l = f.campo.at(0);
    const QPoint agarre(4, 3);
    QTest::mousePress(l, Qt::LeftButton, {}, agarre);
    // The outline appears on the press itself, before any movement.
    ASSERT_TRUE(f.Fantasma->isVisible());
    EXPECT_EQ(f.Fantasma->text(), l->text());
    EXPECT_EQ(f.Fantasma->size(), l->size());
    // The paper is only 10 units tall, so position 30 lies under it in the viewport. The drop
    // still counts, and column 30 is kept.
    const QPoint destino = l->mapFromGlobal(f.papel->mapToGlobal(EnPapel(30, 30) + agarre));
    QTest::mouseMove(l, destino);
    // the label's corner goes where it would be dropped
    EXPECT_EQ(f.Fantasma->mapToGlobal(QPoint(0, 0)), f.papel->mapToGlobal(EnPapel(30, 30)));
    QTest::mouseRelease(l, Qt::LeftButton, {}, destino);
    EXPECT_FALSE(f.Fantasma->isVisible());
    EXPECT_EQ(f.Modelo().Campo(0)->columna, 30);
}

TEST_F(EdiMaskTest, ThePaletteHoldsEachCodeOnItsPageWithoutOverlap) {
    Abrir(QString(), QByteArray());
    // Codes 0 to 93 appear exactly once across the four pages, so a code missing from the palette
    // or put on another page fails here.
    const QList<QList<int>> paginas = {
        {0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 85, 86},
        {6, 7, 8, 9, 10, 11, 12, 13, 21, 23, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 93},
        {43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
         64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84},
        {22, 24, 87, 88, 89, 90, 91, 92}};
    ASSERT_EQ(f.Carpeta->count(), 4);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(f.Carpeta->tabText(p), QStringLiteral("-%1-").arg(p + 1));
        // The page is made current first so that it is laid out before its geometry is read.
        f.Carpeta->setCurrentIndex(p);
        QWidget* pagina = f.Carpeta->widget(p);
        for (int i = 0; i < paginas.at(p).size(); ++i) {
            const int c = paginas.at(p).at(i);
            QLabel* l = f.campo.at(c);
            EXPECT_EQ(l->parentWidget(), pagina) << c;
            EXPECT_EQ(l->text(), f.Modelo().Mnemonico(c)) << c;
            EXPECT_TRUE(pagina->rect().contains(l->geometry())) << c;
            // Comparing only with the labels before it covers each pair on the page once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(l->geometry().intersects(f.campo.at(paginas.at(p).at(j))->geometry()))
                    << c << " " << paginas.at(p).at(j);
        }
    }
}

TEST_F(EdiMaskTest, FieldDropsOffTheLinesAndOnThePalette) {
    Abrir(QString(), "A $01XXXX\r\n:LF050");
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(0));
    QLabel* cero = f.campo.at(0);
    // The starting place is kept to check at the end that the label returns to exactly this spot.
    const QRect casa = cero->geometry();

    // onto a placed field: nothing
    Arrastrar(cero, {2, 2}, f.campo.at(1), {0, 0});
    EXPECT_EQ(f.Modelo().LineaDelCampo(0), -1);
    EXPECT_EQ(f.Modelo().LineasVivas(), 1);

    // on the grey viewport below the paper: a line there, measured from the paper
    const int alto = f.Modelo().AltoPapel();
    const int fuera = f.papel->height() + 6 * f.Modelo().AltoDecima();
    // The drop point must be inside the viewport, or the test would not be trying the grey area at
    // all.
    ASSERT_LT(f.papel->mapTo(f.Base, QPoint(0, fuera)).y(), f.Base->height());
    Arrastrar(cero, {2, 2}, f.papel, {3 * f.Modelo().AnchoCelda(), fuera});
    ASSERT_EQ(f.Modelo().LineaDelCampo(0), 1);
    // The paper is 60 units tall, so 6 units below it is position 66. The paper then ends one line
    // height further down, at 76.
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, alto + 6);
    EXPECT_EQ(f.Modelo().AltoPapel(), alto + 16);

    // beyond the last column a field may start at: the new line stays, the field does not go
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(2));
    // Column 209 is out of sight until the paper is scrolled fully to the right.
    f.ScrH->setValue(f.ScrH->maximum());
    Arrastrar(f.campo.at(2), {2, 2}, f.papel, EnPapel(209, 20));
    EXPECT_EQ(f.Modelo().LineaDelCampo(2), -1);
    // The three are the loaded line, the one made at 66 and the one this drop made at 20, which
    // stays without a field.
    EXPECT_EQ(f.Modelo().LineasVivas(), 3);
    f.ScrH->setValue(0);

    // onto another field's label in the palette: home again, where it started
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(0));
    // Field 0 is dragged from the paper here, after scrolling back so that its label is within
    // reach.
    Arrastrar(cero, {2, 2}, f.campo.at(3), {1, 1});
    EXPECT_EQ(f.Modelo().LineaDelCampo(0), -1);
    EXPECT_EQ(cero->geometry(), casa);
    EXPECT_EQ(cero->text(), f.Modelo().Mnemonico(0));
}

TEST_F(EdiMaskTest, ALineDroppedBelowThePaperEndsIt) {
    Abrir(QString(), "A\r\nB\r\nC:LF080");
    const int decima = f.Modelo().AltoDecima();
    // a line dropped on a placed field of a line goes to that point
    Arrastrar(f.ctlin.at(0), {40, 1}, f.papel, EnPapel(1, 70));
    // The paper stays 100 units tall after this move, which is what the next drop is measured
    // from.
    EXPECT_EQ(f.Modelo().Lineas().at(0).posicion, 70);
    // below the paper: never snapped, and the paper ends one line under it
    Arrastrar(f.ctlin.at(0), {40, 1}, f.papel, {0, f.papel->height() + 3 * decima});
    // The paper was 10 + 10 + 80 = 100 units tall, so 3 units below its edge is 103, kept as it
    // is. One line height more gives the new paper height, 113.
    EXPECT_EQ(f.Modelo().Lineas().at(0).posicion, 103);
    EXPECT_EQ(f.Modelo().AltoPapel(), 113);
    EXPECT_EQ(f.papel->height(), 113 * decima);
    EXPECT_EQ(f.lblalto->text(), QStringLiteral("113"));
}

TEST_F(EdiMaskTest, HoverShowsWhereAFieldIsAndWhatItHolds) {
    Abrir(QString(), "A\r\nB $07XXXX:LF030");
    struct Caso {
        QWidget* sobre;
        QPoint punto;
        QString linea;
        QString descr;
    };
    const QString largo7 = f.Modelo().NombreLargo(7);
    // A blank long name would make the first case pass even if hovering showed no description.
    ASSERT_FALSE(largo7.trimmed().isEmpty());
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(0));
    // The order matters: cases with text alternate with cases expecting none, so a box that kept
    // its earlier text would fail. The line box shows the position of the line, not its index,
    // which is why the second line reads 10.
    const Caso casos[] = {
        {f.campo.at(7), {2, 2}, QStringLiteral("10"), largo7},
        {f.ctlin.at(0), {2, 2}, QStringLiteral("0"), QString()},
        {f.campo.at(0), {2, 2}, QString(), f.Modelo().NombreLargo(0)},
        {f.papel, {2, 30 * f.Modelo().AltoDecima()}, QString(), QString()},
        {f.ctlin.at(1), {2, 2}, QStringLiteral("10"), QString()},
        {f.Base, {5, f.Base->height() - 5}, QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sobre->objectName().toStdString());
        QTest::mouseMove(c.sobre, c.punto);
        EXPECT_EQ(f.lbllin->text(), c.linea);
        EXPECT_EQ(f.lblDescr->text(), c.descr);
    }
}

TEST_F(EdiMaskTest, ThePaperEdgeBeepsAtItsLimits) {
    Abrir(QString(), "A:LF040");
    int pitidos = 0;
    // The beep is replaced by a counter, so each refused position can be counted.
    f.Pitar = [&] { ++pitidos; };
    const int decima = f.Modelo().AltoDecima();
    auto enBase = [&](int y) { return f.papel->mapTo(f.Base, QPoint(30, y)); };
    QTest::mouseMove(f.Base, enBase(f.papel->height() + 2));
    EXPECT_EQ(f.Base->cursor().shape(), Qt::SizeVerCursor);
    // The edge is gripped 2 pixels below the paper, so the sensitive band reaches past the paper
    // itself.
    QTest::mousePress(f.Base, Qt::LeftButton, {}, enBase(f.papel->height() + 2));
    QTest::mouseMove(f.Base, enBase(1201 * decima));
    EXPECT_EQ(pitidos, 1);
    // A refused position leaves the last accepted height. 1201 is over the limit and keeps 40,
    // while 1200 below is still accepted.
    EXPECT_EQ(f.Modelo().AltoPapel(), 40);
    QTest::mouseMove(f.Base, enBase(1200 * decima));
    EXPECT_EQ(f.Modelo().AltoPapel(), 1200);
    EXPECT_EQ(f.lblalto->text(), QStringLiteral("1200"));
    QTest::mouseMove(f.Base, enBase(decima));
    EXPECT_EQ(pitidos, 2);
    // Too small a height is refused like too large a one: it beeps and the paper keeps its 1200.
    EXPECT_EQ(f.Modelo().AltoPapel(), 1200);
    QTest::mouseRelease(f.Base, Qt::LeftButton, {}, enBase(decima));
    // The release is at the refused point, yet the line survives because deletion goes by the
    // accepted height.
    EXPECT_EQ(f.Modelo().LineasVivas(), 1);
    // away from the band the pointer is the normal one again
    QTest::mouseMove(f.papel, f.papel->mapFrom(f.Base, QPoint(f.Base->width() / 2, f.Base->height() / 2)));
    EXPECT_NE(f.Base->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_NE(f.papel->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(EdiMaskTest, ALongPaperScrollsAndTakesDropsAtItsEnd) {
    // far beyond what 16-bit screen coordinates could hold
    QByteArray txt;
    for (int i = 0; i < 20; ++i)
        txt += ":LF999\r\n";
    txt += "FIN";
    Abrir(QString(), txt);
    const int decima = f.Modelo().AltoDecima();
    // Twenty gaps of 999 make 19980, where FIN starts, and its own 10 units give 19990. The limit
    // of 1200 met when dragging the edge does not apply to a loaded mask.
    ASSERT_EQ(f.Modelo().AltoPapel(), 19990);
    EXPECT_EQ(f.papel->height(), 19990 * decima);
    // Scrolling goes on until the end of the paper is halfway up the viewport, which leaves grey
    // space below it for drops.
    EXPECT_EQ(f.ScrV->maximum(), f.papel->height() - f.Base->height() / 2);
    EXPECT_EQ(f.papel->y(), 0);
    f.ScrV->setValue(f.ScrV->maximum());
    EXPECT_EQ(f.papel->y(), f.Base->height() / 2 - f.papel->height());
    // the last line is in sight and a field dropped on it lands there
    QLabel* fin = f.ctlin.at(0);
    ASSERT_TRUE(f.Base->rect().contains(fin->mapTo(f.Base, QPoint(2, 2))));
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(1));
    Arrastrar(f.campo.at(1), {1, 1}, fin, {5 * f.Modelo().AnchoCelda(), 0});
    EXPECT_EQ(f.Modelo().LineaDelCampo(1), 0);
    // Five cells from the left is the start of column 6, as columns count from 1.
    EXPECT_EQ(f.Modelo().Campo(1)->columna, 6);
    // The 19980 units above FIN must be written back as the same twenty gaps, with the dropped
    // field changing only the last line.
    EXPECT_EQ(f.Modelo().TextoMascara(), QByteArray(":LF999\r\n").repeated(20) +
                                             EdiMaskModelo::ComponerLineaMascara(f.Modelo().Lineas().at(0)));
}

TEST_F(EdiMaskTest, CopiesOutsideOneToNinetyNineAreRefused) {
    for (const QString& copias : {QString(), QStringLiteral("0"), QStringLiteral("00")}) {
        SCOPED_TRACE(copias.toStdString());
        Abrir(QStringLiteral("/x/T.MSK"), "A");
        // Loading again does not reset the recorder, so each round has to start from zero for the
        // count below.
        mensajes.clear();
        // The copies are checked before a name is asked for, so reaching this hook is itself a
        // failure.
        f.PedirNombre = [](QWidget*, const QString&) {
            ADD_FAILURE() << "no name is asked for";
            return QString();
        };
        f.Cops->setText(copias);
        f.Acepto->click();
        f.SaveAs->click();
        ASSERT_EQ(mensajes.count(), 2);
        EXPECT_EQ(mensajes.messages().at(0).texto, Literal::ObtenerTexto(110));
        EXPECT_EQ(mensajes.messages().at(1).texto, Literal::ObtenerTexto(110));
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.Aceptado());
    }
    // The upper limit is accepted in the same window that has just refused the other values.
    f.Cops->setText(QStringLiteral("99"));
    f.Acepto->click();
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.Resultado(), "<COPIAS=99>\r\nA");
}

TEST_F(EdiMaskTest, TheRulersAndTheGuideFollowThePaper) {
    Abrir(QString(), "A:LF300");
    const int celda = f.Modelo().AnchoCelda();
    // Sixty position units make 25 millimetres, so one centimetre is 24 units, turned into pixels
    // by the height of a unit.
    const int mm10 = static_cast<int>(std::lround(10 * f.Modelo().AltoDecima() * 60.0 / 25.0));
    auto oscuro = [](const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 128; };
    // The second round scrolls three cells and three units. The expected ticks are worked out from
    // the paper's own corner, so a ruler that did not move with it would fail.
    for (int desplazado : {0, 3}) {
        SCOPED_TRACE(desplazado);
        f.ScrH->setValue(desplazado * celda);
        f.ScrV->setValue(desplazado * f.Modelo().AltoDecima());
        const QImage h = f.ReglaH->grab().toImage();
        const QImage v = f.ReglaV->grab().toImage();
        // every tenth column a tick the ruler's whole height; the fifth one shorter
        const int x10 = f.papel->x() + 40 * celda;
        EXPECT_TRUE(oscuro(h, x10, 1));
        EXPECT_TRUE(oscuro(h, x10, h.height() - 2));
        EXPECT_FALSE(oscuro(h, x10 + 5 * celda, 1));
        EXPECT_TRUE(oscuro(h, x10 + 5 * celda, h.height() - 2));
        // Half a cell past a tick must be blank, or a ruler that was dark all over would pass the
        // checks above.
        EXPECT_FALSE(oscuro(h, x10 + celda / 2, h.height() - 2));
        // every centimetre a tick the ruler's whole width
        const int y1 = f.papel->y() + 2 * mm10;
        EXPECT_TRUE(oscuro(v, 1, y1));
        EXPECT_TRUE(oscuro(v, v.width() - 2, y1));
        EXPECT_FALSE(oscuro(v, 1, y1 + mm10 / 2));
        // Half centimetres have a short tick that starts from the ruler's right side and does not
        // reach the left.
        EXPECT_TRUE(oscuro(v, v.width() - 2, y1 + mm10 / 2));
    }
    // the guide on the right edge of column 35, under the lines
    const QImage p = f.papel->grab().toImage();
    // This row is close to the bottom of the paper, far from the text at the top, so only the
    // guide can colour it.
    const int y = p.height() - 5;
    EXPECT_NE(p.pixel(35 * celda, y), QColor(Qt::white).rgb());
    EXPECT_EQ(p.pixel(34 * celda, y), QColor(Qt::white).rgb());
    EXPECT_EQ(p.pixel(36 * celda, y), QColor(Qt::white).rgb());
}

TEST_F(EdiMaskTest, EditingAMaskFillsTheScreenAboveThePanel) {
    ModalBox caja;
    QString nom = QStringLiteral("/m/ENTRADA.MSK");
    QByteArray txt = "P:$00";
    // Starting from true shows that the false checked later really comes from the abandoned edit.
    bool aceptado = true;
    // abandoned: both as they were
    caja.run([&] { aceptado = EdiMask::EdicionMsk(nom, txt, 100); },
             [](QWidget* w) {
                 auto* e = qobject_cast<EdiMask*>(w);
                 ASSERT_NE(e, nullptr);
                 const QRect pantalla = w->screen()->geometry();
                 // the window's outside, frame and title bar included, fills the screen
                 // above the panel
                 EXPECT_EQ(e->frameGeometry().topLeft(), pantalla.topLeft());
                 EXPECT_EQ(e->frameGeometry().width(), pantalla.width());
                 // In QRect, bottom() is the last row inside the rectangle, so one is added to get
                 // the edge.
                 EXPECT_EQ(e->frameGeometry().bottom() + 1, pantalla.height() - 100);
                 EXPECT_EQ(e->windowTitle(), QStringLiteral("ENTRADA"));
                 // Both the lines and the copies are changed before closing, so unchanged values
                 // afterwards prove that the edits were dropped.
                 e->Modelo().NuevaLinea(20, QStringLiteral("B"));
                 e->Cops->setText(QStringLiteral("2"));
                 e->close();
             });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(txt, "P:$00");
    EXPECT_EQ(mensajes.count(), 0); // closing the window asks nothing

    caja.run([&] { aceptado = EdiMask::EdicionMsk(nom, txt, 100); },
             [](QWidget* w) {
                 auto* e = qobject_cast<EdiMask*>(w);
                 e->Cops->setText(QStringLiteral("2"));
                 e->Acepto->click();
             });
    EXPECT_TRUE(aceptado);
    // On acceptance the caller's text is replaced through the reference, while the name stays the
    // same because Save as was not used.
    EXPECT_EQ(txt, "<COPIAS=2>\r\nP:$00");
    EXPECT_EQ(nom, QStringLiteral("/m/ENTRADA.MSK"));
}

namespace {

// The editor as the manager opens it, the screen above the portal's bar: on either screen every
// field of every palette page, the boxes and the buttons stand whole within reach.
TEST(EdiMaskPantallaTest, EveryFieldOfThePaletteAndEveryButtonWithinReach) {
    if (EnCadaPantalla()) return;
    // This test does not use the fixture, so it has to load the texts itself.
    Literal::CargarTextosBase();
    constexpr int kAltoPanel = 90;
    ModalBox caja;
    QString nom;
    QByteArray txt;
    caja.run([&] { EdiMask::EdicionMsk(nom, txt, kAltoPanel); },
             [&](QWidget* w) {
                 auto* f = qobject_cast<EdiMask*>(w);
                 ASSERT_NE(f, nullptr);
                 const QRect p = f->screen()->geometry();
                 // The strip of 90 pixels at the bottom of the screen belongs to the bar and does
                 // not count as reachable.
                 const QRect zona(p.x(), p.y(), p.width(), p.height() - kAltoPanel);
                 for (int pagina = 0; pagina < f->Carpeta->count(); ++pagina) {
                     f->Carpeta->setCurrentIndex(pagina);
                     // Pending events are handled so that the page change has taken effect before
                     // positions are measured.
                     QCoreApplication::processEvents();
                     QList<QWidget*> campos;
                     for (QLabel* l : f->campo)
                         if (l->parentWidget() == f->Carpeta->widget(pagina)) campos << l;
                     // Without any fields the reach check below would pass having looked at none.
                     ASSERT_FALSE(campos.isEmpty());
                     // The result is compared as text, so a failure prints what is out of reach,
                     // one entry per line.
                     EXPECT_EQ(FueraDeAlcance(f, zona, campos).join(QLatin1Char('\n')).toStdString(), "")
                         << "page " << pagina + 1;
                     saveScreenshot(
                         f,
                         QStringLiteral("edimask_p%1_%2x%3").arg(pagina + 1).arg(p.width()).arg(p.height()));
                 }
                 // Nothing was edited in this new mask, so leaving asks no question and the modal
                 // run can end.
                 f->Abandon->click();
             });
}

} // namespace
