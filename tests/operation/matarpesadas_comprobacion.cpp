/*
 * Checks that the data left by a station process killed in mid-work is whole and agrees with what
 * the process reported. ComprobarTrasMuerte() handles one kill: it reads the new part of the diary
 * and, through SQLite alone, checks that the rows of the cut transaction were rolled back.
 * Comprobar() handles the final state: it loads weighings and transits, replays the whole diary
 * against them, and then matches partners' shares, amounts, numbers and export lines. Both return
 * an empty string when all agrees, or a description of the first contradiction, and both add to
 * the shared Cifras.
 */
#include "matarpesadas_comprobacion.h"

#include "data/esquema.h"
#include "matarpesadas_estacion.h"
#include "operation/bandejaexportacion.h"
#include "startup/general.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <cmath>

#include <sqlite3.h>

using trebuc::Variant;

namespace matar {

namespace {

// Null and empty both count as zero, so callers that must tell a missing value from a zero test
// isNull() themselves.
double num(const Variant& v) {
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}
// Cuts the decimals off instead of rounding.
int ent(const Variant& v) {
    return static_cast<int>(num(v));
}
// For messages: a null is spelled out, so it can be told from an empty text.
QString texto(const Variant& v) {
    return v.isNull() ? QStringLiteral("Null") : v.isEmpty() ? QString() : v.toString();
}

// One number read with the engine alone; -1 when the statement fails.
qint64 Contar(sqlite3* db, const QByteArray& sql, qint64 fila = -1) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) return -1;
    // The row number is bound to the first parameter; the default -1 means that the statement has
    // none.
    if (fila >= 0) sqlite3_bind_int64(s, 1, fila);
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

} // namespace

// desde is the diary offset already read, and is moved on here. With 400 bytes read before and 650
// now, this call sees the last 250 and leaves 650, so each kill is counted once.
QString ComprobarTrasMuerte(const QString& carpeta, qint64& desde, Cifras& cifras, int& pendientes) {
    QList<QPair<QByteArray, qint64>> abiertas;
    {
        QFile f(carpeta + QStringLiteral("/diario.txt"));
        if (f.open(QIODevice::ReadOnly) && f.seek(desde)) {
            const QByteArray nuevo = f.readAll();
            desde += nuevo.size();
            for (const QByteArray& l : nuevo.split('\n')) {
                // Lines are told apart by their first word and number of fields. K is the kill,
                // with its point, whether a transaction was open and whether it came during
                // startup; P is a path taken; U is a table and row added in the transaction. Other
                // lines, and one cut short by the kill, are passed over.
                const QList<QByteArray> c = l.split(' ');
                if (c.size() == 4 && c[0] == "K") {
                    const bool abierta = c[2] == "1";
                    cifras.muertesEnTransaccion += abierta ? 1 : 0;
                    cifras.muertesEnArranque += c[3] == "1" ? 1 : 0;
                    // these points are inside a transaction by what they are
                    if (!abierta && QByteArray("Bcp").contains(c[1]))
                        return QStringLiteral("the stop %1 found no transaction open")
                            .arg(QString::fromLatin1(c[1]));
                } else if (c.size() == 2 && c[0] == "P") {
                    ++cifras.caminos[QString::fromLatin1(c[1])];
                } else if (c.size() == 3 && c[0] == "U") {
                    // Kept for later: whether these rows are gone can be asked only once the
                    // database is open.
                    abiertas.append({c[1], c[2].toLongLong()});
                }
            }
        }
    }
    sqlite3* db = nullptr;
    const QByteArray ruta = QFile::encodeName(General().BaseDatos);
    // Without the create flag a missing file is an error instead of a new empty database. Write
    // access lets SQLite roll back what the killed process left in its journal.
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it has to be closed as well.
        sqlite3_close(db);
        return QStringLiteral("the database does not open after the kill");
    }
    QString fallo;
    for (const auto& [tabla, fila] : abiertas) {
        // A table name cannot be bound as a parameter, so it goes into the text in quotes, while
        // the row number is bound.
        const qint64 n = Contar(db, "SELECT COUNT(*) FROM \"" + tabla + "\" WHERE rowid = ?", fila);
        // Anything but zero is a failure, including the -1 of a statement that could not run, so a
        // check that was not made does not pass as good.
        if (n != 0) {
            fallo = QStringLiteral("row %1 of %2, added by the transaction the kill cut, is stored")
                        .arg(fila)
                        .arg(QString::fromLatin1(tabla));
            break;
        }
        ++cifras.filasDeshechas;
    }
    // Read even when a row check has failed, so the caller gets the count in both cases; it is -1
    // if the query fails.
    pendientes =
        static_cast<int>(Contar(db, QByteArray("SELECT COUNT(*) FROM ") + kTablaExportacionPendiente));
    sqlite3_close(db);
    return fallo;
}

// numeroPorMedia tells how split exits are numbered: when true each share needs a number of its
// own, when false the shares of one vehicle may have the same one. The figures checked at the end
// are written to cifras only if nothing failed.
QString Comprobar(dao::Database& db, const QString& carpeta, bool numeroPorMedia, Cifras& cifras) {
    struct Fila {
        int numpes;
        QString matricula;
        int codcli;
        int netom;
        double importe, dinero;
    };
    QList<Fila> filas;
    QMap<QString, int> descargadas; // "number plate" of each downloaded row: how many
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT ID, NUMPES, MATRIC, CODCLI, NETOM, Precio, Importe, Descto, IVA, Dinero "
                           "FROM PESADA"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Number and plate are needed by all the later comparisons, so a row lacking either is
            // reported at once as half written.
            if (rs.Value(2).isNull() || rs.Value(1).isNull())
                return QStringLiteral("weighing row %1 is half written: number %2, plate %3")
                    .arg(rs.Value(0).toLong())
                    .arg(texto(rs.Value(1)), texto(rs.Value(2)));
            // Plates beginning with D are downloaded rows. They are only counted here, under a key
            // such as "45 D12", and stay out of the valuation and of the shares.
            if (rs.Value(2).toString().startsWith(QLatin1Char('D'))) {
                ++descargadas[QStringLiteral("%1 %2").arg(ent(rs.Value(1))).arg(rs.Value(2).toString())];
                continue;
            }
            // Plates beginning with T come from a terminal request that was cancelled, so neither
            // a weighing nor a transit may remain of it.
            if (rs.Value(2).toString().startsWith(QLatin1Char('T')))
                return QStringLiteral("the terminal's cancelled request left weighing row %1")
                    .arg(rs.Value(0).toLong());
            // every exit is valued: each row on its own net, its total its amount less discount
            const Fila f{ent(rs.Value(1)), rs.Value(2).toString(), ent(rs.Value(3)),
                         ent(rs.Value(4)), num(rs.Value(6)),       num(rs.Value(9))};
            // The price must match exactly, while amounts are allowed a cent. The total is the
            // amount less discount plus tax: 100 with a discount of 5 and a tax of 20 must give
            // 115.
            if (num(rs.Value(5)) != kImportePorKilo ||
                std::abs(f.importe - kImportePorKilo * f.netom) > 0.01 ||
                std::abs(f.dinero - (f.importe - num(rs.Value(7)) + num(rs.Value(8)))) > 0.01)
                return QStringLiteral("weighing row %1 of %2 (net %3) is valued at %4: amount %5, total %6")
                    .arg(rs.Value(0).toLong())
                    .arg(f.matricula)
                    .arg(f.netom)
                    .arg(texto(rs.Value(5)), texto(rs.Value(6)), texto(rs.Value(9)));
            filas.append(f);
        }
        rs.Close();
    }
    struct Transito {
        int id;
        // psalida above zero marks a vehicle whose exit is partly shared out, and faltakg is the
        // part of its net not yet given to a partner.
        double entrada, faltakg, psalida;
    };
    QMap<QString, Transito> transitos;
    {
        dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT IDENTI, MATRIC, PES_ENT, FALTAKG, PSALIDA FROM TRANSITO"),
                             dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant matricula = rs.Value(1);
            // An entry is written whole or not at all, so a transit with no plate or without a
            // positive entry weight means that a write was cut in the middle.
            if (matricula.isNull() || matricula.toString().isEmpty() || num(rs.Value(2)) <= 0)
                return QStringLiteral("transit %1 is half written: plate %2, entry weight %3")
                    .arg(texto(rs.Value(0)), texto(matricula), texto(rs.Value(2)));
            const QString m = matricula.toString();
            if (m.startsWith(QLatin1Char('T')))
                return QStringLiteral("the terminal's cancelled request left transit %1 of %2")
                    .arg(texto(rs.Value(0)), m);
            // The map is keyed by plate, so a second transit would silently replace the first; it
            // is reported instead.
            if (transitos.contains(m)) return QStringLiteral("two transits of %1").arg(m);
            transitos.insert(m, {ent(rs.Value(0)), num(rs.Value(2)), num(rs.Value(3)), num(rs.Value(4))});
        }
        rs.Close();
    }

    // what the child reported
    QByteArray diario;
    {
        QFile f(carpeta + QStringLiteral("/diario.txt"));
        // Read from the beginning here, since the final state has to honour the reports of all the
        // runs. If it cannot be opened no reports are checked.
        if (f.open(QIODevice::ReadOnly)) diario = f.readAll();
    }
    QMap<int, QString> entradas;
    QStringList nombres{QString::fromLatin1(kNombreProveedor)}; // the supplier's, from the last stored on
    // what the split editor gave each partner (the last word for a partner code holds: an
    // earlier one was rolled back with its exit), and each vehicle's last split
    struct Reparto {
        int primero = 0, cuantas = 0; // the first partner and how many shares
    };
    QMap<QString, int> asignado;          // "plate partner", net
    QMap<QString, Reparto> ultimoReparto; // plate
    for (const QByteArray& l : diario.split('\n')) {
        const QList<QByteArray> c = l.split(' ');
        if (c.size() == 2 && (c[0] == "m" || c[0] == "M")) {
            // m adds a name that may have been stored and M replaces the set with the one that
            // was. After "M A" and "m B" either A or B is accepted, because the kill may have come
            // before or after the store; after "M B" only B is.
            if (c[0] == "M") nombres.clear();
            nombres << QString::fromLatin1(c[1]);
        } else if (c.size() == 3 && c[0] == "D") {
            // The diary gives plate and then number, the key has them the other way round, and
            // toInt() drops leading zeros: "D D12 0045" looks up "45 D12".
            const QString clave = QStringLiteral("%1 %2").arg(c[2].toInt()).arg(QString::fromLatin1(c[1]));
            if (descargadas.value(clave) != 1)
                return QStringLiteral("downloaded weighing %1 is there %2 times").arg(clave).arg(descargadas.value(clave));
        } else if (c.size() == 6 && c[0] == "A") {
            const QString m = QString::fromLatin1(c[1]);
            const int socio = c[2].toInt(), neto = c[3].toInt(), cuantas = c[4].toInt(),
                      primero = c[5].toInt();
            // A later line for the same plate and partner overwrites the earlier one, which leaves
            // the net of the last split.
            asignado[QStringLiteral("%1 %2").arg(m).arg(socio)] = neto;
            // The line of the first partner opens a split and gives its size. First partner 3 with
            // 2 shares covers partners 3 and 4.
            if (socio == primero) ultimoReparto[m] = {primero, cuantas};
        } else if (c.size() == 3 && c[0] == "E") {
            const int id = c[1].toInt();
            const QString m = QString::fromLatin1(c[2]);
            // An entry number may be reported again for the same plate, but two plates under one
            // number mean that it was given out twice.
            if (entradas.contains(id) && entradas[id] != m)
                return QStringLiteral("entry number %1 on %2 and %3").arg(id).arg(entradas[id], m);
            entradas[id] = m;
            bool fuera = false;
            // A reported entry may have moved on, so it is enough that the plate is still in
            // transit or already has a weighing.
            for (const Fila& f : filas)
                fuera = fuera || f.matricula == m;
            if (!transitos.contains(m) && !fuera) return QStringLiteral("the entry of %1 is lost").arg(m);
        } else if (c.size() == 5 && c[0] == "S") {
            // A reported exit must match on plate, number, partner and net at once. None means
            // that a confirmed weighing was lost, two that it was written again after the restart.
            int veces = 0;
            for (const Fila& f : filas)
                if (f.matricula == QString::fromLatin1(c[1]) && f.numpes == c[2].toInt() &&
                    f.codcli == c[3].toInt() && f.netom == c[4].toInt())
                    ++veces;
            if (veces != 1)
                return QStringLiteral("weighing %1 of %2 is there %3 times")
                    .arg(QString::fromLatin1(c[2]), QString::fromLatin1(c[1]))
                    .arg(veces);
        }
    }
    // The same rule seen from the table: a transit that carries a reported number must have the
    // plate reported with it.
    for (auto it = transitos.begin(); it != transitos.end(); ++it)
        if (entradas.contains(it->id) && entradas[it->id] != it.key())
            return QStringLiteral("entry number %1 on %2 and %3").arg(it->id).arg(entradas[it->id], it.key());

    const QString proveedor = db.OpenRecordset(QStringLiteral("SELECT NOMPRV FROM PROVEE WHERE CODPRV = ?"),
                                               dao::dbOpenSnapshot, {Variant(kProveedor)})
                                  .Value(0)
                                  .toString();
    // The list starts with the initial name, so a supplier never changed passes too.
    if (!nombres.contains(proveedor))
        return QStringLiteral("the supplier is named %1, not %2 stored last").arg(proveedor, nombres.first());

    // shares add up to each vehicle's net; a number belongs to one vehicle
    QMap<QString, int> suma, cuantas;
    // Two views of the same number: the plates that carry it and the rows that carry it. A split
    // exit can give one plate and several rows.
    QMap<int, QSet<QString>> numeros;
    QMap<int, int> vecesNumero;
    for (const Fila& f : filas) {
        suma[f.matricula] += f.netom;
        ++cuantas[f.matricula];
        numeros[f.numpes].insert(f.matricula);
        ++vecesNumero[f.numpes];
    }
    // each share stored is the net the editor gave its partner
    QMap<QString, double> importes, dineros;
    QMap<QString, QSet<int>> socios;
    for (const Fila& f : filas) {
        importes[f.matricula] += f.importe;
        dineros[f.matricula] += f.dinero;
        socios[f.matricula].insert(f.codcli);
        // Partner 0 is a row without a partner, which no split editor produced, so there is no
        // given net to compare it with.
        if (f.codcli == 0) continue;
        const QString clave = QStringLiteral("%1 %2").arg(f.matricula).arg(f.codcli);
        if (!asignado.contains(clave))
            return QStringLiteral("the share of %1 for partner %2 was given by no editor")
                .arg(f.matricula)
                .arg(f.codcli);
        if (asignado[clave] != f.netom)
            return QStringLiteral("the share of %1 for partner %2 is %3, the editor gave it %4")
                .arg(f.matricula)
                .arg(f.codcli)
                .arg(f.netom)
                .arg(asignado[clave]);
    }
    int cuadrados = 0, enteras = 0, repartidas = 0;
    for (auto it = suma.begin(); it != suma.end(); ++it) {
        const bool pendiente = transitos.contains(it.key()) && transitos[it.key()].psalida > 0;
        // A transit is removed when its vehicle is completely out. Next to stored weighings it is
        // valid only while part of the load is still to be shared out.
        if (transitos.contains(it.key()) && !pendiente)
            return QStringLiteral("%1 has weighings and a transit with nothing pending").arg(it.key());
        // The expected net is worked out from the plate alone, independently of what the database
        // holds.
        const int neto = netoDe(vehiculoDe(it.key()));
        // For a net of 10000, one stored share of 4000 and a pending transit with 6000 left add
        // up. Without the pending part, a split cut halfway would look like lost weight.
        const int total = it.value() + (pendiente ? static_cast<int>(transitos[it.key()].faltakg) : 0);
        if (total != neto)
            return QStringLiteral("the shares of %1 add up to %2, not %3").arg(it.key()).arg(total).arg(neto);
        // the amounts of the shares add up to the load's, priced on what they took of it
        if (std::abs(importes[it.key()] - kImportePorKilo * it.value()) > 0.05 ||
            std::abs(dineros[it.key()] - kDineroPorKilo * it.value()) > 0.05)
            return QStringLiteral("the shares of %1 (net %2) add up to an amount of %3 and a total of %4")
                .arg(it.key())
                .arg(it.value())
                .arg(importes[it.key()], 0, 'f', 2)
                .arg(dineros[it.key()], 0, 'f', 2);
        ++cuadrados;
        // One row and nothing pending counts as a vehicle that went out whole.
        if (!pendiente && cuantas[it.key()] == 1) ++enteras;
        // a vehicle gone out wrote every share of its last split (unless that split's exit was
        // cut before it wrote any and the vehicle went out whole afterwards)
        if (pendiente || !ultimoReparto.contains(it.key())) continue;
        const Reparto& r = ultimoReparto[it.key()];
        // Tells whether the last split reached the table at all. If no partner of it has a row,
        // the split was undone with its exit and the check is skipped; if one has, all of them
        // must.
        bool escrito = false;
        for (int s = r.primero; s < r.primero + r.cuantas; ++s)
            escrito = escrito || socios[it.key()].contains(s);
        if (!escrito) continue;
        for (int s = r.primero; s < r.primero + r.cuantas; ++s)
            if (!socios[it.key()].contains(s))
                return QStringLiteral(
                           "%1 is out with %2 rows, but partner %3 of its last split of %4 has none")
                    .arg(it.key())
                    .arg(cuantas[it.key()])
                    .arg(s)
                    .arg(r.cuantas);
        // A split with a single share is complete but is not counted as shared out.
        if (r.cuantas >= 2) ++repartidas;
    }
    for (auto it = numeros.begin(); it != numeros.end(); ++it) {
        if (it->size() > 1)
            return QStringLiteral("number %1 on %2 vehicles: %3")
                .arg(it.key())
                .arg(it->size())
                .arg(it->values().join(QLatin1Char(' ')));
        // Reached only when the number is on a single vehicle, so a repetition here is between
        // shares of the same exit.
        if (numeroPorMedia && vecesNumero[it.key()] > 1)
            return QStringLiteral("number %1 given %2 times, to shares of %3")
                .arg(it.key())
                .arg(vecesNumero[it.key()])
                .arg(it->values().join(QLatin1Char(' ')));
    }

    // one export line per row, nothing else
    QMap<QString, int> lineas;
    {
        QFile f(carpeta + QStringLiteral("/export.txt"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n')) {
                const QString s = QString::fromLatin1(l).remove(QLatin1Char('\r'));
                if (s.isEmpty()) continue;
                // The line has fixed columns: number at 0, plate at 7, partner at 20 and net at
                // 26. Trimmed and joined they give a key such as "12 1234BCD 0 16000"; a blank
                // partner reads as 0, like a row that has none.
                const QString clave = QStringLiteral("%1 %2 %3 %4")
                                          .arg(s.mid(0, 6).trimmed().toInt())
                                          .arg(s.mid(7, 12).trimmed())
                                          .arg(s.mid(20, 5).trimmed().toInt())
                                          .arg(s.mid(26, 7).trimmed().toInt());
                // Counted instead of stored once, so that a line exported twice after a restart
                // shows up.
                ++lineas[clave];
            }
    }
    for (auto it = lineas.begin(); it != lineas.end();) {
        // a downloaded row's line by its number and plate
        const QStringList c = it.key().split(QLatin1Char(' '));
        const QString clave = c.value(0) + QLatin1Char(' ') + c.value(1);
        // The iterator is advanced by hand in this branch and by erase() in the last one;
        // advancing it in the loop header would skip a line after each removal.
        if (!c.value(1).startsWith(QLatin1Char('D'))) {
            ++it;
        } else if (descargadas.value(clave) != it.value()) {
            return QStringLiteral("the downloaded row %1 has %2 export lines").arg(clave).arg(it.value());
        } else {
            // Matched rows and lines are both crossed off. What is left in descargadas afterwards
            // is a row that was never exported, and a further line for the same number and plate
            // finds no row and is reported.
            descargadas.remove(clave);
            it = lineas.erase(it);
        }
    }
    if (!descargadas.isEmpty())
        return QStringLiteral("the downloaded row %1 has no export line").arg(descargadas.firstKey());
    // The remaining rows must each have exactly one line with the same four values. Lines are
    // removed as they match, so any left over at the end belongs to no stored row.
    for (const Fila& f : filas) {
        const QString clave =
            QStringLiteral("%1 %2 %3 %4").arg(f.numpes).arg(f.matricula).arg(f.codcli).arg(f.netom);
        if (lineas.value(clave) != 1)
            return QStringLiteral("the row %1 has %2 export lines").arg(clave).arg(lineas.value(clave));
        lineas.remove(clave);
    }
    if (!lineas.isEmpty()) return QStringLiteral("an export line without its row: %1").arg(lineas.firstKey());
    // The outbox must be empty by now: a line still waiting there has not been confirmed as
    // exported, even if the file already agrees with the table.
    if (BandejaExportacion(db).Pendientes() != 0) return QStringLiteral("lines left in the outbox");
    // Downloaded rows are not in this figure, since they were set apart while loading.
    cifras.filas = static_cast<int>(filas.size());
    cifras.netosCuadrados = cuadrados;
    cifras.salidasEnteras = enteras;
    cifras.salidasRepartidas = repartidas;
    return QString();
}

} // namespace matar
