#pragma once
// What the ticket masks take from the general settings and the text catalogue: the names of
// the 94 ticket fields, the decimals of weights, prices and amounts, and the separators that
// numbers print with. The caller fills it from the program's settings; a default-constructed
// one holds the values a fresh installation starts with.
#include "compat/trebuc/variant.h"
#include "startup/formatos.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

constexpr int kCamposTicket = 94; // ticket field codes 0 to 93

struct ServiciosMascara {
    ServiciosMascara();

    // Long names (catalogue group "campoLargo", each padded with blanks to 21 characters) and
    // mnemonics (group "campoMnemo") indexed by field code.
    QStringList campoLargo;
    QStringList campoMnemo;

    int16_t DecimalesPeso = 0;
    int16_t DecimalesPrecio = 2;
    int16_t DecimalesImporte = 2;

    // A null character leaves the program-wide separator of trebuc::Vb in force.
    QChar SeparadorDecimal;
    QChar SeparadorMiles;

    // "#,###,##0" followed by "." and DecimalesPeso zeros when there are decimals.
    QString MascaraPeso() const;
    // The value under that format; "0" when it is not a number (Null included).
    QString FormatoPeso(const trebuc::Variant& valor) const;
    QString FormatoPrecio(const trebuc::Variant& valor) const;
    QString FormatoImporte(const trebuc::Variant& valor) const;
};

// Sets the separators of a ServiciosMascara for the lifetime of the object (Format reads the
// program-wide ones) and puts the previous ones back afterwards.
class SeparadoresMascara {
public:
    explicit SeparadoresMascara(const ServiciosMascara& s);
    ~SeparadoresMascara();
    SeparadoresMascara(const SeparadoresMascara&) = delete;
    SeparadoresMascara& operator=(const SeparadoresMascara&) = delete;

private:
    QChar m_decimal;
    QChar m_miles;
};
