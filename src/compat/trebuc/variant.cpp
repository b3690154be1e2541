#include "compat/trebuc/variant.h"

#include "compat/trebuc/vbconv.h"

#include <cmath>

namespace trebuc {

Variant::Type Variant::type() const {
    // The cases follow the order of the alternatives in m_value, so adding or moving one there
    // means renumbering here. The default covers the last one, the shared list.
    switch (m_value.index()) {
    case 0: return Type::Empty;
    case 1: return Type::Null;
    case 2: return Type::Integer;
    case 3: return Type::Long;
    case 4: return Type::Single;
    case 5: return Type::Double;
    case 6: return Type::String;
    case 7: return Type::Date;
    case 8: return Type::Boolean;
    default: return Type::Array;
    }
}

bool Variant::isNumeric() const {
    switch (type()) {
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Boolean: return true;
    default: return false;
    }
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Null: throw VbError(94, "Invalid use of Null");
    case Type::Integer: return std::get<int16_t>(m_value);
    case Type::Long: return std::get<int32_t>(m_value);
    case Type::Single: return std::get<float>(m_value);
    case Type::Double: return std::get<double>(m_value);
    // True counts as -1, so a Boolean turned into an Integer gives -1, not 1.
    case Type::Boolean: return std::get<bool>(m_value) ? -1 : 0;
    case Type::Date: return toOADate(std::get<QDateTime>(m_value));
    case Type::String: {
        bool ok = false;
        double d = Vb::textoANumero(std::get<QString>(m_value), &ok);
        if (!ok) throw VbError(13, "Type mismatch");
        return d;
    }
    case Type::Array: throw VbError(13, "Type mismatch");
    }
    return 0;
}

int16_t Variant::toInteger() const { return Vb::CInt(toDouble()); }
int32_t Variant::toLong() const { return Vb::CLng(toDouble()); }
float Variant::toSingle() const { return static_cast<float>(toDouble()); }

bool Variant::toBool() const {
    if (type() == Type::Boolean) return std::get<bool>(m_value);
    if (type() == Type::String) {
        const QString t = std::get<QString>(m_value).trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0;
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Empty: return QString();
    case Type::Null: throw VbError(94, "Invalid use of Null");
    case Type::Integer: return QString::number(std::get<int16_t>(m_value));
    case Type::Long: return QString::number(std::get<int32_t>(m_value));
    case Type::Single: return Vb::Str(std::get<float>(m_value), 7).trimmed();
    case Type::Double: return Vb::Str(std::get<double>(m_value)).trimmed();
    case Type::String: return std::get<QString>(m_value);
    case Type::Boolean: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Date: {
        const QDateTime dt = std::get<QDateTime>(m_value);
        // Midnight is tested before day zero, so day zero at midnight gives "30/12/1899" and not
        // "00:00:00".
        if (dt.time() == QTime(0, 0)) return dt.toString("dd/MM/yyyy");
        if (dt.date() == QDate(1899, 12, 30)) return dt.toString("HH:mm:ss");
        return dt.toString("dd/MM/yyyy HH:mm:ss");
    }
    case Type::Array: throw VbError(13, "Type mismatch");
    }
    return QString();
}

QDateTime Variant::toDate() const {
    if (type() == Type::Date) return std::get<QDateTime>(m_value);
    if (type() == Type::String) {
        const QString t = std::get<QString>(m_value).trimmed();
        // A format must match the whole text. A time alone is moved to day zero, so "10:30:00"
        // equals a fraction of a day with no whole days.
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm:ss"}) {
            QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid()) {
                if (QString::fromLatin1(f) == "HH:mm:ss") dt.setDate(QDate(1899, 12, 30));
                dt.setTimeSpec(Qt::UTC);
                return dt;
            }
        }
        throw VbError(13, "Type mismatch");
    }
    return fromOADate(toDouble());
}

const VariantList& Variant::list() const {
    static const VariantList empty;
    if (auto p = std::get_if<std::shared_ptr<VariantList>>(&m_value)) return **p;
    return empty;
}

// A non-const Variant picks this overload even for reading: a value that is not an array is then
// dropped and replaced by an empty list.
VariantList& Variant::list() {
    if (auto p = std::get_if<std::shared_ptr<VariantList>>(&m_value)) {
        if (p->use_count() > 1) *p = std::make_shared<VariantList>(**p); // copy on write
        return **p;
    }
    m_value = std::make_shared<VariantList>();
    return *std::get<std::shared_ptr<VariantList>>(m_value);
}

bool Variant::operator==(const Variant& o) const {
    // Arrays are compared by their elements, as m_value would compare only the pointers. Other
    // values need the same type: Integer 2 differs from Long 2.
    if (type() == Type::Array || o.type() == Type::Array) return type() == o.type() && list() == o.list();
    if (type() != o.type()) return false;
    return m_value == o.m_value;
}

// In UTC each day has 86400000 ms; local time would shift results at clock changes.
static const QDateTime kOaEpoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

double toOADate(const QDateTime& dt) {
    QDateTime u = dt;
    u.setTimeSpec(Qt::UTC); // naive: keep the wall-clock fields
    const qint64 ms = kOaEpoch.msecsTo(u);
    // Taking the floor keeps the fraction a time of day from 0 up to 1. 29/12/1899 06:00 is
    // -64800000 ms: days -1, fraction 0.25, result -1.25.
    double days = std::floor(static_cast<double>(ms) / 86400000.0);
    const double frac = static_cast<double>(ms - static_cast<qint64>(days) * 86400000) / 86400000.0;
    // VB: the fraction is the time of day also before 1899 (-1.25 is 29/12/1899 06:00)
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromOADate(double d) {
    // 1/1/100 and the day after 31/12/9999; also keeps the conversion below in range
    if (!(d > -657435.0 && d < 2958466.0)) throw VbError(6, "Overflow");
    // Reverses toOADate: -1.25 splits into -1 and 0.25, giving -86400000 + 21600000 ms, which is
    // 29/12/1899 06:00.
    const double days = std::trunc(d);
    const double frac = std::fabs(d - days);
    const qint64 ms = static_cast<qint64>(days) * 86400000 + static_cast<qint64>(std::llround(frac * 86400000.0));
    return kOaEpoch.addMSecs(ms);
}

} // namespace trebuc
