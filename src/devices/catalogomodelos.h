#pragma once
// The indicator models the program supports, by model code (0 to 30): name, maker, icon, the
// driver class the device pool creates, what the installation screens check (printer, manoeuvre
// outputs, shared RS-485 line, DDE line), the defaults of a new indicator record and of its line,
// and the order of the model picker. Also the few equivalents for the remote-display types.
//
// Codes outside 0 to 30 have no name, the default icon, no capabilities, no record defaults,
// the line settings "9600,N,8,1" and the null driver.
#include "startup/cfgdispositivo.h"
#include "startup/cfgindicador.h"
#include "startup/defectosindicador.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace CatalogoModelos {

inline constexpr int16_t kPrimerModelo = 0;
inline constexpr int16_t kUltimoModelo = 30;
inline constexpr int16_t kPrimerFabricante = 1;
inline constexpr int16_t kUltimoFabricante = 16;
// Icon resources: model icons 101 to 126, the icon of an unknown model, maker logos 200 + maker.
inline constexpr int kIconoDesconocido = 110;
inline constexpr int kBaseLogos = 200;

// The class of the null driver, for models without a driver of their own.
QString ClaseNula();

// ---- model codes -------------------------------------------------------------------------
QString NombreModelo(int16_t modelo);
// The model's icon (the unknown-model icon outside 0 to 30) and its resource number.
QPixmap IconoModelo(int16_t modelo);
int NumeroIconoModelo(int16_t modelo);
// 2 the indicator's printer output prints tickets, 1 the terminal's own printer, 0 none.
int16_t TipoImpresoraModelo(int16_t modelo);
bool AdmiteSalidasManiobra(int16_t modelo);
bool AdmiteBusRS485(int16_t modelo);
// The only model read through a line of kind 5; such a line carries nothing else.
bool EsModeloDDE(int16_t modelo);
// The maker the model belongs to (0 outside 0 to 30), and whether the picker offers the model.
int16_t FabricanteModelo(int16_t modelo);
bool ModeloOfrecido(int16_t modelo);
// The driver class the pool creates for the model.
QString ClaseControlador(int16_t modelo);

// Overwrites the record's fields with the model's defaults (Canal, Desatendido and Modelo are
// not touched); a code outside 0 to 30 changes nothing.
void DefectosIndicador(CfgIndicador& indicador);
// The model's default serial settings, and the same written into the record's line (a
// negative or unknown line changes nothing).
QString ParametrosModelo(int16_t modelo);
void ParametrosCanalModelo(const CfgIndicador& indicador);

// ---- maker codes -------------------------------------------------------------------------
QString NombreFabricante(int16_t fabricante);
// Null outside 1 to 16.
QPixmap LogoFabricante(int16_t fabricante);

// The model picker: makers and, under each, its models in the order offered.
struct GrupoFabricante {
    int16_t fabricante;
    QList<int16_t> modelos;
};
const QList<GrupoFabricante>& OrdenSelector();

// ---- remote displays ---------------------------------------------------------------------
// The types the installation screens offer, in order (the empty type exists but is not offered).
QStringList TiposRepetidorOfrecidos();
// The driver class of a type text, compared exactly; "" when the text names no type.
QString ClaseRepetidor(const QString& tipo);
bool RepetidorAdmiteBusRS485(const QString& tipo);
QString ParametrosRepetidor(const QString& tipo);
void ParametrosCanalRepetidor(const CfgRepetidor& repetidor);

// The catalogue as the source of defaults for new indicator records.
const FuenteDefectosIndicador& FuenteDefectos();

} // namespace CatalogoModelos
