/*
 * Prepares what a weighings viewer shows and does for one reference or vehicle between two dates:
 * the list query, the grid columns, the totals, the deletes and the report request. FiltroPesadas
 * supplies the same condition and values to the list, the totals, the count and the delete by
 * filter, so they cover the same rows. The grid columns and the report template depend on the same
 * reference kind. The deletes do not ask the operator; Confirmar is a separate step that the
 * caller takes first. Engine errors in a delete are shown here and come back as -1, while those of
 * the reading queries reach the caller.
 */
#include "masterdata/pesadasvisor.h"

#include "compat/dao/jetsql.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

using trebuc::Variant;

namespace {

QDateTime inicioDia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// A text pasted into a report formula between double quotes.
QString entreComillas(QString s) {
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// 5 March 2024 gives Date(2024,3,5); an open end of the range is sent as Date(0,0,0).
QString formulaFecha(const QString& nombre, const std::optional<QDate>& d) {
    const QString f = nombre + QStringLiteral("= Date(");
    if (!d) return f + QStringLiteral("0,0,0)");
    return f + QStringLiteral("%1,%2,%3)").arg(d->year()).arg(d->month()).arg(d->day());
}

// A number with the blank that stands for its plus sign.
QString conSigno(int n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

QString ColumnaDeTipo(int16_t tipo) {
    switch (tipo) {
    case 1:
        return QStringLiteral("CODCLI");
    case 2:
        return QStringLiteral("CODPRV");
    case 3:
        return QStringLiteral("CODPRD");
    case 4:
        return QStringLiteral("CODTRP");
    case 11:
        return QStringLiteral("CODVEH");
    default:
        break;
    }
    // Kinds 5 to 10 are the auxiliary references, so 7 gives CODAX3. Other kinds give an empty
    // name, which the filter takes as no condition on a reference.
    if (tipo >= 5 && tipo <= 10) return QStringLiteral("CODAX%1").arg(tipo - 4);
    return QString();
}

// For suppliers with both dates and prefix T. this gives "T.FCH_SAL >= ? AND T.FCH_SAL < ? AND
// T.CODPRV = ?". With nothing to filter on it is empty, and callers then leave out the WHERE.
QString FiltroPesadas::Condicion(const QString& prefijo) const {
    QStringList c;
    if (desde) c << prefijo + QStringLiteral("FCH_SAL >= ?");
    // the day after the last, so the last day counts whole
    if (hasta) c << prefijo + QStringLiteral("FCH_SAL < ?");
    const QString col = ColumnaDeTipo(tipo);
    if (!col.isEmpty()) c << prefijo + col + QStringLiteral(" = ?");
    return c.join(QStringLiteral(" AND "));
}

// The placeholders are filled by position, so the tests and their order must stay the same as in
// Condicion. A last day of 31 March is bound as 1 April at 00:00.
trebuc::VariantList FiltroPesadas::Parametros() const {
    trebuc::VariantList p;
    if (desde) p << Variant(inicioDia(*desde));
    if (hasta) p << Variant(inicioDia(hasta->addDays(1)));
    if (!ColumnaDeTipo(tipo).isEmpty()) p << codigo;
    return p;
}

QString PesadasVisor::Tabla() {
    // A table name cannot be bound as a parameter; it is pasted into the SQL, so it goes through
    // checkedName first.
    return dao::JetSql::checkedName(General().TablaPesadas);
}

// The shrinkage always brings the net nearer to zero: 10000 in, 4000 out and 50 of shrinkage give
// 5950, and the reverse load gives -5950. In IMPTE a missing discount or VAT counts as 0, since a
// Null would make the whole amount Null. The left joins keep weighings whose code is no longer in
// its master table, with an empty name. Jet needs the nested parentheses around several joins.
QString PesadasVisor::SqlLista(const FiltroPesadas& filtro) {
    const QString t = Tabla();
    QString sql =
        QStringLiteral(
            "SELECT T.NUMPES AS NUMPES, T.PES_ENT AS PES_ENT, T.PES_SAL AS PES_SAL, "
            "T.PES_ENT - T.PES_SAL - IIF(T.MERMA IS NULL, 0, IIF(T.PES_ENT > T.PES_SAL, T.MERMA, -T.MERMA)) "
            "AS NETO, T.NETOM AS NETOM, T.PORCEN AS PORCEN, T.Precio AS Precio, "
            "T.Importe - IIF(T.Descto IS NULL, 0, T.Descto) + IIF(T.IVA IS NULL, 0, T.IVA) AS IMPTE, "
            "T.FCH_SAL AS FCH_SAL, T.FCH_ENT AS FCH_ENT, T.FCH_SAL AS HSAL, T.MATRIC AS MATRIC, "
            "T.REMOLQ AS REMOLQ, T.CODVEH AS CODVEH, T.CODCLI AS CODCLI, CLIENTE.NOMCLI AS NOMCLI, "
            "T.CODPRV AS CODPRV, PROVEE.NOMPRV AS NOMPRV, T.CODPRD AS CODPRD, PRODUC.NOMPRD AS NOMPRD, "
            "T.CODTRP AS CODTRP, TRANSP.NOMTRP AS NOMTRP, T.CODAX1 AS CODAX1, T.NOMAX1 AS NOMAX1, "
            "T.CODAX2 AS CODAX2, T.NOMAX2 AS NOMAX2, T.CODAX3 AS CODAX3, T.NOMAX3 AS NOMAX3, "
            "T.CODAX4 AS CODAX4, T.NOMAX4 AS NOMAX4, T.CODAX5 AS CODAX5, T.NOMAX5 AS NOMAX5, "
            "T.CODAX6 AS CODAX6, T.NOMAX6 AS NOMAX6, T.NUMBAS AS NUMBAS, T.ES_TARA AS ES_TARA, "
            "T.MERMA AS MERMA, T.ID AS ID, "
            // the stored amounts, for the weighing's buffer of the export; the grid shows none
            "T.Importe AS Importe, T.Descto AS Descto, T.DesctoPc AS DesctoPc, T.IVA AS IVA, "
            "T.IVAPc AS IVAPc, T.Dinero AS Dinero "
            "FROM ((([%1] AS T LEFT JOIN CLIENTE ON T.CODCLI = CLIENTE.CODCLI) "
            "LEFT JOIN PROVEE ON T.CODPRV = PROVEE.CODPRV) "
            "LEFT JOIN PRODUC ON T.CODPRD = PRODUC.CODPRD) "
            "LEFT JOIN TRANSP ON T.CODTRP = TRANSP.CODTRP")
            .arg(t);
    // the weighings table's columns, not the joined tables' of the same name
    const QString c = filtro.Condicion(QStringLiteral("T."));
    if (!c.isEmpty()) sql += QStringLiteral(" WHERE ") + c;
    return sql;
}

// The indexes follow the order of the columns in SqlLista, so a column added to one must be added
// to the other. Visibility comes from the general settings, and the columns of the viewer's own
// reference are hidden, because each row would repeat the same value.
QList<ColumnaVisor> PesadasVisor::Columnas(int16_t tipo) {
    const ConfigGeneral& g = General();
    const auto txt = [](int n) { return Literal::ObtenerTexto(n); };
    const QString peso = MascaraPeso();
    const QString codigo = QStringLiteral("000000");
    QList<ColumnaVisor> c(NumColumnasPesadas);
    c[0] = {txt(122), 42, codigo, true};
    // The last value ties the column to its place in the list of totals, where SumD is the only
    // amount.
    c[1] = {txt(123), 64, peso, true, SumE};
    c[2] = {txt(124), 64, peso, true, SumS};
    c[3] = {txt(125), 64, peso, true, SumN};
    c[4] = {txt(126), 64, peso, g.Medianeria > 0, SumP};
    c[5] = {txt(127), 32, peso, g.Medianeria > 0};
    c[6] = {txt(128), 42, MascaraDecimales(g.DecimalesPrecio), g.Valorar > 0};
    c[7] = {txt(129), 64, MascaraDecimales(g.DecimalesImporte), g.Valorar > 0, SumD};
    c[8] = {txt(130), 64, QStringLiteral("dd/mm/yyyy"), true};
    // Columns 8 and 10 both show FCH_SAL, once as a date and once as a time; column 9 is the time
    // of FCH_ENT.
    c[9] = {txt(131), 32, QStringLiteral("hh:nn"), true};
    c[10] = {txt(132), 32, QStringLiteral("hh:nn"), true};
    c[11] = {txt(133), 64, QString(), g.UsoMatricula > 0};
    c[12] = {QString(), 64, QString(), g.UsoMatricula > 0 && g.UsoRemolque};
    c[13] = {txt(265), 56, QString(), tipo != 11 && g.UsoVehiculos};
    const int16_t usos[4] = {g.UsoCliente, g.UsoProveedor, g.UsoProducto, g.UsoTransportista};
    // Each reference takes a code and a name column: k = 1, the supplier, fills 16 and 17, takes
    // text 136 as its name title and is hidden when tipo is 2.
    for (int k = 0; k < 4; ++k) {
        const bool ver = tipo != k + 1 && usos[k] > 0;
        c[14 + 2 * k] = {txt(134), 42, codigo, ver};
        c[15 + 2 * k] = {txt(135 + k), 100, QString(), ver};
    }
    for (int16_t n = 1; n <= 6; ++n) {
        // Auxiliary n is kind n + 4, so a viewer of kind 7 hides the pair of auxiliary 3.
        const bool ver = tipo != n + 4 && g.UsoAuxiliar[n] > 0;
        c[ColCodAuxiliar1 + 2 * (n - 1)] = {TextoReferenciaAuxiliar(251, n), 42, codigo, ver};
        c[ColCodAuxiliar1 + 2 * (n - 1) + 1] = {TextoReferenciaAuxiliar(252, n), 100, QString(), ver};
    }
    for (int i = ColNumBas; i < NumColumnasPesadas; ++i)
        c[i].visible = false;
    c[ColNumBas].titulo = QStringLiteral("NUMBAS");
    c[ColEsTara].titulo = QStringLiteral("ES_TARA");
    c[ColMerma].titulo = QStringLiteral("MERMA");
    c[ColId].titulo = QStringLiteral("ID");
    return c;
}

// The form is never narrower than its buttons. With anchoSalir 80 and bordeChkHt 100 the buttons
// take 420: columns adding up to 400 give 472, and 600 on a screen of 1024 gives 652. Columns of
// 1200 give 1024 with todas and 1020 without.
int PesadasVisor::AnchoForma(int sumaAnchos, int anchoSalir, int bordeChkHt, int anchoPantalla, bool todas) {
    const int botones = 4 * anchoSalir + bordeChkHt;
    if (botones + 48 > sumaAnchos) return botones + 52;
    if (sumaAnchos < anchoPantalla) return sumaAnchos + 52;
    return todas ? anchoPantalla : anchoPantalla - 4;
}

// A load of 10000 in and 4000 out with 50 of shrinkage and NETOM 5950 is whole, because 5950 -
// 6000 + 50 is 0, and adds 6000. Without shrinkage, shares of 3600 and 2400 of that load each fail
// the test and add their own NETOM, 6000 together. The 0.001 absorbs rounding in the stored
// weights.
QList<Variant> PesadasVisor::Totales(const dao::Database& db, const FiltroPesadas& filtro) {
    // A weighing without discount or VAT (no value) counts them as 0, as the list does. A share
    // of a split load (its NETOM not the load's net after shrinkage) adds its own net with the
    // load's sign, so that the load counts once; its amount is its own already.
    QString sql = QStringLiteral("SELECT Sum(PES_ENT), Sum(PES_SAL), "
                                 "Sum(IIF(NETOM IS NULL OR ABS(NETOM - ABS(PES_ENT - PES_SAL) + IIF(MERMA IS "
                                 "NULL, 0, MERMA)) < 0.001, "
                                 "PES_ENT - PES_SAL, IIF(PES_ENT > PES_SAL, NETOM, -NETOM))), Sum(NETOM), "
                                 "Sum(Importe - IIF(Descto IS NULL, 0, Descto) + IIF(IVA IS NULL, 0, IVA)) "
                                 "FROM [%1]")
                      .arg(Tabla());
    const QString c = filtro.Condicion();
    if (!c.isEmpty()) sql += QStringLiteral(" WHERE ") + c;
    const QList<QVector<Variant>> filas = db.ReadRows(sql, filtro.Parametros());
    QList<Variant> t;
    // The result has five entries whatever the query returned; Sum over no rows gives Null, and a
    // missing value is made Null as well.
    for (int i = 0; i < 5; ++i)
        t << (filas.isEmpty() || filas.first().size() <= i ? Variant::null() : filas.first().at(i));
    return t;
}

QStringList PesadasVisor::TextosTotales(const QList<Variant>& totales) {
    QStringList s;
    for (int i = 0; i < 5; ++i) {
        // A list shorter than five is filled up with Null, so the caller gets five texts in any
        // case.
        const Variant v = i < totales.size() ? totales.at(i) : Variant::null();
        s << (i == SumD ? FormatoImporte(v) : FormatoPeso(v));
    }
    return s;
}

qint64 PesadasVisor::Contar(const dao::Database& db, const FiltroPesadas& filtro) {
    QString sql = QStringLiteral("SELECT Count(*) FROM [%1]").arg(Tabla());
    const QString c = filtro.Condicion();
    if (!c.isEmpty()) sql += QStringLiteral(" WHERE ") + c;
    const QList<Variant> v = db.ReadColumn(sql, filtro.Parametros());
    return v.isEmpty() || v.first().isNull() ? 0 : qint64(v.first().toDouble());
}

bool PesadasVisor::Confirmar(int texto, qint64 n, const QString& titulo,
                             const std::function<bool(const QString&)>& aviso) {
    // The # in the text becomes the number of rows. Up to 9 rows one acceptance is enough; from 10
    // on aviso must accept the same text too, and without an aviso the answer is no.
    QString t = Literal::ObtenerTexto(texto);
    t.replace(QLatin1Char('#'), QString::number(n));
    if (MensajeModal(t, BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion, titulo) !=
        RespuestaMensaje::Aceptar)
        return false;
    if (n > 9) return aviso && aviso(t);
    return true;
}

qint64 PesadasVisor::BorrarIds(const dao::Database& db, const QList<Variant>& ids) {
    try {
        const QString sql = QStringLiteral("DELETE FROM [%1] WHERE ID = ?").arg(Tabla());
        qint64 n = 0;
        // One transaction for all the ids: an error on any of them undoes the earlier deletes. An
        // id that has already gone adds 0 to the count, so n can be lower than the number of ids.
        dao::Transaction t;
        for (const Variant& id : ids)
            n += db.Execute(sql, {id});
        t.Commit();
        return n;
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return -1;
    }
}

// The ids of the rows Contar counts for the same filter, in no set order.
QList<Variant> PesadasVisor::Ids(const dao::Database& db, const FiltroPesadas& filtro) {
    QString sql = QStringLiteral("SELECT ID FROM [%1]").arg(Tabla());
    const QString c = filtro.Condicion();
    if (!c.isEmpty()) sql += QStringLiteral(" WHERE ") + c;
    return db.ReadColumn(sql, filtro.Parametros());
}

// The filter is applied afresh, so weighings stored since the count go too if they match. A filter
// without dates or reference has no WHERE and empties the table. A result of 0 means nothing
// matched.
qint64 PesadasVisor::BorrarFiltro(const dao::Database& db, const FiltroPesadas& filtro) {
    try {
        QString sql = QStringLiteral("DELETE FROM [%1]").arg(Tabla());
        const QString c = filtro.Condicion();
        if (!c.isEmpty()) sql += QStringLiteral(" WHERE ") + c;
        return db.Execute(sql, filtro.Parametros());
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return -1;
    }
}

PeticionInforme PesadasVisor::PeticionReport(const FiltroPesadas& filtro, const QString& lblCod,
                                             const QString& lblNom) {
    const int16_t tipo = filtro.tipo;
    QString rpt, grupo;
    // Customers and suppliers share one template, and the EsCLI formula tells it which of the two
    // it prints.
    if (tipo == 1 || tipo == 2) {
        rpt = QStringLiteral("CLIUNO.RPT");
        grupo = QStringLiteral("CliUnoRPT");
    } else if (tipo == 3) {
        rpt = QStringLiteral("PRDUNO.RPT");
        grupo = QStringLiteral("PrdUnoRPT");
    } else if (tipo == 4) {
        rpt = QStringLiteral("TRPUNO.RPT");
        grupo = QStringLiteral("TrpUnoRPT");
    } else if (tipo == 11) {
        rpt = QStringLiteral("VEHUNO.RPT");
        grupo = QStringLiteral("VehUnoRPT");
    } else {
        rpt = QStringLiteral("GENPES.RPT");
        grupo = QStringLiteral("GenPesRPT");
    }
    PeticionInforme p;
    p.fichero = RutaPrograma(rpt);
    p.datos = General().BaseDatos;
    // These seven formulas take slots 0 to 6 in this order. The code goes in bare, as a number,
    // except for a vehicle, whose code is text and needs quotes.
    p.formulas << formulaFecha(QStringLiteral("FchDd"), filtro.desde)
               << formulaFecha(QStringLiteral("FchHt"), filtro.hasta)
               << (tipo == 1 ? QStringLiteral("EsCLI=True") : QStringLiteral("EsCLI=False"))
               // a quote inside a code or name is doubled so it cannot end the string early
               << QStringLiteral("Codi=") + (tipo == 11 ? entreComillas(lblCod) : lblCod)
               << QStringLiteral("Nomb=") + entreComillas(lblNom)
               << QStringLiteral("dpr=") + conSigno(General().DecimalesPrecio)
               << QStringLiteral("dim=") + conSigno(General().DecimalesImporte);
    // The texts of the group start at slot 7, right after the fixed formulas; adding or removing
    // one of those means changing this number.
    for (const FormulaInforme& f : Literal::AplicarFormulasInforme(grupo, 7))
        p.formulas << f.formula();
    // GENPES serves the six auxiliary references: this says which column holds the code
    if (tipo >= 5 && tipo <= 10) p.formulas << QStringLiteral("NumAux=%1").arg(tipo - 4);
    return p;
}
