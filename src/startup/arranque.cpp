/*
 * Runs the program's start and its orderly exit. SecuenciaInicio loads texts, defaults and
 * settings into objects shared by the whole process, and EscribirConfiguracion writes the
 * configuration sections back in the order they were read. Both call the hooks in pasos(), where
 * an unset hook is skipped. BucleEspera holds the process in an event loop until no window,
 * operating screen or device needs it.
 */
#include "startup/arranque.h"

#include "startup/almacenini.h"

#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/importartexto.h"
#include "startup/dispositivosvivos.h"
#include "startup/general.h"
#include "startup/objetomarca.h"
#include "startup/programa.h"
#include "startup/ventanasabiertas.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace Arranque {

// The static is built on the first call, so a hook can be registered before the start-up sequence
// runs.
Pasos& pasos() {
    static Pasos p;
    return p;
}

// Looks at the language alone: fr_FR and fr_CA both give "OUI", and a language not listed gives
// "YES".
QString PalabraSi(const QLocale& locale) {
    // Windows formats True with its "Yes/No" format in the user's language.
    switch (locale.language()) {
    case QLocale::French: return QStringLiteral("OUI");
    case QLocale::Spanish:
    case QLocale::Catalan: return QStringLiteral("SÍ");
    case QLocale::Portuguese: return QStringLiteral("SIM");
    case QLocale::Italian: return QStringLiteral("SÌ");
    case QLocale::German: return QStringLiteral("JA");
    default: return QStringLiteral("YES");
    }
}

// A language named in the settings wins; the locale counts just while Idioma is empty. The file is
// read over the texts already loaded, so CargarTextosBase has to come first.
void ElegirIdioma(const QLocale& locale) {
    bool ok = false;
    if (!General().Idioma.isEmpty()) {
        Literal::CargarFicheroIdioma(RutaPrograma(General().Idioma));
        LeerGeneral(ok);
    } else if (PalabraSi(locale) == QLatin1String("OUI")) {
        General().Idioma = QStringLiteral("francais.lgj");
        Literal::CargarFicheroIdioma(RutaPrograma(General().Idioma));
        // the file holds the key (written at step 5), so Idioma goes back to empty
        LeerGeneral(ok);
    }
}

bool SecuenciaInicio(const QLocale& locale) {
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    // Has to stay ahead of GrabarGeneral, so that ending the program here leaves the settings
    // files untouched.
    if (pasos().comprobarEstacion && !pasos().comprobarEstacion()) return false;
    bool ok = false;
    LeerGeneral(ok);
    if (!ok) GrabarGeneral();
    ElegirIdioma(locale);
    // the library sits in the program folder, or beside the executable when the program runs
    // on another folder (--folder)
    if (!CrearObjetoMarca(CarpetaPrograma()) && QCoreApplication::instance())
        CrearObjetoMarca(QCoreApplication::applicationDirPath());
    for (int16_t n = 0; n < 4; ++n) LeerCanal(n, CfgCanales()[n]);
    LeerIndicadores();
    LeerImpresoras();
    LeerManiobras();
    LeerRepetidores();
    LeerPlataformas();
    LeerImportarTexto();
    if (pasos().leerRegistros) pasos().leerRegistros();
    if (pasos().iniciarBaseDatos) pasos().iniciarBaseDatos();
    return true;
}

bool EscribirConfiguracion() {
    // every section into one read and one write of each file
    AlmacenIni::LoteEscritura lote;
    bool ok = GrabarGeneral();
    // The write stands to the left of "&& ok" so that it still runs after an earlier failure. The
    // other way round, one failed section would keep the later ones from being written.
    for (int16_t n = 0; n < 4; ++n) ok = GrabarCanal(n, CfgCanales()[n]) && ok;
    ok = GrabarIndicadores() && ok;
    ok = GrabarImpresoras() && ok;
    ok = GrabarManiobras() && ok;
    ok = GrabarRepetidores() && ok;
    ok = GrabarPlataformas() && ok;
    ok = GrabarImportarTexto() && ok;
    if (pasos().grabarRegistros) ok = pasos().grabarRegistros() && ok;
    // The batch is closed after the last section, and also when a section failed; its own result
    // counts too.
    return lote.Terminar() && ok;
}

} // namespace Arranque

BucleEspera::BucleEspera(std::function<bool()> operativaCargada, int intervaloMs, QObject* parent)
    : QObject(parent), m_operativa(std::move(operativaCargada)), m_intervalo(intervaloMs) {}

// An empty function or a missing instance counts as nothing to wait for.
bool BucleEspera::Seguir() const {
    // all three are asked in every pass
    const bool operativa = m_operativa && m_operativa();
    const VentanasAbiertas* abiertas = VentanasAbiertas::instancia();
    const bool ventanas = abiertas && abiertas->HayVentanasAbiertas();
    DispositivosVivos* pool = DispositivosVivos::instancia();
    const bool vivos = pool && pool->HayDispositivosVivos();
    return ventanas || operativa || vivos;
}

// Zombie devices are swept just while the program goes on; the pass that finds nothing alive ends
// the loop instead.
void BucleEspera::pasada() {
    if (!Seguir()) {
        Q_EMIT terminado();
        return;
    }
    if (DispositivosVivos* pool = DispositivosVivos::instancia()) pool->RecogerDispositivosZombi();
}

// Both the timer and the single shot fire inside exec(), so terminado cannot come before the loop
// that must hear it. Without the single shot, a program with nothing left open would still wait a
// whole interval.
void BucleEspera::Ejecutar() {
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, &BucleEspera::pasada);
    connect(this, &BucleEspera::terminado, &loop, &QEventLoop::quit);
    timer.start(m_intervalo);
    // a first pass once the pending events are handled
    QTimer::singleShot(0, this, &BucleEspera::pasada);
    loop.exec();
    timer.stop();
}
