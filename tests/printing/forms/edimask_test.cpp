#include "printing/forms/edimask.h"
#include "printing/forms/edunalin.h"
#include "startup/catalogotextos.h"
#include "support/recordingmessages.h"
#include "ui/toolkit/modalbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EdiMaskTest : public ::testing::Test {
protected:
    void SetUp() override { Literal::CargarTextosBase(); }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void Abrir(const QString& nom, const QByteArray& txt) {
        f.Cargar(nom, txt);
        f.setGeometry(0, 0, 1400, 900);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }

    // Presses on a label at agarre and lets go with the label's corner at esquina of destino.
    void Arrastrar(QWidget* label, QPoint agarre, QWidget* destino, QPoint esquina) {
        QTest::mousePress(label, Qt::LeftButton, {}, agarre);
        const QPoint soltar = label->mapFromGlobal(destino->mapToGlobal(esquina + agarre));
        QTest::mouseMove(label, soltar);
        QTest::mouseRelease(label, Qt::LeftButton, {}, soltar);
    }

    QPoint EnPapel(int columna, int posicion) const {
        return {(columna - 1) * f.Modelo().AnchoCelda(), posicion * f.Modelo().AltoDecima()};
    }

    EdiMask f;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(EdiMaskTest, AFieldDroppedOnEmptyPaperMakesALineThere) {
    Abrir(QString(), "A\r\n:LF090");
    f.Carpeta->setCurrentIndex(EdiMask::PaginaDeCampo(7));
    QLabel* l = f.campo.at(7);
    ASSERT_TRUE(l->isVisible());
    Arrastrar(l, {3, 3}, f.papel, EnPapel(12, 40));
    const int linea = f.Modelo().LineaDelCampo(7);
    ASSERT_GE(linea, 0);
    EXPECT_EQ(f.Modelo().Lineas().at(linea).posicion, 40);
    EXPECT_EQ(*f.Modelo().Campo(7), (CampoMascara{7, 12, 20}));
    EXPECT_EQ(l->parentWidget(), f.papel);
    EXPECT_EQ(l->text(), QStringLiteral("---Nombre Cliente---"));
    EXPECT_EQ(l->x(), 11 * f.Modelo().AnchoCelda() - 1);
}

TEST_F(EdiMaskTest, PlacedFieldsMoveAlongTheirLineAndGoHomeFromThePaper) {
    Abrir(QStringLiteral("/x/T.MSK"), "Cliente: $07XXXXX\r\nB");
    QLabel* l = f.campo.at(7);
    ASSERT_EQ(l->parentWidget(), f.papel);
    EXPECT_EQ(l->text(), QStringLiteral("---Nombr"));
    // a few columns along its own label: placed again with its default width
    Arrastrar(l, {2, 2}, f.papel, EnPapel(12, 0));
    EXPECT_EQ(*f.Modelo().Campo(7), (CampoMascara{7, 12, 20}));
    // onto the other line
    Arrastrar(l, {2, 2}, f.papel, EnPapel(40, 10));
    EXPECT_EQ(f.Modelo().LineaDelCampo(7), 1);
    // back to the palette: its line stays
    Arrastrar(l, {2, 2}, f.Carpeta, {30, 60});
    EXPECT_EQ(f.Modelo().LineaDelCampo(7), -1);
    EXPECT_EQ(l->text(), QStringLiteral("---Nombre Cliente---"));
    EXPECT_NE(l->parentWidget(), f.papel);
    EXPECT_EQ(f.Modelo().LineasVivas(), 2);
}

TEST_F(EdiMaskTest, LinesSnapWhenMovedAndDieOnThePalette) {
    Abrir(QString(), "A\r\nB:LF040");
    f.opAjLin->setChecked(true);
    Arrastrar(f.ctlin.at(1), {50, 1}, f.papel, EnPapel(1, 17));
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 20);
    f.opAjUpa->setChecked(true);
    Arrastrar(f.ctlin.at(1), {50, 1}, f.papel, EnPapel(1, 17));
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 17);
    Arrastrar(f.ctlin.at(0), {50, 1}, f.Carpeta, {40, 40});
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
    EXPECT_EQ(f.Modelo().AltoPapel(), 15);
    EXPECT_EQ(f.Modelo().LineasVivas(), 2); // nothing is deleted while dragging
    QTest::mouseRelease(f.Base, Qt::LeftButton, {}, f.papel->mapTo(f.Base, QPoint(30, 15 * decima)));
    EXPECT_EQ(f.Modelo().LineasVivas(), 1);
    EXPECT_EQ(f.Modelo().LineaDelCampo(1), -1);
    EXPECT_NE(f.campo.at(1)->parentWidget(), f.papel);
}

TEST_F(EdiMaskTest, LineTextsAreTypedInTheOneLineInput) {
    Abrir(QString(), "Hola");
    ModalBox caja;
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
    EXPECT_EQ(f.Modelo().Lineas().at(0).texto, QString::fromUtf8("Adiós"));
    EXPECT_EQ(f.ctlin.at(0)->text(), QString::fromUtf8("Adiós"));

    caja.run([&] { f.OtraLin->click(); }, [](QWidget* w) { ModalBox::key(w, Qt::Key_Return); });
    ASSERT_EQ(f.Modelo().LineasVivas(), 2);
    EXPECT_EQ(f.Modelo().Lineas().at(1).posicion, 10);
    EXPECT_EQ(f.Modelo().AltoPapel(), 20);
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
    mensajes.answer(RespuestaMensaje::Cancelar);
    f.Abandon->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(201));
    EXPECT_TRUE(f.isVisible());

    // copies must be 1 to 99
    f.Cops->setText(QString());
    f.Acepto->click();
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(110));
    EXPECT_TRUE(f.isVisible());
    f.SaveAs->click();
    EXPECT_EQ(mensajes.count(), 3);
    EXPECT_TRUE(f.isVisible());

    // save as hands back the new name and writes nothing
    f.Cops->setText(QStringLiteral("2"));
    f.PedirNombre = [](QWidget*, const QString& actual) {
        EXPECT_EQ(actual, QStringLiteral("/x/T.MSK"));
        return QStringLiteral("/y/Nuevo.MSK");
    };
    f.SaveAs->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.Nombre(), QStringLiteral("/y/Nuevo.MSK"));
    EXPECT_EQ(f.Resultado(), "<COPIAS=2>\r\n$01XX Z");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuevo"));
}

TEST_F(EdiMaskTest, AcceptingAMaskThatLostFieldsAsksFirst) {
    Abrir(QStringLiteral("/x/T.MSK"), QByteArray(208, ' ') + "$01\r\n$02");
    mensajes.answer(RespuestaMensaje::Cancelar);
    f.Acepto->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith(Literal::ObtenerTexto(36)));
    EXPECT_TRUE(f.isVisible());
    f.Acepto->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Resultado(), ":LF010\r\n$02"); // the emptied line keeps its place
}

TEST_F(EdiMaskTest, FormatBoxesChangeTheCaptions) {
    Abrir(QString(), "$06XXXXX");
    f.fmtCod->setText(QStringLiteral("0000"));
    EXPECT_EQ(f.campo.at(6)->text(), QString::fromUtf8("CódC"));
    EXPECT_EQ(f.Modelo().Campo(6)->ancho, 8); // a placed field keeps its width
    f.fmtHor->setText(QStringLiteral("hh:nn"));
    EXPECT_EQ(f.campo.at(4)->text(), QStringLiteral("H.Ent"));
    QTest::keyClicks(f.Cops, QStringLiteral("a3"));
    EXPECT_EQ(f.Cops->text(), QStringLiteral("13"));
}
