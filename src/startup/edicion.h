#pragma once
// The edition of the program: the service edition (a product name holding "SERVICIO") works
// as a station of a remote installation, with its database in the station's remote folder.
#include <QString>

bool EsVersionServicio();
// For tests: pretend to be (or not be) the service edition; std::nullopt-like reset with -1.
void setVersionServicioParaPruebas(int servicio);

// The station's remote folder (`Remoto` of the station file), "" until it is known.
const QString& CarpetaRemota();
void setCarpetaRemota(const QString& carpeta);
