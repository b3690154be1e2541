#include "devices/drivers/sensosc1.h"

#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"

using trebuc::Variant;

namespace {
constexpr int16_t kCR = 13;

bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

QString SensoSC1::Trama(int16_t direccion, const QString& comando) {
    QString t = QStringLiteral("S");
    if (direccion != 0) t += Utilidades::CerosIzquierda(direccion, 2);
    return t + comando + QChar(kCR);
}

bool SensoSC1::LeerRespuesta(const QString& rx, int16_t direccion, LecturaPeso& lectura) {
    const qsizetype p = rx.indexOf(QChar(kCR)) + 1; // 1-based; 0 when there is none
    QString r;
    if (direccion != 0) {
        if (p < 13) return false;
        const QString v = rx.mid(p - 13, 13);
        if (!esDigito(v.at(0)) || !esDigito(v.at(1)) || v.at(2) != QLatin1Char(':') || v.at(3) != QLatin1Char(' '))
            return false;
        if (v.left(2).toInt() != direccion) return false;
        r = v.right(9);
    } else {
        if (p < 9) return false;
        r = rx.mid(p - 9, 9);
    }
    const QString campo = r.mid(1, 7);
    if (!Tramas::EsNumerico(campo, true)) return false;

    const int s = Tramas::Codigo(r.at(0));
    lectura.Peso = static_cast<float>(Tramas::ValorNumerico(campo, true));
    lectura.Estable = (s & 0x20) != 0;
    lectura.Negativo = (s & 0x80) != 0;
    lectura.Cero = (s & 0x10) != 0;
    return true;
}

void SensoSC1::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    m_destinoOrden.Guardar(nullptr);
    activar(nb);
    m_peticion = Trama(m_cfg.Direccion, QStringLiteral("n"));
    m_cuenta = 0;
    m_fase = Escucha;
}

void SensoSC1::EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) {
    m_destinoOrden.Guardar(amo);
    if (!linea()) {
        m_destinoOrden.ResponderLuego(CodigoResultado::CanalNoDisponible);
        return;
    }
    // The frame carries the mask itself as its data byte.
    const QString orden = Trama(m_cfg.Direccion, QStringLiteral("Y") + Tramas::Caracter(msk));
    linea()->Pregunta1(orden, m_cfg.TimeOut, 0, Variant(kCR), this);
}

void SensoSC1::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    m_cuenta = 1;
    m_fase = Escucha;
    escuchar();
}

// Nothing is sent: a message ending at CR is awaited.
void SensoSC1::escuchar() { linea()->Pregunta2(QString(), EsperaEscucha, 0, Variant(kCR), this); }

void SensoSC1::sondear() { linea()->Pregunta2(m_peticion, m_cfg.TimeOut, 0, Variant(kCR), this); }

// The reply to an order is not examined; only the result travels back.
void SensoSC1::Respuesta1(const QString&, int16_t res) {
    if (linea()) linea()->CerrarProtocolo(this);
    m_destinoOrden.Responder(res);
}

void SensoSC1::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        if (m_fase == Escucha) {
            if (res == CodigoResultado::Correcto) {
                // the indicator spoke on its own: it gets a "P" and the driver listens on
                linea()->Pregunta2(Trama(m_cfg.Direccion, QStringLiteral("P")), EsperaEscucha, 0, Variant(kCR), this);
                return;
            }
            if (res == CodigoResultado::SinRespuesta) {
                m_fase = Sondeo;
                m_cuenta = 1;
                sondear();
                return;
            }
            // The line could not listen (not yet connected, port closed): the driver stays
            // alive, says so, and listens again.
            escuchar();
        } else {
            if (res == CodigoResultado::SinRespuesta && m_cuenta < 4) {
                Utilidades::SumaUno(m_cuenta);
                sondear();
                return;
            }
            m_cuenta = 1;
            sondear();
        }
        break;
    case Parando:
        terminarParada();
        break;
    }
    if (retirarseSiTerminado()) return;
    LecturaPeso l;
    if (res == CodigoResultado::Correcto && !LeerRespuesta(rx, m_cfg.Direccion, l)) {
        // the poll already queued is then answered while listening
        m_fase = Escucha;
        res = CodigoResultado::RespuestaInvalida;
    }
    if (res != CodigoResultado::Correcto) {
        informarError(res);
        return;
    }
    informarLectura(l);
}
