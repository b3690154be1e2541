// A station weighing trucks in and out is killed (SIGKILL) at named points of its writes and
// after random delays, then started again on the same folder. After every kill no weighing
// reported committed may be missing or doubled, no transit half written, no share lost, no
// number given to two vehicles, and the export file must hold one line per weighing row.
//
// MIRVEX_MATAR_INSTANTES and MIRVEX_MATAR_SEMILLA give a longer run (bench/matar-pesadas.sh).
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "devices/plataforma.h"
#include "operation/bandejaexportacion.h"
#include "operation/nucleooperativa.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/eventosprueba.h"
#include "support/plataformasprueba.h"
#include "support/procesohijo.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "support/vistaprueba.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// number, plate, partner, share net
const QString kMascara = QStringLiteral("NNNNNN MMMMMMMMMMMM CCCCC KKKKKKK");
constexpr int kOperacionesPorArranque = 14;

// The points where the child stops to be killed:
//   B after BEGIN, I after an INSERT, c before a COMMIT, C after it, D the outbox row holds
//   the file's length (the line about to go), X the line appended and its row not yet deleted,
//   G the settings file written into its temporary file, not yet renamed over the old one.
constexpr char kPuntos[] = "BIcCDXG";

// Tare and gross weight of vehicle v: fixed, so the parent knows each vehicle's net.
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
// A number read from the database; Null reads 0.
double num(const Variant& v) {
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}
int ent(const Variant& v) {
    return static_cast<int>(num(v));
}

// ---- the child's stops ----------------------------------------------------------------------

int g_fd = -1;
char g_punto = 0;
int g_vez = 0;
int g_vistas = 0;

void Parada(char punto) {
    if (punto != g_punto || ++g_vistas != g_vez) return;
    SenalAlPadre(g_fd, 'M');
    for (;;)
        ::pause(); // killed here
}

int Traza(unsigned tipo, void*, void* p, void* x) {
    const char* sql =
        tipo == SQLITE_TRACE_STMT ? static_cast<const char*>(x) : sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (!sql || std::strncmp(sql, "--", 2) == 0) return 0; // trigger bodies
    const QByteArray s = QByteArray(sql).trimmed().toUpper();
    if (tipo == SQLITE_TRACE_STMT) {
        if (s.startsWith("COMMIT")) Parada('c');
        if (s.startsWith("DELETE") && s.contains("EXPORTACIONPENDIENTE")) Parada('X');
    } else {
        if (s.startsWith("BEGIN")) Parada('B');
        if (s.startsWith("INSERT")) Parada('I');
        if (s.startsWith("COMMIT")) Parada('C');
        if (s.startsWith("UPDATE") && s.contains("DESPLAZAMIENTO")) Parada('D');
    }
    return 0;
}

int ConTraza(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, Traza, nullptr);
    return SQLITE_OK;
}

class CapaConParada : public AlmacenIni::FileLayer {
public:
    qint64 write(QIODevice& file, const QByteArray& bytes) override {
        const qint64 n = FileLayer::write(file, bytes);
        Parada('G');
        return n;
    }
};

// What the child reports as committed, one line per fact, appended whole.
class Diario {
public:
    explicit Diario(const QString& ruta)
        : m_fd(::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
    ~Diario() { ::close(m_fd); }
    void anotar(const QString& linea) {
        const QByteArray b = linea.toUtf8() + '\n';
        (void)!::write(m_fd, b.constData(), static_cast<size_t>(b.size()));
    }

private:
    int m_fd;
};

// The shares editor of the station: k shares of what is still pending, or a give-up after the
// first share was written.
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
        tabla.setNMedia(static_cast<int16_t>(ix + escribir), fila);
        for (int j = 0; j < escribir; ++j) {
            int16_t r = static_cast<int16_t>(ix + j);
            const bool ultima = j == k - 1;
            const double sharePc = ultima ? pcQueda : std::floor(pcQueda / (k - j));
            const int32_t kg = ultima ? kgQueda : static_cast<int32_t>(falta / k);
            tabla.setMedia(r, 0, Variant(int32_t(j + 1)));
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
};

// The station: the operation core on the folder's database with a scripted platform.
class Estacion {
public:
    Estacion(const dao::Database& db, VirtualClock& clock, quint64 semilla, Diario& diario)
        : m_db(db), m_rng(semilla), m_diario(diario) {
        plataformas.poner(0);
        m_n = std::make_unique<NucleoOperativa>(m_db, plataformas, eventos, vista, &clock);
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
            for (; !rs.Eof(); rs.MoveNext())
                t.append({rs.Value(0).toLong(), rs.Value(1).toString(), num(rs.Value(2))});
            rs.Close();
        }
        if (!t.isEmpty() && (m_rng.bounded(100) < 50 || t.size() >= 4)) {
            const Transito& x = t[static_cast<qsizetype>(m_rng.bounded(static_cast<quint32>(t.size())))];
            salida(x.id, x.matricula, x.pendiente > 0);
        } else {
            entrada(siguienteVehiculo());
        }
        return terminar();
    }

private:
    NucleoOperativa& n() { return *m_n; }
    PlataformaPrueba& pl() { return plataformas[0]; }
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
    // The ticket answered, or left to time out.
    void ticket(int16_t imprimiendo) {
        if (n().FaseOperacion != Fase::EsperandoImpresion) return;
        (void)imprimiendo;
        ciclos(1);
        if (m_rng.bounded(6) == 0) {
            for (int s = 0; s <= General().TiempoImprimir; ++s)
                n().secondTick();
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
        ticket(FaseImpresion::ImprimiendoEntrada);
        if (n().FaseOperacion == Fase::EsperandoDespeje) {
            dao::Recordset rs =
                m_db.OpenRecordset(QStringLiteral("SELECT IDENTI FROM TRANSITO WHERE MATRIC = ?"),
                                   dao::dbOpenSnapshot, {Variant(matricula)});
            if (!rs.Eof())
                m_diario.anotar(QStringLiteral("E %1 %2").arg(rs.Value(0).toLong()).arg(matricula));
            rs.Close();
        }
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
        n().Pantalla.OpMed = repartir;
        if (!empezar(TipoOperacion::Salida)) return;
        n().ImprimirTicket = m_rng.bounded(3) == 0;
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
        pl().pesar(reanudada ? 0.0f : (carga ? taraDe(v) : brutoDe(v)));
        for (int i = 0; i < 12 && n().FaseOperacion != Fase::EsperandoDespeje &&
                        n().FaseOperacion != Fase::Finalizando && n().FaseOperacion != Fase::Preparada &&
                        n().FaseOperacion != Fase::SinPlataforma;
             ++i) {
            ciclos(1);
            ticket(FaseImpresion::ImprimiendoSalida);
        }
        anotarFilas(matricula);
    }

    void anotarFilas(const QString& matricula) {
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT NUMPES, CODCLI, NETOM FROM PESADA WHERE MATRIC = ? ORDER BY ID"),
            dao::dbOpenSnapshot, {Variant(matricula)});
        for (; !rs.Eof(); rs.MoveNext())
            m_diario.anotar(QStringLiteral("S %1 %2 %3 %4")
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
    Diario& m_diario;
    PlataformasPrueba plataformas;
    EventosPrueba eventos;
    VistaEstacion vista;
    std::unique_ptr<NucleoOperativa> m_n;
    int m_ultimo = 0;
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
    CfgPlataformas().assign(1, p);
}

} // namespace

// The child: a station started as the program starts, weighing until it is killed.
// MIRVEX_HIJO_MODO is "seed:run:point:occurrence" (point '-' for none).
TEST(MatarPesadasHijo, PesaHastaQueLoMatan) {
    const EncargoHijo encargo = EncargoDelHijo();
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill tests";
    const QStringList modo = encargo.modo.split(':');
    ASSERT_EQ(modo.size(), 4);
    g_fd = encargo.fd;
    g_punto = modo[2].at(0).toLatin1();
    g_vez = modo[3].toInt();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ConTraza));
    CapaConParada capa;
    AlmacenIni::setFileLayer(&capa);
    VirtualClock clock;
    clock.install();
    RecordingMessages mensajes;
    Arrancar(encargo.carpeta);
    Diario diario(encargo.carpeta + QStringLiteral("/diario.txt"));
    if (!IniciarBaseDatos() || !AbrirBloqueActivo()) {
        SenalAlPadre(g_fd, 'F');
        return;
    }
    dao::Database db;
    if (!AbrirBaseDatos(db)) {
        SenalAlPadre(g_fd, 'F');
        return;
    }
    BandejaExportacion(db).Entregar(true);
    SenalAlPadre(g_fd, 'R');
    {
        Estacion estacion(db, clock, modo[0].toULongLong() * 7919u + modo[1].toULongLong(), diario);
        for (int i = 0; i < kOperacionesPorArranque; ++i) {
            bool bien = false;
            try {
                bien = estacion.operar();
                if (!bien) std::fprintf(stderr, "operation %d left the core busy\n", i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "operation %d: %s\n", i, e.what());
            }
            if (!bien) {
                SenalAlPadre(g_fd, 'F');
                for (;;)
                    ::pause();
            }
        }
    }
    SenalAlPadre(g_fd, 'E');
    for (;;)
        ::pause();
}

namespace {

class MatarPesadasTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ConfigGeneral& g = General();
        g.Medianeria = 1;
        g.IncrementarPartida = GetParam();
        g.TiempoImprimir = 3;
        g.FicheroTexto = true;
        g.NombreTexto = dir.file("export.txt");
        g.MascaraTexto = kMascara;
        ASSERT_TRUE(GrabarGeneral());
        ASSERT_TRUE(IniciarBaseDatos());
        LiberarBaseDatos();
    }

    // Starts as the program does (the outbox delivered) and checks every rule; the text of the
    // first broken one, empty when all hold.
    QString arrancarYComprobar() {
        RecordingMessages mensajes;
        Arrancar(dir.path());
        if (!IniciarBaseDatos() || !AbrirBloqueActivo()) return QStringLiteral("the database does not start");
        dao::Database db;
        if (!AbrirBaseDatos(db)) return QStringLiteral("the database does not open");
        QString fallo;
        if (!BandejaExportacion(db).Entregar(true)) fallo = QStringLiteral("the outbox was not delivered");
        if (fallo.isEmpty()) fallo = comprobar(db);
        db.Close();
        LiberarBaseDatos();
        return fallo;
    }

    QString comprobar(dao::Database& db) {
        struct Fila {
            int numpes;
            QString matricula;
            int codcli;
            int netom;
        };
        QList<Fila> filas;
        {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT NUMPES, MATRIC, CODCLI, NETOM FROM PESADA"), dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                filas.append({ent(rs.Value(0)), rs.Value(1).toString(), ent(rs.Value(2)), ent(rs.Value(3))});
            rs.Close();
        }
        struct Transito {
            int id;
            double entrada, faltakg, psalida;
        };
        QMap<QString, Transito> transitos;
        {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT IDENTI, MATRIC, PES_ENT, FALTAKG, PSALIDA FROM TRANSITO"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString m = rs.Value(1).toString();
                if (m.isEmpty() || num(rs.Value(2)) <= 0)
                    return QStringLiteral("transit %1 is half written").arg(rs.Value(0).toLong());
                if (transitos.contains(m)) return QStringLiteral("two transits of %1").arg(m);
                transitos.insert(m, {ent(rs.Value(0)), num(rs.Value(2)), num(rs.Value(3)), num(rs.Value(4))});
            }
            rs.Close();
        }
        if (dao::DBEngine::Workspaces(0).TransactionLevel() != 0)
            return QStringLiteral("a transaction is open");

        // what the child reported
        QByteArray diario;
        {
            QFile f(dir.file("diario.txt"));
            if (f.open(QIODevice::ReadOnly)) diario = f.readAll();
        }
        QMap<int, QString> entradas;
        for (const QByteArray& l : diario.split('\n')) {
            const QList<QByteArray> c = l.split(' ');
            if (c.size() == 3 && c[0] == "E") {
                const int id = c[1].toInt();
                const QString m = QString::fromLatin1(c[2]);
                if (entradas.contains(id) && entradas[id] != m)
                    return QStringLiteral("entry number %1 on %2 and %3").arg(id).arg(entradas[id], m);
                entradas[id] = m;
                bool fuera = false;
                for (const Fila& f : filas)
                    fuera = fuera || f.matricula == m;
                if (!transitos.contains(m) && !fuera) return QStringLiteral("the entry of %1 is lost").arg(m);
            } else if (c.size() == 5 && c[0] == "S") {
                int veces = 0;
                for (const Fila& f : filas)
                    if (f.matricula == QString::fromLatin1(c[1]) && f.numpes == c[2].toInt() &&
                        f.codcli == c[3].toInt() && f.netom == c[4].toInt())
                        ++veces;
                if (veces != 1)
                    return QStringLiteral("weighing %1 of %2 is there %3 times")
                        .arg(QString::fromLatin1(c[2]), QString::fromLatin1(c[1]))
                        .arg(veces);
            }
        }
        for (auto it = transitos.begin(); it != transitos.end(); ++it)
            if (entradas.contains(it->id) && entradas[it->id] != it.key())
                return QStringLiteral("entry number %1 on %2 and %3")
                    .arg(it->id)
                    .arg(entradas[it->id], it.key());

        // shares add up to each vehicle's net; a number belongs to one vehicle
        QMap<QString, int> suma;
        QMap<int, QSet<QString>> numeros;
        QMap<int, int> vecesNumero;
        for (const Fila& f : filas) {
            suma[f.matricula] += f.netom;
            numeros[f.numpes].insert(f.matricula);
            ++vecesNumero[f.numpes];
        }
        for (auto it = suma.begin(); it != suma.end(); ++it) {
            const bool pendiente = transitos.contains(it.key()) && transitos[it.key()].psalida > 0;
            if (transitos.contains(it.key()) && !pendiente)
                return QStringLiteral("%1 has weighings and a transit with nothing pending").arg(it.key());
            const int total = it.value() + (pendiente ? static_cast<int>(transitos[it.key()].faltakg) : 0);
            if (total != netoDe(vehiculoDe(it.key())))
                return QStringLiteral("the shares of %1 add up to %2, not %3")
                    .arg(it.key())
                    .arg(total)
                    .arg(netoDe(vehiculoDe(it.key())));
        }
        for (auto it = numeros.begin(); it != numeros.end(); ++it) {
            if (it->size() > 1)
                return QStringLiteral("number %1 on %2 vehicles").arg(it.key()).arg(it->size());
            if (General().IncrementarPartida && vecesNumero[it.key()] > 1)
                return QStringLiteral("number %1 given %2 times").arg(it.key()).arg(vecesNumero[it.key()]);
        }

        // one export line per row, nothing else
        QMap<QString, int> lineas;
        {
            QFile f(dir.file("export.txt"));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& l : f.readAll().split('\n')) {
                    const QString s = QString::fromLatin1(l).remove(QLatin1Char('\r'));
                    if (s.isEmpty()) continue;
                    const QString clave = QStringLiteral("%1 %2 %3 %4")
                                              .arg(s.mid(0, 6).trimmed().toInt())
                                              .arg(s.mid(7, 12).trimmed())
                                              .arg(s.mid(20, 5).trimmed().toInt())
                                              .arg(s.mid(26, 7).trimmed().toInt());
                    ++lineas[clave];
                }
        }
        for (const Fila& f : filas) {
            const QString clave =
                QStringLiteral("%1 %2 %3 %4").arg(f.numpes).arg(f.matricula).arg(f.codcli).arg(f.netom);
            if (lineas.value(clave) != 1)
                return QStringLiteral("the row %1 has %2 export lines").arg(clave).arg(lineas.value(clave));
            lineas.remove(clave);
        }
        if (!lineas.isEmpty())
            return QStringLiteral("an export line without its row: %1").arg(lineas.firstKey());
        if (BandejaExportacion(db).Pendientes() != 0) return QStringLiteral("lines left in the outbox");
        m_filas = static_cast<int>(filas.size());
        return QString();
    }

    TempFolder dir;
    int m_filas = 0;
};

int EnvEntero(const char* nombre, int defecto) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nombre, &ok);
    return ok ? v : defecto;
}

TEST_P(MatarPesadasTest, NoWeighingIsLostOrDoubledWhereverTheStationIsKilled) {
    const int instantes = EnvEntero("MIRVEX_MATAR_INSTANTES", 26);
    const quint32 semilla =
        static_cast<quint32>(EnvEntero("MIRVEX_MATAR_SEMILLA", 20261217)) + (GetParam() ? 1u : 0u);
    std::printf("kill instants %d, seed %u, IncrementarPartida %d\n", instantes, semilla, GetParam() ? 1 : 0);
    QRandomGenerator rng(semilla);
    const int nPuntos = static_cast<int>(std::strlen(kPuntos));
    int muertes = 0, terminadas = 0;
    for (int i = 0; i < instantes; ++i) {
        // every named point first, then points and delays at random
        char punto = '-';
        int vez = 0, retrasoUs = 0;
        if (i < nPuntos || rng.bounded(100) < 60) {
            punto = kPuntos[i < nPuntos ? i : static_cast<int>(rng.bounded(static_cast<quint32>(nPuntos)))];
            vez = 1 + static_cast<int>(rng.bounded(i < nPuntos ? 2u : 8u));
        } else {
            retrasoUs = static_cast<int>(rng.bounded(120000u));
        }
        const QString modo =
            QStringLiteral("%1:%2:%3:%4").arg(semilla).arg(i).arg(QLatin1Char(punto)).arg(vez);
        SCOPED_TRACE(modo.toStdString() + " delay " + std::to_string(retrasoUs));
        ProcesoHijo h = LanzarHijo(QStringLiteral("MatarPesadasHijo.*"), dir.path(), modo);
        ASSERT_GT(h.pid, 0);
        char c = 0;
        if (punto == '-') {
            c = EsperarSenalHijo(h.fd, "REF");
            if (c == 'R') {
                MatarHijo(h, retrasoUs);
                c = 'M';
            } else {
                MatarHijo(h);
            }
        } else {
            c = EsperarSenalHijo(h.fd, "MEF");
            MatarHijo(h);
        }
        ASSERT_NE(c, 'F') << "the station failed";
        ASSERT_NE(c, 0) << "the station did not answer";
        (c == 'M' ? muertes : terminadas)++;
        const QString fallo = arrancarYComprobar();
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    }
    // a last run to its end, and a clean start after it
    ProcesoHijo h = LanzarHijo(QStringLiteral("MatarPesadasHijo.*"), dir.path(),
                               QStringLiteral("%1:%2:-:0").arg(semilla).arg(instantes));
    ASSERT_GT(h.pid, 0);
    const char c = EsperarSenalHijo(h.fd, "EF");
    MatarHijo(h);
    ASSERT_EQ(c, 'E');
    const QString fallo = arrancarYComprobar();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    std::printf("killed %d times, %d runs ended on their own, %d weighing rows\n", muertes, terminadas,
                m_filas);
    EXPECT_GT(muertes, instantes / 2);
    EXPECT_GT(m_filas, 0);
}

INSTANTIATE_TEST_SUITE_P(Numeracion, MatarPesadasTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "IncrementarPartida" : "SharedNumber");
                         });

} // namespace
