/*
 * Browses the vehicles with its own set of columns, deriving straight from BrwMaestro. The
 * constructor loads the base form and then registers the window, while Columnas picks the grid
 * columns from the general settings. RefrescoRemto packs separate vehicle values into the named
 * row that the base takes.
 */
#include "masterdata/forms/brwveh.h"

#include "masterdata/definicioneslistas.h"

#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"

namespace {

constexpr int kAncho = 600;
QPointer<BrwVeh> g_unica;

BrwMaestro::Reglas reglas() {
    BrwMaestro::Reglas r;
    r.tipoVisor = 11;
    r.unaLista = true;
    r.pasoHijos = 16;
    r.panelLateral = true;
    return r;
}

} // namespace

BrwVeh::BrwVeh(QWidget* dueno)
    : BrwMaestro(QStringLiteral("BrwVeh"), DefinicionVehiculos(), reglas(), kAncho, dueno) {
    // Caption keys run from TXT0001 to TXT0006, one per order; the number is padded to four
    // digits.
    QStringList ordenes;
    for (int i = 1; i <= 6; ++i)
        ordenes << QStringLiteral("TXT%1").arg(i, 4, 10, QLatin1Char('0'));
    // Called from this body because a virtual call made while the base constructor runs would not
    // reach this class's Columnas.
    Cargar(ordenes);
    RegistrarBrowse(11, this);
}

BrwVeh* BrwVeh::Instancia() {
    return g_unica;
}

void BrwVeh::Mostrar(QWidget* portal) {
    MostrarBrowse(g_unica, portal);
}

void BrwVeh::RefrescoRemto(const QString& Nom, int32_t cli, int32_t prv, int32_t prd, int32_t trp,
                           const trebuc::Variant& Cod) {
    BrwMaestro::RefrescoRemto({{QStringLiteral("CODVEH"), Cod},
                               {QStringLiteral("MATRIC"), Nom},
                               {QStringLiteral("CODCLI"), cli},
                               {QStringLiteral("CODPRV"), prv},
                               {QStringLiteral("CODPRD"), prd},
                               {QStringLiteral("CODTRP"), trp}});
}

// A code column is visible only when bit 0 of its usage setting is set: a value of 3 shows it, 2
// hides it.
QList<QueryModel::Column> BrwVeh::Columnas(const QStringList& campos, QList<int>& anchos) const {
    const ConfigGeneral& g = General();
    struct Columna {
        const char* campo;
        int texto;
        QString formato;
        int ancho;
        bool visible;
        const char* muestra; // the column whose value it shows
    };
    const QString codigo = QStringLiteral("000000;000000;#");
    const Columna tabla[] = {
        {"CODVEH", 77, QString(), 120, true, "CODVEH"},
        {"MATRIC", 78, QString(), 64, true, "fMATRI"},
        {"CODCLI", 79, codigo, 48, (g.UsoCliente & 1) != 0, "CODCLI"},
        {"CODPRV", 80, codigo, 48, (g.UsoProveedor & 1) != 0, "CODPRV"},
        {"CODPRD", 81, codigo, 48, (g.UsoProducto & 1) != 0, "CODPRD"},
        {"CODTRP", 82, codigo, 48, (g.UsoTransportista & 1) != 0, "CODTRP"},
        {"TARA", 83, MascaraPeso(), 52, true, "TARA"},
    };
    // in the table's column order
    QList<QueryModel::Column> out;
    // Widths are appended together with the columns below, so both lists keep the same length and
    // order.
    anchos.clear();
    for (const QString& campo : campos)
        for (const Columna& c : tabla)
            if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0 && c.visible) {
                QueryModel::Column col;
                col.title = Literal::ObtenerTexto(c.texto);
                col.format = c.formato;
                // The grid reads the field of muestra, not of campo: the MATRIC column takes its
                // place from MATRIC but shows the value of fMATRI.
                col.field = static_cast<int>(campos.indexOf(QLatin1String(c.muestra)));
                out << col;
                anchos << c.ancho;
            }
    return out;
}
