/*
 * Holds export lines in a database table until they are in their files. Encolar adds a row,
 * Pendientes counts the rows and Entregar works them off one at a time. All three use the Estacion
 * string as the key, so programs sharing the database from other hosts or folders leave each
 * other's rows alone. The stored offset links a row to its file: Entregar writes it before
 * appending, and YaEnFichero checks the file against it on a later run.
 */
#include "operation/bandejaexportacion.h"

#include "compat/trebuc/codec1252.h"
#include "data/esquema.h"
#include "printing/ficheroexportacion.h"
#include "startup/catalogotextos.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

using trebuc::Variant;

namespace {

QString tabla() {
    return dao::JetSql::checkedName(QString::fromLatin1(kTablaExportacionPendiente));
}

// The line and its CR LF sit in the file at offset.
bool YaEnFichero(const QString& fichero, qint64 desplazamiento, const QString& linea) {
    // The comparison is in code page 1252 bytes because offset and file size count bytes. The line
    // "abc" needs 5 bytes, so at offset 100 the file must hold at least 105.
    const QByteArray esperado = trebuc::Cp1252::encode(linea) + "\r\n";
    QFile f(fichero);
    if (desplazamiento < 0 || !f.open(QIODevice::ReadOnly)) return false;
    if (f.size() < desplazamiento + esperado.size() || !f.seek(desplazamiento)) return false;
    return f.read(esperado.size()) == esperado;
}

} // namespace

QString BandejaExportacion::Estacion() {
    return QSysInfo::machineHostName() + QLatin1Char('|') + QDir(CarpetaPrograma()).absolutePath();
}

void BandejaExportacion::Encolar(const QString& fichero, const QString& linea) {
    m_db.Execute(QStringLiteral("INSERT INTO %1 (ESTACION, FICHERO, LINEA) VALUES (?, ?, ?)").arg(tabla()),
                 {Variant(Estacion()), Variant(fichero), Variant(linea)});
}

int32_t BandejaExportacion::Pendientes() const {
    dao::Recordset rs =
        m_db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ESTACION = ?").arg(tabla()),
                           dao::dbOpenSnapshot, {Variant(Estacion())});
    return rs.Value(0).toLong();
}

bool BandejaExportacion::Entregar(bool silencioso) {
    // Inside an open transaction the offset written below would not be committed before the
    // append, so a stop could leave a line in the file with no trace in its row.
    if (dao::DBEngine::Workspaces(0).TransactionLevel() > 0) return false;
    struct Fila {
        int32_t id;
        QString fichero, linea;
        Variant desplazamiento;
    };
    QList<Fila> filas;
    {
        // The rows are copied and the recordset closed first, because the loop below updates and
        // deletes in the same table.
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT ID, FICHERO, LINEA, DESPLAZAMIENTO FROM %1 WHERE ESTACION = ? ORDER BY ID")
                .arg(tabla()),
            dao::dbOpenSnapshot, {Variant(Estacion())});
        for (; !rs.Eof(); rs.MoveNext())
            filas.append({rs.Value(0).toLong(), rs.Value(1).toString(), rs.Value(2).toString(), rs.Value(3)});
        rs.Close();
    }
    const QString borrar = QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabla());
    for (const Fila& f : filas) {
        // A row without an offset was never tried. One whose offset does not match the file falls
        // through and is appended with a new offset.
        if (!f.desplazamiento.isNull() && !f.desplazamiento.isEmpty() &&
            YaEnFichero(f.fichero, static_cast<qint64>(f.desplazamiento.toDouble()), f.linea)) {
            m_db.Execute(borrar, {Variant(f.id)});
            continue;
        }
        // where the line is about to go, so that a stop right after the append is recognised
        const double largo = static_cast<double>(QFileInfo(f.fichero).size());
        // A file that does not exist yet has size 0, so its first line is expected at offset 0.
        m_db.Execute(QStringLiteral("UPDATE %1 SET DESPLAZAMIENTO = ? WHERE ID = ?").arg(tabla()),
                     {Variant(largo), Variant(f.id)});
        if (!AnexarLineaExportacion(f.fichero, f.linea)) {
            if (!silencioso)
                MensajeModal(Literal::ObtenerTexto(33),
                             Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar), Variant(" "));
            return false;
        }
        m_db.Execute(borrar, {Variant(f.id)});
    }
    return true;
}
