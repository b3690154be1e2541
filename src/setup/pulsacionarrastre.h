#pragma once
// The press and hold that starts a drag on the installation diagram: a picture pressed and held
// still for 300 ms starts to be dragged; moving it more than 40 twips first, or releasing it,
// forgets the press. Runs on the injected clock.
#include "compat/trebuc/clock.h"
#include "setup/reglasarrastre.h"

#include <QPointF>
#include <functional>
#include <optional>

class PulsacionArrastre {
public:
    static constexpr qint64 kEsperaMs = 300;
    static constexpr double kTolerancia = 40; // twips; exactly this much still counts as still

    enum class Estado { Reposo, Pendiente, Arrastrando };

    explicit PulsacionArrastre(trebuc::Clock* clock = nullptr);

    // Called when the hold is over and the drag begins.
    std::function<void(const ReglasArrastre::Pieza&)> alEmpezar;

    // A press on picture p at punto (twips): a new press replaces the pending one.
    void Preparar(const ReglasArrastre::Pieza& p, const QPointF& punto);
    // A move of the pointer: beyond the tolerance the pending press is forgotten.
    void Vigilar(const QPointF& punto);
    void Cancelar();
    // The drop: the dragged picture (none unless dragging); the machine goes back to rest.
    std::optional<ReglasArrastre::Pieza> Soltar();

    Estado estado() const { return m_estado; }
    // The picture pressed or being dragged.
    std::optional<ReglasArrastre::Pieza> actual() const { return m_pieza; }
    QPointF punto() const { return m_punto; }

private:
    void Timer1_Timer();

    Estado m_estado = Estado::Reposo;
    std::optional<ReglasArrastre::Pieza> m_pieza;
    QPointF m_punto;
    trebuc::ClockTimer m_timer;
};
