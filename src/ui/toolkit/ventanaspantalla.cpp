/*
 * Replaces the current answer about open windows while it lives, remembering the one before it.
 */
#include "ui/toolkit/ventanaspantalla.h"

#include <QApplication>
#include <QWidget>

VentanasPantalla::VentanasPantalla() : m_anterior(VentanasAbiertas::instancia()) {
    VentanasAbiertas::setInstancia(this);
}

VentanasPantalla::~VentanasPantalla() {
    // An instance installed later stays in place.
    if (VentanasAbiertas::instancia() == this) VentanasAbiertas::setInstancia(m_anterior);
}

bool VentanasPantalla::HayVentanasAbiertas() const {
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (const QWidget* w : ventanas)
        if (w->isVisible()) return true;
    return false;
}
