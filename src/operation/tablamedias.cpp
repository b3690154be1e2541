#include "operation/tablamedias.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <cmath>

using trebuc::Variant;

// ---- the table -----------------------------------------------------------------------------------

void TablaMedias::setNMedia(int16_t n, int16_t& fila) {
    if (n <= 0) {
        m_filas.clear();
        fila = -1;
        return;
    }
    m_filas.resize(static_cast<size_t>(n));
    if (fila >= n) fila = static_cast<int16_t>(n - 1);
}

Variant TablaMedias::Media(int16_t j, int16_t i) const {
    if (i < 0 || i >= kColumnas) throw trebuc::VbError(9, "Subscript out of range");
    if (j < 0 || j >= NMedia()) return Variant();
    return m_filas[static_cast<size_t>(j)][static_cast<size_t>(i)];
}

void TablaMedias::setMedia(int16_t& j, int16_t i, const Variant& v) {
    if (i < 0 || i >= kColumnas) throw trebuc::VbError(9, "Subscript out of range");
    if (m_filas.empty() && j < 0) j = 0;
    if (j < 0) throw trebuc::VbError(9, "Subscript out of range");
    if (j >= NMedia()) m_filas.resize(static_cast<size_t>(j) + 1);
    m_filas[static_cast<size_t>(j)][static_cast<size_t>(i)] = v;
}

// ---- the steps of the screen -----------------------------------------------------------------------

namespace {

// A cell's number: numbers as they are, texts as the screen reads them; false for anything else.
bool numeroDe(const Variant& v, double& n) {
    if (v.isNumeric()) {
        n = v.toDouble();
        return true;
    }
    if (v.type() == Variant::Type::String && TextoNumerico(v.toString())) {
        n = ValorNumerico(v.toString());
        return true;
    }
    n = 0;
    return false;
}

double numeroDe(const Variant& v) {
    double n = 0;
    numeroDe(v, n);
    return n;
}

QString textoDe(const Variant& v) {
    return v.isEmpty() || v.isNull() ? QString() : v.toString();
}

// A number as the screen writes it: no thousands separators, the program's decimal separator.
QString textoNumero(double n) {
    return QString::number(n, 'g', 15).replace(QLatin1Char('.'), trebuc::Vb::separadorDecimal());
}

// A whole number shown from a cell: rounded, halves to even; a cell that is no number as text.
QString entero(const Variant& v) {
    double n = 0;
    if (!numeroDe(v, n)) return textoDe(v);
    return QString::number(static_cast<qint64>(trebuc::Vb::roundHalfEven(n)));
}

// CLng of a screen number; out of the 32-bit range counts as no number.
int32_t enteroLargo(double n) {
    const double r = trebuc::Vb::roundHalfEven(n);
    return std::abs(r) <= 2147483647.0 ? static_cast<int32_t>(r) : 0;
}

// The code boxes' lookups held off while the shares are written, then back as they were.
class SinBusquedas {
public:
    explicit SinBusquedas(DatosPantalla& d) : m_d(d), m_antes(d.SinBusqueda) { m_d.SinBusqueda.fill(true); }
    ~SinBusquedas() { m_d.SinBusqueda = m_antes; }
    SinBusquedas(const SinBusquedas&) = delete;
    SinBusquedas& operator=(const SinBusquedas&) = delete;

private:
    DatosPantalla& m_d;
    std::array<bool, 5> m_antes;
};

} // namespace

void NucleoOperativa::MostrarMedia() {
    const int16_t tipo = General().Medianeria;
    if (tipo == 0) return;
    Campo codigo{}, nombre{};
    if (!DatosPantalla::CamposReferente(tipo, codigo, nombre)) return;
    SinBusquedas guarda(Pantalla);
    if (FilaMedianeria < 0) {
        for (Campo c : {codigo, nombre, Campo::PorCto, Campo::Parcial})
            Pantalla.setTexto(c, QString());
        return;
    }
    const int16_t r = FilaMedianeria;
    // a code that is no number shows as no code
    const double cod = trebuc::Vb::roundHalfEven(numeroDe(Media(r, 0)));
    Pantalla.setTexto(codigo, cod == 0 ? QString() : Utilidades::CerosIzquierda(static_cast<qint64>(cod), 6));
    Pantalla.setTexto(nombre, textoDe(Media(r, 1)));
    Pantalla.setTexto(Campo::PorCto, entero(Media(r, 2)));
    Pantalla.setTexto(Campo::Parcial, entero(Media(r, 3)));
}

bool NucleoOperativa::RegistrarMedia(BuffPes& pesada, bool nuevo) {
    const ConfigGeneral& g = General();
    const int32_t numero = enteroLargo(numeroDe(pesada.IDent));
    int32_t asignado = 0;
    QString error;
    try {
        // a sale without shares has no current row: its number is the transit's own
        error = nuevo ? Almacen.RegistroPesadasConIncremento(numero, std::max<int16_t>(FilaMedianeria, 0),
                                                             asignado)
                      : Almacen.RegistroPesadasSinIncremento(numero, asignado);
    } catch (const trebuc::VbError& e) {
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        error = TextoErrorBaseDatos(e.numero, d ? d->Description() : QString::fromStdString(e.what()));
    }
    if (!error.isEmpty()) {
        MensajeModal(error, Variant(BotonesMensaje::Stop), Variant(" "));
        return false;
    }
    pesada.stnp = 5;
    pesada.NmPes = Variant(asignado);
    pesada.stpc = 5;
    pesada.stpa = 5;

    auto socio = [&](uint8_t estado, Campo codigo, Campo nombre, Variant& cd, Variant& nm) {
        if (estado == 0 || Pantalla.Vacio(nombre)) {
            cd = Variant();
            nm = Variant();
        } else {
            cd = Variant(ValorNumerico(Pantalla.Texto(codigo)));
            nm = Variant(Pantalla.Texto(nombre));
        }
    };
    if (g.Medianeria == 1) socio(pesada.stcl, Campo::cdCli, Campo::LbCli, pesada.cdCli, pesada.NmCli);
    if (g.Medianeria == 2) socio(pesada.stpv, Campo::CdPrv, Campo::LbPrv, pesada.CdPrv, pesada.NmPrv);

    const double pendientePc = numeroDe(PorcentajePendiente);
    const double pendienteKg = numeroDe(PesoPendiente);
    const double neto = numeroDe(pesada.Neto2);
    if (g.Medianeria == 0) {
        pesada.Porct = Variant(int16_t(100));
        pesada.Parci = pesada.Neto2;
    } else {
        // a weight that is no number counts as 0, as everywhere on the screen
        const double parcial = ValorNumerico(Pantalla.Texto(Campo::Parcial));
        // A share never takes more than is still to share, so the shares never add up to more
        // than the load; the one that takes what is left takes the percentage left too.
        const bool resto = !PesoPendiente.isEmpty() && enteroLargo(parcial) >= pendienteKg;
        pesada.Parci = resto ? Variant(pendienteKg) : Variant(enteroLargo(parcial));
        const double netom = numeroDe(pesada.Parci);
        // nothing to divide by: the share takes what is pending
        double p = neto == 0 || resto ? pendientePc : trebuc::Vb::roundHalfEven(netom * 100 / neto);
        if (p > pendientePc) p = pendientePc;
        pesada.Porct =
            Variant(static_cast<int16_t>(std::clamp(trebuc::Vb::roundHalfEven(p), -32768.0, 32767.0)));
        // each share valued on its own net: the part of the load from what earlier shares took
        // to what this one takes
        const double desde = std::max(0.0, neto - pendienteKg);
        Valoracion.ValorarMedia(pesada, desde, desde + netom);
    }
    const double porcen = numeroDe(pesada.Porct);
    const double netom = numeroDe(pesada.Parci);
    PorcentajePendiente = Variant(pendientePc > porcen ? pendientePc - porcen : 0.0);
    PesoPendiente = Variant(pendienteKg > netom ? pendienteKg - netom : 0.0);
    return true;
}

QString NucleoOperativa::FueraDeRangoMedia(Campo c, const QString& texto) const {
    const bool peso = c == Campo::Parcial;
    if (!peso && c != Campo::PorCto) return QString();
    // what is still to share: the pending of an exit being shared, else the whole load (its
    // net after shrinkage while the exit is weighed; no weight yet bounds nothing)
    double limite = 100;
    const Variant& pendiente = peso ? PesoPendiente : PorcentajePendiente;
    if (!pendiente.isEmpty()) {
        limite = numeroDe(pendiente);
    } else if (peso) {
        const QString neto = TextoNumerico(Pantalla.Texto(Campo::Neto2)) ? Pantalla.Texto(Campo::Neto2)
                                                                         : Pantalla.Texto(Campo::Neto1);
        if (!ModoSalida || !TextoNumerico(neto)) return QString();
        limite = ValorNumerico(neto);
    }
    // beside the other shares not yet written, as the split editor counts them
    double otras = 0;
    const int16_t columna = peso ? 3 : 2;
    for (int16_t j = 0; j < NMedia(); ++j) {
        const Variant m = Media(j, 4);
        if (j == FilaMedianeria || (m.type() == Variant::Type::Boolean && m.toBool())) continue;
        otras += numeroDe(Media(j, columna));
    }
    if (otras + ValorNumerico(texto) <= limite + 1e-9) return QString();
    return Literal::ObtenerTexto(peso ? 173 : 172);
}

void NucleoOperativa::CompactarMedias() {
    int16_t w = 0;
    const int16_t n = NMedia();
    for (int16_t k = 0; k < n; ++k) {
        const bool queda =
            !textoDe(Media(k, 0)).isEmpty() && !textoDe(Media(k, 1)).isEmpty() && numeroDe(Media(k, 2)) > 0;
        if (!queda) continue;
        if (k > w)
            for (int16_t i = 0; i <= 3; ++i)
                setMedia(w, i, Media(k, i));
        ++w;
    }
    setNMedia(w);
}

bool NucleoOperativa::SiguienteMedia() {
    setMedia(FilaMedianeria, 4, Variant(true));
    int16_t vueltas = 0;
    auto escrita = [this] {
        const Variant m = Media(FilaMedianeria, 4);
        return m.type() == Variant::Type::Boolean && m.toBool();
    };
    while (vueltas < 2 && escrita())
        AvanzarMedia(vueltas);
    if (escrita()) return false;
    MostrarMedia();
    if (ValorNumerico(Pantalla.Texto(Campo::PorCto)) == 0)
        Pantalla.setTexto(Campo::PorCto, textoNumero(numeroDe(PorcentajePendiente)));
    if (ValorNumerico(Pantalla.Texto(Campo::Parcial)) == 0)
        Pantalla.setTexto(Campo::Parcial, textoNumero(numeroDe(PesoPendiente)));
    return true;
}

void NucleoOperativa::AvanzarMedia(int16_t& vueltas) {
    ++FilaMedianeria;
    if (FilaMedianeria >= NMedia()) {
        FilaMedianeria = 0;
        ++vueltas;
    }
}

void NucleoOperativa::ReaccionesMedias() {
    // while no share is pending, the net after shrinkage is the current share's weight, up to
    // the weight the exit takes
    Pantalla.AlCambiar(Campo::Neto2, [this] {
        const bool pesando = OperacionEnCurso == 0 || FaseOperacion == ::FaseOperacion::EsperandoPeso;
        if (!PesoPendiente.isEmpty() || General().Medianeria < 1 || !ModoSalida || !pesando) return;
        const QString neto = Pantalla.Texto(Campo::Neto2);
        Pantalla.setTexto(Campo::Parcial, TextoNumerico(neto)
                                              ? QString::number(enteroLargo(ValorNumerico(neto)))
                                              : QString());
        if (FilaMedianeria >= 0) {
            int16_t j = FilaMedianeria;
            setMedia(j, 3, Variant(ValorNumerico(Pantalla.Texto(Campo::Parcial))));
        }
    });
}
