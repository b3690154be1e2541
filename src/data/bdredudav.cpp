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

// The last number given, from the counter and the number of the row stored last: when that
// number is ahead of the counter (a settings file lost or restored from an old copy, another
// station's numbers), the counter follows it. The row stored last, not the highest number, so
// that after the wrap (999999, 0, 1 ...) the high numbers of the round before do not pull the
// counter back. A counter out of range follows the row too. guardados: how many numbers after
// its own a row may keep (the numbers a transit keeps for its shares); a counter that went past
// them over the wrap is not behind that row.
int32_t ultimoNumero(int32_t contador, const Variant& ultimo, int32_t guardados = 0) {
    if (ultimo.isNull() || ultimo.isEmpty()) return contador;
    const double u = Utilidades::NumeroDe(ultimo);
    if (u < 0 || u > kMayorNumero) return contador;
    if (contador < 0 || contador > kMayorNumero) return static_cast<int32_t>(u);
    if (u > contador && contador + kNumeros - u <= guardados) return contador;
    return u > contador ? static_cast<int32_t>(u) : contador;
}

// n places after numero, round the cycle as the counters go (999999, 0, 1 ...).
int32_t numeroMas(int32_t numero, int32_t n) {
    return static_cast<int32_t>((int64_t(numero) + n) % kNumeros);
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
    if (m_nivel < m_nivelFila) m_filaPropia = false;
}

void bdRedudav::AnuloTransaccion() {
    espacio().Rollback();
    --m_nivel;
    if (m_nivel < m_nivelFila) m_filaPropia = false;
}

// The number of the row stored last (rows are kept in the order they were stored). Read
// backwards from the end of the table itself: the field's index holds its rows in number
// order, and the engine would read all of it to sort it by row, so it is kept out. One seek
// to the last row, and a step back for each row after it without a number.
Variant bdRedudav::ultimoGuardado(const QString& tabla, const QString& campo) const {
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE %1 IS NOT NULL ORDER BY rowid DESC LIMIT 1")
            .arg(campo, tabla),
        dao::dbOpenSnapshot);
    return rs.Eof() ? Variant() : rs.Value(0);
}

bool bdRedudav::numeroGuardado(const QString& tabla, int32_t numero) const {
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(kNumpes, tabla);
    return !m_db.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(numero)}).Eof();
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

    // The number is chosen and its row inserted in one transaction that holds the file's
    // write lock from before the choice: another station waits for it (at most the lock
    // timeout) and then sees the number taken, so no number is given twice.
    dao::Transaction transaccion(espacio());
    dao::Recordset rs = m_db.OpenRecordset(tabla, dao::dbOpenTable);
    try {
        m_db.LockForWrite();
    } catch (const dao::DaoError& e) {
        CerrarPesadas();
        nPar = 0;
        return e.Description();
    }
    int32_t numero = 0;
    const bool porSocio = asignar && incrementar && g.IncrementarPartida;
    if (asignar) numero = porSocio ? numeroMas(id, ixM) : id;
    else if (incrementar) numero = ultimoNumero(g.Partida, ultimoGuardado(tabla, kNumpes));
    else numero = g.Partida;

    QString error;
    bool guardada = false;
    int32_t fila = 0;
    try {
        // a resumed exit starts its shares at the first position again: each share of the
        // transit keeps a number of its own
        if (porSocio && numeroGuardado(tabla, numero)) numero = siguienteLibre(tabla, kNumpes, numero);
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
        CerrarPesadas();
        nPar = 0;
        return error;
    }
    m_fila = fila;
    m_filaPropia = fila != 0 && m_nivel > 0; // at level 0 it is committed already
    m_nivelFila = m_nivel;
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
    m_filaPropia = false;
    return true;
}

dao::Recordset bdRedudav::RecordsetPesadas() {
    if (m_fila == 0) return dao::Recordset();
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabla), dao::dbOpenDynaset,
                              {Variant(m_fila)});
}

bool bdRedudav::depurarRegistro() {
    // a row found rather than registered, or one whose transaction is over, is stored for good
    if (m_fila == 0 || !m_filaPropia || m_nivel == 0) return false;
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    return m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabla), {Variant(m_fila)}) > 0;
}

QString bdRedudav::RegistroTransitoConIncremento(int32_t& id, bool tMem) {
    ConfigGeneral& g = General();
    dao::Transaction transaccion(espacio());
    dao::Recordset rs = m_db.OpenRecordset(kTransito, dao::dbOpenTable);
    const bool conHueco = g.AsignarEnEntrada && g.MostrarEnEntrada;
    g.Entrada = ultimoNumero(g.Entrada, ultimoGuardado(kTransito, kIdenti), conHueco ? kMaximoGapEntrada : 0);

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
    if (conHueco) {
        try {
            // the numbers kept for the shares wrap as the counter does
            g.Entrada = numeroMas(numero, IncremEntGap());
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
    return RecordsetTransito(m_transito);
}

dao::Recordset bdRedudav::RecordsetTransito(int32_t id) const {
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM TRANSITO WHERE IDENTI = ?"), dao::dbOpenDynaset,
                              {Variant(id)});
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
