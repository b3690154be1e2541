#pragma once
// What the serial line and the serial-port server line share: their two question queues and
// the dispatch that serves them one exchange at a time. Each line keeps its own states; it
// tells this part only whether it is idle, ready, or in the middle of an exchange.
#include "compat/trebuc/clock.h"
#include "devices/canalcomunicacion.h"
#include "devices/questionqueues.h"

#include <memory>

class LineaConColas : public CanalComunicacion {
public:
    void MismaPreg1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;
    void MismaPreg2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;
    void CerrarProtocolo(ClienteCanal* obj) override;
    void SuprimirPendientes(ClienteCanal* frm) override;

    const QuestionQueues& Colas() const { return m_colas; }

protected:
    explicit LineaConColas(trebuc::Clock* clock);

    // Idle between exchanges (only then may the head be rewritten from inside an answer).
    virtual bool enReposo() const = 0;
    // Ready to serve the next question.
    virtual bool preparada() const = 0;
    virtual void ponerPreparada() = 0;
    // Drops the exchange under way, if any, and becomes ready.
    virtual void abandonarIntercambio() = 0;
    // Serves the head of queue q.
    virtual void servir(int q) = 0;

    void programarDespacho();
    // Hands the answer of the question being served to its owner (the line idle meanwhile, so
    // the owner may rewrite or close it), then serves the next question.
    void entregarRespuesta(const QString& rx, int16_t res);
    // The question being served left its queue without being closed (its owner removed it or
    // was destroyed): the exchange is dropped, so the line does not wait for an answer nobody takes.
    void abandonarSiDesaparecio();

    QuestionQueues m_colas;
    trebuc::ClockTimer m_despacho;
    // Expires with the line, so code that called out can tell the line is gone.
    std::shared_ptr<int> m_vida = std::make_shared<int>(0);

private:
    void mismaPregunta(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f);
    void despachar();
};
