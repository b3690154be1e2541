/*
 * Both halves turn calls into plain lists that a test can compare in one go. A question goes into
 * the line's list with its arguments and gets no reply from there; the test decides when and with
 * what the driver is answered. What the driver then reports lands in the owners' lists, and an
 * optional callback runs after the entry is stored, so it can look at the lists or call the driver
 * again. Nothing is cleared except by the line's take-and-forget call, so counts in the owners add
 * up over a whole test.
 */
#pragma once
// What the IE-152 tests put around the driver: a line that only records what the driver asks
// of it (the test plays the line by calling Respuesta1/Respuesta2), and owners that record
// what the driver tells them.
#include "compat/trebuc/codec1252.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorimpresora.h"
#include "devices/amoindicador.h"
#include "devices/memoriadepesadas.h"
#include "peer/simulatedie152.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

// The members are filled by position in anotar, so their order must match the values given there.
struct Llamada {
    QString que; // "Pregunta1", "Pregunta2", "MismaPreg1", "MismaPreg2", "CerrarProtocolo", "SuprimirPendientes"
    QString s;
    int16_t t = 0;
    int16_t w = 0;
    trebuc::Variant e;
    // Kept to compare identity only; the record does not own the asker.
    ClienteCanal* f = nullptr;

    // The frame the question sends, read by the simulated indicator's code.
    std::optional<SimulatedIE152::Frame> trama() const { return SimulatedIE152::parse(trebuc::Cp1252::encode(s)); }
    // With no length and no end character there is nothing to wait for: the test answers such a
    // call with an empty text and code 0, meaning sent.
    bool soloEnvio() const { return w == 0 && e.isEmpty(); }
    bool terminaEnCR() const { return !e.isEmpty() && e.toInteger() == 13; }
};

class LineaGrabadora : public CanalComunicacion {
public:
    int16_t ResultOpn() const override { return resultOpn; }
    int16_t CanalUso() const override { return m_canal; }
    void setCanalUso(int16_t c) override { m_canal = c; }
    using CanalComunicacion::Pregunta1;
    // The fifth argument is dropped here, so no test can check it.
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t,
                   ClienteCanal* f) override {
        anotar("Pregunta1", s, t, w, e, f);
    }
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override {
        anotar("Pregunta2", s, t, w, e, f);
    }
    void MismaPreg1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override {
        anotar("MismaPreg1", s, t, w, e, f);
    }
    void MismaPreg2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override {
        anotar("MismaPreg2", s, t, w, e, f);
    }
    void CerrarProtocolo(ClienteCanal* obj) override { anotar("CerrarProtocolo", {}, 0, 0, {}, obj); }
    void SuprimirPendientes(ClienteCanal* frm) override { anotar("SuprimirPendientes", {}, 0, 0, {}, frm); }

    // The calls since the last look, and forgets them.
    QList<Llamada> tomar() { return std::exchange(llamadas, {}); }
    // Leaves the record as it is, unlike tomar.
    QStringList nombres() const {
        QStringList n;
        for (const Llamada& l : llamadas) n << l.que;
        return n;
    }

    QList<Llamada> llamadas;
    int16_t resultOpn = 0;

private:
    void anotar(const char* que, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) {
        llamadas.append(Llamada{QString::fromLatin1(que), s, t, w, e, f});
    }
    int16_t m_canal = 0;
};

// Same order as the arguments of RefresVisor, which fills it by position.
struct LecturaVista {
    bool e, n, z;
    float peso;
    int16_t ni;
};

class AmoGrabador : public AmoIndicador {
public:
    void RefresError(int16_t ni, int16_t res) override {
        errores << res;
        // Stays in step with errores: entry i of both lists comes from the same call.
        numeros << ni;
        if (alError) alError(res);
    }
    void RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) override {
        lecturas.append(LecturaVista{e, n, z, Pes, ni});
        if (alLeer) alLeer();
    }
    QList<int16_t> errores;
    QList<int16_t> numeros;
    QList<LecturaVista> lecturas;
    std::function<void(int16_t)> alError;
    std::function<void()> alLeer;
};

class ImpresoraGrabadora : public ControladorImpresora {
public:
    void WhoAmI(int16_t, bool) override {}
    void IAmFromWindows(int16_t) override {}
    void InicioTicket(AmoImpresora*, const QString&, const trebuc::VariantList&) override {}
    int16_t ResultOpn() const override { return 0; }
    void ImpresionConfirmada(int16_t res) override { confirmaciones << res; }
    void Respuesta1(const QString& rx, int16_t res) override {
        respuestas << res;
        // Once a text has come with an answer this stays false, whatever follows.
        vacias = vacias && rx.isEmpty();
        if (alResponder) alResponder(res);
    }
    QList<int16_t> respuestas;
    QList<int16_t> confirmaciones;
    bool vacias = true;
    std::function<void(int16_t)> alResponder;
};

class DestinoGrabador : public DestinoPesadas {
public:
    // An empty text marks the end of a download; its code, at the same index in codigos, tells how
    // it ended.
    void ExplotarPesada(const QString& s, int16_t res) override {
        pesadas << s;
        codigos << res;
        if (alExplotar) alExplotar(s, res);
    }
    // The result of an erasure arrives here, apart from the weighings.
    void Respuesta1(const QString& rx, int16_t res) override {
        borrados << res;
        vacias = vacias && rx.isEmpty();
    }
    QStringList pesadas;
    QList<int16_t> codigos;
    QList<int16_t> borrados;
    bool vacias = true;
    std::function<void(const QString&, int16_t)> alExplotar;
};
