/*
 * Builds the array of ticket values for an entry or exit ticket and hands it to the platform's
 * printer. camposComunes feeds the elements both tickets share through a callback, which decides
 * by status byte whether the value goes in; the exit ticket then adds its own. entregar completes
 * the array with master data, picks the platform and prints. The codes must be in the array before
 * CompletarDatosTicket runs, since it looks up whatever codes it finds there.
 */
#include "operation/ticketoperacion.h"

#include "compat/dao/dao.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/buffpes.h"
#include "operation/nucleooperativa.h"
#include "operation/registroentrada.h"
#include "startup/matriculas.h"

#include <array>
#include <optional>
#include <type_traits>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// The reference whose code stands in element codigo, and where its master data go (-1: not
// on the ticket).
struct Destinos {
    int codigo;
    int16_t tipo;
    int direcciones; // first of four address lines
    int nif;
    int descripcion;
};

// Each auxiliary reference n (1 to 6) owns seven elements: code, name, four address lines and tax
// number. auxiliar(1, 0) is 43 and auxiliar(6, 6) is 43 + 35 + 6 = 84, just below element 85, the
// trailer plate.
constexpr int auxiliar(int n, int posicion) {
    return 43 + 7 * (n - 1) + posicion;
}

// Element 10, the product, has a description in 93 but no address or tax number; the others are
// the reverse.
constexpr std::array<Destinos, 10> kDestinos{{
    {6, 1, 28, 32, -1},
    {8, 2, 33, 37, -1},
    {10, 3, -1, -1, 93},
    {12, 4, 38, 42, -1},
    {auxiliar(1, 0), 5, auxiliar(1, 2), auxiliar(1, 6), -1},
    {auxiliar(2, 0), 6, auxiliar(2, 2), auxiliar(2, 6), -1},
    {auxiliar(3, 0), 7, auxiliar(3, 2), auxiliar(3, 6), -1},
    {auxiliar(4, 0), 8, auxiliar(4, 2), auxiliar(4, 6), -1},
    {auxiliar(5, 0), 9, auxiliar(5, 2), auxiliar(5, 6), -1},
    {auxiliar(6, 0), 10, auxiliar(6, 2), auxiliar(6, 6), -1},
}};

// The normalised plate; "" for an empty or refused one, which still prints (blank).
Variant placa(const Variant& matricula) {
    QString normalizada, compacta;
    AnalizarMatricula(matricula, normalizada, compacta);
    return Variant(normalizada);
}

// A master datum as text, "" when Null or not there.
Variant dato(const KeyedCollection& datos, const QString& clave) {
    return Variant(datos.Exists(clave) ? Utilidades::TextoDe(datos.Item(clave)) : QString());
}

// The elements both tickets carry, each with the status byte that lets it through. On the
// entry the statuses are the buffer's own (they take the printed mark); on the exit a copy.
template <class B, class F>
void camposComunes(B& bff, F&& campo) {
    // Fields that share a status byte, such as a code and its name or the two plates, are governed
    // by the same bits.
    campo(0, bff.stnb, bff.NmBas);
    campo(1, bff.stnp, bff.NmPes);
    campo(2, bff.stfe, bff.Fecha);
    campo(3, bff.stma, placa(bff.Matri));
    campo(4, bff.sthe, bff.Hor_E);
    campo(5, bff.sths, bff.Hor_S);
    campo(6, bff.stcl, bff.cdCli);
    campo(7, bff.stcl, bff.NmCli);
    campo(8, bff.stpv, bff.CdPrv);
    campo(9, bff.stpv, bff.NmPrv);
    campo(10, bff.stpd, bff.CdPrd);
    campo(11, bff.stpd, bff.NmPrd);
    campo(12, bff.sttp, bff.CdTrp);
    campo(13, bff.sttp, bff.NmTrp);
    for (int16_t n = 1; n <= 6; ++n) {
        // stau gives a value that is changed here as a local, so the entry's mark has to be
        // written back with setStau. The exit passes a const buffer, for which that line is not
        // compiled.
        uint8_t estado = bff.stau(n);
        campo(auxiliar(n, 0), estado, bff.CdAux(n));
        campo(auxiliar(n, 1), estado, bff.NmAux(n));
        if constexpr (!std::is_const_v<B>) bff.setStau(n, estado);
    }
    campo(16, bff.stta, bff.Tara);
    campo(17, bff.stbr, bff.Bruto);
    campo(19, bff.stre, bff.Merma);
    campo(22, bff.stpe, bff.Pre_E);
    campo(25, bff.stid, bff.IDent);
    campo(85, bff.stma, placa(bff.Remol));
    campo(86, bff.stvh, bff.idVeh);
}

} // namespace

bool TicketOperacion::ImprimirTicketEntrada(BuffPes& bff, QString& error) {
    VariantList X(kCampos);
    // the marks go into the buffer's own status bytes, so the transit keeps them
    const auto campo = [&X](int c, uint8_t& estado, const Variant& valor) {
        CampoTicketEntrada(X[c], estado, valor);
    };
    camposComunes(bff, campo);
    return entregar(X, true, bff.entradatara, error);
}

bool TicketOperacion::ImprimirTicketSalida(const BuffPes& bff, QString& error) {
    VariantList X(kCampos);
    // estado is taken by value, so nothing done for the exit ticket can reach the buffer's status
    // bytes.
    const auto campo = [this, &X](int c, uint8_t estado, const Variant& valor) {
        ItemTicketSalida(X[c], estado, valor);
    };
    camposComunes(bff, campo);
    campo(18, bff.stn1, bff.Neto1);
    campo(20, bff.stn2, bff.Neto2);
    campo(24, bff.stie, bff.Imp_E);
    campo(26, bff.stpc, bff.Porct);
    campo(27, bff.stpa, bff.Parci);
    campo(87, bff.stdc, bff.Desct);
    campo(88, bff.stdc, bff.DesctPc);
    campo(89, bff.st2e, bff.Im2_E);
    campo(90, bff.st2e, bff.IVA);
    campo(91, bff.st2e, bff.IVAPc);
    campo(92, bff.st2e, bff.Total);
    return entregar(X, false, bff.entradatara, error);
}

void TicketOperacion::CompletarDatosTicket(VariantList& X) {
    std::array<std::optional<KeyedCollection>, kDestinos.size()> datos;
    // Tells a code that was never looked up from one that was looked up without result: the first
    // leaves its elements alone, the second sets them to Empty.
    std::array<bool, kDestinos.size()> buscado{};
    for (size_t i = 0; i < kDestinos.size(); ++i) {
        const Variant& codigo = X[kDestinos[i].codigo];
        // A code its status byte kept off the ticket is Empty here, so its address and tax number
        // stay off too.
        if (codigo.isEmpty()) continue;
        datos[i] = m_nucleo.Servicio.BuscaLosDatos(kDestinos[i].tipo, codigo);
        buscado[i] = true;
    }
    for (size_t i = 0; i < kDestinos.size(); ++i) {
        if (!buscado[i]) continue;
        const Destinos& d = kDestinos[i];
        const auto poner = [&](int c, const QString& clave) {
            if (c >= 0) X[c] = datos[i] ? dato(*datos[i], clave) : Variant();
        };
        // The test on direcciones is needed besides the one in poner: from -1, k = 1 would give
        // element 0 and k = 2 element 1, overwriting fields already filled.
        for (int k = 0; k < 4 && d.direcciones >= 0; ++k)
            poner(d.direcciones + k, QStringLiteral("Dir%1").arg(k + 1));
        poner(d.nif, QStringLiteral("Nif"));
        poner(d.descripcion, QStringLiteral("Auxiliar"));
    }
}

void TicketOperacion::ItemTicketSalida(Variant& destino, uint8_t estado, const Variant& valor) const {
    // A field with both bits set was on the entry ticket: a partial exit ticket gets Empty for it,
    // a total one the value. Without the exit bit it is Empty in either case.
    const bool pasa =
        (estado & EstadoTicketSalida) && (!(estado & EstadoImpresoEntrada) || m_nucleo.TicketTotal);
    destino = pasa ? valor : Variant();
}

bool TicketOperacion::entregar(VariantList& X, bool entrada, bool tara, QString& error) {
    // Cleared first, so a False with no text means that there was no platform or that the platform
    // itself answered False.
    error.clear();
    try {
        CompletarDatosTicket(X);
    } catch (const dao::DaoError& e) {
        // no half-built ticket reaches the printer
        error = TextoErrorBaseDatos(e.Number(), e.Description());
        return false;
    } catch (const trebuc::VbError& e) {
        error = QString::fromStdString(e.what());
        return false;
    }
    const int16_t tipo = m_nucleo.OperacionEnCurso;
    const bool reimpresion =
        tipo == TipoOperacion::ReimpresionSalida || tipo == TipoOperacion::ReimpresionEntrada;
    // A reprint goes to the platform kept for it, not to the one in operation. A negative index
    // gives no object, and nothing is printed.
    const int16_t p = reimpresion ? m_nucleo.PlataformaReimpresion : m_nucleo.PlataformaEnOperacion;
    PlataformaOperativa* plataforma = p >= 0 ? m_nucleo.Plataformas().ObjetoPlataforma(p) : nullptr;
    if (!plataforma) return false;
    // Chosen by how the truck was first weighed, for the exit ticket as well: 1 for a tare entry,
    // 2 otherwise.
    const int16_t tob = tara ? 1 : 2;
    return entrada ? plataforma->TicketEntrada(X, tob) : plataforma->TicketSalida(X, tob);
}
