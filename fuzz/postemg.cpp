// The self-service post and dosing post drivers behind a fake line fed any poll and command
// answers (short and long records, either poll), in any order with the printer's, the manoeuvre
// adapter's and the platform's calls. Properties:
// - at most one command is on the line at a time;
// - every print line, print check and outputs order is answered exactly once;
// - every display frame carries 40 characters of data;
// - a poll answer whose record fails its check gives no reading.
#include "terminals/postemg.h"
#include "compat/trebuc/codec1252.h"
#include "devices/amoterminal.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorimpresora.h"
#include "devices/fabricacanales.h"
#include "devices/reservadispositivos.h"
#include "peer/simulatedposte.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/fuzzsupport.h"
#include "support/virtualclock.h"
#include "terminals/dosifamg.h"
#include "terminals/tramaposte.h"

#include <QList>
#include <memory>

namespace {

// One question waiting for its answer. dueno is the client to be answered and is not owned, so an
// entry must leave its queue before that client is destroyed.
struct Pregunta {
    QString texto;
    ClienteCanal* dueno;
};

// A line that never answers by itself: a question only joins a queue, commands in cola1 and polls
// in cola2, and the fuzz loop decides when responder answers the head entry and with what.
class LineaFalsa : public CanalComunicacion {
public:
    int16_t ResultOpn() const override { return 0; }
    int16_t CanalUso() const override { return 0; }
    void setCanalUso(int16_t) override {}
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t, int16_t, const trebuc::Variant&, int16_t,
                   ClienteCanal* f) override {
        // A second command while one is still queued breaks the one-at-a-time rule, so the check
        // comes before the append.
        FUZZ_CHECK_MSG(cola1.isEmpty(), fuzz::show(s));
        const QByteArray b = trebuc::Cp1252::encode(s);
        // A frame whose third byte is "1" must be 46 bytes long: three before the data, 40 of data
        // and three after it.
        if (b.size() > 2 && b[2] == '1') FUZZ_CHECK_MSG(b.size() == 3 + 40 + 2 + 1, fuzz::show(b));
        cola1.append(Pregunta{s, f});
    }
    void Pregunta2(const QString& s, int16_t, int16_t, const trebuc::Variant&, ClienteCanal* f) override {
        cola2.append(Pregunta{s, f});
    }
    // An entry that has not been closed is still at the head of its queue, so repeating a question
    // adds nothing.
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    // Removes the head entry only during an answer and only for its own client. Setting atendiendo
    // to 0 makes a second close within the same answer harmless: it cannot remove a question
    // queued in between.
    void CerrarProtocolo(ClienteCanal* obj) override {
        QList<Pregunta>& cola = atendiendo == 2 ? cola2 : cola1;
        if (atendiendo && !cola.isEmpty() && cola.first().dueno == obj) cola.removeFirst();
        atendiendo = 0;
    }
    void SuprimirPendientes(ClienteCanal* frm) override {
        cola1.removeIf([frm](const Pregunta& p) { return p.dueno == frm; });
        cola2.removeIf([frm](const Pregunta& p) { return p.dueno == frm; });
    }
    // The head entry stays queued while its client handles the answer; the client takes it out
    // through CerrarProtocolo. If it does not, the next answer goes to the same entry. With
    // nothing queued the answer is dropped.
    void responder(int cola, const QByteArray& rx, int16_t res) {
        QList<Pregunta>& q = cola == 1 ? cola1 : cola2;
        if (q.isEmpty()) return;
        atendiendo = cola;
        if (cola == 1)
            q.first().dueno->Respuesta1(trebuc::Cp1252::decode(rx), res);
        else
            q.first().dueno->Respuesta2(trebuc::Cp1252::decode(rx), res);
        // Needed when the client did not close: a later close outside an answer would otherwise
        // still remove the head.
        atendiendo = 0;
    }
    QList<Pregunta> cola1, cola2;
    // The queue whose answer is being delivered, 1 or 2, and 0 outside responder.
    int atendiendo = 0;
};

// Not owned: it points into the channel the factory handed out last, and is valid only while that
// channel's owner keeps it.
LineaFalsa* g_linea = nullptr;

// Asks one thing at a time, as the ticket printer and the manoeuvre adapter do.
class Impresora : public ControladorImpresora {
public:
    void WhoAmI(int16_t, bool) override {}
    void IAmFromWindows(int16_t) override {}
    void InicioTicket(AmoImpresora*, const QString&, const trebuc::VariantList&) override {}
    int16_t ResultOpn() const override { return 0; }
    void ImpresionConfirmada(int16_t) override { oir(); }
    void Respuesta1(const QString&, int16_t) override { oir(); }
    // Both kinds of answer end here. An answer nobody waits for fails at once; one that never
    // comes leaves esperando above 0 for the check at the end of the run.
    void oir() {
        FUZZ_CHECK(esperando > 0);
        --esperando;
    }
    int esperando = 0;
};

class Maniobra : public ClienteCanal {
public:
    void Respuesta1(const QString&, int16_t) override {
        FUZZ_CHECK(esperando > 0);
        --esperando;
    }
    void Respuesta2(const QString&, int16_t) override {}
    int esperando = 0;
};

// The platform side of the post. While dentro is not 0, ControlExterno and ManiobraSalida call the
// driver back before they return, which exercises reentry in the middle of a driver's own call.
class Plataforma : public AmoTerminal, public AmoIndicador {
public:
    void RefresError(int16_t, int16_t) override {}
    // Counts readings, so a poll step can tell whether its answer produced one.
    void RefresVisor(bool, bool, bool, float, int16_t) override { ++lecturas; }
    int32_t Estado() const override { return 1; }
    float Peso() const override { return 0; }
    bool Esta() const override { return true; }
    trebuc::Variant ControlExterno(const QString&, trebuc::Variant&) override {
        if (dentro && eventos) eventos->AmoForm_Progreso(dentro, QString());
        return respuesta;
    }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override {
        if (dentro && eventos) eventos->AmoForm_Progreso(dentro, QString());
        return respuesta.isNumeric() && respuesta.toBool();
    }
    trebuc::Variant FaseOrdenCarga(const QString&, int16_t) override { return trebuc::Variant(false); }
    trebuc::Variant respuesta;
    int16_t dentro = 0;
    EventosPlataforma* eventos = nullptr;
    int lecturas = 0;
};

// The configuration and the factory are global, so they are set once per process, and before any
// post is created.
void preparar() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    Literal::Catalogo().CargarTextosBase();
    CanalesPorDefecto();
    CfgCanales()[0].UsoCanal = 1;
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    // Registered under 1, the same value channel 0 has in UsoCanal. The pointer is noted before
    // ownership passes to the caller.
    FabricaCanales::Registrar(1, [](int16_t) {
        auto l = std::make_unique<LineaFalsa>();
        g_linea = l.get();
        return l;
    });
    DispositivosPorDefecto();
    CfgIndicador& c = CfgIndicadores()[0];
    c.Modelo = 5;
    c.Canal = 0;
    c.Direccion = 1;
    c.Desatendido = 1;
}

// Takes the next input byte, or 0 when none is left, so a step cut short by the end of the input
// still runs, with zeros as its arguments.
unsigned char tomar(QByteArray& in) {
    if (in.isEmpty()) return 0;
    const unsigned char c = static_cast<unsigned char>(in.at(0));
    in.remove(0, 1);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    preparar();
    QByteArray in = fuzz::bytes(data, size);
    // The clock and the three clients are declared outside the inner block so that they outlive
    // the post, which holds pointers to them.
    VirtualClock reloj;
    Plataforma plataforma;
    Impresora impresora;
    Maniobra maniobra;
    {
        ReservaDispositivos reserva;
        // Cleared so that the check after FreeRun proves this run opened its own channel, not that
        // an earlier one did.
        g_linea = nullptr;
        // the first byte chooses the post
        const bool dosifica = tomar(in) & 1;
        std::unique_ptr<PosteMicrogram> poste;
        // Exactly one of mg and dosifa is set; they give access to the calls only one of the two
        // posts has.
        PosteMg* mg = nullptr;
        DosifaMg* dosifa = nullptr;
        if (dosifica) {
            auto d = std::make_unique<DosifaMg>(reserva, &reloj);
            dosifa = d.get();
            poste = std::move(d);
        } else {
            auto m = std::make_unique<PosteMg>(reserva, &reloj);
            mg = m.get();
            poste = std::move(m);
        }
        EventosPlataforma* eventos = mg ? static_cast<EventosPlataforma*>(mg) : dosifa;
        plataforma.eventos = eventos;
        poste->WhoAmI(0, true);
        poste->ElAmo(&plataforma);
        poste->FreeRun(true);
        FUZZ_CHECK(g_linea);
        LineaFalsa& linea = *g_linea;

        int pasos = 0;
        // At most 399 steps, each using at least one byte.
        while (!in.isEmpty() && ++pasos < 400) {
            const unsigned char op = tomar(in);
            // The remainder picks the step and bits 16 and 32 vary it: 20 is a stable record
            // without a card, 40 an unstable one with a card, 50 a stable one with a card.
            switch (op % 10) {
            case 0: { // a good record
                SimulatedPoste::State s;
                s.dosing = dosifica;
                // From -200 to 820 in steps of 4, so negative weights occur too.
                s.weight = tomar(in) * 4 - 200;
                s.stable = op & 16;
                if (op & 32) s.card = "0042";
                if (dosifica) {
                    // One byte sets three fields: 87 gives typed 12000 (low bits 3), key "1" (next
                    // two bits 1) and dosingDigit 5 (87 >> 4).
                    const unsigned char b = tomar(in);
                    s.typed = (b & 3) == 3 ? 12000 : 0;
                    s.key = " 12 "[(b >> 2) & 3];
                    s.dosingDigit = (b >> 4) % 10;
                }
                linea.responder(2, SimulatedPoste::record(s), 0);
                break;
            }
            case 1: { // any poll answer
                const QByteArray rx = fuzz::takeLine(in);
                const int antes = plataforma.lecturas;
                linea.responder(2, rx, 0);
                // The record reader judges the same text separately; what it refuses must neither
                // refresh the display nor leave a weight behind.
                if (!TramaPoste::LeerRegistro(trebuc::Cp1252::decode(rx), dosifica)) {
                    FUZZ_CHECK_MSG(plataforma.lecturas == antes, fuzz::show(rx));
                    FUZZ_CHECK(poste->Peso().isNull());
                }
                break;
            }
            case 2:
                // An empty answer with a result from 0 to 29, on either queue.
                linea.responder(op & 16 ? 2 : 1, QByteArray(), static_cast<int16_t>(tomar(in) % 30));
                break;
            case 3: { // a good command answer
                if (linea.cola1.isEmpty()) break;
                const QByteArray cabeza = trebuc::Cp1252::encode(linea.cola1.first().texto);
                // The literal is split because a hex escape takes in every hex digit after it:
                // "\x020" would be one character, not two. The answer then echoes the command's
                // third byte.
                QByteArray rx = QByteArray("\x02"
                                           "0") +
                                cabeza.at(2);
                // The answer to a "4" command carries one more digit, here either value.
                if (cabeza.at(2) == '4') rx += (op & 16) ? '1' : '0';
                linea.responder(1, rx + '\x03', 0);
                break;
            }
            case 4: // any command answer
                linea.responder(1, fuzz::takeLine(in), 0);
                break;
            case 5:
                // One order at a time, counted before the call because the answer may arrive
                // inside it.
                if (impresora.esperando == 0) {
                    ++impresora.esperando;
                    if (op & 16)
                        poste->ConfirmarImpresion(&impresora);
                    else
                        poste->ImprimLin(3, QStringLiteral("LINEA"), &impresora);
                }
                break;
            case 6:
                if (dosifa) {
                    // Odd bytes dose: 33 asks for 3316.5 with 2 as second argument. Otherwise bit
                    // 2 selects the keyboard, switched on by bit 4 (6 on, 2 off), and the rest
                    // reset the data.
                    const unsigned char b = tomar(in);
                    if (b & 1)
                        dosifa->Dosificar(b * 100.5, static_cast<int16_t>(b >> 4));
                    else if (b & 2)
                        dosifa->HabilitarTeclado(b & 4);
                    else
                        dosifa->ResetDatosPoste();
                    break;
                }
                if (maniobra.esperando == 0) {
                    ++maniobra.esperando;
                    mg->EnvioOrdenManiobra(tomar(in), &maniobra);
                }
                break;
            case 7: {
                const unsigned char b = tomar(in);
                // 0 gives Null, 1 False, 2 and 3 True. This and dentro, 0 to 8, hold until the
                // next step of this kind.
                plataforma.respuesta = (b & 3) == 0   ? trebuc::Variant::null()
                                       : (b & 3) == 1 ? trebuc::Variant(false)
                                                      : trebuc::Variant(true);
                plataforma.dentro = static_cast<int16_t>((b >> 2) % 9);
                break;
            }
            case 8: {
                const unsigned char b = tomar(in);
                int16_t ok = static_cast<int16_t>(b % 3);
                datManiobra dat;
                dat.DosifiModo = static_cast<int16_t>(b % 4);
                if (b & 8) dat.IDTransito = trebuc::Variant(int32_t(7));
                dat.IDVehiculo = trebuc::Variant(int32_t(25));
                dat.DosifiNeto = trebuc::Variant(double(b) * 40);
                // Bit 64 wins over 128, so 192 asks for the permission to verify. The same bits
                // also feed ok and dat, whose values are therefore not independent of the call
                // chosen.
                if (b & 64)
                    eventos->AmoForm_PermisoParaVerificar(1, ok);
                else if (b & 128)
                    eventos->AmoForm_PermisoManiobra(1, dat, ok);
                else
                    eventos->AmoForm_Progreso(static_cast<int16_t>(b % 9),
                                              (b & 32) ? QStringLiteral("X") : QString());
                break;
            }
            default:
                reloj.advance(tomar(in) * 50);
                if (op & 16 && mg) mg->ResetTarjeta();
                break;
            }
        }
        // every order asked for is answered once the line answers well
        for (int i = 0; i < 64 && !linea.cola1.isEmpty(); ++i) {
            // Answering one command may put the next on the line, hence the repeated rounds. The
            // text is copied first because the answer can remove the entry.
            const QByteArray cabeza = trebuc::Cp1252::encode(linea.cola1.first().texto);
            QByteArray rx = QByteArray("\x02"
                                       "0") +
                            cabeza.at(2);
            if (cabeza.at(2) == '4') rx += '0';
            linea.responder(1, rx + '\x03', 0);
        }
        // Only commands must be used up; a poll may still be waiting in cola2.
        FUZZ_CHECK(linea.cola1.isEmpty());
        FUZZ_CHECK(impresora.esperando == 0);
        FUZZ_CHECK(maniobra.esperando == 0);
        // Cut before the block ends, so a platform call made while the post is being destroyed
        // cannot call back into it.
        plataforma.eventos = nullptr;
    }
    return 0;
}
