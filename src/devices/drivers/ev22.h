#pragma once
// The Bilanciai EV22. The driver does not know how the indicator is set up to talk: it listens
// first, recognises which of three answer formats arrives, and from then on keeps listening
// (the indicator transmits by itself), polls with the weight request, or uses the extended
// request; an indicator that stops answering that way sends it back to listening or polling.
#include "devices/drivers/indicadorenlinea.h"

class ev22 final : public IndicadorEnLinea {
public:
    enum class Formato { Ninguno, A, B, C };
    enum Paso : int16_t { Deteccion = 1, Extendido = 2 };
    // The brief listen, in milliseconds beyond the line's character time.
    static constexpr int16_t EscuchaBreve = 500;

    explicit ev22(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString& rx, int16_t res) override;

    Paso PasoActual() const { return m_paso; }
    bool EnBus() const { return m_bus; }
    QString PeticionPeso() const { return m_peticionPeso; }

    // "Xn", the address in two digits on a bus line, CR.
    static QString PeticionPeso(int16_t direccion, bool bus);
    // The first of the formats C, B and A that the answer fits, with its reading.
    static Formato Reconocer(const QString& rx, LecturaPeso& lectura);

private:
    enum class Pregunta { EscuchaBreve, Escucha, Peso, Extendida };
    void preguntar(Pregunta p);

    Paso m_paso = Deteccion;
    bool m_bus = false;
    QString m_peticionPeso;
};
