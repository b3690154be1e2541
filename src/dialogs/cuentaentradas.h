#pragma once
// How many consecutive entry numbers a new transit takes: the count the operator types (one per
// ticket its exit will print) and the numbers it stands for. The box holds digits only.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace CuentaEntradas {

constexpr int kMinimo = 1;
constexpr int kMaximo = 8;
// The box takes two digits: no count goes past this one.
constexpr int kDigitosCuenta = 2;
constexpr int kCuentaMayor = 99;

// The count the box holds; 0 when it holds no number.
double Valor(const QString& cuan);
// Entry numbers run from 0 to 999999, then 0 again.
constexpr qint64 kNumeros = 1000000;
// The numbers the transit takes from primero on, round the wrap, six digits each; none for a
// count below 1.
QStringList Numeros(int32_t primero, const QString& cuan);
// The count can be accepted: above 0 and below 9.
bool Valida(const QString& cuan);
// The extra numbers to reserve: the count minus one, rounded (halves to even).
int16_t Gap(const QString& cuan);
// Only digits: what may be typed or pasted into the box.
bool SoloDigitos(const QString& texto);

} // namespace CuentaEntradas
