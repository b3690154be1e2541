#pragma once
// The bench of the protocol drivers: a scripted line that keeps every question and lets the
// test answer the head of a queue as the real line would, an owner that writes down every
// report, and a fixture that makes indicator 0 through the device pool on such a line.
#include "compat/trebuc/variant.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorindicador.h"
#include "devices/reservadispositivos.h"
#include "startup/cfgindicador.h"
#include "support/virtualclock.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

struct PreguntaVista {
    int cola = 0;
    QString texto;
    int16_t espera = 0;
    int16_t longitud = 0;
    trebuc::Variant fin;
    int16_t pausa = 0;
    ClienteCanal* dueno = nullptr;
};

class LineaGuion : public CanalComunicacion {
public:
    explicit LineaGuion(int16_t n) : m_canal(n) {}

    int16_t ResultOpn() const override { return resultOpn; }
    int16_t CanalUso() const override { return m_canal; }
    void setCanalUso(int16_t c) override { m_canal = c; }
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                   ClienteCanal* f) override;
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void CerrarProtocolo(ClienteCanal* obj) override;
    void SuprimirPendientes(ClienteCanal* frm) override;

    // Answers the head question of queue 1 or 2 (false when the queue is empty).
    bool responder(int cola, const QString& rx, int16_t res);
    bool responder2(const QString& rx, int16_t res = 0) { return responder(2, rx, res); }
    const PreguntaVista* cabeza(int cola) const;
    int pendientes(int cola) const { return static_cast<int>(cola == 1 ? m_cola1.size() : m_cola2.size()); }

    QList<PreguntaVista> historial; // every question queued, in order
    int cierres = 0;
    int supresiones = 0;
    int16_t resultOpn = 0;

private:
    QList<PreguntaVista>& cola(int q) { return q == 1 ? m_cola1 : m_cola2; }
    int16_t m_canal;
    QList<PreguntaVista> m_cola1, m_cola2;
    int m_actual = 0;
};

// Every report as a line: "error RES" or "visor ENZ WEIGHT" (flags as e/n/z or "-").
class AmoGrabador : public AmoIndicador {
public:
    void RefresError(int16_t ni, int16_t res) override;
    void RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) override;
    QStringList informes;
    QList<float> pesos;
    QList<int16_t> numeros;
    void limpiar() {
        informes.clear();
        pesos.clear();
    }
};

QString visor(bool e, bool n, bool z, float peso);

class BancoDriver : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Indicator 0 of that record, made and activated by the pool, on a scripted line, with the
    // recording owner; the line is the record's (or nullptr when the pool gives none).
    void crear(const CfgIndicador& cfg);
    // The record of a model, on line 1 (RS232 unless the test changes it).
    static CfgIndicador registro(int16_t modelo, int16_t direccion = 0, int16_t timeOut = 500);
    // The text of the last question queued on queue 2.
    QString ultimaPregunta() const;

    VirtualClock reloj;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::shared_ptr<ControladorIndicador> driver;
    LineaGuion* linea = nullptr;
    AmoGrabador amo;
};

QString s(const char* texto);

// Texts and characters in failure messages as text, control characters as <N>.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& texto, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
QT_END_NAMESPACE
// A text of line bytes.
QString bytes(std::initializer_list<int> codigos);
