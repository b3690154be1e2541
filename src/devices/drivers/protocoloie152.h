#pragma once
// The frames of the Microgram IE-152 family: addressed, numbered and checked, the same in both
// directions:
//
//   STX  source(2 hex)  destination(2 hex)  sequence(2 hex)  command(2 hex)  data  ETX  check(2 hex)  CR
//
// The check makes the byte sum of the four header values, the data characters and the check
// itself a multiple of 256; a frame whose sum already is one carries "00".
//
// ProtocoloIE152 keeps one conversation's numbers: the computer's and the indicator's
// addresses, the sequence number of the last frame sent (every frame sent takes the next one)
// and that of the last frame accepted from the indicator (a frame that repeats it is a
// repetition). The static members work on bytes alone, so they are tested without a line.
#include <QString>
#include <cstdint>
#include <optional>

class ProtocoloIE152 {
public:
    enum Comando : int {
        Acuse = 6,            // acknowledgement, both ways
        FinPesadas = 26,      // no more stored weighings
        PesoConAcuse = 48,    // weight request and weight frame, acknowledged variant
        ImprimirLinea = 51,   // one ticket line for the indicator's printer
        Pesadas = 53,         // send the stored weighings / one stored weighing
        BorrarPesadas = 54,   // erase the stored weighings
        PesoPorPregunta = 59, // weight request and weight frame, answer-per-question variant
    };
    // What a received text is for this conversation.
    enum Resultado : int { Invalida = 0, Ajena = 1, Repetida = 2, Nueva = 3 };

    static constexpr qsizetype kLargoSinDatos = 13; // a frame without data
    static constexpr qsizetype kLargoLectura = 17;  // value 1, value 2 and the status character

    struct Trama {
        int origen = 0;
        int destino = 0;
        int secuencia = 0;
        int comando = 0;
        int control = 0;
        QString datos;
    };
    struct Lectura {
        bool estable = false;
        bool negativo = false;
        bool cero = false;
        float peso = 0;
    };

    // Addresses are bytes: only their low eight bits go on the wire and are compared.
    void setDirecciones(int ordenador, int indicador);
    int DireccionOrdenador() const { return m_ordenador; }
    int DireccionIndicador() const { return m_indicador; }

    // The sequence number of the last frame sent (0 to 255).
    int Secuencia() const { return m_secuencia; }
    void setSecuencia(int secuencia) { m_secuencia = secuencia & 0xFF; }
    // The sequence number of the last frame accepted; -1 before the first.
    int UltimaAceptada() const { return m_ultimaAceptada; }
    void OlvidarAceptada() { m_ultimaAceptada = -1; }

    // Takes the next sequence number (255 is followed by 0) and builds the frame from the
    // computer to the indicator.
    QString Construir(int comando, const QString& datos = QString());
    // Reads a received text: a frame from the indicator to the computer, new or repeated. A new
    // frame's number becomes the last accepted one. comando and datos are set whenever the text
    // is a correct frame.
    Resultado Leer(const QString& r, int& comando, QString& datos);

    // ---- bytes alone ----------------------------------------------------------------------
    static QString Componer(int origen, int destino, int secuencia, int comando, const QString& datos);
    // The fields of a correct frame: the whole text is STX ... ETX, two upper-case hex digits,
    // CR; the header is complete before the first ETX and the sum checks. Nothing otherwise.
    static std::optional<Trama> Analizar(const QString& r);
    // The check value of a frame: 256 minus the sum modulo 256 (256 goes out as "00").
    static int ValorControl(int origen, int destino, int secuencia, int comando, const QString& datos);
    // The byte a character travels as (Windows-1252; "?" for a character without one).
    static int CodigoCaracter(QChar c);
    // The reading of a weight frame's data: its last 17 characters. Nothing when shorter.
    static std::optional<Lectura> LeerPeso(const QString& datos);
    // The value of a number field: blanks ignored, a sign, digits and one decimal point up to
    // the first other character (0 without digits).
    static double ValorNumerico(const QString& campo);
    // A ticket line as the indicator's printer takes it over a 7-bit line: every character
    // above 127 becomes "\" and its code in three digits.
    static QString EscaparTexto(const QString& s);

private:
    int m_ordenador = 0;
    int m_indicador = 0;
    int m_secuencia = 0;
    int m_ultimaAceptada = -1;
};
