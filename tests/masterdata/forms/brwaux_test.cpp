// The auxiliary references offscreen over real REFER tables: captions and questions naming the
// reference, the one list of children, the editor's checks and store, the list request and the
// names dialog.
#include "formasprueba.h"

#include "masterdata/forms/brwaux.h"
#include "masterdata/forms/edinomref.h"
#include "masterdata/forms/editaux.h"
#include "masterdata/listadomaestro.h"
#include "setup/abridoresopciones.h"
#include "setup/abridoresportal.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using trebuc::Variant;

namespace {

// Every window is reached through the portal's registry, as the program opens it, and the results
// are read from the REFER table of the reference in use.
class BrwAuxTest : public FormasPrueba {
protected:
    // ix picks the table, so aux(2, 7, ...) adds a row to REFER2. Columns not given in mas are
    // left out of the insert.
    void aux(int16_t ix, int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar(QStringLiteral("REFER%1").arg(ix), Valores{{"CODAUX", codigo}, {"NOMAUX", nombre}} + mas);
    }
    // The result is the one list window, whichever reference it shows, or null when none was
    // opened.
    BrwAux* abrir(int16_t ix) {
        AbridoresPortal::Registro().Auxiliares(portal, ix);
        return BrwAux::Instancia();
    }
    // Editors and viewers share one list of children, so this gives null when the last one opened
    // is a viewer.
    EditAux* editor(BrwAux* b) { return dynamic_cast<EditAux*>(b->Editores().Ultimo()); }
    QStringList codigos(int16_t ix) {
        return columna(QStringLiteral("SELECT CODAUX FROM REFER%1 ORDER BY CODAUX").arg(ix));
    }
};

TEST_F(BrwAuxTest, CaptionsAndQuestionsCarryTheReferencesNames) {
    aux(2, 7, QStringLiteral("Puerto"));
    BrwAux* b = abrir(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Destinos"));
    EXPECT_EQ(b->Modelo()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
    EXPECT_EQ(b->Modelo()->text(0, 0), QStringLiteral("000007"));
    EXPECT_EQ(b->Grid->columnWidth(1), b->width() - 106);
    EXPECT_FALSE(b->Importar->isVisible());
    EXPECT_FALSE(b->Listar->isEnabled()) << "no report engine";
    saveScreenshot(b, QStringLiteral("brwaux"));

    b->EditarActual();
    ASSERT_TRUE(editor(b));
    EXPECT_EQ(editor(b)->windowTitle(), QString::fromUtf8("Edición de un Destino"));
    editor(b)->close();

    // The answer has to be queued before the delete asks its question. Cancelling leaves row 7 in
    // place.
    mensajes.answer(RespuestaMensaje::Cancelar);
    // Deleting works on the selection, not on the current row, so the row has to be added to it
    // first.
    b->Lista().AgregarActualASeleccion();
    b->BorrarSeleccion();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Va a borrar UN registro de Destino: ¿SEGURO?"));
    EXPECT_EQ(codigos(2), QStringList{"7"});
    b->close();

    // reference 1 after 2: the one window now shows the other table
    for (int c : {1, 2, 3})
        aux(1, c, QStringLiteral("O%1").arg(c));
    b = abrir(1);
    EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Orígenes"));
    EXPECT_EQ(b->Modelo()->rowCount(), 3);
    for (int c : {1, 2, 3}) {
        // IrACodigo only moves the current row; the next call puts it in the selection, which
        // therefore grows to three.
        b->Lista().IrACodigo(c);
        b->Lista().AgregarActualASeleccion();
    }
    // No answer is queued this time, and the default one lets the delete go on. The question now
    // gives the count and the plural, where a single row had "UN registro".
    QTest::keyClick(b->Grid, Qt::Key_F8);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Va a borrar 3 registros de Origen: ¿SEGURO?"));
    EXPECT_TRUE(codigos(1).isEmpty());
    EXPECT_EQ(codigos(2), QStringList{"7"});
}

TEST_F(BrwAuxTest, AReferenceOutsideOneToSixOpensNothing) {
    // The values just outside both ends and a negative one are refused silently: no window, no
    // message, and the portal's panel stays enabled.
    for (int16_t ix : {0, 7, -1}) {
        EXPECT_FALSE(BrwAux::Mostrar(portal, ix)) << ix;
        EXPECT_FALSE(BrwAux::Instancia());
        EXPECT_TRUE(panel->isEnabled());
    }
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(BrwAuxTest, AnEmptyTableOnlyTakesANewRowWhichThenIsCurrent) {
    BrwAux* b = abrir(4);
    // With no current row the three actions must do nothing at all, not even ask or warn.
    b->EditarActual();
    b->VerActual();
    b->BorrarSeleccion();
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_TRUE(visores.isEmpty());
    EXPECT_EQ(mensajes.count(), 0);

    b->Nuevo->click();
    EditAux* e = editor(b);
    ASSERT_TRUE(e);
    // A new row opens with code 0, which the checks refuse, so a code has to be typed before it
    // can be stored.
    EXPECT_EQ(e->Cod->text(), QStringLiteral("000000"));
    EXPECT_EQ(e->Codigo().toLong(), 0);
    EXPECT_FALSE(e->Foco()) << "plain tab order";
    e->Cod->setText(QStringLiteral("12"));
    e->Nom->setText(QStringLiteral("Norte"));
    e->Acepto->click();
    // Closed windows are cleared away first, so that the list of children can be seen to be empty.
    borrarCerradas();
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_EQ(codigos(4), QStringList{"12"});
    // The list must move to the row just stored, since there was no current row before it.
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 12);
    EXPECT_EQ(b->Grid->currentIndex().row(), 0);
}

TEST_F(BrwAuxTest, TheEditorsChecksAndADuplicatedCode) {
    aux(1, 5, QStringLiteral("Cinco"));
    BrwAux* b = abrir(1);
    b->NuevoRegistro();
    EditAux* e = editor(b);
    // Each accept meets the next obstacle in turn: code 0, then a code that is no number, then the
    // blank name.
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("El Código entrado es incorrecto"));
    EXPECT_EQ(mensajes.last().titulo.toString(), QString::fromUtf8("Edición de un Origen"));
    e->Cod->setText(QStringLiteral("x"));
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("El Código entrado no es numérico"));
    // Code 5 already exists, but the blank name is reported first: the duplicate comes to light
    // only when the row is stored.
    e->Cod->setText(QStringLiteral("5"));
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("El Nombre no puede estar vacío"));
    e->Nom->setText(QStringLiteral("Otro"));
    e->Acepto->click();
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(3));
    ASSERT_EQ(b->Editores().Cuenta(), 1) << "stays open to be corrected";
    // The same editor corrects the code and stores, so the failed attempt must have left its new
    // row pending.
    e->Cod->setText(QStringLiteral("6"));
    e->Acepto->click();
    EXPECT_EQ(codigos(1), (QStringList{"5", "6"}));
    EXPECT_EQ(b->Lista().CodigoActual().toLong(), 6);
}

TEST_F(BrwAuxTest, NullColumnsOpenAsEmptyBoxes) {
    // DIRAUX1 and the NIF are never given, and the name is set to Null below. Only the second
    // address has text, which also shows that Dir[1] belongs to DIRAUX2.
    aux(3, 9, QStringLiteral("Nueve"), {{"DIRAUX2", QStringLiteral("Calle")}});
    db.Execute("UPDATE REFER3 SET NOMAUX = NULL");
    BrwAux* b = abrir(3);
    b->EditarActual();
    EditAux* e = editor(b);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Codigo().toLong(), 9);
    EXPECT_EQ(e->Cod->text(), QStringLiteral("000009"));
    EXPECT_EQ(e->Nom->text(), QString());
    EXPECT_EQ(e->Dir[0]->text(), QString());
    EXPECT_EQ(e->Dir[1]->text(), QStringLiteral("Calle"));
    EXPECT_EQ(e->Nif->text(), QString());
    saveScreenshot(e, QStringLiteral("editaux"));
}

TEST_F(BrwAuxTest, TheChildOfARowComesForwardAndChildrenCascade) {
    for (int c : {1, 2, 3})
        aux(5, c, QStringLiteral("R%1").arg(c));
    BrwAux* b = abrir(5);
    b->VerActual();
    ASSERT_EQ(visores.size(), 1);
    EXPECT_EQ(visores[0]->tipo, 9);
    EXPECT_EQ(visores[0]->nombre, QStringLiteral("R1"));
    b->Grid->setFocus();
    // F2 would open an editor, but row 1 already has its viewer, so that window comes forward
    // instead. A row has at most one child, of either kind.
    QTest::keyClick(b->Grid, Qt::Key_F2);
    EXPECT_EQ(visores[0]->traido, 1);
    EXPECT_EQ(b->Editores().Cuenta(), 1) << "no editor opened";

    // a refusal while the row has a window: nothing goes
    b->Lista().AgregarActualASeleccion();
    b->Lista().IrACodigo(2);
    b->Lista().AgregarActualASeleccion();
    // Only row 1 has a window, yet row 2 must stay too: the delete is refused as a whole.
    b->BorrarSeleccion();
    EXPECT_EQ(mensajes.last().texto,
              QString::fromUtf8(
                  "Alguno de los registros seleccionados está siendo editado:  No es posible borrar."));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(codigos(5), (QStringList{"1", "2", "3"}));

    // The current row is now 2, which has no child yet, so this opens an editor; the viewer asked
    // for next finds it and brings it forward.
    b->EditarActual();
    EditAux* e2 = editor(b);
    b->VerActual();
    EXPECT_EQ(visores.size(), 1) << "the editor came forward instead";
    b->NuevoRegistro();
    EditAux* e3 = editor(b);
    // The three are the viewer of row 1, the editor of row 2 and the new row.
    ASSERT_EQ(b->Editores().Cuenta(), 3);
    EXPECT_EQ(e3->pos(), e2->pos() + QPoint(16, 16));
    // A new row has no stored code to match, so a second one opens beside the first, again 16
    // pixels further right and down.
    b->NuevoRegistro();
    EXPECT_EQ(editor(b)->pos(), e3->pos() + QPoint(16, 16));
}

TEST_F(BrwAuxTest, ClosingClosesEveryChildAndStoresNothing) {
    aux(6, 1, QStringLiteral("Uno"));
    aux(6, 2, QStringLiteral("Dos"));
    BrwAux* b = abrir(6);
    b->EditarActual();
    // QPointer turns null when its window is destroyed, so the checks after closing can tell
    // without touching a dead object.
    QPointer<EditAux> e0 = editor(b);
    e0->Nom->setText(QStringLiteral("Cambiado"));
    b->NuevoRegistro();
    QPointer<EditAux> e1 = editor(b);
    e1->Cod->setText(QStringLiteral("3"));
    e1->Nom->setText(QStringLiteral("Tres"));
    b->Lista().IrACodigo(2);
    b->VerActual();
    // Closing the list takes along a changed row, an unsaved new row and a viewer. Both editors
    // hold valid data, so a store on closing would show up in the names read below.
    b->Salir->click();
    borrarCerradas();
    EXPECT_FALSE(e0);
    EXPECT_FALSE(e1);
    EXPECT_FALSE(visores[0]);
    EXPECT_FALSE(BrwAux::Instancia());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(columna("SELECT NOMAUX FROM REFER6 ORDER BY CODAUX"), (QStringList{"Uno", "Dos"}));
}

TEST_F(BrwAuxTest, TheListNamesTheReferenceInItsTitle) {
    QList<PeticionInforme> pedidas;
    // The executor must be in place before the window opens for Listar to be enabled. It keeps a
    // reference to the local list, so it is taken out again before the case ends.
    EjecutorInformesActual() = [&pedidas](const PeticionInforme& p) { pedidas << p; };
    BrwAux* b = abrir(3);
    ASSERT_TRUE(b->Listar->isEnabled());
    b->Listar->click();
    // The name changes while the window is open, and the second request must pick it up instead of
    // reusing the first title.
    General().NombreAuxPlural[3] = QStringLiteral("Silos \"A\"");
    b->Listar->click();
    EjecutorInformesActual() = nullptr;
    ASSERT_EQ(pedidas.size(), 2);
    EXPECT_EQ(pedidas[0].fichero, RutaPrograma(QStringLiteral("LSTREF7.RPT")));
    EXPECT_EQ(pedidas[0].datos, General().BaseDatos);
    EXPECT_EQ(pedidas[0].formulas,
              (QStringList{QString::fromUtf8("TXT00= \"PESAJE DE VEHÍCULOS\""),
                           QStringLiteral("TXT01= \"Listado General de Auxiliares_3\""),
                           QString::fromUtf8("TXT02= \"Código\""), QStringLiteral("TXT03= \"Nombre\""),
                           QStringLiteral("TXT04= \"NIF\"")}));
    // a quote in the name cannot end the formula's string
    EXPECT_EQ(pedidas[1].formulas[1], QStringLiteral("TXT01= \"Listado General de Silos \"\"A\"\"\""));
}

// ---- the names dialog -------------------------------------------------------------------------

class EdiNomRefTest : public BrwAuxTest {
protected:
    // Focus events reach the boxes only in an active window, and leaving a box is what restores
    // its default. ASSERT_TRUE needs a function that returns void.
    void mostrar(EdiNomRef& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Joins the names and contents of the INI files in name order, so that comparing two results
    // shows a changed, added or removed file. EXPECT is used because the function returns a value.
    QByteArray ini() {
        QByteArray todo;
        for (const QString& f : QDir(dir.path()).entryList({"*.INI", "*.ini"}, QDir::Files, QDir::Name)) {
            QFile fichero(QDir(dir.path()).filePath(f));
            EXPECT_TRUE(fichero.open(QIODevice::ReadOnly));
            todo += f.toUtf8() + '\n' + fichero.readAll();
        }
        return todo;
    }
};

TEST_F(EdiNomRefTest, AnEmptiedBoxGetsItsDefaultBackAsItIsLeftOrOnAccept) {
    // Writes the files first, so that there is a known content to compare with after the dialog is
    // accepted.
    ASSERT_TRUE(GrabarGeneral());
    const QByteArray antes = ini();
    // The dialog is given General() itself, so accepting it changes the running configuration
    // directly.
    EdiNomRef d(General(), portal);
    mostrar(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nombres de referentes auxiliares"));
    EXPECT_EQ(d.Sing[1]->text(), QStringLiteral("Origen"));
    d.Plur[3]->setFocus();
    d.Plur[3]->clear();
    // Leaving the empty box by Tab fills it with the name built from its number, and the focus
    // goes on to the abbreviation of the same reference.
    QTest::keyClick(d.Plur[3], Qt::Key_Tab);
    EXPECT_EQ(d.Plur[3]->text(), QStringLiteral("Auxiliares_3"));
    EXPECT_EQ(d.focusWidget(), d.Abrv[3]);
    d.Sing[1]->setFocus();
    d.Sing[1]->clear();
    d.Sing[2]->setText(QStringLiteral("Obra"));
    // Moving here leaves Sing[1], which gets its default. This box is then emptied and keeps the
    // focus, and calling Acepto_Click directly moves no focus, so "Aux6" can only come from the
    // accept itself.
    d.Abrv[6]->setFocus();
    d.Abrv[6]->clear();
    EXPECT_EQ(d.Sing[1]->text(), QStringLiteral("Auxiliar_1")) << "not its start-up name";
    saveScreenshot(&d, QStringLiteral("edinomref"));
    d.Acepto_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(General().NombreAuxAbrev[6], QStringLiteral("Aux6"));
    EXPECT_EQ(General().NombreAuxSingular[1], QStringLiteral("Auxiliar_1"));
    EXPECT_EQ(General().NombreAuxSingular[2], QStringLiteral("Obra"));
    EXPECT_EQ(General().NombreAuxPlural[1], QString::fromUtf8("Orígenes"));
    // Accepting must leave the files untouched; the new names reach them only through
    // GrabarGeneral below.
    EXPECT_EQ(ini(), antes) << "in memory only";
    ASSERT_TRUE(GrabarGeneral());
    EXPECT_TRUE(ini().contains("Obra"));
}

TEST_F(EdiNomRefTest, CancelAndTheCloseBoxChangeNothing) {
    // A full copy is the reference for both ways out, the button and the close box.
    const ConfigGeneral antes = General();
    for (bool cancelo : {true, false}) {
        EdiNomRef d(General(), portal);
        mostrar(d);
        d.Sing[4]->setText(QStringLiteral("Silo"));
        d.Plur[5]->clear();
        d.Abrv[2]->setFocus();
        d.Abrv[2]->clear();
        // Leaving Abrv[2] empty gives the box a default, but that text must stay in the dialog and
        // not reach the configuration when it is rejected.
        d.Sing[4]->setFocus();
        if (cancelo)
            d.Cancelo->click();
        else
            d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(General().NombreAuxSingular, antes.NombreAuxSingular);
        EXPECT_EQ(General().NombreAuxPlural, antes.NombreAuxPlural);
        EXPECT_EQ(General().NombreAuxAbrev, antes.NombreAuxAbrev);
    }
}

TEST_F(EdiNomRefTest, TheGeneralOptionsOpenItOverTheirCopy) {
    const auto& abrir = AbridoresOpciones::Registro().NombresAuxiliares;
    ASSERT_TRUE(abrir);
    ConfigGeneral copia = General();
    // abrir runs the dialog modally and returns only when it closes, so the typing and the accept
    // are queued beforehand and run inside its event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<EdiNomRef*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->Sing[2]->setText(QStringLiteral("Obra"));
        d->Acepto->click();
    });
    // True tells the caller that the dialog was accepted. Only the copy passed in has the new name
    // at this point.
    EXPECT_TRUE(abrir(portal, copia));
    EXPECT_EQ(copia.NombreAuxSingular[2], QStringLiteral("Obra"));
    EXPECT_EQ(General().NombreAuxSingular[2], QStringLiteral("Destino")) << "the options page puts it there";
}

} // namespace
