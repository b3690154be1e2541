#pragma once
// A periodic timer: Activo starts or stops it, Intervalo is in milliseconds, tic fires.
#include "compat/trebuc/clock.h"

#include <QObject>

class Temporizador : public QObject {
    Q_OBJECT
public:
    explicit Temporizador(trebuc::Clock* clock = nullptr, QObject* parent = nullptr);
    bool Activo() const { return m_timer.isActive(); }
    void setActivo(bool on);
    int Intervalo() const { return m_interval; }
    void setIntervalo(int ms);

Q_SIGNALS:
    void tic();

private:
    trebuc::ClockTimer m_timer;
    int m_interval = 1000;
};
