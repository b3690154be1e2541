#pragma once
// What decides whether a weighing may go ahead: the data that the use words make obligatory
// for an entry or an exit, checked before an operation starts, and the limits that hold an
// exit's weight while its net is negative or its net or gross lies outside them.
//
// It reads the screen's fields and choices, the general settings and, for an entry, the
// transits of the database; it changes nothing. A refusal names the field to focus, and the
// caller moves the focus there.
#include "compat/dao/dao.h"
#include "operation/datospantalla.h"

#include <QString>
#include <cstdint>
#include <optional>

class DatosObligatorios {
public:
    // Bits of a use word.
    static constexpr int16_t EnUso = 1;
    static constexpr int16_t ObligatorioEntrada = 8;
    static constexpr int16_t ObligatorioSalida = 16;
    static constexpr int16_t EntradaDirecta = 64;

    // The first failed check: its text, and the field at fault when there is one to focus.
    struct Rechazo {
        QString texto;
        std::optional<Campo> foco;
    };

    // db holds TRANSITO; modoSalida: the platform was selected for an exit.
    DatosObligatorios(const DatosPantalla& pantalla, const dao::Database& db, bool modoSalida);

    // The refusal of an entry (entrada) or an exit; an empty text when it may start.
    Rechazo ComprobarObligatorios(bool entrada) const;
    // The use word makes its datum obligatory for this kind of operation.
    static bool UsoObligatorio(bool entrada, int16_t uso);
    // Auxiliary reference i's value fits one of its input patterns, or it has none to fit.
    bool FormatoAuxiliarValido(int i) const;

    // Gross and net of the exit when the live weight is peso, against the entry weight.
    double BrutoDe(double peso) const;
    double NetoDe(double peso) const;
    // An exit's weight refused; never on an entry.
    bool NetoNegativo(double peso) const;
    bool NetoFueraDeCotas(double peso) const;
    bool BrutoFueraDeCotas(double peso) const;

private:
    bool pesoVivoEsBruto() const;
    // The plate of an entry already stands in the transits; an engine error comes back in error.
    bool matriculaEnTransito(QString& error) const;

    const DatosPantalla& m_pantalla;
    dao::Database m_db;
    bool m_modoSalida;
};
