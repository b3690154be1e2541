/*
 * Translates between the column check boxes of the option screens and the general settings. A
 * box's number is both its index in the lists of marks and the value stored. Marcadas and
 * MarcadasTaras read the settings, Guardar and GuardarTaras write them, and a selection with
 * nothing checked is stored as no value at all. Usable decides which columns the configuration
 * allows, and Marcadas leaves the others unchecked.
 */
#include "setup/columnaslistas.h"

#include "startup/general.h"

namespace ColumnasListas {

namespace {

// The first box of the auxiliary references' pairs, counted as if reference 0 existed.
int baseAuxiliar(Lista lista) {
    // Auxiliary 1 therefore has boxes 18 and 19 in the weighings list, 10 and 11 in the other;
    // auxiliary 6 ends at 29 and 21.
    return lista == Lista::Pesadas ? 16 : 8;
}

bool enRango(Lista lista, int columna) {
    return columna >= 0 && columna < Columnas(lista);
}

} // namespace

int Columnas(Lista lista) {
    return lista == Lista::Pesadas ? 30 : 25;
}

// Columns tied to no setting are usable. The early returns also guard the pair arithmetic below:
// only columns that belong to a code and name pair may reach it, or the auxiliary index would
// leave 1..6.
bool Usable(Lista lista, int columna, const ConfigGeneral& g) {
    if (!enRango(lista, columna)) return false;
    if (columna == 1) return g.UsoMatricula != 0;
    if (lista == Lista::Pesadas) {
        if (columna == 5 || columna == 6) return g.Valorar != 0;
        if (columna < 10) return true;
    } else if (columna < 2 || columna > 21) {
        return true;
    }
    // pairs of code and name: the four main references, then the six auxiliary ones
    const int par = (columna - (baseAuxiliar(lista) - 6)) / 2;
    // The pairs start at column 10 for weighings and 2 otherwise. Weighings column 18 gives (18 -
    // 10) / 2 = 4, which is auxiliary 1, and column 29 gives 9, auxiliary 6.
    switch (par) {
    case 0:
        return g.UsoCliente != 0;
    case 1:
        return g.UsoProveedor != 0;
    case 2:
        return g.UsoProducto != 0;
    case 3:
        return g.UsoTransportista != 0;
    default:
        return g.UsoAuxiliar[static_cast<size_t>(par - 3)] != 0;
    }
}

int CasillaAuxiliar(Lista lista, int i, bool nombre) {
    return baseAuxiliar(lista) + 2 * i + (nombre ? 1 : 0);
}

int CasillaPlantilla(Lista lista, bool nombre) {
    return CasillaAuxiliar(lista, 1, nombre);
}

QString TituloAuxiliar(const QString& plantilla, int i, const ConfigGeneral& g) {
    QString t = plantilla;
    // An index outside 1..6 leaves the "@S" mark in the title.
    if (i >= 1 && i <= 6) t.replace(QStringLiteral("@S"), g.NombreAuxSingular[static_cast<size_t>(i)]);
    return t;
}

// The result has one entry per column, whatever was stored, so it can be indexed by box number.
// Repeated stored columns do no harm.
QList<bool> Marcadas(Lista lista, const ConfigGeneral& g) {
    QList<bool> out(Columnas(lista), false);
    QList<int> guardadas;
    if (lista == Lista::Pesadas) {
        if (g.PesadasVisible)
            for (double v : *g.PesadasVisible)
                guardadas << static_cast<int>(v);
    } else if (g.TransitoVisible) {
        // These columns are stored as text, unlike the numbers of the weighings list; blanks
        // around an item are accepted and an item that is no integer is skipped.
        for (const QString& v : *g.TransitoVisible) {
            bool ok = false;
            const int n = v.trimmed().toInt(&ok);
            if (ok) guardadas << n;
        }
    }
    // a stored column out of range or out of use opens unchecked, and goes on accept
    for (int n : guardadas)
        if (Usable(lista, n, g)) out[n] = true;
    return out;
}

void Guardar(Lista lista, const QList<bool>& marcadas, ConfigGeneral& g) {
    QList<int> elegidas;
    // The smaller size is the limit, so a list of marks shorter or longer than the columns is
    // accepted. The chosen columns come out in ascending order.
    for (int n = 0; n < std::min<int>(Columnas(lista), static_cast<int>(marcadas.size())); ++n)
        if (marcadas[n]) elegidas << n;
    if (lista == Lista::Pesadas) {
        if (elegidas.isEmpty()) {
            g.PesadasVisible.reset();
            return;
        }
        QList<double> l;
        for (int n : elegidas)
            l << n;
        g.PesadasVisible = l;
    } else {
        if (elegidas.isEmpty()) {
            g.TransitoVisible.reset();
            return;
        }
        QStringList l;
        for (int n : elegidas)
            l << QString::number(n);
        g.TransitoVisible = l;
    }
}

QList<QString> TablasTaras() {
    return {QStringLiteral("CLIENTES"), QStringLiteral("PROVEEDORES"), QStringLiteral("PRODUCTOS"),
            QStringLiteral("TRANSPORTISTAS")};
}

// The setting counts tables from 1 and the position from 0. A stored value out of range falls back
// to the default of a fresh ConfigGeneral.
int PosicionTabla(const ConfigGeneral& g) {
    const int t = g.TablaTarasMem >= 1 && g.TablaTarasMem <= kTablasTaras ? g.TablaTarasMem
                                                                          : ConfigGeneral{}.TablaTarasMem;
    return t - 1;
}

// The access option is stored from 0, so it needs no shift, only the same fallback to the default.
int OpcionAcceso(const ConfigGeneral& g) {
    return g.AccesoTarasMem >= 0 && g.AccesoTarasMem < kAccesosTaras ? g.AccesoTarasMem
                                                                     : ConfigGeneral{}.AccesoTarasMem;
}

// Only the range is checked here, as these columns do not depend on which references are in use.
QList<bool> MarcadasTaras(const ConfigGeneral& g) {
    QList<bool> out(kColumnasTaras, false);
    if (!g.TarasMemVisible) return out;
    for (const QString& v : *g.TarasMemVisible) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (ok && n >= 0 && n < kColumnasTaras) out[n] = true;
    }
    return out;
}

void GuardarTaras(int posicionTabla, int opcionAcceso, const QList<bool>& marcadas, ConfigGeneral& g) {
    QStringList l;
    for (int n = 0; n < std::min<int>(kColumnasTaras, static_cast<int>(marcadas.size())); ++n)
        if (marcadas[n]) l << QString::number(n);
    if (l.isEmpty())
        g.TarasMemVisible.reset();
    else
        g.TarasMemVisible = l;
    // The reverse of PosicionTabla: position 2 is stored as table 3. Neither number is checked
    // here, so the caller must pass valid ones.
    g.TablaTarasMem = static_cast<int16_t>(posicionTabla + 1);
    g.AccesoTarasMem = static_cast<int16_t>(opcionAcceso);
}

} // namespace ColumnasListas
