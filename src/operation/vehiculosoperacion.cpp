// Operations prepared for a vehicle found by its code or its plate, the automatic choice of a
// platform, and the detection of a vehicle driving onto a platform.
#include "compat/dao/jetsql.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "operation/registroentrada.h"
#include "operation/transitoenpantalla.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

using trebuc::Variant;

namespace {

// Suffixes of the COD columns in order of referent type: type n is entry n - 1, so type 1 reads
// CODCLI and type 10 CODAX6. Another order would put codes into the wrong fields.
const char* const kReferentes[] = {"CLI", "PRV", "PRD", "TRP", "AX1", "AX2", "AX3", "AX4", "AX5", "AX6"};

bool plataformaValida(int16_t ptf) {
    return ptf >= 0 && ptf < 8;
}

} // namespace

// Rebuilds the list with valor ahead of the first greater element, so an ascending list stays
// ascending. {2, 5} with 4 gives {2, 4, 5}; with 5 it stays as it is, without a duplicate.
// Anything that is not an array is replaced by a list of valor alone.
Variant NucleoOperativa::InsertarOrdenado(const Variant& lista, int16_t valor) {
    if (!lista.isArray()) return Variant(trebuc::VariantList{Variant(valor)});
    trebuc::VariantList nueva;
    bool puesto = false;
    for (const Variant& v : lista.list()) {
        if (!puesto) {
            const double x = Utilidades::NumeroDe(v);
            if (x == valor) {
                puesto = true;
            } else if (x > valor) {
                nueva.append(Variant(valor));
                puesto = true;
            }
        }
        nueva.append(v);
    }
    if (!puesto) nueva.append(Variant(valor));
    return Variant(nueva);
}

// Adds to lista the types whose code is above 0, keeping what it already held. When there are
// none, lista is left untouched and may still not be an array.
void NucleoOperativa::ReferentesConocidos(Variant& lista, const dao::Recordset& rs) {
    for (int16_t tipo = 1; tipo <= 10; ++tipo) {
        const Variant v = rs.Value(QStringLiteral("COD") + QString::fromLatin1(kReferentes[tipo - 1]));
        if (Utilidades::NumeroDe(v) > 0) lista = InsertarOrdenado(lista, tipo);
    }
}

Variant NucleoOperativa::UltimoVehiculoPesado() {
    // A table name cannot be bound as a parameter, so it passes through checkedName before it is
    // put into the SQL text.
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    dao::Recordset rs = Almacen.Base().OpenRecordset(
        QStringLiteral("SELECT CODVEH FROM %1 ORDER BY FCH_SAL DESC LIMIT 1").arg(tabla),
        dao::dbOpenSnapshot);
    return rs.Eof() ? Variant::null() : rs.Value(0);
}

void NucleoOperativa::VehiculoAPantalla(dao::Recordset& rs) {
    DatosPantalla& d = Pantalla;
    // Emptied so that no identifier from an earlier operation stays beside the new vehicle.
    d.setTexto(Campo::Identf, QString());
    d.setTexto(Campo::Matri, TextoCampo(rs.Value(QStringLiteral("MATRIC"))));
    d.setTexto(Campo::txRemq, TextoCampo(rs.Value(QStringLiteral("REMOLQ"))));
    d.setTexto(Campo::idVeh, TextoCampo(rs.Value(QStringLiteral("CODVEH"))));
    for (int16_t tipo = 1; tipo <= 10; ++tipo) {
        Campo codigo{}, nombre{};
        DatosPantalla::CamposReferente(tipo, codigo, nombre);
        d.setTexto(codigo,
                   CodigoCampo(rs.Value(QStringLiteral("COD") + QString::fromLatin1(kReferentes[tipo - 1]))));
    }
    const Variant neto = rs.Value(QStringLiteral("NETOFINAL"));
    d.setTexto(Campo::DosfNeto, FormatoPeso(neto.isNull() || neto.isEmpty() ? Variant(0.0) : neto));
    // The stored state and the view are changed together so that they agree.
    Paneles.BotoneraHabilitada = true;
    m_vista.HabilitarBotonera(true);
}

// Selects a platform only when the choice is unambiguous: the one platform fit for the direction
// or, among several, the only one with a panel. In UsadaPara the value 1 admits exits, and 2 or 4
// entries. If platforms 0 and 2 are fit and only 2 has a panel, 2 is chosen; if both have one,
// neither is.
void NucleoOperativa::PlataformaAutomatica(bool salida, bool& ok) {
    const auto& cfg = CfgPlataformas();
    std::vector<int16_t> aptas;
    for (int16_t i = 0; i <= UltimaPlataforma() && static_cast<size_t>(i) < cfg.size() && i < 8; ++i) {
        const uint8_t uso = cfg[static_cast<size_t>(i)].UsadaPara;
        if (salida ? (uso & 1) : (uso & 6)) aptas.push_back(i);
    }
    int16_t elegida = -1;
    if (aptas.size() == 1) {
        elegida = aptas.front();
    } else {
        int16_t conPanel = 0;
        for (int16_t p : aptas)
            if (TienePanel(p)) {
                ++conPanel;
                elegida = p;
            }
        // The loop leaves the last platform with a panel in elegida, which is a valid choice only
        // if it was the only one.
        if (conPanel != 1) elegida = -1;
    }
    if (elegida >= 0) {
        ok = SeleccionarPlataforma(elegida, salida);
        return;
    }
    // Stays false through the wait below, so the caller gives up this attempt even if the operator
    // picks a platform meanwhile.
    ok = false;
    if (!salida) {
        // the operator has a second to pick the platform himself
        FaseOperacion = FaseOperacion::EligiendoPlataforma;
        EsperarSegundos(1);
    }
}

// Returns the kind of operation prepared, or 0 when none was. Without a stored tare, a vehicle in
// transit becomes an exit and any other an entry. With a stored tare, a transit is first made from
// it, so that the exit has an entry to be set against.
int16_t NucleoOperativa::OperarVehiculo(dao::Recordset& rs, Variant& lista, int16_t ptf) {
    const QString cod = TextoCampo(rs.Value(QStringLiteral("CODVEH")));
    // An empty code skips the test; otherwise a vehicle without a code would match a last weighing
    // that has none either.
    if (!cod.isEmpty() && !General().RepetirVehiculo && cod == TextoCampo(UltimoVehiculoPesado())) return 0;
    const Variant tara = rs.Value(QStringLiteral("TARA"));
    if (tara.isNull() || tara.isEmpty()) {
        if (Almacen.VehiculoEnTransito(cod)) {
            if (!MostrarTestigo(ptf)) {
                Almacen.RetiradaTransito();
                return 0;
            }
            dao::Recordset t = Almacen.RecordsetTransito();
            // This is the only path that fills lista; entries and exits from a stored tare leave
            // it as it came.
            if (!t.Eof()) ReferentesConocidos(lista, t);
            return TipoOperacion::Salida;
        }
        bool ok = false;
        // kSinPlataforma asks for the automatic choice; any other number outside 0 to 7 leaves ok
        // false and prepares nothing.
        if (ptf == kSinPlataforma)
            PlataformaAutomatica(false, ok);
        else if (plataformaValida(ptf))
            ok = SeleccionarPlataforma(ptf, false);
        if (!ok) return 0;
        VehiculoAPantalla(rs);
        return BooleanoNuloFalso(rs.Value(QStringLiteral("BtoEnt"))) ? TipoOperacion::EntradaCarga
                                                                     : TipoOperacion::EntradaTara;
    }
    RegistroEntrada registro(*this);
    // The order matters: GrabarTransito stores the PesadaActual that the first call prepares, and
    // is not reached if that call fails.
    if (!registro.PrepararEntradaVehiculo(rs, PesadaActual) || !registro.GrabarTransito(PesadaActual))
        return 0;
    if (!MostrarTestigo(ptf)) {
        // the transit made from the tare must not stay as a real one
        Almacen.RetiradaTransito();
        return 0;
    }
    return TipoOperacion::Salida;
}

// Returns 0 when busy or when nothing could be prepared. A plate found in VEHICU goes on to
// OperarVehiculo. An unknown plate is an exit if it is in transit; otherwise only the plate is put
// on the screen and kSoloMatricula tells the caller that no vehicle record stands behind it.
int16_t NucleoOperativa::OperarMatricula(const QString& matricula) {
    if (Ocupada() || OperacionEnCurso != 0 || EsVersionServicio()) return 0;
    dao::Recordset rs =
        Almacen.Base().OpenRecordset(QStringLiteral("SELECT * FROM VEHICU WHERE UCASE(MATRIC) = UCASE(?)"),
                                     dao::dbOpenDynaset, {Variant(matricula)});
    if (rs.Eof()) {
        if (Almacen.MatriculaEnTransito(matricula)) {
            if (!MostrarTestigo()) {
                Almacen.RetiradaTransito();
                return 0;
            }
            return TipoOperacion::Salida;
        }
        bool ok = false;
        // The platform comes before the text, so a failed choice leaves the plate field unchanged.
        PlataformaAutomatica(false, ok);
        if (!ok) return 0;
        Pantalla.setTexto(Campo::Matri, matricula);
        return kSoloMatricula;
    }
    Variant lista;
    // the kind prepared: a vehicle without a tare and not in transit is an entry, never an exit
    return OperarVehiculo(rs, lista);
}

void NucleoOperativa::DetectarVehiculo(int16_t ptf) {
    if (Ocupada() || OperacionEnCurso != 0 || UltimaPlataforma() < 0 || ptf < 0 || ptf > UltimaPlataforma())
        return;
    // UltimaPlataforma and the configured list are separate bounds; both must hold before the list
    // is indexed below.
    if (static_cast<size_t>(ptf) >= CfgPlataformas().size()) return;
    DialogosListas& l = Listas();
    // With either list already loaded, a choice is under way and must not be disturbed.
    if (l.TaraMemoCargada() || l.TransitosCargada()) return;
    const CfgPlataforma& cfg = CfgPlataformas()[static_cast<size_t>(ptf)];
    if (!cfg.ActivacionAutomatica) return;
    const ConfigGeneral& g = General();
    // this runs after every weight above the threshold: only whether rows exist is asked, and
    // only what the platform's use needs
    const auto hay = [this](const char* sql) {
        return !Almacen.Base().OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot).Eof();
    };
    const auto transitos = [&] {
        // The setting is tested first, so an installation that does not use transits runs no query
        // here.
        return g.UsoTransitos && hay("SELECT IDENTI FROM QTRANS WHERE IDENTI IS NOT NULL LIMIT 1");
    };
    const auto vehiculos = [&](bool conTara) {
        return g.UsoVehiculos && hay(conTara ? "SELECT CODVEH FROM VEHICU WHERE CODVEH IS NOT NULL AND "
                                               "TARA IS NOT NULL LIMIT 1"
                                             : "SELECT CODVEH FROM VEHICU WHERE CODVEH IS NOT NULL AND "
                                               "TARA IS NULL LIMIT 1");
    };
    try {
        const uint8_t uso = cfg.UsadaPara;
        // Platforms for both directions, or for neither, fall through both branches and nothing
        // happens. An entry platform is selected directly only when no registered vehicle lacks a
        // tare.
        if (!(uso & 1) && (uso & 6)) {
            if (!vehiculos(false)) SeleccionarPlataforma(ptf, false);
        } else if ((uso & 1) && !(uso & 6)) {
            const bool hayTransitos = transitos();
            const bool conTara = vehiculos(true);
            // A list opens only when one source alone has rows. With both transits and stored
            // tares, or with neither, the choice is left to the operator.
            if (hayTransitos && !conTara)
                ElegirTransito(true, true);
            else if (conTara && !hayTransitos)
                ElegirTaraMemorizada(true, true);
        }
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}
