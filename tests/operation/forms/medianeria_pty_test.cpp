// Split loads from the operating screen: a transit weighed in on a simulated S400 over a
// pseudo-terminal, then its exit shared among partners in the split editor opened by the
// screen's tick box, or given whole to its only partner.
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/mediane.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/listaspantalla.h"
#include "operation/forms/medianeriapantalla.h"
#include "pantallapty.h"
#include "support/screenshot.h"
#include "ui/toolkit/enfocar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <array>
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

    // The screen started and the vehicle weighed in at 14000 as customer 7's: its transit.
    int32_t entrada(const QString& matricula) {
        pesar(0);
        pantalla();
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
