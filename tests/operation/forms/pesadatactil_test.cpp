// A whole weighing on a touch screen: the references of the entry picked in the touch picker, a
// transporter typed by name and memorised as a new master record, then the exit with a
// shrinkage typed; real SQLite file, simulated platform.
#include "operation/camposreferencia.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/opstouch.h"
#include "operation/selectorreferencia.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"
#include "support/screenshot.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// The popup: the text typed so far accepted as a new name, made whole.
class SelectorNombre : public SelectorReferencia {
public:
    // Notes what it was asked, then answers with code 0 and the whole name: accepted, but matching
    // no existing record. The field logic must then create the master record.
    bool Accion(QWidget*, int16_t ref, int32_t& Cod, QString& Nom) override {
        llamadas << QStringLiteral("%1 %2").arg(ref).arg(Nom);
        Cod = 0;
        Nom = nombre;
        return true;
    }
    QStringList llamadas;
    QString nombre;
};

// The screen's side of the picker: the chosen code into the focused field, then the first empty
// field, as the operating screen does.
class Pantalla : public QWidget {
    Q_OBJECT
public:
    // Wires the data area to the touch windows: the area decides when a picker or keyboard is
    // wanted, and these callbacks open or close it.
    Pantalla(NucleoOperativa& n, CamposReferencia& campos) : m_n(n) {
        area = new AreaDatos(n, campos, this);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(area);
        area->DescargarSelector = [] { opsTouch::Descargar(); };
        area->MostrarTeclado = [this] {
            ++teclados;
            kyB::Mostrar(this, area);
        };
        area->AbrirSelector = [this](int16_t tipo, int x, int y) {
            // The area's x and y are taken as positions in this widget, and the picker is placed
            // in screen coordinates.
            const QPoint p = mapToGlobal(QPoint(x, y));
            opsTouch::Activar(this, tipo, p.x(), p.y());
        };
    }
    // Takes the picker's choice. Nothing here calls it directly: Activar receives this widget, and
    // Q_INVOKABLE lets the method be called by name. A code goes into the focused field, an empty
    // text skips that field, and without a platform in operation the choice is ignored.
    Q_INVOKABLE void TomaReferente(const QString& X) {
        if (m_n.PlataformaEnOperacion < 0) return;
        Enfocar& foco = area->foco();
        if (X.isEmpty()) {
            int16_t t = 13;
            foco.SaltoFoco(t);
        } else if (auto* caja = qobject_cast<QLineEdit*>(foco.ControlEnfocado())) {
            // Looks up which field the focused box belongs to, so the code is written through the
            // core's screen data instead of only into the box.
            for (int c = 0; c < DatosPantalla::kCampos; ++c)
                if (area->Control(static_cast<Campo>(c)) == caja)
                    m_n.Pantalla.setTexto(static_cast<Campo>(c), X);
        }
        // Moving to the next empty field can open the picker again for that field's kind; when no
        // field is empty the picker is closed.
        if (!foco.BuscaPrimeroVacio()) opsTouch::Descargar();
    }
    AreaDatos* area = nullptr;
    int teclados = 0;

private:
    NucleoOperativa& m_n;
};

// Joins the core, the field logic and the small screen above as the program would. Weights come
// from a simulated platform and the machine advances by explicit cycles.
class PesadaTactilTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().TouchScreen = true;
        General().TecladoDatos = false;
        General().UsoCliente = 1;
        // Suppliers are switched off, so the picker must go from customers (kind 1) to products
        // (3) and then transporters (4).
        General().UsoProveedor = 0;
        General().UsoProducto = 1;
        General().UsoTransportista = 1;
        General().Rendimiento = 1;
        General().MemorizarReferencias = 2;
        crear();
        campos = std::make_unique<CamposReferencia>(n());
        campos->Selector = &selector;
        pantalla = std::make_unique<Pantalla>(n(), *campos);
        campos->Siguiente = [this] {
            int16_t t = 13;
            area()->foco().SaltoFoco(t);
        };
        // Texts the core writes reach the boxes through this observer; without it the boxes would
        // keep their old contents.
        n().Pantalla.setObservador([this](Campo c) { area()->Refrescar(c); });
        pantalla->resize(560, 520);
        pantalla->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        pantalla->activateWindow();
        // Qt gives keyboard focus only inside the active window, and the focus changes are what
        // open the picker and the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
    }
    void TearDown() override {
        kyB::Descargar();
        opsTouch::Descargar();
        // Deletions put off with deleteLater are not carried out by a plain processEvents call, so
        // they are flushed here while the screen still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The observer reaches into pantalla, so it is removed before pantalla is destroyed;
        // campos goes last because the data area was built on it.
        n().Pantalla.setObservador(nullptr);
        pantalla.reset();
        campos.reset();
        General().TouchScreen = false;
        OperacionPrueba::TearDown();
    }
    AreaDatos* area() { return pantalla->area; }
    QLineEdit* caja(Campo c) { return area()->Caja(c); }
    void enfocar(Campo c) {
        caja(c)->setFocus();
        QCoreApplication::processEvents();
    }
    // The picker's row showing nombre pressed.
    void elegir(const QString& nombre) {
        opsTouch* p = opsTouch::Actual();
        ASSERT_NE(p, nullptr);
        // Rows are numbered from 1. Hidden rows are passed over, since they are not on offer
        // whatever text they hold.
        for (int i = 1; i <= opsTouch::kFilas; ++i)
            if (p->Marco(i)->isVisible() && p->lbTexto(i)->text() == nombre) {
                QFrame* m = p->Marco(i);
                QTest::mouseClick(m, Qt::LeftButton, {}, m->rect().center());
                // The press can close the picker, and this flush then destroys it, so p and m are
                // not touched afterwards.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return;
            }
        // A failure here ends only this helper; the calling test goes on to its next line.
        FAIL() << "no row " << nombre.toStdString();
    }
    PlataformaPrueba& pl() { return plataformas[0]; }

    SelectorNombre selector;
    std::unique_ptr<CamposReferencia> campos;
    std::unique_ptr<Pantalla> pantalla;
};

TEST_F(PesadaTactilTest, AnEntryPickedByTouchAndItsExitWithShrinkage) {
    // The codes do not follow the order of the names: ARENA is 4 and GRAVA 3, so a list sorted by
    // code would fail the first-row check below.
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (5, 'ACME')");
    db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (8, 'BETA')");
    db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (3, 'GRAVA')");
    db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (4, 'ARENA')");
    area()->DisponerDatos(false, 0);
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));

    // the plate gets the keyboard, the customer the picker of customers
    enfocar(Campo::Matri);
    EXPECT_EQ(pantalla->teclados, 1);
    EXPECT_FALSE(opsTouch::Cargado());
    ASSERT_TRUE(kyB::Cargado());
    saveScreenshot(kyB::Actual(), "pesadatactil_teclado");
    n().Pantalla.setTexto(Campo::Matri, "1234BCD");
    enfocar(Campo::cdCli);
    ASSERT_TRUE(opsTouch::Cargado());
    EXPECT_FALSE(kyB::Cargado()); // the picker took its place
    EXPECT_EQ(opsTouch::Actual()->Tipo(), 1);
    saveScreenshot(pantalla.get(), "pesadatactil_pantalla");
    saveScreenshot(opsTouch::Actual(), "pesadatactil_clientes");

    // the choice fills the customer and the picker comes back for the product
    elegir("BETA");
    // The code 8 is shown padded to six digits.
    EXPECT_EQ(caja(Campo::cdCli)->text(), "000008");
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), "BETA");
    ASSERT_TRUE(opsTouch::Cargado());
    EXPECT_EQ(opsTouch::Actual()->Tipo(), 3);
    EXPECT_EQ(opsTouch::Actual()->lbTexto(1)->text(), "ARENA");
    elegir("GRAVA");
    EXPECT_EQ(n().Pantalla.Texto(Campo::CdPrd), "000003");
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbPrd), "GRAVA");

    // no transporter yet: the picker is empty, a name is typed and becomes transporter 1
    ASSERT_TRUE(opsTouch::Cargado());
    EXPECT_EQ(opsTouch::Actual()->Tipo(), 4);
    EXPECT_FALSE(opsTouch::Actual()->Marco(1)->isVisible());
    selector.nombre = "TRANSPORTES O'BRIEN";
    // One letter is enough to call the popup, with kind 4 and the text "T". Its answer has code 0,
    // so the name is stored under the first free code, 1; the apostrophe checks that the name is
    // quoted properly in the SQL.
    QTest::keyClicks(caja(Campo::CdTrp), "T");
    EXPECT_EQ(selector.llamadas, QStringList{"4 T"});
    EXPECT_EQ(n().Pantalla.Texto(Campo::CdTrp), "000001");
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbTrp), "TRANSPORTES O'BRIEN");
    EXPECT_EQ(cuenta("SELECT Count(*) FROM TRANSP WHERE CODTRP = 1 AND NOMTRP = 'TRANSPORTES O''BRIEN'"), 1);

    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaTara));
    // Cleared after the operation starts, so that starting it cannot set it again.
    n().ImprimirTicket = false;
    ciclos(1);
    // The first cycle ran with the platform empty. Now 14000 is weighed and the machine waits for
    // clearing; back at 0, two cycles release the platform.
    pl().pesar(14000);
    ciclos(1);
    EXPECT_EQ(n().FaseOperacion, Fase::EsperandoDespeje);
    pl().pesar(0);
    ciclos(2);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    dao::Recordset t =
        db.OpenRecordset("SELECT IDENTI, CODCLI, CODPRD, CODTRP FROM TRANSITO", dao::dbOpenSnapshot);
    ASSERT_FALSE(t.Eof());
    const int32_t id = t.Value(0).toLong();
    EXPECT_EQ(t.Value(1).toLong(), 8);
    EXPECT_EQ(t.Value(2).toLong(), 3);
    EXPECT_EQ(t.Value(3).toLong(), 1);
    t.Close();

    // the exit: the transit on the screen, the truck on the platform, a shrinkage typed
    opsTouch::Descargar();
    ASSERT_TRUE(n().Almacen.ActivarTransito(id));
    dao::Recordset rs = n().Almacen.RecordsetTransito();
    n().TransitoAPantalla(rs);
    rs.Close();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    area()->DisponerDatos(true, 0);
    ASSERT_TRUE(area()->Fila(ReglasCampos::FilaMerma)->isVisible());
    // The net is put in by hand, as nothing has been weighed yet: 40000 - 120 gives the 39880
    // expected in Neto2.
    n().Pantalla.setTexto(Campo::Neto1, "40000");
    enfocar(Campo::txMerma);
    EXPECT_FALSE(opsTouch::Cargado()); // no reference: the keyboard
    // The letter is dropped and the digits around it are kept, giving 120.
    QTest::keyClicks(caja(Campo::txMerma), "12x0");
    EXPECT_EQ(caja(Campo::txMerma)->text(), "120");
    EXPECT_EQ(n().Pantalla.Texto(Campo::Neto2), FormatoPeso(Variant(39880.0f)));
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::Salida));
    n().ImprimirTicket = false;
    ciclos(1);
    // 54000 less the entry's 14000 is the same 40000 used above. The finished weighing must carry
    // over the references and remove the transit.
    pl().pesar(54000);
    ciclos(2);
    EXPECT_EQ(nivel(), 0);
    dao::Recordset p = db.OpenRecordset("SELECT CODCLI, CODPRD, CODTRP, PES_ENT, PES_SAL, MERMA FROM PESADA",
                                        dao::dbOpenSnapshot);
    ASSERT_FALSE(p.Eof());
    EXPECT_EQ(p.Value(0).toLong(), 8);
    EXPECT_EQ(p.Value(1).toLong(), 3);
    EXPECT_EQ(p.Value(2).toLong(), 1);
    EXPECT_EQ(p.Value(3).toDouble(), 14000);
    EXPECT_EQ(p.Value(4).toDouble(), 54000);
    EXPECT_EQ(p.Value(5).toDouble(), 120);
    p.Close();
    EXPECT_EQ(cuenta("SELECT Count(*) FROM TRANSITO"), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

} // namespace

#include "pesadatactil_test.moc"
