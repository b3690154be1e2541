#pragma once
// The serial line of kind 5: a serial line whose every question awaits a reply that ends at one
// terminator character, given as its code. With a terminator the reply length of a question is
// the least number of terminators in the reply. Characters that arrive with no question being
// served stay in the port until the next reply is armed.
#include "devices/canal.h"

class CliDDE : public canal {
public:
    using canal::canal;

    // The pause between characters is not kept: the whole text is written at once.
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                   ClienteCanal* f) override;
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;
    void MismaPreg1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;
    void MismaPreg2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;

    // The terminator code a question keeps: a number as CInt reads it; no terminator is NUL (0);
    // a text that is no number stands for its first character; a list for its first element.
    // A value that is no character code (negative, above 255) lets the reply end only at its time.
    static int16_t CodigoTerminador(const trebuc::Variant& e);

protected:
    int armarPara(const PreguntaCanal& p) override;
    qsizetype longitudCompleta(const QString& recepcion, const PreguntaCanal& p) override;
    void sinPregunta() override;
};
