#include "matarpesadas_estacion.h"

#include "matarpesadas_paradas.h"

#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "data/dialogoincrement.h"
#include "data/writequeue.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "dialogs/descargapesadas.h"
#include "masterdata/edicionregistro.h"
#include "operation/bandejaexportacion.h"
#include "operation/dialogosoperativa.h"
#include "operation/nucleooperativa.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/eventosprueba.h"
#include "support/plataformasprueba.h"
#include "support/recordingmessages.h"
#include "support/virtualclock.h"
#include "support/vistaprueba.h"

#include <QList>
#include <QRandomGenerator>
#include <functional>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace matar {

float taraDe(int v) {
    return 9000.0f + static_cast<float>((v * 37) % 50) * 100.0f;
}
float brutoDe(int v) {
    return taraDe(v) + 18000.0f + static_cast<float>((v * 13) % 9) * 1000.0f;
}
int netoDe(int v) {
    return static_cast<int>(brutoDe(v) - taraDe(v));
}
QString matriculaDe(int v) {
    return QStringLiteral("V%1").arg(v, 5, 10, QLatin1Char('0'));
}
int vehiculoDe(const QString& matricula) {
    return matricula.mid(1).toInt();
}

namespace {

constexpr int kOperacionesPorArranque = 14;

double num(const Variant& v) {
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}
int ent(const Variant& v) {
    return static_cast<int>(num(v));
}

// The entry-numbers dialog: every transit keeps numbers for the most shares it may take.
class HuecoEntrada : public DialogoIncremEnt {
public:
    int16_t Gap() override { return kMaximoMedias - 1; }
};

// The shares editor of the station: k shares of what is still pending, or a give-up after the
// first share was written. Each share's partner is a code no stored row has yet, and what the
// editor gave it goes into the journal.
class VistaEstacion : public VistaPrueba {
public:
    bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const Variant& pc,
                      int32_t neto) override {
        (void)neto;
        // giving up: one share of several, then nothing more
        if (abandonar && ix > 0) return false;
        int16_t fila = ix;
        const int k = std::max(1, partes);
        const int escribir = abandonar ? 1 : k;
        double pcQueda = pc.isEmpty() || pc.isNull() ? 100.0 : pc.toDouble();
        int32_t kgQueda = falta;
        const int32_t socio =
            1 + ent(db.OpenRecordset(QStringLiteral("SELECT MAX(CODCLI) FROM PESADA"), dao::dbOpenSnapshot)
                        .Value(0));
        tabla.setNMedia(static_cast<int16_t>(ix + escribir), fila);
        for (int j = 0; j < escribir; ++j) {
            int16_t r = static_cast<int16_t>(ix + j);
            const bool ultima = j == k - 1;
            const double sharePc = ultima ? pcQueda : std::floor(pcQueda / (k - j));
            const int32_t kg = ultima ? kgQueda : static_cast<int32_t>(falta / k);
            Anotar(QStringLiteral("A %1 %2 %3 %4 %5")
                       .arg(matricula)
                       .arg(socio + j)
                       .arg(kg)
                       .arg(escribir)
                       .arg(socio));
            tabla.setMedia(r, 0, Variant(int32_t(socio + j)));
            tabla.setMedia(r, 1, Variant(QStringLiteral("Socio %1").arg(j + 1)));
            tabla.setMedia(r, 2, Variant(sharePc));
            tabla.setMedia(r, 3, Variant(double(kg)));
            pcQueda -= sharePc;
            kgQueda -= kg;
        }
        return true;
    }
    int partes = 1;
    bool abandonar = false;
    dao::Database db;
    QString matricula; // the vehicle going out
};

// The review list and the weighing editor: the weighing chosen is edited while the script runs.
class RevisionEstacion : public SinDialogos {
public:
    int32_t SeleccionRevision(int16_t& m) override {
        m = 1; // edit
        return id;
    }
    int16_t EditarPesada(BuffPes& bff, bool) override { return editar ? editar(bff) : 0; }
    int32_t id = 0;
    std::function<int16_t(BuffPes&)> editar;
};

// The lock of another station that makes the outbox's delivery fail with an engine error.
const QString kCerrojo = QStringLiteral("cerrojo_otra_estacion");
// A memorised vehicle that a terminal asks for, and then cancels.
const QString kCodigoTerminal = QStringLiteral("T1");
const QString kMatriculaTerminal = QStringLiteral("T00001");

// The station: the operation core on the folder's database with a scripted platform.
class Estacion {
public:
    Estacion(const dao::Database& db, VirtualClock& clock, quint64 semilla, int corrida)
        : m_db(db), m_rng(semilla), m_corrida(corrida) {
        plataformas.poner(0);
        plataformas.poner(1);
        m_n = std::make_unique<NucleoOperativa>(m_db, plataformas, eventos, vista, &clock);
        // the platforms' panels, where their weights are shown; platform 1 has a terminal
        m_n->CrearPanel(0);
        m_n->CrearPanel(1);
        m_n->Paneles.Cargada = true;
        vista.db = m_db;
        setDialogos(&dialogos);
        m_descarga = std::make_unique<DescargaPesadas>(m_reserva, &clock);
        // the window's box emptied by a store: what it held is reported stored
        m_descarga->alCambiar = [this] {
            if (!m_descargadas.isEmpty() && m_descarga->LasPesadas().isEmpty()) anotarDescarga();
        };
    }
    ~Estacion() {
        WriteQueue::instance().Drop(this);
        setDialogos(nullptr);
    }

    // One operation; false when the core was left in a state it should never be in.
    bool operar() {
        struct Transito {
            int32_t id;
            QString matricula;
            double pendiente;
        };
        QList<Transito> t;
        {
            dao::Recordset rs = m_db.OpenRecordset(
                QStringLiteral("SELECT IDENTI, MATRIC, PSALIDA FROM TRANSITO ORDER BY IDENTI"),
                dao::dbOpenSnapshot);
            // a transit without a plate is no vehicle to drive out (the parent reports it)
            for (; !rs.Eof(); rs.MoveNext())
                if (!rs.Value(1).isNull())
                    t.append({rs.Value(0).toLong(), rs.Value(1).toString(), num(rs.Value(2))});
            rs.Close();
        }
        if (m_rng.bounded(100) < 8) {
            revisar();
        } else if (!t.isEmpty() && (m_rng.bounded(100) < 50 || t.size() >= 4)) {
            const Transito& x = t[static_cast<qsizetype>(m_rng.bounded(static_cast<quint32>(t.size())))];
            salida(x.id, x.matricula, x.pendiente > 0);
        } else {
            entrada(siguienteVehiculo());
        }
        // what the queue's timer does in the program: whatever waits goes in once nothing is open
        WriteQueue::instance().Drain();
        return terminar() && WriteQueue::instance().Count() == 0;
    }

private:
    NucleoOperativa& n() { return *m_n; }
    PlataformaPrueba& pl(int16_t p = 0) { return plataformas.poner(p); }
    int nivel() const { return dao::DBEngine::Workspaces(0).TransactionLevel(); }
    void ciclos(int veces) {
        for (int i = 0; i < veces; ++i)
            n().CicloOperacion();
    }
    int siguienteVehiculo() {
        int v = 0;
        for (const char* sql : {"SELECT MAX(MATRIC) FROM TRANSITO", "SELECT MAX(MATRIC) FROM PESADA"}) {
            dao::Recordset rs = m_db.OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
            if (!rs.Eof() && !rs.Value(0).isNull()) v = std::max(v, vehiculoDe(rs.Value(0).toString()));
            rs.Close();
        }
        return std::max(v, m_ultimo) + 1;
    }
    // Cancels in phase 2 or 3 and print time-outs now and then.
    bool cancelarAntes() { return m_rng.bounded(12) == 0; }

    bool empezar(int16_t tipo) {
        const bool salida = tipo == TipoOperacion::Salida;
        if (!n().SeleccionarPlataforma(0, salida)) return false;
        return n().IniciarOperacion(tipo);
    }
    // The ticket answered, failed (out of paper) or left to time out.
    void ticket(bool salida) {
        if (n().FaseOperacion != Fase::EsperandoImpresion) return;
        ciclos(1);
        const quint32 r = salida && m_forzarReintento ? 2 : m_rng.bounded(12);
        if (r < 2) {
            for (int s = 0; s <= General().TiempoImprimir; ++s)
                n().secondTick();
        } else if (r < 4) {
            pl().resultImp = salida ? FaseImpresion::FalloSalida : FaseImpresion::FalloEntrada;
            ciclos(1);
            m_fallo = true;
        } else {
            pl().resultImp = FaseImpresion::Impreso;
            ciclos(1);
        }
    }

    void entrada(int v) {
        m_ultimo = v;
        const bool carga = m_rng.bounded(2) == 0;
        const QString matricula = matriculaDe(v);
        if (!empezar(carga ? TipoOperacion::EntradaCarga : TipoOperacion::EntradaTara)) return;
        tramites();
        n().ImprimirTicket = m_rng.bounded(3) == 0;
        pl().resultImp = n().ImprimirTicket ? FaseImpresion::ImprimiendoEntrada : FaseImpresion::Impreso;
        n().Pantalla.setTexto(Campo::Matri, matricula);
        if (cancelarAntes()) {
            n().Cancela();
            return;
        }
        ciclos(1);
        if (cancelarAntes()) {
            n().Cancela();
            n().Cancela();
            return;
        }
        pl().pesar(carga ? brutoDe(v) : taraDe(v));
        ciclos(1);
        ticket(false);
        if (n().FaseOperacion == Fase::EsperandoDespeje) anotarEntrada(matricula);
    }

    void anotarEntrada(const QString& matricula) {
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT IDENTI FROM TRANSITO WHERE MATRIC = ?"),
                                               dao::dbOpenSnapshot, {Variant(matricula)});
        if (!rs.Eof()) Anotar(QStringLiteral("E %1 %2").arg(rs.Value(0).toLong()).arg(matricula));
        rs.Close();
    }

    void salida(int32_t id, const QString& matricula, bool reanudada) {
        const int v = vehiculoDe(matricula);
        if (!n().Almacen.ActivarTransito(id)) return;
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        const bool carga = num(rs.Value(QStringLiteral("PES_ENT"))) > taraDe(v) + 1;
        n().TransitoAPantalla(rs);
        rs.Close();
        const bool repartir = reanudada || m_rng.bounded(3) == 0;
        vista.partes =
            reanudada ? 1 + static_cast<int>(m_rng.bounded(2)) : 2 + static_cast<int>(m_rng.bounded(3));
        vista.abandonar = repartir && !reanudada && m_rng.bounded(3) == 0;
        vista.matricula = matricula;
        n().Pantalla.OpMed = repartir;
        // now and then another station holds the outbox when the lines are delivered
        const bool cerrojo = m_rng.bounded(6) == 0;
        if (cerrojo) {
            Anotar(QStringLiteral("P outbox"));
            m_db.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON ExportacionPendiente BEGIN "
                                        "SELECT RAISE(ABORT, 'database is locked'); END")
                             .arg(kCerrojo));
        }
        pesarSalida(v, carga, reanudada);
        if (cerrojo) m_db.Execute(QStringLiteral("DROP TRIGGER %1").arg(kCerrojo));
        anotarFilas(matricula);
    }

    void pesarSalida(int v, bool carga, bool reanudada) {
        m_fallo = false;
        if (!n().SeleccionarPlataforma(0, true)) return;
        // the truck stands on the platform and its weight is shown before the exit is pressed,
        // as a platform publishes it; a resumed exit shares the weight stored with its transit
        const float peso = reanudada ? 0.0f : (carga ? taraDe(v) : brutoDe(v));
        pl().pesar(peso);
        if (!reanudada) n().RefresPlataforma(true, false, false, peso, 0);
        if (!n().IniciarOperacion(TipoOperacion::Salida)) return;
        valorar();
        tramites();
        n().ImprimirTicket = m_forzarReintento || m_rng.bounded(3) == 0;
        pl().resultImp = n().ImprimirTicket ? FaseImpresion::ImprimiendoSalida : FaseImpresion::Impreso;
        if (cancelarAntes()) {
            n().Cancela();
            return;
        }
        ciclos(1);
        if (!reanudada && cancelarAntes()) {
            n().Cancela();
            n().Cancela();
            return;
        }
        avanzarSalida();
        // a ticket that failed: exit pressed again, the truck still on the platform
        if (m_fallo && n().FaseOperacion == Fase::Preparada && (m_forzarReintento || m_rng.bounded(3) != 0)) {
            Anotar(QStringLiteral("P retry"));
            m_forzarReintento = false;
            m_fallo = false;
            if (!n().IniciarOperacion(TipoOperacion::Salida)) return;
            valorar();
            n().ImprimirTicket = m_rng.bounded(3) == 0;
            pl().resultImp = n().ImprimirTicket ? FaseImpresion::ImprimiendoSalida : FaseImpresion::Impreso;
            ciclos(1);
            avanzarSalida();
        }
    }

    // Every exit is valued at the price and discount the parent checks the amounts with.
    void valorar() {
        n().Pantalla.setTexto(Campo::Precio, kPrecio);
        n().Pantalla.setTexto(Campo::Descuento, kDescuento);
    }

    void avanzarSalida() {
        for (int i = 0; i < 12 && n().FaseOperacion != Fase::EsperandoDespeje &&
                        n().FaseOperacion != Fase::Finalizando && n().FaseOperacion != Fase::Preparada &&
                        n().FaseOperacion != Fase::SinPlataforma;
             ++i) {
            ciclos(1);
            ticket(true);
        }
    }

    // A stored weighing open in the review editor while a terminal on platform 1 asks for a
    // memorised vehicle and cancels, or weighs a new vehicle in whose ticket prints or fails.
    // The operator stores the weighing as the editor shows it, or cancels.
    void revisar() {
        QList<int32_t> ids;
        {
            dao::Recordset rs =
                m_db.OpenRecordset(QStringLiteral("SELECT ID FROM PESADA ORDER BY ID"), dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                ids.append(rs.Value(0).toLong());
            rs.Close();
        }
        if (ids.isEmpty()) return;
        dialogos.id = ids[static_cast<qsizetype>(m_rng.bounded(static_cast<quint32>(ids.size())))];
        const quint32 forma = m_rng.bounded(3);
        const int v = siguienteVehiculo();
        m_ultimo = v;
        const bool carga = m_rng.bounded(2) == 0;
        bool terminal = false;
        dialogos.editar = [&](BuffPes&) -> int16_t {
            Anotar(QStringLiteral("P review"));
            if (forma == 0) {
                Variant msk;
                if (n().ControlExterno(kCodigoTerminal, msk, 1)) n().Escape();
            } else if (n().SeleccionarPlataforma(1, false) &&
                       n().IniciarOperacion(carga ? TipoOperacion::EntradaCarga
                                                  : TipoOperacion::EntradaTara)) {
                terminal = true;
                n().Pantalla.setTexto(Campo::Matri, matriculaDe(v));
                n().ImprimirTicket = true;
                pl(1).resultImp = FaseImpresion::ImprimiendoEntrada;
                ciclos(1);
                pl(1).pesar(carga ? brutoDe(v) : taraDe(v));
                ciclos(1);
            }
            return m_rng.bounded(4) == 0 ? 0 : 1;
        };
        n().RevisarPesada();
        dialogos.editar = nullptr;
        if (!terminal) return;
        pl(1).resultImp = forma == 2 ? FaseImpresion::FalloEntrada : FaseImpresion::Impreso;
        ciclos(1);
        if (n().PlataformaEnOperacion == 1 && n().FaseOperacion == Fase::EsperandoDespeje)
            anotarEntrada(matriculaDe(v));
        pl(1).pesar(0);
        ciclos(2);
        pl(1).resultImp = FaseImpresion::Impreso;
    }

    // Other windows' work while the operation holds its transaction open: the supplier's editor
    // stores a new name, the download window stores weighings fetched from an indicator. Both
    // wait for the operation's end, and its cancel takes neither.
    void tramites() {
        if (m_rng.bounded(100) < 25) guardarProveedor();
        if (m_rng.bounded(100) < 20) descargar();
    }

    // The editor's store, as the window hands it in: the name is noted as meant (m) and, once
    // the editor reports it stored, as stored (M).
    void guardarProveedor() {
        const QString nombre = QStringLiteral("R%1N%2").arg(m_corrida).arg(++m_nombres);
        auto edicion = std::make_shared<EdicionRegistro>();
        {
            dao::Recordset r = m_db.OpenRecordset(QStringLiteral("SELECT * FROM PROVEE WHERE CODPRV = ?"),
                                                  dao::dbOpenDynaset, {Variant(kProveedor)});
            if (r.Eof()) return;
            edicion->Iniciar(false, r, {QStringLiteral("NOMPRV")});
        }
        Anotar(QStringLiteral("m ") + nombre);
        WriteQueue::instance().Submit(this, [edicion, nombre] {
            try {
                edicion->Guardar({{QStringLiteral("NOMPRV"), Variant(nombre)}});
                Anotar(QStringLiteral("M ") + nombre);
            } catch (const trebuc::VbError& e) {
                std::fprintf(stderr, "the supplier's store failed: %s\n", e.what());
            }
        });
        Anotar(QStringLiteral("P supplier"));
    }

    // Weighings in the download window's box, stored by its button.
    void descargar() {
        if (!m_descargadas.isEmpty() || m_descarga->EsperandoGrabar()) return;
        QString lineas;
        const int k = 1 + static_cast<int>(m_rng.bounded(3));
        for (int i = 0; i < k; ++i) {
            const QString matricula = QStringLiteral("D%1").arg(m_corrida * 100 + ++m_lineas, 8, 10, QLatin1Char('0'));
            m_descargadas << matricula;
            lineas += QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')) + QStringLiteral("1501261200") +
                      QStringLiteral("1501261230") + matricula.leftJustified(10) + QString(16, QLatin1Char('0')) +
                      QStringLiteral("T0001234000040000\r\n");
        }
        m_descarga->setLasPesadas(lineas);
        m_descarga->AlSistema();
        Anotar(QStringLiteral("P download"));
    }

    void anotarDescarga() {
        for (const QString& m : std::as_const(m_descargadas)) {
            dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT NUMPES FROM PESADA WHERE MATRIC = ?"),
                                                   dao::dbOpenSnapshot, {Variant(m)});
            for (; !rs.Eof(); rs.MoveNext())
                Anotar(QStringLiteral("D %1 %2").arg(m).arg(ent(rs.Value(0))));
            rs.Close();
        }
        m_descargadas.clear();
    }

    void anotarFilas(const QString& matricula) {
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT NUMPES, CODCLI, NETOM FROM PESADA WHERE MATRIC = ? ORDER BY ID"),
            dao::dbOpenSnapshot, {Variant(matricula)});
        for (; !rs.Eof(); rs.MoveNext())
            Anotar(QStringLiteral("S %1 %2 %3 %4")
                       .arg(matricula)
                       .arg(ent(rs.Value(0)))
                       .arg(ent(rs.Value(1)))
                       .arg(ent(rs.Value(2))));
        rs.Close();
    }

    // The truck drives off; whatever is left is released. False when the core is stuck.
    bool terminar() {
        pl().pesar(0);
        ciclos(2);
        for (int i = 0; i < 3 && n().FaseOperacion != Fase::SinPlataforma; ++i) {
            if (n().FaseOperacion == Fase::Preparada || n().FaseOperacion == Fase::EligiendoPlataforma)
                n().LiberarPlataforma(true);
            else
                ciclos(1);
        }
        pl().resultImp = FaseImpresion::Impreso;
        return n().FaseOperacion == Fase::SinPlataforma && nivel() == 0;
    }

    dao::Database m_db;
    QRandomGenerator m_rng;
    PlataformasPrueba plataformas;
    EventosPrueba eventos;
    VistaEstacion vista;
    RevisionEstacion dialogos;
    std::unique_ptr<NucleoOperativa> m_n;
    int m_ultimo = 0;
    bool m_fallo = false; // the last ticket failed
    // The first exit that prints fails its ticket and is retried, so that every run that goes
    // as far as an exit (the last run to its end among them) takes that rare path.
    bool m_forzarReintento = true;
    int m_corrida;
    int m_nombres = 0;
    int m_lineas = 0;
    ReservaDispositivos m_reserva;
    std::unique_ptr<DescargaPesadas> m_descarga;
    QStringList m_descargadas; // plates in the box, reported once it empties
};

// Settings and platforms as the station starts with them.
void Arrancar(const QString& carpeta) {
    setCarpetaPrograma(carpeta);
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    bool ok = false;
    LeerGeneral(ok);
    CfgPlataforma p;
    p.SumaPesos = ListaIndicadores::lista({0});
    p.UsadaPara = 7;
    CfgPlataformas().assign(2, p);
}

const RecordingMessages* g_mensajes = nullptr;

// What made the station fail, for the parent's log, and the signal.
[[noreturn]] void Fallar(const char* por) {
    std::fprintf(stderr, "the station failed: %s\n", por);
    if (g_mensajes)
        for (const auto& m : g_mensajes->messages())
            std::fprintf(stderr, "  message: %s\n", qPrintable(m.texto));
    Esperar('F');
}

} // namespace

void PesarHastaQueLoMaten(const EncargoHijo& encargo) {
    const QStringList modo = encargo.modo.split(':');
    if (modo.size() != 4) Fallar("no mode");
    InstalarParadas(encargo.fd, modo[2].at(0).toLatin1(), modo[3].toInt(), encargo.carpeta);
    HuecoEntrada hueco;
    setDialogoIncremEnt(&hueco);
    VirtualClock clock;
    clock.install();
    RecordingMessages mensajes;
    g_mensajes = &mensajes;

    // the start-up: the compaction, then the lines committed before the last stop go out
    Arrancar(encargo.carpeta);
    if (!IniciarBaseDatos()) Fallar("the database did not start");
    if (!AbrirBloqueActivo()) Fallar("the work series did not open");
    dao::Database db;
    if (!AbrirBaseDatos(db)) Fallar("the database did not open");
    // the other station's lock is gone by now; the terminal's vehicle is memorised
    db.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(kCerrojo));
    if (db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM VEHICU WHERE CODVEH = ?"), dao::dbOpenSnapshot,
                         {Variant(kCodigoTerminal)})
            .Value(0)
            .toLong() == 0)
        db.Execute(QStringLiteral("INSERT INTO VEHICU (CODVEH, MATRIC) VALUES (?, ?)"),
                   {Variant(kCodigoTerminal), Variant(kMatriculaTerminal)});
    if (db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM PROVEE WHERE CODPRV = ?"), dao::dbOpenSnapshot,
                         {Variant(kProveedor)})
            .Value(0)
            .toLong() == 0)
        db.Execute(QStringLiteral("INSERT INTO PROVEE (CODPRV, NOMPRV) VALUES (?, ?)"),
                   {Variant(kProveedor), Variant(kNombreProveedor)});
    BandejaExportacion(db).Entregar(true);
    ArranqueHecho();
    // the parent checks what the start-up left before the station weighs
    SenalAlPadre(encargo.fd, 'R');
    if (EsperarSenalHijo(encargo.fdOrden, "G") != 'G') Fallar("no order to weigh");

    Estacion estacion(db, clock, modo[0].toULongLong() * 7919u + modo[1].toULongLong(), modo[1].toInt());
    for (int i = 0; i < kOperacionesPorArranque; ++i) {
        bool bien = false;
        try {
            bien = estacion.operar();
            if (!bien) std::fprintf(stderr, "operation %d left the core busy\n", i);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "operation %d: %s\n", i, e.what());
        }
        if (!bien) Esperar('F');
    }
    Esperar('E');
}

} // namespace matar
