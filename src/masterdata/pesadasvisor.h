#pragma once
// The weighings viewer without its window: the filter of exit dates and reference, the list
// and totals queries over the active series' table, the grid's columns, the form's width,
// the deletes with their questions and the print request of one reference.
#include "compat/dao/dao.h"
#include "compat/trebuc/variant.h"
#include "masterdata/listadomaestro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The rows a viewer lists: the reference kind (0 every weighing, 1 to 10 a master record,
// 11 a vehicle) with its code, and the exit dates, each end left open when not given.
struct FiltroPesadas {
    int16_t tipo = 0;
    trebuc::Variant codigo;
    std::optional<QDate> desde, hasta;

    // "" when nothing is filtered; else a WHERE condition of "?" parameters over the
    // weighings table's columns (prefijo: how the statement names that table, with its ".").
    QString Condicion(const QString& prefijo = QString()) const;
    trebuc::VariantList Parametros() const;
};

// The column of the weighings table that holds a kind's code; "" for kind 0 or an unknown one.
QString ColumnaDeTipo(int16_t tipo);

// The list's columns, by index (the grid's column n is the query's column n).
enum ColumnaPesadas : int {
    ColNumero = 0,
    ColEntrada = 1,
    ColSalida = 2,
    ColNeto = 3,
    ColParcial = 4,
    ColPorcentaje = 5,
    ColPrecio = 6,
    ColImporte = 7,
    ColFecha = 8,
    ColHoraEntrada = 9,
    ColHoraSalida = 10,
    ColMatricula = 11,
    ColRemolque = 12,
    ColVehiculo = 13,
    ColCodCliente = 14,
    ColCodAuxiliar1 = 22,
    ColNumBas = 34,
    ColEsTara = 35,
    ColMerma = 36,
    ColId = 37, // not shown: tells rows apart (NUMPES may repeat)
    NumColumnasPesadas = 38,
    NumColumnasLista = 44 // the query's, the stored amounts after the grid's
};

// The five totals under the grid, by the label that shows them.
enum TotalPesadas : int { TotalNinguno = -1, SumE = 0, SumS = 1, SumN = 2, SumP = 3, SumD = 4 };

struct ColumnaVisor {
    QString titulo;
    int ancho = 0; // pixels
    QString formato;
    bool visible = true;
    int total = TotalNinguno;
};

class PesadasVisor {
public:
    // The weighings table named by the settings (raises 3125 when it is no valid name).
    static QString Tabla();

    // The list query (Jet SQL, no ORDER BY) of the 38 columns with the filter's condition, and
    // its order. After them come the stored amounts under their own names (Importe, Descto,
    // DesctoPc, IVA, IVAPc, Dinero): the export loads a weighing's buffer from the list's rows.
    static QString SqlLista(const FiltroPesadas& filtro);
    static QString OrdenLista() { return QStringLiteral("FCH_SAL"); }

    // The grid's columns for a viewer of kind tipo, under the current settings and texts.
    static QList<ColumnaVisor> Columnas(int16_t tipo);

    // The form's width in pixels: sumaAnchos of the visible columns, the buttons' width
    // (anchoSalir) and the right edge of the last date box; never wider than the screen.
    static int AnchoForma(int sumaAnchos, int anchoSalir, int bordeChkHt, int anchoPantalla, bool todas);

    // The five sums over the rows passing filtro, by TotalPesadas; Null when no row.
    static QList<trebuc::Variant> Totales(const dao::Database& db, const FiltroPesadas& filtro);
    // Their texts: weights with the weight mask, the amount with the amount's.
    static QStringList TextosTotales(const QList<trebuc::Variant>& totales);

    static qint64 Contar(const dao::Database& db, const FiltroPesadas& filtro);

    // Asks before n weighings go (texto: general text 39 or 40): OK/Cancel, and above 9 a
    // second time through aviso (the warning box). True when both were accepted.
    static bool Confirmar(int texto, qint64 n, const QString& titulo,
                          const std::function<bool(const QString&)>& aviso);

    // Deletes the weighings of those IDs in one transaction (all or none); an engine error is
    // shown and nothing goes. The number deleted, -1 on a failure.
    static qint64 BorrarIds(const dao::Database& db, const QList<trebuc::Variant>& ids);
    // The IDs of the rows passing filtro, as they are now.
    static QList<trebuc::Variant> Ids(const dao::Database& db, const FiltroPesadas& filtro);
    // Deletes every row passing filtro in one statement; as BorrarIds on a failure.
    static qint64 BorrarFiltro(const dao::Database& db, const FiltroPesadas& filtro);

    // The print request of one reference: lblCod and lblNom as the panel shows them. After the
    // catalogue texts, an auxiliary reference's request adds "NumAux=n" (1 to 6), the one of
    // GENPES's code columns to filter on.
    static PeticionInforme PeticionReport(const FiltroPesadas& filtro, const QString& lblCod,
                                          const QString& lblNom);
};
