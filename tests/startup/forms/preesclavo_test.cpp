/*
 * Drives the form in which a service station chooses the main computer and its shared folder.
 * Comprobar reads Servicio.INI, shows the form and returns true to go on or false to end the
 * program. While the form is open a timer runs the check silently and closes the form once the
 * choice holds, whereas the Continua button runs the same check and explains a failure. Time is
 * advanced by hand through a virtual clock and messages are recorded, so nothing waits for real
 * seconds or a person.
 */
#include "compat/trebuc/codec1252.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/estacionservicio.h"
#include "startup/forms/preesclavo.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/wnetres.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "ui/toolkit/modalbox.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A network of fixed computers and folders.
class RedFija : public WNetRes {
public:
    QMap<QString, QStringList> equipos;
    QStringList ListaEquipos() override { return equipos.keys(); }
    // Ignores case, so that typing almacen finds the folders of ALMACEN. An unknown or half-typed
    // name gives an empty list.
    QStringList ListaCarpetas(const QString& equipo) override {
        for (auto it = equipos.begin(); it != equipos.end(); ++it)
            if (it.key().compare(equipo, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }
};

class PreEsclavoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        EstacionServicio::setHost(QString());
        setCarpetaRemota(QString());
        setVersionServicioParaPruebas(1);
        // With the clock installed the tests step the form's timer by hand, and can stop one
        // millisecond short of a check.
        reloj.install();
        // The folders are real ones, because a choice is accepted only if its folder is there.
        for (const char* d : {"caja1/datos", "caja1/copia", "almacen/bascula"})
            QDir(dir.path()).mkpath(QLatin1String(d));
        datos = dir.file(QStringLiteral("caja1/datos"));
        copia = dir.file(QStringLiteral("caja1/copia"));
        red.equipos[QStringLiteral("CAJA1")] = {datos, copia};
        red.equipos[QStringLiteral("ALMACEN")] = {dir.file(QStringLiteral("almacen/bascula"))};
    }
    void TearDown() override {
        setVersionServicioParaPruebas(-1);
        EstacionServicio::setHost(QString());
        setCarpetaRemota(QString());
        // The hook set by the start test captures the fixture and must not outlive it.
        Arranque::pasos().comprobarEstacion = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void estacion(const QString& host, const QString& remoto) {
        // Same layout and code page as the program's own file, so a stored choice can be prepared
        // without calling GrabarServicio.
        dir.write("Servicio.INI", trebuc::Cp1252::encode("Host= " + host + "\r\nRemoto= " + remoto));
    }
    QString fichero() const { return trebuc::Cp1252::decode(dir.read(QStringLiteral("Servicio.INI"))); }

    // Runs Comprobar with mientras on the shown form; its answer, and whether the form was still
    // open after mientras (then closed as the system's close command would).
    bool comprobar(const std::function<void(PreEsclavo*)>& mientras, bool* seguiaAbierta = nullptr) {
        bool r = false;
        // Comprobar blocks while the form is up, so the second function plays the user and moves
        // the clock.
        const bool abierta = ModalBox().run([&] { r = PreEsclavo::Comprobar(&red); },
                                            [&](QWidget* w) {
                                                auto* f = qobject_cast<PreEsclavo*>(w);
                                                // On a failure only this inner function ends; the
                                                // form is then closed from outside and Comprobar
                                                // still returns.
                                                ASSERT_NE(f, nullptr);
                                                mientras(f);
                                            });
        if (seguiaAbierta) *seguiaAbierta = abierta;
        return r;
    }

    TempFolder dir;
    VirtualClock reloj;
    RecordingMessages mensajes;
    RedFija red;
    QString datos, copia;
};

// The entries in list order, leaving out what is typed in the edit field.
QStringList elementos(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

TEST_F(PreEsclavoTest, AStoredChoiceThatStillHoldsClosesAtTheFirstCheck) {
    estacion(QStringLiteral("CAJA1"), datos);
    bool abierta = true;
    const bool sigue = comprobar(
        [&](PreEsclavo* f) {
            // The computers come in the key order of the map, not in the order SetUp added them.
            EXPECT_EQ(elementos(f->lstEquipos), QStringList({"ALMACEN", "CAJA1"}));
            EXPECT_EQ(f->lstEquipos->currentText(), QStringLiteral("CAJA1"));
            EXPECT_EQ(elementos(f->lstCarpetas), QStringList({datos, copia}));
            EXPECT_EQ(f->lstCarpetas->currentText(), datos);
            // One millisecond before the interval ends the form must still be there, and with the
            // next one the first check runs and closes it.
            reloj.advance(PreEsclavo::kIntervaloTim - 1);
            EXPECT_TRUE(f->isVisible());
            reloj.advance(1);
            EXPECT_FALSE(f->isVisible());
        },
        &abierta);
    EXPECT_TRUE(sigue);
    EXPECT_FALSE(abierta);
    // A check that succeeds says nothing either.
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(EstacionServicio::Host(), QStringLiteral("CAJA1"));
    EXPECT_EQ(CarpetaRemota(), datos);
}

TEST_F(PreEsclavoTest, AFailingChoiceIsCheckedQuietlyAndExplainedOnContinue) {
    // no station file: the form opens empty and waits
    const bool sigue = comprobar([&](PreEsclavo* f) {
        EXPECT_TRUE(f->lstEquipos->currentText().isEmpty());
        EXPECT_TRUE(f->lstCarpetas->currentText().isEmpty());
        // Long enough for three checks. All of them fail on the empty choice, and the form has to
        // stay open without a message.
        reloj.advance(3 * PreEsclavo::kIntervaloTim);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(mensajes.count(), 0) << "the timer's checks say nothing";
        // every check rewrote the station file
        EXPECT_EQ(fichero(), QStringLiteral("Host= \r\nRemoto= "));

        f->lstEquipos->setEditText(QStringLiteral("PC9"));
        // The button runs the check aloud. PC9 is unknown and the folder still empty, so both
        // complaints arrive in one message.
        QTest::mouseClick(f->Continua, Qt::LeftButton);
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto,
                  QStringLiteral("No se encuentra el PC en la Red\nNo se encuentra el directorio de Red"));
        EXPECT_EQ(mensajes.last().botones.toLong(), 16);
        EXPECT_TRUE(mensajes.last().titulo.isEmpty());
        EXPECT_TRUE(f->isVisible());

        // choosing the computer lists its folders
        f->lstEquipos->setCurrentIndex(f->lstEquipos->findText(QStringLiteral("CAJA1")));
        // Changing the index from code does not emit activated, which Qt keeps for a choice by the
        // user. The test emits it so that the form fills the folder list.
        Q_EMIT f->lstEquipos->activated(f->lstEquipos->currentIndex());
        EXPECT_EQ(elementos(f->lstCarpetas), QStringList({datos, copia}));
        // Entry 1 is copia, the second folder of CAJA1.
        f->lstCarpetas->setCurrentIndex(1);
        QTest::mouseClick(f->Continua, Qt::LeftButton);
        // Still the one message from before: the successful click added none.
        EXPECT_EQ(mensajes.count(), 1);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(sigue);
    EXPECT_EQ(fichero(), QStringLiteral("Host= CAJA1\r\nRemoto= ") + copia);
}

// The stored choice would pass at 3000 ms. The edits at 2000 ms start the wait again, so the check
// is due at 5000: at 4000 the form is still open and at 5000 it closes.
TEST_F(PreEsclavoTest, TypingAComputerListsItsFoldersAndEveryChangeWaitsAnewForTheCheck) {
    estacion(QStringLiteral("CAJA1"), datos);
    comprobar([&](PreEsclavo* f) {
        reloj.advance(2000);
        // another computer: its folders, and the folder text starts empty
        f->lstEquipos->lineEdit()->selectAll();
        QTest::keyClicks(f->lstEquipos->lineEdit(), QStringLiteral("almacen"));
        EXPECT_EQ(elementos(f->lstCarpetas), QStringList({dir.file(QStringLiteral("almacen/bascula"))}));
        // A folder of the former computer must not remain beside the new one, so the text is
        // emptied and has to be chosen again.
        EXPECT_TRUE(f->lstCarpetas->currentText().isEmpty());
        f->lstCarpetas->setEditText(dir.file(QStringLiteral("almacen/bascula")));
        reloj.advance(2000);
        EXPECT_TRUE(f->isVisible()) << "the check came before its 3 seconds";
        reloj.advance(1000);
        EXPECT_FALSE(f->isVisible());
    });
    // The name is stored as it was typed, not in the network's spelling ALMACEN.
    EXPECT_EQ(EstacionServicio::Host(), QStringLiteral("almacen"));
}

TEST_F(PreEsclavoTest, CancelEndsTheProgramWritingNothing) {
    // The clock is not advanced before the click, so no timer check has written the file yet, and
    // cancelling must not write it either.
    const bool sigue = comprobar([&](PreEsclavo* f) { QTest::mouseClick(f->Cancela, Qt::LeftButton); });
    EXPECT_FALSE(sigue);
    EXPECT_FALSE(dir.exists(QStringLiteral("Servicio.INI")));
}

TEST_F(PreEsclavoTest, TheOrdinaryEditionShowsNothingAndLeavesTheStationFileAlone) {
    setVersionServicioParaPruebas(0);
    estacion(QStringLiteral("CAJA1"), datos);
    const QByteArray antes = dir.read(QStringLiteral("Servicio.INI"));
    // a form shown by mistake would wait; close it so the test fails instead of hanging
    bool mostrada = false;
    // As the context of the shot, this object cancels it when the test ends. Otherwise the
    // function could run later and write to a local variable that is gone.
    QObject contexto;
    QTimer::singleShot(2000, &contexto, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            mostrada = true;
            w->close();
        }
    });
    // The ordinary edition has no station to check, so the answer is to go on at once, without
    // reading the stored host.
    EXPECT_TRUE(PreEsclavo::Comprobar(&red));
    EXPECT_FALSE(mostrada);
    EXPECT_TRUE(EstacionServicio::Host().isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("Servicio.INI")), antes);
}

TEST_F(PreEsclavoTest, TextsVersionAndLayout) {
    estacion(QStringLiteral("CAJA1"), datos);
    comprobar([&](PreEsclavo* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Versión de servicio"));
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Versión de servicio"));
        EXPECT_EQ(f->Label4->text(), QStringLiteral("Nombre del equipo del Programa Principal:"));
        EXPECT_EQ(f->Label5->text(), QStringLiteral("Ubicación de la Aplicación (recurso compartido)"));
        EXPECT_EQ(f->Continua->text(), QStringLiteral("&Continuar"));
        EXPECT_EQ(f->lbOli->text(), QStringLiteral("Mirvex ver. "));
        EXPECT_EQ(f->lbVer->text(), QStringLiteral("4.04A"));
        // The label with the number starts exactly where the product label ends, so the two read
        // as one line; the blank at the end of the first keeps them apart.
        EXPECT_EQ(f->lbVer->x(), f->lbOli->x() + f->lbOli->width());
        // buttons in the bottom right corner, 32 pixels apart and from the edges
        EXPECT_EQ(f->Cancela->x() + f->Cancela->width() + 32, f->width());
        EXPECT_EQ(f->Cancela->y() + f->Cancela->height() + 32, f->height());
        EXPECT_EQ(f->Continua->x() + f->Continua->width() + 32, f->Cancela->x());
        EXPECT_EQ(f->frlistas->x() + f->frlistas->width() + 32, f->width());
        // The backdrop leaves a border of 4 pixels on all four sides.
        EXPECT_EQ(f->tapiz->geometry(), f->rect().adjusted(4, 4, -4, -4));
        saveScreenshot(f, QStringLiteral("PreEsclavo"));
        // Ends the dialog by its own button, so the run does not have to close it.
        QTest::mouseClick(f->Cancela, Qt::LeftButton);
    });
}

TEST_F(PreEsclavoTest, AtStartTheDatabaseComesFromTheChosenFolder) {
    dir.write("Mirvex.INI", QByteArray("[GENERAL]\r\nBaseDatos= C:\\Mirvex\\Pesajes.MDB\r\n"));
    estacion(QStringLiteral("CAJA1"), datos);
    // Here the form itself stands behind the start hook, so its answer decides whether
    // SecuenciaInicio goes on.
    Arranque::pasos().comprobarEstacion = [this] { return PreEsclavo::Comprobar(&red); };
    bool ok = false;
    ModalBox().run([&] { ok = Arranque::SecuenciaInicio(); },
                   [&](QWidget*) { reloj.advance(PreEsclavo::kIntervaloTim); });
    EXPECT_TRUE(ok);
    // The file name is cut from the configured Windows path and appended to the station's folder.
    EXPECT_EQ(General().BaseDatos, datos + QStringLiteral("/Pesajes.MDB"));
}

} // namespace
