/*
 * Stores a weighed exit: the weighing row is filled from the buffer, and the transit it came from
 * is either deleted or kept with what is still to share. The pending weight decides between the
 * two, so it must be settled before RegistrarSalida runs. The export line is queued and the
 * vehicle memorised after both rows are closed, and a database error ends as a text in error with
 * a false result.
 */
#include "operation/registrosalida.h"

#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "printing/datosexportacion.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

using trebuc::Variant;

namespace {

Variant nuloSiVacio(const Variant& v) {
    return v.isEmpty() ? Variant::null() : v;
}

// Dates, Empty and Null pass unchanged. A text is parsed, and anything else is read as an OLE day
// number: 1.5 is noon on 31 December 1899.
Variant fecha(const Variant& v) {
    if (v.isEmpty() || v.isNull() || v.type() == Variant::Type::Date) return v;
    if (v.type() == Variant::Type::String) return Variant(v.toDate());
    return Variant(trebuc::fromOADate(v.toDouble()));
}

// Empty and Null count as false, so an invertir that was never set means no swap.
bool esVerdad(const Variant& v) {
    return !v.isEmpty() && !v.isNull() && v.toBool();
}

} // namespace

void EscribirPesadaSalida(dao::Recordset& p, const BuffPes& b) {
    p.setValue(QStringLiteral("NUMPES"), b.NmPes);
    p.setValue(QStringLiteral("NUMBAS"), b.NmBas);
    p.setValue(QStringLiteral("CODCLI"), b.cdCli);
    p.setValue(QStringLiteral("CODPRV"), b.CdPrv);
    p.setValue(QStringLiteral("CODPRD"), b.CdPrd);
    p.setValue(QStringLiteral("CODTRP"), b.CdTrp);
    p.setValue(QStringLiteral("MATRIC"), b.Matri);
    p.setValue(QStringLiteral("REMOLQ"), b.Remol);
    // Only an empty string counts as no vehicle; a numeric code, 0 included, is stored as it is.
    const bool sinVehiculo = b.idVeh.type() == Variant::Type::String && b.idVeh.toString().isEmpty();
    p.setValue(QStringLiteral("CODVEH"), sinVehiculo ? Variant::null() : b.idVeh);
    for (int16_t i = 1; i <= 6; ++i)
        p.setValue(QStringLiteral("CODAX%1").arg(i), b.CdAux(i));
    for (int16_t i = 1; i <= 6; ++i)
        p.setValue(QStringLiteral("NOMAX%1").arg(i), b.NmAux(i));
    p.setValue(QStringLiteral("FCH_ENT"), fecha(b.Hor_E));
    p.setValue(QStringLiteral("FCH_SAL"), fecha(b.Hor_S));
    p.setValue(QStringLiteral("ES_TARA"), Variant(b.entradatara));
    // a first weighing as tare holds the tare at entry, unless the trucks were swapped
    const bool taraEntrada = b.entradatara && !esVerdad(b.invertir);
    // With entradatara set and no swap, Tara 8000 and Bruto 20000 give PES_ENT 8000 and PES_SAL
    // 20000. A true invertir exchanges the two.
    p.setValue(QStringLiteral("PES_ENT"), taraEntrada ? b.Tara : b.Bruto);
    p.setValue(QStringLiteral("PES_SAL"), taraEntrada ? b.Bruto : b.Tara);
    p.setValue(QStringLiteral("MERMA"), b.Merma);
    p.setValue(QStringLiteral("IMPRESA"), Variant(true));
    p.setValue(QStringLiteral("CONTADA"), Variant(true));
    p.setValue(QStringLiteral("ES_MANUAL"), Variant(false));
    const bool valorar = General().Valorar != 0;
    const std::pair<const char*, const Variant*> importes[] = {
        {"Precio", &b.Pre_E}, {"Importe", &b.Imp_E}, {"Descto", &b.Desct}, {"DesctoPc", &b.DesctPc},
        {"IVA", &b.IVA},      {"IVAPc", &b.IVAPc},   {"Dinero", &b.Total}};
    for (const auto& [columna, valor] : importes)
        p.setValue(QString::fromLatin1(columna), valorar ? nuloSiVacio(*valor) : Variant::null());
    p.setValue(QStringLiteral("NETOM"), b.Parci);
    p.setValue(QStringLiteral("PORCEN"), b.Porct);
}

bool NucleoOperativa::RegistrarSalida(BuffPes& pesada, QString& error) {
    const ConfigGeneral& g = General();
    try {
        dao::Recordset t = Almacen.RecordsetTransito();
        dao::Recordset p = Almacen.RecordsetPesadas();
        // Both recordsets must stand on a row. Throwing here sends a missing one down the same
        // path as an engine error.
        if (t.isNothing() || p.isNothing() || t.Eof() || p.Eof())
            throw dao::DaoError::make(dao::errNoCurrentRecord);
        p.Edit();
        EscribirPesadaSalida(p, pesada);
        // A pending weight that is not numeric counts as 0 and closes the transit. With 20000 to
        // share and 12000 taken, 8000 is pending and the transit row stays.
        const double pendiente = PesoPendiente.isNumeric() ? PesoPendiente.toDouble() : 0;
        if (pendiente > 0) {
            // the next exit of this transit goes on sharing from here
            t.Edit();
            t.setValue(QStringLiteral("FALTAKG"), PesoPendiente);
            t.setValue(QStringLiteral("FALTAPC"), PorcentajePendiente);
            t.setValue(QStringLiteral("PSALIDA"), Variant(ValorNumerico(Pantalla.Texto(Campo::Pes))));
            t.Update();
        } else {
            t.Delete();
        }
        p.Update();
        p.Close();
        t.Close();
        // the line goes to the file only once this transaction is committed
        if (g.FicheroTexto && !g.NombreTexto.isEmpty())
            Bandeja.Encolar(g.NombreTexto, LineaExportacion(pesada));

        // The vehicle is memorised only when BtoEntTransito is Null. Setting 2 does it without
        // asking; setting 1 asks the operator, except during an outside request, which counts as
        // yes so that no message box holds it up.
        if (Pantalla.BtoEntTransito.isNull()) {
            bool memorizar = g.MemorizarVehiculos == 2;
            if (g.MemorizarVehiculos == 1)
                memorizar = PeticionExterna != 0 ||
                            MensajeModal(Literal::ObtenerTexto(256),
                                         Variant(BotonesMensaje::Pregunta + BotonesMensaje::SiNo),
                                         Variant(" ")) == RespuestaMensaje::Si;
            if (memorizar) Servicio.MemorizarVehiculo(pesada);
        }
    } catch (const trebuc::VbError& e) {
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        error = TextoErrorBaseDatos(e.numero, d ? d->Description() : QString::fromStdString(e.what()));
        return false;
    }
    return true;
}
