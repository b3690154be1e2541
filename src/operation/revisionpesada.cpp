// The review of past weighings from the operating screen, and the platform a reprint borrows.
#include "data/basedatos.h"
#include "operation/dialogosoperativa.h"
#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

void NucleoOperativa::ReimprimirPesadaActual() {
    // NUMBAS is 1-based; a weighing stored without a platform has none to print on
    const Variant& nb = PesadaActual.NmBas;
    const int16_t p = nb.isNumeric() ? static_cast<int16_t>(nb.toLong() - 1) : int16_t(-1);
    if (!TomarPlataformaReimpresion(p)) return;
    if (!IniciarOperacion(TipoOperacion::ReimpresionSalida)) SoltarPlataformaReimpresion();
}

void NucleoOperativa::RevisarPesada() {
    if (OperacionEnCurso != 0 || Ocupada() || m_vista.TestigoVisible() || UltimaPlataforma() < 0) return;
    int16_t m = 0;
    const int32_t id = SeleccionRevision(m);
    if (id == 0) return;

    // Another station may have deleted the row since the list was read: then nothing is done.
    dao::Recordset rs;
    try {
        if (!Almacen.ActivarPesadas(id)) return;
        rs = Almacen.RecordsetPesadas();
        if (rs.isNothing() || rs.Eof()) {
            Almacen.CerrarPesadas();
            return;
        }
        PesadaActual.Pesada2Bff(rs);
    } catch (const trebuc::VbError& e) {
        Almacen.CerrarPesadas();
        MostrarErrorBaseDatos(e);
        return;
    }

    if (m == 2) {
        rs.Close();
        Almacen.CerrarPesadas();
        ReimprimirPesadaActual();
        return;
    }

    const int16_t r = EditarPesada(PesadaActual, false);
    bool escrito = false;
    try {
        if (r == 1 || r == 3) {
            rs.Edit();
            PesadaActual.Bff2Pesada(rs);
            rs.Update();
            escrito = true;
        } else if (r == 4) {
            rs.Delete();
        }
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
    rs.Close(); // drops an edit the engine refused
    // forgotten whatever the answer, so no later cancel can delete a stored weighing
    Almacen.CerrarPesadas();
    if (escrito && r == 3) ReimprimirPesadaActual();
}
