/*
 * Runs the weighings viewer over a real database and checks what it lists, totals, deletes,
 * exports and sends to the report layer. Each test inserts weighings, builds a viewer through
 * Referente and Mostrar, then works its widgets and reads back the model, the tables or a written
 * file. Modal windows block the click that opens them, so they are worked from inside by a timer
 * or by ModalBox. The report runner and the browse form registry are shared beyond a single test,
 * so whatever a test puts there has to be taken out before its objects go.
 */
#include "masterdata/forms/formasprueba.h"

#include "masterdata/forms/brwprv.h"
#include "masterdata/forms/visoruno.h"
#include "printing/forms/exporpes.h"
#include "printing/forms/flistados.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/screenshot.h"
#include "ui/toolkit/modalbox.h"
#include "ui/toolkit/querymodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

using trebuc::Variant;

namespace {

// A fixed month keeps the lists independent of the day the tests run; the day and hour set the
// order of the weighings.
QDateTime at(int d, int h = 12) {
    return QDateTime(QDate(2026, 12, d), QTime(h, 0));
}

// A browse form that records the viewers that tell it they close.
class AmoPrueba : public AmoHijos {
public:
    void MeElimino(int16_t e, HijoBrowse* f) override { avisos << qMakePair(e, f); }
    void RefrescoRemto(const ValoresFila&) override {}
    QList<QPair<int16_t, HijoBrowse*>> avisos;
};

class VisorUnoTest : public FormasPrueba {
protected:
    // Entry and exit get the same moment, so a test that orders or filters by date needs to give
    // one only.
    void pesada(int numpes, const QDateTime& salida, const Valores& mas = {}) {
        agregar("PESADA", Valores{{"NUMPES", numpes}, {"FCH_SAL", salida}, {"FCH_ENT", salida}} + mas);
    }
    // Referente must come before Mostrar, as it sets the code, name and kind the list is built
    // from. The kind picks the field compared with cod: 1 is CODCLI, 2 is CODPRV and 11 is CODVEH,
    // while 0 goes with a null code and lists everything.
    VisorUno* visor(const Variant& cod, const QString& nom, int16_t tipo) {
        auto* v = new VisorUno(portal);
        v->Referente(cod, nom, tipo);
        v->Mostrar();
        return v;
    }
    // Reads the model in list order; numbers come padded to six digits, so weighing 1 reads
    // "000001".
    QStringList numeros(VisorUno* v) {
        QStringList out;
        for (int r = 0; r < v->Modelo()->rowCount(); ++r)
            out << v->Modelo()->text(r, ColNumero);
        return out;
    }
};

TEST_F(VisorUnoTest, OneCustomerShowsItsPanelItsRowsAndItsTotals) {
    cliente(12, "ACME");
    pesada(1, at(5), {{"CODCLI", 12}, {"PES_ENT", 24560.0}, {"PES_SAL", 11200.0}, {"MERMA", 100.0}});
    pesada(2, at(7), {{"CODCLI", 12}, {"PES_ENT", 30000.0}, {"PES_SAL", 10000.0}, {"MERMA", 50.0}});
    // Another customer's weighing, dated between the two of customer 12, so that without the
    // filter it would stand in the middle of the list.
    pesada(3, at(6), {{"CODCLI", 13}, {"PES_ENT", 5000.0}, {"PES_SAL", 1000.0}});
    VisorUno* v = visor(12, "ACME", 1);

    EXPECT_EQ(v->windowTitle(), "PESADAS DE UN CLIENTE");
    EXPECT_TRUE(v->PanRef->isVisible());
    EXPECT_EQ(v->LblCod->text(), "000012");
    EXPECT_EQ(v->LblNom->text(), "ACME");
    EXPECT_EQ(v->Codigo().toLong(), 12);
    EXPECT_EQ(numeros(v), (QStringList{"000001", "000002"}));
    // Rows go by exit date, day 5 and then day 7, so the latest is index 1. It is the current row
    // without being selected, which matters to deleting and exporting.
    EXPECT_EQ(v->Grid->currentIndex().row(), 1); // the latest exit
    EXPECT_TRUE(v->Grid->isColumnHidden(14));
    EXPECT_TRUE(v->Grid->isColumnHidden(15));
    EXPECT_FALSE(v->Grid->isColumnHidden(16));
    EXPECT_EQ(v->LblSum[SumN]->text(), "33,360");
    EXPECT_FALSE(v->LblSum[SumP]->isVisible()); // split weighings off
    // each total sits under its column
    EXPECT_EQ(v->LblSum[SumN]->x(), v->Grid->x() + v->Grid->columnViewportPosition(ColNeto));

    // both pickers start hidden on today; ticking one shows it and filters
    EXPECT_FALSE(v->FchDd->isVisible());
    EXPECT_EQ(v->FchHt->date(), QDate::currentDate());
    // A date set while its box is unticked does not filter, so both weighings stay. Ticking
    // applies day 6 as the upper limit and drops the one of day 7; unticking brings it back.
    v->FchHt->setDate(QDate(2026, 12, 6));
    EXPECT_EQ(numeros(v).size(), 2);
    v->chkHt->setChecked(true);
    EXPECT_TRUE(v->FchHt->isVisible());
    EXPECT_EQ(numeros(v), QStringList{"000001"});
    v->chkHt->setChecked(false);
    EXPECT_FALSE(v->FchHt->isVisible());
    EXPECT_EQ(numeros(v).size(), 2);
}

TEST_F(VisorUnoTest, AllWeighingsHaveNoCaptionNorPanelAndAnEmptyListTotalsZero) {
    VisorUno* v = visor(Variant(), QString(), 0);
    EXPECT_EQ(v->windowTitle(), "");
    EXPECT_FALSE(v->PanRef->isVisible());
    EXPECT_TRUE(v->Codigo().isEmpty());
    for (QLabel* l : v->LblSum)
        EXPECT_EQ(l->text(), "0");
    // nothing listed, nothing asked
    v->BorrarTodo->click();
    // With no rows the button returns before asking for confirmation.
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(VisorUnoTest, AVehicleKeepsItsCodeAndHidesTheVehicleColumn) {
    // The apostrophe would end a text literal early if the code were pasted into the SQL as it is.
    // A vehicle code is text, so it is shown whole and not padded with zeros as a customer code
    // is.
    pesada(1, at(5), {{"CODVEH", "O'NEIL"}});
    pesada(2, at(5), {{"CODVEH", "AUTO0001"}});
    VisorUno* v = visor("O'NEIL", "1234 abc", 11);
    EXPECT_EQ(v->LblCod->text(), "O'NEIL");
    EXPECT_EQ(v->Codigo().toString(), "O'NEIL");
    EXPECT_TRUE(v->Grid->isColumnHidden(ColVehiculo));
    EXPECT_EQ(numeros(v), QStringList{"000001"});
}

TEST_F(VisorUnoTest, DeletingWithNoSelectionTakesTheRowsPassingTheFilter) {
    for (int i = 1; i <= 3; ++i)
        pesada(i, at(i), {{"CODPRV", 7}});
    // A weighing with another code, there to prove that deleting without a selection stops at the
    // viewer's filter and does not empty the table.
    pesada(4, at(4), {{"CODPRV", 8}});
    VisorUno* v = visor(7, "X", 2);
    // The last row is current, but with nothing selected the button acts on all the listed rows,
    // here three.
    EXPECT_TRUE(v->Grid->selectionModel()->selectedRows().isEmpty());
    // The answer has to be ready before the click, because the question is asked and settled
    // inside click().
    mensajes.answer(RespuestaMensaje::Aceptar);
    v->BorrarTodo->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains("(3 pesadas)"));
    // Read from the table itself, as an emptied list alone would not prove that the rows were
    // deleted.
    EXPECT_EQ(columna("SELECT NUMPES FROM PESADA"), QStringList{"4"});
    EXPECT_TRUE(numeros(v).isEmpty());
}

TEST_F(VisorUnoTest, DeletingTheSelectedRowLeavesTheOneSharingItsNumber) {
    // Both weighings carry number 5 and differ in their exit, so a deletion keyed on NUMPES alone
    // would take the two.
    pesada(5, at(1));
    pesada(5, at(2));
    VisorUno* v = visor(Variant(), QString(), 0);
    v->Grid->selectRow(0);
    mensajes.answer(RespuestaMensaje::Aceptar);
    v->BorrarTodo->click();
    EXPECT_EQ(columna("SELECT FCH_SAL FROM PESADA").size(), 1);
    EXPECT_EQ(v->Modelo()->rowCount(), 1);
}

// Exports what the viewer selects into the file named, pressing the export window's start
// button once it shows; the lines written.
QList<QByteArray> exportar(VisorUno* v, const QString& fichero) {
    // The export takes its target from the general settings, so each call should name its own file
    // if earlier results are to be kept apart.
    General().NombreTexto = fichero;
    // The click on Exportar does not return while the export window is open, so the timer is
    // started first and looks for the window every 10 ms from within its event loop.
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&espera] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<ExporPes*>(w); e && e->isVisible()) {
                // Stopped before the press: if the export lets events through, another tick would
                // press the button again.
                espera.stop();
                e->Haz->click();
            }
    });
    espera.start(10);
    v->Exportar->click(); // back once the export window has closed
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // A file ending in a newline splits into one piece too many, an empty one that is dropped so
    // that the size equals the number of weighings. The carriage return stays at the end of each
    // line.
    QList<QByteArray> lineas = f.readAll().split('\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

TEST_F(VisorUnoTest, TheSelectionIsExportedInTheOrderItWasPicked) {
    for (int n = 1; n <= 3; ++n)
        pesada(n, at(n), {{"PES_ENT", 20000.0 + n}, {"PES_SAL", 9000.0}});
    VisorUno* v = visor(Variant(), QString(), 0);
    ASSERT_EQ(numeros(v), QStringList({"000001", "000002", "000003"}));
    const QList<QByteArray> todas = exportar(v, dir.file("todas.txt"));
    // Stops the test on a wrong size, since the lines are indexed below as the reference for every
    // order.
    ASSERT_EQ(todas.size(), 3) << "no selection: every listed weighing, in the list's order";
    for (const QByteArray& l : todas)
        EXPECT_TRUE(l.endsWith('\r'));

    // picked 3, 1, 2
    for (int fila : {2, 0, 1})
        QTest::mouseClick(v->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          v->Grid->visualRect(v->Modelo()->index(fila, ColNumero)).center());
    ASSERT_EQ(v->Grid->selectionModel()->selectedRows().size(), 3);
    // Rows 2, 0 and 1 were picked in that order, so the file starts with the third line of the
    // full export.
    EXPECT_EQ(exportar(v, dir.file("elegidas.txt")), QList<QByteArray>({todas[2], todas[0], todas[1]}));

    // one dropped and picked again goes last
    QTest::mouseClick(v->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      v->Grid->visualRect(v->Modelo()->index(2, ColNumero)).center());
    // The click before took row 2 out of the selection and this one puts it back. The order kept
    // goes from 3, 1, 2 to 1, 2 and then to 1, 2, 3.
    QTest::mouseClick(v->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      v->Grid->visualRect(v->Modelo()->index(2, ColNumero)).center());
    EXPECT_EQ(exportar(v, dir.file("otra.txt")), QList<QByteArray>({todas[0], todas[1], todas[2]}));
}

TEST_F(VisorUnoTest, ClosingTellsTheBrowseFormOfItsKindOnly) {
    AmoPrueba prv, aux;
    // The registry keeps the address of a local object, so both forms are withdrawn before the
    // test ends.
    RegistrarBrowse(2, &prv);
    RegistrarBrowse(7, &aux);
    VisorUno* a = visor(1, "A", 2);
    VisorUno* b = visor(1, "B", 7);
    // A viewer of kind 0 has no form registered here, so its close must add no notice to either
    // list.
    VisorUno* c = visor(Variant(), QString(), 0);
    a->close();
    b->close();
    c->close();
    ASSERT_EQ(prv.avisos.size(), 1);
    EXPECT_EQ(prv.avisos[0].first, 1);
    EXPECT_EQ(prv.avisos[0].second, static_cast<HijoBrowse*>(a));
    ASSERT_EQ(aux.avisos.size(), 1);
    EXPECT_EQ(aux.avisos[0].second, static_cast<HijoBrowse*>(b));
    QuitarBrowse(&prv);
    QuitarBrowse(&aux);
    borrarCerradas();
}

TEST_F(VisorUnoTest, AResizedFormKeepsItsWidthAndTheGridFollowsItsHeight) {
    VisorUno* v = visor(12, "ACME", 1);
    // The width is worked out by the viewer, and a resize 100 pixels wider falls back to it. The
    // height is free: the grid takes it all except its own top and the 52 pixels kept below.
    const int ancho = v->AnchoCalculado();
    EXPECT_EQ(v->width(), ancho);
    v->resize(ancho + 100, 400);
    EXPECT_EQ(v->width(), ancho);
    EXPECT_EQ(v->Grid->height(), 400 - v->Grid->y() - 52);
}

// The report layer's stand-in keeps the requests it is handed.
class VisorUnoReportTest : public VisorUnoTest {
protected:
    void SetUp() override {
        VisorUnoTest::SetUp();
        EjecutorInformesActual() = [this](const PeticionInforme& p) { pedidos << p; };
    }
    void TearDown() override {
        // The runner captures this fixture by address and would be called on a dead object if it
        // stayed. Clearing it also restores the state in which the Report button is off.
        EjecutorInformesActual() = nullptr;
        VisorUnoTest::TearDown();
    }
    QList<PeticionInforme> pedidos;
};

TEST_F(VisorUnoReportTest, OneCustomersReportCarriesItsDatesCodeAndName) {
    cliente(12, "ACME");
    VisorUno* v = visor(12, "ACME", 1);
    ASSERT_TRUE(v->Report->isEnabled());
    v->chkDd->setChecked(true);
    v->FchDd->setDate(QDate(2026, 12, 5));
    v->chkHt->setChecked(true);
    v->FchHt->setDate(QDate(2026, 12, 7));
    v->Report->click();
    ASSERT_EQ(pedidos.size(), 1);
    const PeticionInforme& p = pedidos[0];
    EXPECT_EQ(p.fichero, RutaPrograma("CLIUNO.RPT"));
    EXPECT_EQ(p.datos, General().BaseDatos);
    // The formulas are compared by position. A customer code goes as a bare six-digit number,
    // while the name is wrapped in quotes as text.
    EXPECT_EQ(p.formulas.mid(0, 7),
              (QStringList{"FchDd= Date(2026,12,5)", "FchHt= Date(2026,12,7)", "EsCLI=True", "Codi=000012",
                           "Nomb=\"ACME\"", "dpr= 2", "dim= 2"}));
    // value() gives an empty text past the end of the list, so a short list fails the comparison
    // instead of ending the run.
    EXPECT_EQ(p.formulas.value(7), "TXT00= \"PESAJE DE VEHÍCULOS\"");
    EXPECT_EQ(p.formulas.value(8), "TXT01= \"Listado de pesadas del \"");

    v->chkDd->setChecked(false);
    v->chkHt->setChecked(false);
    v->Report->click();
    ASSERT_EQ(pedidos.size(), 2);
    // Unticked limits are still sent, as a zero date, so the formulas after them keep their
    // positions.
    EXPECT_EQ(pedidos[1].formulas.mid(0, 2), (QStringList{"FchDd= Date(0,0,0)", "FchHt= Date(0,0,0)"}));

    VisorUno* veh = visor("AUTO0001", "1234abc", 11);
    veh->Report->click();
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[2].fichero, RutaPrograma("VEHUNO.RPT"));
    // The same position as the customer code, but quoted, since a vehicle code is text.
    EXPECT_EQ(pedidos[2].formulas.value(3), "Codi=\"AUTO0001\"");
}

TEST_F(VisorUnoReportTest, AllWeighingsOpenTheListingWindowOwnedByTheViewer) {
    VisorUno* v = visor(Variant(), QString(), 0);
    ASSERT_TRUE(v->Report->isEnabled());
    // The first function opens the listing window and stays inside click() until it closes; the
    // second receives that window and works it.
    const bool abierta = ModalBox().run([&] { v->Report->click(); },
                                        [&](QWidget* w) {
                                            auto* f = qobject_cast<fListados*>(w);
                                            ASSERT_NE(f, nullptr);
                                            EXPECT_EQ(f->parentWidget(), v);
                                            f->Hacer->click();
                                            // Hacer sends the request but Salir is what ends the
                                            // window and lets the outer click return, hence the
                                            // false expected from run.
                                            f->Salir->click();
                                        });
    EXPECT_FALSE(abierta);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].fichero, RutaPrograma("GENERAL.RPT"));
}

TEST_F(VisorUnoTest, WithoutAReportEngineTheReportButtonIsOff) {
    // This fixture sets no report runner, and both the viewer of all weighings and that of one
    // customer must notice.
    EXPECT_FALSE(visor(Variant(), QString(), 0)->Report->isEnabled());
    EXPECT_FALSE(visor(12, "ACME", 1)->Report->isEnabled());
}

} // namespace

namespace {

// The viewer of all weighings (from the portal, the whole screen) and of one customer (above the
// portal's bar) stand whole on the screen: the buttons under the list within reach.
TEST_F(VisorUnoTest, BothViewersStandWithinReachOnTheScreen) {
    // When this returns true the test has nothing left to do here; otherwise the rest measures the
    // screen of the present run.
    if (EnCadaPantalla()) return;
    cliente(12, "ACME");
    for (int i = 1; i <= 40; ++i)
        pesada(i, at(5), {{"CODCLI", 12}, {"PES_ENT", 24560.0}, {"PES_SAL", 11200.0}});
    const QRect pantalla = portal->screen()->geometry();
    // The screen size goes into the picture names so that one size does not overwrite another.
    const QString medida = QStringLiteral("%1x%2").arg(pantalla.width()).arg(pantalla.height());
    VisorUno* todas = visor(Variant(), QString(), 0);
    saveScreenshot(todas, QStringLiteral("visoruno_todas_") + medida);
    // The complaints are joined into one text, so a failure prints them and an empty text means
    // there are none.
    EXPECT_EQ(FueraDeAlcance(todas, pantalla).join(QLatin1Char('\n')).toStdString(), "");
    todas->close();
    VisorUno* uno = visor(12, "ACME", 1);
    saveScreenshot(uno, QStringLiteral("visoruno_cliente_") + medida);
    // The one customer viewer may not use the strip of the portal's bar: on a screen 768 high with
    // a bar of 40, it has 728.
    const QRect sobreBarra(pantalla.x(), pantalla.y(), pantalla.width(), pantalla.height() - panel->height());
    EXPECT_EQ(FueraDeAlcance(uno, sobreBarra).join(QLatin1Char('\n')).toStdString(), "");
    uno->close();
}

} // namespace
