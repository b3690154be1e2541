/*
 * Runs SQL on one libpq connection and turns rows and failures into the layer's values and Jet
 * errors. Begin, commit and rollback calls mostly just move a depth counter; exec first lets the
 * server catch up with it, then binds the parameters and sends the statement, inside a savepoint
 * when a transaction is open. A failed result goes through raise, which picks the Jet number and
 * its argument from SQLSTATE and message. Savepoint objects add internal steps on top of the
 * levels, with a numbering of their own, and have to end in reverse order of their creation.
 */
#include "compat/dao/pgconnection.h"

#include "compat/dao/jetsortkey.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QRegularExpression>
#include <vector>

namespace dao {

namespace {

// Type numbers of the server's catalogue (pg_type.oid), fixed for the built-in types.
enum Oid_ : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
    kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kNumeric = 1700
};

// Whole seconds only, both ways: run formats dates with it, so milliseconds are dropped, and value
// reads timestamps back with it.
constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

// A text in double quotes in a server message: the n-th from the end (1 is the last).
QString quoted(const QString& text, int fromEnd = 1) {
    // With 'relation "cliente" violates check constraint "size:Nome"', fromEnd 1 gives size:Nome
    // and 2 gives cliente; asking for more than there are gives an empty string.
    static const QRegularExpression re(QStringLiteral("\"([^\"]*)\""));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(1);
    return found.size() >= fromEnd ? found[found.size() - fromEnd] : QString();
}

QString field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// "dao:NNNN[:argument]", raised by the layer's own functions and triggers.
bool tagged(const QString& message, int& number, QString& argument) {
    // The tag may stand anywhere in the message. "dao:3022:Codice" gives 3022 and "Codice"; the
    // argument ends at the next colon, and a first part that isn't a number makes the whole
    // message count as untagged.
    const qsizetype tag = message.indexOf(QLatin1String("dao:"));
    if (tag < 0) return false;
    const QStringList parts = message.mid(tag + 4).split(':');
    bool ok = false;
    number = parts.value(0).toInt(&ok);
    argument = parts.value(1).trimmed();
    return ok;
}

constexpr int errOdbcCallFailed = 3146; // Jet's text for a server error it had no number for

// The AutoNumber's follower: an explicit value above the sequence's last moves it on.
const char* kAutoNumberFunction = R"SQL(CREATE OR REPLACE FUNCTION jet_autonumber_follow() RETURNS trigger
LANGUAGE plpgsql AS $jet$
DECLARE
  seq text := pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), TG_ARGV[0]);
  v bigint;
  last bigint;
  called boolean;
BEGIN
  EXECUTE format('SELECT ($1).%I::bigint', TG_ARGV[0]) USING NEW INTO v;
  IF v IS NULL OR seq IS NULL THEN
    RETURN NULL;
  END IF;
  EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO last, called;
  IF v > last OR (v = last AND NOT called) THEN
    PERFORM setval(seq, v, true);
  END IF;
  RETURN NULL;
END
$jet$)SQL";

} // namespace

// Takes ownership of r: copies of a PgResult share it, and the last one to go frees it with
// PQclear.
PgResult::PgResult(pg_result* r) : m_res(r, PQclear) {}

int PgResult::rows() const { return m_res ? PQntuples(m_res.get()) : 0; }
int PgResult::columns() const { return m_res ? PQnfields(m_res.get()) : 0; }
QString PgResult::columnName(int column) const { return QString::fromUtf8(PQfname(m_res.get(), column)); }

qint64 PgResult::affected() const {
    if (!m_res) return 0;
    // PQcmdTuples gives an empty string for a statement that has no row count, which reads as 0
    // here.
    return QByteArray(PQcmdTuples(m_res.get())).toLongLong();
}

trebuc::Variant PgResult::value(int row, int column) const {
    // Checked here because libpq would answer an out-of-range position with a null value, which
    // could not be told from a real SQL NULL.
    if (!m_res || row < 0 || row >= rows() || column < 0 || column >= columns())
        throw DaoError::make(errItemNotFound, QString::number(column));
    PGresult* r = m_res.get();
    if (PQgetisnull(r, row, column)) return trebuc::Variant::null();
    const char* raw = PQgetvalue(r, row, column);
    const QByteArray text(raw, PQgetlength(r, row, column));
    switch (PQftype(r, column)) {
    case kBool: return trebuc::Variant(text == "t");
    case kInt2: return trebuc::Variant(static_cast<int16_t>(text.toShort()));
    case kInt4: return trebuc::Variant(static_cast<int32_t>(text.toInt()));
    case kInt8: {
        const qint64 v = text.toLongLong();
        // 2147483647 stays a Long, 2147483648 becomes a Double. Above 2^53 a Double no longer
        // holds every integer exactly.
        if (v >= INT32_MIN && v <= INT32_MAX) return trebuc::Variant(static_cast<int32_t>(v));
        return trebuc::Variant(static_cast<double>(v));
    }
    case kFloat4: return trebuc::Variant(text.toFloat());
    case kFloat8:
    case kNumeric: return trebuc::Variant(text.toDouble());
    case kDate: return trebuc::Variant(QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0)));
    case kTimestamp:
        // The first 19 characters are "yyyy-MM-dd HH:mm:ss"; a fraction such as ".123" after them
        // would make the parse fail.
        return trebuc::Variant(QDateTime::fromString(QString::fromLatin1(text.left(19)), QLatin1String(kDateFormat)));
    default: return trebuc::Variant(QString::fromUtf8(text));
    }
}

trebuc::Variant PgResult::value(int row, const QString& column) const {
    // PQfnumber lowers the case of an unquoted name, so the quoted form is tried first to find a
    // column with exactly this spelling. The second try finds "cliente" when asked for "Cliente".
    const int c = m_res ? PQfnumber(m_res.get(), ('"' + column.toUtf8() + '"').constData()) : -1;
    const int folded = c >= 0 || !m_res ? c : PQfnumber(m_res.get(), column.toUtf8().constData());
    if (folded < 0) throw DaoError::make(errItemNotFound, column);
    return value(row, folded);
}

std::shared_ptr<PgConnection> PgConnection::open(const QString& conninfo) {
    // The constructor is private, so make_shared cannot be used. Holding the object from here on
    // means that any throw below still closes the connection through the destructor.
    std::shared_ptr<PgConnection> c(new PgConnection);
    c->m_conn = PQconnectdb(conninfo.toUtf8().constData());
    // PQconnectdb returns an object even when it fails, and the error text belongs to it; only
    // running out of memory gives null.
    if (!c->m_conn || PQstatus(c->m_conn) != CONNECTION_OK) {
        const QString detail = c->m_conn ? QString::fromUtf8(PQerrorMessage(c->m_conn)).trimmed() : QString();
        const QString name = c->m_conn ? QString::fromUtf8(PQdb(c->m_conn)) : conninfo;
        throw DaoError(errCannotOpen, DaoError::text(errCannotOpen).replace('|', name), detail);
    }
    PQsetClientEncoding(c->m_conn, "UTF8");
    // value() parses dates in ISO form, so the session must not inherit another style from the
    // server's settings.
    c->command("SET datestyle = 'ISO, YMD'");
    c->command("SET standard_conforming_strings = on");
    // the server's notices (a savepoint released twice, an index already there) are no errors
    PQsetNoticeProcessor(c->m_conn, [](void*, const char*) {}, nullptr);
    c->setLockTimeout(1000);
    return c;
}

PgConnection::~PgConnection() {
    if (m_conn) PQfinish(m_conn);
}

void PgConnection::setLockTimeout(int ms) {
    // PostgreSQL takes a lock_timeout of 0 as "wait forever", so zero and negative values become 1
    // ms.
    const QByteArray sql = "SET lock_timeout = " + QByteArray::number(std::max(ms, 1));
    command(sql.constData());
}

pg_result* PgConnection::run(const QByteArray& sql, const trebuc::VariantList& params) {
    std::vector<Oid> types;
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    types.reserve(params.size());
    texts.reserve(params.size());
    for (const trebuc::Variant& v : params) {
        switch (v.type()) {
        case trebuc::Variant::Type::Empty:
        case trebuc::Variant::Type::Null:
            // Type 0 lets the server infer the parameter's type from its place in the statement.
            // The empty text keeps texts in step with params, which the second loop relies on.
            types.push_back(0);
            texts.emplace_back();
            break;
        case trebuc::Variant::Type::Boolean:
            types.push_back(kBool);
            texts.emplace_back(v.toBool() ? "t" : "f");
            break;
        case trebuc::Variant::Type::Integer:
            types.push_back(kInt2);
            texts.push_back(QByteArray::number(v.toInteger()));
            break;
        case trebuc::Variant::Type::Long:
            types.push_back(kInt4);
            texts.push_back(QByteArray::number(v.toLong()));
            break;
        case trebuc::Variant::Type::Single:
            types.push_back(kFloat4);
            // Nine significant digits bring a float back unchanged, as 17 do for a double below.
            texts.push_back(QByteArray::number(v.toSingle(), 'g', 9));
            break;
        case trebuc::Variant::Type::Double:
            types.push_back(kFloat8);
            texts.push_back(QByteArray::number(v.toDouble(), 'g', 17));
            break;
        case trebuc::Variant::Type::Date:
            types.push_back(kTimestamp);
            texts.push_back(v.toDate().toString(QLatin1String(kDateFormat)).toLatin1());
            break;
        case trebuc::Variant::Type::String:
            types.push_back(kText);
            texts.push_back(v.toString().toUtf8());
            break;
        case trebuc::Variant::Type::Array: throw DaoError::make(errInvalidArgument);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto t = params[static_cast<qsizetype>(i)].type();
        const bool null = t == trebuc::Variant::Type::Empty || t == trebuc::Variant::Type::Null;
        // A null pointer is what libpq sends as SQL NULL; an empty text would arrive as a
        // zero-length string. The pointers lead into texts, which therefore has to stay alive and
        // unchanged until PQexecParams returns.
        values.push_back(null ? nullptr : texts[i].constData());
    }
    return PQexecParams(m_conn, sql.constData(), static_cast<int>(params.size()), types.data(), values.data(),
                        nullptr, nullptr, 0);
}

void PgConnection::command(const char* sql) {
    // Goes straight to libpq, past ensureBegun and the statement savepoint: both are built on this
    // method, so going through exec would recurse.
    PGresult* r = PQexec(m_conn, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        raise(r, QString::fromUtf8(sql));
    PQclear(r);
}

void PgConnection::ensureBegun() {
    // With m_depth 3 and m_begun 1 this sends dao_level_2, then dao_level_3. The counter moves
    // only after the server has accepted a level, so after a failure it still tells how far the
    // server got.
    while (m_begun < m_depth) {
        if (m_begun == 0) {
            command("BEGIN");
            // a deferred level: committed for every reader at once, on the disk a moment later
            if (!m_durable) command("SET LOCAL synchronous_commit = off");
        } else {
            command(("SAVEPOINT dao_level_" + QByteArray::number(m_begun + 1)).constData());
        }
        ++m_begun;
    }
}

PgResult PgConnection::exec(const QString& sql, const trebuc::VariantList& params) {
    // Must come before the savepoint below, so that the pending levels enclose the statement.
    ensureBegun();
    const QByteArray text = sql.toUtf8();
    // inside a transaction a failure takes back this statement only
    const bool own = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    if (own) command("SAVEPOINT dao_statement");
    PGresult* r = run(text, params);
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
        if (own) command("RELEASE SAVEPOINT dao_statement");
        return PgResult(r);
    }
    // Only an aborted transaction can be taken back to the savepoint; with the connection lost
    // there is nothing to send. The outcome of the rollback is ignored so that raise reports the
    // first error, still held in r.
    if (own && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        PGresult* back = PQexec(m_conn, "ROLLBACK TO SAVEPOINT dao_statement; RELEASE SAVEPOINT dao_statement");
        PQclear(back);
    }
    raise(r, sql);
}

void PgConnection::beginLevel(bool durable) {
    // Only the outermost level decides, since synchronous_commit matters at the real COMMIT alone.
    if (m_depth == 0) m_durable = durable;
    ++m_depth;
}

void PgConnection::commitLevel() {
    if (m_depth == 0) throw DaoError::make(errCommitWithoutBegin);
    // When m_begun is lower, no statement ran since this level began: the server doesn't know it,
    // and only the depth goes down.
    if (m_begun == m_depth) {
        if (m_depth == 1) {
            // a failed COMMIT ends the transaction all the same: it is rolled back
            m_begun = 0;
            m_depth = 0;
            command("COMMIT");
            return;
        }
        command(("RELEASE SAVEPOINT dao_level_" + QByteArray::number(m_depth)).constData());
        --m_begun;
    }
    --m_depth;
}

void PgConnection::rollbackLevel() {
    if (m_depth == 0) throw DaoError::make(errCommitWithoutBegin);
    if (m_begun == m_depth) {
        if (m_depth == 1) {
            // Cleared before the command, so that a throw leaves no level counted as open.
            m_begun = 0;
            m_depth = 0;
            command("ROLLBACK");
            return;
        }
        const QByteArray n = QByteArray::number(m_depth);
        // ROLLBACK TO undoes the work but keeps the savepoint; RELEASE then removes it, so the
        // next level of this depth can use the name afresh.
        command(("ROLLBACK TO SAVEPOINT dao_level_" + n + "; RELEASE SAVEPOINT dao_level_" + n).constData());
        --m_begun;
    }
    --m_depth;
}

PgConnection::Savepoint::Savepoint(PgConnection& c) : m_conn(c) {
    // Opens the pending levels first; otherwise one begun later would nest inside this step and be
    // lost with it.
    c.ensureBegun();
    // Idle means no level is open, so the step needs a transaction of its own. Otherwise it
    // becomes a savepoint named by its nesting: a step within a step is dao_step_2.
    if (PQtransactionStatus(c.m_conn) == PQTRANS_IDLE) {
        c.command("BEGIN");
        ++c.m_savepoints;
        m_own = true;
    } else {
        ++c.m_savepoints;
        c.command(("SAVEPOINT dao_step_" + QByteArray::number(c.m_savepoints)).constData());
    }
    m_id = c.m_savepoints;
}

PgConnection::Savepoint::~Savepoint() {
    if (m_done) return;
    // A destructor must not throw, least of all while another error unwinds the stack.
    try {
        if (m_own)
            m_conn.command("ROLLBACK");
        else
            m_conn.command(("ROLLBACK TO SAVEPOINT dao_step_" + QByteArray::number(m_id) +
                            "; RELEASE SAVEPOINT dao_step_" + QByteArray::number(m_id))
                               .constData());
    } catch (...) {
        // the connection is gone: the server rolls back on its own
    }
    --m_conn.m_savepoints;
}

void PgConnection::Savepoint::commit() {
    // Set before the command: if that throws, the destructor must not lower m_savepoints a second
    // time.
    m_done = true;
    --m_conn.m_savepoints;
    if (m_own)
        m_conn.command("COMMIT");
    else
        m_conn.command(("RELEASE SAVEPOINT dao_step_" + QByteArray::number(m_id)).constData());
}

void PgConnection::installFunctions() {
    // Sent one by one, because PQexecParams accepts a single statement per call.
    exec(JetSortKey::postgresFunction());
    exec(QString::fromLatin1(kAutoNumberFunction));
}

bool PgConnection::isPlainName(const QString& name) {
    // At most 63 characters, the length at which PostgreSQL cuts names by default.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

void PgConnection::makeAutoNumber(const QString& table, const QString& column) {
    if (!isPlainName(table)) throw DaoError::make(errInvalidName, table);
    if (!isPlainName(column)) throw DaoError::make(errInvalidName, column);
    // names unquoted: the server folds them as it folds them in every statement
    Savepoint step(*this);
    // PostgreSQL refuses an identity on a column that still allows NULL, so this comes first.
    exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(table, column));
    exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 ADD GENERATED BY DEFAULT AS IDENTITY").arg(table, column));
    // The trigger's argument is a string, which the server doesn't fold, hence toLower. With the
    // sequence at 5, an explicit 9 moves it to 9 and the next row gets 10; a lower value leaves it
    // alone.
    exec(QStringLiteral("CREATE TRIGGER %1_%2_autonumber AFTER INSERT OR UPDATE OF %2 ON %1 FOR EACH ROW "
                        "EXECUTE FUNCTION jet_autonumber_follow('%3')")
             .arg(table, column, column.toLower()));
    step.commit();
}

int PgConnection::jetNumber(const QByteArray& state, const QString& message) {
    int tag = 0;
    QString argument;
    // A tag outranks the SQLSTATE, since the layer's own functions name the Jet number themselves.
    if (tagged(message, tag, argument)) return tag;
    if (state == "23505") return errDuplicateKey;
    if (state == "22001") return errFieldTooSmall;
    // Lock timeout, deadlock and serialization failure all come down to another session being in
    // the way.
    if (state == "55P03" || state == "40P01" || state == "40001") return errLockedByUser;
    if (state == "23502") return errRequired;
    // Both sides of a foreign key share this state. Only the wording tells a parent that still has
    // children from a child without its parent.
    if (state == "23503") return message.startsWith(QLatin1String("update or delete")) ? errRelatedRecords
                                                                                        : errRelatedRecordRequired;
    if (state == "23514") {
        const QString constraint = quoted(message, 1);
        if (constraint.startsWith(QLatin1String("size:"))) return errFieldTooSmall;
        if (constraint.startsWith(QLatin1String("zls:"))) return errZeroLength;
        return errValidationRule;
    }
    if (state == "42P01") return errNoSuchTable;
    // An unknown column counts as a missing parameter, because Jet takes any name it can't resolve
    // for one.
    if (state == "42703") return errTooFewParameters;
    if (state == "42883") return errUndefinedFunction;
    if (state == "42601") return errSyntaxInExpression;
    if (state == "42P07") return errTableExists;
    if (state == "42710") return errObjectExists;
    if (state == "22P02" || state == "42804" || state == "22007" || state == "22008") return errTypeMismatch;
    if (state == "22003") return errConversion;
    if (state == "25006") return errReadOnly;
    if (state == "53100") return errDiskFull;
    if (state == "53200") return errOutOfMemory;
    if (state.startsWith("08") || state.startsWith("57P")) return errDiskIo;
    return 0;
}

void PgConnection::raise(pg_result* r, const QString& sql) {
    // Everything is copied out of r before PQclear, which frees the strings these calls point to.
    const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const QString message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    const QString detail = field(r, PG_DIAG_MESSAGE_DETAIL);
    const QString server = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    const QString column = field(r, PG_DIAG_COLUMN_NAME);
    const QString constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    PQclear(r);
    int number = jetNumber(state, message);
    QString argument;
    int tag = 0;
    if (tagged(message, tag, argument)) {
    } else if (number == errRequired) {
        argument = column;
    } else if (number == errZeroLength) {
        // "zls:Nome" gives Nome, the field's name.
        argument = constraint.section(':', 1);
    } else if (number == errValidationRule) {
        argument = constraint;
    } else if (number == errRelatedRecords || number == errRelatedRecordRequired) {
        // The detail names the other table last, as in 'is not present in table "cliente"'.
        argument = quoted(detail, 1);
    } else if (number == errNoSuchTable || number == errTableExists || number == errObjectExists) {
        argument = quoted(message, 1);
    } else if (number == errUndefinedFunction) {
        // "function nofunction(integer) does not exist"
        static const QRegularExpression re(QStringLiteral("function ([^(\\s]+)\\("));
        argument = re.match(message).captured(1);
    } else if (number == errTooFewParameters) {
        argument = QStringLiteral("1");
    } else if (number == errSyntaxInExpression) {
        argument = sql.trimmed().left(200);
    }
    // no SQLSTATE: libpq's own failure, the connection lost on the way
    if (number == 0 && (state.isEmpty() || PQstatus(m_conn) != CONNECTION_OK)) number = errDiskIo;
    if (number == 0) throw DaoError(errOdbcCallFailed, QStringLiteral("ODBC--call failed."), server);
    const DaoError e = DaoError::make(number, argument);
    // Built anew from the Jet number and text, to carry the server's own message as detail.
    throw DaoError(e.Number(), e.Description(), server);
}

} // namespace dao
