/*
 * Keeps one process-wide table of creator functions and builds device objects from it on request.
 * Indicator and remote-display creators are looked up by class name, while the manoeuvre adapter
 * and the printer have a single slot each. Registration has to come before creation: a request
 * that finds no creator gives nullptr, and a later registration under the same name or slot
 * replaces the earlier one.
 */
#include "devices/fabricadispositivos.h"

#include <QHash>

namespace {
struct Registro {
    QHash<QString, FabricaDispositivos::CreadorIndicador> indicadores;
    QHash<QString, FabricaDispositivos::CreadorRepetidor> repetidores;
    FabricaDispositivos::CreadorManiobra maniobra;
    FabricaDispositivos::CreadorImpresora impresora;
};

// Built on the first call, so code that registers during static initialisation finds it ready
// whatever the order of the source files.
Registro& registro() {
    static Registro r;
    return r;
}

template <typename Mapa, typename C> void poner(Mapa& mapa, const QString& clase, C creador) {
    if (creador)
        mapa.insert(clase, std::move(creador));
    else
        mapa.remove(clase);
}

// constFind adds no entry for an unknown name, and the nullptr branch takes the unique_ptr type
// that the creator returns.
template <typename Mapa> auto crear(const Mapa& mapa, const QString& clase, ReservaDispositivos& reserva) {
    const auto it = mapa.constFind(clase);
    return it == mapa.constEnd() ? nullptr : it.value()(reserva);
}
} // namespace

void FabricaDispositivos::RegistrarIndicador(const QString& clase, CreadorIndicador creador) {
    poner(registro().indicadores, clase, std::move(creador));
}

void FabricaDispositivos::RegistrarRepetidor(const QString& clase, CreadorRepetidor creador) {
    poner(registro().repetidores, clase, std::move(creador));
}

void FabricaDispositivos::RegistrarManiobra(CreadorManiobra creador) {
    registro().maniobra = std::move(creador);
}
void FabricaDispositivos::RegistrarImpresora(CreadorImpresora creador) {
    registro().impresora = std::move(creador);
}

std::unique_ptr<ControladorIndicador> FabricaDispositivos::CrearIndicador(const QString& clase,
                                                                          ReservaDispositivos& reserva) {
    return crear(registro().indicadores, clase, reserva);
}

std::unique_ptr<ControladorRepetidor> FabricaDispositivos::CrearRepetidor(const QString& clase,
                                                                          ReservaDispositivos& reserva) {
    return crear(registro().repetidores, clase, reserva);
}

std::unique_ptr<ControladorManiobra> FabricaDispositivos::CrearManiobra(ReservaDispositivos& reserva) {
    return registro().maniobra ? registro().maniobra(reserva) : nullptr;
}

std::unique_ptr<ControladorImpresora> FabricaDispositivos::CrearImpresora(ReservaDispositivos& reserva) {
    return registro().impresora ? registro().impresora(reserva) : nullptr;
}

// Leaves the table empty: no default creators come back, so everything must be registered again
// before the next creation.
void FabricaDispositivos::Restablecer() {
    registro() = Registro{};
}
