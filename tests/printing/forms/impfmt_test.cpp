/*
 * Tests the window that lists the mask files of a folder and edits, creates and deletes them,
 * together with the small box that asks for a new mask's name. Editing reads the chosen file,
 * passes its path and bytes to one of two editors, depending on whether it names a Word document,
 * and writes back what an accepted edit returns under the path it returns. Most tests replace the
 * editors with a recorder that gives a prepared answer, then compare the files on disk and the
 * list. The last ones open the window modally to check its placement and pictures.
 */
#include "printing/forms/impfmt.h"
#include "printing/forms/nvamask.h"
#include "startup/catalogotextos.h"
#include "startup/programa.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "ui/toolkit/modalbox.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The files are written before the window is made, so its first listing finds them. One has a
// lower case extension and is still listed, while the text file is left out.
class ImpFmtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        setCarpetaPrograma(d.path());
        d.write(QStringLiteral("ENTRADA.MSK"), "P:$00\r\nN:$01XXX");
        d.write(QStringLiteral("salida.msk"), "<WORD=/x/salida.docx>");
        d.write(QStringLiteral("notas.txt"), "nada");
        f = std::make_unique<impfmt>();
        f->EditarPlano = [this](QString& Nom, QByteArray& txt) { return Editor(false, Nom, txt); };
        f->EditarWord = [this](QString& Nom, QByteArray& txt) { return Editor(true, Nom, txt); };
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }

    // Stands in for both editors. It records what it was given before answering, so a cancelled
    // edit is logged too, and an accepted one changes the caller's text and, when a new name is
    // set, its path.
    bool Editor(bool word, QString& Nom, QByteArray& txt) {
        llamadas << Llamada{word, Nom, txt};
        if (!respuesta) return false;
        txt = *respuesta;
        if (!nuevoNombre.isEmpty()) Nom = nuevoNombre;
        return true;
    }

    QStringList Lista() const {
        QStringList l;
        for (int i = 0; i < f->ArxMsk->count(); ++i)
            l << f->ArxMsk->item(i)->text();
        return l;
    }

    // Needs exactly one item of that name. The fatal check returns only from this helper, so the
    // test continues with the former selection.
    void Elegir(const QString& nombre) {
        const auto items = f->ArxMsk->findItems(nombre, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << nombre.toStdString();
        f->ArxMsk->setCurrentItem(items.first());
    }

    struct Llamada {
        bool word;
        QString nom;
        QByteArray txt;
    };
    TempFolder d;
    std::unique_ptr<impfmt> f;
    QList<Llamada> llamadas;
    // No value means the editor is cancelled; an empty array would be an accepted, empty mask.
    std::optional<QByteArray> respuesta;
    // Left empty, the edit keeps the file's own name; with a path it plays the part of saving
    // under another name.
    QString nuevoNombre;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(ImpFmtTest, ListsTheMasksOfTheProgramFolder) {
    EXPECT_EQ(f->Carpeta(), QDir::cleanPath(d.path()));
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("ENTRADA.MSK"), QStringLiteral("salida.msk")}));
    TempFolder otra;
    otra.write(QStringLiteral("OTRA.MSK"), "A");
    f->setCarpeta(otra.path());
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("OTRA.MSK")});
}

TEST_F(ImpFmtTest, ChoosingAFolderInTheTreeListsItsMasks) {
    // Made after the window, so the listing of the program folder and the tree both start without
    // it.
    d.write(QStringLiteral("sub/DENTRO.MSK"), "A");
    auto* modelo = qobject_cast<QFileSystemModel*>(f->DirMsk->model());
    ASSERT_NE(modelo, nullptr);
    const QString sub = d.file(QStringLiteral("sub"));
    // the tree fills itself in the background
    ASSERT_TRUE(waitFor([&] { return modelo->index(sub).isValid(); }, 5000));
    // Moving the tree's current entry is what changes the folder; no further click is needed.
    f->DirMsk->setCurrentIndex(modelo->index(sub));
    EXPECT_EQ(f->Carpeta(), sub);
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("DENTRO.MSK")});
}

TEST_F(ImpFmtTest, EditingHandsTheEditorTheFileAndWritesWhatComesBack) {
    // a cancelled edit leaves the file as it was
    Elegir(QStringLiteral("ENTRADA.MSK"));
    // No answer has been prepared yet, so this edit is cancelled.
    f->Editar->click();
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_FALSE(llamadas.at(0).word);
    EXPECT_EQ(llamadas.at(0).nom, d.file(QStringLiteral("ENTRADA.MSK")));
    EXPECT_EQ(llamadas.at(0).txt, "P:$00\r\nN:$01XXX");
    EXPECT_EQ(d.read(QStringLiteral("ENTRADA.MSK")), "P:$00\r\nN:$01XXX");

    // accepted: the bytes go to the file, by Enter on the list too
    respuesta = QByteArray("<COPIAS=2>\r\nP:$00");
    f->ArxMsk->setFocus();
    // The selection has survived the first edit, so Enter works on the same file.
    QTest::keyClick(f->ArxMsk, Qt::Key_Return);
    ASSERT_EQ(llamadas.size(), 2);
    EXPECT_EQ(d.read(QStringLiteral("ENTRADA.MSK")), "<COPIAS=2>\r\nP:$00");

    // a Word mask goes to its own editor
    Elegir(QStringLiteral("salida.msk"));
    // Only the choice of editor matters here, so the edit is cancelled and the file stays as it
    // was.
    respuesta.reset();
    f->Editar->click();
    ASSERT_EQ(llamadas.size(), 3);
    EXPECT_TRUE(llamadas.at(2).word);
    EXPECT_EQ(llamadas.at(2).nom, d.file(QStringLiteral("salida.msk")));
}

TEST_F(ImpFmtTest, AMaskWithDotsInItsNameIsReadAndWrittenUnderThatName) {
    d.write(QStringLiteral("A.B.MSK"), "B");
    // If the name were cut at its first dot, A.B.MSK would be taken for this file; the different
    // contents would show it.
    d.write(QStringLiteral("A.MSK"), "A");
    // Both files were added behind the window's back, so the list must be read again before one
    // can be chosen.
    f->Refrescar();
    Elegir(QStringLiteral("A.B.MSK"));
    respuesta = QByteArray("B2");
    f->Editar->click();
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas.at(0).txt, "B");
    EXPECT_EQ(d.read(QStringLiteral("A.B.MSK")), "B2");
    EXPECT_EQ(d.read(QStringLiteral("A.MSK")), "A");
}

TEST_F(ImpFmtTest, SaveAsWritesTheNewFileAndLeavesTheOldOne) {
    Elegir(QStringLiteral("ENTRADA.MSK"));
    respuesta = QByteArray("OTRA");
    nuevoNombre = d.file(QStringLiteral("OTRA.MSK"));
    f->Editar->click();
    EXPECT_EQ(d.read(QStringLiteral("OTRA.MSK")), "OTRA");
    EXPECT_EQ(d.read(QStringLiteral("ENTRADA.MSK")), "P:$00\r\nN:$01XXX");
    // The list is refreshed after the write, without a call from the test.
    EXPECT_TRUE(Lista().contains(QStringLiteral("OTRA.MSK")));
}

TEST_F(ImpFmtTest, AFailedWriteOrAnUnreadableFileChangesNothing) {
    Elegir(QStringLiteral("ENTRADA.MSK"));
    respuesta = QByteArray("X");
    // The folder does not exist, so the write fails; the window gives no message and the list
    // stays the same.
    nuevoNombre = d.file(QStringLiteral("no/existe/X.MSK"));
    f->Editar->click();
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("ENTRADA.MSK"), QStringLiteral("salida.msk")}));
    // the file went away after the list was made
    QFile::remove(d.file(QStringLiteral("ENTRADA.MSK")));
    f->Editar->click();
    // Still the one call from before: a file that cannot be read does not reach the editor, which
    // would otherwise show an empty mask in its place.
    EXPECT_EQ(llamadas.size(), 1);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(ImpFmtTest, NewMasksOfEitherKindAreWrittenInTheFolderShown) {
    TempFolder otra;
    // A folder other than the program's, to tell whether new masks go to the one on show.
    f->setCarpeta(otra.path());
    struct Caso {
        bool plano;
        QString nombre;
    } casos[] = {{true, QStringLiteral("SALIDA2")}, {false, QStringLiteral("WORD1")}};
    respuesta = QByteArray("NUEVA");
    for (const Caso& c : casos) {
        // Captures the loop's case by reference, which holds because it is replaced on each round
        // and again after the loop.
        f->PedirNombreNuevo = [&](QString& Nom, bool& flat) {
            Nom = c.nombre;
            flat = c.plano;
            return true;
        };
        llamadas.clear();
        f->NvaMsk->click();
        ASSERT_EQ(llamadas.size(), 1);
        EXPECT_EQ(llamadas.at(0).word, !c.plano);
        // A new mask starts without text, and its kind comes from the flag, since there is no
        // content to tell it by.
        EXPECT_TRUE(llamadas.at(0).txt.isEmpty());
        // The name is typed without an extension and .MSK is added to it.
        EXPECT_EQ(otra.read(c.nombre + QStringLiteral(".MSK")), "NUEVA");
        EXPECT_FALSE(d.exists(c.nombre + QStringLiteral(".MSK")));
    }
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("SALIDA2.MSK"), QStringLiteral("WORD1.MSK")}));
    // a cancelled name asks no editor
    f->PedirNombreNuevo = [](QString&, bool&) { return false; };
    llamadas.clear();
    f->NvaMsk->click();
    EXPECT_TRUE(llamadas.isEmpty());
}

TEST_F(ImpFmtTest, DeletingAsksFirst) {
    Elegir(QStringLiteral("ENTRADA.MSK"));
    // Covers the first question only. The second press gets the recorder's usual answer, which
    // lets the deletion go ahead.
    mensajes.answer(RespuestaMensaje::Cancelar);
    f->BorrMsk->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Borrar fichero 'ENTRADA.MSK' ¿SEGURO?"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 49);
    EXPECT_TRUE(d.exists(QStringLiteral("ENTRADA.MSK")));
    f->BorrMsk->click();
    EXPECT_FALSE(d.exists(QStringLiteral("ENTRADA.MSK")));
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("salida.msk")});
}

TEST_F(ImpFmtTest, TheTextEditorGetsTheFileItself) {
    QStringList abiertos;
    f->AbrirEnEditor = [&](const QString& fichero) { abiertos << fichero; };
    // With no mask selected the button does nothing.
    f->NotePad->click(); // nothing selected
    EXPECT_TRUE(abiertos.isEmpty());
    // Spaces, a semicolon and a dollar sign must reach the opener as one untouched path, not split
    // or expanded.
    d.write(QStringLiteral("con espacio; y $(x).MSK"), "A");
    f->Refrescar();
    Elegir(QStringLiteral("con espacio; y $(x).MSK"));
    f->NotePad->click();
    EXPECT_EQ(abiertos, QStringList{d.file(QStringLiteral("con espacio; y $(x).MSK"))});
}

TEST_F(ImpFmtTest, ShownAtTheTopRightAboveThePortalPanel) {
    QWidget amo;
    auto* panel = new QWidget(&amo);
    // The window finds the panel by this object name and takes its height from it; the parent
    // widget owns the panel.
    panel->setObjectName(QStringLiteral("Panel"));
    panel->resize(100, 120);
    ModalBox caja;
    caja.run([&] { impfmt::Mostrar(&amo); },
             [&](QWidget* w) {
                 auto* m = qobject_cast<impfmt*>(w);
                 ASSERT_NE(m, nullptr);
                 const QRect pantalla = w->screen()->geometry();
                 EXPECT_EQ(m->frameGeometry().right(), pantalla.right());
                 EXPECT_EQ(m->frameGeometry().top(), pantalla.top());
                 // The room below is left for the panel: on a screen 600 pixels high the window
                 // would take 480.
                 EXPECT_EQ(m->height(), pantalla.height() - 120);
                 EXPECT_EQ(m->AltoPanel, 120);
                 // QRect's bottom is the last row inside it, y + height - 1, which explains the -1
                 // here and the +1 in the next check.
                 EXPECT_EQ(m->frBots->geometry().bottom(), m->height() - 1);
                 EXPECT_EQ(m->ArxMsk->geometry().bottom() + 1, m->frBots->y() - 32);
                 m->Salir->click();
             });
}

TEST(NvaMaskTest, TheNameHasNoDotsAndIsNeeded) {
    Literal::CargarTextosBase();
    ModalBox caja;
    // A former name is passed in to show that the box does not offer it.
    QString nom = QStringLiteral("antes");
    bool plano = false;
    bool aceptado = true;
    caja.run([&] { aceptado = NvaMask::NvoNombre(nom, plano); },
             [](QWidget* w) {
                 auto* d = qobject_cast<NvaMask*>(w);
                 ASSERT_NE(d, nullptr);
                 EXPECT_TRUE(d->txtDno->text().isEmpty());
                 EXPECT_TRUE(d->opFlat->isChecked());
                 d->Acepto->click(); // an empty name keeps it open
                 EXPECT_TRUE(d->isVisible());
                 d->txtDno->setFocus();
                 // Dots are dropped as they are typed, leaving SALIDA. With the cursor moved
                 // before the last A, the next dot neither enters nor moves it, and X lands there
                 // to give SALIDXA.
                 QTest::keyClicks(d->txtDno, QStringLiteral("SAL.IDA"));
                 EXPECT_EQ(d->txtDno->text(), QStringLiteral("SALIDA"));
                 QTest::keyClick(d->txtDno, Qt::Key_Left);
                 QTest::keyClick(d->txtDno, '.');
                 QTest::keyClick(d->txtDno, 'X');
                 EXPECT_EQ(d->txtDno->text(), QStringLiteral("SALIDXA"));
                 d->Acepto->click();
             });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(nom, QStringLiteral("SALIDXA"));
    EXPECT_TRUE(plano);

    caja.run([&] { aceptado = NvaMask::NvoNombre(nom, plano); },
             [](QWidget* w) {
                 auto* d = qobject_cast<NvaMask*>(w);
                 QTest::keyClicks(d->txtDno, QStringLiteral("W"));
                 d->opWrd->setChecked(true);
                 d->Abandono->click();
             });
    EXPECT_FALSE(aceptado);
    // The flag was true before this call and comes back false although the box was cancelled, so a
    // caller must go by the returned value and not by the flag.
    EXPECT_FALSE(plano);
}

// The buttons show the program's own pictures, a different one for each action and none of the
// style's standard ones, and the window stands whole on the screen.
TEST(ImpFmtDibujosTest, EachButtonShowsItsOwnPictureWithinReach) {
    if (EnCadaPantalla()) return;
    Literal::CargarTextosBase();
    TempFolder d;
    setCarpetaPrograma(d.path());
    QWidget amo;
    auto* panel = new QWidget(&amo);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->resize(100, 90);
    ModalBox caja;
    caja.run(
        [&] { impfmt::Mostrar(&amo); },
        [&](QWidget* w) {
            auto* m = qobject_cast<impfmt*>(w);
            ASSERT_NE(m, nullptr);
            const QSize lado = m->Salir->iconSize();
            // Renders an icon at the buttons' own size and in one fixed format, because images of
            // different size or format never compare equal and the checks below would then pass
            // for nothing.
            auto imagen = [&lado](const QIcon& i) {
                return i.pixmap(lado).toImage().convertToFormat(QImage::Format_ARGB32);
            };
            QList<QImage> estandar;
            // Draws the style's standard pictures from the first up to SP_LineEditClearButton, for
            // comparison with each button.
            for (int sp = 0; sp <= int(QStyle::SP_LineEditClearButton); ++sp)
                estandar << imagen(m->style()->standardIcon(static_cast<QStyle::StandardPixmap>(sp)));
            QList<QImage> vistas;
            for (QPushButton* b : {m->NvaMsk, m->Editar, m->BorrMsk, m->NotePad, m->Salir}) {
                const QImage i = imagen(b->icon());
                EXPECT_FALSE(i.isNull()) << qPrintable(b->objectName());
                EXPECT_FALSE(estandar.contains(i)) << qPrintable(b->objectName()) << " shows a style picture";
                // vistas holds the pictures of the buttons already checked, so each pair is
                // compared once.
                EXPECT_FALSE(vistas.contains(i)) << qPrintable(b->objectName()) << " shows another's picture";
                vistas << i;
            }
            const QSize s = m->screen()->size();
            // The screen size is part of the name, so runs on screens of different sizes do not
            // overwrite one another's picture.
            saveScreenshot(m, QStringLiteral("impfmt_%1x%2").arg(s.width()).arg(s.height()));
            // Comparing the joined text with an empty one makes a failure print the entries that
            // were found.
            EXPECT_EQ(FueraDeAlcance(m, m->screen()->geometry()).join(QLatin1Char('\n')).toStdString(), "");
            m->Salir->click();
        });
}
