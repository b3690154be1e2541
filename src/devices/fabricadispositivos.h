#pragma once
// The device classes the pool creates, registered by the code that builds them when the program
// starts: indicator drivers and remote-display drivers by their class name (the model catalogue
// names the class of each model code and display type), the manoeuvre adapter and the ticket
// printer object. Every creator gets the pool that creates the object, from which the object
// takes its line and any device it works through, and to which it gives them back.
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/controladormaniobra.h"
#include "devices/controladorrepetidor.h"

#include <QString>
#include <functional>
#include <memory>

class ReservaDispositivos;

class FabricaDispositivos {
public:
    template <typename T> using Creador = std::function<std::unique_ptr<T>(ReservaDispositivos& reserva)>;
    using CreadorIndicador = Creador<ControladorIndicador>;
    using CreadorRepetidor = Creador<ControladorRepetidor>;
    using CreadorManiobra = Creador<ControladorManiobra>;
    using CreadorImpresora = Creador<ControladorImpresora>;

    // An empty creador removes the registration.
    static void RegistrarIndicador(const QString& clase, CreadorIndicador creador);
    static void RegistrarRepetidor(const QString& clase, CreadorRepetidor creador);
    static void RegistrarManiobra(CreadorManiobra creador);
    static void RegistrarImpresora(CreadorImpresora creador);

    // nullptr when nothing is registered under that name.
    static std::unique_ptr<ControladorIndicador> CrearIndicador(const QString& clase,
                                                                ReservaDispositivos& reserva);
    static std::unique_ptr<ControladorRepetidor> CrearRepetidor(const QString& clase,
                                                                ReservaDispositivos& reserva);
    static std::unique_ptr<ControladorManiobra> CrearManiobra(ReservaDispositivos& reserva);
    static std::unique_ptr<ControladorImpresora> CrearImpresora(ReservaDispositivos& reserva);

    // Forgets every registration.
    static void Restablecer();
};
