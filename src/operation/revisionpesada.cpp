// The review of past weighings from the operating screen, and the platform a reprint borrows.
//
// The editor works on a buffer of its own, never on the live one: a terminal's weighing may
// start while it is open. Its correction is a unit of work of its own (WriteQueue): while an
// operation's transaction is open it waits for that one to end, so a rollback of the
// operation never takes the correction with it and the correction never joins the operation.
#include "data/basedatos.h"
#include "data/writequeue.h"
#include "operation/dialogosoperativa.h"
#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"
#include "startup/general.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

dao::Recordset filaPesada(const dao::Database& db, int32_t id) {
    const QString tabla = dao::JetSql::checkedName(General().TablaPesadas);
    return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabla), dao::dbOpenDynaset,
                            {Variant(id)});
}

} // namespace

NucleoOperativa::Correccion::Correccion() = default;
NucleoOperativa::Correccion::~Correccion() = default;

void NucleoOperativa::ReimprimirPesadaActual() {
    // NUMBAS is 1-based; a weighing stored without a platform has none to print on
    const Variant& nb = PesadaActual.NmBas;
    const int16_t p = nb.isNumeric() ? static_cast<int16_t>(nb.toLong() - 1) : int16_t(-1);
    if (!TomarPlataformaReimpresion(p)) return;
    if (!IniciarOperacion(TipoOperacion::ReimpresionSalida)) SoltarPlataformaReimpresion();
}

void NucleoOperativa::ReimprimirPesada(int32_t id) {
    // the live buffer belongs to an operation while one holds the screen
    if (OperacionEnCurso != 0 || Ocupada()) return;
    try {
        dao::Recordset rs = filaPesada(Almacen.Base(), id);
        if (rs.Eof()) return;
        PesadaActual.Pesada2Bff(rs);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return;
    }
    ReimprimirPesadaActual();
}

void NucleoOperativa::RevisarPesada() {
    if (OperacionEnCurso != 0 || Ocupada() || m_vista.TestigoVisible() || UltimaPlataforma() < 0) return;
    int16_t m = 0;
    const int32_t id = SeleccionRevision(m);
    if (id == 0) return;
    if (m == 2) {
        ReimprimirPesada(id);
        return;
    }

    // Another station may have deleted the row since the list was read: then nothing is done.
    auto c = std::make_unique<Correccion>();
    c->id = id;
    try {
        dao::Recordset rs = filaPesada(Almacen.Base(), id);
        if (rs.Eof()) return;
        c->pesada.Pesada2Bff(rs);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return;
    }
    const int16_t r = EditarPesada(c->pesada, false);
    if (r != 1 && r != 3 && r != 4) return;
    c->respuesta = r;
    const bool ahora = Almacen.NivelTransaccion() == 0;
    Corregir(std::move(c));
    // a reprint needs the screen free, which it is not while an operation holds the write back
    if (ahora && r == 3) ReimprimirPesada(id);
}

void NucleoOperativa::Corregir(std::unique_ptr<Correccion> c) {
    std::shared_ptr<Correccion> correccion(std::move(c));
    WriteQueue::instance().Submit(this, [this, correccion] { EscribirCorreccion(*correccion); });
}

void NucleoOperativa::EscribirCorreccion(const Correccion& c) {
    try {
        dao::Transaction t(dao::DBEngine::Workspaces(0));
        dao::Recordset rs = c.transito ? Almacen.RecordsetTransito(c.id) : filaPesada(Almacen.Base(), c.id);
        // gone meanwhile (another station): the engine's refusal is shown, nothing written
        if (rs.Eof()) throw dao::DaoError::make(dao::errNoCurrentRecord);
        if (c.respuesta == 4) {
            rs.Delete();
        } else {
            rs.Edit();
            if (c.transito)
                c.pesada.Bff2Transito(rs);
            else
                c.pesada.Bff2Pesada(rs);
            rs.Update();
        }
        rs.Close();
        t.Commit();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}
