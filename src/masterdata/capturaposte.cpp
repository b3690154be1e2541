/*
 * Lists the indicators that can serve as a post and captures from one of them. PostesDisponibles
 * builds the entries, IndicadorDeEntrada turns a chosen one back into its indicator, and
 * IniciarCaptura takes the driver and starts the timer. The timer only emits tic; the listener
 * calls LeerPoste for the values. TerminarCaptura undoes the start, and the destructor calls it if
 * a capture is still running.
 */
#include "masterdata/capturaposte.h"

#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/utilidades.h"
#include "devices/reservadispositivos.h"
#include "devices/terminalenindicador.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/formatos.h"
#include "startup/general.h"

using trebuc::Variant;

namespace {

// A number as the entry writes it: one leading blank where a sign would go.
QString numero(int n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

bool CapturaPoste::EsPoste(int16_t modelo) {
    return modelo == 5 || modelo == 8 || modelo == 17;
}

// Platforms are searched in order and the first match wins. The result is one-based, which leaves
// 0 free for "none".
int16_t CapturaPoste::PlataformaDeIndicador(int16_t n) {
    const std::vector<CfgPlataforma>& tabla = CfgPlataformas();
    for (int16_t p = 0; p <= UltimaPlataforma() && static_cast<size_t>(p) < tabla.size(); ++p) {
        const ListaIndicadores& l = tabla[static_cast<size_t>(p)].SumaPesos;
        if (l.esLista() && l.numeros.contains(n)) return static_cast<int16_t>(p + 1);
    }
    return 0;
}

// Indicator and channel are stored from 0 and shown from 1; the address is shown as stored. n must
// be a valid index of the table.
QString CapturaPoste::TextoEntrada(int16_t n) {
    const CfgIndicador& c = CfgIndicadores()[static_cast<size_t>(n)];
    QString t = Literal::ObtenerTexto(196) + numero(n + 1) + QStringLiteral(", ") +
                Literal::ObtenerTexto(197) + numero(c.Canal + 1) + QStringLiteral(", RS485:") +
                numero(c.Direccion) + QStringLiteral(", (");
    const int16_t p = PlataformaDeIndicador(n);
    t += p > 0 ? Literal::ObtenerTexto(199) + numero(p) : Literal::ObtenerTexto(198);
    return t + QLatin1Char(')');
}

QList<CapturaPoste::Poste> CapturaPoste::PostesDisponibles() {
    QList<Poste> l;
    const std::vector<CfgIndicador>& tabla = CfgIndicadores();
    for (int16_t n = 0; n <= UltimoIndicador() && static_cast<size_t>(n) < tabla.size(); ++n)
        if (EsPoste(tabla[static_cast<size_t>(n)].Modelo)) l.append({n, TextoEntrada(n)});
    return l;
}

int16_t CapturaPoste::IndicadorDeEntrada(const QString& entrada) {
    const QString prefijo = Literal::ObtenerTexto(196);
    if (prefijo.isEmpty() || !entrada.startsWith(prefijo)) return -1;
    // Undoes the numbering of TextoEntrada: after the prefix, " 3, ..." gives 2. At most four
    // digits are read, which keeps the result within int16_t, and the test against '9' leaves out
    // digits of other scripts.
    const QString resto = entrada.mid(prefijo.size()).trimmed();
    qsizetype k = 0;
    while (k < resto.size() && k < 4 && resto.at(k).isDigit() && resto.at(k).unicode() <= '9')
        ++k;
    if (k == 0) return -1;
    return static_cast<int16_t>(resto.left(k).toInt() - 1);
}

CapturaPoste::Lectura CapturaPoste::Leer(const Variant& tarjeta, const Variant& peso) {
    Lectura l;
    if (!tarjeta.isNull()) {
        // a post that reads no card empties the code: what stands there is no card of its
        l.codigo = Utilidades::TextoDe(tarjeta);
        l.sinLectura = false;
    }
    // The tare does not depend on the card: a Null card with enough weight still gives one.
    if (!peso.isNull() && Utilidades::NumeroDe(peso) >= General().PesoMinimo) l.tara = FormatoPeso(peso);
    return l;
}

CapturaPoste::CapturaPoste(trebuc::Clock* clock, QObject* parent)
    : QObject(parent), m_tim(new Temporizador(clock, this)) {
    m_tim->setIntervalo(kIntervaloMs);
    connect(m_tim, &Temporizador::tic, this, &CapturaPoste::tic);
}

CapturaPoste::~CapturaPoste() {
    // a use of the driver is never kept past its holder
    if (m_capturando) TerminarCaptura();
}

bool CapturaPoste::TimActivo() const {
    return m_tim->Activo();
}

bool CapturaPoste::IniciarCaptura(ReservaDispositivos* reserva, int16_t n) {
    if (m_capturando || !reserva) return false;
    // The driver is obtained before any member changes, so a refusal leaves the object idle.
    std::shared_ptr<ControladorIndicador> d = reserva->ObtenerIndicador(n);
    if (!d) return false;
    // The pool is not owned and must outlive the capture, since TerminarCaptura calls it.
    m_reserva = reserva;
    m_indicador = n;
    m_poste = std::move(d);
    m_poste->FreeRun(true);
    m_capturando = true;
    m_tim->setActivo(true);
    return true;
}

void CapturaPoste::TerminarCaptura() {
    if (!m_capturando) return;
    // The card is forgotten while the driver is still held; the pointer is then dropped before the
    // pool is told. A second call does nothing.
    if (auto* t = dynamic_cast<TerminalEnIndicador*>(m_poste.get())) t->ResetTarjeta();
    m_poste.reset();
    m_reserva->LiberarIndicador(m_indicador);
    m_reserva = nullptr;
    m_capturando = false;
    m_tim->setActivo(false);
}

CapturaPoste::Lectura CapturaPoste::LeerPoste() const {
    // Without a capture, or with a driver that is no TerminalEnIndicador, the cast gives null and
    // the answer is "no reading".
    const auto* t = dynamic_cast<const TerminalEnIndicador*>(m_poste.get());
    if (!t) return Lectura{};
    return Leer(t->Tarjeta(), t->Peso());
}
