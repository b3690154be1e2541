/*
 * Converts a platform record into the page its dialog edits, and back. The lists hold labels
 * instead of numbers: a label carries the device's number plus one after "#", and NumeroDeEtiqueta
 * recovers it when Guardar stores the list. Printer slots make the same trip through LeerRanura
 * and ValorRanura. Both directions read the global device tables, so devices must not be
 * renumbered between Cargar and Guardar. Guardar makes its checks first and changes the record
 * only when none of them fails.
 */
#include "setup/edicionplataforma.h"

#include "compat/trebuc/utilidades.h"
#include "devices/catalogomodelos.h"
#include "devices/destinoudp.h"
#include "printing/mascaraticket.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/formasini.h"
#include "startup/programa.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace EdicionPlataforma {

namespace {

const char16_t* const kGrupo = u"EdiPlata";
constexpr int32_t kTextoCan = 147, kTextoDir = 148, kTextoEnIndicador = 150;
constexpr int32_t kTextoSinMascara = 36, kTextoMascaraWord = 37, kTextoDestino = 38, kTextoPuertoRx = 39;
constexpr int32_t kTextoNoEncontrada = 40;
constexpr int16_t kUsoRS485 = 0;

QString numero(int n) {
    return QString::number(n);
}

QString parteDireccion(int16_t canal, int16_t direccion) {
    // The address is added just for an RS-485 line. The range tests come first because the line
    // number indexes the table.
    if (canal < 0 || canal >= kNumeroCanales || CfgCanales()[canal].UsoCanal != kUsoRS485) return QString();
    return QLatin1Char(' ') + Literal::ObtenerTexto(kTextoDir) + numero(direccion);
}

QString etiquetaEnCanal(int16_t n, const QString& nombre, int16_t canal, int16_t direccion) {
    return QLatin1Char('#') + numero(n + 1) + QStringLiteral(" -") + nombre + QStringLiteral("- (") +
           Literal::ObtenerTexto(kTextoCan) + numero(canal + 1) + parteDireccion(canal, direccion) +
           QLatin1Char(')');
}

QString etiquetaDispositivo(int16_t n, const CfgDispositivo& d) {
    QString t = QLatin1Char('#') + numero(n + 1) + QStringLiteral(" -") + d.Tipo + QStringLiteral("- ");
    // The parallel port is tested before the host, so a device with both set is labelled by its
    // port.
    if (d.Paralelo) return t + QStringLiteral(" (LPT") + numero(d.Canal + 1) + QStringLiteral(":)");
    if (d.Indicador >= 0)
        return t + QLatin1Char('(') + Literal::ObtenerTexto(kTextoEnIndicador) + numero(d.Indicador + 1) +
               QLatin1Char(')');
    return t + QStringLiteral(" (COM") + numero(d.Canal + 1) + parteDireccion(d.Canal, d.Direccion) +
           QLatin1Char(')');
}

// A number a hand-edited file left without its device still reads back as itself.
QString sinRegistro(int16_t n) {
    return QLatin1Char('#') + numero(n + 1);
}

// A slot's text of "W" and one digit stands for the default printer.
bool esPredeterminada(const QString& t) {
    // "W0" and "W7" both count as the default printer; a longer name that begins with W does not.
    return t.size() == 2 && t.at(0) == QLatin1Char('W') && t.at(1).isDigit();
}

bool leerMascara(const QString& nombre, QByteArray& bytes) {
    return Utilidades::LeeBytes(BuscarFicheroPrograma(CarpetaPrograma(), nombre + QStringLiteral(".MSK")),
                                bytes);
}

} // namespace

QString EtiquetaIndicador(int16_t n) {
    // Numbers outside the table are caught before indexing, which lets Cargar label a stored
    // reference whose device is gone.
    if (n < 0 || n > UltimoIndicador()) return sinRegistro(n);
    const CfgIndicador& i = CfgIndicadores()[n];
    return etiquetaEnCanal(n, CatalogoModelos::NombreModelo(i.Modelo), i.Canal, i.Direccion);
}

QString EtiquetaRepetidor(int16_t n) {
    if (n < 0 || n > UltimoRepetidor()) return sinRegistro(n);
    const CfgRepetidor& r = CfgRepetidores()[n];
    return etiquetaEnCanal(n, r.Tipo, r.Canal, r.Direccion);
}

QString EtiquetaImpresora(int16_t n) {
    return n < 0 || n > UltimaImpresora() ? sinRegistro(n) : etiquetaDispositivo(n, CfgImpresoras()[n]);
}
QString EtiquetaManiobra(int16_t n) {
    return n < 0 || n > UltimaManiobra() ? sinRegistro(n) : etiquetaDispositivo(n, CfgManiobras()[n]);
}

int16_t NumeroDeEtiqueta(const QString& etiqueta) {
    // Reading stops at the first character that is not a digit, so digits in a model name do no
    // harm: "#12 -X5-" gives 11. Without "#" or digits the answer is -1. The limit on n ends the
    // loop at five digits at the latest, so the sum cannot overflow an int.
    const qsizetype almohadilla = etiqueta.indexOf(QLatin1Char('#'));
    int n = 0;
    if (almohadilla >= 0)
        for (qsizetype i = almohadilla + 1; i < etiqueta.size() && etiqueta.at(i).isDigit() && n < 10000; ++i)
            n = n * 10 + etiqueta.at(i).digitValue();
    return static_cast<int16_t>(n - 1);
}

// In the result 0 means no printer, line printers are their number plus one, and the entry after
// them, given by IndiceWindows, means a Windows printer named in windows.
Ranura LeerRanura(const trebuc::Variant& valor, int16_t ultimaImpresora, const ImpresorasWindows& sistema) {
    Ranura r;
    const QString texto = Utilidades::TextoDe(valor);
    if (valor.isEmpty() || valor.isNull() || texto.isEmpty()) return r;
    bool esNumero = valor.isNumeric();
    double n = esNumero ? Utilidades::NumeroDe(valor) : 0;
    // A number stored as text counts as a line printer too, so "2" and 2 open on the same entry.
    if (!esNumero && FormasIni::EsNumerico(texto, &n)) esNumero = true;
    // With 3 as the last printer, 0 gives entry 1 and 3 gives entry 4, while 4, -1 and 1.5 leave
    // the slot on none.
    if (esNumero) {
        // a number that names no line printer opens on none
        if (n >= 0 && n <= ultimaImpresora && n == std::floor(n)) r.impresora = static_cast<int>(n) + 1;
        return r;
    }
    // The entry is set before the name is known. If the default printer is not in the list, the
    // name stays empty, and ValorRanura still stores that as the default.
    r.impresora = IndiceWindows(ultimaImpresora);
    if (!esPredeterminada(texto)) {
        // a printer this station does not list now (switched off, queue gone) keeps its name
        r.windows = texto;
    } else if (sistema.nombres.contains(sistema.predeterminada)) {
        r.windows = sistema.predeterminada;
    }
    return r;
}

bool NoEncontrada(const Ranura& r, const ImpresorasWindows& sistema) {
    // An empty name stands for the default printer and is not reported as missing.
    return !r.windows.isEmpty() && !sistema.nombres.contains(r.windows);
}

QString EntradaNoEncontrada(const QString& nombre) {
    return nombre + QLatin1Char(' ') + Literal::ObtenerTexto(kTextoNoEncontrada, kGrupo);
}

trebuc::Variant ValorRanura(const Ranura& r, int16_t ultimaImpresora, const ImpresorasWindows& sistema) {
    // Entry 0 and anything past the Windows entry are stored as an empty value, which LeerRanura
    // reads as no printer.
    if (r.impresora <= 0 || r.impresora > IndiceWindows(ultimaImpresora)) return {};
    if (r.impresora < IndiceWindows(ultimaImpresora))
        return trebuc::Variant(static_cast<int16_t>(r.impresora - 1));
    // Picking the current default by name is stored as "W0", not as the name, so the slot follows
    // the default printer if that changes later.
    if (r.windows.isEmpty() || r.windows == sistema.predeterminada)
        return trebuc::Variant(QStringLiteral("W0"));
    return trebuc::Variant(r.windows);
}

uint8_t UsadaPara(const Usos& u) {
    // Exit is bit 1, tare 2 and gross 4, so tare with gross gives 6. DeUsadaPara must use the same
    // bits.
    return static_cast<uint8_t>((u.salida ? 1 : 0) | (u.tara ? 2 : 0) | (u.bruto ? 4 : 0));
}

Usos DeUsadaPara(uint8_t usadaPara) {
    // The values follow the order tare, gross, exit, not the order of the bits: 3 gives tare and
    // exit.
    return {(usadaPara & 2) != 0, (usadaPara & 4) != 0, (usadaPara & 1) != 0};
}

ReglasUso AplicarUsos(const Usos& u) {
    ReglasUso r;
    r.entradaVisible = u.tara || u.bruto;
    r.salidaVisible = u.salida;
    // automatic registration needs one kind of first weighing; automatic activation a platform
    // used for first weighings only or for exits only
    r.regSolaHabilitado = !(u.tara && u.bruto);
    r.acAlDetHabilitado = !(u.salida && (u.tara || u.bruto));
    return r;
}

// Item r of the list holds the eight boxes from 8 * r on, lowest bit first: a 5 in item 1 ticks
// boxes 8 and 10. Boxes without an item stay unticked and items after the sixth are ignored.
CasillasManiobra LeerEstados(const std::optional<QList<int32_t>>& estados) {
    CasillasManiobra c{};
    if (!estados) return c;
    for (int r = 0; r < 6 && r < estados->size(); ++r)
        for (int b = 0; b < 8; ++b)
            c[8 * r + b] = ((*estados)[r] >> b) & 1;
    return c;
}

std::optional<QList<int32_t>> EstadosManiobra(int16_t salida, const CasillasManiobra& casillas) {
    // Without a manoeuvre output there are no states to keep. With one, six numbers are returned
    // even if no box is ticked.
    if (salida < 0) return std::nullopt;
    QList<int32_t> l;
    for (int r = 0; r < 6; ++r) {
        int32_t m = 0;
        for (int b = 0; b < 8; ++b)
            if (casillas[8 * r + b]) m |= 1 << b;
        l << m;
    }
    return l;
}

// Returns the row to select next, or -1 when the list is empty. Without a valid selection nothing
// is removed and row 0 is proposed. Removing row 2 of three selects row 1; removing row 0 selects
// the row that moved up into its place.
int Suprimir(QStringList& entradas, int seleccion) {
    if (entradas.isEmpty()) return -1;
    if (seleccion < 0 || seleccion >= entradas.size()) return 0;
    entradas.removeAt(seleccion);
    if (entradas.isEmpty()) return -1;
    return std::min<int>(seleccion, int(entradas.size()) - 1);
}

QStringList ListaMascaras(bool conWord) {
    QStringList l;
    const QDir carpeta(CarpetaPrograma());
    const QStringList ficheros = carpeta.entryList(QDir::Files, QDir::Unsorted);
    for (const QString& f : ficheros) {
        if (!f.endsWith(QStringLiteral(".MSK"), Qt::CaseInsensitive)) continue;
        // Word masks are left out for slots that cannot print them, which means opening each mask
        // file; one that cannot be read is left out too.
        if (!conWord) {
            QByteArray bytes;
            if (!Utilidades::LeeBytes(carpeta.filePath(f), bytes) || EsMascaraWord(bytes)) continue;
        }
        // The extension is dropped because leerMascara adds it again to the stored name.
        l << f.section(QLatin1Char('.'), 0, 0);
    }
    return l;
}

bool Errores::vacio() const {
    for (const QString& m : mascaras)
        if (!m.isEmpty()) return false;
    return destino.isEmpty() && puertoRx.isEmpty();
}

Pagina Cargar(const CfgPlataforma& c, const ImpresorasWindows& sistema) {
    Pagina p;
    const int16_t ultima = UltimaImpresora();
    // both entry slots act on the one entry list: the second is what shows
    p.ranuras[0] = LeerRanura(c.ImprTicket[1][2], ultima, sistema);
    p.ranuras[1] = LeerRanura(c.ImprTicket[2][1], ultima, sistema);
    p.ranuras[2] = LeerRanura(c.ImprTicket[2][2], ultima, sistema);
    p.mascaras = {c.MaskTicket[1][1], c.MaskTicket[2][1], c.MaskTicket[2][2]};
    if (c.SumaPesos.esLista())
        for (int16_t n : c.SumaPesos.numeros)
            p.suma << EtiquetaIndicador(n);
    if (c.Repetidores)
        for (const QString& t : *c.Repetidores)
            p.repetidores << EtiquetaRepetidor(FormasIni::Numero<int16_t>(t));
    p.usos = DeUsadaPara(c.UsadaPara);
    p.acAlDet = c.ActivacionAutomatica;
    p.regSola = c.RegistrarYa;
    // Entry 0 of the list is no output, so the numbers shift by one: output 0 is entry 1. Guardar
    // subtracts it again.
    p.maniobra = c.SalidaManiobra < 0 ? 0 : c.SalidaManiobra + 1;
    p.casillas = LeerEstados(c.EstadosManiobra);
    // The page sends or receives, not both. If the record has a destination and a port, the
    // destination wins and the port is not loaded, so a later save sets it to 0.
    if (!c.DestinoTxUDP.isEmpty()) {
        p.tx = true;
        p.destino = c.DestinoTxUDP;
    } else if (c.PuertoRxUDP != 0) {
        p.rx = true;
        p.puertoRx = QString::number(c.PuertoRxUDP);
    }
    // the rules on the state just loaded
    const ReglasUso reglas = AplicarUsos(p.usos);
    // Flags that the uses forbid are switched off here. Guardar stores them as it finds them,
    // without applying the rules again.
    if (!reglas.regSolaHabilitado) p.regSola = false;
    if (!reglas.acAlDetHabilitado) p.acAlDet = false;
    return p;
}

std::array<QString, kTickets> ComprobarMascaras(const Pagina& p) {
    std::array<QString, kTickets> errores;
    const int windows = IndiceWindows(UltimaImpresora());
    for (int i = 0; i < kTickets; ++i) {
        const QString& nombre = p.mascaras[i];
        if (nombre.isEmpty()) continue;
        QByteArray bytes;
        if (!leerMascara(nombre, bytes))
            errores[i] = Literal::ObtenerTexto(kTextoSinMascara, kGrupo).replace(QLatin1Char('@'), nombre);
        else if (p.ranuras[i].impresora != windows && EsMascaraWord(bytes))
            errores[i] = Literal::ObtenerTexto(kTextoMascaraWord, kGrupo).replace(QLatin1Char('@'), nombre);
    }
    return errores;
}

bool Guardar(const Pagina& pagina, const ImpresorasWindows& sistema, CfgPlataforma& c, Errores& errores) {
    // Every check runs before the first return, so the dialog can show all the errors at once.
    // Those of an earlier attempt are cleared here.
    errores = {};
    errores.mascaras = ComprobarMascaras(pagina);
    if (pagina.tx && !LeerDestinoUDP(pagina.destino).valido())
        errores.destino = Literal::ObtenerTexto(kTextoDestino, kGrupo);
    // Limiting the text to one to five digits keeps out signs, blanks and numbers too long for
    // toInt; the range test then refuses 0 and 65536.
    static const QRegularExpression cifras(QStringLiteral("^[0-9]{1,5}$"));
    if (pagina.rx && !(cifras.match(pagina.puertoRx).hasMatch() && pagina.puertoRx.toInt() >= 1 &&
                       pagina.puertoRx.toInt() <= 65535))
        errores.puertoRx = Literal::ObtenerTexto(kTextoPuertoRx, kGrupo);
    if (!errores.vacio()) return false;

    const int16_t ultima = UltimaImpresora();
    // The two entry cells of the record get the same value, since the page has one slot for both;
    // Cargar reads just the second.
    c.ImprTicket[1][1] = c.ImprTicket[1][2] = ValorRanura(pagina.ranuras[0], ultima, sistema);
    c.ImprTicket[2][1] = ValorRanura(pagina.ranuras[1], ultima, sistema);
    c.ImprTicket[2][2] = ValorRanura(pagina.ranuras[2], ultima, sistema);
    c.MaskTicket[1][1] = c.MaskTicket[1][2] = pagina.mascaras[0];
    c.MaskTicket[2][1] = pagina.mascaras[1];
    c.MaskTicket[2][2] = pagina.mascaras[2];

    // empty lists keep no value; a list keeps each entry's number, repeats included
    if (pagina.suma.isEmpty()) {
        c.SumaPesos = {};
    } else {
        QList<int16_t> n;
        for (const QString& e : pagina.suma)
            n << NumeroDeEtiqueta(e);
        c.SumaPesos = ListaIndicadores::lista(n);
    }
    if (pagina.repetidores.isEmpty()) {
        c.Repetidores.reset();
    } else {
        // Remote displays are stored as text, and with the number counted from 0: the label "#1"
        // is saved as "0".
        QStringList n;
        for (const QString& e : pagina.repetidores)
            n << QString::number(NumeroDeEtiqueta(e));
        c.Repetidores = n;
    }

    c.UsadaPara = UsadaPara(pagina.usos);
    c.ActivacionAutomatica = pagina.acAlDet;
    c.RegistrarYa = pagina.regSola;
    c.SalidaManiobra = static_cast<int16_t>(pagina.maniobra - 1);
    // SalidaManiobra has to be assigned first, as it decides here whether the ticked boxes are
    // stored or dropped.
    c.EstadosManiobra = EstadosManiobra(c.SalidaManiobra, pagina.casillas);
    // Each branch also resets the field of the other direction, so a platform switched from
    // sending to receiving keeps no old destination, which Cargar would put before the port.
    if (pagina.tx) {
        c.DestinoTxUDP = pagina.destino;
        c.PuertoRxUDP = 0;
    } else if (pagina.rx) {
        c.DestinoTxUDP.clear();
        c.PuertoRxUDP = pagina.puertoRx.toInt();
    } else {
        c.DestinoTxUDP.clear();
        c.PuertoRxUDP = 0;
    }
    return true;
}

} // namespace EdicionPlataforma
