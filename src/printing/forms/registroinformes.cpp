/*
 * Runs report requests through a ControlInforme and decides where their output goes.
 * RegistrarInformes installs the outputs and the runner and has to be called before a report needs
 * them. After that EjecutarInforme fills a control from the request, and the control calls the
 * window or the printer output.
 */
#include "printing/forms/registroinformes.h"

#include "compat/report/controlinforme.h"
#include "printing/forms/vistaprevia.h"
#include "startup/serviciomensajes.h"

#include <QApplication>
#include <QPrinter>

namespace {

// The preview belongs to the window that asked for it: a modal form keeps its child
// windows usable.
QWidget* amo() {
    // The modal window comes first, since a preview owned by another window would be blocked by
    // it. With no active window the result is null and the preview has no owner.
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return QApplication::activeWindow();
}

} // namespace

bool EjecutarInforme(const PeticionInforme& peticion) {
    report::ControlInforme control;
    control.PonerFichero(peticion.fichero);
    control.PonerDatos(0, peticion.datos);
    for (int i = 0; i < peticion.formulas.size(); ++i)
        control.PonerFormula(i, peticion.formulas[i]);
    control.PonerDestino(peticion.destino);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = control.Accion(peticion.accion);
    // The normal cursor is restored before the message, so the operator does not face a message
    // box under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) MensajeModal(control.Error(), trebuc::Variant(BotonesMensaje::Stop));
    return ok;
}

void RegistrarInformes() {
    report::ControlInforme::SalidaVentana() = [](std::shared_ptr<const report::DocumentoInforme> d,
                                                 QString&) {
        // Nobody keeps this pointer: the preview deletes itself when closed and holds its own
        // share of the document.
        auto* vista = new VistaPrevia(std::move(d), amo());
        vista->show();
        vista->activateWindow();
        return true;
    };
    report::ControlInforme::SalidaImpresora() = [](std::shared_ptr<const report::DocumentoInforme> d,
                                                   QString& error) {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setFullPage(true);
        if (d->Pintar(impresora)) return true;
        error = QStringLiteral("%1: cannot print").arg(impresora.printerName());
        return false;
    };
    // The result is dropped because EjecutarInforme has already shown the error.
    EjecutorInformesActual() = [](const PeticionInforme& p) { EjecutarInforme(p); };
}
