/*
 * Puts the whole resulting text to the predicate and never answers Intermediate, so refusal is
 * immediate.
 */
#include "dialogs/forms/filtrocaracteres.h"

FiltroCaracteres::FiltroCaracteres(Permitido permitido, QObject* parent)
    : QValidator(parent), m_permitido(std::move(permitido)) {}

QValidator::State FiltroCaracteres::validate(QString& input, int&) const {
    return m_permitido(input) ? Acceptable : Invalid;
}
