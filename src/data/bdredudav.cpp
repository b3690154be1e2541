#include "data/bdredudav.h"

#include "compat/trebuc/utilidades.h"
#include "data/dialogoincrement.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

#include <stdexcept>

using trebuc::Variant;

namespace {

constexpr int32_t kMayorNumero = 999999;
constexpr int64_t kNumeros = kMayorNumero + 1;
// Inserts retried after a duplicate key, on top of the numbers skipped before each insert.
constexpr int kReintentosDuplicado = 16;

const QString kTransito = QStringLiteral("TRANSITO");
const QString kIdenti = QStringLiteral("IDENTI");
const QString kNumpes = QStringLiteral("NUMPES");

dao::Workspace& espacio() { return dao::DBEngine::Workspaces(0); }

// The last number given, from the counter and the highest number stored: the stored one
// counts when it is ahead of the counter by less than half the round. After the wrap the
// high numbers of the round before are behind the counter (999999 is one behind 0), so they
// no longer pull it back; a counter left behind the stored numbers (an old settings file, a
// counter set back by hand) still catches up with them.
int32_t ultimoNumero(int32_t contador, const Variant& mayor) {
    if (mayor.isNull() || mayor.isEmpty()) return contador;
    const double m = Utilidades::NumeroDe(mayor);
    if (m < 0 || m > kMayorNumero) return contador;
    // An out-of-range counter is followed by 0, as after 999999.
    const int64_t c = contador < 0 || contador > kMayorNumero ? kMayorNumero : contador;
    const int64_t adelanto = ((static_cast<int64_t>(m) - c) % kNumeros + kNumeros) % kNumeros;
    return adelanto > 0 && adelanto < kNumeros / 2 ? static_cast<int32_t>(m) : contador;
}

bool esDuplicado(const dao::DaoError& e) { return e.Number() == dao::errDuplicateKey; }

} // namespace

void bdRedudav::setBase(const dao::Database& X) {
    m_db = X;
    m_nivel = 0;
}

void bdRedudav::InicioTransaccion() {
    espacio().BeginTrans();
    ++m_nivel;
}

void bdRedudav::CompletoTransaccion() {
    espacio().CommitTrans();
    --m_nivel;
}

void bdRedudav::AnuloTransaccion() {
    espacio().Rollback();
    --m_nivel;
}

Variant bdRedudav::mayorNumero(const QString& tabla, const QString& campo) const {
    // the number indexes leave nulls out, so only a query that leaves them out too can use them
    return m_db.OpenRecordset(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 IS NOT NULL").arg(campo, tabla),
                              dao::dbOpenSnapshot)
        .Value(0);
}

// The first number after desde, round the cycle, that no row holds in campo. Walks the
// stored numbers in order, so a long run of taken numbers costs one pass; a cycle with every
// number taken is a duplicate-key error.
int32_t bdRedudav::siguienteLibre(const QString& tabla, const QString& campo, int32_t desde) const {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? ORDER BY %1").arg(campo, tabla);
    int32_t numero = desde;
    AvanzarContador(numero);
    int64_t vistos = 0;
    for (;;) {
        dao::Recordset rs = m_db.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(numero)});
        bool vuelta = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const double v = Utilidades::NumeroDe(rs.Value(0));
            if (v < numero) continue; // another row with the number just passed
            if (v > numero) return numero;
            if (++vistos >= kNumeros) throw dao::DaoError::make(dao::errDuplicateKey);
            AvanzarContador(numero);
            if (numero == 0) {
                vuelta = true;
                break;
            }
        }
        if (!vuelta) return numero;
    }
}

QString bdRedudav::RegistroPesadasConIncremento(int32_t id, int16_t ixM, int32_t& nPar) {
    return registrarPesada(id, ixM, true, nPar);
}

QString bdRedudav::RegistroPesadasSinIncremento(int32_t id, int32_t& nPar) {
    return registrarPesada(id, 0, false, nPar);
}

QString bdRedudav::registrarPesada(int32_t id, int16_t ixM, bool incrementar, int32_t& nPar) {
    ConfigGeneral& g = General();
    const QString tabla = dao::JetSql::checkedName(g.TablaPesadas);
    const bool asignar = g.AsignarEnEntrada;
    const bool buscar = incrementar && !asignar;

    // The number is chosen and its row inserted in one transaction: another station that
    // took the number meanwhile makes the insert fail, it is never given twice.
    dao::Transaction transaccion(espacio());
    dao::Recordset rs = m_db.OpenRecordset(tabla, dao::dbOpenTable);
    int32_t numero = 0;
    if (asignar) numero = incrementar && g.IncrementarPartida ? id + ixM : id;
    else if (incrementar) numero = ultimoNumero(g.Partida, mayorNumero(tabla, kNumpes));
    else numero = g.Partida;

    QString error;
    bool guardada = false;
    int32_t fila = 0;
    try {
        rs.AddNew();
        for (int intento = 1;; ++intento) {
            if (buscar) numero = siguienteLibre(tabla, kNumpes, numero);
            rs.setValue(kNumpes, numero);
            try {
                rs.Update();
                break;
            } catch (const dao::DaoError& e) {
                if (!buscar || !esDuplicado(e) || intento >= kReintentosDuplicado) throw;
            }
        }
        try {
            rs.setBookmark(rs.LastModified());
            fila = static_cast<int32_t>(Utilidades::NumeroDe(rs.Value(QStringLiteral("ID"))));
        } catch (const dao::DaoError&) {
            fila = 0; // stored all the same; it just cannot be made current
        }
        rs.Close();
        transaccion.Commit();
        guardada = true;
    } catch (const dao::DaoError& e) {
        error = e.Description();
    }
    if (!guardada) {
        m_fila = 0;
        nPar = 0;
        return error;
    }
    m_fila = fila;
    if (incrementar) {
        if (!asignar) g.Partida = numero;
        GrabarGeneral();
    }
    nPar = numero;
    return QString();
}

bool bdRedudav::ActivarPesadas(int32_t id) {
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(tabla),
                                           dao::dbOpenSnapshot, {Variant(id)});
    if (rs.Eof()) return false;
    m_fila = id;
    return true;
}

dao::Recordset bdRedudav::RecordsetPesadas() {
    if (m_fila == 0) return dao::Recordset();
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabla), dao::dbOpenDynaset,
                              {Variant(m_fila)});
}

bool bdRedudav::depurarRegistro() {
    if (m_fila == 0) return false;
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    return m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabla), {Variant(m_fila)}) > 0;
}

QString bdRedudav::RegistroTransitoConIncremento(int32_t& id, bool tMem) {
    ConfigGeneral& g = General();
    dao::Transaction transaccion(espacio());
    dao::Recordset rs = m_db.OpenRecordset(kTransito, dao::dbOpenTable);
    g.Entrada = ultimoNumero(g.Entrada, mayorNumero(kTransito, kIdenti));

    QString error;
    bool guardado = false;
    int32_t numero = 0;
    try {
        rs.AddNew();
        for (int intento = 1;; ++intento) {
            g.Entrada = siguienteLibre(kTransito, kIdenti, g.Entrada);
            rs.setValue(kIdenti, g.Entrada);
            try {
                rs.Update();
                break;
            } catch (const dao::DaoError& e) {
                if (!esDuplicado(e) || intento >= kReintentosDuplicado) throw;
            }
        }
        numero = g.Entrada;
        rs.Close();
        transaccion.Commit();
        guardado = true;
    } catch (const dao::DaoError& e) {
        error = e.Description();
    }
    if (!guardado) {
        // The counter keeps where it was moved to: it goes to the file with the next number.
        id = 0;
        m_transito = kSinTransito;
        m_retirable = false;
        return error;
    }
    if (g.AsignarEnEntrada && g.MostrarEnEntrada) {
        try {
            g.Entrada += IncremEntGap();
        } catch (const std::exception&) {
            // the transit is stored; it just keeps one number
        }
    }
    GrabarGeneral();
    id = numero;
    m_transito = numero;
    m_retirable = tMem;
    return QString();
}

bool bdRedudav::activarTransitoCon(const QString& sql, const Variant& valor) {
    dao::Recordset rs = m_db.OpenRecordset(sql, dao::dbOpenSnapshot, {valor});
    if (rs.Eof()) return false;
    m_transito = static_cast<int32_t>(Utilidades::NumeroDe(rs.Value(0)));
    m_retirable = false;
    return true;
}

bool bdRedudav::ActivarTransito(int32_t id) {
    return activarTransitoCon(QStringLiteral("SELECT IDENTI FROM TRANSITO WHERE IDENTI = ?"), Variant(id));
}

bool bdRedudav::VehiculoEnTransito(const QString& idV) {
    return activarTransitoCon(
        QStringLiteral("SELECT IDENTI FROM TRANSITO WHERE CODVEH = ? AND IDENTI IS NOT NULL"), Variant(idV));
}

bool bdRedudav::MatriculaEnTransito(const QString& idM) {
    return activarTransitoCon(
        QStringLiteral("SELECT IDENTI FROM QTRANS WHERE UCASE(MATRIC) = UCASE(?) AND IDENTI IS NOT NULL"),
        Variant(idM));
}

dao::Recordset bdRedudav::RecordsetTransito() {
    if (m_transito == kSinTransito) return dao::Recordset();
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM TRANSITO WHERE IDENTI = ?"), dao::dbOpenDynaset,
                              {Variant(m_transito)});
}

bool bdRedudav::RetiradaTransito() {
    if (m_retirable && m_transito != kSinTransito)
        m_db.Execute(QStringLiteral("DELETE FROM TRANSITO WHERE IDENTI = ?"), {Variant(m_transito)});
    m_transito = kSinTransito;
    m_retirable = false;
    return false;
}

int32_t bdRedudav::ContadorTransitos() {
    return static_cast<int32_t>(Utilidades::NumeroDe(
        m_db.OpenRecordset(QStringLiteral("SELECT COUNT(IDENTI) FROM QTRANS"), dao::dbOpenSnapshot).Value(0)));
}

int32_t bdRedudav::ContadorVehiculos(const Variant& conTara) {
    QString sql = QStringLiteral("SELECT COUNT(CODVEH) FROM VEHICU");
    if (!conTara.isEmpty())
        sql += conTara.toBool() ? QStringLiteral(" WHERE TARA IS NOT NULL") : QStringLiteral(" WHERE TARA IS NULL");
    return static_cast<int32_t>(
        Utilidades::NumeroDe(m_db.OpenRecordset(sql, dao::dbOpenSnapshot).Value(0)));
}
