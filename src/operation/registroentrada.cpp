/*
 * Turns a first weighing into a stored transit. One of two preparing methods fills the buffer,
 * either from the screen fields or from a memorised vehicle's row; both first obtain a transit
 * number from the store and share the same steps for plates, remaining weights and valuation.
 * GrabarTransito must come after a successful preparation: it edits the transit row the store
 * holds, using the buffer's entradatara to choose which weight is the entry weight. A save that
 * fails part way tries to delete that row, and the buffer is emptied whether the save worked or
 * not.
 */
#include "operation/registroentrada.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "data/buffpes.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"
#include "startup/serviciomensajes.h"

#include <cmath>

using trebuc::Variant;

namespace {

// The four main references: screen fields, buffer fields, use word and VEHICU column.
struct Referencia {
    Campo codigo;
    Campo nombre;
    uint8_t BuffPes::*estado;
    Variant BuffPes::*cd;
    Variant BuffPes::*nm;
    int16_t ConfigGeneral::*uso;
    const char* columna;
};

// The order matters: PrepararEntradaVehiculo counts through this table to get the type it passes
// to BuscaLosDatos, so the rows must stay as types 1 to 4. The auxiliaries follow as 5 to 10.
const Referencia kReferencias[] = {
    {Campo::cdCli, Campo::LbCli, &BuffPes::stcl, &BuffPes::cdCli, &BuffPes::NmCli, &ConfigGeneral::UsoCliente,
     "CODCLI"},
    {Campo::CdPrv, Campo::LbPrv, &BuffPes::stpv, &BuffPes::CdPrv, &BuffPes::NmPrv,
     &ConfigGeneral::UsoProveedor, "CODPRV"},
    {Campo::CdPrd, Campo::LbPrd, &BuffPes::stpd, &BuffPes::CdPrd, &BuffPes::NmPrd,
     &ConfigGeneral::UsoProducto, "CODPRD"},
    {Campo::CdTrp, Campo::LbTrp, &BuffPes::sttp, &BuffPes::CdTrp, &BuffPes::NmTrp,
     &ConfigGeneral::UsoTransportista, "CODTRP"},
};

uint8_t estadoDeUso(int16_t uso) {
    return static_cast<uint8_t>(TresBitsBajos(uso));
}

// A code box with its name caption: the code counts only when the caption names a reference
// in use; it is read from the start of the box, as typed.
void referenciaPantalla(const DatosPantalla& d, Campo codigo, Campo nombre, uint8_t estado, Variant& cd,
                        Variant& nm) {
    if (!d.Vacio(nombre) && estado != 0) {
        // The code is kept as a number, so a box holding 0012 gives 12.
        cd = Variant(trebuc::Vb::Val(d.Texto(codigo)));
        nm = Variant(d.Texto(nombre));
    } else {
        cd = Variant();
        nm = Variant();
    }
}

// A memorised vehicle's code: kept with the master row's name, or with no name when no row
// has it; nothing when not set, not above 0 or not in use.
void referenciaVehiculo(SvrDat& servicio, int16_t tipo, const Variant& codigo, uint8_t estado, Variant& cd,
                        Variant& nm) {
    cd = Variant();
    nm = Variant();
    if (codigo.isNull() || codigo.isEmpty() || estado == 0 || Utilidades::NumeroDe(codigo) <= 0) return;
    // Set before the lookup, so a code without a master row survives. An exception from the lookup
    // goes up to the caller, which withdraws the transit.
    cd = codigo;
    const std::optional<KeyedCollection> datos = servicio.BuscaLosDatos(tipo, codigo);
    if (datos && datos->Exists(QStringLiteral("NOM"))) nm = datos->Item(QStringLiteral("NOM"));
}

// For columns that must hold Null when there is no value. A numeric 0 passes unchanged, so a
// weight of 0 is stored as 0 and not as Null.
Variant vacioANulo(const Variant& v) {
    if (v.isEmpty() || (v.type() == Variant::Type::String && v.toString().isEmpty())) return Variant::null();
    return v;
}

Variant byte(uint8_t estado) {
    return Variant(static_cast<int16_t>(estado));
}

// Builds numbered column names: "AX", 3 and "_ST" give AX3_ST, while "CODAX" and 3 give CODAX3.
QString columnaAux(const char* prefijo, int16_t i, const char* sufijo = "") {
    return QLatin1String(prefijo) + QString::number(i) + QLatin1String(sufijo);
}

QString textoError(const trebuc::VbError& e) {
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) return dao->Description();
    return QString::fromStdString(e.what());
}

} // namespace

// The store can fail by returning a text or by throwing; both end in the same message and a false
// return, before any number is placed in the buffer. The vehicle path passes retirable as true
// because it may still have to withdraw the transit after this succeeds.
bool RegistroEntrada::numerar(BuffPes& bff, bool retirable) {
    bff.stid = 7;
    int32_t n = 0;
    QString error;
    try {
        error = m_nucleo.Almacen.RegistroTransitoConIncremento(n, retirable);
    } catch (const trebuc::VbError& e) {
        error = textoError(e);
    }
    if (!error.isEmpty()) {
        MensajeModal(error, Variant(BotonesMensaje::Stop), Variant(" "));
        return false;
    }
    bff.IDent = Variant(n);
    bff.stnb = 7;
    // Platforms count from 0 in the core and from 1 in the buffer: platform 0 is stored as 1.
    bff.NmBas = Variant(static_cast<int16_t>(m_nucleo.PlataformaEnOperacion + 1));
    if (General().AsignarEnEntrada) {
        bff.stnp = 7;
        bff.NmPes = bff.IDent;
    } else {
        bff.stnp = 5;
        bff.NmPes = Variant(static_cast<int16_t>(0));
    }
    // One clock reading serves both fields, so the date and the hour cannot fall on different
    // sides of midnight. Rounding the OLE date down drops the time of day: 45000.75 becomes 45000,
    // midnight of the same day.
    const QDateTime ahora = m_nucleo.Reloj().currentDateTime();
    bff.stfe = 7;
    bff.Fecha = Variant(trebuc::fromOADate(std::floor(trebuc::toOADate(ahora))));
    bff.sthe = 7;
    bff.Hor_E = Variant(ahora);
    bff.sths = 5;
    bff.Hor_S = Variant();
    return true;
}

// A plate that cannot be analysed clears its status as well as its value; one that analyses to
// nothing keeps the configured status with an Empty value.
void RegistroEntrada::matriculas(BuffPes& bff, const Variant& matricula, const Variant& remolque) {
    QString normalizada, compacta;
    if (AnalizarMatricula(matricula, normalizada, compacta)) {
        bff.stma = estadoDeUso(General().UsoMatricula);
        bff.Matri = compacta.isEmpty() ? Variant() : Variant(compacta);
    } else {
        bff.stma = 0;
        bff.Matri = Variant();
    }
    // Cleared so that nothing left from the plate can be taken for the trailer.
    normalizada.clear();
    compacta.clear();
    // the trailer shares the plate's status
    if (AnalizarMatricula(remolque, normalizada, compacta) && !compacta.isEmpty())
        bff.Remol = Variant(compacta);
    else
        bff.Remol = Variant();
}

// The weights other than the first, the shrinkage and the valuation, alike on both paths.
void RegistroEntrada::comunes(BuffPes& bff) {
    const ConfigGeneral& g = General();
    bff.stn1 = 5;
    bff.Neto1 = Variant();
    // The mask keeps bits 1 and 4 and drops 2: a setting of 7 gives 5, 6 gives 4 and 2 gives 0.
    bff.stre = static_cast<uint8_t>(g.Rendimiento & 5);
    bff.Merma = Variant();
    bff.stn2 = 4;
    bff.Neto2 = Variant();
    valoracion(bff);
}

// Only the status bytes depend on the setting. The amounts are emptied in either case, so none
// from an earlier use of the buffer remains.
void RegistroEntrada::valoracion(BuffPes& bff) {
    const int16_t valorar = General().Valorar;
    if (valorar > 0) {
        bff.stpe = estadoDeUso(valorar);
        bff.stie = 5;
        bff.stdc = estadoDeUso(valorar);
        bff.st2e = 5;
    } else {
        bff.stpe = bff.stie = bff.stdc = bff.st2e = 0;
    }
    for (Variant* v : {&bff.Pre_E, &bff.Imp_E, &bff.Desct, &bff.DesctPc, &bff.IVA, &bff.IVAPc, &bff.Im2_E})
        *v = Variant();
}

bool RegistroEntrada::PrepararEntrada(bool tara, BuffPes& bff) {
    if (!numerar(bff, false)) return false;
    const DatosPantalla& d = m_nucleo.Pantalla;
    const ConfigGeneral& g = General();
    matriculas(bff, Variant(d.Texto(Campo::Matri)), Variant(d.Texto(Campo::txRemq)));
    bff.stvh = 7;
    bff.idVeh = Variant(d.Texto(Campo::idVeh));
    for (const Referencia& r : kReferencias) {
        // The status must be set first: the next call reads it to decide whether the code counts.
        bff.*r.estado = estadoDeUso(g.*r.uso);
        referenciaPantalla(d, r.codigo, r.nombre, bff.*r.estado, bff.*r.cd, bff.*r.nm);
    }
    for (int16_t i = 1; i <= 6; ++i) {
        // UsoAuxiliar is indexed from 1 like the auxiliaries themselves, so i is used without
        // subtracting one.
        bff.setStau(i, estadoDeUso(g.UsoAuxiliar[static_cast<size_t>(i)]));
        Variant cd, nm;
        referenciaPantalla(d, DatosPantalla::txAux(i), DatosPantalla::lbAux(i), bff.stau(i), cd, nm);
        bff.setCdAux(i, cd);
        bff.setNmAux(i, nm);
    }
    const Variant peso(ValorNumerico(d.Texto(Campo::Pes)));
    // The one weight on the screen becomes the tare or the gross; the other stays Empty until
    // there is a second weighing.
    if (tara) {
        bff.stbr = 5;
        bff.stta = 7;
        bff.Bruto = Variant();
        bff.Tara = peso;
    } else {
        bff.stbr = 7;
        bff.stta = 5;
        bff.Bruto = peso;
        bff.Tara = Variant();
    }
    comunes(bff);
    bff.NetoDosf = ValorNumerico(d.Texto(Campo::DosfNeto));
    bff.entradatara = tara;
    // Null, unlike the vehicle path's 1 or 0, and GrabarTransito writes it as such to BtoEnt.
    bff.invertir = Variant::null();
    return true;
}

// Nothing is read from the scale here: the memorised TARA stands as the first weight, so this path
// is always a tare entry.
bool RegistroEntrada::PrepararEntradaVehiculo(const dao::Recordset& vehiculo, BuffPes& bff) {
    if (!numerar(bff, true)) return false;
    const ConfigGeneral& g = General();
    matriculas(bff, vehiculo.Value(QStringLiteral("MATRIC")), vehiculo.Value(QStringLiteral("REMOLQ")));
    bff.stvh = 7;
    bff.idVeh = vehiculo.Value(QStringLiteral("CODVEH"));
    SvrDat& servicio = m_nucleo.Servicio;
    try {
        int16_t tipo = 1;
        for (const Referencia& r : kReferencias) {
            bff.*r.estado = estadoDeUso(g.*r.uso);
            referenciaVehiculo(servicio, tipo++, vehiculo.Value(QLatin1String(r.columna)), bff.*r.estado,
                               bff.*r.cd, bff.*r.nm);
        }
        for (int16_t i = 1; i <= 6; ++i) {
            bff.setStau(i, estadoDeUso(g.UsoAuxiliar[static_cast<size_t>(i)]));
            Variant cd, nm;
            referenciaVehiculo(servicio, static_cast<int16_t>(4 + i), vehiculo.Value(columnaAux("CODAX", i)),
                               bff.stau(i), cd, nm);
            bff.setCdAux(i, cd);
            bff.setNmAux(i, nm);
        }
    } catch (const trebuc::VbError& e) {
        // a master lookup that fails takes the new transit with it
        MensajeModal(textoError(e), Variant(BotonesMensaje::Stop), Variant(" "));
        // A failed withdrawal is swallowed: the operator has already seen the cause, and the entry
        // is refused anyway.
        try {
            m_nucleo.Almacen.RetiradaTransito();
        } catch (const trebuc::VbError&) {
        }
        return false;
    }
    bff.stbr = 5;
    bff.stta = 7;
    bff.Bruto = Variant();
    bff.Tara = vehiculo.Value(QStringLiteral("TARA"));
    comunes(bff);
    bff.NetoDosf = Utilidades::NumeroDe(vehiculo.Value(QStringLiteral("NETOFINAL")));
    bff.entradatara = true;
    bff.invertir =
        Variant(static_cast<int16_t>(BooleanoNuloFalso(vehiculo.Value(QStringLiteral("BtoEnt"))) ? 1 : 0));
    return true;
}

bool RegistroEntrada::GrabarTransito(BuffPes& bff) {
    dao::Recordset rs;
    QString mensaje;
    bool grabado = false;
    try {
        rs = m_nucleo.Almacen.RecordsetTransito();
        if (rs.isNothing()) {
            aviso(QStringLiteral("AlgoVaMal"));
            return false;
        }
        // a failure while the row is filled counts as a failed save: the row must not stay half
        // written
        rs.Edit();
        bff.Bff2Transito(rs);
        // A tare entry of 14000 puts 14000 in PES_ENT with estara true; a loaded entry puts the
        // gross there. PE_ST below follows the same choice.
        rs.setValue(QStringLiteral("PES_ENT"), vacioANulo(bff.entradatara ? bff.Tara : bff.Bruto));
        rs.setValue(QStringLiteral("estara"), Variant(bff.entradatara));
        rs.setValue(QStringLiteral("BtoEnt"), vacioANulo(bff.invertir));
        for (const auto& [columna, estado] :
             {std::pair{"NBA_ST", bff.stnb}, std::pair{"MAT_ST", bff.stma}, std::pair{"VEH_ST", bff.stvh},
              std::pair{"CLI_ST", bff.stcl}, std::pair{"PRV_ST", bff.stpv}, std::pair{"PRD_ST", bff.stpd},
              std::pair{"TRP_ST", bff.sttp}, std::pair{"FE_ST", bff.stfe}, std::pair{"HE_ST", bff.sthe}})
            rs.setValue(QLatin1String(columna), byte(estado));
        for (int16_t i = 1; i <= 6; ++i)
            rs.setValue(columnaAux("AX", i, "_ST"), byte(bff.stau(i)));
        rs.setValue(QStringLiteral("PE_ST"), byte(bff.entradatara ? bff.stta : bff.stbr));
        rs.setValue(QStringLiteral("NETOFINAL"), Variant(bff.NetoDosf));
        rs.Update();
        // Reached only after Update has returned, so a failure at any earlier step leaves it
        // false.
        grabado = true;
    } catch (const trebuc::VbError& e) {
        const auto* dao = dynamic_cast<const dao::DaoError*>(&e);
        mensaje = dao && dao->Number() == dao::errDuplicateKey ? Literal::ObtenerTexto(28) : textoError(e);
        try {
            if (!rs.isNothing()) {
                // The pending edit is dropped before the row is deleted, and Delete needs a
                // current row, hence the Eof test.
                if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
                if (!rs.Eof()) rs.Delete();
            }
        } catch (const trebuc::VbError&) {
            // the caller's rollback takes the row if this could not
        }
    }
    // A failure to close does not change the outcome: grabado is already decided.
    try {
        if (!rs.isNothing()) rs.Close();
    } catch (const trebuc::VbError&) {
    }
    m_nucleo.VaciarBuffer();
    if (grabado) return true;
    aviso(mensaje);
    return false;
}

// Silent while an external request is recorded, since a modal message would wait for an operator;
// the caller then learns of the failure only from the false return.
void RegistroEntrada::aviso(const QString& mensaje) {
    if (m_nucleo.PeticionExterna == 0) MensajeModal(mensaje, Variant(BotonesMensaje::Stop), Variant(" "));
}

// Without the ticket bit in estado the field goes out Empty. The printed bit is added only when a
// value really remains, and the other bits are kept.
void CampoTicketEntrada(Variant& campo, uint8_t& estado, const Variant& valor) {
    campo = estado & EstadoTicketEntrada ? valor : Variant();
    if (!campo.isEmpty()) estado |= EstadoImpresoEntrada;
}
