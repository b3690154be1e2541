#include "printing/impresora.h"
#include "printing/ticketpdf.h"

#include "compat/fonts/fixedpitch.h"
#include "compat/trebuc/codec1252.h"
#include "compat/word/conversion.h"
#include "devices/catalogomodelos.h"
#include "devices/codigoresultado.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using trebuc::Variant;

namespace {

impresora::CreadorDocumento& creadorDocumento() {
    static impresora::CreadorDocumento c;
    return c;
}

impresora::CreadorPuertoParalelo& creadorPuerto() {
    static impresora::CreadorPuertoParalelo c;
    return c;
}

std::unique_ptr<QPrinter> documento(const QString& nombre, const QString& basePdf) {
    if (nombre == ImpresoraPdf()) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(FicheroTicketPdf(basePdf));
        return p;
    }
    if (creadorDocumento()) return creadorDocumento()(nombre);
    const QPrinterInfo info = QPrinterInfo::printerInfo(nombre);
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<PortParale> puertoParalelo() {
    if (creadorPuerto()) return creadorPuerto()();
    return std::make_unique<PortParale>();
}

// A mask asking for no copies, or for a count that is no number, still prints one: a ticket
// reported as printed must be on paper.
int copiasDe(const TicketImprimible& t) { return std::max(1, t.copias); }
int copiasDe(const ListaCamposWord& t) { return std::max(1, t.copias); }

QString texto(const QByteArray& bytes) { return trebuc::Cp1252::decode(bytes); }

// The empty pieces that carry an advance beyond one line: one for every 10 tenths or part of
// them above the first 10.
int saltosExtra(int avance) {
    int n = 0;
    for (int resto = avance - 10; resto > 0; resto -= 10) ++n;
    return n;
}

} // namespace

impresora::impresora(ReservaDispositivos& reserva) : m_reserva(reserva) {}

impresora::~impresora() { liberar(); }

void impresora::Registrar() {
    FabricaDispositivos::RegistrarImpresora(
        [](ReservaDispositivos& reserva) -> std::unique_ptr<ControladorImpresora> {
            return std::make_unique<impresora>(reserva);
        });
}

void impresora::setCreadorDocumento(CreadorDocumento creador) { creadorDocumento() = std::move(creador); }

void impresora::setCreadorPuertoParalelo(CreadorPuertoParalelo creador) { creadorPuerto() = std::move(creador); }

void impresora::setEnvioWord(word::Envio envio) { word::setEnvio(std::move(envio)); }

// ---- binding -------------------------------------------------------------------------------

void impresora::WhoAmI(int16_t i, bool vivo) {
    liberar();
    if (!vivo) return;
    const std::vector<CfgImpresora>& tabla = CfgImpresoras();
    if (i < 0 || static_cast<size_t>(i) >= tabla.size()) return; // no such printer: nothing to print on
    m_numero = i;
    m_cfg = tabla[static_cast<size_t>(i)];

    QString mensaje;
    m_perfil = std::make_unique<clsAcentos>(CarpetaPrograma());
    if (!m_perfil->CargaTabla(m_cfg.Tipo, m_cfg.TablaCaracteres))
        mensaje = Literal::ObtenerTexto(6) + QLatin1Char('\n') + Literal::ObtenerTexto(7);

    if (m_cfg.Paralelo) {
        m_salida = Salida::Paralelo;
        m_paralelo = puertoParalelo();
        m_paraleloAbierto = m_paralelo->Abrir(static_cast<int16_t>(m_cfg.Canal + 1));
        if (!m_paraleloAbierto)
            mensaje = Literal::ObtenerTexto(8) + QLatin1Char('\n') + Literal::ObtenerTexto(9);
    } else if (m_cfg.Indicador < 0) {
        m_salida = Salida::Linea;
        m_linea = m_reserva.ObtenerCanal(m_cfg.Canal);
    } else {
        m_salida = Salida::Dispositivo;
        m_driver = m_reserva.ObtenerIndicador(m_cfg.Indicador);
        m_impresionDriver = dynamic_cast<ImpresionEnIndicador*>(m_driver.get());
    }

    if (!mensaje.isEmpty()) {
        mensaje.replace(QStringLiteral("#I"), QString::number(i + 1));
        MensajeModal(mensaje, Variant(int32_t(BotonesMensaje::Stop)));
    }
}

void impresora::IAmFromWindows(int16_t i) {
    liberar();
    m_windows = true;
    m_salida = Salida::Windows;
    m_posicion = i;
}

// Queued tickets are dropped unreported: their owners are letting the printer go. A Word ticket
// in progress is killed with its files.
void impresora::liberar() {
    m_cola.clear();
    m_colaWindows.clear();
    m_word.reset();
    m_ownerWord = nullptr;
    m_vidaOwnerWord.reset();
    m_enCurso = false;
    m_espera = Espera::Nada;
    m_fase = kSinEnviar;
    switch (m_salida) {
    case Salida::Paralelo:
        if (m_paralelo) m_paralelo->cerrar();
        m_paralelo.reset();
        m_paraleloAbierto = false;
        break;
    case Salida::Linea:
        if (m_linea) {
            // the line would otherwise send our last piece again for nobody
            std::exchange(m_linea, nullptr)->SuprimirPendientes(this);
            m_reserva.LiberarCanal(m_cfg.Canal);
        }
        break;
    case Salida::Dispositivo:
        m_impresionDriver = nullptr;
        if (m_driver) {
            m_driver.reset();
            m_reserva.LiberarIndicador(m_cfg.Indicador);
        }
        break;
    case Salida::Windows:
    case Salida::Ninguna:
        break;
    }
    m_perfil.reset();
    m_salida = Salida::Ninguna;
    m_windows = false;
    m_posicion = -1;
    m_numero = -1;
}

int16_t impresora::ResultOpn() const {
    switch (m_salida) {
    case Salida::Windows:
        return ImpresorasSistema().isEmpty() ? CodigoResultado::CanalNoDisponible : CodigoResultado::Correcto;
    case Salida::Paralelo:
        return CodigoResultado::Correcto;
    case Salida::Linea:
        return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
    case Salida::Dispositivo:
        // a driver without a printer group can never print
        return m_impresionDriver ? m_driver->ResultOpn() : CodigoResultado::CanalNoDisponible;
    case Salida::Ninguna:
        break;
    }
    return CodigoResultado::CanalNoDisponible;
}

// ---- tickets -------------------------------------------------------------------------------

void impresora::avisar(AmoImpresora* f, const std::weak_ptr<void>& vida, int16_t res) {
    if (f && !vida.expired()) f->TicketYaImpreso(res);
}

void impresora::prepararMezcla() {
    ServiciosMascara s = m_mezcla.servicios();
    const ConfigGeneral& g = General();
    s.DecimalesPeso = g.DecimalesPeso;
    s.DecimalesPrecio = g.DecimalesPrecio;
    s.DecimalesImporte = g.DecimalesImporte;
    m_mezcla.setServicios(s);
}

void impresora::InicioTicket(AmoImpresora* f, const QString& msk, const trebuc::VariantList& blq) {
    const std::weak_ptr<void> vida = f ? f->lifetime() : std::weak_ptr<void>();
    const QByteArray mascara = trebuc::Cp1252::encode(msk);
    prepararMezcla();
    switch (m_salida) {
    case Salida::Windows: {
        TicketWindows t;
        t.owner = f;
        t.vidaOwner = vida;
        t.word = EsMascaraWord(mascara);
        if (t.word) {
            QByteArray documento = mascara;
            t.campos = m_mezcla.Pesada2PrintForWord(blq, documento);
            t.documento = texto(documento);
        } else {
            t.ticket = m_mezcla.Pesada2Print(blq, mascara);
        }
        t.basePdf = BaseTicketPdf(blq);
        m_colaWindows.append(std::move(t));
        AtenderWindows();
        return;
    }
    case Salida::Paralelo:
        ImprimirParalelo(f, m_mezcla.Pesada2Print(blq, mascara));
        return;
    case Salida::Linea:
        if (!m_linea) break;
        EncolarTicket(f, m_mezcla.Pesada2Print(blq, mascara));
        return;
    case Salida::Dispositivo:
        if (!m_impresionDriver) break;
        EncolarTicket(f, m_mezcla.Pesada2Print(blq, mascara));
        return;
    case Salida::Ninguna:
        break;
    }
    avisar(f, vida, CodigoResultado::CanalNoDisponible);
}

void impresora::piezasDeLinea(const LineaTicket& linea, bool terminal, QList<QByteArray>& piezas) const {
    const int extra = saltosExtra(linea.avance);
    if (terminal) {
        piezas << linea.texto;
        for (int k = 0; k < extra; ++k) piezas << QByteArray();
    } else if (!m_perfil->EstaParametrizado()) {
        piezas << m_perfil->LineaCocinada(linea.texto);
        for (int k = 0; k < extra; ++k) piezas << m_perfil->LineaCocinada(QByteArray());
    } else {
        piezas << m_perfil->LineaCocinada(linea.texto, linea.avance);
    }
}

void impresora::EncolarTicket(AmoImpresora* f, const TicketImprimible& ticket) {
    TicketEnCola t;
    t.owner = f;
    if (f) t.vidaOwner = f->lifetime();
    t.copies = copiasDe(ticket);

    bool terminal = false;
    if (m_salida == Salida::Dispositivo) {
        const std::vector<CfgIndicador>& indicadores = CfgIndicadores();
        const auto n = static_cast<size_t>(m_cfg.Indicador);
        terminal = n < indicadores.size() && CatalogoModelos::TipoImpresoraModelo(indicadores[n].Modelo) == 1;
    }
    for (const LineaTicket& linea : ticket.lineas) piezasDeLinea(linea, terminal, t.lines);

    if (terminal) {
        trebuc::VariantList lista;
        lista.reserve(t.lines.size());
        for (const QByteArray& pieza : t.lines) lista << Variant(texto(pieza));
        const Variant cocinada = m_impresionDriver->Recocinado(Variant(lista));
        if (cocinada.isArray()) {
            t.lines.clear();
            // a missing element ends the ticket's lines there
            for (const Variant& v : cocinada.list()) {
                if (v.isEmpty() || v.isNull()) break;
                t.lines << trebuc::Cp1252::encode(v.toString());
            }
        }
    }

    m_cola.append(std::move(t));
    if (!m_enCurso) ArrancarTicket();
}

void impresora::ArrancarTicket() {
    if (m_cola.isEmpty()) return;
    m_enCurso = true;
    m_perfil->ResetPrePost();
    m_fase = kPreTicket;
    seguir(SiguienteLinea());
}

impresora::Paso impresora::SiguienteLinea() {
    TicketEnCola& t = m_cola.first();
    Paso paso;
    bool fin = false;
    if (m_perfil->FinPre() && m_fase == kPreTicket) m_fase = kSinEnviar;
    if (m_fase == kPreTicket) {
        paso.pieza = m_perfil->TakeOneEscPre(fin);
        return paso;
    }
    if (m_fase != kPostTicket) {
        ++m_fase;
        if (m_fase < t.lines.size()) {
            paso.pieza = t.lines.at(m_fase);
            return paso;
        }
        m_fase = kPostTicket;
    }
    paso.pieza = m_perfil->TakeOneEscPost(fin);
    if (!fin) return paso;
    // the copy is over
    --t.copies;
    if (t.copies > 0) {
        m_fase = kFinCopia;
        paso.accion = 1;
    } else {
        paso.accion = 2;
    }
    return paso;
}

// What follows a piece: send the next one, or end the copy. Every path ends in a call that may
// answer at once (and so run the rest of the ticket, or the next ticket, before returning):
// nothing is touched after it.
void impresora::seguir(Paso paso) {
    // a line printer starts the next copy at once
    while (paso.accion == 1 && m_salida == Salida::Linea) {
        m_perfil->ResetPrePost();
        m_fase = kPreTicket;
        paso = SiguienteLinea();
    }
    if (paso.accion == 0)
        EnviarLinea(paso.pieza);
    else if (m_salida == Salida::Dispositivo)
        confirmar();
    else
        FinTicket(CodigoResultado::Correcto);
}

void impresora::EnviarLinea(const QByteArray& pieza) {
    m_espera = Espera::Pieza;
    if (m_salida == Salida::Dispositivo)
        m_impresionDriver->ImprimLin(3, texto(pieza), this);
    else
        m_linea->Pregunta1(texto(pieza), kEsperaPieza, 0, Variant(), this);
}

void impresora::confirmar() {
    m_espera = Espera::Confirmacion;
    m_impresionDriver->ConfirmarImpresion(this);
}

void impresora::Respuesta1(const QString& /*rx*/, int16_t res) {
    // only the answer to the piece in flight counts
    if (!m_enCurso || m_espera != Espera::Pieza) return;
    m_espera = Espera::Nada;
    if (m_salida == Salida::Linea) m_linea->CerrarProtocolo(this);
    if (res != CodigoResultado::Correcto) {
        FinTicket(res);
        return;
    }
    seguir(SiguienteLinea());
}

void impresora::ImpresionConfirmada(int16_t res) {
    if (!m_enCurso || m_espera != Espera::Confirmacion) return;
    m_espera = Espera::Nada;
    if (m_fase == kFinCopia) {
        // the result of a copy with more to come is not reported; the next one starts with an
        // empty piece, whose answer leads into its pre-ticket sequence
        m_perfil->ResetPrePost();
        m_fase = kPreTicket;
        EnviarLinea(QByteArray());
        return;
    }
    FinTicket(res);
}

void impresora::FinTicket(int16_t res) {
    if (m_cola.isEmpty()) return;
    const TicketEnCola t = m_cola.takeFirst();
    m_enCurso = false;
    m_espera = Espera::Nada;
    m_fase = kSinEnviar;
    // the owner may start another ticket or let this printer go from its answer
    const std::weak_ptr<void> yo = lifetime();
    avisar(t.owner, t.vidaOwner, res);
    if (yo.expired()) return;
    if (!m_enCurso && !m_cola.isEmpty()) ArrancarTicket();
}

// ---- whole tickets at once -----------------------------------------------------------------

void impresora::ImprimirParalelo(AmoImpresora* f, const TicketImprimible& ticket) {
    const std::weak_ptr<void> vida = f ? f->lifetime() : std::weak_ptr<void>();
    // a failed write does not stop the ticket: the rest is still sent, and the ticket fails
    bool ok = true;
    const auto escribir = [&](const QByteArray& bytes) { ok = m_paralelo->Imprimir(bytes) && ok; };
    QList<QByteArray> piezas;
    for (const LineaTicket& linea : ticket.lineas) piezasDeLinea(linea, false, piezas);
    // a printer that was missing until now is taken before its first ticket fails
    if (!m_paraleloAbierto) m_paraleloAbierto = m_paralelo->Abrir(static_cast<int16_t>(m_cfg.Canal + 1));

    const int copias = copiasDe(ticket);
    for (int c = 0; c < copias; ++c) {
        m_perfil->ResetPrePost();
        bool fin = false;
        for (QByteArray tramo = m_perfil->TakeOneEscPre(fin); !fin; tramo = m_perfil->TakeOneEscPre(fin))
            escribir(tramo);
        for (const QByteArray& pieza : piezas) escribir(pieza);
        for (QByteArray tramo = m_perfil->TakeOneEscPost(fin); !fin; tramo = m_perfil->TakeOneEscPost(fin))
            escribir(tramo);
    }
    // opened again for the next ticket: a printer switched on since then is found
    m_paralelo->cerrar();
    m_paraleloAbierto = m_paralelo->Abrir(static_cast<int16_t>(m_cfg.Canal + 1));
    avisar(f, vida, ok ? CodigoResultado::Correcto : CodigoResultado::EscrituraParalelo);
}

bool impresora::AplicarFuente(QPainter& pintor) {
    const ConfigGeneral& g = General();
    QFont aceptada = pintor.font();
    // one setting, kept when the printer takes it and undone otherwise
    const auto probar = [&](const std::function<void(QFont&)>& poner,
                            const std::function<bool(const QFontInfo&)>& tomada) {
        QFont nueva = aceptada;
        poner(nueva);
        pintor.setFont(nueva);
        if (!tomada(pintor.fontInfo())) {
            pintor.setFont(aceptada);
            return false;
        }
        aceptada = nueva;
        return true;
    };
    const QString familia = g.FontLPT.trimmed();
    const int tam = g.FontLPTTam;
    bool todas = probar([&](QFont& f) { f.setFamily(familia); },
                        [&](const QFontInfo& i) {
                            return !familia.isEmpty() && i.family().compare(familia, Qt::CaseInsensitive) == 0;
                        });
    // A Windows family missing here (Courier New on Linux) would leave a proportional font and
    // misaligned columns: the station's fixed-pitch stand-in takes its place (its metric twin
    // where the font configuration has one). Whatever family is left, the size and the style
    // still apply.
    if (!todas) {
        const QString suplente = FixedPitch::Family(familia);
        if (!suplente.isEmpty())
            probar([&](QFont& f) { f.setFamily(suplente); f.setStyleHint(QFont::TypeWriter); f.setFixedPitch(true); },
                   [](const QFontInfo& i) { return i.fixedPitch(); });
    }
    return probar([&](QFont& f) { f.setPointSize(std::max(tam, 1)); },
                  [&](const QFontInfo& i) { return tam > 0 && std::abs(i.pointSizeF() - tam) < 0.5; }) &&
           probar([&](QFont& f) { f.setBold(g.FontLPTNegrita); },
                  [&](const QFontInfo& i) { return i.bold() == g.FontLPTNegrita; }) &&
           probar([&](QFont& f) { f.setItalic(g.FontLPTCursiva); },
                  [&](const QFontInfo& i) { return i.italic() == g.FontLPTCursiva; }) &&
           todas;
}

// Tickets of a system printer in order: a Word ticket answers later, and those behind it wait.
void impresora::AtenderWindows() {
    if (m_atendiendo || m_word) return;
    m_atendiendo = true;
    // an owner may let this printer go from its answer
    const std::weak_ptr<void> yo = lifetime();
    while (!m_word && !m_colaWindows.isEmpty()) {
        const TicketWindows t = m_colaWindows.takeFirst();
        if (t.word)
            ImprimirWord(t);
        else
            ImprimirWindows(t.owner, t.vidaOwner, t.ticket, t.basePdf);
        if (yo.expired()) return;
    }
    m_atendiendo = false;
}

void impresora::ImprimirWord(const TicketWindows& t) {
    const QStringList nombres = ImpresorasSistema();
    if (m_posicion < 0 || m_posicion >= nombres.size()) {
        qWarning("Mirvex: ticket de Word sin imprimir: la impresora %d ya no está en el sistema", m_posicion + 1);
        avisar(t.owner, t.vidaOwner, CodigoResultado::CanalNoDisponible);
        return;
    }
    // the PDF printer keeps the converted ticket: no print service is asked
    const bool pdf = nombres.at(m_posicion) == ImpresoraPdf();
    if (word::ProgramaLibreOffice().isEmpty() || (!pdf && !word::EnvioDisponible())) {
        const bool sinLibreOffice = word::ProgramaLibreOffice().isEmpty();
        qWarning("Mirvex: ticket de Word sin imprimir: no se encuentra %s", sinLibreOffice ? "soffice" : "lp");
        if (!m_avisadoLibreOffice) {
            m_avisadoLibreOffice = true;
            const std::weak_ptr<void> yo = lifetime();
            MensajeModal(sinLibreOffice
                             ? QStringLiteral("No se encuentra LibreOffice: no se pueden imprimir los tickets de Word")
                             : QStringLiteral("No se encuentra el cliente de impresión (lp): no se pueden imprimir "
                                              "los tickets de Word"),
                         Variant(int32_t(BotonesMensaje::Stop)));
            if (yo.expired()) return;
        }
        avisar(t.owner, t.vidaOwner, CodigoResultado::CanalNoDisponible);
        return;
    }
    auto w = std::make_unique<WordMerge>();
    if (!w->ConstruirDocumento(t.documento, t.campos)) {
        avisar(t.owner, t.vidaOwner, CodigoResultado::CanalNoDisponible);
        return;
    }
    m_word = std::move(w);
    m_ownerWord = t.owner;
    m_vidaOwnerWord = t.vidaOwner;
    if (pdf)
        m_word->GuardarPdf(FicheroTicketPdf(t.basePdf), [this](bool ok) { FinWord(ok); });
    else
        m_word->ImprimirDocumento(copiasDe(t.campos), nombres.at(m_posicion), [this](bool ok) { FinWord(ok); });
}

void impresora::FinWord(bool ok) {
    AmoImpresora* f = std::exchange(m_ownerWord, nullptr);
    const std::weak_ptr<void> vida = std::exchange(m_vidaOwnerWord, {});
    // the filled copy and its PDF go before anyone hears of the ticket
    m_word.reset();
    const std::weak_ptr<void> yo = lifetime();
    avisar(f, vida, ok ? CodigoResultado::Correcto : CodigoResultado::CanalNoDisponible);
    if (yo.expired()) return;
    AtenderWindows();
}

void impresora::ImprimirWindows(AmoImpresora* f, const std::weak_ptr<void>& vida, const TicketImprimible& ticket,
                                const QString& basePdf) {
    const QStringList nombres = ImpresorasSistema();
    if (m_posicion < 0 || m_posicion >= nombres.size()) {
        avisar(f, vida, CodigoResultado::CanalNoDisponible);
        return;
    }
    const QString nombre = nombres.at(m_posicion);

    bool ok = true;
    std::optional<QFont> fuente;
    const int copias = copiasDe(ticket);
    // each copy is a document of its own
    for (int c = 0; c < copias && ok; ++c) {
        std::unique_ptr<QPrinter> doc = documento(nombre, c == 0 ? basePdf : basePdf + QStringLiteral("-copia%1").arg(c + 1));
        QPainter pintor;
        if (!doc || !pintor.begin(doc.get())) {
            ok = false;
            break;
        }
        if (!fuente) {
            AplicarFuente(pintor);
            fuente = pintor.font();
        } else {
            pintor.setFont(*fuente);
        }
        const QFontMetricsF fm = pintor.fontMetrics();
        const qreal salto = fm.lineSpacing();
        const qreal alto = doc->height();
        qreal x = 0;
        qreal y = 0;
        for (const LineaTicket& linea : ticket.lineas) {
            const QString t = texto(linea.texto);
            if (!t.isEmpty()) {
                if (y > 0 && y + salto > alto) {
                    doc->newPage();
                    y = 0;
                }
                pintor.drawText(QPointF(x, y + fm.ascent()), t);
                x += fm.horizontalAdvance(t);
            }
            // each whole 10 tenths end the line once; less than 10 keeps the next text on it
            for (int k = 0; k < linea.avance / 10; ++k) {
                x = 0;
                y += salto;
            }
        }
        ok = pintor.end();
    }
    avisar(f, vida, ok ? CodigoResultado::Correcto : CodigoResultado::CanalNoDisponible);
}
