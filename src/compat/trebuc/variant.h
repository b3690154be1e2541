#pragma once
// A value as VB's Variant held it: Empty (never assigned) and Null (no value,
// as a database column without one) are kept apart from every real value.
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>

namespace trebuc {

class Variant;
using VariantList = QList<Variant>;

// VB run-time errors raised by conversions (13 type mismatch, 6 overflow, 94 invalid use of Null).
class VbError : public std::runtime_error {
public:
    VbError(int number, const std::string& what) : std::runtime_error(what), numero(number) {}
    int numero;
};

class Variant {
public:
    enum class Type { Empty, Null, Integer, Long, Single, Double, String, Date, Boolean, Array };

    Variant() = default;
    static Variant null() { Variant v; v.m_value = NullTag{}; return v; }
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(float v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(bool v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QDateTime& v) : m_value(v) {}
    Variant(const VariantList& v) : m_value(std::make_shared<VariantList>(v)) {}

    Type type() const;
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const;          // Integer, Long, Single, Double, Boolean
    bool isArray() const { return type() == Type::Array; }

    // Conversions with VB's rules: Empty counts as 0 / "" / False; Null raises error 94;
    // text that does not read as a number raises 13.
    double toDouble() const;
    int16_t toInteger() const;       // CInt: halves to the even neighbour, overflow raises 6
    int32_t toLong() const;          // CLng
    float toSingle() const;
    bool toBool() const;
    QString toString() const;        // CStr
    QDateTime toDate() const;

    const VariantList& list() const; // an Array's elements (empty list otherwise)
    VariantList& list();

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    std::variant<std::monostate, NullTag, int16_t, int32_t, float, double, QString, QDateTime, bool,
                 std::shared_ptr<VariantList>>
        m_value;
};

// Dates as VB held them: days since 30/12/1899 with the time as the fraction.
// Values are "naive" local date-times (no time zone). A number outside the years 100 to 9999
// (or not a number) is no date: fromOADate raises VbError 6 (Overflow), as CDate does.
double toOADate(const QDateTime& dt);
QDateTime fromOADate(double d);

} // namespace trebuc
