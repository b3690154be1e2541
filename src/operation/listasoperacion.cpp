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
        } else if (r == 1) {
            // gone meanwhile (another station): nothing to do
            if (Almacen.ActivarTransito(id) && !MostrarTestigo()) Almacen.RetiradaTransito();
        } else if (r == 2 && Almacen.ActivarTransito(id)) {
            dao::Recordset rs = Almacen.RecordsetTransito();
            if (rs.Eof()) {
                Almacen.RetiradaTransito();
            } else {
                VaciarBuffer();
                TransitoAPantalla(rs);
                CargarBufferSalida(rs, PesadaActual, true);
                LimpiarDatos();
                PesoPendiente = PorcentajePendiente = Variant();
                const int16_t e = ::EditarPesada(PesadaActual, true);
                if (e >= 1 && e <= 3) {
                    rs.Edit();
                    PesadaActual.Bff2Transito(rs);
                    rs.Update();
                } else if (e == 4) {
                    rs.Delete();
                }
                rs.Close();
                if (e == 2) {
                    VaciarBuffer();
                    if (!MostrarTestigo()) Almacen.RetiradaTransito();
                } else {
                    Almacen.RetiradaTransito();
                    if (e == 3) {
                        // the entry ticket again on the transit's own platform, when it still exists
                        const auto ptf = static_cast<int16_t>(Utilidades::NumeroDe(PesadaActual.NmBas) - 1);
                        if (TomarPlataformaReimpresion(ptf) &&
                            !IniciarOperacion(TipoOperacion::ReimpresionEntrada))
                            SoltarPlataformaReimpresion();
                    } else {
                        VaciarBuffer();
                    }
                }
                if (e == 0 || e == 1) Paneles.TimVisi = General().TransitosSiempreVisible;
            }
        }
    } catch (const trebuc::VbError& e) {
        Almacen.RetiradaTransito();
        MostrarErrorBaseDatos(e);
    }
    m_vista.RefrescarTransitos();
    m_vista.RefrescarBotonera();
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
