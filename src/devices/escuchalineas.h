#pragma once
// The lines of the configured indicators, held open from the device pool while the traffic
// monitor is shown from the service portal. There no device of the operating screen is alive,
// so without this the lines are closed and the monitor stays empty while the indicators talk;
// held open, what they send shows as characters no question asked for.
#include <QList>
#include <cstdint>

class ReservaDispositivos;

class EscuchaLineas {
public:
    // Takes every line a configured indicator names from pool (none when pool is nullptr).
    explicit EscuchaLineas(ReservaDispositivos* pool);
    // Gives the lines back: the pool closes those no device uses.
    ~EscuchaLineas();
    EscuchaLineas(const EscuchaLineas&) = delete;
    EscuchaLineas& operator=(const EscuchaLineas&) = delete;

    // The lines held, in ascending order.
    const QList<int16_t>& Lineas() const { return m_lineas; }

private:
    ReservaDispositivos* m_pool = nullptr;
    QList<int16_t> m_lineas;
};
