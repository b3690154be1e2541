/*
 * Polls a weight indicator whose answer format is found out from the answers themselves. FreeRun
 * begins with a question that sends no text; each answer then reaches Respuesta2, where Reconocer
 * sorts it into format A, B or C. The format and the current step, m_paso, choose the next
 * question, which preguntar puts on the line before the owner is told of the reading or error.
 * While the driver is polling, each answer leads to one new question, and that is what keeps the
 * loop alive.
 */
#include "devices/drivers/ev22.h"

#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"
#include "startup/configcanales.h"

using trebuc::Variant;

namespace {

constexpr int16_t kCR = 13;
constexpr int kLargoC = 18;
const QString kExtendida = QStringLiteral("EX\r");

// A character that is no hex digit counts as 0, so it leaves its flags clear instead of rejecting
// the frame.
int valorHex(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return 0;
}

// The weight and the four status characters of formats B and C.
bool lecturaConEstado(const QString& peso, const QString& estado, LecturaPeso& l) {
    if (!Tramas::EsNumerico(peso, true)) return false;
    l.Peso = static_cast<float>(Tramas::ValorNumerico(peso, true));
    // Callers pass four status characters but only the first three carry flags used here. "8200"
    // reads as zero and stable, and "0600" as stable and negative, since 6 holds both 2 and 4.
    const int h1 = valorHex(estado.at(0)), h2 = valorHex(estado.at(1)), h3 = valorHex(estado.at(2));
    l.Cero = (h1 & 8) != 0;
    l.Estable = (h2 & 2) != 0;
    l.Negativo = (h2 & 4) != 0 || (h3 & 4) != 0 || l.Peso < 0.0f;
    return true;
}

// The weight takes the first nine characters and the status those at 13 to 16; the four between
// them are not checked.
bool formatoC(const QString& s, LecturaPeso& l) {
    return s.size() >= kLargoC && lecturaConEstado(s.left(9), s.mid(13, 4), l);
}

} // namespace

QString ev22::PeticionPeso(int16_t direccion, bool bus) {
    QString t = QStringLiteral("Xn");
    if (bus) t += Utilidades::CerosIzquierda(direccion, 2);
    return t + QChar(kCR);
}

// Format C is tried first because it has no start mark; B and A are then told apart by how many
// characters follow the first "$". lectura is written only when a format is recognised, so the
// caller's value survives a failed attempt.
ev22::Formato ev22::Reconocer(const QString& rx, LecturaPeso& lectura) {
    LecturaPeso l;
    if (formatoC(rx, l)) {
        // A longer answer may begin with what was left of a cut reply: it must read the same
        // from its end, or its first nine characters are no weight.
        LecturaPeso final;
        if (rx.size() == kLargoC || (formatoC(rx.right(kLargoC), final) && final == l)) {
            lectura = l;
            return Formato::C;
        }
    }
    const qsizetype p = rx.indexOf(QLatin1Char('$'));
    if (p < 0) return Formato::Ninguno;
    const qsizetype siguen = rx.size() - p - 1;
    l = LecturaPeso();
    // The 28 characters after "$" begin with the nine of the weight; the status is the four just
    // before the last one.
    if (siguen == 28 && lecturaConEstado(rx.mid(p + 1, 9), rx.mid(p + 24, 4), l)) {
        lectura = l;
        return Formato::B;
    }
    // One status digit, five weight characters and the terminator make seven: "$001250" and CR
    // reads as 1250, stable.
    if (siguen == 7) {
        const QChar estado = rx.at(p + 1);
        const QString peso = rx.mid(p + 2, 5);
        if (!Tramas::EsNumerico(QString(estado)) || !Tramas::EsNumerico(peso, true)) return Formato::Ninguno;
        l.Peso = static_cast<float>(Tramas::ValorNumerico(peso, true));
        l.Estable = estado == QLatin1Char('0');
        l.Negativo = estado == QLatin1Char('3');
        l.Cero = l.Peso == 0.0f;
        lectura = l;
        return Formato::A;
    }
    return Formato::Ninguno;
}

void ev22::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    // The record must be in place before the line number is read from it below.
    activar(nb);
    const int16_t canal = m_cfg.Canal;
    const bool conocida = canal >= 0 && canal < static_cast<int16_t>(CfgCanales().size());
    // A line number outside the table is treated as use 1, which is no bus, so the request then
    // goes out without an address.
    const int16_t uso = conocida ? CfgCanales()[static_cast<size_t>(canal)].UsoCanal : int16_t(1);
    m_bus = uso == 0 || uso == 2; // RS485 or IP485
    m_peticionPeso = PeticionPeso(m_cfg.Direccion, m_bus);
}

void ev22::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar()) return;
    // Detection starts afresh with each start, whatever step an earlier run ended in.
    m_paso = Deteccion;
    m_estado = Sondeando;
    preguntar(Pregunta::EscuchaBreve);
}

// The two listening questions send no text and differ only in how long they wait; all four take CR
// as the end of the answer.
void ev22::preguntar(Pregunta p) {
    switch (p) {
    case Pregunta::EscuchaBreve:
        linea()->Pregunta2(QString(), EscuchaBreve, 0, Variant(kCR), this);
        break;
    case Pregunta::Escucha:
        linea()->Pregunta2(QString(), m_cfg.TimeOut, 0, Variant(kCR), this);
        break;
    case Pregunta::Peso:
        linea()->Pregunta2(m_peticionPeso, m_cfg.TimeOut, 0, Variant(kCR), this);
        break;
    case Pregunta::Extendida:
        linea()->Pregunta2(kExtendida, m_cfg.TimeOut, 0, Variant(kCR), this);
        break;
    }
}

void ev22::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    if (m_estado == Parado) return;
    if (m_estado == Parando) {
        // the last answer of a stopping driver is never reported
        terminarParada();
        // A driver that is finished, not merely stopped, also withdraws whatever it still has
        // queued.
        if (m_terminado) linea()->SuprimirPendientes(this);
        return;
    }
    // The answered exchange is closed before preguntar opens the next one.
    linea()->CerrarProtocolo(this);

    LecturaPeso l;
    // Text that came with a failed result is not read, even if it looks like a weight.
    const Formato f = res == CodigoResultado::Correcto ? Reconocer(rx, l) : Formato::Ninguno;
    bool lectura = f != Formato::Ninguno;
    bool error = false;
    Pregunta siguiente = Pregunta::EscuchaBreve;
    Paso paso = Deteccion;
    switch (f) {
    case Formato::C:
        siguiente = Pregunta::Peso;
        break;
    case Formato::B:
        siguiente = Pregunta::Extendida;
        // Format B during detection makes the driver send the EX command and wait for its outcome
        // in step Extendido. If B comes back there, the command is sent once more, but its answer
        // is judged as in detection.
        paso = m_paso == Deteccion ? Extendido : Deteccion;
        break;
    case Formato::A:
        siguiente = Pregunta::Escucha;
        break;
    case Formato::Ninguno:
        // In detection, silence leads to asking for the weight, and a request that could not be
        // sent leads to listening; both are reported. Other results, such as unreadable text, go
        // back to the brief listen without an error.
        if (m_paso == Deteccion) {
            if (res == CodigoResultado::SinRespuesta) {
                siguiente = Pregunta::Peso;
                error = true;
            } else if (res == CodigoResultado::NoTransmitido) {
                siguiente = Pregunta::Escucha;
                error = true;
            }
        } else {
            const bool ok = res == CodigoResultado::Correcto;
            if (ok && rx == QLatin1String("OK\r")) {
                siguiente = Pregunta::Peso;
            } else if (ok && rx == QLatin1String("??\r")) {
                siguiente = Pregunta::EscuchaBreve;
            } else if (res == CodigoResultado::SinRespuesta) {
                siguiente = Pregunta::Peso;
            } else {
                siguiente = Pregunta::Extendida;
                paso = Extendido;
            }
        }
        break;
    }
    // The step is stored before the question goes out, since the next answer is judged by it.
    m_paso = paso;
    preguntar(siguiente);

    if (retirarseSiTerminado()) return;
    if (lectura)
        informarLectura(l);
    else if (error)
        informarError(res);
}
