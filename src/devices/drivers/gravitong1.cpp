/*
 * Runs a question and answer cycle in which m_paso names the command awaiting its reply.
 * Respuesta2 moves the step on and sends the next command before it reports the reply just
 * received, so the status text is kept in m_estadoTexto until the weight reply arrives to be
 * joined with it.
 */
#include "devices/drivers/gravitong1.h"

#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/protocolo.h"

using trebuc::Variant;

namespace {
constexpr int16_t kPrompt = 62; // ">"
} // namespace

QStringList GravitonG1::ComandosPerfil(const QString& perfil) {
    if (perfil.isEmpty()) return {QString(), QStringLiteral("LEDS\r"), QStringLiteral("NETO\r")};
    const QStringList partes = perfil.split(QLatin1Char('|'));
    QStringList comandos;
    // Parts beyond the third are ignored and absent ones become empty: "A|B" gives "A", "B" and an
    // empty weight command.
    for (int i = 0; i < 3; ++i) comandos << (i < partes.size() ? Protocolo::DecodificarEscapes(partes.at(i)) : QString());
    return comandos;
}

bool GravitonG1::LeerPeso(const QString& rx, float& peso) {
    if (!rx.endsWith(QLatin1String("\r:>"))) return false;
    const QString texto = rx.left(rx.size() - 3);
    if (!Tramas::EsNumerico(texto)) return false; // not a decimal weight: not a weight reply
    peso = static_cast<float>(Tramas::ValorNumerico(texto));
    return true;
}

void GravitonG1::LeerEstado(const QString& estado, bool& e, bool& n, bool& z) {
    // An empty status reads as 0, so no flag is set. 0xA0 gives stable and zero, not negative.
    const int s = estado.isEmpty() ? 0 : Tramas::Codigo(estado.at(0));
    e = (s & 0x80) != 0;
    n = (s & 0x40) != 0;
    z = (s & 0x20) != 0;
}

void GravitonG1::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    activar(nb);
    const QStringList comandos = ComandosPerfil(m_cfg.CaracteresProtocolo);
    for (int i = 0; i < 3; ++i) m_comandos[i] = comandos.at(i);
    m_paso = SinPaso;
    m_tiempos = 0;
    m_restos = false;
}

void GravitonG1::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    m_paso = primerPaso();
    preguntar();
    m_tiempos = 1;
}

void GravitonG1::preguntar() {
    switch (m_paso) {
    case Apertura:
        linea()->Pregunta2(m_comandos[0], m_cfg.TimeOut, 0, Variant(kPrompt), this);
        break;
    case Estado:
        linea()->Pregunta2(m_comandos[1], m_cfg.TimeOut, 1, Variant(), this);
        break;
    case Peso:
        linea()->Pregunta2(m_comandos[2], m_cfg.TimeOut, 0, Variant(kPrompt), this);
        break;
    default:
        break;
    }
}

void GravitonG1::Respuesta1(const QString&, int16_t) {
    if (linea()) linea()->CerrarProtocolo(this);
}

void GravitonG1::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    // Saved now because m_paso already names the next command by the time the reply is read below.
    const Paso respondido = m_paso;
    const bool alPrompt = respondido == Apertura || respondido == Peso;
    bool restos = false;
    // Status replies do not end at the prompt, so they neither set nor clear m_restos.
    if (alPrompt) {
        if (res != CodigoResultado::Correcto)
            m_restos = true;
        else
            restos = std::exchange(m_restos, false);
    }

    switch (m_estado) {
    case Parado:
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        // The count starts at 1: time-outs at 1, 2 and 3 repeat the same command without a report,
        // and the one at 4 falls through, is reported and sets the count back to 1.
        if (res == CodigoResultado::SinRespuesta && m_tiempos < 4) {
            // three silent repetitions follow a first time-out; the fourth is reported
            Utilidades::SumaUno(m_tiempos);
            preguntar();
            return;
        }
        m_tiempos = 1;
        if (res != CodigoResultado::Correcto) {
            // After a failure the cycle restarts with the opening command if the profile has one.
            m_paso = primerPaso();
        } else if (respondido == Apertura) {
            m_paso = Estado;
        } else if (respondido == Estado) {
            m_estadoTexto = rx;
            m_paso = Peso;
        } else {
            m_paso = Estado;
        }
        preguntar();
        break;
    // The reply that completes a stop is still reported below, unless the driver retires.
    case Parando:
        terminarParada();
        break;
    }
    if (retirarseSiTerminado()) return;
    if (res != CodigoResultado::Correcto) {
        informarError(res);
        return;
    }
    if (respondido != Peso || restos) return; // only weight replies are reported
    LecturaPeso l;
    if (!LeerPeso(rx, l.Peso)) return; // dropped: the next cycle brings another
    LeerEstado(m_estadoTexto, l.Estable, l.Negativo, l.Cero);
    informarLectura(l);
}
