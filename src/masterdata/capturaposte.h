#pragma once
// Reading a card number and a tare from an unattended post into the vehicle editor: the posts
// offered (indicators whose model has a card reader), the entry text of each, and the capture
// itself, which holds one use of the post's driver from the device pool and reads its last card
// and weight every 300 ms. No widget: the editor decides at each tick whether the values go in.
#include "compat/trebuc/variant.h"
#include "devices/controladorindicador.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ReservaDispositivos;
class Temporizador;
namespace trebuc {
class Clock;
}

class CapturaPoste : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 300;

    struct Poste {
        int16_t indicador = 0;
        QString texto;
    };
    // What one tick puts in the editor's boxes: the code (when the post gave a reading) and the
    // tare (when the weight reaches PesoMinimo); sinLectura while the post gives none.
    struct Lectura {
        std::optional<QString> codigo;
        std::optional<QString> tara;
        bool sinLectura = true;
    };

    // Models with a card reader: the self-service post, the dosing post and the TRF1 terminal.
    static bool EsPoste(int16_t modelo);
    // The first platform (its number + 1) whose indicators include n; 0 for none.
    static int16_t PlataformaDeIndicador(int16_t n);
    // "Nº 1, en canal 1, RS485: 3, (Platf. 1)" for indicator n, from the catalogue's texts.
    static QString TextoEntrada(int16_t n);
    // The qualifying indicators in number order.
    static QList<Poste> PostesDisponibles();
    // The indicator an entry shows (its number less 1); -1 when the entry shows none.
    static int16_t IndicadorDeEntrada(const QString& entrada);
    // The rule of a tick on the driver's last card and weight.
    static Lectura Leer(const trebuc::Variant& tarjeta, const trebuc::Variant& peso);

    explicit CapturaPoste(trebuc::Clock* clock = nullptr, QObject* parent = nullptr);
    ~CapturaPoste() override;

    bool Capturando() const { return m_capturando; }
    int16_t IndicadorPoste() const { return m_indicador; }
    ControladorIndicador* PosteCaptura() const { return m_poste.get(); }
    bool TimActivo() const;

    // Takes indicator n's driver from the pool and starts its polling and the ticks; false
    // when there is no pool or no driver.
    bool IniciarCaptura(ReservaDispositivos* reserva, int16_t n);
    // Forgets the card, gives the driver back and stops the ticks.
    void TerminarCaptura();
    // The driver's card and weight now, by the tick's rule.
    Lectura LeerPoste() const;

Q_SIGNALS:
    void tic();

private:
    Temporizador* m_tim;
    bool m_capturando = false;
    int16_t m_indicador = 0;
    ReservaDispositivos* m_reserva = nullptr;
    std::shared_ptr<ControladorIndicador> m_poste;
};
