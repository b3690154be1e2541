#pragma once
// The boxes of the vehicle editor and their row of VEHICU, with no widget: the reference code
// fields (kinds 1 to 10) as they are shown, settled and moved between, the checks and the row
// written on accept.
#include "masterdata/edicionregistro.h"

#include <QString>
#include <array>
#include <cstdint>

struct FichaVehiculo {
    static constexpr int kLargoCodigo = 16; // CODVEH

    QString Cod;
    QString mat, rmq, obs;
    // The reference code fields by kind: 1 customer, 2 supplier, 3 product, 4 transporter,
    // 5 to 10 auxiliary references 1 to 6.
    std::array<QString, 11> refs;
    QString txNtoF, tar;
    bool opNoTara = false;
    bool BtoEnt = false;
    // A stored plate the masks no longer take is shown as stored and kept while its box is not
    // edited: the values read and the text shown.
    trebuc::Variant matLeida, fmatLeida, rmqLeido;
    QString matMostrada, rmqMostrado;

    static QStringList Columnas();
    static FichaVehiculo DeFila(const EdicionRegistro& e);

    // The checks in their order: 1 the code is empty, 2 it is longer than its column, 3 a plate
    // the masks reject; 0 when they pass, with the row to write in fila.
    int Validar(ValoresColumnas& fila) const;
    // The general text of a check's result.
    static int TextoResultado(int res);

    // The plate as the browse form seeks it: compact, or as typed when it is no plate.
    QString MatriculaCompacta() const;
};

namespace CamposVehiculo {

// A stored reference code as its field shows it: six digits for a number above zero, else
// empty.
QString PonerReferencia(const trebuc::Variant& valor);
// The field's text once it loses the focus: a whole number from 0 to 999999 in six digits;
// anything else (letters, a sign, a fraction, an exponent) empties it.
QString FormatearReferencia(const QString& texto);
// Whether the field's text is looked up by its code (a number) rather than in the popup.
bool EsNumero(const QString& texto);
// The code stored from a field: the number its text begins with, 0 for none.
int32_t CodigoDeReferencia(const QString& texto);

// The next field of the chain cdCli .. CdAux(6) from kind tipo on Enter or Down (abajo), or the
// previous on Up; tipo itself at either end.
int16_t Siguiente(int16_t tipo, bool abajo);

// The keyboard target: the one set from outside wins; else the focused reference field's; else
// none (0).
quintptr ObjetivoTeclado(quintptr fijado, quintptr campoEnfocado, bool esReferencia);

} // namespace CamposVehiculo
