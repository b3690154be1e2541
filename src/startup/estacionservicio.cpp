/*
 * Keeps the host name here and the remote folder in the store of edicion.h, and moves both to and
 * from the text of the station file. ValidarEstacion stores and saves the choice first and checks
 * it afterwards, so Host and CarpetaRemota hold the last attempt even when it was rejected.
 */
#include "startup/estacionservicio.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/wnetres.h"

#include <QFileInfo>

namespace EstacionServicio {

namespace {
QString g_host;
constexpr int32_t kTextoSinEquipo = 258;
constexpr int32_t kTextoSinCarpeta = 259;
} // namespace

const QString& Host() { return g_host; }
void setHost(const QString& host) { g_host = host; }

void LeerServicio() {
    if (!EsVersionServicio()) return;
    QString texto;
    if (!AlmacenIni::LeerFicheroServicio(texto)) return;
    // The loop depends on CortaHasta taking each line off texto. A key that does not appear leaves
    // its old value in place.
    while (!texto.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(texto, QStringLiteral("\r\n"));
        QString valor;
        if (AlmacenIni::LeerClave(linea, QStringLiteral("Host"), valor))
            g_host = valor;
        else if (AlmacenIni::LeerClave(linea, QStringLiteral("Remoto"), valor))
            setCarpetaRemota(valor);
    }
}

bool GrabarServicio() {
    if (!EsVersionServicio()) return false;
    QString texto;
    AlmacenIni::AgregarClave(texto, QStringLiteral("Host"), trebuc::Variant(g_host));
    AlmacenIni::AgregarClave(texto, QStringLiteral("Remoto"), trebuc::Variant(CarpetaRemota()));
    return AlmacenIni::GrabarFicheroServicio(texto);
}

QString ValidarEstacion(const QString& equipo, const QString& carpeta, WNetRes& red) {
    // the values are read back trimmed, so keep them so from the start
    g_host = equipo.trimmed();
    setCarpetaRemota(carpeta.trimmed());
    GrabarServicio();

    QString resultado;
    bool encontrado = false;
    // Case is ignored, so "pc1" finds "PC1". An empty host never matches, even if the list holds
    // an empty name.
    for (const QString& e : red.ListaEquipos())
        encontrado = encontrado || (!g_host.isEmpty() && e.compare(g_host, Qt::CaseInsensitive) == 0);
    if (!encontrado) Utilidades::AgregaLista(resultado, QStringLiteral("\n"), Literal::ObtenerTexto(kTextoSinEquipo));
    // the database goes into this folder: it must be one here (a share not mounted yet is not)
    if (CarpetaRemota().isEmpty() || !QFileInfo(CarpetaRemota()).isDir())
        Utilidades::AgregaLista(resultado, QStringLiteral("\n"), Literal::ObtenerTexto(kTextoSinCarpeta));
    return resultado;
}

QString TextoVersion(int mayor, int menor, int revision) {
    // For 3, 7, 2 the result is "3.07B": the minor number is padded to two digits and 64 + 2 is
    // the code of "B". Revision 0 adds no letter.
    QString t = QString::number(mayor) + '.' + Utilidades::CerosIzquierda(menor, 2);
    // revisions past Z have no letter
    if (revision >= 1 && revision <= 26) t += QChar(64 + revision);
    return t;
}

QString VersionPrograma() {
    return TextoVersion(MIRVEX_VERSION_MAJOR, MIRVEX_VERSION_MINOR, MIRVEX_VERSION_PATCH);
}

} // namespace EstacionServicio
