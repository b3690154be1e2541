/*
 * Polls the indicator in a loop, decodes either reply format and sends deductions on request.
 * WhoAmI sets the protocol characters, FreeRun sends the first poll, and while polling Respuesta2
 * sends the next one before it reports the result of the last. m_cuenta numbers the polls in a run
 * of silence, so brief silences raise no error. Deductions go out through Pregunta1 and end in
 * Respuesta1, apart from the poll answers.
 */
#include "devices/drivers/wifolscm4.h"

#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"
#include "startup/procedimientos.h"

#include <cstdlib>
#include <cstring>

using trebuc::Variant;
using Tramas::Codigo;

namespace {

constexpr int kLargo1 = 17;
constexpr int kLargo2 = 35;
constexpr int16_t kCR = 13;
constexpr int16_t kACK = 6;

bool cualquieraDe(QChar c, const char* validos) {
    // strchr also finds the closing NUL, so a NUL character would pass without the first test; the
    // limit of 128 keeps the cast to char from turning another character into a valid one.
    return c.unicode() != 0 && c.unicode() < 128 && std::strchr(validos, char(c.unicode())) != nullptr;
}

// A weight field: its value, negated by the sign given apart; false when it is no number.
bool campoPeso(const QString& campo, QChar signo, float& peso) {
    const QString cifras = Tramas::SinBlancos(campo);
    if (!Tramas::EsNumerico(cifras)) return false;
    const double v = Tramas::ValorNumerico(cifras);
    peso = static_cast<float>(signo == QLatin1Char('-') ? -v : v);
    return true;
}

} // namespace

QChar WifolsCM4::Comprobacion(const QString& cuerpo) { return Tramas::Caracter(Tramas::Xor(cuerpo) ^ 0x01); }

WifolsCM4::Respuesta WifolsCM4::LeerRespuesta(const QString& rx, QChar inicio, QChar fin, LecturaPeso& lectura) {
    const qsizetype p = rx.indexOf(QChar(kCR)) + 1; // 1-based; 0 when there is none
    // Since p counts from 1, it is also the number of characters up to and including the CR, so
    // the 17 taken from p - 17 end exactly on it and whatever came before them is ignored.
    if (p < kLargo1) return Respuesta::Invalida;

    const QString v = rx.mid(p - kLargo1, kLargo1);
    if (v.at(0) == inicio && cualquieraDe(v.at(1), "01") && v.at(2) == QLatin1Char(' ') &&
        cualquieraDe(v.at(3), "01") && v.at(4) == QLatin1Char(' ') && cualquieraDe(v.at(5), "+-") &&
        v.at(13) == fin && v.at(15) == QChar(10) && v.at(16) == QChar(kCR)) {
        if (v.at(14) != Comprobacion(v.mid(1, 12))) return Respuesta::Invalida; // format 2 is not tried
        LecturaPeso l;
        if (campoPeso(v.mid(6, 7), v.at(5), l.Peso)) {
            l.Estable = v.at(1) == QLatin1Char('1');
            l.Negativo = v.at(3) == QLatin1Char('1'); // as the indicator says, whatever the sign
            l.Cero = l.Peso == 0.0f;
        } else {
            l = LecturaPeso::SinPeso();
        }
        lectura = l;
        return Respuesta::Formato1;
    }

    if (p < kLargo2) return Respuesta::Invalida;
    const QString w = rx.mid(p - kLargo2, kLargo2);
    if (w.at(0) == inicio && cualquieraDe(w.at(1), "ED") && w.mid(2, 3) == QLatin1String(" B ") &&
        w.mid(12, 3) == QLatin1String(" T ") && w.mid(22, 3) == QLatin1String(" N ") && w.at(33) == fin &&
        w.at(34) == QChar(kCR)) {
        // Of the fields marked B, T and N only the last is read, with its sign at index 25 and its
        // digits at 26 to 32.
        LecturaPeso l;
        if (campoPeso(w.mid(26, 7), w.at(25), l.Peso)) {
            l.Estable = w.at(1) == QLatin1Char('E');
            l.Negativo = l.Peso < 0.0f;
            l.Cero = l.Peso == 0.0f;
        } else {
            l = LecturaPeso::SinPeso();
        }
        lectura = l;
        return Respuesta::Formato2;
    }
    return Respuesta::Invalida;
}

QString WifolsCM4::TramaMerma(int16_t direccion, int X, QChar inicio, QChar fin) {
    // The frame has room for three digits. Within range, -25 gives the address character, N,
    // start, 025, end; 0 goes as M.
    if (std::abs(X) >= 1000) return QString();
    QString t;
    t += Tramas::Caracter(direccion);
    t += X >= 0 ? QLatin1Char('M') : QLatin1Char('N');
    t += inicio;
    t += Utilidades::CerosIzquierda(std::abs(X), 3);
    t += fin;
    return t;
}

void WifolsCM4::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    activar(nb);
    // Set again on each activation, so characters from an earlier configuration do not remain.
    m_comando = QStringLiteral("P");
    m_inicio = QChar(2);
    m_fin = QChar(3);
    if (!m_cfg.CaracteresProtocolo.isEmpty()) {
        // poll command, start character, end character; a missing or empty one keeps its default
        const QStringList partes = m_cfg.CaracteresProtocolo.split(QLatin1Char(','));
        if (partes.size() > 0) m_comando = CaracterProtocolo(partes.at(0));
        if (partes.size() > 1 && !CaracterProtocolo(partes.at(1)).isEmpty()) m_inicio = CaracterProtocolo(partes.at(1)).at(0);
        if (partes.size() > 2 && !CaracterProtocolo(partes.at(2)).isEmpty()) m_fin = CaracterProtocolo(partes.at(2)).at(0);
    }
    m_cuenta = 0;
}

void WifolsCM4::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    sondear(EsperaCorta);
    // The poll just sent is number 1 of the run.
    m_cuenta = 1;
}

void WifolsCM4::sondear(int16_t espera) { linea()->Pregunta2(m_comando, espera, 0, Variant(kCR), this); }

void WifolsCM4::Mermar(int16_t X) {
    const QString trama = TramaMerma(m_cfg.Direccion, X, m_inicio, m_fin);
    if (trama.isEmpty() || !linea()) return;
    // the record's Protocolo is the pause between the characters sent, in milliseconds
    linea()->Pregunta1(trama, m_cfg.TimeOut, 0, Variant(kACK), m_cfg.Protocolo, this);
}

// The indicator's answer to a deduction is not reported.
void WifolsCM4::Respuesta1(const QString&, int16_t) {
    if (linea()) linea()->CerrarProtocolo(this);
}

void WifolsCM4::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        return;
    case Sondeando: {
        linea()->CerrarProtocolo(this);
        int16_t espera = EsperaCorta;
        if (res == CodigoResultado::Correcto) {
            m_cuenta = 1;
        } else if (res == CodigoResultado::SinRespuesta && m_cuenta < 4) {
            // the first three silent polls in a row are asked again without a report
            Utilidades::SumaUno(m_cuenta);
            // From a count of 1, three silences raise it to 2, 3 and 4; the poll numbered 4 waits
            // the configured TimeOut instead of EsperaCorta. If that one is silent too, the next
            // branch starts the run again and the error goes on to the report below.
            sondear(m_cuenta == 4 ? m_cfg.TimeOut : EsperaCorta);
            return;
        } else if (res == CodigoResultado::SinRespuesta) {
            m_cuenta = 1;
        } else {
            // Other failures are not absorbed: they go on to the report below, and the next poll
            // uses the configured TimeOut.
            m_cuenta = 1;
            espera = m_cfg.TimeOut;
        }
        sondear(espera);
        break;
    }
    case Parando:
        terminarParada();
        break;
    }
    if (retirarseSiTerminado()) return;
    if (res != CodigoResultado::Correcto) {
        informarError(res);
        return;
    }
    LecturaPeso l;
    // An invalid reply is dropped without a report; while polling, the next request is already
    // out.
    if (LeerRespuesta(rx, m_inicio, m_fin, l) != Respuesta::Invalida) informarLectura(l);
}
