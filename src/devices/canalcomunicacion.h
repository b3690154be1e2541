#pragma once
// What every line offers its devices (CanalComunicacion), what a line calls on the owner of a
// question (ClienteCanal), and one queued question (PreguntaCanal).
//
// Frames are text of single-byte characters: each QChar of a question or a reply stands for
// one byte of the line in Windows-1252 (trebuc::Cp1252), so every byte 0..255 has its character.
#include "compat/trebuc/variant.h"
#include "startup/cfgcanal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ClienteCanal {
public:
    ClienteCanal() = default;
    ClienteCanal(const ClienteCanal&) {}
    ClienteCanal& operator=(const ClienteCanal&) { return *this; }
    virtual ~ClienteCanal() = default;

    // Answer of a question of queue 1 (one-shot) or 2 (continuous); res is a CodigoResultado,
    // rx the reply (empty unless res is 0 and a reply was awaited).
    virtual void Respuesta1(const QString& rx, int16_t res) = 0;
    virtual void Respuesta2(const QString& rx, int16_t res) = 0;

    // Expires when this owner is destroyed, so a line never calls an owner that is gone.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

struct PreguntaCanal {
    QString Texto;                 // sent unchanged; empty: listen only
    int16_t Espera = 0;            // milliseconds added to the reply time
    int16_t LongitudRespuesta = 0; // fixed length without terminator; least length with one
    trebuc::Variant FinRespuesta;  // Empty none; a number: that code; a text; an array of codes
    ClienteCanal* Propietario = nullptr;
    int16_t PausaCaracter = 0;     // milliseconds between the characters sent; 0 all at once

    // Not part of the record as devices see it.
    quint64 id = 0;
    std::weak_ptr<void> vidaPropietario;

    bool propietarioDesaparecido() const { return Propietario && vidaPropietario.expired(); }
};

class CanalComunicacion {
public:
    virtual ~CanalComunicacion() = default;

    // -1 opening, 0 usable, 14 not available.
    virtual int16_t ResultOpn() const = 0;
    virtual int16_t CanalUso() const = 0;
    virtual void setCanalUso(int16_t c) = 0;

    // A one-shot question (queue 1); o is the pause between characters, where the line has one.
    virtual void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                           ClienteCanal* f) = 0;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) {
        Pregunta1(s, t, w, e, 0, f);
    }
    // A continuous question (queue 2).
    virtual void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) = 0;
    // Rewrite the head of queue 1 or 2, only from inside an answer.
    virtual void MismaPreg1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) = 0;
    virtual void MismaPreg2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) = 0;
    // obj's exchange is over: its head question goes and the next one may be served.
    virtual void CerrarProtocolo(ClienteCanal* obj) = 0;
    // Every question of frm leaves both queues.
    virtual void SuprimirPendientes(ClienteCanal* frm) = 0;

    // Character time in milliseconds from a settings text: 9600 / baud x 10, halves to even.
    static int16_t TiempoCaracter(const QString& parametros);
    // How long a text of that length may take to leave the port.
    static int TiempoEnvio(qsizetype longitud, int16_t tiempoCaracter);
    // How long a reply is awaited: by terminator or time (longitud below 1) or of a fixed length.
    static int TiempoRespuesta(int16_t tiempoCaracter, int16_t longitud, int16_t espera);
    // The length of the reply in buffer that ends at terminator fin with at least `minima`
    // characters (up to and including the last terminator), or -1 while it is not complete.
    static qsizetype LongitudConTerminador(const QString& buffer, const trebuc::Variant& fin, int16_t minima);
    // The same where the terminator is a character code (or a list of codes, tried in turn) that
    // must occur at least `cuenta` times (and at least once); -1 while the reply is not complete.
    static qsizetype LongitudPorCuenta(const QString& buffer, const trebuc::Variant& codigos, int16_t cuenta);

    // Where lines read their records: the program points it at its line table at start.
    using FuenteCfgCanal = std::function<CfgCanal(int16_t canal)>;
    static void setFuenteCfgCanal(FuenteCfgCanal fuente);
    static CfgCanal LeerCfgCanal(int16_t canal);
};
