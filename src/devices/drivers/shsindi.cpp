/*
 * Polls the indicator in a loop and sends output orders on the same line. WhoAmI builds the
 * request once, FreeRun sends the first poll and, while polling, Respuesta2 closes the exchange
 * and polls again before it decodes the reply. Orders go out through Pregunta1 and come back to
 * Respuesta1, which hands the result to the caller kept in m_destinoOrden.
 */
#include "devices/drivers/shsindi.h"

#include "devices/codigoresultado.h"

using trebuc::Variant;
using Tramas::Caracter;
using Tramas::Codigo;

namespace {

constexpr int kSOH = 0x01, kSTX = 0x02, kETX = 0x03, kACK = 0x06;

// The check covers every byte before it, SOH included. The request for address 1 is 01 F8 01 4B,
// whose XOR is B3.
QString conComprobacion(QString trama) {
    trama += Caracter(Tramas::Xor(trama));
    return trama;
}

} // namespace

QString shsIndi::TramaPeticion(int16_t direccion) {
    QString t;
    t += Caracter(kSOH);
    t += Caracter(0xF8);
    t += Caracter(direccion);
    t += Caracter('K');
    return conComprobacion(t);
}

QString shsIndi::TramaSalidas(int16_t direccion, int16_t msk) {
    QString t;
    t += Caracter(kSOH);
    t += Caracter('z');
    t += Caracter(direccion);
    t += Caracter('L');
    t += Caracter(0x01);
    t += Caracter(msk);
    return conComprobacion(t);
}

// The reply's check byte is not verified: how the indicator computes it is not known, and the
// layout, the address and the framing bytes already reject what is not a reply.
bool shsIndi::LeerRespuesta(const QString& rx, int16_t direccion, LecturaPeso& lectura) {
    if (rx.size() != LongitudRespuesta) return false;
    // Positions count from 1 here, so b(1) is the first byte of the reply.
    const auto b = [&rx](int posicion) { return Codigo(rx.at(posicion - 1)); };
    if (b(1) != kACK || b(2) != kSOH || (b(3) != 0x07 && b(3) != 0x17) || b(4) != (direccion & 0xFF) ||
        b(5) != 0xCB || b(9) != kSTX || b(12) != kETX)
        return false;
    const int n = b(8);
    if (n != 2 && n != 4) return false;

    // Two bytes hold flags and decimals together: 0x2002 means stable with two decimals. With data
    // bytes 04 D2 the value is 4 * 256 + 210 = 1234, and two divisions by ten give 12.34.
    const int s = b(6) * 256 + b(7);
    lectura.Estable = (s & 0x2000) != 0;
    lectura.Cero = (s & 0x0800) != 0;
    lectura.Negativo = (s & 0x0080) != 0;
    const int decimales = s & 0x7F;
    // A magnitude: the sign travels only in the negative flag.
    quint32 valor = 0;
    for (int i = 0; i < n; ++i) valor = valor * 256 + static_cast<quint32>(b(10 + i));
    float peso = static_cast<float>(valor);
    for (int i = 0; i < decimales; ++i) peso /= 10.0f;
    lectura.Peso = peso;
    return true;
}

void shsIndi::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        desactivar();
        return;
    }
    m_destinoOrden.Guardar(nullptr);
    activar(nb);
    m_peticion = TramaPeticion(m_cfg.Direccion);
}

void shsIndi::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    sondear();
}

void shsIndi::sondear() {
    linea()->Pregunta2(m_peticion, m_cfg.TimeOut, LongitudRespuesta, Variant(), this);
}

void shsIndi::EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) {
    // Kept before the line is looked at, because the refusal below is also delivered through it.
    m_destinoOrden.Guardar(amo);
    if (!linea()) {
        m_destinoOrden.ResponderLuego(CodigoResultado::CanalNoDisponible);
        return;
    }
    linea()->Pregunta1(TramaSalidas(m_cfg.Direccion, msk), m_cfg.TimeOut, LongitudRespuesta, Variant(), this);
}

// What the indicator answers to an order is not examined; only the result travels back.
void shsIndi::Respuesta1(const QString&, int16_t res) {
    if (linea()) linea()->CerrarProtocolo(this);
    m_destinoOrden.Responder(res);
}

void shsIndi::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        // An answer that arrives once stopped is dropped: no new poll and no report.
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        sondear();
        break;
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
    if (LeerRespuesta(rx, m_cfg.Direccion, l)) informarLectura(l); // anything else goes unreported
}
