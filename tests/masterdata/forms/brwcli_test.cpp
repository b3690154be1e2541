// The customer and transporter browse forms offscreen over a real database: search, the two
// delete passes and their refusals, the rules between editors and viewers of one row, the
// lists of open windows, the list request and the import.
#include "formasprueba.h"

#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/brwtrp.h"
#include "masterdata/forms/editcli.h"
#include "masterdata/forms/edittrp.h"
#include "masterdata/listadomaestro.h"
#include "setup/abridoresportal.h"
#include "startup/programa.h"
#include "support/screenshot.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using trebuc::Variant;

namespace {

// What the two forms are tested on.
struct Tabla {
    const char* tabla;
    const char* codigo;
    const char* nombre;
    const char* singular; // "Cliente" in the delete question
    int refusal;          // the general text of a refused view
};
// The two constants are told apart by address, so the tests pass references or pointers to them; a
// copy of kClientes would open the transporter form.
const Tabla kClientes{"CLIENTE", "CODCLI", "NOMCLI", "Cliente", 100};
const Tabla kTransportistas{"TRANSP", "CODTRP", "NOMTRP", "Transportista", 73};

class BrwCliTest : public FormasPrueba {
protected:
    // Mostrar opens the window or keeps the one already open, and Instancia then gives that
    // window, so a second call within a test works on the same form.
    BrwCli* clientes() {
        BrwCli::Mostrar(portal);
        return BrwCli::Instancia();
    }
    BrwTrp* transportistas() {
        BrwTrp::Mostrar(portal);
        return BrwTrp::Instancia();
    }
    // The cast brings both branches of the conditional to one common type; without it BrwCli* and
    // BrwTrp* have none.
    BrwMaestro* abrir(const Tabla& t) {
        return &t == &kClientes ? static_cast<BrwMaestro*>(clientes()) : transportistas();
    }
    void fila(const Tabla& t, int32_t codigo, const QString& nombre) {
        agregar(QString::fromLatin1(t.tabla),
                Valores{{QString::fromLatin1(t.codigo), codigo}, {QString::fromLatin1(t.nombre), nombre}});
    }
    // The codes left in the table, read from the database and not from the grid, so a test can
    // tell a real delete from a list that merely looks shorter. Both %1 take the column, which
    // gives SELECT CODCLI FROM CLIENTE ORDER BY CODCLI.
    QStringList codigos(const Tabla& t) {
        return columna(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(t.codigo, t.tabla));
    }
    // Marks the rows of these codes, in this order.
    static void marcar(BrwMaestro* b, std::initializer_list<int32_t> codigos) {
        QList<qint64> s;
        for (int32_t c : codigos)
            s << b->Lista().BookmarkDeCodigo(Variant(c));
        // The new selection replaces the old one, so what a test marked before does not count in
        // the next delete question.
        b->Lista().setSeleccion(s);
    }
    static long actual(BrwMaestro* b) { return b->Lista().CodigoActual().toLong(); }
    static QRect pantalla() { return QGuiApplication::primaryScreen()->geometry(); }
};

// With no current row, editing, viewing, marking, deleting and typing all end silently: not even
// the delete question comes up. A new record needs no row and still opens its editor.
TEST_F(BrwCliTest, AnEmptyTableOnlyOpensNewRecords) {
    BrwCli* b = clientes();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Modelo()->rowCount(), 0);
    b->EditarActual();
    b->VerActual();
    b->Lista().AgregarActualASeleccion();
    b->BorrarSeleccion();
    QTest::keyClicks(b->Buscon, QStringLiteral("12"));
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_TRUE(visores.isEmpty());
    EXPECT_EQ(mensajes.count(), 0);
    b->NuevoRegistro();
    EXPECT_EQ(hijos<EditCli>(b->Editores()).size(), 1);
}

// Typing moves to the first row at or after the text in the chosen order, and to the last row when
// nothing follows. The list and the grid must agree after the last key.
TEST_F(BrwCliTest, TypeAheadByCodeAndByName) {
    for (const Tabla* t : {&kClientes, &kTransportistas}) {
        for (int c : {5, 10, 15})
            fila(*t, c, QStringLiteral("Nombre %1").arg(c));
        BrwMaestro* b = abrir(*t);
        SCOPED_TRACE(t->tabla);
        EXPECT_EQ(b->Modelo()->text(1, 0), QStringLiteral("000010"));
        EXPECT_EQ(b->Modelo()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
        EXPECT_EQ(b->Grid->columnWidth(0), 54);
        // The name column takes what the form's width leaves after 106 pixels: the 54 of the code
        // column and 52 more.
        EXPECT_EQ(b->Grid->columnWidth(1), b->width() - 106);
        // By code the rows run 5, 10, 15: 12 finds 15, 9 finds 10, and 99999 lies past the end and
        // stays on 15. 1x stays on 5, where 1 alone leads. By name they run Nombre 10, Nombre 15,
        // Nombre 5, since text compares digit by digit: zzz falls off the end onto code 5, and
        // nombre 1 finds Nombre 10 whatever the case of its letters.
        struct Caso {
            int orden;
            const char* texto;
            long codigo;
        } casos[] = {
            {0, "12", 15},        {0, "1x", 5},  {0, "9", 10},        {0, "99999", 15},
            {1, "Nombre 10", 10}, {1, "zzz", 5}, {1, "nombre 1", 10},
        };
        for (const Caso& c : casos) {
            b->Ordenes[c.orden]->click();
            // The box is emptied first, or the keys would be added to the text of the case before.
            b->Buscon->clear();
            QTest::keyClicks(b->Buscon, QString::fromLatin1(c.texto));
            EXPECT_EQ(actual(b), c.codigo) << c.texto;
            EXPECT_EQ(b->Modelo()->key(b->Grid->currentIndex().row()).toLong(), c.codigo) << c.texto;
        }
        if (t == &kTransportistas) saveScreenshot(b, QStringLiteral("brwtrp"));
        b->close();
        borrarCerradas();
    }
}

// One marked row is asked about in words (UN registro) and several by their number (3 registros),
// with the table's singular name in both.
TEST_F(BrwCliTest, TheDeleteQuestionNamesTheTable) {
    for (const Tabla* t : {&kClientes, &kTransportistas}) {
        for (int c : {1, 2, 3, 4})
            fila(*t, c, QStringLiteral("N%1").arg(c));
        BrwMaestro* b = abrir(*t);
        const QString tipo = QString::fromLatin1(t->singular);
        // The cancel answers just the next question. The second one, with no answer prepared, goes
        // ahead and deletes.
        mensajes.answer(RespuestaMensaje::Cancelar);
        b->Lista().AgregarActualASeleccion();
        b->BorrarSeleccion();
        EXPECT_EQ(mensajes.last().texto,
                  QString::fromUtf8("Va a borrar UN registro de %1: ¿SEGURO?").arg(tipo));
        EXPECT_EQ(mensajes.last().botones.toLong(), 49);
        EXPECT_EQ(mensajes.last().titulo.toString(), b->windowTitle());
        // The codes are marked out of order and without 1, so the row that survives is the one
        // left unmarked and not simply the first or last handled.
        marcar(b, {4, 2, 3});
        b->BorrarSeleccion();
        EXPECT_EQ(mensajes.last().texto,
                  QString::fromUtf8("Va a borrar 3 registros de %1: ¿SEGURO?").arg(tipo));
        EXPECT_EQ(codigos(*t), QStringList{"1"}) << "cancel kept the first, OK took the three";
        b->close();
        borrarCerradas();
    }
}

// An open editor or viewer on one marked row refuses the whole delete. The window is on row 2,
// between two free rows: a form that deleted as it checked would already have lost row 1 on
// reaching it.
TEST_F(BrwCliTest, AMarkedRowWithAWindowOpenKeepsEveryRow) {
    for (const Tabla* t : {&kClientes, &kTransportistas}) {
        for (const bool visor : {false, true}) {
            for (int c : {1, 2, 3})
                fila(*t, c, QStringLiteral("N%1").arg(c));
            BrwMaestro* b = abrir(*t);
            b->Lista().Buscar(QStringLiteral("2"));
            if (visor)
                b->VerActual();
            else
                b->EditarActual();
            marcar(b, {1, 2, 3});
            b->BorrarSeleccion();
            EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Alguno de los registros seleccionados está "
                                                               "siendo editado:  No es posible borrar."));
            EXPECT_EQ(mensajes.last().botones.toLong(), 16);
            EXPECT_EQ(codigos(*t), (QStringList{"1", "2", "3"}));
            EXPECT_EQ(actual(b), 2) << "the row examined";
            b->close();
            borrarCerradas();
            // The next round inserts codes 1, 2 and 3 again, so the table has to be emptied for
            // them to fit.
            db.Execute(QStringLiteral("DELETE FROM %1").arg(t->tabla));
        }
    }
}

// Deleting customer 5 takes its two prices, for products 1 and 2, and leaves the one of customer
// 6. The current row then passes to 6, and deleting that one too leaves the list at its end with
// no rows.
TEST_F(BrwCliTest, ACustomersSpecialPricesGoWithItAndTheLastRowLeavesAnEmptyGrid) {
    producto(1, QStringLiteral("Grava"));
    producto(2, QStringLiteral("Arena"));
    cliente(5, QStringLiteral("Cinco"));
    cliente(6, QStringLiteral("Seis"));
    precio(5, 1, 10.5);
    precio(5, 2, 11);
    precio(6, 1, 12);
    BrwCli* b = clientes();
    // A form just opened stands on its first row, here customer 5, so that is the one marked.
    b->Lista().AgregarActualASeleccion();
    b->Borrar->click();
    EXPECT_EQ(columna("SELECT Cliente || '/' || Producto FROM PrecioCliente ORDER BY 1"), QStringList{"6/1"});
    EXPECT_EQ(actual(b), 6);
    b->Lista().AgregarActualASeleccion();
    b->Borrar->click();
    EXPECT_EQ(mensajes.count(), 2) << "the questions only";
    EXPECT_EQ(b->Modelo()->rowCount(), 0);
    EXPECT_TRUE(b->Lista().Fin());
    EXPECT_EQ(columna("SELECT COUNT(*) FROM PrecioCliente"), QStringList{"0"});
}

// RAISE(ABORT) undoes only the statement that met it, so keeping row 1 as well as row 3 means the
// marked rows go together or not at all. The grid must show all three again.
TEST_F(BrwCliTest, ARowTheEngineRefusesToDeleteKeepsEveryRowAndIsShown) {
    for (int c : {1, 2, 3})
        cliente(c, QStringLiteral("N%1").arg(c));
    // a row the database will not let go, as one another station holds
    db.Execute("CREATE TRIGGER retenida BEFORE DELETE ON CLIENTE WHEN OLD.CODCLI = 3 "
               "BEGIN SELECT RAISE(ABORT, 'retenida'); END");
    BrwCli* b = clientes();
    marcar(b, {1, 3});
    b->BorrarSeleccion();
    // The first message is the delete question and the second the engine's error, whose text opens
    // with a parenthesis.
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_TRUE(mensajes.last().texto.startsWith(QLatin1Char('('))) << mensajes.last().texto.toStdString();
    EXPECT_EQ(codigos(kClientes), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(b->Modelo()->rowCount(), 3);
}

// For customers an open editor refuses a view of the same row, and an open viewer refuses an edit.
// For transporters the editor still refuses the view, but an edit of a viewed row brings the
// viewer forward without a message. The message count and the list of viewers run on from one form
// to the other, hence the totals of 3 at the end.
TEST_F(BrwCliTest, EditAndViewOfOneRowFollowEachFormsRules) {
    cliente(5, QStringLiteral("Cinco"));
    cliente(6, QStringLiteral("Seis"));
    BrwCli* c = clientes();
    c->EditarActual();
    c->EditarActual();
    // The second request for the same row found the first editor and opened no other.
    ASSERT_EQ(c->Editores().Cuenta(), 1);
    c->VerActual();
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("Se están visualizando datos de este registro"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_TRUE(visores.isEmpty());
    c->Lista().Buscar(QStringLiteral("6"));
    c->VerActual();
    ASSERT_EQ(visores.size(), 1);
    EXPECT_EQ(visores[0]->tipo, 1);
    EXPECT_EQ(visores[0]->nombre, QStringLiteral("Seis"));
    // The form is found again by the type number its viewers carry; the cast makes both pointers
    // of one type for the comparison.
    EXPECT_EQ(BrowseDeTipo(1), static_cast<AmoHijos*>(c));
    c->EditarActual();
    EXPECT_EQ(mensajes.count(), 2);
    EXPECT_EQ(c->Editores().Cuenta(), 1);
    c->Lista().Buscar(QStringLiteral("5"));
    // A closed editor leaves the list at once, before its window is destroyed; otherwise the view
    // of row 5 that follows would still be refused.
    c->Editores().Ventanas().first()->Cerrar();
    c->VerActual();
    ASSERT_EQ(visores.size(), 2);
    EXPECT_EQ(visores[1]->pos(), visores[0]->pos()) << "viewers place themselves, not in a cascade";
    c->close();
    borrarCerradas();

    transportista(7, QStringLiteral("Siete"));
    BrwTrp* t = transportistas();
    t->EditarActual();
    t->VerActual();
    EXPECT_EQ(mensajes.count(), 3);
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(73));
    EXPECT_EQ(visores.size(), 2);
    // the viewer is sought first: an edit never refuses, it brings the viewer forward
    t->Editores().Ventanas().first()->Cerrar();
    t->VerActual();
    ASSERT_EQ(visores.size(), 3);
    EXPECT_EQ(visores[2]->tipo, 4);
    t->EditarActual();
    EXPECT_EQ(visores[2]->traido, 1);
    EXPECT_TRUE(t->Editores().Vacio());
    EXPECT_EQ(mensajes.count(), 3);
}

// A new editor is placed 32 pixels right of and below the last one in the list, or centred when
// the list is empty. New-record editors never match a search, which is why asking for a second one
// opens another window and does not bring the first forward.
TEST_F(BrwCliTest, EditorsCascadeFromTheLastListedAndNewRecordsMatchNoRow) {
    cliente(5, QStringLiteral("Cinco"));
    BrwCli* b = clientes();
    b->NuevoRegistro();
    b->NuevoRegistro();
    QList<EditCli*> ed = hijos<EditCli>(b->Editores());
    ASSERT_EQ(ed.size(), 2);
    EXPECT_FALSE(b->Editores().Buscar(b->Lista().CodigoActual())) << "new-record editors hold code 0";
    EXPECT_FALSE(b->Editores().Buscar(Variant(int32_t(0))));
    const QPoint centro = PosicionCentrada(ed[0]->Tamano(), pantalla());
    EXPECT_EQ(ed[0]->pos(), centro);
    EXPECT_EQ(ed[1]->pos(), centro + QPoint(32, 32));
    // With the first closed, the list holds one window, at an offset of 32. The next goes to 64,
    // counted from that window: an offset taken from the number of windows would have put it back
    // on top at 32.
    ed[0]->close();
    b->EditarActual();
    ed = hijos<EditCli>(b->Editores());
    ASSERT_EQ(ed.size(), 2);
    EXPECT_EQ(ed[1]->pos(), centro + QPoint(64, 64));
    EXPECT_EQ(b->Editores().Buscar(b->Lista().CodigoActual()), ed[1]);

    // None of these calls may remove anything: a window that was never listed, a list number that
    // does not exist, and an editor reported to the list it is not in.
    HijoPrueba ajeno(nullptr, *b);
    b->MeElimino(0, &ajeno);
    b->MeElimino(5, ed[0]);
    b->MeElimino(1, ed[0]);
    EXPECT_EQ(b->Editores().Cuenta(), 2);
    // The loop runs over the test's own copy of the list, since closing takes each editor out of
    // the form's.
    for (EditCli* e : ed)
        e->close();
    b->NuevoRegistro();
    EXPECT_EQ(hijos<EditCli>(b->Editores()).first()->pos(), centro);
}

// Closing the browse form takes its three editors and two viewers with it, without asking about
// the unsaved name and without storing it, and gives the portal's panel back.
TEST_F(BrwCliTest, ClosingClosesFiveWindowsAndFreesThePortal) {
    for (int c : {1, 2, 3})
        cliente(c, QStringLiteral("N%1").arg(c));
    BrwCli* b = clientes();
    EXPECT_FALSE(panel->isEnabled());
    b->EditarActual();
    b->NuevoRegistro();
    hijos<EditCli>(b->Editores()).last()->Nom->setText(QStringLiteral("Sin guardar"));
    b->Lista().Buscar(QStringLiteral("2"));
    b->VerActual();
    b->Lista().Buscar(QStringLiteral("3"));
    b->VerActual();
    b->NuevoRegistro();
    ASSERT_EQ(b->Editores().Cuenta(), 3);
    ASSERT_EQ(b->Visores().Cuenta(), 2);
    // A QPointer turns null when its widget is destroyed, so it can be tested after the close,
    // where a plain pointer would dangle. The dynamic_cast crosses from the HijoBrowse side of the
    // object to its widget.
    QList<QPointer<QWidget>> ventanas;
    for (HijoBrowse* h : b->Editores().Ventanas() + b->Visores().Ventanas())
        ventanas << dynamic_cast<QWidget*>(h);
    b->Salir->click();
    // The lists are empty as soon as the form closes; the windows themselves are checked after
    // borrarCerradas has run.
    EXPECT_TRUE(b->Editores().Vacio());
    EXPECT_TRUE(b->Visores().Vacio());
    borrarCerradas();
    for (const QPointer<QWidget>& v : ventanas)
        EXPECT_FALSE(v);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(BrwCli::Instancia());
    EXPECT_EQ(columna("SELECT COUNT(*) FROM CLIENTE"), QStringList{"3"});
}

// The edited record takes code 40, which would be last by code, and a name that sorts before N2
// and N3. Landing on row 0 shows that the list kept the name order and found the record again by
// its new code.
TEST_F(BrwCliTest, AStoredRecordIsCurrentInTheCurrentOrderAndOnlyTheHeightFollows) {
    for (int c : {1, 2, 3})
        cliente(c, QStringLiteral("N%1").arg(c));
    BrwCli* b = clientes();
    b->Ordenes[1]->click();
    b->EditarActual();
    EditCli* e = hijos<EditCli>(b->Editores()).first();
    e->Cod->setText(QStringLiteral("40"));
    e->Nom->setText(QStringLiteral("A primero"));
    e->Acepto->click();
    EXPECT_EQ(actual(b), 40);
    EXPECT_EQ(b->Grid->currentIndex().row(), 0);
    EXPECT_EQ(b->Modelo()->text(0, 1), QStringLiteral("A primero"));

    const int ancho = b->width();
    b->resize(ancho + 120, 500);
    // A wider size is asked for and the width stays; only the height is taken.
    EXPECT_EQ(b->width(), ancho);
    b->resize(ancho, 640);
    EXPECT_EQ(b->height(), 640);
    EXPECT_EQ(b->Grid->height(), 640 - b->Grid->y() - b->PanBot->height());
    // QRect counts its bottom as the last pixel inside, so a panel resting on the edge of a form
    // 640 high ends at 639.
    EXPECT_EQ(b->PanBot->geometry().bottom(), 639);
    saveScreenshot(b, QStringLiteral("brwcli"));
}

// The rows vanish from the table without the form being told. On refreshing, 10 gives way to 15,
// the next code above it; once 15 goes nothing follows, so the list falls back to 5. No message
// appears in either case.
TEST_F(BrwCliTest, ARecordGoneMeanwhileLeavesTheNextOneCurrent) {
    for (int c : {5, 10, 15})
        cliente(c, QStringLiteral("N%1").arg(c));
    BrwCli* b = clientes();
    b->Lista().Buscar(QStringLiteral("10"));
    db.Execute("DELETE FROM CLIENTE WHERE CODCLI = 10");
    b->RefrescarLista();
    EXPECT_EQ(actual(b), 15);
    db.Execute("DELETE FROM CLIENTE WHERE CODCLI = 15");
    b->RefrescarLista();
    EXPECT_EQ(actual(b), 5) << "none after it: the last";
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(BrwCliTest, CustomersImportWithF4AndTransportersDoNot) {
    BrwCli* b = clientes();
    ASSERT_TRUE(b->Lista().Fin());
    QString ventana;
    // The timer is set before the key is sent because the modal window holds up keyClick until it
    // closes. It fires inside that wait, notes the window's name and closes it.
    QTimer::singleShot(200, [&ventana] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ventana = w->objectName();
            w->close();
        }
    });
    // The row arrives after the form has read an empty table, so it can show up below only if the
    // form reads the table again once the import window closes.
    cliente(8, QStringLiteral("Importado")); // as the import would store it
    b->Buscon->setFocus();
    QTest::keyClick(b->Buscon, Qt::Key_F4);
    EXPECT_EQ(ventana, QStringLiteral("ImportSoc"));
    EXPECT_EQ(b->Modelo()->rowCount(), 1);
    EXPECT_EQ(actual(b), 8) << "an empty table before: the first row";
    EXPECT_EQ(b->Grid->currentIndex().row(), 0);

    BrwTrp* t = transportistas();
    EXPECT_TRUE(t->Importar->isHidden());
    bool modal = false;
    QTimer::singleShot(200, [&modal] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal = true;
            w->close();
        }
    });
    t->Buscon->setFocus();
    QTest::keyClick(t->Buscon, Qt::Key_F4);
    // The wait outlasts the 200 ms timer, so a window would have been seen by now. It also lets
    // the timer fire while the variable it refers to still exists.
    QTest::qWait(300);
    EXPECT_FALSE(modal);
}

TEST_F(BrwCliTest, TheListsGoToTheReportLayerWithTheirOwnTitle) {
    QList<PeticionInforme> pedidas;
    EjecutorInformesActual() = [&pedidas](const PeticionInforme& p) { pedidas << p; };
    clientes()->Listar->click();
    transportistas()->Listar->click();
    // The function refers to a local list and the setting outlives the test, so it is cleared
    // here; the next test also relies on finding no engine.
    EjecutorInformesActual() = nullptr;
    ASSERT_EQ(pedidas.size(), 2);
    EXPECT_EQ(pedidas[0].fichero, RutaPrograma(QStringLiteral("LSTREF1.RPT")));
    EXPECT_EQ(pedidas[1].fichero, RutaPrograma(QStringLiteral("LSTREF4.RPT")));
    EXPECT_EQ(pedidas[0].formulas.value(1), QStringLiteral("TXT01= \"Listado General de Clientes\""));
    EXPECT_EQ(pedidas[1].formulas.value(1), QStringLiteral("TXT01= \"Listado General de Transportistas\""));
    for (const PeticionInforme& p : pedidas) {
        EXPECT_EQ(p.datos, General().BaseDatos);
        EXPECT_EQ(p.destino, 0);
        EXPECT_EQ(p.formulas.size(), 5);
    }
}

// The portal opens the forms through numbered entries, 0 for customers and 3 for transporters.
// Calling entry 0 twice must leave the same window, and both forms can be open together.
TEST_F(BrwCliTest, ThePortalShowsOneWindowOfEach) {
    const AbridoresPortal& r = AbridoresPortal::Registro();
    ASSERT_TRUE(r.Referencias[0]);
    ASSERT_TRUE(r.Referencias[3]);
    r.Referencias[0](portal);
    BrwCli* primera = BrwCli::Instancia();
    r.Referencias[0](portal);
    EXPECT_EQ(BrwCli::Instancia(), primera);
    r.Referencias[3](portal);
    ASSERT_TRUE(BrwTrp::Instancia());
    EXPECT_EQ(BrwTrp::Instancia()->windowTitle(), QStringLiteral("Transportistas"));
    EXPECT_EQ(primera->windowTitle(), QStringLiteral("Clientes"));
    EXPECT_FALSE(BrwTrp::Instancia()->Listar->isEnabled()) << "no report engine registered";
}

} // namespace
