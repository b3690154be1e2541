#include "data/buffpes.h"

#include "compat/dao/dao.h"
#include "data/svrdat.h"

using trebuc::Variant;

BuffPes::BuffPes() : m_servicio(std::make_unique<SvrDat>()) {}

BuffPes::~BuffPes() = default;

size_t BuffPes::indice(int16_t i) {
    if (i < 1 || i > 6) throw trebuc::VbError(9, "Subscript out of range");
    return static_cast<size_t>(i - 1);
}

uint8_t BuffPes::stau(int16_t i) const { return m_stau[indice(i)]; }
void BuffPes::setStau(int16_t i, uint8_t valor) { m_stau[indice(i)] = valor; }
Variant BuffPes::CdAux(int16_t i) const { return m_cdAux[indice(i)]; }
void BuffPes::setCdAux(int16_t i, const Variant& valor) { m_cdAux[indice(i)] = valor; }
Variant BuffPes::NmAux(int16_t i) const { return m_nmAux[indice(i)]; }
void BuffPes::setNmAux(int16_t i, const Variant& valor) { m_nmAux[indice(i)] = valor; }
