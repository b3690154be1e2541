// The preview window offscreen: pages, zoom and saving as PDF, and the report runner that the
// program registers, from a browse form's list button and from inside a modal form.
#include "compat/report/controlinforme.h"
#include "printing/forms/registroinformes.h"
#include "printing/forms/vistaprevia.h"

#include "masterdata/forms/brwcli.h"
#include "masterdata/forms/formasprueba.h"
#include "printing/forms/flistados.h"
#include "support/textopdf.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using trebuc::Variant;

namespace {


// Previews opened with a parent are found as well, since they are windows of their own. The
// visibility test leaves out those already closed but not yet destroyed.
QList<VistaPrevia*> Vistas() {
    QList<VistaPrevia*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<VistaPrevia*>(w); v && v->isVisible()) out << v;
    return out;
}

// 200 numbered rows of a template with no data file behind them.
std::shared_ptr<const report::DocumentoInforme> Documento() {
    report::PlantillaInforme p;
    QString error;
    // EXPECT is used because the fatal ASSERT macros return without a value, which a function
    // returning a document cannot do.
    EXPECT_TRUE(report::LeerPlantilla(
        "[Informe]\r\nLinea= {TXT00}\r\n[Datos]\r\nOrigen= T\r\n[Columnas]\r\n"
        "Columna= N | Row | 8 | I | | N\r\nColumna= N | Number | 8 | D | | S\r\nTotal= ALL\r\n",
        p, error))
        << error.toStdString();
    report::FormulasInforme f;
    // Supplies the text for {TXT00} in the template's heading line, which the PDF test later looks
    // for on the first page.
    f.Poner(0, QStringLiteral("TXT00= \"A LONG LIST\""));
    // The rows hold 1 to 200, so the column total is 200 * 201 / 2 = 20100, the figure expected on
    // the last page.
    QList<QVector<Variant>> filas;
    for (int i = 1; i <= 200; ++i)
        filas << QVector<Variant>{Variant(int32_t(i))};
    return std::make_shared<report::DocumentoInforme>(p, f, filas, QStringList{"N"});
}

class VistaPreviaTest : public FormasPrueba {
protected:
    // The runner and the two outputs are program-wide settings that RegistrarInformes may have
    // filled. They are cleared before the base class tears down, so that no test inherits them
    // from the one before.
    void TearDown() override {
        EjecutorInformesActual() = nullptr;
        report::ControlInforme::SalidaVentana() = nullptr;
        report::ControlInforme::SalidaImpresora() = nullptr;
        FormasPrueba::TearDown();
    }
};

} // namespace

TEST_F(VistaPreviaTest, OpensOnPageOneOfAllAndPagesOn) {
    auto* v = new VistaPrevia(Documento());
    v->show();
    const int n = v->Paginas();
    // At least three pages are needed, because the button and then Page Down each move on by one
    // and must reach index 2.
    ASSERT_GE(n, 3);
    // Pagina() counts from 0 while the status text counts from 1, so index 0 reads as page 1.
    EXPECT_EQ(v->Pagina(), 0);
    EXPECT_EQ(v->Estado->text(), QStringLiteral("Página 1 de %1").arg(n));
    EXPECT_FALSE(v->Anterior->isEnabled());
    saveScreenshot(v, "vistaprevia");

    // Kept as a value, so it still holds the first page after the preview has painted the second.
    const QImage primera = v->Imagen();
    v->Siguiente->click();
    EXPECT_EQ(v->Estado->text(), QStringLiteral("Página 2 de %1").arg(n));
    EXPECT_NE(v->Imagen(), primera) << "the second page is painted";
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->Pagina(), 2);
    v->Ultima->click();
    EXPECT_EQ(v->Pagina(), n - 1);
    EXPECT_FALSE(v->Siguiente->isEnabled());
    // A click on a disabled button does nothing in Qt, so the page index must stay at the last
    // one.
    v->Siguiente->click();
    EXPECT_EQ(v->Pagina(), n - 1);
    QTest::keyClick(v, Qt::Key_Home);
    EXPECT_EQ(v->Pagina(), 0);

    // Measured at the opening zoom; 200 must then double the width, with 2 pixels allowed for
    // rounding.
    const QSize tamano = v->Imagen().size();
    v->Escala->setCurrentIndex(v->Escala->findData(200));
    // Changing the index from code does not make a combo box emit activated, which Qt keeps for
    // choices made by the user, so the signal is sent by hand.
    Q_EMIT v->Escala->activated(v->Escala->currentIndex());
    EXPECT_EQ(v->Zoom(), 200);
    EXPECT_NEAR(v->Imagen().width(), tamano.width() * 2, 2);
    v->close();
}

TEST_F(VistaPreviaTest, SavesEveryPageAsPdf) {
    auto* v = new VistaPrevia(Documento());
    v->show();
    ASSERT_TRUE(v->GuardarPdf(dir.file("vista.pdf")));
    // Pages are separated by form feeds. Empty pieces are dropped, so a feed after the last page
    // adds nothing to the count, and a page without text would make it fall short.
    const QStringList paginas = TextoPdf(dir.file("vista.pdf")).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), v->Paginas());
    EXPECT_TRUE(paginas.first().contains("A LONG LIST"));
    EXPECT_TRUE(paginas.last().contains(QRegularExpression("ALL +20100")));

    // A path in a folder that does not exist must give false and a single message, and the
    // successful save before it must have given none.
    EXPECT_FALSE(v->GuardarPdf(dir.file("no/such/folder/vista.pdf")));
    EXPECT_EQ(mensajes.count(), 1);
    v->close();
}

TEST_F(VistaPreviaTest, TheCustomersListButtonOpensThePreview) {
    // Registering comes first: the list button goes through the registered runner, which other
    // tests leave cleared.
    RegistrarInformes();
    cliente(1, "ALFA");
    cliente(2, "BETA");
    BrwCli::Mostrar(portal);
    BrwCli* b = BrwCli::Instancia();
    ASSERT_TRUE(b->Listar->isEnabled());
    b->Listar->click();
    const QList<VistaPrevia*> vistas = Vistas();
    // The message count is printed on failure because a report that cannot run shows a message
    // instead of a preview.
    ASSERT_EQ(vistas.size(), 1) << mensajes.count();
    EXPECT_EQ(vistas[0]->Estado->text(), "Página 1 de 1");
    saveScreenshot(vistas[0], "vistaprevia-clientes");
    // The contents are checked through a saved PDF, whose text can be searched, unlike the painted
    // page.
    ASSERT_TRUE(vistas[0]->GuardarPdf(dir.file("clientes.pdf")));
    const QString t = TextoPdf(dir.file("clientes.pdf"));
    EXPECT_TRUE(t.contains("Listado General de Clientes"));
    EXPECT_TRUE(t.contains(QRegularExpression("000002 +BETA")));
}

TEST_F(VistaPreviaTest, FromAModalFormThePreviewIsItsChildAndTakesInput) {
    RegistrarInformes();
    proveedor(1, "UNO");
    QDialog dialogo(portal);
    VistaPrevia* vista = nullptr;
    bool bloqueada = true;
    // exec() blocks, so the work is queued to run inside the dialog's own event loop, when the
    // dialog is already modal.
    QTimer::singleShot(0, &dialogo, [&] {
        // Checks in this callback must not be fatal: an ASSERT would return before accept(), and
        // exec() would never end.
        EXPECT_TRUE(EjecutarInforme(PeticionListado("LSTREF2.RPT", "LstRef2RPT")));
        const QList<VistaPrevia*> vistas = Vistas();
        if (vistas.size() == 1) {
            vista = vistas[0];
            EXPECT_EQ(vista->parentWidget(), &dialogo);
            QTest::keyClick(vista, Qt::Key_Escape);
            // Starts as true, so it turns false only when Escape has really closed the preview
            // while the dialog was modal.
            bloqueada = vista->isVisible();
        }
        dialogo.accept();
    });
    dialogo.exec();
    ASSERT_NE(vista, nullptr);
    EXPECT_FALSE(bloqueada) << "Escape closed the preview";
}

TEST_F(VistaPreviaTest, ABadTemplateShowsItsMessageAndNoPreview) {
    RegistrarInformes();
    // The unknown column stands on the fifth line of this text, counting both section headings
    // before it, which is the line number the message must give.
    dir.write("LSTREF1.RPT",
              "[Informe]\r\n[Datos]\r\nOrigen= CLIENTE\r\n[Columnas]\r\nColumna= XYZ | X | 6 | D | | N\r\n");
    EXPECT_FALSE(EjecutarInforme(PeticionListado("LSTREF1.RPT", "LstRef1RPT")));
    EXPECT_TRUE(Vistas().isEmpty());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, RutaPrograma("LSTREF1.RPT") + ", line 5: unknown column XYZ");
}

TEST_F(VistaPreviaTest, TheListingWindowShowsTheGeneralListingGroupedInThePreview) {
    RegistrarInformes();
    cliente(1, "ALFA");
    cliente(2, "BETA");
    // Rows 1 and 2 fall in November and 3 and 4 in December, since n / 3 is 0 and then 1. The
    // customer alternates 2, 1, 2, 1. The net weight is 12,000 + n * 1,000, for example 21,000 -
    // 8,000 = 13,000 for the first.
    for (int n = 1; n <= 4; ++n)
        agregar("PESADA", Valores{{"NUMPES", n},
                                  {"CODCLI", n % 2 + 1},
                                  {"FCH_SAL", QDateTime(QDate(2026, 11 + n / 3, 10), QTime(9, 0))},
                                  {"FCH_ENT", QDateTime(QDate(2026, 11 + n / 3, 10), QTime(8, 0))},
                                  {"PES_ENT", 20000.0 + n * 1000},
                                  {"PES_SAL", 8000.0},
                                  {"MERMA", 0.0}});
    QString texto, estado;
    QWidget* padre = nullptr;
    fListados* listado = nullptr;
    // Mostrar does not return until the window closes, so the callback is queued beforehand and
    // finds the listing as the active modal widget.
    QTimer::singleShot(0, portal, [&] {
        listado = qobject_cast<fListados*>(QApplication::activeModalWidget());
        if (!listado) return;
        listado->Agrup1[0]->click(); // months
        listado->Agrup2[1]->click(); // then customers
        listado->Hacer->click();
        if (const QList<VistaPrevia*> v = Vistas(); v.size() == 1) {
            // Parent, status and text are copied out while the preview is open, because it is
            // closed before the checks run.
            padre = v[0]->parentWidget();
            estado = v[0]->Estado->text();
            v[0]->GuardarPdf(dir.file("general.pdf"));
            texto = TextoPdf(dir.file("general.pdf"));
            v[0]->close();
        }
        listado->close();
    });
    fListados::Mostrar(portal);
    ASSERT_NE(listado, nullptr);
    // Just the addresses are compared, as both windows have been closed by now.
    EXPECT_EQ(padre, listado);
    EXPECT_EQ(estado, "Página 1 de 1");
    // nets 13,000 + 14,000 in November, 15,000 + 16,000 in December
    EXPECT_TRUE(texto.contains(QRegularExpression("Total 11/2026 +27[.,]000"))) << texto.toStdString();
    // Either a point or a comma is accepted as thousands separator. The month totals add up to the
    // last figure: 27,000 + 31,000 = 58,000.
    EXPECT_TRUE(texto.contains(QRegularExpression("Total 12/2026 +31[.,]000")));
    EXPECT_TRUE(texto.contains(QRegularExpression("TOTAL GENERAL +58[.,]000")));
}
