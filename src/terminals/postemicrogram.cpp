#include "terminals/postemicrogram.h"

#include "devices/codigoresultado.h"

#include <utility>

using trebuc::Variant;

namespace {
constexpr int16_t kETX = 3;
} // namespace

PosteMicrogram::PosteMicrogram(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : IndicadorEnLinea(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_sinLinea(m_clock) {}

void PosteMicrogram::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    activar(nb);
    m_duenoRenglon.set(nullptr);
    m_duenoConfirmacion.set(nullptr);
    m_duenoEnCurso.set(nullptr);
    m_maniobra.Guardar(nullptr);
    m_sondeo = TramaPoste::ComponerTrama(m_cfg.Direccion, QChar(u'0'));
    m_enCurso = 0;
    m_pendiente.fill(false);
    m_lecturaValida = false;
}

Variant PosteMicrogram::Peso() const {
    return m_lecturaValida ? Variant(m_peso) : Variant::null();
}

Variant PosteMicrogram::Tarjeta() const {
    // a post that stopped answering holds no card: Null, not a card taken out
    return m_lecturaValida ? Variant(m_tarjeta) : Variant::null();
}

bool PosteMicrogram::Pendiente(char16_t letra) const {
    const int i = letra - u'0';
    return i >= 0 && i < int(m_pendiente.size()) && m_pendiente[size_t(i)];
}

// ---- commands ------------------------------------------------------------------------------

void PosteMicrogram::ImprimLin(int16_t, const QString& s, ControladorImpresora* amo) {
    m_duenoRenglon.set(amo);
    m_renglon = s;
    pedir(OrdenRenglon);
}

void PosteMicrogram::ConfirmarImpresion(ControladorImpresora* amo) {
    // the station's own check (no owner) does not take the place of a printer waiting for it
    if (amo || !m_duenoConfirmacion.get()) m_duenoConfirmacion.set(amo);
    pedir(OrdenConfirmacion);
}

void PosteMicrogram::pedirDisplay(const QString& linea1, const QString& linea2) {
    m_display1 = linea1;
    m_display2 = linea2;
    pedir(OrdenDisplay);
}

void PosteMicrogram::MostrarLineas(const QString& linea1, const QString& linea2) {
    const auto ajustada = [](const QString& s) {
        return s.left(TramaPoste::kLargoLinea).leftJustified(TramaPoste::kLargoLinea, u' ');
    };
    const QString a = ajustada(linea1);
    const QString b = ajustada(linea2);
    if (a == m_mostrada1 && b == m_mostrada2) return;
    m_mostrada1 = a;
    m_mostrada2 = b;
    pedirDisplay(a, b);
}

void PosteMicrogram::pedirReset() {
    pedir(OrdenReset);
}

void PosteMicrogram::pedirSalidas(int16_t msk, ClienteCanal* amo) {
    m_maniobra.Guardar(amo);
    m_salidas = msk;
    pedir(OrdenSalidas);
}

void PosteMicrogram::pedirDosis(double peso, int16_t tolva) {
    m_dosis = peso;
    m_tolva = tolva;
    pedir(OrdenDosis);
}

void PosteMicrogram::pedirTeclado(bool habilitar) {
    m_teclado = habilitar;
    m_tecladoPedido = true;
    pedir(OrdenTeclado);
}

void PosteMicrogram::pedir(char16_t letra) {
    if (m_enCurso == 0)
        enviar(letra);
    else
        m_pendiente[size_t(letra - u'0')] = true;
}

QString PosteMicrogram::datosDe(char16_t letra) const {
    switch (letra) {
    case OrdenDisplay:
        return TramaPoste::DatosDisplay(m_display1, m_display2);
    case OrdenRenglon:
        return m_renglon;
    case OrdenDosis:
        return TramaPoste::DatosDosis(m_dosis, m_tolva);
    case OrdenTeclado:
        return m_teclado ? QStringLiteral("1") : QStringLiteral("0");
    case OrdenSalidas:
        return TramaPoste::DatosSalidas(m_salidas);
    default:
        return QString();
    }
}

void PosteMicrogram::enviar(char16_t letra) {
    m_pendiente[size_t(letra - u'0')] = false;
    m_reintentos = 0;
    m_ultimaTrama = TramaPoste::ComponerTrama(m_cfg.Direccion, QChar(letra), datosDe(letra));
    m_enCurso = letra;
    if (letra == OrdenRenglon)
        m_duenoEnCurso.set(m_duenoRenglon.tomar());
    else if (letra == OrdenConfirmacion)
        m_duenoEnCurso.set(m_duenoConfirmacion.tomar());
    else
        m_duenoEnCurso.set(nullptr);
    if (!linea()) {
        // no line to ask on: the command ends as the line would end it, never inside the request
        m_sinLinea.start(0,
                         [this] { terminarOrden(m_enCurso, CodigoResultado::CanalNoDisponible, QString()); });
        return;
    }
    linea()->Pregunta1(m_ultimaTrama, m_cfg.TmOut_2, 0, Variant(kETX), this);
}

int16_t PosteMicrogram::comprobarRespuesta(const QString& rx, int16_t res) {
    int16_t codigo = res;
    if (res == CodigoResultado::Correcto) {
        if (TramaPoste::RespuestaValida(QChar(m_enCurso), rx) >= 0) {
            m_reintentos = 0;
            return CodigoResultado::Correcto;
        }
        codigo = CodigoResultado::RespuestaInvalida;
    }
    if (++m_reintentos >= kEnvios) return codigo;
    linea()->CerrarProtocolo(this);
    linea()->Pregunta1(m_ultimaTrama, m_cfg.TmOut_2, 0, Variant(kETX), this);
    return -1;
}

void PosteMicrogram::Respuesta1(const QString& rx, int16_t res) {
    if (m_enCurso != 0 && linea()) {
        const int16_t resultado = comprobarRespuesta(rx, res);
        if (resultado < 0) return;
        terminarOrden(m_enCurso, resultado, rx);
        return;
    }
    servirPendiente();
}

void PosteMicrogram::terminarOrden(char16_t letra, int16_t resultado, const QString& rx) {
    // the flag was cleared when the command went: one set since is a newer request of the same
    // kind (the keypad switched off while it was being switched on) and is still to be sent
    m_enCurso = 0;
    if (linea()) linea()->CerrarProtocolo(this);
    // the line is free before the owner hears: it may ask for the next command at once
    switch (letra) {
    case OrdenRenglon:
        if (ControladorImpresora* amo = m_duenoEnCurso.tomar()) amo->Respuesta1(QString(), resultado);
        break;
    case OrdenConfirmacion:
        if (resultado == CodigoResultado::Correcto) {
            // the character after the letter of the answer found, wherever that answer begins
            m_impresionFallida = TramaPoste::ResultadoImpresion(rx) != u'0';
            if (m_impresionFallida) resultado = CodigoResultado::ImpresionFallida;
        }
        if (ControladorImpresora* amo = m_duenoEnCurso.tomar()) amo->ImpresionConfirmada(resultado);
        break;
    case OrdenSalidas:
        m_maniobra.Responder(resultado);
        break;
    case OrdenDisplay:
        // lines the post did not take go again at the next request, even the same ones
        if (resultado != CodigoResultado::Correcto && !Pendiente(OrdenDisplay)) {
            m_mostrada1.clear();
            m_mostrada2.clear();
        }
        break;
    default:
        break;
    }
    servirPendiente();
}

// The line has just dropped every question of a finished driver: the command it held and those
// waiting will never be answered, so their owners hear it now and the driver may be reaped.
void PosteMicrogram::abandonarOrdenes() {
    const char16_t enCurso = std::exchange(m_enCurso, char16_t(0));
    std::array<bool, 10> pendientes = std::exchange(m_pendiente, {});
    if (enCurso) pendientes[size_t(enCurso - u'0')] = true;
    m_sinLinea.stop();
    const int16_t res = CodigoResultado::NoTransmitido;
    if (pendientes[size_t(OrdenSalidas - u'0')]) m_maniobra.Responder(res);
    // each printer hears once, as what it waits for: an answer may start its next ticket
    struct Aviso {
        ControladorImpresora* amo;
        bool renglon;
    };
    std::array<Aviso, 3> avisos{Aviso{m_duenoEnCurso.tomar(), enCurso == OrdenRenglon},
                                Aviso{pendientes[size_t(OrdenRenglon - u'0')] ? m_duenoRenglon.tomar() : nullptr, true},
                                Aviso{pendientes[size_t(OrdenConfirmacion - u'0')] ? m_duenoConfirmacion.tomar()
                                                                                   : nullptr,
                                      false}};
    for (size_t i = 0; i < avisos.size(); ++i) {
        ControladorImpresora* amo = avisos[i].amo;
        bool repetido = false;
        for (size_t j = 0; j < i; ++j)
            repetido = repetido || avisos[j].amo == amo;
        if (!amo || repetido) continue;
        if (avisos[i].renglon)
            amo->Respuesta1(QString(), res);
        else
            amo->ImpresionConfirmada(res);
    }
}

void PosteMicrogram::servirPendiente() {
    if (m_enCurso != 0) return;
    for (const QChar letra : ordenPendientes()) {
        if (Pendiente(letra.unicode())) {
            enviar(letra.unicode());
            return;
        }
    }
}

// ---- polling -------------------------------------------------------------------------------

void PosteMicrogram::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (m_estado == Parando) {
        m_estado = Sondeando; // the question already queued goes on
        return;
    }
    if (!puedeArrancar()) return;
    linea()->CerrarProtocolo(this);
    preguntarSondeo();
    m_estado = Sondeando;
}

void PosteMicrogram::preguntarSondeo() {
    const Sondeo s = siguienteSondeo();
    linea()->Pregunta2(s.trama, s.espera, 0, Variant(kETX), this);
}

void PosteMicrogram::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        preguntarSondeo();
        break;
    case Parando:
        terminarParada();
        break;
    }
    if (retirarseSiTerminado()) {
        abandonarOrdenes();
        return;
    }
    if (res != CodigoResultado::Correcto) {
        lecturaFallida(res);
        return;
    }
    const std::optional<TramaPoste::Registro> registro = TramaPoste::LeerRegistro(rx, admiteRegistroLargo());
    const std::optional<LecturaPeso> lectura =
        registro ? TramaPoste::LeerPeso(registro->bloquePeso) : std::optional<LecturaPeso>();
    if (!lectura) {
        // a post sending garbage must not leave its last weight standing as current
        lecturaFallida(CodigoResultado::RespuestaInvalida);
        return;
    }
    if (std::exchange(m_sinRespuesta, false)) {
        // it may have been switched off or restarted: its display and keypad are sent again
        m_mostrada1.clear();
        m_mostrada2.clear();
        if (m_tecladoPedido) pedir(OrdenTeclado);
    }
    informarLectura(*lectura);
    leerCampo(TramaPoste::LeerDatosPoste(registro->campo));
    m_peso = lectura->Negativo ? 0.0f : lectura->Peso;
    m_estable = lectura->Estable;
    m_lecturaValida = true;
    if (m_amo && m_lecturaValida) LogicaPuesto();
}

void PosteMicrogram::lecturaFallida(int16_t res) {
    m_sinRespuesta = true;
    informarError(res);
    borrarCampo();
    m_lecturaValida = false;
}
