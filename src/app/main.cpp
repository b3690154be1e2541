#include "compat/dde/canaldde.h"
#include "compat/dde/instanciaunica.h"
#include "operation/bandejaexportacion.h"
#include "operation/forms/dialogospantalla.h"
#include "operation/forms/operativa.h"
#include "compat/ports/portmap.h"
#include "data/basedatos.h"
#include "data/dialogoincrement.h"
#include "dialogs/forms/incrementent.h"
#include "dialogs/forms/traepes.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/clsmanio.h"
#include "devices/drivers/registroie152.h"
#include "devices/drivers/registrorepetidores.h"
#include "devices/drivers/registroprotocolos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "masterdata/forms/registromaestros.h"
#include "masterdata/forms/mnuref.h"
#include "operation/selectorreferencia.h"
#include "printing/forms/impfmt.h"
#include "printing/impresora.h"
#include "printing/forms/registroinformes.h"
#include "printing/opcionesexportacion.h"
#include "setup/abridoresportal.h"
#include "setup/forms/cfgascii.h"
#include "setup/forms/cfglins.h"
#include "setup/forms/cfgobli.h"
#include "setup/forms/ediseries.h"
#include "setup/forms/portaltec.h"
#include "startup/almacenini.h"
#include "startup/apagar.h"
#include "startup/configcanales.h"
#include "startup/mapapuertos.h"
#include "startup/arranque.h"
#include "startup/bloques.h"
#include "startup/general.h"
#include "startup/forms/preesclavo.h"
#include "startup/objetomarca.h"
#include "startup/pantallaoperativa.h"
#include "startup/portalservicio.h"
#include "startup/programa.h"
#include "terminals/postemg.h"
#include "terminals/registroterminales.h"
#include "ui/toolkit/serviciomensajespantalla.h"
#include "ui/toolkit/ventanaspantalla.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the program as closing every window would.
void instalarSenales(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        setProgramaTerminando(true);
        QApplication::closeAllWindows();
        // a modal dialog that still refuses (one waiting for an answer) is answered "cancel",
        // so no nested loop keeps the program alive
        for (int i = 0; i < 16; ++i) {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) break;
            d->done(QDialog::Rejected);
        }
        QApplication::closeAllWindows();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

QString carpetaDeArgumentos(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == QLatin1String("--folder") && i + 1 < args.size()) return args[i + 1];
    return QCoreApplication::applicationDirPath();
}

// A second copy hands over to the first: it sends SHOW and ends, touching no file.
int entregarALaPrimera(QApplication& app, const QString& folder) {
    dde::ClienteDde client;
    QObject::connect(&client, &dde::ClienteDde::terminado, &app, [&app](bool) { app.quit(); });
    client.ejecutar(folder, QStringLiteral("Operativa"), QStringLiteral("SHOW"), 3000);
    app.exec();
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(MIRVEX_PRODUCT_NAME));
    QApplication::setQuitOnLastWindowClosed(false); // the wait loop decides when to end
    ServicioMensajesPantalla mensajes; // every message from here on shows in the program's own box
    VentanasPantalla ventanas;         // the wait loop asks it whether a window is open
    ApagadoSistema apagado;            // the leave dialog's shut-down asks the system

    const QString folder = QDir(carpetaDeArgumentos(app.arguments())).absolutePath();
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "mirvex: the program folder %s does not exist\n", qPrintable(folder));
        return 2;
    }
    dde::InstanciaUnica instancia(folder);
    switch (instancia.comprobar()) {
    case dde::InstanciaUnica::Estado::Primera:
        break;
    case dde::InstanciaUnica::Estado::OtraCopia:
        return entregarALaPrimera(app, folder);
    case dde::InstanciaUnica::Estado::SinPermiso:
        // without its lock file the program cannot keep a second copy off its files
        std::fprintf(stderr,
                     "mirvex: the program folder %s needs write permission for this user: the lock file %s "
                     "cannot be created there\n",
                     qPrintable(QDir::toNativeSeparators(folder)), qPrintable(dde::InstanciaUnica::nombreFichero()));
        return 3;
    }

    QDir::setCurrent(folder);
    setCarpetaPrograma(folder);
    AlmacenIni::installForFicheroIni();
    instalarSenales(app);
    setServicioApagado(&apagado);

    // new indicator records take the model's defaults; the pool owns every device, and the wait
    // loop asks it whether any is still alive
    setFuenteDefectosIndicador(&CatalogoModelos::FuenteDefectos());
    RegistrarRepetidores();
    ReservaDispositivos reserva;
    ReservaDispositivos::setActual(&reserva);
    DispositivosVivos::setInstancia(&reserva);
    RegistrarIE152();
    RegistrarDriversProtocolo();
    RegistrarDriversSimples();
    RegistrarTerminales();
    SelectorMnuRef selectorReferencias;
    InstalarSelectorReferencias(&selectorReferencias);
    PosteMg::setPitido([] { QApplication::beep(); });
    // ticket printers, one per printer number or system printer in use
    impresora::Registrar();
    // listings through report templates, shown in the preview window
    RegistrarInformes();
    // the manoeuvre adapter (traffic lights and barriers)
    FabricaDispositivos::RegistrarManiobra([](ReservaDispositivos& r) { return std::make_unique<clsManio>(r); });

    // lines read their records from the line table, and serial ports map to devices
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return n >= 0 && n < 4 ? CfgCanales()[n] : CfgCanal{}; });
    Arranque::pasos().leerRegistros = [] {
        PuertosSerie() = LeerPuertosSerie();
        AplicarPuertosSerie();
        // parallel ports of ticket printers and manoeuvre outputs
        const QMap<int, QString> paralelo = LeerPuertosParalelo();
        for (auto it = paralelo.begin(); it != paralelo.end(); ++it)
            ports::PortMap::setParallelDevice(it.key(), it.value());
    };

    // the service edition's station: cancelled there, the program ends writing nothing
    Arranque::pasos().comprobarEstacion = [] { return PreEsclavo::Comprobar(); };
    // the database and the active work series; without them the program cannot go on
    bool baseDatosLista = false;
    Arranque::pasos().iniciarBaseDatos = [&baseDatosLista] {
        baseDatosLista = IniciarBaseDatos() && AbrirBloqueActivo();
        // export lines of weighings committed before the program last stopped go out first
        dao::Database db;
        if (baseDatosLista && AbrirBaseDatos(db)) {
            BandejaExportacion(db).Entregar(false);
            db.Close();
        }
    };
    Arranque::pasos().cerrarBaseDatos = [] { LiberarBaseDatos(); };
    if (!Arranque::SecuenciaInicio()) {
        setServicioApagado(nullptr);
        LiberarObjetoMarca();
        return 0;
    }
    // the operator has been told why; nothing is written back
    if (!baseDatosLista) {
        setServicioApagado(nullptr);
        LiberarBaseDatos();
        LiberarObjetoMarca();
        return 1;
    }

    {
        // the store asks through it how many entry numbers a new transit takes
        IncremEnt incremEnt;
        setDialogoIncremEnt(&incremEnt);
        // the operation's questions open their windows
        DialogosPantalla dialogosOperativa;
        // loaded at start, and again when hidden from a screen that replaced it (the portal)
        setCargaPantallaOperativa([folder]() -> PantallaOperativa* {
            auto* operativa = new Operativa();
            operativa->setAttribute(Qt::WA_DeleteOnClose);
            operativa->AbrirCanal(folder);
            setPantallaOperativa(operativa);
            return operativa;
        });
        // the service portal, and the screens it opens as each of them is built (a screen
        // not registered in AbridoresPortal::Registro() shows as not available)
        AbridoresPortal::Registro().Diagrama = CfgLins::Abrir;
        setPortalServicio(&PortalTec::Puerta());
        // the export window changes the export file through the export options
        OpcionesExportacion::Registro().Editar = cfgASCII::EditarGeneral;
        AbridoresPortal::Registro().Series = EdiSeries::Abrir;
        AbridoresPortal::Registro().DescargaPesadas = TraePes::Abrir;
        AbridoresPortal::Registro().Mascaras = impfmt::Mostrar;
        AbridoresPortal::Registro().Opciones = [](QWidget* amo) {
            CfgObli opciones(amo);
            opciones.exec();
        };
        RegistrarMaestros();
        if (PantallaOperativa* operativa = ObtenerPantallaOperativa()) operativa->Arranque(General().EjecucionOculta);

        BucleEspera bucle([] {
            const PantallaOperativa* op = PantallaOperativaActual();
            return op && op->ToyCargao();
        });
        bucle.Ejecutar();
        setPortalServicio(nullptr);
        OpcionesExportacion::Registro().Editar = nullptr;
        setCargaPantallaOperativa(nullptr);
        setDialogoIncremEnt(nullptr);
    }

    const bool ok = Arranque::EscribirConfiguracion();
    DispositivosVivos::setInstancia(nullptr);
    ReservaDispositivos::setActual(nullptr);
    LiberarBaseDatos();
    LiberarObjetoMarca();
    setServicioApagado(nullptr);
    if (!ok) std::fprintf(stderr, "mirvex: the configuration could not be written in %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}
