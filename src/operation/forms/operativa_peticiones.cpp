// The screen's side of the reference data that come from elsewhere than the keyboard: the
// touch picker's choice and the focus the core asks for when a terminal writes a code.
#include "operation/forms/areadatos.h"
#include "operation/forms/operativa.h"
#include "operation/nucleooperativa.h"
#include "ui/toolkit/enfocar.h"

#include <QLineEdit>

void Operativa::EnfocarCampo(int16_t ix) {
    if (m_area) m_area->foco().setPosicion(ix);
}

void Operativa::TomaReferente(const QString& X) {
    if (!m_cargado || !m_area || m_nucleo->PlataformaEnOperacion < 0) return;
    Enfocar& foco = m_area->foco();
    if (X.isEmpty()) {
        int16_t tecla = 13;
        foco.SaltoFoco(tecla);
    } else {
        // through the model, so the field's own change handling looks the code up
        QObject* enfocado = foco.ControlEnfocado();
        for (int c = 0; c < DatosPantalla::kCampos; ++c) {
            const Campo campo = static_cast<Campo>(c);
            if (enfocado && m_area->Control(campo) == enfocado) {
                m_nucleo->Pantalla.setTexto(campo, X);
                break;
            }
        }
    }
    if (!foco.BuscaPrimeroVacio() && m_area->DescargarSelector) m_area->DescargarSelector();
    m_nucleo->RegistroAutomatico();
}
