// Operations asked from outside the screen (other programs through the DDE topic, unattended
// terminals through their platform) and the reference data the terminals key in. An accepted
// request only records its kind in PeticionExterna and selects the platform: the automatic
// start begins it once the terminals allow it.
//
// Qt delivers socket and serial events inside a dialog's loop, so a request may arrive while a
// step holds the shares editor or a question open. Nothing that selects or begins an operation
// is taken then, and an Escape waits until the step has returned.
#include "data/basedatos.h"
#include "operation/datosobligatorios.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/configplataformas.h"
#include "startup/general.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// A caption's text as a number, Empty when it holds none.
Variant NumeroDe(const QString& texto) {
    return TextoNumerico(texto) ? Variant(ValorNumerico(texto)) : Variant();
}

} // namespace

QString NucleoOperativa::CodigoSeguro(const QString& codigo) {
    QString r;
    r.reserve(codigo.size());
    for (QChar c : codigo)
        if (c.unicode() >= 32 && c.unicode() <= 122 && c != QLatin1Char('\'')) r.append(c);
    return r;
}

bool NucleoOperativa::UnaMatricula(const QString& ma) {
    // a request during an operation would clear the kind of the one under way
    if (!Paneles.Cargada || EnPaso() || Ocupada() || OperacionEnCurso != 0) return false;
    PeticionExterna = 10;
    int16_t k = 0;
    try {
        // 1 or 2 an entry prepared, 3 an exit; a plate only placed in the plate field requests
        // nothing
        const int16_t r = OperarMatricula(ma);
        if (PlataformaEnOperacion >= 0 && r >= TipoOperacion::EntradaTara && r <= TipoOperacion::Salida) k = r;
    } catch (const trebuc::VbError& e) {
        PeticionExterna = 0;
        MostrarErrorBaseDatos(e);
        return false;
    }
    PeticionExterna = k;
    return k != 0;
}

bool NucleoOperativa::ControlExterno(const QString& id, Variant& msk, int16_t ptfQueLoPide) {
    if (!Paneles.Cargada || EnPaso() || Ocupada() || OperacionEnCurso != 0) return false;
    try {
        const QString codigo = CodigoSeguro(id);
        dao::Recordset rs =
            Almacen.Base().OpenRecordset(QStringLiteral("SELECT * FROM VEHICU WHERE UCASE(CODVEH) = ?"),
                                         dao::dbOpenDynaset, {Variant(codigo.toUpper())});
        if (rs.Eof()) return false;
        msk = Variant();
        ReferentesConocidos(msk, rs);
        PeticionExterna = 10;
        int16_t k = OperarVehiculo(rs, msk, ptfQueLoPide);
        if (k < TipoOperacion::EntradaTara || k > TipoOperacion::SalidaSolicitada) k = 0;
        PeticionExterna = k;
        return k != 0;
    } catch (const trebuc::VbError& e) {
        PeticionExterna = 0;
        MostrarErrorBaseDatos(e);
        return false;
    }
}

void NucleoOperativa::Escape() {
    if (!Paneles.Cargada) return;
    if (EnPaso()) {
        // tearing the operation down under the step's open dialog would leave it half done
        EscapeAplazado = true;
        return;
    }
    EscapeAplazado = false;
    if (TestigoVisible) {
        // as the operator's Esc: the token undrawn, its transit withdrawn and the count shown
        RetirarTestigo();
        m_vista.RefrescarTransitos();
    } else if (FaseOperacion != Fase::EsperandoDespeje) {
        if (Pantalla.Visible(Campo::Pes)) {
            Pantalla.setVisible(Campo::Pes, false);
        } else if (PlataformaEnOperacion >= 0) {
            // one press cancels at once
            CancelarPendiente = 1;
            Cancela();
        }
    }
    if (FaseOperacion == Fase::EsperandoDespeje) FaseOperacion = Fase::Finalizando;
}

void NucleoOperativa::TrasPaso() {
    if (!EscapeAplazado || EnPaso()) return;
    try {
        Escape();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

bool NucleoOperativa::ManiobraSalida() {
    // beginning again inside the open transaction would nest a second operation in it
    if (!Paneles.Cargada || EnPaso() || OperacionEnCurso != 0) return false;
    return OperacionSolicitada(TipoOperacion::Salida);
}

bool NucleoOperativa::OperacionSolicitada(int16_t tipo) {
    if (PlataformaEnOperacion < 0 || OperacionEnCurso != 0) return false;
    const bool entrada = tipo == TipoOperacion::EntradaTara || tipo == TipoOperacion::EntradaCarga;
    if (entrada == ModoSalida) return false;
    // nobody is asked: "sometimes" and "choose" count as yes
    QString msg;
    if (entrada) {
        ImprimirTicket = General().TicketEntrada >= 1;
        msg = ComprobarObligatorios(true);
    } else {
        ImprimirTicket = General().TicketSalida >= 1;
        TicketTotal = General().TipoSalida >= 1;
        msg = ComprobarObligatorios(false);
    }
    if (!msg.isEmpty()) {
        LiberarOperacion();
        return false;
    }
    return IniciarOperacion(tipo);
}

bool NucleoOperativa::FaseOrdenCarga(const QString& id, int16_t f) {
    if (!Paneles.Cargada) return false;
    const dao::Database& db = Almacen.Base();
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    bool abierta = false;
    try {
        ws.BeginTrans();
        abierta = true;
        db.LockForWrite();
        const auto orden =
            db.ReadColumn(QStringLiteral("SELECT VEHICU.CODVEH FROM VEHICU INNER JOIN PRODUC ON "
                                         "VEHICU.CODPRD = PRODUC.CODPRD WHERE VEHICU.CODVEH = ? "
                                         "AND PRODUC.DOSIFICAR > 0"),
                          {Variant(id)});
        qint64 n = 0;
        if (!orden.isEmpty()) {
            n = f == 3 ? db.Execute(QStringLiteral("DELETE FROM VEHICU WHERE CODVEH = ?"), {Variant(id)})
                       : db.Execute(QStringLiteral("UPDATE VEHICU SET FASE = ? WHERE CODVEH = ?"),
                                    {Variant(f), Variant(id)});
        }
        ws.CommitTrans();
        return n > 0;
    } catch (const trebuc::VbError& e) {
        if (abierta) ws.Rollback();
        MostrarErrorBaseDatos(e);
        return false;
    }
}

datManiobra NucleoOperativa::DatosManiobra() {
    const DatosPantalla& d = Pantalla;
    datManiobra dat;
    if (ModoSalida) {
        dat.IDTransito = NumeroDe(d.Texto(Campo::Identf));
        dat.PesoEntrada =
            Variant(TextoNumerico(d.Texto(Campo::Peso_E)) ? ValorNumerico(d.Texto(Campo::Peso_E)) : 0.0);
    }
    if (!d.Vacio(Campo::idVeh)) dat.IDVehiculo = Variant(d.Texto(Campo::idVeh));
    dat.DosifiModo = static_cast<int16_t>(ValorNumerico(d.Texto(Campo::lbDosifi)));
    dat.DosifiCola = NumeroDe(d.Texto(Campo::lbCola));
    const Variant tolva = NumeroDe(d.Texto(Campo::lbTva));
    if (!tolva.isEmpty()) dat.DosifiTolva = Variant(static_cast<int16_t>(tolva.toDouble()));
    dat.DosifiNeto = NumeroDe(d.Texto(Campo::DosfNeto));
    return dat;
}

// ---- reference data from the terminals ----------------------------------------------------------

void NucleoOperativa::ForzarReferente(int16_t t, int32_t Cod) {
    if (!Paneles.Cargada || PlataformaEnOperacion < 0) return;
    Campo caja, etiqueta;
    if (!DatosPantalla::CamposReferente(t, caja, etiqueta)) return;
    // the field's own change handling looks the code up
    Pantalla.PosicionFoco = static_cast<int16_t>(t + 1);
    m_vista.EnfocarCampo(Pantalla.PosicionFoco);
    Pantalla.setTexto(caja, QString::number(Cod));
}

bool NucleoOperativa::DatoValido(int16_t t, const QString& Cod) {
    if (t < 1 || t > 10) return false;
    const Variant clave = SvrDat::CodigoSQL(Variant(Cod.trimmed()));
    if (clave.isNull()) return false;
    try {
        return Servicio.BuscaLosDatos(t, clave).has_value();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return false;
    }
}

bool NucleoOperativa::Obligatorio(int16_t t) {
    if (!Paneles.Cargada) return false;
    return DatosObligatorios::UsoObligatorio(!ModoSalida, General().UsoReferencia(t));
}

void NucleoOperativa::RegistroAutomatico() {
    const int16_t p = PlataformaEnOperacion;
    if (!Paneles.Cargada || p < 0 || OperacionEnCurso != 0) return;
    if (static_cast<size_t>(p) >= CfgPlataformas().size()) return;
    const CfgPlataforma& cfg = CfgPlataformas()[static_cast<size_t>(p)];
    if (!cfg.RegistrarYa) return;
    if (!ComprobarObligatorios(!ModoSalida).isEmpty()) return;
    if (!ModoSalida) {
        if (cfg.UsadaPara & 2)
            ArranqueManual(TipoOperacion::EntradaTara);
        else if (cfg.UsadaPara & 4)
            ArranqueManual(TipoOperacion::EntradaCarga);
    } else if (cfg.UsadaPara & 1) {
        ArranqueManual(TipoOperacion::Salida);
    }
}
