#pragma once
// The screens the service portal opens belong to other parts of the program: each registers
// its opener here at start. A screen not registered is not available: its button shows
// disabled and its key does nothing.
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>

class QWidget;

struct AbridoresPortal {
    // A screen opened for the portal (amo). Modal screens return when they close; modeless
    // ones are shown owned by amo and return at once.
    using Abridor = std::function<void(QWidget* amo)>;

    Abridor VisorPesadas;    // the weighings viewer over all weighings (modal)
    Abridor Vehiculos;       // the vehicles browse form (modeless)
    Abridor DescargaPesadas; // the download of the weighings kept in an indicator (modeless)
    // The browse forms of customers, suppliers, products and transporters (modeless).
    std::array<Abridor, 4> Referencias;
    // The browse form of auxiliary reference ix, 1..6 (modeless).
    std::function<void(QWidget* amo, int16_t ix)> Auxiliares;
    // The installation diagram (modal), centred in zona: the screen above the portal's bar.
    std::function<void(QWidget* amo, const QRect& zona)> Diagrama;
    Abridor Opciones; // the general options (modal)
    Abridor Mascaras; // the ticket-mask manager (modal; sizes itself above amo's "Panel")
    Abridor Series;   // the work-series dialog (modal)

    // The program's table.
    static AbridoresPortal& Registro();
};
