#pragma once
// The formulas a report receives as texts "name= value", and their values: Date(y,m,d) a date
// (Date(0, 0, 0) none), a quoted text, True or False, a number, else the text as it is.
#include "compat/trebuc/variant.h"

#include <QMap>
#include <QString>

namespace report {

// The value of the text after the first "=", blanks cut. A date is a Date; no date is Null.
// A quoted text is what stands between the first and the last quote, doubled quotes read as
// one (the catalogue's formulas double them).
trebuc::Variant ValorFormula(const QString& valor);

class FormulasInforme {
public:
    // Formula by index, as the control's Formulas(i) took it; a later one replaces it.
    void Poner(int indice, const QString& texto);
    void Vaciar() { m_textos.clear(); }
    // The value of the formula of that name, in any letter case; Empty when none has it. When
    // two indexes carry one name, the higher index wins.
    trebuc::Variant Valor(const QString& nombre) const;
    bool Existe(const QString& nombre) const;

private:
    QMap<int, QString> m_textos;
};

} // namespace report
