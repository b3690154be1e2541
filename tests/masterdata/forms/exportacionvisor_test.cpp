// Valued weighings exported from the viewer as an operator does it: the viewer's export button,
// the export window's Cambiar opening the real export options, a mask accepted there, and the
// start button; the file read back.
#include "masterdata/forms/formasprueba.h"

#include "masterdata/forms/visoruno.h"
#include "printing/forms/exporpes.h"
#include "printing/opcionesexportacion.h"
#include "setup/forms/cfgascii.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using trebuc::Variant;

namespace {

const QString kMascaraDefecto = ConfigGeneral().MascaraTexto;
// Every letter that carries a price, an amount or a share.
const QString kMascaraImportes = QStringLiteral("NNNNNN PPPPPP IIIIIIII KKKKKKKK %%% BBBBBBBB TTTTTTTT");

class ExportacionVisorTest : public FormasPrueba {
protected:
    void SetUp() override {
        FormasPrueba::SetUp();
        General().Valorar = 5;
        General().Medianeria = 1;
        OpcionesExportacion::Registro().Editar = cfgASCII::EditarGeneral;
        const QDateTime salida(QDate(2026, 12, 5), QTime(12, 0));
        // valued
        pesada(1, salida,
               {{"PES_ENT", 40000.0},
                {"PES_SAL", 15000.0},
                {"NETOM", 25000.0},
                {"PORCEN", 100},
                {"Precio", 3.0f},
                {"Importe", 75000.0f},
                {"Dinero", 75000.0f}});
        // discounted, with VAT
        pesada(2, salida.addSecs(60),
               {{"PES_ENT", 30000.0},
                {"PES_SAL", 10000.0},
                {"NETOM", 20000.0},
                {"PORCEN", 100},
                {"Precio", 2.0f},
                {"Importe", 40000.0f},
                {"Descto", 4000.0f},
                {"DesctoPc", 10.0f},
                {"IVA", 7560.0f},
                {"IVAPc", 21.0f},
                {"Dinero", 43560.0f}});
        // a load split 60/40, each share with its own net and amount
        for (auto [pc, neto] : {std::pair{60, 12000.0}, std::pair{40, 8000.0}})
            pesada(3, salida.addSecs(120),
                   {{"PES_ENT", 34000.0},
                    {"PES_SAL", 14000.0},
                    {"NETOM", neto},
                    {"PORCEN", pc},
                    {"Precio", 3.0f},
                    {"Importe", float(neto * 3)},
                    {"Dinero", float(neto * 3)}});
    }
    void TearDown() override {
        OpcionesExportacion::Registro().Editar = nullptr;
        FormasPrueba::TearDown();
    }
    void pesada(int numpes, const QDateTime& salida, const Valores& mas) {
        agregar("PESADA", Valores{{"NUMPES", numpes}, {"FCH_SAL", salida}, {"FCH_ENT", salida}} + mas);
    }

    // accion on the first window W shown, found by a timer of its own (a timer does not fire
    // again while its handler waits in a modal window).
    template <class W> static void alAbrirse(QTimer& t, std::function<void(W*)> accion) {
        QObject::connect(&t, &QTimer::timeout, [&t, accion] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* ventana = qobject_cast<W*>(w); ventana && ventana->isVisible()) {
                    t.stop();
                    accion(ventana);
                    return;
                }
        });
        t.start(10);
    }

    // The viewer's export with no row selected: Cambiar, the file and the mask typed into the
    // export options and accepted, then the start button. The lines written, without CR LF.
    QList<QByteArray> exportar(const QString& fichero, const QString& mascara) {
        auto* v = new VisorUno(portal);
        v->Referente(Variant(), QString(), 0);
        v->Mostrar();
        int paso = 0;
        QTimer espera, opciones;
        alAbrirse<ExporPes>(espera, [&](ExporPes* e) {
            paso = 1;
            alAbrirse<cfgASCII>(opciones, [&](cfgASCII* o) {
                paso = 2;
                o->NomArx->setText(fichero);
                o->Mask->setText(mascara);
                o->Acepto->click();
            });
            e->Cambiar->click(); // back once the options have closed
            EXPECT_EQ(e->NomAx->text(), fichero);
            if (paso == 2) paso = 3;
            e->Haz->click();
        });
        v->Exportar->click(); // back once the export window has closed
        v->close();
        EXPECT_EQ(paso, 3);
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lineas = f.readAll().split('\n');
        if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
        for (QByteArray& l : lineas) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return lineas;
    }
};

TEST_F(ExportacionVisorTest, ValuedDiscountedAndSplitWeighingsGoOutUnderEveryMask) {
    // the default mask: number, plate, supplier, product, day, entry, exit, gross, tare
    const auto defecto = [](const char* numero, const char* bruto, const char* tara, const char* hora) {
        return QByteArray(numero) + QByteArray(22, ' ') + "05/12/2026" + hora + hora + bruto + tara;
    };
    struct Caso {
        QString mascara;
        QList<QByteArray> lineas;
    };
    const Caso casos[] = {
        {kMascaraDefecto,
         {defecto("000001", "00040000", "00015000", "12:00:00"),
          defecto("000002", "00030000", "00010000", "12:01:00"),
          defecto("000003", "00034000", "00014000", "12:02:00"),
          defecto("000003", "00034000", "00014000", "12:02:00")}},
        // the amount after discount; a share's own net and amount
        {kMascaraImportes,
         {"000001 000003 00075000 00025000 100 00040000 00015000",
          "000002 000002 00036000 00020000 100 00030000 00010000",
          "000003 000003 00036000 00012000 060 00034000 00014000",
          "000003 000003 00024000 00008000 040 00034000 00014000"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara.toStdString());
        const QString fichero = dir.file(QStringLiteral("export%1.txt").arg(++n));
        EXPECT_EQ(exportar(fichero, c.mascara), c.lineas);
        EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
        EXPECT_EQ(General().MascaraTexto, c.mascara);
    }
}

} // namespace
