// The transit list and the memorised-vehicle list as the operating screen opens them, what it
// does with their choice, and the idle-list timer that keeps one of them in view.
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "operation/dialogosoperativa.h"
#include "operation/nucleooperativa.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/general.h"

using trebuc::Variant;

namespace {

// Lists that are never there: nothing is chosen.
class SinListas : public DialogosListas {
public:
    int16_t SeleccionTransito(int32_t& id, bool, bool) override {
        id = 0;
        return 0;
    }
    void RefrescoTransitos() override {}
    void DesmontarTransitos() override {}
    bool TransitosCargada() const override { return false; }
    bool SeleccionTaraMemo(QString& codigo, bool, bool) override {
        codigo.clear();
        return false;
    }
    void DesmontarTaraMemo() override {}
    bool TaraMemoCargada() const override { return false; }
    int16_t OpcionesTransitos(int, int, int) override { return 0; }
    int16_t OpcionesTaras(int, int) override { return 0; }
};

class EnLista {
public:
    explicit EnLista(bool& flag) : m_flag(flag) { m_flag = true; }
    ~EnLista() { m_flag = false; }
    EnLista(const EnLista&) = delete;
    EnLista& operator=(const EnLista&) = delete;

private:
    bool& m_flag;
};

} // namespace

DialogosListas& NucleoOperativa::Listas() const {
    static SinListas ninguna;
    return m_listas ? *m_listas : ninguna;
}

void NucleoOperativa::ElegirTransito(bool asumir, bool mute) {
    if (Ocupada() || OperacionEnCurso != 0 || UltimaPlataforma() < 0 || m_enLista) return;
    EnLista enLista(m_enLista);
    Paneles.TimVisi = false;
    BotonTrans = 0;
    try {
        int32_t id = 0;
        const int16_t r = Listas().SeleccionTransito(id, asumir, mute);
        if (r == 0) {
            VehiculoDetectado = true;
        } else if (Ocupada() || OperacionEnCurso != 0) {
            // a terminal took the screen while the list was open: its transit stays its own
        } else if (r == 1) {
            // gone meanwhile (another station): nothing to do
            if (Almacen.ActivarTransito(id) && !MostrarTestigo()) Almacen.RetiradaTransito();
        } else if (r == 2) {
            EditarTransito(id);
        }
    } catch (const trebuc::VbError& e) {
        if (!Ocupada()) Almacen.RetiradaTransito();
        MostrarErrorBaseDatos(e);
    }
    m_vista.RefrescarTransitos();
    m_vista.RefrescarBotonera();
}

// The editor works on a buffer of its own, loaded while the screen is idle; a terminal may
// start a weighing while it is open, so what comes after it looks at the screen again.
void NucleoOperativa::EditarTransito(int32_t id) {
    auto c = std::make_unique<Correccion>();
    c->id = id;
    c->transito = true;
    {
        dao::Recordset rs = Almacen.RecordsetTransito(id);
        // gone meanwhile (another station): nothing to do
        if (rs.Eof()) return;
        TransitoAPantalla(rs);
        CargarBufferSalida(rs, c->pesada, true);
        LimpiarDatos();
        PesoPendiente = PorcentajePendiente = Variant();
    }
    const int16_t e = ::EditarPesada(c->pesada, true);
    if (e >= 1 && e <= 4) {
        c->respuesta = e;
        Corregir(std::move(c));
    }
    const bool libre = !Ocupada() && OperacionEnCurso == 0 && Almacen.NivelTransaccion() == 0;
    if (e == 2 && libre) {
        if (Almacen.ActivarTransito(id) && !MostrarTestigo()) Almacen.RetiradaTransito();
    } else if (e == 3 && libre) {
        // the entry ticket again on the transit's own platform, from the row as stored
        dao::Recordset rs = Almacen.RecordsetTransito(id);
        if (rs.Eof()) return;
        VaciarBuffer();
        TransitoAPantalla(rs);
        CargarBufferSalida(rs, PesadaActual, true);
        LimpiarDatos();
        PesoPendiente = PorcentajePendiente = Variant();
        const auto ptf = static_cast<int16_t>(Utilidades::NumeroDe(PesadaActual.NmBas) - 1);
        if (TomarPlataformaReimpresion(ptf) && !IniciarOperacion(TipoOperacion::ReimpresionEntrada))
            SoltarPlataformaReimpresion();
        if (PlataformaReimpresion < 0) VaciarBuffer();
    }
    if (e == 0 || e == 1) Paneles.TimVisi = General().TransitosSiempreVisible;
}

void NucleoOperativa::ElegirTaraMemorizada(bool ActConUno, bool mute) {
    if (Ocupada() || OperacionEnCurso != 0 || EsVersionServicio() || UltimaPlataforma() < 0 || m_enLista)
        return;
    EnLista enLista(m_enLista);
    Paneles.TimVisi = false;
    try {
        QString codigo;
        if (!Listas().SeleccionTaraMemo(codigo, ActConUno, mute)) {
            VehiculoDetectado = true;
            return;
        }
        BotonTaras = 0;
        const QString sql = QStringLiteral("SELECT * FROM VEHICU WHERE CODVEH = ?");
        dao::Recordset rs = Almacen.Base().OpenRecordset(sql, dao::dbOpenDynaset, {Variant(codigo)});
        if (rs.Eof()) return;
        Variant lista;
        if (OperarVehiculo(rs, lista) == 0) Paneles.TimVisi = General().VehiculosSiempreVisible;
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void NucleoOperativa::TimVisi_Timer() {
    if (!Paneles.TimVisi || m_enLista) return;
    const DialogosListas& l = Listas();
    if (l.TransitosCargada() || l.TaraMemoCargada()) return;
    if (General().VehiculosSiempreVisible)
        ElegirTaraMemorizada(false, false);
    else if (General().TransitosSiempreVisible)
        ElegirTransito(false, false);
}
