/*
 * Stores the operating screen's fields in arrays indexed directly by Campo, so the enum's order is
 * also the order of the names, the states and the reactions. Each setter returns early when
 * nothing changes; otherwise it stores first and notifies afterwards, so whoever is told reads the
 * new value.
 */
#include "operation/datospantalla.h"

namespace {

// Matched to Campo by position alone: a new field needs its name at the same place. A name too few
// still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, DatosPantalla::kCampos> kNombres{
    "Identf",       "Matri",   "txRemq",    "idVeh",      "cdCli",    "CdPrv",   "CdPrd",
    "CdTrp",        "txAux1",  "txAux2",    "txAux3",     "txAux4",   "txAux5",  "txAux6",
    "LbCli",        "LbPrv",   "LbPrd",     "LbTrp",      "lbAux1",   "lbAux2",  "lbAux3",
    "lbAux4",       "lbAux5",  "lbAux6",    "Pes",        "Peso_E",   "Peso_A",  "Neto1",
    "Neto2",        "txMerma", "Precio",    "Descuento",  "Importe",  "lbPcIVA", "Total",
    "TotalOficial", "PorCto",  "Parcial",   "DosfNeto",   "lbDosifi", "lbTva",   "lbCola",
    "imCa",         "imFa",    "EntraTara", "EntraCarga", "Salida",   "Cancela", "Escena"};

} // namespace

QString DatosPantalla::Nombre(Campo c) {
    return QString::fromLatin1(kNombres[indice(c)]);
}

// Plate is 0, customer 2, the first auxiliary reference 6 and discount 14; AreaDatos loads its
// focus ring in this order.
int16_t DatosPantalla::PosicionAnillo(Campo c) {
    static constexpr Campo kAnillo[] = {Campo::Matri,   Campo::txRemq, Campo::cdCli,    Campo::CdPrv,
                                        Campo::CdPrd,   Campo::CdTrp,  Campo::txAux1,   Campo::txAux2,
                                        Campo::txAux3,  Campo::txAux4, Campo::txAux5,   Campo::txAux6,
                                        Campo::txMerma, Campo::Precio, Campo::Descuento};
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kAnillo)); ++i)
        if (kAnillo[i] == c) return i;
    return -1;
}

void DatosPantalla::setTexto(Campo c, const QString& texto) {
    EstadoCampo& e = m_campos[indice(c)];
    // This also ends cascades: a reaction that writes back the same text stops here.
    if (e.texto == texto) return;
    e.texto = texto;
    avisar(c);
    // by index: a reaction may add reactions
    const std::vector<Reaccion>& lista = m_reacciones[indice(c)];
    for (size_t i = 0; i < lista.size(); ++i) {
        // The copy stays alive if the running reaction adds another and the vector moves its
        // elements.
        Reaccion r = lista[i];
        r();
    }
}

// The flag setters tell the view but run no reactions.
void DatosPantalla::setBloqueado(Campo c, bool X) {
    EstadoCampo& e = m_campos[indice(c)];
    if (e.bloqueado == X) return;
    e.bloqueado = X;
    avisar(c);
}

void DatosPantalla::setVisible(Campo c, bool X) {
    EstadoCampo& e = m_campos[indice(c)];
    if (e.visible == X) return;
    e.visible = X;
    avisar(c);
}

void DatosPantalla::setHabilitado(Campo c, bool X) {
    EstadoCampo& e = m_campos[indice(c)];
    if (e.habilitado == X) return;
    e.habilitado = X;
    avisar(c);
}

// Kind 5 gives txAux1 and kind 10 txAux6; on false both outputs keep what they held.
bool DatosPantalla::CamposReferente(int16_t tipo, Campo& campo, Campo& etiqueta) {
    static constexpr Campo kCodigos[] = {Campo::cdCli, Campo::CdPrv, Campo::CdPrd, Campo::CdTrp};
    static constexpr Campo kNombres[] = {Campo::LbCli, Campo::LbPrv, Campo::LbPrd, Campo::LbTrp};
    if (tipo >= 1 && tipo <= 4) {
        campo = kCodigos[tipo - 1];
        etiqueta = kNombres[tipo - 1];
        return true;
    }
    if (tipo >= 5 && tipo <= 10) {
        campo = txAux(tipo - 4);
        etiqueta = lbAux(tipo - 4);
        return true;
    }
    return false;
}
