#pragma once
// What the driver tests share: a line that keeps the questions queued on it and answers the
// head one when the test says so, an owner that keeps every report, and a fixture that puts
// both behind the device pool (line 0 on the test line, indicator 0 on it).
#include "compat/trebuc/variant.h"
#include "devices/amoindicador.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorindicador.h"
#include "devices/reservadispositivos.h"
#include "startup/cfgindicador.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class QueueLine : public CanalComunicacion {
public:
    struct Question {
        QString text;
        int16_t wait;
        int16_t length;
        trebuc::Variant end;
        ClienteCanal* owner;
    };

    explicit QueueLine(int16_t n) : use(n) {}
    int16_t ResultOpn() const override { return resultOpn; }
    int16_t CanalUso() const override { return use; }
    void setCanalUso(int16_t c) override { use = c; }
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t, int16_t, const trebuc::Variant&, int16_t,
                   ClienteCanal*) override {
        log << QStringLiteral("Pregunta1 ") + s;
    }
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e,
                   ClienteCanal* f) override {
        log << QStringLiteral("Pregunta2");
        queue.append(Question{s, t, w, e, f});
    }
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {
        log << QStringLiteral("MismaPreg1");
    }
    void MismaPreg2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {
        log << QStringLiteral("MismaPreg2");
    }
    void CerrarProtocolo(ClienteCanal* obj) override {
        log << QStringLiteral("CerrarProtocolo");
        if (!queue.isEmpty() && queue.first().owner == obj) queue.removeFirst();
    }
    void SuprimirPendientes(ClienteCanal* frm) override {
        log << QStringLiteral("SuprimirPendientes");
        queue.removeIf([frm](const Question& q) { return q.owner == frm; });
    }

    // The head question is answered (the line keeps it until its owner closes it).
    void answer(const QString& rx, int16_t res = 0) {
        ASSERT_FALSE(queue.isEmpty()) << "no question to answer";
        queue.first().owner->Respuesta2(rx, res);
    }
    void answer(const QByteArray& rx, int16_t res = 0);
    QString headText() const { return queue.isEmpty() ? QString() : queue.first().text; }

    int16_t use;
    int16_t resultOpn = 0;
    QList<Question> queue;
    QStringList log;
};

// Every report as text: "E ni res" and "V e n z weight ni" (flags 1/0).
class RecordingAmo : public AmoIndicador {
public:
    void RefresError(int16_t ni, int16_t res) override {
        events << QStringLiteral("E %1 %2").arg(ni).arg(res);
        if (onReport) onReport();
    }
    void RefresVisor(bool e, bool n, bool z, float pes, int16_t ni) override {
        events << QStringLiteral("V %1 %2 %3 %4 %5")
                      .arg(int(e))
                      .arg(int(n))
                      .arg(int(z))
                      .arg(double(pes))
                      .arg(ni);
        readings << events.last();
        if (onReport) onReport();
    }
    QStringList take() { return std::exchange(events, {}); }

    QStringList events;
    QStringList readings;
    std::function<void()> onReport;
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A driver of class `clase` activated as indicator 0 (model, address and options set in
    // record() before), with owner as its owner.
    ControladorIndicador* activate(const QString& clase);
    CfgIndicador& record();
    QueueLine& line();

    RecordingAmo owner;
    std::unique_ptr<ReservaDispositivos> pool;
    std::unique_ptr<ControladorIndicador> driver;
};
