/*
 * Turns a line's record into a page of dialog fields and back, and lists the serial devices a COM
 * port can be pointed at. Cargar fills the page, replacing unreadable serial settings with a
 * default set; Guardar runs Validar first and writes the record only when no message results.
 * AjustarUsoCanal decides by line kind which fields are checked and whether the chosen COM port is
 * stored. The device functions share one replaceable source of ports and work on the caller's port
 * map.
 */
#include "setup/edicioncanal.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "startup/catalogotextos.h"
#include "startup/formasini.h"
#include "startup/mapapuertos.h"

#include <QLocale>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace EdicionCanal {

namespace {

constexpr int16_t kUsoDde = 5;
const char16_t* const kGrupo = u"editcom";
constexpr int32_t kTextoNoExiste = 12, kTextoPuerto = 13, kTextoDireccion = 14, kTextoPortRemoto = 15;

// While this function is empty, PuertosSistema asks the system itself.
FuentePuertos& fuente() {
    static FuentePuertos f;
    return f;
}

QString agrupado(int32_t n) {
    QString cifras = QString::number(n);
    const QString sep = QLocale().groupSeparator();
    // Works from the right, so an insertion does not shift the places still to be done: 19200 gets
    // its separator at position 2, and 110 gets none.
    for (qsizetype i = cifras.size() - 3; i > 0; i -= 3)
        cifras.insert(i, sep);
    return cifras;
}

// A field of digits only (after blanks) whose value lies in lo..hi.
bool enteroEnRango(const QString& texto, int lo, int hi) {
    // Nine digits at most fit an int, so toInt cannot overflow. A sign, a decimal point or an
    // empty field fails here.
    static const QRegularExpression cifras(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = texto.trimmed();
    if (!cifras.match(t).hasMatch()) return false;
    const int v = t.toInt();
    return v >= lo && v <= hi;
}

template <typename Pred> int primero(int cuantos, Pred pred) {
    for (int i = 0; i < cuantos; ++i)
        if (pred(i)) return i;
    return -1;
}

} // namespace

QStringList TextosBaudios() {
    QStringList l;
    for (int32_t b : kBaudios)
        l << agrupado(b);
    return l;
}
QStringList TextosParidad() {
    return {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")};
}
QStringList TextosDatos() {
    return {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
}
QStringList TextosParada() {
    return {QStringLiteral("1"), QStringLiteral("2")};
}

// The rate comes from kBaudios and not from the list's text, whose thousands separator must stay
// out of the record. Selections 6, 0, 2 and 0 give "9600,N,8,1".
QString ComponerParametros(const SeleccionSerie& s) {
    auto entrada = [](const QStringList& l, int i) { return l.value(i); };
    const QString baudios =
        s.baudios >= 0 && s.baudios < int(kBaudios.size()) ? QString::number(kBaudios[s.baudios]) : QString();
    return baudios + ',' + entrada(TextosParidad(), s.paridad).left(1) + ',' +
           entrada(TextosDatos(), s.datos) + ',' + entrada(TextosParada(), s.parada);
}

// Fields are cut one by one from the front of resto. The first three must leave something behind
// and the fourth nothing, which refuses a missing or an extra field. "4800,E,7,2" selects 5, 2, 1
// and 1.
bool InterpretarParametros(const QString& texto, SeleccionSerie& s) {
    QString resto = texto;
    const QString coma = QStringLiteral(",");

    const QString baudios = Utilidades::CortaHasta(resto, coma);
    if (resto.isEmpty()) return false;
    const double b = trebuc::Vb::Val(baudios);
    const int ib = primero(int(kBaudios.size()), [&](int i) { return kBaudios[i] == b; });
    if (ib < 0) return false;
    s.baudios = ib;

    const QString paridad = Utilidades::CortaHasta(resto, coma);
    if (resto.isEmpty()) return false;
    const QStringList paridades = TextosParidad();
    const int ip = primero(int(paridades.size()), [&](int i) { return paridades[i].left(1) == paridad; });
    if (ip < 0) return false;
    s.paridad = ip;

    const QString datos = Utilidades::CortaHasta(resto, coma);
    if (resto.isEmpty()) return false;
    const QStringList ld = TextosDatos();
    const int id =
        primero(int(ld.size()), [&](int i) { return trebuc::Vb::Val(ld[i]) == trebuc::Vb::Val(datos); });
    if (id < 0) return false;
    s.datos = id;

    const QString parada = Utilidades::CortaHasta(resto, coma);
    if (!resto.isEmpty()) return false;
    const QStringList lp = TextosParada();
    const int is =
        primero(int(lp.size()), [&](int i) { return trebuc::Vb::Val(lp[i]) == trebuc::Vb::Val(parada); });
    if (is < 0) return false;
    s.parada = is;
    return true;
}

Disposicion AjustarUsoCanal(int16_t uso, int16_t canalRemoto) {
    Disposicion d;
    switch (uso) {
    case 0:
    case 1:
        d.direccion = d.serie = d.puerto = true;
        break;
    case 2:
    case 3:
        d.direccion = d.tcp = true;
        d.serie = canalRemoto >= 1;
        break;
    case kUsoDde:
        d.dde = true;
        break;
    default: // reserved: nothing to set
        break;
    }
    return d;
}

bool SerieConCanalRemoto(const QString& txCan) {
    return trebuc::Vb::Val(txCan) > 0;
}

double AltoDialogo(const Disposicion& d, double bordeTcp, double bordeSerie) {
    return (d.tcp ? bordeTcp : bordeSerie) + 32 * Utilidades::TwipsPixelY();
}

Pagina Cargar(const CfgCanal& canal) {
    Pagina p;
    p.puerto = canal.Puerto >= 1 && canal.Puerto <= kPuertosCom ? canal.Puerto : 0;
    p.uso = canal.UsoCanal;
    if (canal.UsoCanal == kUsoDde) {
        // For this kind Parametros holds the conversation text, so the serial lists start from the
        // default set.
        p.dde = canal.Parametros;
        InterpretarParametros(QStringLiteral("9600,N,8,1"), p.serie);
    } else if (!InterpretarParametros(canal.Parametros, p.serie)) {
        // The failed reading may already have changed some of the lists; the default replaces all
        // four.
        InterpretarParametros(QStringLiteral("9600,N,8,1"), p.serie);
    }
    p.direccion = QString::number(canal.Direccion);
    p.host = canal.HostRemoto;
    const int32_t port = FormasIni::Numero<int32_t>(canal.PortRemoto);
    // Zero is shown as an empty field because Validar accepts an empty port but refuses a typed 0.
    p.portRemoto = port == 0 ? QString() : QString::number(port);
    p.canalRemoto = canal.CanalRemoto == 0 ? QString() : QString::number(canal.CanalRemoto);
    return p;
}

Errores Validar(const Pagina& p) {
    Errores e;
    // The remote port affects only the serie flag, which is not used here, so 0 will do.
    const Disposicion d = AjustarUsoCanal(p.uso, 0);
    if (d.puerto && (p.puerto < 1 || p.puerto > kPuertosCom))
        e.puerto = Literal::ObtenerTexto(kTextoPuerto, kGrupo);
    if (d.direccion && !enteroEnRango(p.direccion, 0, 99))
        e.direccion = Literal::ObtenerTexto(kTextoDireccion, kGrupo);
    if (d.tcp && !p.portRemoto.trimmed().isEmpty() && !enteroEnRango(p.portRemoto, 1, 65535))
        e.portRemoto = Literal::ObtenerTexto(kTextoPortRemoto, kGrupo);
    return e;
}

bool Guardar(const Pagina& p, int16_t n, CfgCanal& canal, Errores& errores) {
    // errores is replaced on every call, so messages of an earlier attempt do not linger.
    errores = Validar(p);
    if (!errores.vacio()) return false;
    // With n = 2, a kind without a COM port stores 3.
    canal.Puerto = AjustarUsoCanal(p.uso, 0).puerto ? p.puerto : static_cast<int16_t>(n + 1);
    canal.UsoCanal = p.uso;
    canal.Parametros = p.uso == kUsoDde ? p.dde : ComponerParametros(p.serie);
    canal.Direccion = FormasIni::Numero<int16_t>(p.direccion);
    canal.HostRemoto = p.host;
    canal.PortRemoto = QString::number(FormasIni::Numero<int32_t>(p.portRemoto));
    canal.CanalRemoto = FormasIni::Numero<int16_t>(p.canalRemoto);
    return true;
}

void setFuentePuertosSistema(FuentePuertos f) {
    fuente() = std::move(f);
}

QStringList PuertosSistema() {
    if (fuente()) return fuente()();
    QStringList estables;
    const QDir porId(QStringLiteral("/dev/serial/by-id"));
    // These entries are links to device nodes rather than regular files, hence QDir::System. Only
    // the second list is sorted, which keeps the stable names in front; one adapter can appear in
    // both.
    for (const QString& nombre : porId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        estables << porId.filePath(nombre);
    QStringList l;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        l << info.systemLocation();
    l.sort();
    return estables + l;
}

QStringList DispositivosSerie(const QMap<int, QString>& mapa) {
    QStringList l = PuertosSistema();
    // The check runs against the growing list, so a device mapped to two ports is added once.
    for (const QString& d : mapa)
        if (!l.contains(d) && QFileInfo::exists(d)) l << d;
    return l;
}

QString TextoPuerto(const QMap<int, QString>& mapa, int n, const QStringList& sistema) {
    const QString dispositivo = DispositivoSerie(mapa, n);
    QString t = QStringLiteral("COM%1  %2").arg(n).arg(dispositivo);
    if (!sistema.contains(dispositivo))
        t += QStringLiteral("  ") + Literal::ObtenerTexto(kTextoNoExiste, kGrupo);
    return t;
}

void ApuntarPuerto(QMap<int, QString>& mapa, int n, const QString& dispositivo) {
    if (n < 1) return;
    // An empty map yields the standard device of port n, so mapa holds only departures from it.
    if (dispositivo.isEmpty() || dispositivo == DispositivoSerie({}, n))
        mapa.remove(n);
    else
        mapa.insert(n, dispositivo);
}

} // namespace EdicionCanal
