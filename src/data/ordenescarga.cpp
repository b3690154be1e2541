#include "data/ordenescarga.h"

#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"

#include <QSet>
#include <algorithm>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// Longest number of digits an order code can carry in a 64-bit number.
constexpr int kMaxDigitos = 18;

qint64 potenciaDiez(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

} // namespace

// The list of load orders: CODVEH, MATRIC, CLI, NOMCLI, PRD, NOMPRD, TRP, NETOFINAL and FASE, in
// no fixed order.
QString SvrDat::ConsultaOrdenesCarga() const {
    return QStringLiteral(
        "SELECT VEHICU.CODVEH AS CODVEH, VEHICU.MATRIC AS MATRIC, VEHICU.CODCLI AS CLI, CLIENTE.NOMCLI AS NOMCLI, "
        "VEHICU.CODPRD AS PRD, PRODUC.NOMPRD AS NOMPRD, VEHICU.CODTRP AS TRP, VEHICU.NETOFINAL AS NETOFINAL, "
        "VEHICU.FASE AS FASE FROM (VEHICU LEFT JOIN PRODUC ON VEHICU.CODPRD = PRODUC.CODPRD) "
        "LEFT JOIN CLIENTE ON VEHICU.CODCLI = CLIENTE.CODCLI WHERE PRODUC.DOSIFICAR > 0");
}

qint64 NumeroOrdenCarga(const QString& codigo, const QString& pfx, int16_t lon, const QString& sfx,
                        bool conDigito) {
    if (lon < 1 || lon > kMaxDigitos) return -1;
    if (codigo.size() != pfx.size() + lon + sfx.size() + (conDigito ? 1 : 0)) return -1;
    if (!codigo.startsWith(pfx, Qt::CaseInsensitive)) return -1;
    if (QStringView(codigo).mid(pfx.size() + lon, sfx.size()).compare(sfx, Qt::CaseInsensitive) != 0) return -1;
    qint64 n = 0;
    for (qsizetype i = pfx.size(); i < pfx.size() + lon; ++i) {
        const QChar c = codigo[i];
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    if (conDigito && (codigo.back() < '0' || codigo.back() > '9')) return -1;
    return n;
}

QString EscaparPatron(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == '*' || c == '?' || c == '#' || c == '[') out += '[' + QString(c) + ']';
        else out += c;
    }
    return out;
}

dao::Recordset SvrDat::OrdenesCarga() { return m_db.OpenRecordset(ConsultaOrdenesCarga(), dao::dbOpenDynaset); }

QString SvrDat::SiguienteOrdenCarga(const QString& pfx, int16_t lon, const QString& sfx, bool ean) {
    if (lon < 1 || lon > kMaxDigitos) return QString();
    const bool conDigito = ean && pfx.size() + lon + sfx.size() == 12;
    dao::Recordset rs =
        m_db.OpenRecordset(ConsultaOrdenesCarga() + QStringLiteral(" AND VEHICU.CODVEH LIKE ?"),
                           dao::dbOpenSnapshot, {Variant(EscaparPatron(pfx) + '*')});
    QList<qint64> usados;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 n = NumeroOrdenCarga(Utilidades::TextoDe(rs.Value(0)), pfx, lon, sfx, conDigito);
        if (n >= 0) usados << n;
    }
    rs.Close();
    const qint64 limite = potenciaDiez(lon);
    qint64 siguiente = usados.isEmpty() ? 1 : *std::max_element(usados.begin(), usados.end()) + 1;
    if (siguiente >= limite) {
        // the highest number already has lon nines: the first free one below it
        const QSet<qint64> tomados(usados.begin(), usados.end());
        siguiente = 1;
        while (siguiente < limite && tomados.contains(siguiente)) ++siguiente;
        if (siguiente >= limite) return QString();
    }
    const QString codigo = pfx + Utilidades::CerosIzquierda(siguiente, lon) + sfx;
    return conDigito ? AgregarDigitoEAN13(codigo) : codigo;
}

VariantList SvrDat::ValoresOrden(const KeyedCollection& dat) const {
    const Variant matricula = dat.Value(QStringLiteral("MATRIC"));
    auto nulo = [](const Variant& v) { return v.isEmpty() ? Variant::null() : v; };
    return {nulo(dat.Value(QStringLiteral("CODVEH"))),
            nulo(matricula),
            Variant(Utilidades::TextoDe(NormalizarMatricula(matricula))),
            CodigoSQL(dat.Value(QStringLiteral("CLI"))),
            CodigoSQL(dat.Value(QStringLiteral("PRD"))),
            CodigoSQL(dat.Value(QStringLiteral("TRP"))),
            NumeroSQL(dat.Value(QStringLiteral("NETOFINAL")))};
}

bool SvrDat::NuevaOrdenCarga(const KeyedCollection& dat) {
    return m_db.Execute(QStringLiteral("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI, CODCLI, CODPRD, CODTRP, NETOFINAL) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        ValoresOrden(dat)) == 1;
}

std::optional<KeyedCollection> SvrDat::ConsultarOrden(const QString& id) {
    dao::Recordset rs = m_db.OpenRecordset(ConsultaOrdenesCarga() + QStringLiteral(" AND VEHICU.CODVEH = ?"),
                                           dao::dbOpenSnapshot, {Variant(id)});
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    KeyedCollection orden;
    for (const char* clave : {"CODVEH", "MATRIC", "CLI", "PRD", "TRP", "NETOFINAL", "FASE"})
        orden.Add(QString::fromLatin1(clave), rs.Value(QString::fromLatin1(clave)));
    rs.Close();
    return orden;
}

bool SvrDat::ActualizarOrden(const QString& id, const KeyedCollection& dat) {
    return m_db.Execute(QStringLiteral("UPDATE VEHICU SET CODVEH = ?, MATRIC = ?, fMATRI = ?, CODCLI = ?, CODPRD = ?, "
                                       "CODTRP = ?, NETOFINAL = ? WHERE CODVEH = ?"),
                        ValoresOrden(dat) + VariantList{Variant(id)}) == 1;
}

bool SvrDat::EliminarOrden(const QString& id) {
    return m_db.Execute(QStringLiteral("DELETE FROM VEHICU WHERE CODVEH = ?"), {Variant(id)}) == 1;
}

bool SvrDat::EliminarTransito(const QString& id) {
    return m_db.Execute(QStringLiteral("DELETE FROM TRANSITO WHERE CODVEH = ?"), {Variant(id)}) == 1;
}
