/*
 * Sits between the operation core and the device layer: eight slots, each pairing a device object
 * with an adapter that passes the core's calls straight through. The core has a slot filled, works
 * through the adapter pointer it gets back and has the slot emptied when done. Events go the other
 * way round the adapters, straight to the device objects in slot order. Object and adapter are set
 * and cleared together, so a pointer taken from a slot must not be used after the slot is emptied.
 */
#include "operation/plataformasreales.h"

#include "devices/plataforma.h"

float PlataformaReal::Peso() const {
    return m_p.Peso();
}
bool PlataformaReal::Esta() const {
    return m_p.Esta();
}
bool PlataformaReal::PesoVigente() const {
    return m_p.PesoVigente();
}
int16_t PlataformaReal::cdEr() const {
    return m_p.cdEr();
}
int16_t PlataformaReal::errCnt() const {
    return m_p.errCnt();
}
int16_t PlataformaReal::ResultImp() const {
    return m_p.ResultImp();
}
bool PlataformaReal::TicketEntrada(const trebuc::VariantList& X, int16_t tob) {
    return m_p.TicketEntrada(X, tob);
}
bool PlataformaReal::TicketSalida(const trebuc::VariantList& X, int16_t tob) {
    return m_p.TicketSalida(X, tob);
}
void PlataformaReal::Activa(bool X) {
    m_p.Activa(X);
}
void PlataformaReal::Tic() {
    m_p.Tic();
}
void PlataformaReal::MermaActiva(int16_t paso) {
    m_p.MermaActiva(paso);
}
void PlataformaReal::Mermar(int16_t X) {
    m_p.Mermar(X);
}

// The adapter holds a reference to the device object, so it is rebuilt with each change; an
// adapter pointer handed out earlier for this slot dies here.
void PlataformasReales::Poner(int16_t p, Plataforma* pl) {
    if (p < 0 || p >= 8) return;
    const auto i = static_cast<size_t>(p);
    m_objetos[i] = pl;
    m_adaptadores[i] = pl ? std::make_unique<PlataformaReal>(*pl) : nullptr;
}

PlataformaOperativa* PlataformasReales::ObjetoPlataforma(int16_t p) {
    return p >= 0 && p < 8 ? m_adaptadores[static_cast<size_t>(p)].get() : nullptr;
}

PlataformaOperativa* PlataformasReales::CrearPlataforma(int16_t p, AmoPlataforma& amo) {
    if (p < 0 || p >= 8) return nullptr;
    const auto i = static_cast<size_t>(p);
    // A slot already filled, even through Poner, returns its adapter as it stands and amo goes
    // unused.
    if (m_objetos[i]) return m_adaptadores[i].get();
    m_propias[i] = std::make_unique<Plataforma>();
    m_amos[i] = &amo;
    Poner(p, m_propias[i].get());
    // Started only once it is in the slot, so a lookup made during the start already finds it.
    m_propias[i]->WhoAmI(&amo, p, true);
    return m_adaptadores[i].get();
}

void PlataformasReales::QuitarPlataforma(int16_t p) {
    if (p < 0 || p >= 8) return;
    const auto i = static_cast<size_t>(p);
    // out of the lists before it lets go, so no event reaches it meanwhile
    std::unique_ptr<Plataforma> propia = std::move(m_propias[i]);
    Poner(p, nullptr);
    // An object that came through Poner is just taken out, without this call. The owner is still
    // needed here, so m_amos is cleared afterwards.
    if (propia) propia->WhoAmI(m_amos[i], p, false);
    m_amos[i] = nullptr;
}

PlataformasReales::PlataformasReales() = default;

PlataformasReales::~PlataformasReales() {
    for (int16_t p = 0; p < 8; ++p)
        QuitarPlataforma(p);
}

// A handler may take a platform out meanwhile: each one is looked up again before its call.
void PlataformasReales::Progreso(int16_t ptf, int16_t id, const QString& msg) {
    for (size_t i = 0; i < m_objetos.size(); ++i)
        if (Plataforma* pl = m_objetos[i]) pl->ElAmo_Progreso(ptf, id, msg);
}

void PlataformasReales::PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) {
    for (size_t i = 0; i < m_objetos.size(); ++i)
        if (Plataforma* pl = m_objetos[i]) pl->ElAmo_PermisoParaVerificar(acc, ok, ptf);
}

bool PlataformasReales::ConTerminales(int16_t ptf) const {
    const Plataforma* pl = Objeto(ptf);
    return pl && pl->ConTerminales();
}

void PlataformasReales::PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) {
    for (size_t i = 0; i < m_objetos.size(); ++i)
        if (Plataforma* pl = m_objetos[i]) pl->ElAmo_PermisoManiobra(acc, dat, ok, ptf);
}
