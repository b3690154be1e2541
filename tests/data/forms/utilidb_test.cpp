/*
 * Drives the clean-up dialog with clicks on its buttons and checks, step by step, which parts
 * show, what the texts say and what has happened to the database and its backup copy. The form
 * goes from step 0 to 1 on the first press, through 2 while the clean-up runs, and ends in 3, or
 * returns to 0 when the run is refused or fails. Vista condenses the visible state into one value
 * that can be compared with a constant for each step. The fixture writes the same three weighings
 * before each test, so the surviving numbers tell whether a clean-up took place.
 */
#include "data/cerrojobasedatos.h"
#include "data/forms/utilidb.h"
#include "data/limpieza/pesadasprueba.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Number 2 has no exit date and goes. Number 3 stays, since just one of its weights is zero, and
// its earlier exit puts it before number 1: a finished run leaves 3, 1 and an untouched table
// reads 1, 2, 3.
const QList<Pesada> kPesadas = {
    {1, 1, fecha(2024, 3, 5, 10), 15000.0, 6000.0},
    {2, 1, Variant(), 15000.0, 6000.0},
    {3, 1, fecha(2024, 3, 4, 9), 0.0, 12000.0},
};

// What of the form shows, in its step.
struct Vista {
    bool aviso, conf, proc, ok, proceder;
    // Compares the five flags, so one expectation covers the whole step.
    bool operator==(const Vista&) const = default;
};

// isVisible is false for a child of a hidden window, so this tells the steps apart only while the
// form is shown.
Vista vista(const UtiliDB& f) {
    return {f.frAviso->isVisible(), f.lbConf->isVisible(), f.lbProc->isVisible(), f.frOK->isVisible(),
            f.Proceder->isEnabled()};
}

// Lets a failed comparison print the flags by name instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Vista& v) {
    return o << "aviso " << v.aviso << " conf " << v.conf << " proc " << v.proc << " ok " << v.ok
             << " proceder " << v.proceder;
}

// The values follow the order of Vista's fields. These four stand for steps 0 to 3; the button is
// disabled in the last one alone.
constexpr Vista kInicio{false, false, false, false, true};
constexpr Vista kConfirmando{true, true, false, false, true};
constexpr Vista kProcesando{true, false, true, false, true};
constexpr Vista kHecho{false, false, false, true, false};

} // namespace

class UtiliDBTest : public PesadasPrueba {
protected:
    void SetUp() override {
        PesadasPrueba::SetUp();
        escribir("PESADA", kPesadas);
        f = std::make_unique<UtiliDB>();
        f->show();
        // The clicks and visibility checks need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }
    void TearDown() override {
        // The form goes before the base class takes down what lies beneath it.
        f.reset();
        PesadasPrueba::TearDown();
    }
    void proceder() { QTest::mouseClick(f->Proceder, Qt::LeftButton); }

    std::unique_ptr<UtiliDB> f;
};

TEST_F(UtiliDBTest, TheFirstPressAsksTheSecondRunsAndTheEndTellsWhereTheCopyIs) {
    EXPECT_EQ(f->windowTitle(), "Limpieza y compactado de la Base de Datos");
    EXPECT_EQ(f->PasoActual(), 0);
    EXPECT_EQ(vista(*f), kInicio);

    proceder();
    EXPECT_EQ(f->PasoActual(), 1);
    EXPECT_EQ(vista(*f), kConfirmando);
    EXPECT_EQ(f->Label2->text(), "Se procederá a limpiar y compactar base de datos actual...");
    EXPECT_EQ(f->lbConf->text(), "CONFIRME");
    // The first press just asks; no copy may exist yet.
    EXPECT_FALSE(dir.exists("MvxBak01.mdb"));
    saveScreenshot(f.get(), "UtiliDB-confirme");

    // while it runs
    Vista durante{};
    // Not a step of the form, so it would remain if the observer never saw the copy step. The
    // arrow cursor below serves the same end.
    int16_t pasoDurante = -1;
    Qt::CursorShape puntero = Qt::ArrowCursor;
    // The run is over when the second click returns, so step 2 can be seen only from inside it.
    // The observer takes its picture at the copy step and the checks come afterwards.
    setObservadorLimpieza([&](PasoLimpieza paso, const QString&) {
        if (paso != PasoLimpieza::Copia) return;
        durante = vista(*f);
        pasoDurante = f->PasoActual();
        // Qt returns null when no override cursor is set.
        if (QApplication::overrideCursor()) puntero = QApplication::overrideCursor()->shape();
    });
    proceder();
    EXPECT_EQ(pasoDurante, 2);
    EXPECT_EQ(durante, kProcesando);
    EXPECT_EQ(f->lbProc->text(), "PROCESANDO...");
    EXPECT_EQ(puntero, Qt::WaitCursor);
    // The wait cursor must have been taken off again by the end of the run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(f->PasoActual(), 3);
    EXPECT_EQ(vista(*f), kHecho);
    EXPECT_EQ(f->Label4->text(), "Se ha limpiado y compactado base de datos actual");
    EXPECT_EQ(f->Label5->text(), "Hay una copia de la base original en:");
    EXPECT_EQ(f->lbCopia->text(), dir.file("MvxBak01.mdb"));
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(numeros("PESADA"), (QList<int>{3, 1}));
    saveScreenshot(f.get(), "UtiliDB-hecho");

    // nothing more to do
    f->Proceder->click();
    // The button is disabled by now, so click() does nothing: the step stays and no second copy
    // appears.
    EXPECT_EQ(f->PasoActual(), 3);
    EXPECT_FALSE(dir.exists("MvxBak02.mdb"));
    QTest::mouseClick(f->Cancelo, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(UtiliDBTest, CanceloWhileConfirmingLeavesEverythingUntouched) {
    proceder();
    // Taken after the first press, so the comparison below shows that cancelling does not change a
    // single byte of the file.
    const QByteArray antes = dir.read("MirvexBase.MDB");
    QTest::mouseClick(f->Cancelo, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(dir.exists("MvxBak01.mdb"));
    EXPECT_EQ(dir.read("MirvexBase.MDB"), antes);
    EXPECT_EQ(numeros("PESADA"), (QList<int>{1, 2, 3}));
}

TEST_F(UtiliDBTest, ARefusedOrFailedRunIsToldAndNeverShownAsDone) {
    struct Caso {
        const char* nombre;
        std::function<std::function<void()>()> preparar; // returns what puts things back
        // Expected value of the message's buttons argument; it separates the two refusals from the
        // real failure.
        int32_t botones;
        QString contiene;
        // Whether the message must name the copy. The refusals come before a copy is made; the
        // failed rebuild comes after it.
        bool conCopia;
    };
    const Caso casos[] = {
        {"another station",
         [] {
             // Shared ownership keeps the lock alive after this function returns, until the
             // returned function lets go of it; std::function also needs something that can be
             // copied.
             auto otra = std::make_shared<CerrojoBaseDatos>(base());
             EXPECT_TRUE(otra->compartido());
             return [otra] { otra->liberar(); };
         },
         BotonesMensaje::Exclamacion, "otro puesto", false},
        {"no backup name free",
         [this] {
             // Takes MvxBak01.mdb to MvxBak99.mdb; the number is padded to two digits.
             for (int n = 1; n <= 99; ++n)
                 dir.write(QString("MvxBak%1.mdb").arg(n, 2, 10, QChar('0')), "x");
             return [this] {
                 for (int n = 1; n <= 99; ++n)
                     QFile::remove(dir.file(QString("MvxBak%1.mdb").arg(n, 2, 10, QChar('0'))));
             };
         },
         BotonesMensaje::Exclamacion, "MvxBak99.mdb", false},
        {"a table that cannot be rebuilt",
         [] {
             dao::Database db = abrir();
             // A column outside the expected layout makes the rebuild of PESADA fail.
             AgregarCampo(db.TableDefs()["PESADA"], "EXTRA", -1, dao::dbLong, 0);
             db.Close();
             return [] {
                 dao::Database db = abrir();
                 db.TableDefs()["PESADA"].Fields().Delete("EXTRA");
                 db.Close();
             };
         },
         BotonesMensaje::Stop, "PESADA: (", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.clear();
        const std::function<void()> deshacer = c.preparar();
        // One press asks for confirmation, the next one runs.
        proceder();
        proceder();
        // Undone before the checks, so that they read the table with the obstacle out of the way.
        deshacer();
        ASSERT_EQ(mensajes.count(), 1);
        const QString texto = mensajes.last().texto;
        EXPECT_TRUE(texto.contains(c.contiene)) << texto.toStdString();
        EXPECT_EQ(mensajes.last().botones.toLong(), c.botones);
        EXPECT_EQ(texto.contains(dir.file("MvxBak01.mdb")), c.conCopia) << texto.toStdString();
        // Back at step 0, the same form serves the next case.
        EXPECT_EQ(f->PasoActual(), 0);
        EXPECT_EQ(vista(*f), kInicio);
        EXPECT_EQ(numeros("PESADA"), (QList<int>{1, 2, 3}));
        // The failed rebuild leaves a copy behind; where there is none, remove just returns false.
        QFile::remove(dir.file("MvxBak01.mdb"));
    }
    // once free again it runs to its end
    proceder();
    proceder();
    EXPECT_EQ(f->PasoActual(), 3);
    EXPECT_EQ(numeros("PESADA"), (QList<int>{3, 1}));
}
