// Split loads from the operating screen: a transit weighed in on a simulated S400 over a
// pseudo-terminal, then its exit shared among partners in the split editor opened by the
// screen's tick box, or given whole to its only partner.
#include "compat/report/controlinforme.h"
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/mediane.h"
#include "masterdata/pesadasvisor.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/listaspantalla.h"
#include "operation/forms/medianeriapantalla.h"
#include "operation/valornumerico.h"
#include "pantallapty.h"
#include "printing/listados.h"
#include "support/screenshot.h"
#include "support/textopdf.h"
#include "ui/toolkit/enfocar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

class MedianeriaPty : public PantallaPty {
protected:
    void SetUp() override {
        PantallaPty::SetUp();
        General().Medianeria = 1;
        General().UsoCliente = 1;
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        const std::pair<int, const char*> socios[] = {{7, "ACME"}, {8, "OCHO"}, {9, "NUEVE"}};
        for (const auto& [codigo, nombre] : socios)
            db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                       {Variant(codigo), Variant(nombre)});
    }

    AreaDatos* area() const { return op->findChild<AreaDatos*>(); }
    static void teclearEn(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        QTest::keyClicks(caja, texto);
    }

    // The vehicle weighed in at 14000 as customer 7's (the screen started first when it is not
    // yet): its transit.
    int32_t entrada(const QString& matricula) {
        pesar(0);
        if (!op) pantalla();
        PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
        EXPECT_NE(pl, nullptr);
        if (!pl) return 0;
        EXPECT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));
        n().PedirPlataforma(0);
        EXPECT_EQ(n().PlataformaEnOperacion, 0);
        teclearEn(area()->Caja(Campo::Matri), matricula);
        teclearEn(area()->Caja(Campo::cdCli), QStringLiteral("7"));
        EXPECT_EQ(qobject_cast<QLabel*>(area()->Control(Campo::LbCli))->text(), QStringLiteral("ACME"));
        clic(op->EntraTara);
        EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
        pesar(14000);
        EXPECT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }));
        pesar(0);
        EXPECT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
        return static_cast<int32_t>(
            cuenta(QStringLiteral("SELECT IDENTI FROM TRANSITO WHERE MATRIC = '%1'").arg(matricula)));
    }

    // The transit on the screen for its exit, as the transit list puts it: its token taken by
    // the only exit platform.
    void salida(int32_t id) {
        ASSERT_TRUE(n().Almacen.ActivarTransito(id));
        ASSERT_TRUE(n().MostrarTestigo());
        ASSERT_EQ(n().PlataformaEnOperacion, 0);
        ASSERT_TRUE(n().ModoSalida);
        ASSERT_FALSE(n().TestigoVisible);
    }

    struct Fila {
        double codigo, neto, porcentaje;
        bool operator==(const Fila&) const = default;
    };
    std::vector<Fila> pesadas() {
        dao::Database db;
        EXPECT_TRUE(AbrirBaseDatos(db));
        dao::Recordset r = db.OpenRecordset(
            QStringLiteral("SELECT CODCLI, NETOM, PORCEN FROM PESADA ORDER BY ID"), dao::dbOpenSnapshot);
        std::vector<Fila> filas;
        for (; !r.Eof(); r.MoveNext())
            filas.push_back({r.Value(0).toDouble(), r.Value(1).toDouble(), r.Value(2).toDouble()});
        return filas;
    }

    // Whether the split editor showed while done() did not hold yet; an editor shown is
    // cancelled.
    bool editorVisto(const std::function<bool()>& done) {
        bool visto = false;
        QTimer buscar;
        buscar.setInterval(5);
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            Mediane* f = Mediane::Abierto();
            if (!f || !f->isVisible()) return;
            visto = true;
            f->Cancelar();
        });
        buscar.start();
        EXPECT_TRUE(hasta(done));
        return visto;
    }
    // The editor, once it shows, gets its cells typed by teclear and is accepted with F4.
    void alAbrirElEditor(QTimer& buscar, bool& visto, const std::function<void(Mediane*)>& teclear) {
        buscar.setInterval(5);
        QObject::connect(&buscar, &QTimer::timeout, [&buscar, &visto, teclear] {
            Mediane* f = Mediane::Abierto();
            if (!f || !f->isVisible() || visto) return;
            visto = true;
            buscar.stop();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            teclear(f);
            QTest::keyClick(f->Rejilla, Qt::Key_F4);
            if (Mediane::Abierto() == f && f->isVisible()) f->Cancelar();
        });
        buscar.start();
    }
    // The general listing of every weighing printed to a file: its grand total line.
    QString totalListado() {
        const PeticionInforme p = PeticionListadoGeneral(OpcionesListado{});
        report::ControlInforme c;
        c.PonerFichero(p.fichero);
        c.PonerDatos(0, p.datos);
        for (int i = 0; i < p.formulas.size(); ++i)
            c.PonerFormula(i, p.formulas[i]);
        c.PonerDestino(report::ControlInforme::Fichero);
        c.PonerFicheroPdf(dir.file("listado.pdf"));
        if (!c.Accion(1)) return c.Error();
        for (const QString& l : LineasPdf(dir.file("listado.pdf")))
            if (l.contains(QStringLiteral("TOTAL GENERAL"))) return l.simplified();
        return QString();
    }

    // texto typed into the editor's cell (fila, col) and confirmed with Enter.
    static void celda(Mediane* f, int fila, int col, const QString& texto) {
        f->Rejilla->setFocus();
        f->Rejilla->setCurrentIndex(f->Rejilla->model()->index(fila, col));
        QTest::keyClick(f->Rejilla, texto.at(0).toLatin1());
        QWidget* editor = f->Rejilla->indexWidget(f->Rejilla->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(MedianeriaPty, AnExitSharedAmongThreePartnersInTheEditorWritesOneRowEach) {
    const int32_t id = entrada(QStringLiteral("1234BCD"));
    ASSERT_GT(id, 0);
    salida(id);
    MedianeriaPantalla* med = op->frMed;
    ASSERT_NE(med, nullptr);
    ASSERT_TRUE(med->isVisibleTo(op.get()));
    ASSERT_TRUE(med->OpMed->isVisibleTo(op.get())) << "an exit may be split";
    EXPECT_EQ(med->OpMed->text(), QStringLiteral("Med."));
    EXPECT_EQ(med->PorCto->text(), QStringLiteral("100")) << "the only share takes it all";
    EXPECT_FALSE(med->PorCto->isReadOnly());
    QTest::mouseClick(med->OpMed, Qt::LeftButton);
    ASSERT_TRUE(med->OpMed->isChecked());
    EXPECT_TRUE(n().Pantalla.OpMed);
    EXPECT_FALSE(saveScreenshot(op.get(), "medianeria_salida").isEmpty());

    // the editor opens inside the step that took the weight
    bool visto = false;
    QTimer buscar;
    buscar.setInterval(5);
    QObject::connect(&buscar, &QTimer::timeout, [&] {
        Mediane* f = Mediane::Abierto();
        if (!f || !f->isVisible() || visto) return;
        visto = true;
        buscar.stop();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_FALSE(op->isEnabled()) << "the screen waits under the editor";
        EXPECT_EQ(f->Rejilla->model()->index(0, 0).data().toString(), QStringLiteral("000007"));
        celda(f, 0, 2, QStringLiteral("50"));
        celda(f, 1, 0, QStringLiteral("8"));
        celda(f, 1, 2, QStringLiteral("30"));
        celda(f, 2, 0, QStringLiteral("9"));
        EXPECT_FALSE(saveScreenshot(f, "medianeria_editor").isEmpty());
        // the last share's percentage and weight are what is left
        QTest::keyClick(f->Rejilla, Qt::Key_F4);
        if (Mediane::Abierto() == f && f->isVisible()) f->Cancelar();
    });
    buscar.start();
    clic(op->Salida);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::Salida);
    pesar(54000);
    ASSERT_TRUE(
        hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje || (visto && !Mediane::Abierto()); }));
    ASSERT_TRUE(visto) << "the split editor was not shown";
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_TRUE(op->isEnabled());
    EXPECT_EQ(nivel(), 0);
    const std::vector<Fila> filas = pesadas();
    EXPECT_EQ(filas, (std::vector<Fila>{{7, 20000, 50}, {8, 12000, 30}, {9, 8000, 20}}));
    double suma = 0;
    for (const Fila& f : filas)
        suma += f.neto;
    EXPECT_EQ(suma, 40000);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_FALSE(saveScreenshot(op.get(), "medianeria_registrada").isEmpty());
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_FALSE(med->isVisibleTo(op.get())) << "hidden with the data area";
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

// A valued load of 24,263 kg shared 50/30/20 from the screen: each share whole kilos that add
// up to the load, each valued on its own net, the rows' amounts the load's as the screen showed
// them, and the viewer's and the general listing's totals count the load once.
TEST_F(MedianeriaPty, AThreeWayValuedSplitAddsUpToTheLoadAndTotalsOnce) {
    General().Valorar = 7 | 32; // the price typed on the screen
    const int32_t id = entrada(QStringLiteral("1234BCD"));
    ASSERT_GT(id, 0);
    salida(id);
    pesar(38263);
    ASSERT_TRUE(hasta([&] { return n().Pantalla.Texto(Campo::Neto2) == QStringLiteral("24,263"); }))
        << qPrintable(n().Pantalla.Texto(Campo::Neto2));
    teclearEn(area()->Caja(Campo::Precio), QStringLiteral("2.5"));
    QLineEdit* descuento = area()->Caja(Campo::Descuento);
    descuento->setFocus();
    descuento->selectAll();
    QTest::keyClicks(descuento, QStringLiteral("10 %"));
    ASSERT_EQ(area()->Caja(Campo::Descuento)->text(), QStringLiteral("10 %"));
    // the load as the screen values it
    const double importe = ValorNumerico(n().Pantalla.Texto(Campo::Importe));
    const double total = ValorNumerico(n().Pantalla.Texto(Campo::TotalOficial));
    EXPECT_EQ(importe, 60657.5);
    EXPECT_EQ(total, 54591.75);
    QTest::mouseClick(op->frMed->OpMed, Qt::LeftButton);

    QTimer buscar;
    bool visto = false;
    QString pendiente;
    alAbrirElEditor(buscar, visto, [&](Mediane* f) {
        celda(f, 0, 2, QStringLiteral("50"));
        celda(f, 1, 0, QStringLiteral("8"));
        celda(f, 1, 2, QStringLiteral("30"));
        celda(f, 2, 0, QStringLiteral("9"));
        celda(f, 2, 2, QStringLiteral("20"));
        pendiente = f->PesoPend->text();
    });
    clic(op->Salida);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    ASSERT_TRUE(visto);
    EXPECT_EQ(pendiente, QStringLiteral("0")) << "the editor's pending after the third share";
    EXPECT_EQ(pesadas(), (std::vector<Fila>{{7, 12132, 50}, {8, 7279, 30}, {9, 4852, 20}}));

    dao::Database db;
    ASSERT_TRUE(AbrirBaseDatos(db));
    dao::Recordset r = db.OpenRecordset(
        QStringLiteral("SELECT NETOM, Importe, Descto, Dinero FROM PESADA ORDER BY ID"), dao::dbOpenSnapshot);
    double netos = 0, importes = 0, dineros = 0;
    for (; !r.Eof(); r.MoveNext()) {
        const double netom = r.Value(0).toDouble();
        EXPECT_NEAR(r.Value(1).toDouble(), 2.5 * netom, 0.005) << netom;
        EXPECT_NEAR(r.Value(3).toDouble(), 2.25 * netom, 0.005) << netom;
        netos += netom;
        importes += r.Value(1).toDouble();
        dineros += r.Value(3).toDouble();
    }
    r.Close();
    EXPECT_EQ(netos, 24263);
    EXPECT_NEAR(importes, importe, 0.005);
    EXPECT_NEAR(dineros, total, 0.005);

    // the viewer's totals: the load's net once (as the list signs it, exit heavier than entry),
    // the three shares' nets, the amount once
    const QStringList totales = PesadasVisor::TextosTotales(PesadasVisor::Totales(db, FiltroPesadas{}));
    EXPECT_EQ(totales.value(SumN), QStringLiteral("-24,263"));
    EXPECT_EQ(totales.value(SumP), QStringLiteral("24,263"));
    EXPECT_EQ(totales.value(SumD), QStringLiteral("54,591.75"));
    db.Close();
    EXPECT_EQ(totalListado(), QStringLiteral("TOTAL GENERAL -24,263 54,591.75"));
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

// A share typed above what is still to share is refused at its box with the editor's range
// message, and the box keeps what it held.
TEST_F(MedianeriaPty, AShareAboveWhatIsPendingIsRefusedAtItsBox) {
    const int32_t id = entrada(QStringLiteral("1234BCD"));
    ASSERT_GT(id, 0);
    salida(id);
    pesar(54000);
    ASSERT_TRUE(hasta([&] { return n().Pantalla.Texto(Campo::Neto2) == QStringLiteral("40,000"); }));
    MedianeriaPantalla* med = op->frMed;
    struct Caso {
        QLineEdit* caja;
        const char* texto;
        const char* queda;
        int mensaje;
    } casos[] = {{med->Parcial, "50000", "5000", 173}, {med->PorCto, "150", "15", 172}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        mensajes.clear();
        c.caja->setFocus();
        c.caja->selectAll();
        QTest::keyClicks(c.caja, QString::fromLatin1(c.texto));
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(c.mensaje));
        EXPECT_EQ(c.caja->text(), QString::fromLatin1(c.queda));
        EXPECT_EQ(n().Media(n().FilaMedianeria, c.caja == med->Parcial ? 3 : 2).toDouble(),
                  QString::fromLatin1(c.queda).toDouble());
    }
    // at the limit exactly
    mensajes.clear();
    med->Parcial->selectAll();
    QTest::keyClicks(med->Parcial, QStringLiteral("40000"));
    med->PorCto->selectAll();
    QTest::keyClicks(med->PorCto, QStringLiteral("100"));
    EXPECT_EQ(mensajes.count(), 0);
    clic(op->Salida);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }));
    EXPECT_EQ(pesadas(), (std::vector<Fila>{{7, 40000, 100}}));
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
}

// The tick of a split by the operator lasts that exit; an exit asked for from outside never opens
// the editor at the office, whatever the tick says.
TEST_F(MedianeriaPty, AfterTheOperatorsSplitAnExitAskedFromOutsideOpensNoEditor) {
    const int32_t id = entrada(QStringLiteral("1234BCD"));
    const int32_t otro = entrada(QStringLiteral("5678XYZ"));
    ASSERT_GT(otro, id);
    salida(id);
    MedianeriaPantalla* med = op->frMed;
    QTest::mouseClick(med->OpMed, Qt::LeftButton);
    QTimer buscar;
    bool visto = false;
    alAbrirElEditor(buscar, visto, [&](Mediane* f) {
        celda(f, 0, 2, QStringLiteral("60"));
        celda(f, 1, 0, QStringLiteral("8"));
    });
    clic(op->Salida);
    pesar(54000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }));
    ASSERT_TRUE(visto);
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_FALSE(n().Pantalla.OpMed) << "cleared with the exit's data";
    EXPECT_FALSE(med->OpMed->isChecked());

    // nobody at the screen: the exit asked by plate goes through with the tick set or not
    for (bool marcada : {false, true}) {
        SCOPED_TRACE(marcada);
        if (marcada) {
            // a transit of its own for the second pass
            ASSERT_GT(entrada(QStringLiteral("9999ZZZ")), 0);
        }
        n().Pantalla.OpMed = marcada;
        PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
        pesar(54000);
        ASSERT_TRUE(hasta([&] { return pl->Peso() == 54000.0f && pl->Esta(); }));
        const QString matricula = marcada ? QStringLiteral("9999ZZZ") : QStringLiteral("5678XYZ");
        ASSERT_TRUE(op->LinkExecute(QStringLiteral("MATRICULA ") + matricula));
        EXPECT_FALSE(editorVisto([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }))
            << "the split editor opened for an outside request";
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT SUM(NETOM) FROM PESADA WHERE MATRIC = '%1'").arg(matricula)),
                  40000);
        pesar(0);
        ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

TEST_F(MedianeriaPty, TheOnlyPartnerOfAnExitTakesTheWholeNet) {
    const int32_t id = entrada(QStringLiteral("5678XYZ"));
    ASSERT_GT(id, 0);
    salida(id);
    MedianeriaPantalla* med = op->frMed;
    ASSERT_NE(med, nullptr);
    EXPECT_EQ(med->PorCto->text(), QStringLiteral("100"));
    EXPECT_FALSE(med->OpMed->isChecked());
    // the exit's data: the first field left empty takes the focus, the exit can be pressed
    auto* enfocada = qobject_cast<QLineEdit*>(area()->foco().ControlEnfocado());
    ASSERT_NE(enfocada, nullptr);
    EXPECT_TRUE(enfocada->text().isEmpty()) << qPrintable(enfocada->objectName());
    EXPECT_NE(enfocada, area()->Caja(Campo::Matri));
    EXPECT_TRUE(op->Salida->isEnabled());
    clic(op->Salida);
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::Salida);
    pesar(54000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == Fase::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(pesadas(), (std::vector<Fila>{{7, 40000, 100}}));
    EXPECT_EQ(med->Parcial->text(), QStringLiteral("40000")) << "the share shown is the one written";
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

TEST_F(MedianeriaPty, ThePartnerUnlocksItsShareBoxesAndEmptyingItClearsThem) {
    pesar(0);
    pantalla();
    PlataformaOperativa* pl = n().Plataformas().ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    n().PedirPlataforma(0);
    MedianeriaPantalla* med = op->frMed;
    ASSERT_TRUE(med->isVisibleTo(op.get()));
    EXPECT_FALSE(med->OpMed->isVisibleTo(op.get())) << "an entry is not split";
    EXPECT_TRUE(med->PorCto->isReadOnly()) << "no partner yet";
    EXPECT_TRUE(med->Parcial->isReadOnly());
    QLineEdit* cliente = area()->Caja(Campo::cdCli);
    teclearEn(cliente, QStringLiteral("7"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), QStringLiteral("ACME"))
        << qPrintable(n().Pantalla.Texto(Campo::cdCli));
    EXPECT_FALSE(n().Pantalla.Bloqueado(Campo::PorCto));
    EXPECT_FALSE(med->PorCto->isReadOnly());
    EXPECT_FALSE(med->Parcial->isReadOnly());
    teclearEn(med->Parcial, QStringLiteral("12345"));
    EXPECT_EQ(n().Media(n().FilaMedianeria, 3).toDouble(), 12345) << "the share's row follows the box";
    cliente->selectAll();
    QTest::keyClick(cliente, Qt::Key_Backspace);
    EXPECT_TRUE(med->PorCto->isReadOnly());
    EXPECT_EQ(med->Parcial->text(), QString());
    n().Cancela();
}

} // namespace
