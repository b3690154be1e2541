/*
 * Fetches the weighings an indicator keeps in its memory as lines of text, stores those lines in
 * the weighings table, or erases the memory. TomarIndicador borrows the driver and starts a timer;
 * Tick waits for the line to open and then asks for the reading or the erasing, whose answers
 * arrive in ExplotarPesada and Respuesta1. CerrarIndicador gives the driver back. The text
 * gathered in m_lineas is what AlSistema later sends through the write queue to grabarAhora.
 * m_estado decides which of these steps may start, and m_borrarMemoria tells an erase from a read.
 */
#include "dialogs/descargapesadas.h"

#include "compat/dao/daoerror.h"
#include "compat/dao/dbengine.h"
#include "data/buffpes.h"
#include "data/writequeue.h"
#include "devices/controladorindicador.h"
#include "devices/reservadispositivos.h"
#include "operation/bandejaexportacion.h"
#include "printing/datosexportacion.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <algorithm>

using trebuc::Variant;

namespace {

// Ends each line in m_lineas; grabarAhora splits on this same text, so both must agree.
const QString kCrLf = QStringLiteral("\r\n");

QString general(int32_t n) {
    return Literal::ObtenerTexto(n);
}

// Columns numbered from 1, as the line's layout gives them.
QString columnas(const QString& linea, int desde, int ancho) {
    return linea.mid(desde - 1, ancho);
}

// Digits, possibly after leading blanks: what reads as a whole number.
bool esEntero(const QString& t) {
    const QString s = t.trimmed();
    // A blank field is not a number, so an empty code or weight column makes the whole line
    // invalid.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Gives 0 for text that is no number, so lines have to pass LineaValida first; otherwise a damaged
// weight would be stored as 0.
int32_t entero(const QString& t) {
    return t.trimmed().toInt();
}

int16_t columnaHueco(int16_t hueco) {
    // Slots 0 to 3 start at columns 37, 41, 45 and 49, four columns each, and end just before the
    // tare mark in column 53.
    return static_cast<int16_t>(37 + 4 * hueco);
}

} // namespace

// The first platform whose SumaPesos list holds the indicator is taken, even if later ones hold it
// too. Gives -1 when none does.
int16_t DescargaPesadas::PlataformaDeIndicador(int16_t ni) {
    const auto& plataformas = CfgPlataformas();
    for (int16_t p = 0; p <= UltimaPlataforma(); ++p) {
        const ListaIndicadores& suma = plataformas[static_cast<size_t>(p)].SumaPesos;
        if (suma.esLista() && suma.numeros.contains(ni)) return p;
    }
    return -1;
}

std::vector<DescargaPesadas::Elemento> DescargaPesadas::ElementosLista() {
    std::vector<Elemento> elementos;
    const auto& indicadores = CfgIndicadores();
    for (int16_t i = 0; i <= UltimoIndicador(); ++i) {
        const CfgIndicador& c = indicadores[static_cast<size_t>(i)];
        // Only these models are offered. Tick still checks that the driver has a weighing memory
        // before using it.
        if (c.Modelo != 1 && c.Modelo != 2 && c.Modelo != 21) continue;
        Elemento e;
        e.indicador = i;
        e.plataforma = PlataformaDeIndicador(i);
        const QString plataforma =
            e.plataforma >= 0 ? general(199) + QStringLiteral(" ") + QString::number(e.plataforma + 1)
                              : general(198);
        e.texto = general(196) + QStringLiteral(" ") + QString::number(i + 1) + QStringLiteral(", ") +
                  general(197) + QStringLiteral(" ") + QString::number(c.Canal + 1) +
                  QStringLiteral(", MICCO ") + QString::number(c.Direccion) + QStringLiteral(", (") +
                  plataforma + QStringLiteral(")");
        elementos.push_back(e);
    }
    return elementos;
}

// Reads ten digits as day, month, year, hour and minute: "0503241430" is 5 March 2024, 14:30.
// Anything else, an impossible date included, gives Null, and the caller picks a substitute.
Variant DescargaPesadas::FechaDeTexto(const QString& t) {
    if (t.size() != 10) return Variant::null();
    std::array<int, 5> v{};
    for (int i = 0; i < 5; ++i) {
        const QString par = t.mid(2 * i, 2);
        if (!par[0].isDigit() || !par[1].isDigit()) return Variant::null();
        v[static_cast<size_t>(i)] = par.toInt();
    }
    // Two-digit years turn at 80: 79 is 2079 and 80 is 1980.
    const int anio = v[2] < 80 ? 2000 + v[2] : 1900 + v[2];
    const QDate dia(anio, v[1], v[0]);
    const QTime hora(v[3], v[4]);
    if (!dia.isValid() || !hora.isValid()) return Variant::null();
    return Variant(QDateTime(dia, hora));
}

// Checks just the fields that have no fallback: the number, both weights and the codes of slots in
// use. Bad dates do not reject a line, because LineaAPesada replaces them.
bool DescargaPesadas::LineaValida(const QString& linea, const std::array<int16_t, 4>& hueco) {
    if (linea.size() < kLongitudLinea) return false;
    if (!esEntero(columnas(linea, 1, 6)) || !esEntero(columnas(linea, 54, 8)) ||
        !esEntero(columnas(linea, 62, 8)))
        return false;
    for (int16_t h : hueco)
        if (h >= 0 && !esEntero(columnas(linea, columnaHueco(h), 4))) return false;
    return true;
}

// Expects a line that passed LineaValida. The columns are 1-6 number, 7-16 entry time, 17-26 exit
// time, 27-36 Matri, 37-52 the four code slots, 53 the tare mark, 54-61 first weight and 62-69
// second weight, both in thousandths.
void DescargaPesadas::LineaAPesada(const QString& linea, BuffPes& b, int16_t plataforma,
                                   const std::array<int16_t, 4>& hueco, const QDateTime& ahora) {
    b.NmBas = Variant(static_cast<int16_t>(plataforma + 1));
    b.NmPes = Variant(entero(columnas(linea, 1, 6)));
    b.Matri = Variant(columnas(linea, 27, 10).trimmed());
    b.Remol = Variant();
    const Variant salida = FechaDeTexto(columnas(linea, 17, 10));
    // Without a readable exit time the weighing is dated now; Fecha holds the day alone, at
    // midnight, in both cases.
    if (salida.isNull()) {
        b.Fecha = Variant(QDateTime(ahora.date(), QTime(0, 0)));
        b.Hor_S = Variant(ahora);
    } else {
        b.Fecha = Variant(QDateTime(salida.toDate().date(), QTime(0, 0)));
        b.Hor_S = salida;
    }
    const Variant entrada = FechaDeTexto(columnas(linea, 7, 10));
    // Hor_S is set by now in either branch, so the entry time can fall back on it.
    b.Hor_E = entrada.isNull() ? b.Hor_S : entrada;
    auto codigo = [&](int k) {
        const int16_t h = hueco[static_cast<size_t>(k)];
        // A kind without a slot is stored as code 0. Four digits reach 9999 at most, which fits 16
        // bits.
        return Variant(static_cast<int16_t>(h >= 0 ? entero(columnas(linea, columnaHueco(h), 4)) : 0));
    };
    b.cdCli = codigo(0);
    b.CdPrv = codigo(1);
    b.CdPrd = codigo(2);
    b.CdTrp = codigo(3);
    b.entradatara = columnas(linea, 53, 1) == QStringLiteral("T");
    const double w1 = entero(columnas(linea, 54, 8)) / 1000.0;
    const double w2 = entero(columnas(linea, 62, 8)) / 1000.0;
    // The mark tells which weight is the tare. With "T", 00012000 and 00030500 give tare 12, gross
    // 30.5 and net 18.5; without it the first weight is the gross.
    b.Tara = Variant(b.entradatara ? w1 : w2);
    b.Bruto = Variant(b.entradatara ? w2 : w1);
    b.Neto1 = Variant(b.Bruto.toDouble() - b.Tara.toDouble());
    b.Merma = Variant(0.0);
    b.Neto2 = b.Neto1;
}

// A height exactly on a boundary belongs to the slot below it: with tops at 10, 20 and 30, a y of
// 20 gives slot 2 and 30 gives slot 3.
int16_t DescargaPesadas::HuecoPorAltura(double y, double arriba1, double arriba2, double arriba3) {
    if (y < arriba1) return 0;
    if (y < arriba2) return 1;
    if (y >= arriba3) return 3;
    return 2;
}

DescargaPesadas::DescargaPesadas(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : m_reserva(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_auto(m_clock),
      m_elementos(ElementosLista()) {
    if (m_elementos.size() == 1) Seleccionar(0);
}

DescargaPesadas::~DescargaPesadas() {
    // Cerrar can end in MostrarEstado, which would call back into an owner that may be half
    // destroyed.
    alCambiar = nullptr;
    Cerrar();
}

void DescargaPesadas::cambio() {
    if (alCambiar) alCambiar();
}

void DescargaPesadas::Aviso(const QString& texto, int32_t botones) {
    MensajeModal(texto, Variant(botones), Variant(titulo));
}

void DescargaPesadas::MostrarEstado(int16_t e, const QString& texto) {
    m_estado = e;
    // Only a null text selects the standard one for the state; an empty but non-null text is shown
    // as it is.
    m_textoEstado = texto.isNull() ? general(111 + e) : texto;
    cambio();
}

void DescargaPesadas::Seleccionar(int i) {
    m_seleccion = i >= 0 && i < static_cast<int>(m_elementos.size()) ? i : -1;
    if (m_seleccion >= 0) ElegirIndicador();
    cambio();
}

// Needs a valid m_seleccion. It drops the current slot assignment and loads the configured one,
// and TomarIndicador calls it again, so slots changed by hand before a fetch or an erase go back
// to the configuration.
void DescargaPesadas::ElegirIndicador() {
    const Elemento& e = m_elementos[static_cast<size_t>(m_seleccion)];
    m_numeroIndicador = e.indicador;
    m_numeroPlataforma = e.plataforma;
    m_hueco.fill(-1);
    const auto& asignar = CfgIndicadores()[static_cast<size_t>(e.indicador)].AsignarCodigos;
    if (!asignar) return;
    // The position in the list is the kind of code and the text is its slot: "1" in first place
    // reads cdCli from columns 41-44. When two kinds name the same slot, the later one keeps it.
    for (int16_t k = 0; k < 4 && k < asignar->size(); ++k) {
        bool ok = false;
        const int h = asignar->at(k).trimmed().toInt(&ok);
        if (ok && h >= 0 && h <= 3) AsignarCodigo(k, static_cast<int16_t>(h));
    }
}

// hueco has to be 0 to 3, since columnaHueco turns it straight into a column.
void DescargaPesadas::AsignarCodigo(int16_t k, int16_t hueco) {
    if (k < 0 || k > 3) return;
    // one kind per slot: the one holding it goes home
    for (auto& h : m_hueco)
        if (h == hueco) h = -1;
    m_hueco[static_cast<size_t>(k)] = hueco;
    cambio();
}

void DescargaPesadas::SoltarEtiqueta(int16_t k, bool derechaDivisor, int16_t hueco) {
    if (k < 0 || k > 3) return;
    if (derechaDivisor) {
        // Dropped to the right of the divider, the kind has no slot: its columns are no longer
        // checked and its code is stored as 0.
        m_hueco[static_cast<size_t>(k)] = -1;
        cambio();
    } else {
        AsignarCodigo(k, hueco);
    }
}

void DescargaPesadas::setLasPesadas(const QString& texto) {
    m_lineas = texto;
    // Emptying the text returns to state 0, the only one from which Traer starts. While a driver
    // is held the state belongs to the transfer and stays.
    if (m_lineas.isEmpty() && !m_indicador)
        MostrarEstado(0);
    else
        cambio();
}

bool DescargaPesadas::TomarIndicador() {
    if (m_seleccion < 0) {
        Aviso(general(117), BotonesMensaje::Exclamacion);
        return false;
    }
    ElegirIndicador();
    m_indicador = m_reserva.ObtenerIndicador(m_numeroIndicador);
    MostrarEstado(1);
    m_indicador->ElAmo(this);
    m_auto.start(
        kPeriodoMs, [this] { Tick(); }, true);
    return true;
}

void DescargaPesadas::Traer() {
    if (m_estado != 0) return;
    m_borrarMemoria = false;
    TomarIndicador();
}

void DescargaPesadas::Borrar() {
    if ((m_estado != 0 && m_estado != 5) || EsperandoGrabar()) return;
    if (m_seleccion < 0) {
        Aviso(general(117), BotonesMensaje::Exclamacion);
        return;
    }
    const QString texto = general(121) + m_elementos[static_cast<size_t>(m_seleccion)].texto;
    const int32_t r = MensajeModal(
        texto, Variant(BotonesMensaje::Exclamacion + BotonesMensaje::AceptarCancelar), Variant(titulo));
    // anything but OK (a closed box too) leaves the memory alone
    if (r != RespuestaMensaje::Aceptar) return;
    // The state may have changed while the box was open, so the conditions are tested again before
    // the driver is taken.
    if ((m_estado != 0 && m_estado != 5) || EsperandoGrabar()) return;
    m_borrarMemoria = true;
    TomarIndicador();
}

void DescargaPesadas::Tick() {
    // A message box opened below can let the timer fire again; m_enTick stops that second entry.
    if (m_enTick || !m_indicador) return;
    m_enTick = true;
    if (m_estado == 1) {
        const int16_t r = m_indicador->ResultOpn();
        auto* memoria = dynamic_cast<MemoriaDePesadas*>(m_indicador.get());
        // A result of -1 means still opening, so the next tick looks again. Any other failure, or
        // a driver without MemoriaDePesadas, ends the attempt at once.
        if (r == 0 && memoria) {
            if (m_borrarMemoria) {
                MostrarEstado(3);
                memoria->BorrarPesadas(this);
            } else {
                // The state is set before the request: if the driver answered inside the call, a
                // later change would overwrite the state that answer left.
                MostrarEstado(2);
                memoria->RecuPesadas(this);
            }
        } else if (r != -1 || !memoria) {
            // give the line back before the box waits for the operator
            CerrarIndicador();
            Aviso(general(118), BotonesMensaje::Stop);
        }
    } else if (m_estado == 3 && !m_borrarMemoria) {
        CerrarIndicador();
    }
    m_enTick = false;
}

// Called once per stored line; an empty line with result 0 marks the end. After an error the lines
// already received stay in m_lineas and can still be stored.
void DescargaPesadas::ExplotarPesada(const QString& s, int16_t res) {
    if (!m_indicador || m_borrarMemoria) return;
    if (res != 0) {
        CerrarIndicador();
        Aviso(general(119), BotonesMensaje::Stop);
    } else if (s.isEmpty()) {
        CerrarIndicador();
    } else {
        m_lineas += s + kCrLf;
        cambio();
    }
}

void DescargaPesadas::Respuesta1(const QString&, int16_t res) {
    if (!m_indicador || !m_borrarMemoria) return;
    // Cleared before anything else, so a repeated answer is ignored and, on success, Tick finds
    // the state 3 without the flag that it waits for.
    m_borrarMemoria = false;
    if (res != 0) {
        CerrarIndicador();
        Aviso(general(119), BotonesMensaje::Stop);
    } else {
        // the timer gives the driver back, outside the driver's own call
        cambio();
    }
}

void DescargaPesadas::ClickEstado() {
    if (m_indicador) CerrarIndicador();
}

void DescargaPesadas::Cerrar() {
    // a store still waiting goes with the window: nothing of it was reported stored
    WriteQueue::instance().Drop(this);
    if (m_indicador) CerrarIndicador();
}

// The timer stops first so that no tick meets a driver being released, and the driver loses its
// owner before the reference goes. m_numeroIndicador must still be the number that was taken, as
// the reserve is told by it.
void DescargaPesadas::CerrarIndicador() {
    m_auto.stop();
    m_borrarMemoria = false;
    if (m_indicador) {
        m_indicador->ElAmo(nullptr);
        m_indicador.reset();
        m_reserva.LiberarIndicador(m_numeroIndicador);
    }
    MostrarEstado(ListaHabilitada() ? 0 : 5);
}

void DescargaPesadas::AlSistema() {
    if (ListaHabilitada() || m_indicador) return;
    GrabarPesadas();
}

bool DescargaPesadas::EsperandoGrabar() const {
    return WriteQueue::instance().Waiting(this);
}

void DescargaPesadas::GrabarPesadas() {
    // A store already waiting is not queued twice. When Submit returns false the state is kept and
    // only its text changes.
    if (EsperandoGrabar()) return;
    // the operation's cancel would take the rows away and leave their export lines behind
    if (!WriteQueue::instance().Submit(this, [this] { grabarAhora(); }))
        MostrarEstado(m_estado, WriteQueue::WaitingText());
}

void DescargaPesadas::grabarAhora() {
    // Read once, so all lines without a readable exit time get the same moment.
    const QDateTime ahora = m_clock->currentDateTime();
    QStringList lineas = m_lineas.split(kCrLf);
    QStringList restantes;
    const ConfigGeneral& g = General();
    const bool exportar = g.FicheroTexto && !g.NombreTexto.isEmpty();
    // Declared outside the try block because the export delivery after the commit still uses it.
    dao::Database db;
    try {
        db = dao::DBEngine::Workspaces(0).OpenDatabase(g.BaseDatos);
        dao::Transaction transaccion;
        dao::Recordset rs = db.OpenRecordset(General().TablaPesadas, dao::dbOpenTable);
        // In this index order the last record has the highest number. An empty table leaves ultimo
        // at 0, so renumbering starts at 1.
        rs.setIndex(QStringLiteral("NUMPES"));
        int32_t ultimo = 0;
        if (!rs.Eof()) {
            rs.MoveLast();
            ultimo = rs.Value(QStringLiteral("NUMPES")).toLong();
        }
        for (const QString& linea : lineas) {
            if (linea.trimmed().isEmpty()) continue;
            if (!LineaValida(linea, m_hueco)) {
                restantes << linea;
                continue;
            }
            BuffPes b;
            LineaAPesada(linea, b, m_numeroPlataforma, m_hueco, ahora);
            rs.AddNew();
            // With numerar the lines follow the table's last number: after 120 come 121 and 122.
            // Otherwise each keeps the number the indicator gave it.
            const int32_t numero = numerar ? ++ultimo : b.NmPes.toLong();
            rs.setValue(QStringLiteral("NUMPES"), Variant(numero));
            // The export line is made from b, so it must carry the number actually stored.
            b.NmPes = Variant(numero);
            MostrarEstado(m_estado, general(120) + QStringLiteral(" ") +
                                        QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
            rs.setValue(QStringLiteral("NUMBAS"), b.NmBas);
            rs.setValue(QStringLiteral("CODCLI"), b.cdCli);
            rs.setValue(QStringLiteral("CODPRV"), b.CdPrv);
            rs.setValue(QStringLiteral("CODPRD"), b.CdPrd);
            rs.setValue(QStringLiteral("CODTRP"), b.CdTrp);
            rs.setValue(QStringLiteral("MATRIC"), b.Matri);
            rs.setValue(QStringLiteral("FCH_ENT"), b.Hor_E);
            rs.setValue(QStringLiteral("FCH_SAL"), b.Hor_S);
            rs.setValue(QStringLiteral("ES_TARA"), Variant(b.entradatara));
            // PES_ENT is always the line's first weight
            rs.setValue(QStringLiteral("PES_ENT"), b.entradatara ? b.Tara : b.Bruto);
            rs.setValue(QStringLiteral("PES_SAL"), b.entradatara ? b.Bruto : b.Tara);
            rs.setValue(QStringLiteral("MERMA"), b.Merma);
            rs.setValue(QStringLiteral("IMPRESA"), Variant(true));
            rs.setValue(QStringLiteral("CONTADA"), Variant(true));
            rs.setValue(QStringLiteral("ES_MANUAL"), Variant(false));
            rs.Update();
            // the line goes to the file only once the rows are committed, and a kill after
            // the commit loses none (the outbox is delivered again at start)
            if (exportar) BandejaExportacion(db).Encolar(g.NombreTexto, LineaExportacion(b));
        }
        rs.Close();
        transaccion.Commit();
    } catch (const dao::DaoError& e) {
        // nothing of the run is kept: every line stays in the box to try again
        MostrarEstado(5);
        Aviso(e.Description(), BotonesMensaje::Stop);
        return;
    }
    // Only the rejected lines go back to the box, so storing again cannot repeat those already
    // committed.
    m_lineas.clear();
    for (const QString& l : restantes)
        m_lineas += l + kCrLf;
    MostrarEstado(ListaHabilitada() ? 0 : 5);
    // a line that cannot be appended stays in the outbox for the next delivery
    try {
        // Kept apart from the transaction: the rows are committed by now, and a failed delivery
        // must not return their lines to the box.
        if (exportar) BandejaExportacion(db).Entregar(false);
    } catch (const trebuc::VbError&) {
        Aviso(Literal::ObtenerTexto(33), BotonesMensaje::Stop + BotonesMensaje::Aceptar);
    }
    if (!restantes.isEmpty()) {
        // a language file may give this text; the built-in one is ours
        QString texto = Literal::ObtenerTexto(10, GrupoTextos(QStringLiteral("TraePes")));
        if (texto.isEmpty())
            texto = QStringLiteral("Estas líneas no tienen la forma de una pesada y no se han grabado:");
        Aviso(texto + kCrLf + restantes.join(kCrLf), BotonesMensaje::Exclamacion);
    }
}
