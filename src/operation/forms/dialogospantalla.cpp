/*
 * Puts the operation's questions to the operator through modal windows and hands their answers
 * back. The object registers itself as the answerer when built and withdraws when destroyed; each
 * question then looks up the current operating screen afresh, to own the window and, for some, to
 * place it.
 */
#include "operation/forms/dialogospantalla.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/entramerma.h"
#include "dialogs/forms/revisar.h"
#include "dialogs/forms/unapesada.h"
#include "operation/forms/elegirptf.h"
#include "operation/forms/operativa.h"
#include "printing/forms/imprsino.h"
#include "setup/forms/cfgrevis.h"

#include <QTimer>

namespace {
// Null when there is no current screen or it is not an Operativa, so callers that use its members
// must test it.
Operativa* pantalla() {
    return dynamic_cast<Operativa*>(PantallaOperativaActual());
}
} // namespace

DialogosPantalla::DialogosPantalla() {
    setDialogos(this);
}

DialogosPantalla::~DialogosPantalla() {
    // Registers null rather than an earlier object, so two instances must not overlap.
    setDialogos(nullptr);
}

bool DialogosPantalla::DecidoImpr(int16_t tipo, bool sali, bool& impr, bool& ttal) {
    Operativa* op = pantalla();
    return ImprSiNo::DecidoImpr(op ? op->BotonOperacion(tipo) : nullptr, sali, impr, ttal);
}

int16_t DialogosPantalla::EditarPesada(BuffPes& bff, bool Entrada) {
    return UnaPesada::Editar(bff, Entrada, pantalla());
}

int32_t DialogosPantalla::SeleccionRevision(int16_t& m) {
    return Revisar::Seleccion(m, pantalla());
}

void DialogosPantalla::OpcionesRevision() {
    Operativa* op = pantalla();
    cfgRevis d(op);
    auto colocar = [&d, op] {
        if (!op || !op->RepeTik) return;
        // 400 twips at 15 to the pixel round to 27 pixels.
        const int encima = qRound(400 / Utilidades::TwipsPixelY());
        const QPoint boton = op->RepeTik->mapToGlobal(QPoint(0, 0));
        const QRect marco = d.frameGeometry();
        d.move(boton.x() + op->RepeTik->width() - marco.width(), boton.y() - encima - marco.height());
    };
    // A first placing before showing; the queued one runs inside exec's event loop and is dropped
    // if d is already gone.
    colocar();
    // again once shown, by the size its frame really has
    QTimer::singleShot(0, &d, colocar);
    d.exec();
}

bool DialogosPantalla::EntraMerma(int16_t& X) {
    Operativa* op = pantalla();
    return ::EntraMerma::Accion(X, Operativa::kAltoBase, op);
}

int16_t DialogosPantalla::ElegirPlataforma(const trebuc::Variant& lista) {
    Operativa* op = pantalla();
    if (!op || !op->Entradas || !op->PanelBase) return frElegirPtf::Pregunta(lista, 0, 0, op);
    const int x = op->Entradas->mapToGlobal(QPoint(op->Entradas->width(), 0)).x();
    // Four pixels above the panel's top, in screen coordinates as Pregunta expects.
    const int y = op->PanelBase->mapToGlobal(QPoint(0, 0)).y() - 4;
    return frElegirPtf::Pregunta(lista, x, y, op);
}
