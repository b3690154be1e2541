/*
 * Keeps the state of a form that edits one weighing: the text, visibility, enabling and lock of
 * its controls, and the answer the user ends with. Cargar resets that state, lays out the frames,
 * applies the access level and fills the boxes from a BuffPes. After that, typed text enters
 * through Escribir, which passes it on to a code lookup, a name completion or the recalculation of
 * the totals, and Salir tidies a box when it is left. Pulsar and Tecla settle the answer. The
 * methods that rewrite several boxes raise m_ocupado meanwhile, and lookup, completion,
 * recalculation and Salir return at once while it is up.
 */
#include "dialogs/edicionpesada.h"

#include "dialogs/cajaspesada.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "data/buffpes.h"
#include "data/svrdat.h"
#include "data/textbox.h"
#include "operation/selectorreferencia.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"
#include "startup/serviciomensajes.h"

#include <cmath>
#include <limits>

using trebuc::Variant;
using namespace CajasPesada;

namespace CajasPesada {

// A whole number read from a box, 0 when it holds none or one too large for 32 bits.
int32_t Entero(const QString& texto) {
    const double v = trebuc::Vb::roundHalfEven(ValorNumerico(texto));
    // The range is tested before the cast because converting a double that does not fit in the
    // integer type is undefined in C++.
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return 0;
    return static_cast<int32_t>(v);
}

bool Fijado(const Variant& v) {
    return !v.isEmpty() && EsNumerico(v);
}

// The box's text as a code: a number as a 32-bit integer, anything else Empty.
Variant CodigoDeTexto(const QString& texto) {
    if (!TextoNumerico(texto)) return Variant();
    const double v = trebuc::Vb::roundHalfEven(ValorNumerico(texto));
    // The test is symmetrical, so -2147483648 gives Empty here although Entero accepts it.
    if (std::fabs(v) > std::numeric_limits<int32_t>::max()) return Variant();
    return Variant(static_cast<int32_t>(v));
}

} // namespace CajasPesada

namespace {

// Reference kinds count from 1: 1 to 4 are customer, supplier, product and transporter, 5 to 10
// the auxiliaries 1 to 6. Arrays indexed by kind leave element 0 unused.
constexpr int16_t kTipos = 10;

// Nombre indexes this table with the numeric value of a CampoEd, so the order here has to be that
// of the enumeration. A control inserted in one place must go to the same place in the other.
const char* const kNombres[] = {
    "txNum",     "txPt",      "txEnt",     "lbEntrada", "txSal",        "lbSalida",  "txNet1",    "txMer",
    "txNet2",    "txMat",     "txRem",     "txCCli",    "txNCli",       "txCPrv",    "txNPrv",    "txCPrd",
    "txNPrd",    "txCTrp",    "txNTrp",    "txCAux(1)", "txNAux(1)",    "txCAux(2)", "txNAux(2)", "txCAux(3)",
    "txNAux(3)", "txCAux(4)", "txNAux(4)", "txCAux(5)", "txNAux(5)",    "txCAux(6)", "txNAux(6)", "txPre",
    "txDes",     "txImp",     "txTot",     "lbPcIVA",   "TotalOficial", "lbAux(1)",  "lbAux(2)",  "lbAux(3)",
    "lbAux(4)",  "lbAux(5)",  "lbAux(6)",  "frID",      "frPEnt",       "frPSal",    "frPNet",    "frNet1",
    "frMerma",   "frNet2",    "frMat",     "frCli",     "frPrv",        "frPrd",     "frTrp",     "frAux(1)",
    "frAux(2)",  "frAux(3)",  "frAux(4)",  "frAux(5)",  "frAux(6)",     "frVal",     "Cancelo",   "Actualizo",
    "DoySalida", "Imprimo",   "Eliminar",  "passwd",
};
// Checks the count alone; two names swapped in the table would still compile.
static_assert(std::size(kNombres) == EdicionPesada::kCampos);

// A stored code as its box shows it: six digits, empty when not in use or absent.
QString CodigoEnCaja(uint8_t estado, const Variant& codigo) {
    // State 0 hides the code even when the record holds one.
    if (estado == 0 || !Fijado(codigo)) return QString();
    const double v = trebuc::Vb::roundHalfEven(codigo.toDouble());
    if (std::fabs(v) > std::numeric_limits<int32_t>::max()) return QString();
    return Utilidades::CerosIzquierda(static_cast<qint64>(v), 6);
}

// A plate that AnalizarMatricula does not accept leaves the box empty; PesadaAFormulario therefore
// also keeps the record's own value in m_matri and m_remol.
QString PlacaEnCaja(const Variant& placa) {
    QString normalizada, compacta;
    return AnalizarMatricula(placa, normalizada, compacta) ? normalizada : QString();
}

// Compares with the ASCII range because QChar::isDigit would also accept the decimal digits of
// other scripts.
bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A text box of the model as the type-ahead service sees it.
class CajaModelo : public TextBox {
public:
    // The callbacks reach back into the model that made them, so an adapter must not outlive it.
    // Autoescribir creates its two on the stack for a single call.
    CajaModelo(std::function<QString()> leer, std::function<void(const QString&)> escribir,
               std::function<void(int, int)> seleccionar)
        : m_leer(std::move(leer)), m_escribir(std::move(escribir)), m_seleccionar(std::move(seleccionar)) {}
    QString Text() const override { return m_leer(); }
    void setText(const QString& text) override { m_escribir(text); }
    void setSelection(int start, int length) override { m_seleccionar(start, length); }

private:
    std::function<QString()> m_leer;
    std::function<void(const QString&)> m_escribir;
    std::function<void(int, int)> m_seleccionar;
};

} // namespace

QString EdicionPesada::Nombre(CampoEd c) {
    const int i = static_cast<int>(c);
    return i >= 0 && i < kCampos ? QString::fromLatin1(kNombres[i]) : QString();
}

// Code and name boxes lie in pairs from txCCli on: kind 3 is 2 * (3 - 1) = 4 places further,
// txCPrd, and its name box txNPrd follows. With a kind outside 1 to 10 the outputs stay untouched.
bool EdicionPesada::CajasReferencia(int16_t tipo, CampoEd& codigo, CampoEd& nombre) {
    if (tipo < 1 || tipo > kTipos) return false;
    codigo = desplazar(CampoEd::txCCli, 2 * (tipo - 1));
    nombre = desplazar(codigo, 1);
    return true;
}

// The inverse of CajasReferencia for both boxes of a pair: txNPrd is 5 places after txCCli, and 5
// / 2 + 1 gives kind 3. A box that belongs to no reference gives 0.
int16_t EdicionPesada::TipoDeCaja(CampoEd c) {
    const int i = static_cast<int>(c) - static_cast<int>(CampoEd::txCCli);
    return i >= 0 && i < 2 * kTipos ? static_cast<int16_t>(i / 2 + 1) : 0;
}

namespace {
bool EsCajaCodigo(CampoEd c) {
    const int16_t t = EdicionPesada::TipoDeCaja(c);
    CampoEd cod, nom;
    return t > 0 && EdicionPesada::CajasReferencia(t, cod, nom) && cod == c;
}
bool EsCajaNombre(CampoEd c) {
    return EdicionPesada::TipoDeCaja(c) > 0 && !EsCajaCodigo(c);
}

// The frame a box sits in; Cuantos for none.
CampoEd MarcoDe(CampoEd c) {
    switch (c) {
    case CampoEd::txNum:
    case CampoEd::txPt:
        return CampoEd::frID;
    case CampoEd::txEnt:
        return CampoEd::frPEnt;
    case CampoEd::txSal:
        return CampoEd::frPSal;
    case CampoEd::txNet1:
    case CampoEd::txMer:
    case CampoEd::txNet2:
        return CampoEd::frPNet;
    case CampoEd::txMat:
    case CampoEd::txRem:
        return CampoEd::frMat;
    case CampoEd::txPre:
    case CampoEd::txDes:
    case CampoEd::txImp:
    case CampoEd::txTot:
    case CampoEd::TotalOficial:
        return CampoEd::frVal;
    default:
        break;
    }
    const int16_t t = EdicionPesada::TipoDeCaja(c);
    if (t == 0) return CampoEd::Cuantos;
    // Kind 7 is auxiliary 3 and so sits in frAux(3). This has to come before the table below,
    // which has entries for kinds 1 to 4 alone.
    if (t > 4) return EdicionPesada::frAux(t - 4);
    static constexpr CampoEd marcos[] = {CampoEd::frCli, CampoEd::frPrv, CampoEd::frPrd, CampoEd::frTrp};
    return marcos[t - 1];
}
} // namespace

EdicionPesada::EdicionPesada(SvrDat& servicio, SelectorReferencia* selector)
    : m_servicio(servicio), m_selector(selector) {
    for (auto& s : m_seleccion)
        s = {-1, 0};
    // failures only leave the names without completion
    for (int16_t t = 1; t <= kTipos; ++t)
        m_autoescritura[t] = m_servicio.IniciarServicioAutoescritura(t);
}

// Ends just the completion services whose start succeeded. The SvrDat is held by reference and
// must still exist at this point.
EdicionPesada::~EdicionPesada() {
    for (int16_t t = 1; t <= kTipos; ++t)
        if (m_autoescritura[t]) m_servicio.TerminarServicioAutoescritura(t);
}

// The frame counts as well as the box, because AplicarNivelAcceso disables frames and not the
// boxes in them. At level 1, for instance, txEnt cannot be edited since frPEnt is disabled.
bool EdicionPesada::Editable(CampoEd c) const {
    if (!Habilitado(c) || !Visible(c) || Bloqueado(c)) return false;
    const CampoEd marco = MarcoDe(c);
    return marco == CampoEd::Cuantos || (Habilitado(marco) && Visible(marco));
}

// The way the program itself writes a box: it announces a real change but starts no lookup or
// recalculation, which is what sets it apart from Escribir. It does not look at the lock either,
// so computed boxes can be filled.
void EdicionPesada::poner(CampoEd c, const QString& texto) {
    EstadoCampo& e = m_campos[indice(c)];
    if (e.texto == texto) return;
    e.texto = texto;
    // A selection measured in the old text would not fit the new one. Whoever wants both must
    // therefore call poner first and seleccionar afterwards.
    m_seleccion[indice(c)] = {-1, 0};
    avisar(c);
}

void EdicionPesada::setVisible(CampoEd c, bool X) {
    if (m_campos[indice(c)].visible == X) return;
    m_campos[indice(c)].visible = X;
    avisar(c);
}

void EdicionPesada::setHabilitado(CampoEd c, bool X) {
    if (m_campos[indice(c)].habilitado == X) return;
    m_campos[indice(c)].habilitado = X;
    avisar(c);
}

void EdicionPesada::setBloqueado(CampoEd c, bool X) {
    if (m_campos[indice(c)].bloqueado == X) return;
    m_campos[indice(c)].bloqueado = X;
    avisar(c);
}

// Announces without comparing, unlike the setters above, so the same selection can be requested
// twice in a row.
void EdicionPesada::seleccionar(CampoEd c, int inicio, int largo) {
    m_seleccion[indice(c)] = {inicio, largo};
    avisar(c);
}

void EdicionPesada::Cargar(const BuffPes& bff, bool Entrada) {
    // Set before anything else because the layout of frames and buttons further down depends on
    // it.
    m_modoTransito = Entrada;
    m_resultado = RespuestaEdicion::Cancelar;
    m_ocupado = false;
    // Every control goes back to its defaults, so that nothing of a previously loaded weighing
    // remains. The layout steps below rely on this: several of them hide a control and have no
    // branch that shows it again.
    for (int i = 0; i < kCampos; ++i) {
        m_campos[i] = EstadoCampo{};
        m_seleccion[i] = {-1, 0};
        avisar(static_cast<CampoEd>(i));
    }
    m_largoEscrito.fill(0);
    // These boxes identify the weighing or hold computed results; the user cannot type in them,
    // while poner still fills them.
    for (CampoEd c : {CampoEd::txNum, CampoEd::txPt, CampoEd::txNet1, CampoEd::txNet2, CampoEd::txImp,
                      CampoEd::txTot, CampoEd::TotalOficial})
        setBloqueado(c, true);
    const QString aux = Literal::ObtenerTexto(19, GrupoTextos(QStringLiteral("UnaPesada")));
    for (int i = 1; i <= 6; ++i) {
        // QString::replace changes the string in place, so each label starts from a fresh copy
        // that still has its @S mark.
        QString t = aux;
        poner(lbAux(i), t.replace(QStringLiteral("@S"), General().NombreAuxSingular[i]));
    }
    DisponerMarcos();
    if (m_modoTransito) {
        // a transit has no exit weight, net or shrinkage yet
        setVisible(CampoEd::frPNet, false);
        setVisible(CampoEd::frPSal, false);
    }
    AplicarNivelAcceso(General().AccesoPesadasAnteriores);
    // Comes last because filling the boxes ends with the recalculation of the totals.
    PesadaAFormulario(bff);
}

void EdicionPesada::DisponerMarcos() {
    const ConfigGeneral& g = General();
    setVisible(CampoEd::frMat, g.UsoMatricula >= 1);
    setVisible(CampoEd::frCli, g.UsoCliente >= 1);
    setVisible(CampoEd::frPrv, g.UsoProveedor >= 1);
    setVisible(CampoEd::frPrd, g.UsoProducto >= 1);
    setVisible(CampoEd::frTrp, g.UsoTransportista >= 1);
    for (int i = 1; i <= 6; ++i)
        setVisible(frAux(i), g.UsoAuxiliar[i] >= 1);
    // A transit has no net weight to put a value on, so its valuation frame stays hidden whatever
    // the setting says.
    setVisible(CampoEd::frVal, !m_modoTransito && g.Valorar >= 1);
    // Just the lowest bit of the setting counts: 1 or 3 shows the first net and the shrinkage, 2
    // hides both.
    const bool rendimiento = (g.Rendimiento & 1) != 0;
    setVisible(CampoEd::frNet1, rendimiento);
    setVisible(CampoEd::frMerma, rendimiento);
    setVisible(CampoEd::frNet2, true);
    // Bit 0x20 of Valorar lets the price be edited: with 0x21 the valuation is shown and the price
    // is open, with 0x01 it is shown but the price is locked.
    setBloqueado(CampoEd::txPre, (g.Valorar & 0x20) == 0);
    // One of the two buttons is hidden in each case: a transit outside the service version keeps
    // DoySalida and loses Eliminar, the other cases the reverse.
    m_botonesSubidos = EsVersionServicio() || !m_modoTransito;
    if (m_botonesSubidos)
        setVisible(CampoEd::DoySalida, false);
    else
        setVisible(CampoEd::Eliminar, false);
    // The password box appears when a password is configured and the level is below 2, the level
    // from which AplicarNivelAcceso enables all the frames it handles.
    const bool sinClave = g.Password1.isEmpty() || Utilidades::EsClaveVacia(g.Password1);
    setVisible(CampoEd::passwd, !sinClave && g.AccesoPesadasAnteriores < 2);
}

// Builds the list anew on each call from the current visibility, in a fixed order: plates, the
// four references, the auxiliaries and the valuation last. Hidden frames leave no gap in the
// result.
std::vector<CampoEd> EdicionPesada::MarcosApilados() const {
    std::vector<CampoEd> orden{CampoEd::frMat, CampoEd::frCli, CampoEd::frPrv, CampoEd::frPrd,
                               CampoEd::frTrp};
    for (int i = 1; i <= 6; ++i)
        orden.push_back(frAux(i));
    orden.push_back(CampoEd::frVal);
    std::vector<CampoEd> vistos;
    for (CampoEd c : orden)
        if (Visible(c)) vistos.push_back(c);
    return vistos;
}

// Level 0 disables everything listed here, level 1 opens plates, references, valuation, Actualizo
// and Eliminar, and level 2 adds identification, weights and net. Cancelo, DoySalida and Imprimo
// are not touched at any level.
void EdicionPesada::AplicarNivelAcceso(int16_t nivel) {
    for (CampoEd c : {CampoEd::frID, CampoEd::frPEnt, CampoEd::frPSal, CampoEd::frPNet})
        setHabilitado(c, nivel > 1);
    for (CampoEd c : {CampoEd::frMat, CampoEd::frCli, CampoEd::frPrv, CampoEd::frPrd, CampoEd::frTrp,
                      CampoEd::frVal, CampoEd::Actualizo, CampoEd::Eliminar})
        setHabilitado(c, nivel > 0);
    for (int i = 1; i <= 6; ++i)
        setHabilitado(frAux(i), nivel > 0);
}

void EdicionPesada::PesadaAFormulario(const BuffPes& bff) {
    // Keeps totals from being computed on a half-filled form. The flag has to be lowered again
    // before the final call to RecalcularTotales, which would otherwise return without doing
    // anything.
    m_ocupado = true;
    if (Fijado(bff.NmPes)) poner(CampoEd::txNum, CodigoEnCaja(1, bff.NmPes));
    if (Fijado(bff.NmBas))
        poner(CampoEd::txPt,
              QString::number(static_cast<qint64>(trebuc::Vb::roundHalfEven(bff.NmBas.toDouble()))));

    const GrupoTextos general;
    // The boxes follow the order of weighing, not gross and tare. With tare 12000 and gross 40000
    // and the tare weighed first, txEnt shows 12000 and txSal 40000; otherwise they change places,
    // and the captions 262 and 263 with them.
    m_entradaFueTara = bff.entradatara;
    m_valorEnt = m_entradaFueTara ? bff.Tara : bff.Bruto;
    m_valorSal = m_entradaFueTara ? bff.Bruto : bff.Tara;
    poner(CampoEd::txEnt, FormatoPeso(m_valorEnt));
    poner(CampoEd::lbEntrada, Literal::ObtenerTexto(m_entradaFueTara ? 263 : 262, general));
    poner(CampoEd::txSal, FormatoPeso(m_valorSal));
    poner(CampoEd::lbSalida, Literal::ObtenerTexto(m_entradaFueTara ? 262 : 263, general));
    // The stored times are kept as they came, beside the dates used for editing, because a value
    // that is no Date becomes a null QDateTime below. The touched flags tell whether the user has
    // set a date since.
    m_horEnt = bff.Hor_E;
    m_horSal = bff.Hor_S;
    m_fechaEntTocada = m_fechaSalTocada = false;
    m_pkEnt = bff.Hor_E.type() == Variant::Type::Date ? bff.Hor_E.toDate() : QDateTime();
    m_pkSal = bff.Hor_S.type() == Variant::Type::Date ? bff.Hor_S.toDate() : QDateTime();
    // The dates are not box text, so poner does not announce them and it is done by hand.
    avisar(CampoEd::frPEnt);
    avisar(CampoEd::frPSal);

    m_valorMerma = bff.Merma;
    // With state 0 the box is empty, but m_valorMerma still holds what the record carried.
    poner(CampoEd::txMer, bff.stre == 0 ? QString() : FormatoPeso(bff.Merma));

    m_matri = bff.Matri;
    m_remol = bff.Remol;
    poner(CampoEd::txMat, PlacaEnCaja(bff.Matri));
    poner(CampoEd::txRem, PlacaEnCaja(bff.Remol));

    // The rows must follow kinds 1 to 4, as the loop below reads row t - 1. The members are
    // references into bff, so the table is of use only while bff exists.
    const struct {
        uint8_t estado;
        const Variant& codigo;
        const Variant& nombre;
    } refs[] = {{bff.stcl, bff.cdCli, bff.NmCli},
                {bff.stpv, bff.CdPrv, bff.NmPrv},
                {bff.stpd, bff.CdPrd, bff.NmPrd},
                {bff.sttp, bff.CdTrp, bff.NmTrp}};
    CampoEd cod, nom;
    for (int16_t t = 1; t <= 4; ++t) {
        CajasReferencia(t, cod, nom);
        poner(cod, CodigoEnCaja(refs[t - 1].estado, refs[t - 1].codigo));
        poner(nom, Utilidades::TextoDe(refs[t - 1].nombre));
    }
    for (int16_t i = 1; i <= 6; ++i) {
        poner(txCAux(i), CodigoEnCaja(bff.stau(i), bff.CdAux(i)));
        poner(txNAux(i), Utilidades::TextoDe(bff.NmAux(i)));
    }

    poner(CampoEd::txPre, FormatoPrecio(bff.Pre_E));
    // A discount stored as a percentage takes precedence over one stored as an amount. It gets the
    // same \" %\" ending that Salir writes.
    poner(CampoEd::txDes, bff.DesctPc.isEmpty() ? FormatoPrecio(bff.Desct)
                                                : FormatoPrecio(bff.DesctPc) + QStringLiteral(" %"));
    // the record's own rate; none shown when it has none
    poner(CampoEd::lbPcIVA, Fijado(bff.IVAPc) ? TextoPeso(bff.IVAPc.toSingle()) : QString());
    m_parci = bff.Parci;
    // A record without a percentage counts as 100.
    m_porcentaje = Fijado(bff.Porct) ? Utilidades::NumeroDe(bff.Porct) : 100;
    m_valoracion = {bff.Pre_E, bff.Imp_E, bff.Desct, bff.DesctPc, bff.Im2_E, bff.IVA, bff.IVAPc, bff.Total};

    // The starting texts are taken from the filled boxes and not from the record, so that
    // formatting alone does not look like a change when they are compared.
    m_inicialEnt = Texto(CampoEd::txEnt);
    m_inicialSal = Texto(CampoEd::txSal);
    m_inicialMer = Texto(CampoEd::txMer);
    m_inicialMat = Texto(CampoEd::txMat);
    m_inicialRem = Texto(CampoEd::txRem);
    m_inicialPre = Texto(CampoEd::txPre);
    m_inicialDes = Texto(CampoEd::txDes);
    m_inicialIva = Texto(CampoEd::lbPcIVA);
    m_ocupado = false;
    RecalcularTotales();
}

// Works down a chain in which each box depends on the one before: first net, net after shrinkage,
// amount, total after discount, total with tax. With weights 12000 and 40000 and a shrinkage of
// 500, the nets are 28000 and 27500. Where a link has no number, the boxes that depend on it are
// emptied.
void EdicionPesada::RecalcularTotales() {
    if (m_ocupado) return;
    m_ocupado = true;
    const QString& ent = Texto(CampoEd::txEnt);
    const QString& sal = Texto(CampoEd::txSal);
    // The absolute difference makes the net independent of which weighing was the tare.
    // Subtracting as double avoids overflow of the 32-bit range.
    if (TextoNumerico(ent) && TextoNumerico(sal))
        poner(CampoEd::txNet1, FormatoPeso(Variant(std::fabs(double(Entero(sal)) - double(Entero(ent))))));
    else
        poner(CampoEd::txNet1, QString());

    const QString net1 = Texto(CampoEd::txNet1);
    if (TextoNumerico(net1)) {
        if (TextoNumerico(Texto(CampoEd::txMer))) {
            poner(CampoEd::txNet2,
                  FormatoPeso(Variant(double(Entero(net1)) - double(Entero(Texto(CampoEd::txMer))))));
        } else {
            // Without a numeric shrinkage nothing is deducted: the box is cleared and the second
            // net repeats the first.
            poner(CampoEd::txMer, QString());
            poner(CampoEd::txNet2, net1);
        }
    } else {
        poner(CampoEd::txNet2, QString());
    }

    const QString& pre = Texto(CampoEd::txPre);
    const QString& net2 = Texto(CampoEd::txNet2);
    double a = 0;
    if (TextoNumerico(pre) && TextoNumerico(net2)) {
        // The amount goes on unrounded in a; the box gets a formatted copy, and the later steps do
        // not read their figure back from it.
        a = ValorNumerico(pre) * netoValorado();
        poner(CampoEd::txImp, FormatoImporte(Variant(a)));
    } else {
        poner(CampoEd::txImp, QString());
    }
    if (!TextoNumerico(Texto(CampoEd::txImp))) {
        poner(CampoEd::txTot, QString());
        poner(CampoEd::TotalOficial, QString());
        // Each way out has to lower the flag, or later recalculations would stop at the first
        // line.
        m_ocupado = false;
        return;
    }
    // A copy is handed over, so that txDes is not rewritten while the user is still typing in it;
    // Salir does that when the box is left.
    QString descuento = Texto(CampoEd::txDes);
    double v = 0;
    AplicarDescuento(a, descuento, v);
    poner(CampoEd::txTot, FormatoImporte(Variant(a)));
    const QString& tasa = Texto(CampoEd::lbPcIVA);
    // A rate of 21 on a total of 100 gives (21 / 100 + 1) * 100 = 121. Without a rate the official
    // total repeats txTot.
    if (TextoNumerico(tasa))
        poner(CampoEd::TotalOficial, FormatoImporte(Variant((ValorNumerico(tasa) / 100 + 1) * a)));
    else
        poner(CampoEd::TotalOficial, Texto(CampoEd::txTot));
    m_ocupado = false;
}

// Takes what the user typed. The text is stored even while m_ocupado is up; it is the lookup,
// completion or recalculation after it that is then skipped.
void EdicionPesada::Escribir(CampoEd c, const QString& texto) {
    // Text the box already has starts nothing, so a view may hand back what poner has just
    // written.
    if (Texto(c) == texto) return;
    m_campos[indice(c)].texto = texto;
    m_seleccion[indice(c)] = {-1, 0};
    avisar(c);
    if (EsCajaCodigo(c)) {
        BuscarCodigo(TipoDeCaja(c));
    } else if (EsCajaNombre(c)) {
        Autoescribir(TipoDeCaja(c));
    } else if (c == CampoEd::txEnt || c == CampoEd::txSal || c == CampoEd::txMer || c == CampoEd::txPre ||
               c == CampoEd::txDes) {
        RecalcularTotales();
    }
}

void EdicionPesada::setFechaEntrada(const QDateTime& f) {
    // Setting the date that is already there does not mark it as touched.
    if (f == m_pkEnt) return;
    m_pkEnt = f;
    m_fechaEntTocada = true;
    avisar(CampoEd::frPEnt);
}

void EdicionPesada::setFechaSalida(const QDateTime& f) {
    if (f == m_pkSal) return;
    m_pkSal = f;
    m_fechaSalTocada = true;
    avisar(CampoEd::frPSal);
}

// A numeric code is looked up by the service; any other text, an empty one included, asks the
// selector. For a product the price follows the code, and with it the totals.
void EdicionPesada::BuscarCodigo(int16_t tipo) {
    if (m_ocupado) return;
    m_ocupado = true;
    CampoEd cod, nom;
    CajasReferencia(tipo, cod, nom);
    const bool producto = tipo == 3;
    Variant precio;
    const QString texto = Texto(cod);
    const Variant codigo = CodigoDeTexto(texto);
    if (!codigo.isEmpty()) {
        poner(nom, m_servicio.ServicioNombre(tipo, codigo).toString());
        if (producto) precio = m_servicio.ServicioPrecio(codigo);
    } else {
        int32_t elegido = 0;
        QString nombre;
        // A form built without a selector behaves as if the choice had been cancelled.
        if (m_selector && m_selector->Accion(m_amo, tipo, elegido, nombre)) {
            poner(cod, Utilidades::CerosIzquierda(elegido, 6));
            poner(nom, nombre);
            if (producto) precio = m_servicio.ServicioPrecio(Variant(elegido));
        } else {
            // a cancelled choice removes the reference
            poner(cod, QString());
            poner(nom, QString());
            precio = Variant::null();
        }
    }
    // Lowered before the totals are computed, because RecalcularTotales returns while it is up.
    m_ocupado = false;
    if (producto) {
        // Null empties the price box, whereas any other value that is not numeric is shown as
        // zero.
        poner(CampoEd::txPre,
              precio.isNull() ? QString() : FormatoImporte(EsNumerico(precio) ? precio : Variant(0)));
        RecalcularTotales();
    }
}

void EdicionPesada::Autoescribir(int16_t tipo) {
    if (m_ocupado) return;
    // The service may write the code box through its adapter; with the flag up, that cannot set
    // off BuscarCodigo in the middle of the completion.
    m_ocupado = true;
    CampoEd cod, nom;
    CajasReferencia(tipo, cod, nom);
    CajaModelo codigo([this, cod] { return Texto(cod); }, [this, cod](const QString& t) { poner(cod, t); },
                      [this, cod](int s, int l) { seleccionar(cod, s, l); });
    CajaModelo nombre([this, nom] { return Texto(nom); }, [this, nom](const QString& t) { poner(nom, t); },
                      [this, nom](int s, int l) { seleccionar(nom, s, l); });
    m_servicio.Autoescritura(tipo, m_largoEscrito[tipo], codigo, nombre);
    m_ocupado = false;
}

void EdicionPesada::Salir(CampoEd c) {
    if (m_ocupado) return;
    const int16_t tipo = TipoDeCaja(c);
    // The weighing number and the codes of kinds 1 to 4 are padded to six digits, 42 becoming
    // 000042. The auxiliary codes stay as typed.
    if (c == CampoEd::txNum || (tipo >= 1 && tipo <= 4 && EsCajaCodigo(c))) {
        const Variant codigo = CodigoDeTexto(Texto(c));
        // An empty box yields an empty text, which Escribir sees as no change, so just passing
        // through it does not open the selector. Text that is no number is replaced by an empty
        // one and does open it.
        const QString seis = codigo.isEmpty() ? QString() : Utilidades::CerosIzquierda(codigo.toLong(), 6);
        if (c == CampoEd::txNum)
            poner(c, seis);
        else
            Escribir(c, seis); // the name is looked up again
    } else if (c == CampoEd::txPre) {
        m_ocupado = true;
        const QString& t = Texto(c);
        poner(c, TextoNumerico(t) ? FormatoImporte(Variant(ValorNumerico(t))) : QString());
        m_ocupado = false;
    } else if (c == CampoEd::txDes) {
        m_ocupado = true;
        // AplicarDescuento needs the amount before discount; without one it works from 0. Its
        // change to a is dropped here, since just v and the kind of discount are needed to rewrite
        // the box.
        double a = TextoNumerico(Texto(CampoEd::txImp)) ? ValorNumerico(Texto(CampoEd::txImp)) : 0;
        QString t = Texto(c);
        double v = 0;
        const bool porcentaje = AplicarDescuento(a, t, v);
        poner(c, FormatoImporte(Variant(v)) + (porcentaje ? QStringLiteral(" %") : QString()));
        m_ocupado = false;
    }
}

// Returns start and length: a length of -1 means the whole text, a start of -1 leaves the caret
// where it is.
std::pair<int, int> EdicionPesada::SeleccionAlEntrar(CampoEd c) const {
    if (c == CampoEd::txDes) {
        const QString& t = Texto(c);
        // Selects the figure without its sign, so that typing replaces the number and keeps the
        // percentage. For \"5 %\" p is 3, the character before the sign is a space and the length
        // is 1; for \"5%\" p is 2 and the length is again 1.
        const int p = t.indexOf(QLatin1Char('%')) + 1;
        if (p == 0) return {0, -1};
        // With nothing before the sign there is no figure to select, and the index p - 2 below
        // would be negative.
        if (p == 1) return {0, 0};
        return {0, t.at(p - 2) == QLatin1Char(' ') ? p - 2 : p - 1};
    }
    switch (c) {
    case CampoEd::txNum:
    case CampoEd::txPt:
    case CampoEd::txEnt:
    case CampoEd::txSal:
    case CampoEd::txMer:
    case CampoEd::txPre:
    case CampoEd::txImp:
        return {0, -1};
    default:
        break;
    }
    // a name box keeps its caret: a first letter must not replace the stored name
    return EsCajaCodigo(c) ? std::pair{0, -1} : std::pair{-1, 0};
}

bool EdicionPesada::TeclaPermitida(CampoEd c, QChar tecla, const QString& texto) {
    // This test has to precede the one for control characters, which would let both line ends
    // through in the plate and reference boxes.
    if (tecla == QLatin1Char('\r') || tecla == QLatin1Char('\n'))
        return !(c == CampoEd::txMat || c == CampoEd::txRem || TipoDeCaja(c) > 0);
    // Control characters such as backspace are editing keys, not text, and pass in any box.
    if (tecla.unicode() < 0x20 || tecla.unicode() == 0x7F) return true;
    // The decimal separator is accepted just when prices are configured with decimals.
    const bool separador = General().DecimalesPrecio > 0 && tecla == trebuc::Vb::separadorDecimal();
    switch (c) {
    case CampoEd::txNum:
    case CampoEd::txPt:
    case CampoEd::txEnt:
    case CampoEd::txSal:
    case CampoEd::txMer:
        return EsDigito(tecla);
    case CampoEd::txPre:
    case CampoEd::txImp:
        return EsDigito(tecla) || separador;
    case CampoEd::txDes:
        if (tecla == QLatin1Char(' ')) return true;
        if (tecla == QLatin1Char('%')) return !texto.contains(QLatin1Char('%'));
        return EsDigito(tecla) || separador;
    default:
        return true;
    }
}

// All or nothing: each character is tested as if typed after the previous ones. Pasting \"%%\"
// into an empty discount box fails at the second sign, because hasta already contains the first.
bool EdicionPesada::PegadoPermitido(CampoEd c, const QString& pegado, const QString& texto) {
    QString hasta = texto;
    for (QChar ch : pegado) {
        if (!TeclaPermitida(c, ch, hasta)) return false;
        hasta.append(ch);
    }
    return true;
}

bool EdicionPesada::condicionRespuesta() const {
    // a transit has no weighing number yet: its platform is enough
    if (m_modoTransito) return TextoNumerico(Texto(CampoEd::txPt));
    return TextoNumerico(Texto(CampoEd::txNum)) && TextoNumerico(Texto(CampoEd::txPt));
}

// True means that the answer is settled in m_resultado; on false it keeps its previous value.
bool EdicionPesada::Pulsar(CampoEd boton) {
    // Checked here and not left to the window, because Tecla comes this way without a click on the
    // button.
    const auto activo = [this](CampoEd b) { return Visible(b) && Habilitado(b); };
    switch (boton) {
    case CampoEd::Cancelo:
        m_resultado = RespuestaEdicion::Cancelar;
        return true;
    case CampoEd::Actualizo:
    case CampoEd::DoySalida:
    case CampoEd::Imprimo:
        if (!activo(boton) || !condicionRespuesta()) return false;
        m_resultado = boton == CampoEd::Actualizo   ? RespuestaEdicion::Guardar
                      : boton == CampoEd::DoySalida ? RespuestaEdicion::DarSalida
                                                    : RespuestaEdicion::Imprimir;
        return true;
    case CampoEd::Eliminar: {
        if (!activo(boton)) return false;
        QString texto = Literal::ObtenerTexto(39);
        // The message is worded for a number of weighings; this form deletes one.
        texto.replace(QLatin1Char('#'), QStringLiteral("1"));
        const QString titulo = Literal::ObtenerTexto(0, GrupoTextos(QStringLiteral("UnaPesada")));
        // only OK deletes; a message closed without a button is no consent
        if (MensajeModal(texto,
                         Variant(int32_t(BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion)),
                         Variant(titulo)) != RespuestaMensaje::Aceptar)
            return false;
        m_resultado = RespuestaEdicion::Borrar;
        return true;
    }
    default:
        return false;
    }
}

// The keys go through Pulsar and so meet the same conditions as the buttons. False covers both an
// unknown key and a refused action; deleting has no key here.
bool EdicionPesada::Tecla(int codigoTecla) {
    switch (codigoTecla) {
    case 27:
        return Pulsar(CampoEd::Cancelo);
    case 113:
        return Pulsar(CampoEd::Actualizo);
    case 115:
        return Pulsar(CampoEd::DoySalida);
    case 117:
        return Pulsar(CampoEd::Imprimo);
    default:
        return false;
    }
}
