#pragma once
// The polling skeleton of the simple indicator drivers. A running driver keeps exactly one
// continuous question of its own on its line: every answer first closes the exchange and
// queues the next question, and only then is reported. A stop takes effect at the next answer;
// a finished driver deletes its questions and reports nothing more.
//
// A model gives its request, its frame check and its reading. The frame functions of the
// models take the reply as bytes, so they are tested on bytes alone.
#include "compat/trebuc/variant.h"
#include "devices/controladorindicador.h"
#include "startup/cfgindicador.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

class ReservaDispositivos;

// One reading, as the owner receives it: stable, negative, at zero, and the weight.
struct Lectura {
    bool Estable = false;
    bool Negativo = false;
    bool Cero = false;
    float Peso = 0;
    bool operator==(const Lectura&) const = default;
};

// The polling question of a model: the text (empty listens only), the reply length (0: up
// to the terminator or the time-out) and the terminator (Empty: none; else a character code).
struct PeticionSondeo {
    QByteArray texto;
    int16_t longitud = 0;
    trebuc::Variant fin;
};

class IndicadorSimple : public ControladorIndicador {
public:
    enum EstadoSondeo : int16_t { Reposo = 0, EnMarcha = 1, Parando = 2 };
    // The control characters the frames use.
    static constexpr char STX = 2, ETX = 3, ENQ = 5, LF = 10, CR = 13, ESC = 27;

    explicit IndicadorSimple(ReservaDispositivos& reserva);
    ~IndicadorSimple() override;
    IndicadorSimple(const IndicadorSimple&) = delete;
    IndicadorSimple& operator=(const IndicadorSimple&) = delete;

    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString& rx, int16_t res) override;
    void ElAmo(AmoIndicador* f) override { m_amo.set(f); }
    // The line's state; 14 when the record names no usable line.
    int16_t ResultOpn() const override;
    bool Zombi() const override { return m_estado == Reposo && m_terminado; }

    EstadoSondeo Estado() const { return m_estado; }
    int16_t Numero() const { return m_nb; }
    const CfgIndicador& Configuracion() const { return m_cfg; }
    const PeticionSondeo& PeticionActual() const { return m_peticion; }

    // ---- frame helpers shared by the models (bytes as they came from the line) -------------
    // An optional sign and digits with at most one decimal separator (the point, or the
    // regional decimal comma) and at least one digit, once leading and trailing blanks go.
    static bool EsNumerico(QByteArrayView texto);
    // The leading number with blanks anywhere ignored: a sign, digits and one decimal point,
    // up to the first other character; 0 without digits.
    static double ValorNumerico(QByteArrayView texto);
    // The text with its blanks removed and decimal commas read as points is numeric.
    static bool EsNumeroConComa(QByteArrayView texto);
    // The text without its leading and trailing blanks.
    static QByteArray Recortar(QByteArrayView texto);
    // A text as bytes, and bytes as a text, one character per byte (Windows-1252).
    static QByteArray Bytes(const QString& texto);
    static QString Texto(const QByteArray& bytes);

protected:
    // The model's polling question, built once at activation from the record.
    virtual PeticionSondeo Peticion() const = 0;
    // Model state set at activation, after the record is copied.
    virtual void Activado() {}
    // The check and reading of a reply that came with res 0; nothing for an invalid answer.
    virtual std::optional<Lectura> Leer(const QByteArray& rx) = 0;
    // After a valid reading has been reported.
    virtual void Informada(const Lectura&) {}
    // What an invalid answer reports: 7 in some models, 0 nothing at all.
    virtual int16_t CodigoTramaIncorrecta() const { return 0; }
    // The models that write "cabecera:" and "OK"/"MAL"/"(error)" on the traffic monitor.
    virtual bool EscribeMonitor() const { return false; }

    // Reports one exchange; the question is already re-armed or closed.
    virtual void Informar(const QString& rx, int16_t res);

    void InformarError(int16_t res);
    void InformarLectura(const Lectura& l);
    // Queues a polling question with the record's extra wait.
    void Preguntar(const PeticionSondeo& p);
    void Preguntar(const QByteArray& texto, int16_t longitud, const trebuc::Variant& fin);
    CanalComunicacion* Linea() const { return m_linea; }
    bool Terminado() const { return m_terminado; }

    EstadoSondeo m_estado = Reposo;

private:
    ReservaDispositivos& m_reserva;
    CfgIndicador m_cfg;
    int16_t m_nb = 0;
    ReferenciaAmo m_amo;
    CanalComunicacion* m_linea = nullptr;
    int16_t m_canal = -1;
    PeticionSondeo m_peticion;
    QByteArray m_bytesPregunta; // the last question asked, and its text
    QString m_textoPregunta;
    bool m_hayPregunta = false;
    bool m_terminado = false;
};
