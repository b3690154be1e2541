// The report control over the program's own database file: templates from the program
// folder or built in, the listing's bounds and groups, read back from the PDF it writes.
#include "compat/report/controlinforme.h"

#include "compat/trebuc/vbformat.h"
#include "masterdata/maestrosprueba.h"
#include "support/textopdf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using trebuc::Variant;

namespace {


// The plates of the weighings a listing shows ("M-0001" ...).
QStringList Matriculas(const QString& texto) {
    // Plates come out in reading order with repeats kept, so comparing the list checks sorting and
    // duplicates as well as which rows are there.
    QStringList out;
    static const QRegularExpression m(QStringLiteral("M-\\d{4}"));
    for (auto it = m.globalMatch(texto); it.hasNext();)
        out << it.next().captured();
    return out;
}

// The first line holding texto, blanks squeezed ("" when none).
QString Linea(const QString& texto, const QString& con) {
    // The match is case-sensitive, so "Total 1" does not find the TOTAL GENERAL line. When several
    // lines hold the text, as with a customer's subtotal in two months, the upper one is returned.
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(con)) return l.simplified();
    return QString();
}

// Holds five weighings with known nets and amounts, and the way from formulas to text: general()
// completes the listing's formulas, and informe() runs the control into a PDF and reads it back. A
// failed run gives an empty text and leaves its message in error, which is why tests look at error
// first.
class ControlInformeTest : public ListasMaestrasPrueba {
protected:
    void SetUp() override {
        ListasMaestrasPrueba::SetUp();
        // Expected figures use a decimal comma and a thousands dot, as in "21.000 650,50"; setting
        // both here keeps them independent of the separators in force before.
        trebuc::Vb::setSeparadores(u',', u'.');
        cliente(1, "ALFA");
        cliente(2, "BETA");
        cliente(3, "GAMMA");
        proveedor(1, "PROVEEDOR UNO");
        // plate, exit time, customer, supplier, entry and exit weights, price, amount
        pesada(1, QDateTime(QDate(2026, 11, 20), QTime(8, 0)), 1, 0, 30000, 10000, 0.5, 100);
        pesada(2, QDateTime(QDate(2026, 12, 5), QTime(23, 59)), 2, 0, 11000, 26000, 0.25, 200);
        pesada(3, QDateTime(QDate(2026, 12, 6), QTime(0, 0)), 3, 0, 25000, 11000, 1, 300);
        pesada(4, QDateTime(QDate(2026, 12, 10), QTime(12, 0)), 1, 0, 21000, 9000, 2, 50.5);
        // This row has supplier 1 and no customer, so it exercises the supplier's name in the
        // listing and the group without a customer.
        pesada(5, QDateTime(QDate(2026, 12, 11), QTime(9, 0)), 0, 1, 9000, 19000, 0, 0);
    }

    // A code of 0 is stored as null, not as customer or supplier 0. The entry time is 1800 seconds
    // before the exit, and n serves as ID, number and plate: 4 gives M-0004.
    void pesada(int32_t n, const QDateTime& salida, int32_t cli, int32_t prv, double ent, double sal,
                double precio, double importe) {
        db.Execute(QStringLiteral("INSERT INTO PESADA (ID, NUMPES, MATRIC, FCH_ENT, FCH_SAL, CODCLI, CODPRV, "
                                  "PES_ENT, PES_SAL, MERMA, Precio, Importe, Descto, IVA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0)"),
                   {n, n, QStringLiteral("M-%1").arg(n, 4, 10, QLatin1Char('0')), salida.addSecs(-1800),
                    salida, cli ? Variant(cli) : Variant::null(), prv ? Variant(prv) : Variant::null(), ent,
                    sal, precio, importe});
    }

    // The listing window's formulas with these in place of the defaults, then the catalogue's.
    QStringList formulasListado(const QStringList& cambios) {
        // Zero dates and codes stand for no bound, and zero in kyG1 and kyG2 for no groups.
        QStringList f{"dpr=2",
                      "dim=2",
                      "FchDd= Date(0, 0, 0)",
                      "FchHt= Date(0, 0, 0)",
                      "CliDd= 0",
                      "CliHt= 0",
                      "PrvDd= 0",
                      "PrvHt= 0",
                      "PrdDd= 0",
                      "PrdHt= 0",
                      "TrpDd= 0",
                      "TrpHt= 0",
                      "EntoSal=0",
                      "kyG1=0",
                      "kyG2=0"};
        // A change takes the place of the default with the same name before "=": "CliDd= 2"
        // replaces "CliDd= 0". A name that is not among the defaults is dropped without notice.
        for (const QString& c : cambios)
            for (QString& x : f)
                if (x.section(u'=', 0, 0) == c.section(u'=', 0, 0)) x = c;
        // The 15 matches the defaults already in f, at positions 0 to 14. It has to change with
        // them if one is added or removed.
        for (const FormulaInforme& t : Literal::AplicarFormulasInforme(QStringLiteral("GeneralRPT"), 15))
            f << t.formula();
        return f;
    }

    // Runs rpt from the program folder into a PDF; its text, or "" with the error kept.
    QString informe(const QString& rpt, const QStringList& formulas) {
        report::ControlInforme c;
        c.PonerFichero(RutaPrograma(rpt));
        c.PonerDatos(0, General().BaseDatos);
        for (int i = 0; i < formulas.size(); ++i)
            c.PonerFormula(i, formulas[i]);
        c.PonerDestino(report::ControlInforme::Fichero);
        c.PonerFicheroPdf(pdf());
        // With the previous PDF gone, a file found afterwards was written by this run; the tests
        // that expect no output depend on that.
        QFile::remove(pdf());
        if (!c.Accion(1)) {
            error = c.Error();
            return QString();
        }
        error.clear();
        return TextoPdf(pdf());
    }
    QString general(const QStringList& cambios = {}) {
        return informe("GENERAL.RPT", formulasListado(cambios));
    }
    QString pdf() const { return dir.file("salida.pdf"); }

    QString error;
};

} // namespace

TEST_F(ControlInformeTest, WithNoBoundsEveryWeighingIsListedWithTheGrandTotal) {
    const QString t = general();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Matriculas(t), QStringList({"M-0001", "M-0002", "M-0003", "M-0004", "M-0005"}));
    EXPECT_TRUE(t.contains("PESAJE DE VEHÍCULOS"));
    EXPECT_TRUE(t.contains("Listado de pesadas realizadas"));
    EXPECT_FALSE(t.contains("Desde:")) << "no date bound, no bound line";
    EXPECT_TRUE(t.contains("Página 1 de 1"));
    EXPECT_TRUE(t.contains(QDate::currentDate().toString("dd/MM/yyyy")));
    // the customer's name, or the supplier's when there is no customer
    EXPECT_TRUE(Linea(t, "M-0005").contains("PROVEEDOR UNO"));
    EXPECT_TRUE(Linea(t, "M-0001").contains("20/11/26"));
    // nets 20000 - 15000 + 14000 + 12000 - 10000; amounts 100 + 200 + 300 + 50.5 + 0
    EXPECT_EQ(Linea(t, "TOTAL GENERAL"), "TOTAL GENERAL 21.000 650,50");
}

// Supplier bounds 1 to 1 also leave out the rows whose supplier is null. EntoSal=1 keeps loads
// heavier on entry (30000 in, 10000 out) and EntoSal=2 those heavier on exit (11000 in, 26000
// out); the value also picks the subtitle.
TEST_F(ControlInformeTest, TheBoundsChooseTheWeighings) {
    struct Caso {
        QStringList cambios;
        QStringList matriculas;
        QString subtitulo;
    } casos[] = {
        // the last day whole: 23:59 in, 00:00 of the next day out
        {{"FchHt= Date(2026,12,5)"}, {"M-0001", "M-0002"}, "Listado de pesadas realizadas"},
        {{"FchDd= Date(2026,12,6)"}, {"M-0003", "M-0004", "M-0005"}, "Listado de pesadas realizadas"},
        {{"CliDd= 2", "CliHt= 3"}, {"M-0002", "M-0003"}, "Listado de pesadas realizadas"},
        {{"PrvDd= 1", "PrvHt= 1"}, {"M-0005"}, "Listado de pesadas realizadas"},
        {{"EntoSal=1"}, {"M-0001", "M-0003", "M-0004"}, "Listado de pesadas de ENTRADA"},
        {{"EntoSal=2"}, {"M-0002", "M-0005"}, "Listado de pesadas de SALIDA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cambios.join(" ").toStdString());
        const QString t = general(c.cambios);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(Matriculas(t), c.matriculas);
        EXPECT_TRUE(t.contains(c.subtitulo));
        // The subtitle must stand alone: the alternatives it does not contain have to be missing
        // from the report.
        for (const char* otro : {"Listado de pesadas realizadas", "de ENTRADA", "de SALIDA"})
            if (!c.subtitulo.contains(otro)) {
                EXPECT_FALSE(t.contains(otro)) << otro;
            }
    }
    const QString t = general({"FchDd= Date(2026,12,6)", "FchHt= Date(2026,12,10)"});
    EXPECT_EQ(Linea(t, "Desde:"), "Desde: 06/12/2026");
    EXPECT_EQ(Linea(t, "Hasta:"), "Hasta: 10/12/2026");
}

// Here kyG1=12 groups by month and kyG2=1 by customer inside it. December nets -15000 + 14000 +
// 12000 - 10000 = 1000 and its amounts 200 + 300 + 50.5 + 0 = 550.50; November's 20000 and 100
// complete the grand total.
TEST_F(ControlInformeTest, MonthsThenCustomersGiveSubtotalsThatAddUpToTheTotal) {
    const QString t = general({"kyG1=12", "kyG2=1"});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Linea(t, "Total 11/2026"), "Total 11/2026 20.000 100,00");
    EXPECT_EQ(Linea(t, "Total 12/2026"), "Total 12/2026 1.000 550,50");
    EXPECT_EQ(Linea(t, "TOTAL GENERAL"), "TOTAL GENERAL 21.000 650,50");
    // customers inside each month: ALFA in both, its December rows together
    EXPECT_EQ(t.count(QRegularExpression("Total 1 +ALFA")), 2);
    EXPECT_EQ(Linea(t, "Total 3"), "Total 3 GAMMA 14.000 300,00");
    EXPECT_EQ(Matriculas(t), QStringList({"M-0001", "M-0005", "M-0004", "M-0002", "M-0003"}))
        << "no customer first, then by code, by date inside";
}

// A second level counts only under a first one that differs from it. With kyG1=0 the second is
// ignored; with both at 1 the customer's subtotal appears once instead of twice.
TEST_F(ControlInformeTest, ASecondLevelAloneOrTheSameAsTheFirstMakesNoSecondGroup) {
    const QString sinGrupos = general({"kyG1=0", "kyG2=3"});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(sinGrupos.contains("Total ")) << sinGrupos.toStdString();
    EXPECT_EQ(Matriculas(sinGrupos), QStringList({"M-0001", "M-0002", "M-0003", "M-0004", "M-0005"}));

    const QString uno = general({"kyG1=1", "kyG2=1"});
    EXPECT_EQ(uno.count(QRegularExpression("Total 1 +ALFA")), 1);
    // ALFA has weighings 1 and 4: 20000 + 12000 net, 100 + 50.5 in amounts.
    EXPECT_EQ(Linea(uno, "Total 1"), "Total 1 ALFA 32.000 150,50");
}

// dpr sets the decimals of the price and dim those of the amount, independently: 0.5 prints as
// 0,50 or 0,500 while the amount stays 100,00. With dpr=0 the price 2 prints without a decimal
// comma.
TEST_F(ControlInformeTest, PriceAndAmountTakeTheirDecimalsFromTheFormulas) {
    EXPECT_TRUE(Linea(general(), "M-0001").contains("0,50 100,00"));
    EXPECT_TRUE(Linea(general({"dpr=3"}), "M-0001").contains("0,500 100,00"));
    EXPECT_TRUE(Linea(general({"dpr=0", "dim=1"}), "M-0004").contains("2 50,5"));
}

TEST_F(ControlInformeTest, EachShareOfASplitLoadListsItsOwnNetAndTheLoadTotalsOnce) {
    db.Execute(QStringLiteral("DELETE FROM PESADA"));
    // 24,263 kg, the exit the heavier, shared among customers 1, 2 and 3; and a whole load of
    // 10,000 less 100 of shrinkage
    const double partes[][3] = {{1, 12132, 30330}, {2, 7279, 18197.5}, {3, 4852, 12130}};
    // The three rows repeat the load's number, plate and weights; only NETOM holds each share:
    // 12132 + 7279 + 4852 = 24263 = 38263 - 14000. Nets taken from the weights would count the
    // load three times, 72789. NETOM is stored positive, and the listing shows it negative because
    // the exit weight is the larger.
    for (int i = 0; i < 3; ++i)
        db.Execute(
            QStringLiteral("INSERT INTO PESADA (ID, NUMPES, MATRIC, FCH_ENT, FCH_SAL, CODCLI, PES_ENT, "
                           "PES_SAL, MERMA, NETOM, PORCEN, Precio, Importe) "
                           "VALUES (?, 6, 'M-0006', ?, ?, ?, 14000, 38263, 0, ?, 0, 2.5, ?)"),
            {i + 1, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QDateTime(QDate(2026, 12, 1), QTime(9, i)),
             partes[i][0], partes[i][1], partes[i][2]});
    // The stored net agrees with the weights here: 30000 - 20000 - 100 = 9900. The row has no
    // customer, so it is looked up by plate below.
    db.Execute(QStringLiteral("INSERT INTO PESADA (ID, NUMPES, MATRIC, FCH_ENT, FCH_SAL, PES_ENT, PES_SAL, "
                              "MERMA, NETOM, PORCEN, Precio, Importe) "
                              "VALUES (4, 7, 'M-0007', ?, ?, 30000, 20000, 100, 9900, 100, 1, 9900)"),
               {QDateTime(QDate(2026, 12, 2), QTime(8, 0)), QDateTime(QDate(2026, 12, 2), QTime(9, 0))});
    const QString t = general();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(Linea(t, "ALFA").contains("-12.132 2,50 30.330,00")) << Linea(t, "ALFA").toStdString();
    EXPECT_TRUE(Linea(t, "BETA").contains("-7.279 2,50 18.197,50")) << Linea(t, "BETA").toStdString();
    EXPECT_TRUE(Linea(t, "GAMMA").contains("-4.852 2,50 12.130,00")) << Linea(t, "GAMMA").toStdString();
    EXPECT_TRUE(Linea(t, "M-0007").contains("9.900 1,00 9.900,00")) << Linea(t, "M-0007").toStdString();
    // -24,263 + 9,900; 60,657.50 + 9,900
    EXPECT_EQ(Linea(t, "TOTAL GENERAL"), "TOTAL GENERAL -14.363 70.557,50");
}

TEST_F(ControlInformeTest, TheMasterListsListTheirOwnTable) {
    proveedor(7, "PROVEEDOR SIETE", {{"NIFPRV", "B12345678"}});
    QStringList f;
    for (const FormulaInforme& t : Literal::AplicarFormulasInforme(QStringLiteral("LstRef2RPT"), 0))
        f << t.formula();
    const QString t = informe("LSTREF2.RPT", f);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(t.contains("Listado General de Proveedores"));
    // Codes are padded to six digits. Squeezed blanks hide the empty columns, so this line ends at
    // the name, while supplier 7 also shows its NIFPRV.
    EXPECT_EQ(Linea(t, "000001"), "000001 PROVEEDOR UNO");
    EXPECT_EQ(Linea(t, "000007"), "000007 PROVEEDOR SIETE B12345678");
    EXPECT_FALSE(t.contains("ALFA"));
    EXPECT_FALSE(t.contains("TOTAL")) << "nothing summed, no total line";

    const QString clientes = informe("LSTREF1.RPT", f);
    EXPECT_TRUE(clientes.contains("ALFA") && clientes.contains("GAMMA"));
    EXPECT_FALSE(clientes.contains("PROVEEDOR"));
    for (int n = 5; n <= 10; ++n) {
        const QString rpt = QStringLiteral("LSTREF%1.RPT").arg(n);
        EXPECT_FALSE(informe(rpt, f).isEmpty()) << rpt.toStdString() << error.toStdString();
    }
}

TEST_F(ControlInformeTest, EveryBuiltInTemplateRunsOnTheProgramsDatabase) {
    ASSERT_FALSE(report::PlantillaInterna("GENERAL.RPT").isEmpty());
    // The names come from the Qt resource tree. An empty list would let the loop pass without
    // running a single template, hence the minimum count.
    const QStringList nombres = QDir(":/informes").entryList();
    EXPECT_GE(nombres.size(), 10);
    for (const QString& n : nombres) {
        const QString t = informe(n, {"dpr=2", "dim=2", "Codi= 1", "NumAux=1"});
        EXPECT_TRUE(error.isEmpty()) << n.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(t.contains("Página 1 de 1")) << n.toStdString();
    }
}

TEST_F(ControlInformeTest, ATemplateInTheProgramFolderTakesThePlaceOfTheBuiltInOne) {
    dir.write("GENERAL.RPT",
              "[Informe]\r\nLinea= OUR OWN {TXT00}\r\n[Datos]\r\nOrigen= QPESA\r\nOrden= NUMPES\r\n"
              "[Columnas]\r\nColumna= MATRIC | {TXT17} | 12 | I | | N\r\n");
    const QString t = general();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(t.contains("OUR OWN PESAJE DE VEH")) << t.toStdString();
    EXPECT_FALSE(t.contains("TOTAL GENERAL"));
    EXPECT_EQ(Matriculas(t).size(), 5);

    // an old binary report file of that name: the built-in template
    dir.write("GENERAL.RPT", QByteArray("\x01\x00\x09\xff[Informe", 12) + QByteArray(300, '\0'));
    // The file just written has "[Informe" after its binary bytes, and that is not enough to make
    // it a text template. Its length is given as 12 because the zero byte would otherwise end the
    // literal after one character.
    EXPECT_EQ(Linea(general(), "TOTAL GENERAL"), "TOTAL GENERAL 21.000 650,50") << error.toStdString();
}

TEST_F(ControlInformeTest, ABadTemplateIsReportedWithItsFileAndLineAndNothingIsWritten) {
    struct Caso {
        QByteArray plantilla;
        QString mensaje;
    } casos[] = {
        {"[Informe]\r\n[Datos]\r\nOrigen= QPESA\r\n[Columnas]\r\nColumna= NUMPES | N | 6 | D | | N\r\n"
         "Columna= XYZ | X | 6 | D | | N\r\n",
         "line 6: unknown column XYZ"},
        {"[Informe]\r\n[Datos]\r\nOrigen= QPESA\r\nCondicion= NUMPES ~ CliDd\r\n", "line 4: bad condition"},
        {"[Informe]\r\n[Datos]\r\nOrigen= NOHAY\r\n[Columnas]\r\nColumna= NUMPES | N | 6 | D | | N\r\n",
         "line 3: unknown source NOHAY"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        dir.write("GENERAL.RPT", c.plantilla);
        EXPECT_TRUE(general().isEmpty());
        EXPECT_EQ(error, RutaPrograma("GENERAL.RPT") + ", " + c.mensaje);
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

TEST_F(ControlInformeTest, NoTemplateOfThatNameAndNoDataFileAreReported) {
    EXPECT_TRUE(informe("OTRO.RPT", {}).isEmpty());
    EXPECT_EQ(error, RutaPrograma("OTRO.RPT") + ": no report template");

    report::ControlInforme c;
    c.PonerFichero(RutaPrograma("GENERAL.RPT"));
    // The template itself is found, built in, so the missing database is what fails, and the
    // message starts with its path instead of the template's.
    c.PonerDatos(0, dir.file("nohay.mdb"));
    c.PonerDestino(report::ControlInforme::Fichero);
    c.PonerFicheroPdf(pdf());
    EXPECT_FALSE(c.Accion(1));
    EXPECT_TRUE(c.Error().startsWith(dir.file("nohay.mdb"))) << c.Error().toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(ControlInformeTest, EveryPageRepeatsTheHeadingWithItsNumber) {
    // Adds 145 weighings to the five from SetUp, one minute apart, enough for three pages or more.
    for (int n = 6; n <= 150; ++n)
        pesada(n, QDateTime(QDate(2026, 12, 12), QTime(8, 0)).addSecs(n * 60), 2, 0, 20000, 8000, 1, 10);
    const QString t = general({"kyG1=1"});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList paginas = t.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    const int n = paginas.size();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paginas[i].contains("PESAJE DE VEHÍCULOS"));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(n)));
        EXPECT_TRUE(paginas[i].contains("Matrícula"));
    }
    // A row lost or printed twice at a page break would change this count.
    EXPECT_EQ(Matriculas(t).size(), 150);
    EXPECT_TRUE(paginas.last().contains("TOTAL GENERAL"));
}

TEST_F(ControlInformeTest, TheWindowAndThePrinterGetTheLaidOutReport) {
    QStringList salidas;
    // The handlers are reached through static functions and outlive a single control, while these
    // lambdas capture salidas by reference. They must be cleared before the test ends, or a later
    // run would use a list that no longer exists.
    report::ControlInforme::SalidaVentana() = [&](std::shared_ptr<const report::DocumentoInforme> d,
                                                  QString&) {
        salidas << QStringLiteral("window %1").arg(d->Filas());
        return true;
    };
    report::ControlInforme::SalidaImpresora() = [&](std::shared_ptr<const report::DocumentoInforme> d,
                                                    QString& e) {
        salidas << QStringLiteral("printer %1").arg(d->Filas());
        e = QStringLiteral("out of paper");
        return false;
    };
    report::ControlInforme c;
    c.PonerFichero(RutaPrograma("GENERAL.RPT"));
    c.PonerDatos(0, General().BaseDatos);
    // A lower bound of 2 with no upper one leaves weighings 2 and 3, hence two rows in both
    // outputs. No destination is set yet, so the first run goes to the window by default.
    c.PonerFormula(0, "CliDd= 2");
    EXPECT_TRUE(c.Accion(1));
    c.PonerDestino(report::ControlInforme::Impresora);
    // The handler's false becomes the result of Accion, and the text it put in e becomes Error().
    EXPECT_FALSE(c.Accion(1));
    EXPECT_EQ(c.Error(), "out of paper");
    EXPECT_EQ(salidas, QStringList({"window 2", "printer 2"}));

    report::ControlInforme::SalidaVentana() = nullptr;
    report::ControlInforme::SalidaImpresora() = nullptr;
    c.PonerDestino(report::ControlInforme::Ventana);
    EXPECT_FALSE(c.Accion(1)) << "no window to show it in";
}

TEST(FormatoColumnaTest, DecimalsComeFromAFormula) {
    trebuc::Vb::setSeparadores(u',', u'.');
    report::FormulasInforme f;
    f.Poner(0, "dpr=3");
    f.Poner(1, "dim=0");
    // {dpr} alone stands for a grouped number with that many decimals, like "#,##0.{dpr}". Zero
    // decimals also remove the decimal mark: 1234.5 gives 1.235, the half rounded up. {nohay} has
    // no formula and counts as zero, and a format without braces works as it stands.
    const struct {
        const char* formato;
        const char* esperado;
    } casos[] = {
        {"{dpr}", "1.234,500"},   {"{dim}", "1.235"},    {"#,##0.{dpr}", "1.234,500"},
        {"#,##0.{dim}", "1.235"}, {"0.{nohay}", "1235"}, {"#,##0.00", "1.234,50"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(trebuc::Vb::Format(1234.5, report::FormatoColumna(c.formato, f)), c.esperado) << c.formato;
}
