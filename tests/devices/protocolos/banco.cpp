/*
 * Runs a protocol driver with no hardware behind it. A driver's question goes into one of two
 * queues and waits there until the test calls responder, which hands the reply to the asking
 * driver in the same call; the driver then closes the question, may queue the next and reports to
 * AmoGrabador, where the test reads the outcome. SetUp registers the scripted lines and the
 * drivers before it makes the pool, and crear needs that pool. TearDown lets the driver go before
 * the pool and then puts the global tables back.
 */
#include "banco.h"

#include "compat/trebuc/codec1252.h"
#include "devices/drivers/registroprotocolos.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"

void LineaGuion::Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                           ClienteCanal* f) {
    const PreguntaVista p{1, s, t, w, e, o, f};
    m_cola1 << p;
    historial << p;
}

void LineaGuion::Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) {
    const PreguntaVista p{2, s, t, w, e, 0, f};
    m_cola2 << p;
    historial << p;
}

// Removes a question only during an answer, and only if the asker stands at the head of that
// queue. Clearing m_actual means a second close in the same answer removes nothing.
void LineaGuion::CerrarProtocolo(ClienteCanal* obj) {
    ++cierres;
    if (m_actual == 0) return;
    QList<PreguntaVista>& q = cola(m_actual);
    if (q.isEmpty() || q.first().dueno != obj) return;
    q.removeFirst();
    m_actual = 0;
}

void LineaGuion::SuprimirPendientes(ClienteCanal* frm) {
    ++supresiones;
    const auto suyo = [frm](const PreguntaVista& p) { return p.dueno == frm; };
    m_cola1.removeIf(suyo);
    m_cola2.removeIf(suyo);
}

bool LineaGuion::responder(int q, const QString& rx, int16_t res) {
    if (cola(q).isEmpty()) return false;
    m_actual = q;
    // Kept in a local because the answer may remove the head and queue another question.
    ClienteCanal* dueno = cola(q).first().dueno;
    if (q == 1)
        dueno->Respuesta1(rx, res);
    else
        dueno->Respuesta2(rx, res);
    m_actual = 0;
    return true;
}

const PreguntaVista* LineaGuion::cabeza(int q) const {
    const QList<PreguntaVista>& c = q == 1 ? m_cola1 : m_cola2;
    return c.isEmpty() ? nullptr : &c.first();
}

QString visor(bool e, bool n, bool z, float peso) {
    return QStringLiteral("visor %1%2%3 %4")
        .arg(e ? QLatin1Char('e') : QLatin1Char('-'))
        .arg(n ? QLatin1Char('n') : QLatin1Char('-'))
        .arg(z ? QLatin1Char('z') : QLatin1Char('-'))
        .arg(QString::number(peso));
}

void AmoGrabador::RefresError(int16_t ni, int16_t res) {
    informes << QStringLiteral("error %1").arg(res);
    numeros << ni;
}

void AmoGrabador::RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) {
    informes << visor(e, n, z, Pes);
    pesos << Pes;
    numeros << ni;
}

void BancoDriver::SetUp() {
    reloj.install();
    CanalesPorDefecto();
    for (CfgCanal& c : CfgCanales()) c.UsoCanal = 1;
    // Use 4 gets no maker, which is how a test obtains a driver without a line.
    for (int16_t uso : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)})
        FabricaCanales::Registrar(uso, [](int16_t n) { return std::make_unique<LineaGuion>(n); });
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    RegistrarDriversProtocolo();
    reserva = std::make_unique<ReservaDispositivos>();
}

void BancoDriver::TearDown() {
    driver.reset(); // every object the pool handed out goes before the pool
    reserva.reset();
    FabricaDispositivos::Restablecer();
    FabricaCanales::Restablecer();
    CanalComunicacion::setFuenteCfgCanal({});
    DispositivosPorDefecto();
    CanalesPorDefecto();
}

void BancoDriver::crear(const CfgIndicador& cfg) {
    CfgIndicadores().assign(1, cfg);
    driver = reserva->ObtenerIndicador(0);
    ASSERT_TRUE(driver);
    linea = dynamic_cast<LineaGuion*>(reserva->ObjetoCanal(cfg.Canal));
    driver->ElAmo(&amo);
}

CfgIndicador BancoDriver::registro(int16_t modelo, int16_t direccion, int16_t timeOut) {
    CfgIndicador c;
    c.Modelo = modelo;
    c.Canal = 1;
    c.Direccion = direccion;
    c.TimeOut = timeOut;
    return c;
}

QString BancoDriver::ultimaPregunta() const {
    for (auto it = linea->historial.crbegin(); it != linea->historial.crend(); ++it)
        if (it->cola == 2) return it->texto;
    return QString();
}

QString s(const char* texto) { return QString::fromLatin1(texto); }

// Codes go through code page 1252, unlike s(): 0x80 becomes the euro sign here and U+0080 there.
QString bytes(std::initializer_list<int> codigos) {
    QString t;
    for (int c : codigos) t += trebuc::Cp1252::toUnicode(static_cast<unsigned char>(c));
    return t;
}

// Declared in Qt's own namespace so that googletest finds them by argument-dependent lookup; a
// carriage return prints as 13 in angle brackets.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"';
    for (QChar c : texto) {
        if (c.unicode() < 32 || c.unicode() > 126)
            *os << '<' << int(c.unicode()) << '>';
        else
            *os << char(c.unicode());
    }
    *os << '"';
}
void PrintTo(QChar c, std::ostream* os) { PrintTo(QString(c), os); }
QT_END_NAMESPACE
