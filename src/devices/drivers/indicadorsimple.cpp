/*
 * Runs the question-and-answer cycle of an indicator and turns its replies into reports for the
 * owner. WhoAmI takes the record, the line and the model's question; FreeRun sends the first
 * question, and while running Respuesta2 sends the next one before Informar checks the reply
 * through the model's Leer. m_estado and m_terminado steer the cycle. The calls go WhoAmI, then
 * ElAmo, since activation clears the owner, then FreeRun.
 */
#include "devices/drivers/indicadorsimple.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbformat.h"
#include "devices/codigoresultado.h"
#include "devices/reservadispositivos.h"
#include "devices/trafficmonitor.h"
#include "startup/configdispositivos.h"

namespace {

bool esBlanco(char c) {
    // A carriage return is not a blank here, so it ends the number in ValorNumerico.
    return c == ' ' || c == '\t' || c == '\n';
}

bool esDigito(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

IndicadorSimple::IndicadorSimple(ReservaDispositivos& reserva) : m_reserva(reserva) {}

IndicadorSimple::~IndicadorSimple() {
    if (!m_linea) return;
    // a question still queued must not be served for an owner that is gone
    m_linea->SuprimirPendientes(this);
    m_reserva.LiberarCanal(m_canal);
}

void IndicadorSimple::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        m_terminado = true;
        // An answer is still due, so the driver waits for it in Parando; Zombi() turns true only
        // once Respuesta2 brings the state to Reposo.
        if (m_estado == EnMarcha) m_estado = Parando;
        return;
    }
    if (m_terminado) return; // a finished driver is never activated again
    const std::vector<CfgIndicador>& tabla = CfgIndicadores();
    m_cfg =
        nb >= 0 && static_cast<size_t>(nb) < tabla.size() ? tabla[static_cast<size_t>(nb)] : CfgIndicador{};
    m_amo.set(nullptr);
    m_nb = nb;
    if (m_linea) {
        m_linea->SuprimirPendientes(this);
        // m_canal still names the channel taken before, although m_cfg already holds the new
        // record.
        m_reserva.LiberarCanal(m_canal);
        m_linea = nullptr;
        m_estado = Reposo;
    }
    m_canal = m_cfg.Canal;
    m_linea = m_reserva.ObtenerCanal(m_canal);
    // Built after the record is in place, because a model may read Configuracion() for it, as ie21
    // does with the address.
    m_peticion = Peticion();
    Activado();
}

void IndicadorSimple::FreeRun(bool start) {
    if (start) {
        // without a line there is nothing to ask; a finished driver never starts again
        if (m_estado != Reposo || !m_linea || m_terminado) return;
        m_estado = EnMarcha;
        Preguntar(m_peticion);
    } else if (m_estado == EnMarcha) {
        // The answer still due completes the stop; FreeRun(true) does nothing until then.
        m_estado = Parando;
    }
}

void IndicadorSimple::Respuesta2(const QString& rx, int16_t res) {
    // An answer that arrives after the stop, or after WhoAmI has changed the line, is dropped.
    if (m_estado == Reposo || !m_linea) return;
    m_linea->CerrarProtocolo(this);
    if (m_estado == EnMarcha)
        Preguntar(m_peticion);
    else
        m_estado = Reposo;
    if (m_terminado) {
        // Clears what the driver may still have queued; Reposo together with m_terminado then
        // makes Zombi() true, and the late reply is not reported.
        m_linea->SuprimirPendientes(this);
        m_estado = Reposo;
        return;
    }
    Informar(rx, res);
}

int16_t IndicadorSimple::ResultOpn() const {
    return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
}

void IndicadorSimple::Informar(const QString& rx, int16_t res) {
    TrafficMonitor& monitor = TrafficMonitor::current();
    if (res != CodigoResultado::Correcto) {
        if (EscribeMonitor()) monitor.DisplayCrLf(QStringLiteral("(error)"));
        InformarError(res);
        return;
    }
    if (EscribeMonitor()) monitor.Display(QStringLiteral("cabecera:"));
    const std::optional<Lectura> lectura = Leer(Bytes(rx));
    if (!lectura) {
        if (EscribeMonitor()) monitor.DisplayCrLf(QStringLiteral("MAL"));
        // A model that keeps the default code 0 lets a bad frame pass in silence.
        if (const int16_t codigo = CodigoTramaIncorrecta()) InformarError(codigo);
        return;
    }
    if (EscribeMonitor()) monitor.DisplayCrLf(QStringLiteral("OK"));
    InformarError(CodigoResultado::Correcto);
    InformarLectura(*lectura);
    Informada(*lectura);
}

void IndicadorSimple::InformarError(int16_t res) {
    if (AmoIndicador* amo = m_amo.get()) amo->RefresError(m_nb, res);
}

void IndicadorSimple::InformarLectura(const Lectura& l) {
    // the owner may have let the driver go while it took the error report
    if (m_terminado) return;
    if (AmoIndicador* amo = m_amo.get()) amo->RefresVisor(l.Estable, l.Negativo, l.Cero, l.Peso, m_nb);
}

void IndicadorSimple::Preguntar(const PeticionSondeo& p) {
    Preguntar(p.texto, p.longitud, p.fin);
}

void IndicadorSimple::Preguntar(const QByteArray& texto, int16_t longitud, const trebuc::Variant& fin) {
    if (!m_linea) return;
    // the polling question is the same bytes every time: they are made a text once
    if (!m_hayPregunta || texto != m_bytesPregunta) {
        m_hayPregunta = true;
        m_bytesPregunta = texto;
        m_textoPregunta = Texto(texto);
    }
    m_linea->Pregunta2(m_textoPregunta, m_cfg.TimeOut, longitud, fin, this);
}

// ---- frame helpers -------------------------------------------------------------------------

bool IndicadorSimple::EsNumerico(QByteArrayView texto) {
    // Only outer spaces are dropped: " -12.5 " passes, "1 2" fails, and "+." fails for want of a
    // digit.
    qsizetype i = 0, fin = texto.size();
    while (i < fin && texto[i] == ' ')
        ++i;
    while (fin > i && texto[fin - 1] == ' ')
        --fin;
    if (i < fin && (texto[i] == '+' || texto[i] == '-')) ++i;
    // The comma counts as a separator only where the regional setting uses it; the point is
    // accepted under any setting.
    const QChar regional = trebuc::Vb::separadorDecimal();
    bool digito = false, separador = false;
    for (; i < fin; ++i) {
        const char c = texto[i];
        if (esDigito(c)) {
            digito = true;
        } else if ((c == '.' || (c == ',' && regional == QLatin1Char(','))) && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    return digito;
}

double IndicadorSimple::ValorNumerico(QByteArrayView texto) {
    // Traced on " -1 2.5kg": the blanks are skipped, 1 and 2 build 12, the 5 adds 0.5 and the k
    // ends the reading, giving -12.5. A comma also ends it, so "12,5" gives 12.
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && esBlanco(texto[i]))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    double valor = 0, escala = 1;
    bool decimales = false;
    for (; i < n; ++i) {
        const char c = texto[i];
        if (esBlanco(c)) continue;
        if (esDigito(c)) {
            if (decimales) {
                escala /= 10;
                valor += (c - '0') * escala;
            } else {
                valor = valor * 10 + (c - '0');
            }
        } else if (c == '.' && !decimales) {
            decimales = true;
        } else {
            break;
        }
    }
    return negativo ? -valor : valor;
}

bool IndicadorSimple::EsNumeroConComa(QByteArrayView texto) {
    // Inner spaces go too, unlike in EsNumerico: "1 234,5" becomes "1234.5" and passes, while
    // "1.234,5" becomes "1.234.5" and fails on its second point.
    QByteArray limpio;
    for (char c : texto)
        if (c != ' ') limpio += c == ',' ? '.' : c;
    // read with the point alone, whatever the regional settings
    qsizetype i = 0;
    if (i < limpio.size() && (limpio[i] == '+' || limpio[i] == '-')) ++i;
    bool digito = false, punto = false;
    for (; i < limpio.size(); ++i) {
        if (esDigito(limpio[i]))
            digito = true;
        else if (limpio[i] == '.' && !punto)
            punto = true;
        else
            return false;
    }
    return digito;
}

QByteArray IndicadorSimple::Recortar(QByteArrayView texto) {
    // A text of spaces alone leaves i equal to fin, so the slice is empty and stays in range.
    qsizetype i = 0, fin = texto.size();
    while (i < fin && texto[i] == ' ')
        ++i;
    while (fin > i && texto[fin - 1] == ' ')
        --fin;
    return texto.sliced(i, fin - i).toByteArray();
}

QByteArray IndicadorSimple::Bytes(const QString& texto) {
    return trebuc::Cp1252::encode(texto);
}

QString IndicadorSimple::Texto(const QByteArray& bytes) {
    return trebuc::Cp1252::decode(bytes);
}
