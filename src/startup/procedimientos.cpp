/*
 * Turns kinds, packed settings and typed texts into captions, column names, amounts and
 * characters, keeping no state of its own. Captions come from the text catalogue and auxiliary
 * names from the general settings. Input that cannot be read ends in a fixed fallback result
 * instead of an error.
 */
#include "startup/procedimientos.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <QObject>
#include <QVariant>
#include <cmath>

using trebuc::Variant;

namespace {

// Short codes of the reference kinds 0 to 4, as the code and name columns spell them.
const char* const kCodigos[] = {"", "CLI", "PRV", "PRD", "TRP"};

// Kind 0 has an empty code and gives the bare prefix, such as "COD". The range check also keeps
// the index inside kCodigos.
QString campoReferencia(const char* prefijo, int16_t tipo) {
    if (tipo < 0 || tipo > 4) return QString();
    return QLatin1String(prefijo) + QLatin1String(kCodigos[tipo]);
}

// A text read as a number the way the rest of the program reads typed numbers.
bool leerNumero(const QString& texto, double& valor) {
    bool ok = false;
    valor = trebuc::Vb::textoANumero(texto, &ok);
    // An infinite value would spoil amounts and roundings, so it counts as unreadable.
    return ok && std::isfinite(valor);
}

// Lower-case digits are refused, so "0dH" is no hexadecimal code for CaracterProtocolo.
bool hexadecimal(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString caracter(int codigo) {
    return QString(trebuc::Cp1252::toUnicode(static_cast<unsigned char>(codigo)));
}

bool leerCaption(const QObject* control, QString& caption) {
    if (!control) return false;
    const QVariant propia = control->property("Caption");
    // An own "Caption" wins even when it is empty, since isValid only tells that the property
    // exists.
    if (propia.isValid()) {
        caption = propia.toString();
        return true;
    }
    const char* propiedad = nullptr;
    if (control->inherits("QAbstractButton") || control->inherits("QLabel") || control->inherits("QAction"))
        propiedad = "text";
    else if (control->inherits("QGroupBox"))
        propiedad = "title";
    if (!propiedad) return false;
    caption = control->property(propiedad).toString();
    return true;
}

} // namespace

Variant NombreTipoReferencia(int16_t tipo) {
    // Kind 3 reads text 209.
    if (tipo >= 1 && tipo <= 4) return Variant(Literal::ObtenerTexto(206 + tipo));
    // The name arrays are read from element 1: kind 5 takes element 1 and kind 10 element 6.
    if (tipo >= 5 && tipo <= 10) return Variant(General().NombreAuxSingular[tipo - 4]);
    if (tipo == 11) return Variant(Literal::ObtenerTexto(211));
    return Variant();
}

QString TextoReferenciaAuxiliar(int32_t numero, int16_t auxiliar) {
    QString texto = Literal::ObtenerTexto(numero);
    if (auxiliar < 1 || auxiliar > 6) return texto;
    const ConfigGeneral& g = General();
    texto.replace(QLatin1String("@S"), g.NombreAuxSingular[auxiliar]);
    texto.replace(QLatin1String("@P"), g.NombreAuxPlural[auxiliar]);
    texto.replace(QLatin1String("@A"), g.NombreAuxAbrev[auxiliar]);
    return texto;
}

QString CampoCodigoReferencia(int16_t tipo) {
    return campoReferencia("COD", tipo);
}

QString CampoNombreReferencia(int16_t tipo) {
    return campoReferencia("NOM", tipo);
}

QString DetalleErrorCanal(int32_t codigo) {
    if (codigo == 14) return Literal::ObtenerTexto(31);
    if (codigo == 18) return Literal::ObtenerTexto(32);
    return QString();
}

bool BooleanoNuloFalso(const Variant& valor) {
    // Null and arrays are sorted out before the conversion; a text that is no Boolean throws and
    // is caught below.
    if (valor.isNull() || valor.isArray()) return false;
    try {
        return valor.toBool();
    } catch (const trebuc::VbError&) {
        return false;
    }
}

// A use word of 29 (16 + 8 + 4 + 1) gives 5: the obligation bits go, the active and exit-printing
// bits stay.
int16_t TresBitsBajos(int16_t valor) {
    return static_cast<int16_t>(valor & 7);
}

void AvanzarContador(int32_t& numero) {
    // A negative number read from a damaged INI file must not number weighings below 0.
    if (numero >= 999999 || numero < 0)
        numero = 0;
    else
        ++numero;
}

// On an amount of 200, "10%" leaves 180 with valor 10, and "15" leaves 185 with valor 15. An
// unreadable text leaves the amount alone and valor at 0.
bool AplicarDescuento(double& importe, QString& descuento, double& valor) {
    valor = 0;
    const int signo = descuento.indexOf(QLatin1Char('%'));
    double v = 0;
    if (signo >= 0) {
        const QString cifra = descuento.left(signo).trimmed();
        if (leerNumero(cifra, v)) {
            valor = v;
            importe = importe * (1 - v / 100);
            descuento = cifra + QStringLiteral(" %");
        } else {
            descuento = QStringLiteral(" %");
        }
        return true;
    }
    if (leerNumero(descuento, v)) {
        valor = v;
        importe -= v;
    } else {
        descuento.clear();
    }
    return false;
}

QString AgregarDigitoEAN13(const QString& codigo) {
    if (codigo.size() != 12) return QString();
    int suma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = codigo.at(i);
        const int d = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
        // "123456789012" sums 26 + 3 * 22 = 92, so the check digit is 8.
        suma += i % 2 == 0 ? d : 3 * d; // positions 1, 3, 5 ... weigh 1; 2, 4, 6 ... weigh 3
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return codigo + QChar(u'0' + (10 - suma % 10) % 10);
}

QString CaracterProtocolo(const QString& especificacion) {
    double v = 0;
    // Numbers are tried first, so "7" is the character of code 7 and not the digit. A number
    // outside 0 to 255 falls through to the other forms.
    if (leerNumero(especificacion, v)) {
        const double codigo = trebuc::Vb::roundHalfEven(v);
        if (codigo >= 0 && codigo <= 255) return caracter(static_cast<int>(codigo));
    }
    const QString& e = especificacion;
    // "0DH" reads "0D" as base 16 and gives the character of code 13.
    if (e.size() == 3 && hexadecimal(e.at(0)) && hexadecimal(e.at(1)) && e.at(2) == QLatin1Char('H'))
        return caracter(e.left(2).toInt(nullptr, 16));
    if (e.size() == 3 && e.at(0) == QLatin1Char('"') && e.at(2) == QLatin1Char('"')) return QString(e.at(1));
    if (e.size() == 1) return e;
    if (e.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0) return QString();
    return QString(QChar(0));
}

bool EsTeclaAceleradora(const QString& tecla, const QObject* control) {
    QString caption;
    if (!leerCaption(control, caption)) return false;
    const int y = caption.indexOf(QLatin1Char('&'));
    // A final "&" has no character after it to compare, and reading one would run past the end.
    if (y < 0 || y == caption.size() - 1) return false;
    return QString(caption.at(y + 1)).toUpper() == tecla.toUpper();
}
