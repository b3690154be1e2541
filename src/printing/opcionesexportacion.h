#pragma once
// The export options window belongs to the setup screens: it registers its opener here at
// start. Without one the export window's button to change them is disabled.
#include <functional>

class QWidget;

struct OpcionesExportacion {
    // Shows the export options over amo, modally; they edit and store the running settings.
    // True when they were stored.
    std::function<bool(QWidget* amo)> Editar;

    static OpcionesExportacion& Registro();
};
