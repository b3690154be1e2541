#pragma once
// One weighing, or one vehicle in transit, in memory: every datum a public field, most with a
// status byte before it (1 in use, 2 on the entry ticket, 4 on the exit ticket, 128 already on
// the entry ticket; 0 not used). Values keep VB's Empty (never set) and Null (no value) apart.
//
// Pesada2Bff loads a weighings row: the names of the four main references from the master
// data, the nets, and the amounts the weighing was stored with. Bff2Pesada and Bff2Transito
// write the buffer into a weighings row or a transit row that the caller has in edit or add
// mode and then updates; they never move, open, close or update the recordset. Writing back
// an old weighing leaves alone what a setting changed since would otherwise erase: the
// columns of a reference not in use now, the amounts once valuation is off, a stored plate
// that today's masks reject, and a discount, VAT or auxiliary name that loads as not set.
#include "compat/trebuc/variant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace dao {
class Recordset;
}

class SvrDat;

class BuffPes {
public:
    BuffPes();
    ~BuffPes();
    BuffPes(const BuffPes&) = delete;
    BuffPes& operator=(const BuffPes&) = delete;

    uint8_t stid = 0;
    trebuc::Variant IDent;   // transit number (TRANSITO.IDENTI)
    uint8_t stnb = 0;
    trebuc::Variant NmBas;   // platform number
    uint8_t stnp = 0;
    trebuc::Variant NmPes;   // weighing (ticket) number
    uint8_t stfe = 0;
    trebuc::Variant Fecha;   // day of the operation, at midnight
    uint8_t stma = 0;
    trebuc::Variant Matri;   // plate, compact form
    trebuc::Variant Remol;   // trailer plate, compact form
    uint8_t stvh = 0;
    trebuc::Variant idVeh;   // memorised vehicle's code
    uint8_t sthe = 0;
    trebuc::Variant Hor_E;   // date and time of the first weighing
    uint8_t sths = 0;
    trebuc::Variant Hor_S;   // date and time of the second weighing
    uint8_t stcl = 0;
    trebuc::Variant cdCli;
    trebuc::Variant NmCli;
    uint8_t stpv = 0;
    trebuc::Variant CdPrv;
    trebuc::Variant NmPrv;
    uint8_t stpd = 0;
    trebuc::Variant CdPrd;
    trebuc::Variant NmPrd;
    uint8_t sttp = 0;
    trebuc::Variant CdTrp;
    trebuc::Variant NmTrp;

    // Auxiliary references 1 to 6; any other index raises VB's error 9 and changes nothing.
    uint8_t stau(int16_t i) const;
    void setStau(int16_t i, uint8_t valor);
    trebuc::Variant CdAux(int16_t i) const;
    void setCdAux(int16_t i, const trebuc::Variant& valor);
    trebuc::Variant NmAux(int16_t i) const;
    void setNmAux(int16_t i, const trebuc::Variant& valor);

    uint8_t stbr = 0;
    trebuc::Variant Bruto;   // weight of the loaded vehicle
    uint8_t stta = 0;
    trebuc::Variant Tara;    // weight of the empty vehicle
    uint8_t stn1 = 0;
    trebuc::Variant Neto1;   // net
    uint8_t stre = 0;
    trebuc::Variant Merma;   // shrinkage
    uint8_t stn2 = 0;
    trebuc::Variant Neto2;   // net after shrinkage
    uint8_t stpe = 0;
    trebuc::Variant Pre_E;   // unit price
    uint8_t stie = 0;
    trebuc::Variant Imp_E;   // amount
    uint8_t stdc = 0;
    trebuc::Variant Desct;   // discount amount
    trebuc::Variant DesctPc; // discount as entered, per cent
    uint8_t st2e = 0;
    trebuc::Variant Im2_E;   // amount after discount (taxable base)
    trebuc::Variant IVA;     // VAT amount
    trebuc::Variant IVAPc;   // VAT rate, per cent
    trebuc::Variant Total;   // taxable base plus VAT
    uint8_t stpc = 0;
    trebuc::Variant Porct;   // share of a split load, per cent
    uint8_t stpa = 0;
    trebuc::Variant Parci;   // net of this record's share
    bool entradatara = false; // the first weighing was the tare
    trebuc::Variant invertir;
    double NetoDosf = 0;      // target net of a dosed load

    void Pesada2Bff(const dao::Recordset& p);
    void Bff2Pesada(dao::Recordset& p) const;
    void Bff2Transito(dao::Recordset& r) const;

    // The amounts anew after the operator changed a value: price times the net after
    // shrinkage (for a partner's share, times that share), the discount (the percentage
    // when one is given), VAT at its rate on the amount after discount, and the total.
    void RecalcularImportes();

private:
    static size_t indice(int16_t i);
    std::optional<double> importeCalculado(double precio) const;
    std::array<uint8_t, 6> m_stau{};
    std::array<trebuc::Variant, 6> m_cdAux;
    std::array<trebuc::Variant, 6> m_nmAux;
    std::unique_ptr<SvrDat> m_servicio;
};
