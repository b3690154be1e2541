#pragma once
// What the ticket-printer tests put around the printer: the device pool with the printer
// registered, a line that keeps every piece sent on it until the test answers, a printing
// driver that the test answers the same way, a parallel port that refuses chosen writes, and
// owners that record their answers. The profiles live in the IMPRIM.CFG of a temporary program
// folder.
#include "compat/ports/portparale.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/variant.h"
#include "devices/amoimpresora.h"
#include "devices/canalcomunicacion.h"
#include "devices/controladorindicador.h"
#include "devices/impresionenindicador.h"
#include "devices/reservadispositivos.h"
#include "printing/impresora.h"
#include "startup/cfgdispositivo.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>

inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toPercentEncoding(" :").toStdString() << '"'; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QByteArray Cp(const char* utf8) { return trebuc::Cp1252::encode(QString::fromUtf8(utf8)); }
inline QString Mascara(const char* utf8) { return QString::fromUtf8(utf8); }

inline QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b) out.append(static_cast<char>(v));
    return out;
}

// The owner of tickets: keeps every answer, and may react inside one.
class AmoPrueba : public AmoImpresora {
public:
    void TicketYaImpreso(int16_t res) override {
        resultados << res;
        if (alTerminar) alTerminar(res);
    }
    QList<int16_t> resultados;
    std::function<void(int16_t)> alTerminar;
};

// Keeps every question; the head stays until its owner closes it, as on a real line.
class LineaPrueba : public CanalComunicacion {
public:
    struct Pregunta {
        QByteArray bytes;
        int16_t espera;
        int16_t longitud;
        trebuc::Variant fin;
        ClienteCanal* f;
    };

    explicit LineaPrueba(int16_t n) : uso(n) {}
    int16_t ResultOpn() const override { return resultOpn; }
    int16_t CanalUso() const override { return uso; }
    void setCanalUso(int16_t c) override { uso = c; }
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t,
                   ClienteCanal* f) override {
        const Pregunta p{trebuc::Cp1252::encode(s), t, w, e, f};
        enviadas << p;
        cola << p;
        registro << QStringLiteral("P");
    }
    void Pregunta2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg1(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void MismaPreg2(const QString&, int16_t, int16_t, const trebuc::Variant&, ClienteCanal*) override {}
    void CerrarProtocolo(ClienteCanal* obj) override {
        registro << QStringLiteral("C");
        if (!cola.isEmpty() && cola.first().f == obj) cola.removeFirst();
    }
    void SuprimirPendientes(ClienteCanal* frm) override {
        registro << QStringLiteral("S");
        cola.removeIf([frm](const Pregunta& p) { return p.f == frm; });
    }

    // Answers the head question (sent, as a send-only question is answered).
    void responder(int16_t res = 0) {
        ASSERT_FALSE(cola.isEmpty()) << "no piece in flight";
        cola.first().f->Respuesta1(QString(), res);
    }
    // Answers every piece with 0 while there is one; the number of answers.
    int responderTodo() {
        int n = 0;
        while (!cola.isEmpty() && n < 100000) {
            cola.first().f->Respuesta1(QString(), 0);
            ++n;
        }
        return n;
    }
    QByteArray todo() const {
        QByteArray out;
        for (const Pregunta& p : enviadas) out += p.bytes;
        return out;
    }
    QList<QByteArray> piezas() const {
        QList<QByteArray> out;
        for (const Pregunta& p : enviadas) out << p.bytes;
        return out;
    }

    int16_t uso;
    int16_t resultOpn = 0;
    QList<Pregunta> enviadas;
    QList<Pregunta> cola;
    QStringList registro;
};

// An indicator driver with a printer. Each ImprimLin and ConfirmarImpresion waits for the
// test's answer, or is answered at once when `inmediato` holds (as a driver without a line does).
class DriverImpresor : public ControladorIndicador, public ImpresionEnIndicador {
public:
    void WhoAmI(int16_t, bool vivo) override { terminado = !vivo; }
    void FreeRun(bool) override {}
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    void ElAmo(AmoIndicador*) override {}
    int16_t ResultOpn() const override { return resultOpn; }
    bool Zombi() const override { return terminado; }

    void ImprimLin(int16_t can, const QString& s, ControladorImpresora* a) override {
        registro << QStringLiteral("L%1 ").arg(can) + s;
        amo = a;
        if (inmediato) a->Respuesta1(QString(), respuestaLinea);
    }
    void ConfirmarImpresion(ControladorImpresora* a) override {
        registro << QStringLiteral("C");
        amo = a;
        if (inmediato) a->ImpresionConfirmada(confirmaciones.isEmpty() ? int16_t(0) : confirmaciones.takeFirst());
    }
    trebuc::Variant Recocinado(const trebuc::Variant& otr) override {
        registro << QStringLiteral("R");
        return recocinar ? recocinar(otr) : otr;
    }

    void responderLinea(int16_t res = 0) { amo->Respuesta1(QString(), res); }
    void confirmar(int16_t res = 0) { amo->ImpresionConfirmada(res); }

    QStringList registro;
    ControladorImpresora* amo = nullptr;
    bool inmediato = false;
    int16_t respuestaLinea = 0;
    QList<int16_t> confirmaciones;
    std::function<trebuc::Variant(const trebuc::Variant&)> recocinar;
    int16_t resultOpn = 0;
    bool terminado = false;
};

// A parallel port whose writes fail when their number (from 0, over its whole life) is listed.
class PuertoPrueba : public PortParale {
public:
    bool Abrir(int16_t n) override {
        registro << QStringLiteral("Abrir %1").arg(n);
        return abre;
    }
    bool Imprimir(const QByteArray& s) override {
        const int numero = static_cast<int>(escritos.size());
        escritos << s;
        return !fallos.contains(numero);
    }
    bool cerrar() override {
        registro << QStringLiteral("cerrar");
        return true;
    }
    QStringList registro;
    QList<QByteArray> escritos;
    QList<int> fallos;
    bool abre = true;
};

// IMPRIM.CFG of the tests: "Linea" sends CR LF after each line and frames the ticket with a
// two-chunk pre-ticket sequence and a form feed; "Param" carries the advance in each line;
// "Desnudo" has no sequences at all.
inline const char* const kImprimPrueba =
    "[Linea]\r\n"
    "LongMax=40\r\n"
    "PreTicket=27,64,13,\"I\"\r\n"
    "PostLinea=13,10\r\n"
    "PostTicket=12\r\n"
    "[Param]\r\n"
    "LongMax=40\r\n"
    "PreLinea=2\r\n"
    "PostLinea=27,74,##\r\n"
    "PostTicket=27,105\r\n"
    "[Desnudo]\r\n"
    "LongMax=80\r\n"
    "[#TC#ASCIIBASE]\r\n"
    "á:160, ñ:164, Ñ:165\r\n";

class ImpresoraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Printer 0 of the table as given, taken from the pool (bound then).
    std::shared_ptr<ControladorImpresora> impresoraConfigurada(const CfgImpresora& cfg);
    // A line printer on line 0 with the given profile.
    std::shared_ptr<ControladorImpresora> impresoraLinea(const QString& perfil = QStringLiteral("Linea"));
    // A printer on indicator 0 of the given model (1: a printer output; 17: a terminal's own).
    std::shared_ptr<ControladorImpresora> impresoraDispositivo(int16_t modelo, const QString& perfil = QStringLiteral("Linea"));
    impresora& propia(const std::shared_ptr<ControladorImpresora>& p) { return dynamic_cast<impresora&>(*p); }

    TempFolder carpeta;
    RecordingMessages mensajes;
    std::unique_ptr<ReservaDispositivos> reserva;
    LineaPrueba* linea = nullptr;   // the line 0 the pool made
    DriverImpresor* driver = nullptr; // the driver of indicator 0 the pool made
    QString carpetaAnterior;
};

// A ticket field array: Empty everywhere but the given codes.
trebuc::VariantList Bloque(std::initializer_list<std::pair<int, trebuc::Variant>> valores);
