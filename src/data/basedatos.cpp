#include "data/basedatos.h"

#include "compat/trebuc/utilidades.h"
#include "data/actualizacionesquema.h"
#include "data/cerrojobasedatos.h"
#include "data/plantilla.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

constexpr int kTextoBaseNoValida = 257;
constexpr int kTextoBaseEnRed = 300;

// The station's lock on the database it works with.
std::unique_ptr<CerrojoBaseDatos>& cerrojoActual() {
    static std::unique_ptr<CerrojoBaseDatos> c;
    return c;
}

CerrojoBaseDatos& cerrojoDe(const QString& ruta) {
    std::unique_ptr<CerrojoBaseDatos>& c = cerrojoActual();
    if (!c || c->rutaBase() != QFileInfo(ruta).absoluteFilePath())
        c = std::make_unique<CerrojoBaseDatos>(ruta);
    return *c;
}

// Puts the lock back as it was before an operation that needed it exclusive.
void volverA(CerrojoBaseDatos& c, CerrojoBaseDatos::Estado antes) {
    if (antes == CerrojoBaseDatos::Estado::Compartido)
        c.compartido();
    else if (antes == CerrojoBaseDatos::Estado::Ninguno)
        c.liberar();
}

void moverBase(const QString& desde, const QString& hacia) {
    try {
        dao::DBEngine::MoveDatabase(desde, hacia);
    } catch (const dao::DaoError&) {
        // the file stays where it is
    }
}

QString textoBaseNoValida(const QString& ruta) {
    QString texto = Literal::ObtenerTexto(kTextoBaseNoValida);
    Utilidades::Reemplaza(QStringLiteral("#"), ruta, texto);
    return texto;
}

// A file of no bytes is no database, though SQLite would take it for an empty one and write
// into it.
bool ficheroVacio(const QString& ruta) {
    const QFileInfo f(ruta);
    return f.isFile() && f.size() == 0;
}

QString tituloPrograma() {
    if (!QCoreApplication::instance()) return QString();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// The upgrade without its message: false with the text for the operator.
bool actualizar(QString& error) {
    const QString tipo = dao::FileSystemGuard::networkKind(General().BaseDatos);
    if (!tipo.isEmpty()) {
        error = TextoBaseEnRed(General().BaseDatos, tipo);
        return false;
    }
    dao::Database db;
    if (!AbrirBaseDatos(db)) {
        error = textoBaseNoValida(General().BaseDatos);
        return false;
    }
    try {
        EjecutarActualizacion(db);
    } catch (const dao::DaoError& e) {
        db.Close();
        error = TextoErrorBaseDatos(e.Number(), e.Description());
        return false;
    }
    db.Close();
    return true;
}

} // namespace

bool EsBaseDatosCompartida(const QString& ruta) {
    if (EsVersionServicio()) return true;
    const QString remota = CarpetaRemota();
    if (remota.isEmpty()) return false;
    const QString carpeta = QDir(remota).absolutePath();
    const QString fichero = QFileInfo(ruta).absoluteFilePath();
    return fichero.startsWith(carpeta.endsWith('/') ? carpeta : carpeta + '/');
}

CerrojoBaseDatos& CerrojoEstacion(const QString& ruta) { return cerrojoDe(ruta); }

bool CompactarBaseDatos(const QString& ruta) {
    // no lock file or moved file on a network file system; the start reports it
    if (!dao::FileSystemGuard::networkKind(ruta).isEmpty()) return false;
    const QString retenida = RutaPrograma(QStringLiteral("preCompact.mdb"));
    if (!QFileInfo(ruta).isFile()) {
        // an interrupted run left the database aside: it goes back in its place
        if (QFileInfo::exists(retenida)) moverBase(retenida, ruta);
        return false;
    }
    if (ficheroVacio(ruta)) return false; // the upgrade reports it
    if (QFileInfo::exists(retenida)) {
        for (int n = 1; n < 100; ++n) {
            const QString numerada =
                RutaPrograma(QStringLiteral("preCompact%1.mdb").arg(Utilidades::CerosIzquierda(n, 2)));
            if (QFileInfo::exists(numerada)) continue;
            moverBase(retenida, numerada);
            break;
        }
    }
    // open here means in use here; an exclusive lock means no other station uses it
    if (dao::DBEngine::Workspaces(0).isOpen(ruta)) return false;
    CerrojoBaseDatos& cerrojo = cerrojoDe(ruta);
    const CerrojoBaseDatos::Estado antes = cerrojo.estado();
    if (!cerrojo.exclusivo()) return false;
    bool hecho = false;
    try {
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(ruta);
        try {
            db.Compact();
            hecho = true;
        } catch (const dao::DaoError&) {
            // VACUUM is all or nothing: the file is as it was
        }
        db.Close();
    } catch (const dao::DaoError&) {
        // not a database the engine opens: the upgrade reports it
    }
    if (antes != CerrojoBaseDatos::Estado::Exclusivo) volverA(cerrojo, antes);
    return hecho;
}

bool AbrirBaseDatos(dao::Database& db) {
    db = dao::Database();
    const QString ruta = General().BaseDatos;
    try {
        if (!QFileInfo::exists(ruta)) {
            // a missing shared database is reported, never replaced by an empty one
            if (EsBaseDatosCompartida(ruta)) return false;
            const QString plantilla = RutaPrograma(QString::fromLatin1(kNombrePlantilla));
            if (!QFileInfo::exists(plantilla)) CrearPlantilla(plantilla);
            dao::DBEngine::CopyDatabase(plantilla, ruta);
        }
        // SQLite opens a file this user may only read (no permission, a read-only medium) for
        // reading, and it would fail at the first change
        if (ficheroVacio(ruta) || !QFileInfo(ruta).isWritable()) return false;
        db = dao::DBEngine::Workspaces(0).OpenDatabase(ruta);
        return true;
    } catch (const dao::DaoError&) {
        db = dao::Database();
        return false;
    }
}

bool ActualizarEsquema() {
    QString error;
    if (actualizar(error)) return true;
    MensajeModal(error, BotonesMensaje::Stop);
    return false;
}

bool IniciarBaseDatos() {
    const QString ruta = General().BaseDatos;
    // before anything is moved, locked or created beside it
    const QString tipo = dao::FileSystemGuard::networkKind(ruta);
    if (!tipo.isEmpty()) {
        MensajeModal(TextoBaseEnRed(ruta, tipo), BotonesMensaje::Stop);
        return false;
    }
    // a database an interrupted run left aside goes back first
    if (!QFileInfo::exists(ruta)) CompactarBaseDatos(ruta);
    if (!QFileInfo::exists(ruta) && EsBaseDatosCompartida(ruta)) {
        // nothing is written into a folder other stations share
        MensajeModal(textoBaseNoValida(ruta), BotonesMensaje::Stop);
        return false;
    }
    CerrojoBaseDatos& cerrojo = cerrojoDe(ruta);
    // exclusive when no other station works with the file: compaction and upgrade then run
    // alone; otherwise shared, waiting while another station compacts
    if (!cerrojo.exclusivo()) cerrojo.compartido();
    CompactarBaseDatos(ruta);
    QString error;
    const bool ok = actualizar(error);
    if (!ok) {
        // the lock goes before the message, which may stay on the screen a long time
        LiberarBaseDatos();
        MensajeModal(error, BotonesMensaje::Stop);
        return false;
    }
    cerrojo.compartido();
    return true;
}

QString TextoBaseEnRed(const QString& ruta, const QString& tipo) {
    QString texto = Literal::ObtenerTexto(kTextoBaseEnRed);
    // a language file may give this text; the built-in one is ours
    if (texto.isEmpty())
        texto = QStringLiteral("La base de datos '#' está en una carpeta de red (@) y no se abre: a través de la "
                               "red se pierden o se estropean datos sin ningún aviso. Guarde los datos en el disco "
                               "propio del ordenador principal; los puestos los comparten a través de la base de "
                               "datos del servidor.");
    // the kind first: a path may hold "@", a kind never holds "#"
    Utilidades::Reemplaza(QStringLiteral("@"), tipo, texto);
    Utilidades::Reemplaza(QStringLiteral("#"), ruta, texto);
    return texto;
}

QString TextoErrorBaseDatos(const trebuc::VbError& error) {
    if (const auto* red = dynamic_cast<const dao::NetworkFileSystemError*>(&error))
        return TextoBaseEnRed(red->path(), red->kind());
    const auto* dao = dynamic_cast<const dao::DaoError*>(&error);
    return TextoErrorBaseDatos(error.numero, dao ? dao->Description() : QString::fromStdString(error.what()));
}

QString TextoErrorBaseDatos(int numero, const QString& descripcion) {
    switch (numero) {
    case dao::errNetworkFileSystem:
        // the text names the file, its file system and what to do
        return descripcion;
    case dao::errOutOfMemory:
        return Literal::ObtenerTexto(0);
    case 3188:
        return Literal::ObtenerTexto(1);
    case dao::errLockedByUser:
        return Literal::ObtenerTexto(2);
    case dao::errDuplicateKey:
        return Literal::ObtenerTexto(3);
    default:
        return QStringLiteral("(%1)-%2").arg(numero).arg(descripcion);
    }
}

void MostrarErrorBaseDatos(const trebuc::VbError& error) {
    MensajeModal(TextoErrorBaseDatos(error), trebuc::Variant(), tituloPrograma());
}

const QStringList& TablasReferencia() {
    static const QStringList t{QString(), QStringLiteral("CLIENTE"), QStringLiteral("PROVEE"),
                               QStringLiteral("PRODUC"), QStringLiteral("TRANSP")};
    return t;
}

const QStringList& CodigosReferencia() {
    static const QStringList c{QString(), QStringLiteral("CLI"), QStringLiteral("PRV"), QStringLiteral("PRD"),
                               QStringLiteral("TRP")};
    return c;
}

void LiberarBaseDatos() {
    cerrojoActual().reset();
}
