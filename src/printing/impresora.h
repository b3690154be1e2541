#pragma once
// One ticket printer as the platforms see it. The device pool binds it either to a configured
// printer (WhoAmI: its record, its profile of IMPRIM.CFG and its output) or to a system printer
// by position in the system's list (IAmFromWindows), and shares it among the platforms that
// name it. Outputs:
//   - a printer on a line: each piece of the ticket is one send-only question on the line;
//   - the printer of an indicator or of an unattended terminal, through the driver's
//     ImpresionEnIndicador group: one piece per ImprimLin, each copy ended by
//     ConfirmarImpresion;
//   - a parallel port (PortParale): the whole ticket at once, the port opened again after it;
//   - a system printer (QPrinter): each copy its own document, in the ticket font of the
//     general settings;
//   - a system printer fed by a Word mask: the mask's document filled, converted to PDF by
//     LibreOffice and handed to the print service (WordMerge).
// Line and device tickets wait in a first-in, first-out queue and are answered from the line's
// or the driver's callbacks. A system printer answers before InicioTicket returns, except while
// a Word ticket converts: the tickets behind it wait their turn. Every ticket is answered
// exactly once, to an owner that still exists.
#include "compat/ports/portparale.h"
#include "compat/word/envioimpresion.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/impresionenindicador.h"
#include "printing/clsacentos.h"
#include "printing/mezclamascara.h"
#include "printing/wordmerge.h"
#include "startup/cfgdispositivo.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class ReservaDispositivos;

class impresora final : public ControladorImpresora {
public:
    // Phases of the ticket in progress (FaseTicket); 0 and above: the index of the last line sent.
    static constexpr int kSinEnviar = -1;
    static constexpr int kPreTicket = -2;
    static constexpr int kPostTicket = -3;
    static constexpr int kFinCopia = -4;
    // The extra wait of every piece sent on a line, in milliseconds.
    static constexpr int16_t kEsperaPieza = 500;

    explicit impresora(ReservaDispositivos& reserva);
    ~impresora() override;
    impresora(const impresora&) = delete;
    impresora& operator=(const impresora&) = delete;

    // Registers this class as the printer the pool creates.
    static void Registrar();

    void WhoAmI(int16_t i, bool vivo) override;
    void IAmFromWindows(int16_t i) override;
    // msk: the mask file's bytes as Windows-1252 text (one character a byte).
    void InicioTicket(AmoImpresora* f, const QString& msk, const trebuc::VariantList& blq) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void ImpresionConfirmada(int16_t res) override;
    int16_t ResultOpn() const override;

    // ---- what the object holds, for its users' checks --------------------------------------
    bool EsWindows() const { return m_windows; }
    // The position in the system's list; -1 until bound to a system printer.
    int16_t Posicion() const { return m_posicion; }
    int FaseTicket() const { return m_fase; }
    // Tickets queued, the one in progress included.
    int TicketsEnCola() const { return static_cast<int>(m_cola.size()); }
    // A Word ticket is being converted or handed to the print service.
    bool WordEnCurso() const { return m_word != nullptr; }
    const CfgImpresora& Configuracion() const { return m_cfg; }

    // ---- the outside world -----------------------------------------------------------------
    // A system printer's document: a QPrinter on the printer of that name, made once for each
    // copy printed. Tests put one that writes PDF files in its place; an empty function puts
    // the program's back.
    using CreadorDocumento = std::function<std::unique_ptr<QPrinter>(const QString& nombre)>;
    static void setCreadorDocumento(CreadorDocumento creador);
    // The parallel port of a configured printer. An empty function puts PortParale back.
    using CreadorPuertoParalelo = std::function<std::unique_ptr<PortParale>()>;
    static void setCreadorPuertoParalelo(CreadorPuertoParalelo creador);
    // How a Word ticket's PDF reaches the system printer. An empty function puts lp back.
    static void setEnvioWord(word::Envio envio);

    // Sets the ticket font of the general settings on the painter's font: family, size, bold,
    // italic, in that order, stopping at the first of the last three that the printer does not
    // take (that one is left as it was). A family the station lacks gives way to the station's
    // fixed-pitch stand-in (its metric twin where there is one), and the size and the style
    // apply to whatever family is left. True when all four took.
    static bool AplicarFuente(QPainter& pintor);

private:
    enum class Salida { Ninguna, Windows, Paralelo, Linea, Dispositivo };
    enum class Espera { Nada, Pieza, Confirmacion };

    struct TicketEnCola {
        AmoImpresora* owner = nullptr;
        std::weak_ptr<void> vidaOwner;
        QList<QByteArray> lines;
        int copies = 1;
    };
    // A ticket on a system printer, waiting behind a Word ticket.
    struct TicketWindows {
        AmoImpresora* owner = nullptr;
        std::weak_ptr<void> vidaOwner;
        bool word = false;
        TicketImprimible ticket;
        ListaCamposWord campos;
        QString documento;
        QString basePdf; // the file's name on the PDF printer
    };
    // The next piece and what to do: 0 send it, 1 a copy ended and more are due, 2 the last
    // copy ended.
    struct Paso {
        QByteArray pieza;
        int accion = 0;
    };

    void liberar();
    void avisar(AmoImpresora* f, const std::weak_ptr<void>& vida, int16_t res);
    // The pieces of one ticket line for a line, device or parallel printer.
    void piezasDeLinea(const LineaTicket& linea, bool terminal, QList<QByteArray>& piezas) const;
    void prepararMezcla();

    void EncolarTicket(AmoImpresora* f, const TicketImprimible& ticket);
    void ArrancarTicket();
    Paso SiguienteLinea();
    void seguir(Paso paso);
    void EnviarLinea(const QByteArray& pieza);
    void confirmar();
    void FinTicket(int16_t res);
    void ImprimirParalelo(AmoImpresora* f, const TicketImprimible& ticket);
    void ImprimirWindows(AmoImpresora* f, const std::weak_ptr<void>& vida, const TicketImprimible& ticket,
                         const QString& basePdf);
    void AtenderWindows();
    void ImprimirWord(const TicketWindows& t);
    void FinWord(bool ok);

    ReservaDispositivos& m_reserva;
    MezclaMascara m_mezcla;

    Salida m_salida = Salida::Ninguna;
    bool m_windows = false;
    int16_t m_posicion = -1;
    int16_t m_numero = -1;
    CfgImpresora m_cfg;
    std::unique_ptr<clsAcentos> m_perfil;
    std::unique_ptr<PortParale> m_paralelo;
    bool m_paraleloAbierto = false;
    CanalComunicacion* m_linea = nullptr;
    std::shared_ptr<ControladorIndicador> m_driver;
    ImpresionEnIndicador* m_impresionDriver = nullptr;

    QList<TicketEnCola> m_cola;
    bool m_enCurso = false; // the head of the queue has started
    Espera m_espera = Espera::Nada;
    int m_fase = kSinEnviar;

    QList<TicketWindows> m_colaWindows;
    bool m_atendiendo = false;
    std::unique_ptr<WordMerge> m_word;
    AmoImpresora* m_ownerWord = nullptr;
    std::weak_ptr<void> m_vidaOwnerWord;
    bool m_avisadoLibreOffice = false;
};
