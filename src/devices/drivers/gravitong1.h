#pragma once
// The Gravitón G1. The indicator answers text commands with its prompt; the driver sends an
// optional opening command and then alternates a status command (one status character back)
// and a weight command (the net weight and the prompt back). Up to three time-outs in a row
// are absorbed by asking again.
#include "devices/drivers/indicadorenlinea.h"
#include "devices/mermaenindicador.h"

#include <QStringList>

class GravitonG1 final : public IndicadorEnLinea, public MermaEnIndicador {
public:
    enum Paso : int16_t { SinPaso = 0, Apertura = 1, Estado = 2, Peso = 3 };

    explicit GravitonG1(ReservaDispositivos& reserva) : IndicadorEnLinea(reserva) {}

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    // Deductions are not sent to this indicator.
    void Mermar(int16_t) override {}
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;

    Paso PasoActual() const { return m_paso; }
    QStringList Comandos() const { return {m_comandos[0], m_comandos[1], m_comandos[2]}; }

    // Opening, status and weight commands of a profile ("|" between them, "[n]" escapes); an
    // empty profile gives no opening command, "LEDS" CR and "NETO" CR.
    static QStringList ComandosPerfil(const QString& perfil);
    // A weight reply: the weight text, CR and the prompt ":>"; false for anything else.
    static bool LeerPeso(const QString& rx, float& peso);
    // The status character: 0x80 stable, 0x40 negative, 0x20 zero.
    static void LeerEstado(const QString& estado, bool& e, bool& n, bool& z);

private:
    void preguntar();
    Paso primerPaso() const { return m_comandos[0].isEmpty() ? Estado : Apertura; }

    QString m_comandos[3];
    Paso m_paso = SinPaso;
    QString m_estadoTexto;    // the reply of the last status command
    int16_t m_tiempos = 0;    // time-outs in a row
    // The reply after an exchange that did not complete may begin with what was left of the
    // cut one: the next reply that ends at the prompt is not read as a weight.
    bool m_restos = false;
};
