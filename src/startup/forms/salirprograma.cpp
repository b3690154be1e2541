/*
 * Shows the leave dialog over a form and acts on the answer: closing the form, hiding the
 * operating screen or shutting Windows down. An answer outside these three does nothing.
 */
#include "startup/forms/salirprograma.h"

#include "startup/apagar.h"
#include "startup/forms/frmsalocul.h"
#include "startup/pantallaoperativa.h"
#include "startup/salida.h"

#include <QPointer>
#include <QWidget>

void SalirPrograma(QWidget* formulario, bool conSalir, bool conOcultar, bool conApagar) {
    // The form may be destroyed while the dialog runs or the operating screen starts, so it is
    // checked again before use.
    QPointer<QWidget> amo(formulario);
    const int16_t respuesta = frmSalOcul::Preguntar(formulario, Salida::Mascara(conSalir, conOcultar, conApagar));
    switch (respuesta) {
    case Salida::Ocultar: {
        // a screen closed for the portal is loaded again, hidden
        PantallaOperativa* operativa = ObtenerPantallaOperativa();
        if (operativa) operativa->Arranque(true);
        const bool esOperativa = operativa && amo && dynamic_cast<PantallaOperativa*>(amo.data()) == operativa;
        if (amo && !esOperativa) amo->close();
        break;
    }
    case Salida::Salir:
        if (amo) amo->close();
        break;
    case Salida::Apagar:
        if (amo) amo->close();
        Apagar::ApagarWindows();
        break;
    default:
        break;
    }
}
