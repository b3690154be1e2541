// The general listing over 50,000 weighings grouped by month and then by customer, on a real
// database file. Prints how long reading the rows alone takes, the layout of every page after
// that read (aim: within twice the read), the wait from the request to the first page painted
// in the preview (aim: under 3 s) and the whole PDF (aim: under 60 s).
//
// Release build, shared machine:
//   read the rows 0.47 s   layout 0.10 s (0.21 times the read)   first page 0.46 s
//   whole PDF (1,424 pages, 5.9 MB) 5.4 s
// Debug build with the sanitizers, shared machine under load (load average 12 on 8 cores):
//   read the rows 2.5 s   layout 1.25 s (0.5 times the read)   first page 3.6 s
//   whole PDF (1,424 pages, 5.9 MB) 84 s
// Nine tenths of the PDF's time is the sanitizer's allocator under Qt's PDF writer, which
// takes a large buffer for each page it compresses; painting the pages is about a tenth.
// Run it for today's figures; an argument sets the number of weighings.
#include "compat/report/consultainforme.h"
#include "compat/report/controlinforme.h"
#include "data/plantilla.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using trebuc::Variant;

namespace {

int kPesadas = 50000; // or the first argument
constexpr int kClientes = 200;

QStringList Formulas() {
    QStringList f{"dpr=2", "dim=2", "FchDd= Date(0, 0, 0)", "FchHt= Date(0, 0, 0)", "CliDd= 0", "CliHt= 0",
                  "PrvDd= 0", "PrvHt= 0", "PrdDd= 0", "PrdHt= 0", "TrpDd= 0", "TrpHt= 0", "EntoSal=0",
                  "kyG1=12", "kyG2=1"};
    for (const FormulaInforme& t : Literal::AplicarFormulasInforme(QStringLiteral("GeneralRPT"), 15))
        f << t.formula();
    return f;
}

void Llenar(const dao::Database& db) {
    dao::Transaction t;
    for (int c = 1; c <= kClientes; ++c)
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)", {c, QStringLiteral("Cliente %1").arg(c)});
    const QDateTime inicio(QDate(2025, 1, 1), QTime(6, 0));
    for (int n = 1; n <= kPesadas; ++n) {
        const QDateTime salida = inicio.addSecs(qint64(n) * 1260);
        db.Execute("INSERT INTO PESADA (ID, NUMPES, MATRIC, FCH_ENT, FCH_SAL, CODCLI, PES_ENT, PES_SAL, MERMA, "
                   "Precio, Importe, Descto, IVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0)",
                   {n, n, QStringLiteral("%1BCD").arg(n % 10000, 4, 10, QLatin1Char('0')), salida.addSecs(-900),
                    salida, int32_t(n * 7 % kClientes + 1), 30000.0 + n % 900, 11000.0 + n % 700, 0.05,
                    950.0 + n % 90});
    }
    t.Commit();
}

double Segundos(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) kPesadas = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir dir;
    setCarpetaPrograma(dir.path());
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    General().BaseDatos = dir.filePath("MirvexBase.MDB");
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(General().BaseDatos);
    LlenarPlantilla(db);
    Llenar(db);
    const QStringList formulas = Formulas();

    // the rows alone, as the control's query reads them
    report::PlantillaInforme plantilla;
    QString error;
    report::CargarPlantilla(RutaPrograma("GENERAL.RPT"), plantilla, error);
    report::FormulasInforme f;
    for (int i = 0; i < formulas.size(); ++i)
        f.Poner(i, formulas[i]);
    report::ConsultaInforme consulta;
    QElapsedTimer reloj;
    reloj.start();
    report::ConstruirConsulta(plantilla, f, report::CamposOrigen(db, plantilla.origen), {}, consulta, error);
    QStringList nombres;
    QList<QVector<Variant>> filas = db.ReadRows(consulta.sql, consulta.parametros, &nombres);
    const double lectura = Segundos(reloj);
    reloj.restart();
    const report::DocumentoInforme documento(plantilla, f, std::move(filas), nombres);
    const double maquetado = Segundos(reloj);
    std::printf("%lld weighings by month and customer: %d pages\n", static_cast<long long>(documento.Filas()),
                documento.Paginas());
    std::printf("  read the rows alone          %7.2f s\n", lectura);
    std::printf("  layout of every page         %7.2f s  (%.2f times the read)\n", maquetado,
                maquetado / lectura);

    // the request up to the first page painted, as the preview paints it
    report::ControlInforme::SalidaVentana() = [](std::shared_ptr<const report::DocumentoInforme> d, QString&) {
        QImage hoja(QSize(794, 1123), QImage::Format_RGB32);
        hoja.fill(Qt::white);
        QPainter p(&hoja);
        d->PintarPagina(p, 0);
        return true;
    };
    const auto control = [&](int16_t destino) {
        report::ControlInforme c;
        c.PonerFichero(RutaPrograma("GENERAL.RPT"));
        c.PonerDatos(0, General().BaseDatos);
        for (int i = 0; i < formulas.size(); ++i)
            c.PonerFormula(i, formulas[i]);
        c.PonerDestino(destino);
        c.PonerFicheroPdf(dir.filePath("general.pdf"));
        reloj.restart();
        if (!c.Accion(1)) std::printf("  failed: %s\n", qPrintable(c.Error()));
        return Segundos(reloj);
    };
    std::printf("  request to first page        %7.2f s\n", control(report::ControlInforme::Ventana));
    const double pdf = control(report::ControlInforme::Fichero);
    std::printf("  request to whole PDF         %7.2f s  (%lld KB)\n", pdf,
                static_cast<long long>(QFileInfo(dir.filePath("general.pdf")).size() / 1024));
    db.Close();
    return 0;
}
